/*
 * Checks how script text becomes a list of commands, and how bad text is reported. A line is first
 * split into words, then ParseScript checks commands, arguments, component types and fields, and
 * collects one message for a bad line, with file and line number, instead of stopping at the
 * first. Log texts are gathered in a list of their own that conditions point into by slot.
 * LoadScript adds reading from disk, with a failed read reported in the same error list.
 */
#include "engine/script/Script.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

using engine::script::Script;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

TEST(ScriptWords, SplitLikeAShell) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // A backslash keeps a space or a quote outside single quotes and is plain text inside them. A
    // # opens a comment only at the start of a word, so x#y stays whole. Empty quotes give an
    // empty word, and a trailing \r counts as space, which lets files with Windows line ends work.
    const Case cases[] = {
        {"  frames   3 ", {"frames", "3"}},
        {"log \"a b\"  'c d'", {"log", "a b", "c d"}},
        {"echo a\\ b \"q\\\"x\"", {"echo", "a b", "q\"x"}},
        {"echo 'no \\ escape'", {"echo", "no \\ escape"}},
        {"echo x#y # rest", {"echo", "x#y"}},
        {"echo \"#kept\"", {"echo", "#kept"}},
        {"echo \"\" x", {"echo", "", "x"}},
        {"# only a comment", {}},
        {"\ttap\t0\t1\r", {"tap", "0", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> words;
        std::string error;
        ASSERT_TRUE(engine::script::SplitWords(c.line, words, error)) << error;
        EXPECT_EQ(words, c.words);
    }
}

TEST(ScriptParse, BadLinesAreReportedWithTheirLineBeforeAnythingRuns) {
    struct Case {
        const char* line;
        const char* message;
    };
    // A number must be used up to its last character, so 1e is refused, and nan is refused as well
    // although the C library would read it. Types and fields are looked up in the component
    // registry during parsing, so a misspelt one is found before the first frame runs.
    const Case cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"frames", "too few arguments (frames N)"},
        {"frames 3 4", "too many arguments (frames N)"},
        {"frames three", "'three' is not a whole number"},
        {"frames -1", "is below 0"},
        {"seconds 1e", "'1e' is not a number"},
        {"seconds nan", "'nan' is not a number"},
        {"seconds -2", "is negative"},
        {"until", "needs a condition"},
        {"until scene", "too few arguments (scene NAME)"},
        {"until scene map timeout", "'timeout' needs one number of seconds"},
        {"until scene map after 3", "unexpected 'after'"},
        {"until weather rain", "unknown condition 'weather'"},
        {"expect scene map extra", "too many arguments after the condition"},
        {"expect active /A maybe", "needs true or false"},
        {"expect field /A Nope.X 1", "unknown component type 'Nope'"},
        {"expect field /A Camera.Nope 1", "component Camera has no field 'Nope'"},
        {"expect field /A Camera 1", "needs Component.Field"},
        {"expect count Nope == 1", "unknown component type 'Nope'"},
        {"expect count Camera =< 1", "unknown comparison '=<'"},
        {"expect log \"open", "unterminated double quote"},
        {"expect exists /", "needs an object path"},
        {"set pref Gold", "too few arguments (set pref KEY VALUE)"},
        {"set colour red", "set needs 'pref' or 'field'"},
        {"tap 0.5", "too few arguments (tap X Y)"},
        {"tap 1.5 0", "outside the screen"},
        {"hover 0.5", "too few arguments (hover X Y)"},
        {"hover 0 -1", "outside the screen"},
        {"drag 0 0 1 1", "too few arguments"},
        {"fire maybe", "needs on or off"},
        {"key", "too few arguments (key NAME)"},
        {"key F7", "no action is bound to the key 'F7'"},
        {"gyro 1 2", "too few arguments (gyro X Y Z)"},
        {"aim 1 2", "too few arguments (aim X Y Z)"},
        {"aim /A timeout x", "'x' is not a number"},
        {"mark now", "too many arguments (mark)"},
        {"dump", "too few arguments (dump PATH [FILE])"},
        {"inspect /A Camera.FieldOfView", "too few arguments (inspect PATH Component.Field JSON)"},
        {"inspect /A Nope.X 1", "unknown component type 'Nope'"},
        {"inspect /A Camera.FieldOfView.x 3", "the inspector edits whole fields"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Script script;
        std::vector<std::string> errors;
        EXPECT_FALSE(engine::script::ParseScript(std::string("frames 1\n") + c.line + "\n", "t.txt", script, errors));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr(std::string("t.txt:2: ") + c.line + ": "));
        EXPECT_THAT(errors[0], HasSubstr(c.message));
    }
}

TEST(ScriptParse, EveryBadLineIsListed) {
    Script script;
    std::vector<std::string> errors;
    EXPECT_FALSE(engine::script::ParseScript("jump\nframes 1\nfly\n", "t.txt", script, errors));
    EXPECT_THAT(errors, ElementsAre(HasSubstr("t.txt:1: jump"), HasSubstr("t.txt:3: fly")));
}

TEST(ScriptParse, LogTextsAreWatchedOnceEach) {
    Script script;
    std::vector<std::string> errors;
    ASSERT_TRUE(engine::script::ParseScript("until log \"[a] b\"\nexpect not log \"[a] b\"\nexpect log c\n", "t.txt",
                                            script, errors));
    // Both uses of the first text share slot 0, and c gets the next one. The not belongs to the
    // command and so does not need a second entry. With no timeout given, until waits 30 seconds.
    EXPECT_THAT(script.LogTexts, ElementsAre("[a] b", "c"));
    EXPECT_EQ(script.Commands[1].Cond.LogSlot, 0);
    EXPECT_TRUE(script.Commands[1].Cond.Negate);
    EXPECT_EQ(script.Commands[0].Timeout, 30.0);
}

TEST(ScriptLoad, AFileThatCannotBeReadIsOneLine) {
    dmtest::TempDir dir("scriptload");
    // The second path is a directory. Some systems let a stream open one and fail only at the
    // first read, so checking the open alone is not enough.
    for (auto path : {dir.Path() / "missing.txt", dir.Path()}) {
        SCOPED_TRACE(path.string());
        Script script;
        std::vector<std::string> errors;
        EXPECT_FALSE(engine::script::LoadScript(path.string(), script, errors));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr(path.string() + ": cannot read the script"));
    }
}

} // namespace
