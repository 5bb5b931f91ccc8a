/*
 * Tests the sun ray: where it drops, how it follows a target, how its damage ramps up and what
 * ends it. CastRay casts and sets the auto-aim target between two runs of frames, after which the
 * ray is normally running and RunningRay can find it through its view's Seen log. WatchHits has to
 * be called before the cast to catch the first tick. Damage is read on the server, while starts,
 * stops and movement are checked on the clients too. The last test needs no match and checks the
 * ramp formula alone.
 */
#include "PlacedSpellTestSupport.h"

#include "data/records/ArenaRecords.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/time/Clock.h"
#include "match/spells/AbilitySelector.h"
#include "match/spells/catalogue/SunRay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace VT::PlacedTest {
namespace {

using Gameplay::Abilities::SunRayAbility;
using Gameplay::Model::SunRayProjectile;
using Gameplay::Model::SunRayProjectileView;

struct SunRayTest : PlacedSpellFixture {
    // u1 casts the ray; with a target, its auto-aim holds that avatar when the cast's base steps end.
    void CastRay(Player* target) {
        // The cast point does not place the ray: with no target it drops at the caster, as a test
        // below shows. The two frames here leave the cast unfinished, so the target can still be
        // set.
        Cast(SunRayCard, {0, 0, 5}, 2);
        if (target) {
            OnServer([&] { u1->GetComponent<Gameplay::Model::AbilitySelector>()->Target = AgentOf(target); });
        }
        harness->Step(3);
    }
    // The damage each hit on the avatar dealt, in order (server).
    void WatchHits(Player* player) {
        OnServer([&] {
            AgentOf(player)->OnDamageReceived.Subscribe(
                [this](const Gameplay::Model::AttackData& data) { hits.push_back(data.DamageDealt); });
        });
    }
    // The ray that started last and has not stopped, on the peer.
    SunRayProjectile* RunningRay(Peer& peer) {
        // A ray whose last entry is "start" is still running, so null serves the tests as the sign
        // that it has stopped.
        return Find<SunRayProjectile>(peer, [](SunRayProjectile& ray) {
            const std::vector<std::string>& seen = ray.GetComponent<SunRayProjectileView>()->Seen;
            return !seen.empty() && seen.back() == "start";
        });
    }
    // One list for each view on the peer, with an empty one for a ray not used yet.
    std::vector<std::vector<std::string>> ViewsSeen(Peer& peer) {
        std::vector<std::vector<std::string>> seen;
        for (SunRayProjectileView* view : peer.FindAll<SunRayProjectileView>()) {
            seen.push_back(peer.Run([&] { return view->Seen; }));
        }
        return seen;
    }
    std::vector<std::int32_t> hits;
};

TEST_F(SunRayTest, TheRayFollowsItsTargetAndRampsItsTicksUpToTheLevelsFullDamageThenReportsTheTotal) {
    StartWith(SunRayCard);
    OnServer([&] { SpellOf<SunRayAbility>(SunRayCard)->OverrideCardLevel = 20; });
    WatchHits(u2);
    CastRay(u2);
    SunRayProjectile* ray = RunningRay(*server);
    ASSERT_NE(ray, nullptr);
    EXPECT_EQ(OnServer([&] { return ray->transform().position(); }), Vector3(0, 0, 5)) << "dropped on the target";
    SunRayProjectile* seen = RunningRay(*c2);
    ASSERT_NE(seen, nullptr);
    // The target steps 1 m aside while the ray runs. The ray glides rather than jumps, so the
    // checks ask for some movement along x, not for the full metre.
    Place("u2", {1, 0, 5});
    harness->Step(3);
    EXPECT_GT(c2->Run([&] { return seen->transform().position().x; }), 0) << "every peer follows the target";
    EXPECT_GT(OnServer([&] { return ray->transform().position().x; }), 0);

    // Sixty frames are 6 s, twice the ray's 3 s, so a ray that never ends fails here.
    ASSERT_TRUE(harness->StepUntil([&] { return RunningRay(*server) == nullptr; }, 60));
    // A level past the end of the list takes its last entry, 66: 16.5 rounds away from zero.
    const std::vector<std::int32_t> ramp = {17, 33, 50, 66, 66, 66, 66, 66, 66, 66};
    EXPECT_EQ(hits, ramp) << "ticks at 0.3, 0.6, ... up to 3 s";
    EXPECT_EQ(HealthOf(u1), 1000) << "never its caster";
    // Tick n deals 66 * n / 4 until the fourth: 16.5, 33, 49.5 and 66, rounded to 17, 33, 50 and
    // 66. With six more ticks of 66 the sum is 562.
    const std::int32_t total = 17 + 33 + 50 + 66 * 7;
    // The log holds one entry for the whole ray, not one for each tick.
    EXPECT_EQ(actions,
              std::vector<std::string>{"damage " + std::to_string(IdOf(u2)) + " " + std::to_string(IdOf(u1)) + " " +
                                       std::to_string(total) + " " + std::to_string(total) + " " + SunRayCard});
    harness->Step(2);
    EXPECT_EQ(RunningRay(*c2), nullptr) << "stopped on the clients too";
}

TEST_F(SunRayTest, AUnitThatLeavesAndComesBackGoesOnFromItsCount) {
    StartWith(SunRayCard);
    // Within reach of a ray that drops at the caster.
    PlaceStill("u2", {0, 0, 1});
    WatchHits(u2);
    CastRay(nullptr);
    SunRayProjectile* ray = RunningRay(*server);
    ASSERT_NE(ray, nullptr);
    EXPECT_EQ(OnServer([&] { return ray->transform().position(); }), Vector3(0, 0, 0))
        << "at the caster without target";
    ASSERT_TRUE(harness->StepUntil([&] { return hits.size() == 2; }, 20));
    PlaceStill("u2", {0, 0, 6});
    // Seven frames are 0.7 s, long enough for two ticks of 0.3 s to pass without a hit.
    harness->Step(7);
    EXPECT_EQ(hits.size(), 2U) << "out of reach";
    PlaceStill("u2", {0, 0, 1});
    ASSERT_TRUE(harness->StepUntil([&] { return hits.size() == 3; }, 10));
    // The third hit is 27: the count neither started again at 9 nor grew while u2 was away, which
    // would have given more.
    EXPECT_EQ(hits, (std::vector<std::int32_t>{9, 18, 27}));
    EXPECT_EQ(HealthOf(u1), 1000);
}

TEST_F(SunRayTest, TheOwnersDeathStopsTheRayOnEveryPeerWithoutACallAndANewCastReplacesTheRunningRay) {
    StartWith(SunRayCard);
    CastRay(u2);
    ASSERT_NE(RunningRay(*c2), nullptr);
    CastRay(u2);
    // The first ray stopped everywhere, the second runs.
    std::vector<std::vector<std::string>> seen = ViewsSeen(*c2);
    // Whole logs are compared, so a view that stopped twice would not be counted.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), std::vector<std::string>{"start", "stop"}), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), std::vector<std::string>{"start"}), 1);

    // Set directly, without a damaging hit, so the ray has to notice the state of its owner by
    // itself.
    OnServer([&] { AgentOf(u1)->Alive = false; });
    harness->Step(3);
    EXPECT_EQ(RunningRay(*server), nullptr);
    EXPECT_EQ(RunningRay(*c2), nullptr);
    seen = ViewsSeen(*c2);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), std::vector<std::string>{"start", "stop"}), 2);
}

