/*
 * Checks how engine::EventBus delivers events: inside the Trigger call, in the order listeners
 * were added, with a separate list for each event type. The bus is reached through static calls,
 * so its lists would carry over from one test to the next; the fixture resets them on both sides.
 * Ear listeners write to one shared log, which a test compares with the expected order. Several
 * cases change the listener list from within a delivery, where the rules are subtle.
 */
#include "engine/events/EventBus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using engine::EventBus;
using ::testing::ElementsAre;

namespace {

struct Shot {
    int damage;
};
struct Other {};

// Logs its name joined to the damage, so b hearing Shot{3} gives "b3", and only then runs react.
// That order keeps the entry of a listener that removes itself in react.
struct Ear : engine::EventListener<Shot> {
    Ear(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void OnEvent(const Shot& e) override {
        log.push_back(name + std::to_string(e.damage));
        if (react) react();
    }
    std::vector<std::string>& log;
    std::string name;
    std::function<void()> react;
};

class EventBusTest : public ::testing::Test {
protected:
    EventBusTest() { EventBus::Reset(); }
    ~EventBusTest() override { EventBus::Reset(); }
    std::vector<std::string> log;
    Ear a{log, "a"}, b{log, "b"}, c{log, "c"};
};

TEST_F(EventBusTest, DeliversAtOnceInOrderOfAdding) {
    EventBus::AddListener<Shot>(&b);
    EventBus::AddListener<Shot>(&a);
    EventBus::AddListener<Shot>(&b); // the same listener counts once
    EXPECT_EQ(EventBus::ListenerCount<Shot>(), 2u);
    EventBus::Trigger(Shot{3});
    EXPECT_THAT(log, ElementsAre("b3", "a3"));
    EXPECT_EQ(EventBus::ListenerCount<Other>(), 0u) << "channels are per event type";
}

TEST_F(EventBusTest, RemovedByIdentity) {
    EventBus::AddListener<Shot>(&a);
    EventBus::AddListener<Shot>(&b);
    EventBus::RemoveListener<Shot>(&a);
    EventBus::RemoveListener<Shot>(&c); // never added: nothing happens
    EventBus::Trigger(Shot{1});
    EXPECT_THAT(log, ElementsAre("b1"));
    EXPECT_FALSE(EventBus::HasListener<Shot>(&a));
    EXPECT_TRUE(EventBus::HasListener<Shot>(&b));
}

TEST_F(EventBusTest, ListenerRemovedDuringDeliveryGetsNothingMore) {
    a.react = [&] {
        EventBus::RemoveListener<Shot>(&a);
        EventBus::RemoveListener<Shot>(&b);
    };
    EventBus::AddListener<Shot>(&a);
    EventBus::AddListener<Shot>(&b);
    EventBus::AddListener<Shot>(&c);
    // a logs "a1" and then takes out itself and b while this delivery is still running. b loses
    // its turn, and c must not be skipped although two entries before it are gone.
    EventBus::Trigger(Shot{1});
    EventBus::Trigger(Shot{2});
    EXPECT_THAT(log, ElementsAre("a1", "c1", "c2"));
    EXPECT_EQ(EventBus::ListenerCount<Shot>(), 1u);
}

TEST_F(EventBusTest, ListenerAddedDuringDeliveryStartsWithTheNextEvent) {
    std::vector<std::unique_ptr<Ear>> crowd;
    a.react = [&] {
        if (!crowd.empty()) return;
        EventBus::AddListener<Shot>(&b);
        for (int i = 0; i < 40; ++i) { // enough to move the list
            crowd.push_back(std::make_unique<Ear>(log, "x"));
            EventBus::AddListener<Shot>(crowd.back().get());
        }
    };
    EventBus::AddListener<Shot>(&a);
    EventBus::Trigger(Shot{1});
    EXPECT_THAT(log, ElementsAre("a1"));
    log.clear();
    EventBus::Trigger(Shot{2});
    // 42 is a, b and the 40 ears of the crowd.
    ASSERT_EQ(log.size(), 42u);
    EXPECT_EQ(log[1], "b2");
}

TEST_F(EventBusTest, ListenerRemovedAndAddedBackDuringDeliveryCountsOnce) {
    a.react = [&] {
        EventBus::RemoveListener<Shot>(&a);
        EventBus::AddListener<Shot>(&a);
    };
    EventBus::AddListener<Shot>(&a);
    EventBus::AddListener<Shot>(&b);
    EventBus::Trigger(Shot{1});
    EXPECT_EQ(EventBus::ListenerCount<Shot>(), 2u);
    log.clear();
    a.react = nullptr;
    EventBus::Trigger(Shot{2});
    // Adding back puts a at the end of the list, behind b.
    EXPECT_THAT(log, ElementsAre("b2", "a2"));
}

TEST_F(EventBusTest, NestedTriggerIsDeliveredInside) {
    int depth = 0;
    a.react = [&] {
        // Only the outer call reacts. The nested Trigger reaches a again and would otherwise
        // recurse without end.
        if (depth++ == 0) {
            EventBus::RemoveListener<Shot>(&c);
            EventBus::Trigger(Shot{9});
        }
    };
    EventBus::AddListener<Shot>(&a);
    EventBus::AddListener<Shot>(&b);
    EventBus::AddListener<Shot>(&c);
    EventBus::Trigger(Shot{1});
    // The nested event runs through a and b before the outer delivery goes on to b. c was removed
    // before the nested Trigger, so it hears neither event.
    EXPECT_THAT(log, ElementsAre("a1", "a9", "b9", "b1"));
    EXPECT_EQ(EventBus::ListenerCount<Shot>(), 2u);
}

TEST_F(EventBusTest, ResetDropsEveryone) {
    struct OtherEar : engine::EventListener<Other> {
        void OnEvent(const Other&) override { ++calls; }
        int calls = 0;
    } other;
    EventBus::AddListener<Shot>(&a);
    EventBus::AddListener<Other>(&other);
    EventBus::Reset();
    EventBus::Trigger(Shot{1});
    EventBus::Trigger(Other{});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(other.calls, 0);
}

// A component holding its subscriptions leaves every list when it goes, without a hand-written removal.
TEST_F(EventBusTest, ASubscriptionRemovesItsListenerWhenItEnds) {
    {
        engine::Subscription byFunction =
            EventBus::Subscribe<Shot>([this](const Shot& e) { log.push_back("f" + std::to_string(e.damage)); });
        engine::Subscription byListener = EventBus::Subscribe<Shot>(&a);
        EXPECT_TRUE(byFunction.Active() && byListener.Active());
        EventBus::Trigger(Shot{1});
        // Moving hands the registration over without ending it: the function still hears Shot{2}.
        // The inner block's end then drops both registrations, so Shot{3} logs nothing.
        engine::Subscription moved = std::move(byFunction);
        EXPECT_FALSE(byFunction.Active());
        EventBus::Trigger(Shot{2});
    }
    EventBus::Trigger(Shot{3});
    EXPECT_THAT(log, ElementsAre("f1", "a1", "f2", "a2"));
    EXPECT_EQ(EventBus::ListenerCount<Shot>(), 0u);
    EXPECT_FALSE(EventBus::HasListener<Shot>(&a));
}

TEST_F(EventBusTest, AListenerEndingItsSubscriptionDuringDeliveryGetsNothingMore) {
    // Declared before the functions that capture them by reference, so a running callback can end
    // its own subscription and the one still waiting its turn.
    engine::Subscription first, second;
    first = EventBus::Subscribe<Shot>([&](const Shot& e) {
        log.push_back("first" + std::to_string(e.damage));
        first.Reset();
        second.Reset();
    });
    second = EventBus::Subscribe<Shot>([&](const Shot&) { log.push_back("second"); });
    EventBus::Trigger(Shot{1});
    EventBus::Trigger(Shot{2});
    EXPECT_THAT(log, ElementsAre("first1"));
}

} // namespace
