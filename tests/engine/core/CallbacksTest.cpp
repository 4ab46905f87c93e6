/*
 * Checks that a callback list survives being changed while it is being raised, and that a
 * subscription and its list can end in either order. The callbacks in the first two tests remove,
 * add, raise or clear on the very list that is running them, and they log to a vector whose
 * contents show the exact order of calls. The last test moves a list and its subscriptions through
 * scope exit, manual reset and destruction of the list.
 */
#include "engine/core/Callbacks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

using ::testing::ElementsAre;

namespace {

// Captures too big to sit inside a std::function: a raise that freed or moved the running
// callback would read freed memory here (the sanitizer build says so).
struct Big {
    std::array<int, 8> values{};
    std::string name = "a name long enough to live on the heap";
};

} // namespace

TEST(Callbacks, ACallbackMayRemoveItselfOrGrowTheListAndStillReadItsCaptures) {
    engine::Callbacks<int> list;
    std::vector<std::string> heard;
    Big big;
    big.values[7] = 7;
    int self = 0;
    // The id is captured by reference because Add returns it only after the lambda is built.
    // Removal comes first, so the later reads of big prove that the running callable is still
    // alive.
    self = list.Add([&list, &heard, &self, big](int v) {
        list.Remove(self);
        for (int i = 0; i < 100; ++i)
            list.Add([&heard, big](int) { heard.push_back("late " + std::to_string(big.values[7])); });
        heard.push_back(big.name.substr(0, 6) + " " + std::to_string(v + big.values[7]));
    });
    list.Add([&heard](int v) { heard.push_back("second " + std::to_string(v)); });
    list.Invoke(1);
    EXPECT_THAT(heard, ElementsAre("a name 8", "second 1")) << "added ones wait for the next raise";
    // The second callback plus the 100 late ones remain; the first removed itself.
    EXPECT_EQ(list.Count(), 101u);
    heard.clear();
    list.Invoke(2);
    ASSERT_EQ(heard.size(), 101u);
    EXPECT_EQ(heard.front(), "second 2");
    EXPECT_EQ(heard.back(), "late 7");
}

// The first raise logs "outer 0" and raises again; the inner one logs "outer 1", then "clear"
// empties the list. Neither raise may go on to the remaining callbacks, so "clear" appears once.
TEST(Callbacks, ARaiseFromInsideARaiseAndAClearDuringItAreSafe) {
    engine::Callbacks<> list;
    std::vector<std::string> heard;
    int depth = 0;
    list.Add([&] {
        heard.push_back("outer " + std::to_string(depth));
        // The test reads depth before the increment, so only the first call raises again and the
        // recursion stops at two levels.
        if (depth++ == 0) list.Invoke();
    });
    list.Add([&] {
        heard.push_back("clear");
        list.Clear();
    });
    list.Add([&] { heard.push_back("never"); });
    list.Invoke();
    EXPECT_THAT(heard, ElementsAre("outer 0", "outer 1", "clear"));
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_FALSE(list.Remove(1));
}

TEST(Callbacks, ASubscriptionLeavesItsListOnceAndOutlivesItSafely) {
    std::vector<std::string> heard;
    auto list = std::make_unique<engine::Callbacks<int>>();
    engine::Subscription kept = list->Subscribe([&heard](int v) { heard.push_back("kept " + std::to_string(v)); });
    {
        engine::Subscription brief =
            list->Subscribe([&heard](int v) { heard.push_back("brief " + std::to_string(v)); });
        list->Invoke(1);
    }
    list->Invoke(2);
    EXPECT_THAT(heard, ElementsAre("kept 1", "brief 1", "kept 2"));
    int byId = list->Add([](int) {});
    // Hold ties an id that Add already gave out to a subscription, so Reset removes that callback
    // just as it would for Subscribe.
    engine::Subscription held = list->Hold(byId);
    held.Reset();
    held.Reset(); // a second end does nothing
    EXPECT_FALSE(list->Remove(byId)) << "the subscription removed it";
    EXPECT_EQ(list->Count(), 1u);

    list.reset(); // the list goes first: its subscription has nothing left to end
    EXPECT_FALSE(kept.Active());
    kept.Reset();
}
