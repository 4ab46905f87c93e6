/*
 * Checks that an integer launch option is accepted only when the whole text is a number that fits
 * an int, with the caller's fallback for the rest.
 */
#include "engine/core/LaunchOptions.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class LaunchOptionsTest : public dmtest::WorldTest {};

TEST_F(LaunchOptionsTest, WholeNumbersReadBackAnythingElseGivesTheFallback) {
    struct Case {
        const char* value;
        int expected;
    };
    // The last value overflows a 32-bit int, so it falls back rather than wrapping.
    const Case cases[] = {{"300", 300}, {"-1", -1}, {"0", 0}, {"12x", 7}, {"", 7}, {"3.5", 7}, {"99999999999", 7}};
    auto& options = W().EnsureService<engine::LaunchOptions>();
    for (const Case& c : cases) {
        options.Set("agents", c.value);
        EXPECT_EQ(options.GetInt("agents", 7), c.expected) << "'" << c.value << "'";
    }
    EXPECT_EQ(options.GetInt("missing", 7), 7);
    EXPECT_FALSE(options.Has("missing"));
}

} // namespace
