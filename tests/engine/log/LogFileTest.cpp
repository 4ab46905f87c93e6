/*
 * Checks the text and the files that engine::Log produces: escaping of control characters, cutting
 * of long lines and lists, and rotation both between runs and within one. A LogFile test opens the
 * log in its own temporary directory, writes, closes it and then reads the files back as raw
 * bytes. The open file and the console setting belong to the log as a whole, not to a test, so a
 * test that changes them has to put them back.
 */
#include "engine/log/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Log;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t Lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST(LogEscape, ControlCharactersFromOutsideCannotForgeOrColourALine) {
    const struct {
        // The NUL case passes its length of 8, since a plain literal would end at the NUL. The C1
        // case is split in two because a hex escape takes in every hex digit that follows, so the
        // "31" would join it.
        std::string in, out;
    } cases[] = {
        {"plain text, tabs aside", "plain text, tabs aside"},
        {"two\nlines", "two\\nlines"},
        {"carriage\rreturn", "carriage\\rreturn"},
        {"a\ttab", "a\\ttab"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xc2\x9b"
         "31m",
         "c1 \\u009b31m"},
        {"Grüße, 世界", "Grüße, 世界"},
    };
    for (const auto& c : cases) EXPECT_EQ(Log::Escape(c.in), c.out) << c.out;
}

class LogFile : public ::testing::Test {
protected:
    // Closes the log even when an ASSERT ends a test early. This body runs before the members are
    // destroyed, so the file is closed before dir goes.
    ~LogFile() override { Log::CloseFile(); }
    dmtest::TempDir dir{"log"};
    fs::path file = dir / "deadmiles.log";
};

TEST_F(LogFile, ANewlineInOutsideTextStaysOnItsLine) {
    ASSERT_TRUE(Log::OpenFile(file.string()));
    Log::Error("[game] no scene 'x\n2026-01-01 00:00:00.000 info [game] forged'");
    Log::CloseFile();
    const std::string text = ReadFile(file);
    EXPECT_EQ(Lines(text), 1u) << text;
    EXPECT_NE(text.find("'x\\n2026"), std::string::npos) << text;
}

TEST_F(LogFile, EachRunStartsAFileAndTheLastRunsAreKept) {
    // Five runs leave four files, the current one and three older; run 1 has been pushed off the
    // end.
    for (int run = 1; run <= 5; ++run) {
        ASSERT_TRUE(Log::OpenFile(file.string()));
        Log::Info("[test] run " + std::to_string(run));
        Log::CloseFile();
    }
    const struct {
        const char* name;
        const char* run;
    } expected[] = {{"deadmiles.log", "run 5"},
                    {"deadmiles.log.1", "run 4"},
                    {"deadmiles.log.2", "run 3"},
                    {"deadmiles.log.3", "run 2"}};
    for (const auto& e : expected) {
        const std::string text = ReadFile(dir / e.name);
        EXPECT_NE(text.find(e.run), std::string::npos) << e.name << ": " << text;
        EXPECT_EQ(Lines(text), 1u) << e.name;
        struct stat st {};
        ASSERT_EQ(::stat((dir / e.name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << e.name;
    }
    EXPECT_FALSE(fs::exists(dir / "deadmiles.log.4"));
}

TEST_F(LogFile, AFileThatReachesOneMegabyteIsRotatedInTheRun) {
    ASSERT_TRUE(Log::OpenFile(file.string()));
    Log::SetConsole(false);
    const std::string line(1000, 'x');
    // 1500 lines of at least 1000 bytes pass 1 MiB (1,048,576 bytes) once but stay below twice
    // that, so a single rotation is enough and the two files together hold the text.
    for (int i = 0; i < 1500; ++i) Log::Info(line);
    Log::CloseFile();
    Log::SetConsole(true);
    EXPECT_LE(fs::file_size(file), 1024u * 1024u);
    EXPECT_LE(fs::file_size(dir / "deadmiles.log.1"), 1024u * 1024u);
    EXPECT_GT(fs::file_size(file) + fs::file_size(dir / "deadmiles.log.1"), 1500u * 1000u);
}

TEST_F(LogFile, OneHugeLineIsCutAndRotatesNothing) {
    ASSERT_TRUE(Log::OpenFile(file.string()));
    Log::SetConsole(false);
    Log::Info("[test] before");
    // Escaping makes a control character four bytes in the file: the cut still bounds it.
    std::string huge = "[inv] " + std::string(2 * 1024 * 1024, '\x1b');
    huge.replace(100, 2, "\xc3\xa9"); // a two-byte character near the start is kept whole
    Log::Warning(huge);
    // The prefix has 7 bytes and the e's bring the line to MAX_LINE_BYTES - 1, so the last
    // character straddles the limit. Both its bytes go, hence the "2 more bytes" checked below.
    Log::Warning("[test] " + std::string(Log::MAX_LINE_BYTES - 8, 'e') + "\xc3\xa9"); // cut between its two bytes
    Log::CloseFile();
    Log::SetConsole(true);
    EXPECT_FALSE(fs::exists(dir / "deadmiles.log.1")) << "no rotation for one line";
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("[test] before"), std::string::npos);
    // At four bytes for an escaped character the huge line takes up to 4 * MAX_LINE_BYTES and the
    // next one about one more; 1000 leaves room for the rest.
    EXPECT_LT(text.size(), 5 * Log::MAX_LINE_BYTES + 1000);
    EXPECT_NE(text.find("more bytes)"), std::string::npos);
    EXPECT_NE(text.find("\xc3\xa9"), std::string::npos);
    const auto recent = Log::RecentTexts();
    ASSERT_FALSE(recent.empty());
    const std::string& last = recent.back();
    EXPECT_EQ(last.find("\xc3... ("), std::string::npos) << "never half a character";
    EXPECT_NE(last.find("... (2 more bytes)"), std::string::npos);
}

TEST(LogList, ALongListIsCutWithTheCountOfTheRest) {
    struct Case {
        std::vector<std::string> items;
        size_t max;
        const char* expected;
    } cases[] = {
        {{}, 3, ""},
        {{"a", "b"}, 3, "a, b"},
        {{"a", "b", "c"}, 3, "a, b, c"},
        {{"a", "b", "c", "d", "e"}, 3, "a, b, c ... and 2 more"},
        {{"a", "b"}, 0, " ... and 2 more"},
    };
    for (const auto& c : cases) EXPECT_EQ(Log::List(c.items, ", ", c.max), c.expected) << c.expected;
    std::vector<std::string> many(100000, "unknown item id X (1)");
    // No maximum is passed here, so the default one has to keep the list short.
    EXPECT_LT(Log::List(many, "; ").size(), 400u);
}

} // namespace
