// The log texts a script watches, found in each line at once.
#include "engine/script/TextIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::script::TextIndex;

// Gathering ids in a set drops order and repeats, so Match may report them in whatever order it
// likes.
std::set<size_t> Found(TextIndex& index, const std::string& line) {
    std::set<size_t> out;
    index.Match(line, [&](size_t id) { out.insert(id); });
    return out;
}

// A text's place in the vector stands for its id, so the vector must hold distinct texts in the
// order they were added. An empty text is found in every line, even an empty one.
std::set<size_t> Naive(const std::vector<std::string>& texts, const std::string& line) {
    std::set<size_t> out;
    for (size_t i = 0; i < texts.size(); ++i)
        if (line.find(texts[i]) != std::string::npos) out.insert(i);
    return out;
}

TEST(TextIndexTest, FindsEveryTextALineHoldsAsASubstringSearchWould) {
    TextIndex index;
    // "he", "she" and "hers" overlap inside "ushers", which must give ids 4, 5 and 6, plus 7 for
    // the empty text.
    const std::vector<std::string> texts = {"[door] opened", "opened", "door", "[error]", "he", "she", "hers", "", "é"};
    for (const auto& t : texts) index.Add(t);
    EXPECT_EQ(index.Add("door"), 2u) << "the same text, the same id";
    const char* lines[] = {"[door] opened at 3", "ushers",      "[error] [door] stuck", "nothing", "",
                           "caf\xc3\xa9",        "[door] opene"};
    for (const char* line : lines) EXPECT_EQ(Found(index, line), Naive(texts, line)) << line;
}

TEST(TextIndexTest, TextsAddedLaterAreFoundToo) {
    TextIndex index;
    index.Add("[lamp] lit");
    EXPECT_EQ(Found(index, "[lamp] lit"), (std::set<size_t>{0}));
    // Added after a search has already run, and a suffix of the first text, so both matches end on
    // the same letter.
    index.Add("lit");
    EXPECT_EQ(Found(index, "[lamp] lit"), (std::set<size_t>{0, 1}));
}

TEST(TextIndexTest, AgreesWithASubstringSearchOnRandomTexts) {
    // Few letters, so texts overlap and share suffixes, where a search structure goes wrong.
    std::mt19937 random(7);
    auto word = [&](size_t most) {
        std::string w(random() % most, ' ');
        for (char& c : w) c = static_cast<char>('a' + random() % 3);
        return w;
    };
    for (int round = 0; round < 50; ++round) {
        TextIndex index;
        std::vector<std::string> texts;
        for (int i = 0; i < 20; ++i) {
            std::string t = word(6);
            // A repeat returns an id below texts.size() and is skipped; a new text returns exactly
            // that size, which keeps ids and positions equal for Naive.
            if (index.Add(t) == texts.size()) texts.push_back(t);
        }
        for (int i = 0; i < 20; ++i) {
            std::string line = word(30);
            EXPECT_EQ(Found(index, line), Naive(texts, line)) << line;
        }
    }
}

} // namespace
