/*
 * Runs object poolers inside a small test world and checks when a pool fills, which object it
 * hands out, and how objects come back or leave for good. The fixture puts a pooler on a new
 * object and sets its factory, size and growth flag before anything fills the pool, because the
 * fill uses those values. Filling happens on the first world step, or on the first request if no
 * step has run. A caller claims an object by activating it; deactivation makes it available again.
 */
#include "framework/pooling/ObjectPooler.h"
#include "support/TestWorld.h"

#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using framework::MultipleObjectPooler;
using framework::SimpleObjectPooler;

class ObjectPoolerTest : public dmtest::WorldTest {
protected:
    // Pool members made in code, named by kind and number.
    static std::function<engine::GameObject*(engine::World&)> Maker(const std::string& kind) {
        // The counter is held by shared_ptr because std::function copies its lambda: copies go on
        // with one count, so names run Bullet0, Bullet1 and so on without repeats.
        auto n = std::make_shared<int>(0);
        return [kind, n](engine::World& w) { return w.CreateObject(kind + std::to_string((*n)++)); };
    }
    SimpleObjectPooler* Simple(int size, bool expand) {
        auto* p = Make("Pooler")->AddComponent<SimpleObjectPooler>();
        p->Factory = Maker("Bullet");
        p->PoolSize = size;
        p->PoolCanExpand = expand;
        return p;
    }
};

TEST_F(ObjectPoolerTest, ThePoolFillsAtStartWithInactiveObjects) {
    auto* pooler = Simple(5, false);
    int added = 0;
    pooler->AddOnObjectAdded([&](engine::GameObject&) { ++added; });
    EXPECT_FALSE(pooler->PoolFilled());
    Step();
    ASSERT_EQ(pooler->Objects().size(), 5u);
    EXPECT_EQ(added, 5);
    for (auto* o : pooler->Objects()) {
        EXPECT_FALSE(o->ActiveSelf());
        EXPECT_NE(o->GetComponent<framework::PooledObject>(), nullptr);
    }
}

TEST_F(ObjectPoolerTest, ObjectsComeBackForReuseOnceDeactivated) {
    auto* pooler = Simple(3, false);
    std::set<engine::GameObject*> taken;
    for (int i = 0; i < 3; ++i) {
        auto* o = pooler->GetPooledGameObject();
        ASSERT_NE(o, nullptr);
        EXPECT_FALSE(o->ActiveSelf()); // the caller activates it
        // Activation is the claim. An object left inactive would still look free to the next
        // request, and the set could end with fewer than three entries.
        o->SetActive(true);
        taken.insert(o);
    }
    EXPECT_EQ(taken.size(), 3u);
    EXPECT_EQ(pooler->GetPooledGameObject(), nullptr); // cannot expand
    auto* back = *taken.begin();
    back->GetComponent<framework::PooledObject>()->ReturnToPool();
    EXPECT_EQ(pooler->GetPooledGameObject(), back);
    EXPECT_EQ(pooler->Objects().size(), 3u);
}

TEST_F(ObjectPoolerTest, AnExpandablePoolGrowsByOneWhenEveryObjectIsOut) {
    auto* pooler = Simple(2, true);
    // Two objects are there at the start, so requests three, four and five each add one: 2 + 3 =
    // 5. The second round finds five inactive objects and has no need to grow.
    for (int i = 0; i < 5; ++i) pooler->GetPooledGameObject()->SetActive(true);
    EXPECT_EQ(pooler->Objects().size(), 5u);
    for (auto* o : pooler->Objects()) o->SetActive(false);
    for (int i = 0; i < 5; ++i) pooler->GetPooledGameObject()->SetActive(true);
    EXPECT_EQ(pooler->Objects().size(), 5u);
}