TEST_F(SunRayTest, AGodlikeTargetIsFollowedFromTheCasterButHitOnlyOnceItIsNoLongerGodlike) {
    StartWith(SunRayCard);
    PlaceStill("u2", {0, 0, 3});
    OnServer([&] { AgentOf(u2)->IsGodlike = true; });
    WatchHits(u2);
    CastRay(u2);
    SunRayProjectile* ray = RunningRay(*server);
    ASSERT_NE(ray, nullptr);
    // The bound is looser than zero because the ray may already have begun to glide in the frames
    // CastRay runs.
    EXPECT_LT(OnServer([&] { return ray->transform().position().z; }), 1) << "dropped at the caster";
    harness->Step(8);
    EXPECT_GT(OnServer([&] { return ray->transform().position().z; }), 1.5F) << "it glides after the target";
    EXPECT_TRUE(hits.empty()) << "not while godlike";
    OnServer([&] { AgentOf(u2)->IsGodlike = false; });
    ASSERT_TRUE(harness->StepUntil([&] { return !hits.empty(); }, 5));
    // A hit of 9 is the first step of the ramp, so the time spent godlike did not count towards
    // it.
    EXPECT_EQ(hits[0], 9) << "its first tick inside";
}

TEST_F(SunRayTest, TheRayHitsAnEnemysShieldAndOtherUnitsButLeavesAnAllysShieldAlone) {
    StartWith(SunRayCard);
    // Moved far off, so that u2 itself is out of reach and the three units alone stand near the
    // ray.
    PlaceStill("u2", {0, 0, 20});
    Gameplay::Model::DamageAgent* shield = SpawnUnit({0, 0, 1}, u2);
    Gameplay::Model::DamageAgent* own = SpawnUnit({1, 0, 0}, u1);
    Gameplay::Model::DamageAgent* unit = SpawnUnit({-1, 0, 0});
    CastRay(nullptr);
    // Long enough for the first tick and too short for the second, which would take 18 more and
    // leave 973.
    harness->Step(4);
    const auto health = [&](Gameplay::Model::DamageAgent* agent) {
        return OnServer([&] { return agent->RemainHealth.Get(); });
    };
    EXPECT_EQ(health(shield), 1000 - 9);
    EXPECT_EQ(health(unit), 1000 - 9);
    EXPECT_EQ(health(own), 1000);
}

