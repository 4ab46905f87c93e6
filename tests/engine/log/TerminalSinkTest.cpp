/*
 * Checks the translation of colour tags in log lines into terminal escape sequences, first on the
 * bare function and then through a spdlog logger that writes to a temporary file. Tags that can't
 * be resolved have to come through as plain text, and with colours off the whole line stays as
 * written.
 */
#include "engine/log/TerminalSink.h"

#include <gtest/gtest.h>

#include <spdlog/logger.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The decimal form of #FFA100: FF is 255, A1 is 161.
const std::string ORANGE = "\x1b[38;2;255;161;0m";
const std::string RED = "\x1b[38;2;255;0;0m";
const std::string BLUE = "\x1b[38;2;0;0;255m";
// Code 39 resets the foreground colour alone, so other text attributes are left as they are.
const std::string PLAIN = "\x1b[39m";

TEST(TerminalSinkTest, ColourTagsBecomeTerminalColours) {
    struct Case {
        const char* what;
        std::string line;
        std::string shown;
    };
    const Case cases[] = {
        {"a game line", "<color=#FFA100>[settings]</color> Fog: Blue", ORANGE + "[settings]" + PLAIN + " Fog: Blue"},
        {"a named colour, alpha ignored", "<color=red>a</color><color=#0000FF80>b</color>",
         RED + "a" + PLAIN + BLUE + "b" + PLAIN},
        {"nested tags give the outer colour back", "<color=red>a<color=blue>b</color>c</color>",
         RED + "a" + BLUE + "b" + RED + "c" + PLAIN},
        {"an unclosed tag is reset at the end", "<color=red>warn", RED + "warn" + PLAIN},
        {"an unknown colour stays as text", "<color=nope>x</color>", "<color=nope>x</color>"},
        {"a tag without its end stays as text", "<color=red", "<color=red"},
        {"a close with nothing open stays as text", "x</color>", "x</color>"},
        {"no tags", "[game] stopped", "[game] stopped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::TerminalSink::Colourise(c.line), c.shown);
    }
}

// What the sink writes, through a real logger, with and without a terminal behind it.
std::string Written(bool colours, const std::string& line) {
    std::FILE* file = std::tmpfile();
    {
        // The temporary file is no terminal, so the flag passed here is what turns colours on. The
        // block ends the lives of logger and sink before the file is read.
        auto sink = std::make_shared<engine::TerminalSink>(file, colours);
        sink->set_pattern("%v");
        spdlog::logger logger("terminal-test", sink);
        // Passed as an argument, not as the format, so braces in the line would not be parsed.
        logger.info("{}", line);
        logger.flush();
    }
    std::rewind(file);
    std::string out;
    // c is an int so that EOF stays distinct from a byte of value 0xFF.
    for (int c; (c = std::fgetc(file)) != EOF;) out += static_cast<char>(c);
    std::fclose(file);
    return out;
}

TEST(TerminalSinkTest, OnlyATerminalGetsColours) {
    const std::string line = "<color=#FFA100>[settings]</color> Outline: True";
    EXPECT_EQ(Written(false, line), line + "\n") << "a pipe or a file keeps the line as written";
    EXPECT_EQ(Written(true, line), ORANGE + "[settings]" + PLAIN + " Outline: True\n");
}

} // namespace