TEST_F(ObjectPoolerTest, ALifeTimeSendsTheObjectBack) {
    auto* pooler = Simple(1, false);
    // No step has run, so the request below fills the pool, and this handler gives the object its
    // life time before it is first activated.
    pooler->AddOnObjectAdded([](engine::GameObject& o) { o.GetComponent<framework::PooledObject>()->LifeTime = 0.5f; });
    auto* o = pooler->GetPooledGameObject();
    o->SetActive(true);
    StepSeconds(0.4);
    EXPECT_TRUE(o->ActiveSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_EQ(pooler->GetPooledGameObject(), o);
}

TEST_F(ObjectPoolerTest, DestroyedMembersLeaveThePoolAndThePoolGoesWithItsPooler) {
    auto* pooler = Simple(3, false);
    Step();
    auto* gone = pooler->Objects()[1];
    W().Destroy(gone);
    Step();
    EXPECT_EQ(pooler->Objects().size(), 2u);
    EXPECT_EQ(std::count(pooler->Objects().begin(), pooler->Objects().end(), gone), 0);

    size_t before = W().ObjectCount();
    W().Destroy(&pooler->Owner());
    Step();
    EXPECT_EQ(W().ObjectCount(), before - 3); // the pooler and its two members
}

TEST_F(ObjectPoolerTest, AMissingTemplateLeavesAnEmptyPoolAndAWarning) {
    auto* pooler = Make("Pooler")->AddComponent<SimpleObjectPooler>();
    pooler->GameObjectToPool.Path = "Nowhere/NoSuchTemplate";
    pooler->PoolCanExpand = false;
    Step();
    EXPECT_TRUE(pooler->Objects().empty());
    EXPECT_EQ(pooler->GetPooledGameObject(), nullptr);
    EXPECT_TRUE(engine::Log::Contains("no template 'Nowhere/NoSuchTemplate'"));
}

class MultipleObjectPoolerTest : public ObjectPoolerTest {
protected:
    MultipleObjectPooler* Multiple(framework::MultiplePoolerModes mode) {
        auto* p = Make("Pooler")->AddComponent<MultipleObjectPooler>();
        p->PoolingMode = mode;
        // Entry 2 would offer a C but is disabled, which leaves A, A and B to hand out.
        p->Pool.resize(3);
        p->Pool[0].PoolSize = 2;
        p->Pool[0].PoolCanExpand = false;
        p->Pool[1].PoolSize = 1;
        p->Pool[1].PoolCanExpand = false;
        p->Pool[2].PoolSize = 1;
        p->Pool[2].Enabled = false;
        // One maker for all entries: entry sizes fill in order, so names tell the entry.
        auto n = std::make_shared<int>(0);
        p->Factory = [n](engine::World& w) {
            int i = (*n)++;
            return w.CreateObject(i < 2 ? "A" : (i < 3 ? "B" : "C"));
        };
        return p;
    }
    // Activates what it takes, so repeated calls drain the pool; a dash stands for a null result.
    static std::string Take(MultipleObjectPooler* p) {
        auto* o = p->GetPooledGameObject();
        if (!o) return "-";
        o->SetActive(true);
        return o->Name();
    }
};

TEST_F(MultipleObjectPoolerTest, OriginalOrderTakesEntriesInTurnSkippingEmptyAndDisabledOnes) {
    auto* p = Multiple(framework::MultiplePoolerModes::OriginalOrder);
    std::string seq;
    for (int i = 0; i < 4; ++i) seq += Take(p);
    // Entry 0 gives A, entry 1 gives B, disabled entry 2 is passed over, entry 0 gives its second
    // A, and the fourth request finds nothing.
    EXPECT_EQ(seq, "ABA-");
}

TEST_F(MultipleObjectPoolerTest, RandomOnlyPicksEntriesThatCanGive) {
    engine::Random::InitState(3);
    auto* p = Multiple(framework::MultiplePoolerModes::Random);
    std::string seq;
    for (int i = 0; i < 4; ++i) seq += Take(p);
    // The draw order is free, so the letters are sorted before comparing; the dash sorts ahead of
    // capital letters in ASCII.
    std::sort(seq.begin(), seq.end());
    EXPECT_EQ(seq, "-AAB");
}

} // namespace