TEST_F(SunRayTest, RayDataWithoutAStepEndsTheRayAtOnceInsteadOfTickingForever) {
    StartWith(SunRayCard);
    const auto data = RecordsRegistryData::SunRayData();
    ASSERT_NE(data, nullptr);
    // The record is shared registry data, so its step is kept and put back after the run. A failed
    // assertion in CastRay returns from that helper only, so the restore below is still reached.
    const float step = data->Step;
    data->Step = 0;
    WatchHits(u2);
    CastRay(u2);
    harness->Step(2);
    data->Step = step;
    EXPECT_EQ(RunningRay(*server), nullptr);
    EXPECT_EQ(RunningRay(*c2), nullptr);
    EXPECT_TRUE(hits.empty());
}

// Expected holds the damage of ticks 1, 2, 3 and so on, and its length sets how many ticks are
// tried.
struct RampCase {
    std::int32_t MaxDamage;
    std::int32_t TicksToMax;
    std::vector<float> Expected;
};

TEST(SunRayDamage, TheRampRoundsHalvesAwayFromZeroAndAZeroCountGivesFullDamageAtOnce) {
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    auto* ray = Engine::GameObject::Create("Ray").AddComponent<SunRayProjectile>();
    // For 10 over 4 ticks the raw values are 2.5, 5, 7.5 and 10, then the maximum holds. Rounding
    // halves to even would turn 2.5 into 2 instead of 3. With a count of 0 there is no ramp to
    // divide by, and the first tick already deals 10.
    for (const RampCase& c : {RampCase{10, 4, {3, 5, 8, 10, 10}}, RampCase{10, 0, {10, 10}}}) {
        ray->MaxDamageInTick = c.MaxDamage;
        ray->TickCountToMaxDamage = c.TicksToMax;
        std::vector<float> ramp;
        for (std::size_t tick = 1; tick <= c.Expected.size(); ++tick) {
            ramp.push_back(ray->CalculateDamage(static_cast<float>(tick)));
        }
        EXPECT_EQ(ramp, c.Expected) << c.MaxDamage << " over " << c.TicksToMax;
    }
}

} // namespace
} // namespace VT::PlacedTest
