#include "testing/match/SpellFixture.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageParts.h"
#include "match/spells/area/RootsAbility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace VT::SpellMatch {
namespace {

using Gameplay::Abilities::RootsAbility;
using Strings = std::vector<std::string>;
constexpr const char* Card = "900119";

// The built-in roots with a duration of 5.5 s: a tick every 0.5 s, 18 damage at level 0, a radius of 3 m,
// live 0.6 s after the cast.
struct RootsTest : SpellFixture {
    RootsTest() {
        avatarHitBoxes = true;
        modifierFiles = {"300031_Roots", "300057_Stasis"};
        AddCardVariant("200033_Roots", R"({"Id": "900119", "_durationList": [5.5]})");
    }
    std::vector<std::string> reports;
    void Begin() {
        StartSpells({Card});
        ASSERT_FALSE(HasFatalFailure());
        OnServer([&] {
            Gameplay::Model::DamageServices::Current().ReportAction = [this](const std::string& action,
                                                                             std::uint32_t target, std::uint32_t,
                                                                             std::int32_t full, std::int32_t,
                                                                             const std::string& reason) {
                reports.push_back(action + " " + std::to_string(target) + " " + std::to_string(full) + " " + reason);
            };
        });
    }
    void Grow(Vector3 at) {
        SetMana(u1, 10);
        ASSERT_TRUE(Cast(Card, at));
        Wait(1);
    }
    bool Rooted(const std::string& userId) {
        const auto active = Modifiers(userId);
        return std::find(active.begin(), active.end(), "300031") != active.end();
    }
    int Hits(const std::string& userId) { return (1000 - Health(userId)) / 18; }
};

TEST_F(RootsTest, TheLiveAreaRootsEnemyPlayersInsideAndDamagesEveryEnemyUnitInReachEachTick) {
    Begin();
    PlaceUser(Enemy, {0, 0, 5});
    PlaceUser(Mate, {1, 0, 5});
    PlaceUnit(dummyId, {3.4F, 0, 5});
    Grow({0, 0, 5});
    EXPECT_TRUE(Rooted(Enemy));
    EXPECT_FALSE(Rooted(Mate));
    Wait(5);
    EXPECT_TRUE(Health(Enemy) == 1000 - 180 || Health(Enemy) == 1000 - 198) << Health(Enemy);
    EXPECT_EQ(HealthOn(*server, dummyId), Health(Enemy)) << "0.4 m past the radius is still in reach";
    EXPECT_EQ(Health(Mate), 1000);
    EXPECT_EQ(Health(Owner), 1000);
    Wait(1);
    EXPECT_FALSE(Rooted(Enemy)) << "the area ended";
    ASSERT_EQ(reports.size(), 2U) << "the damage of each unit, reported at the end";
    EXPECT_EQ(reports[0],
              "damage " + std::to_string(IdOf(Enemy)) + " " + std::to_string(1000 - Health(Enemy)) + " 900119");
}

TEST_F(RootsTest, LeavingTheAreaUnrootsAtOnceAndStasisKeepsAPlayerOutOfReach) {
    Begin();
    PlaceUser(Enemy, {0, 0, 5});
    Grow({0, 0, 5});
    EXPECT_TRUE(Rooted(Enemy));
    PlaceUser(Enemy, {0, 0, 12});
    harness->Step(2);
    EXPECT_FALSE(Rooted(Enemy));
    Wait(6);

    SetHealth(IdOf(Enemy), 1000);
    PlaceUser(Enemy, {0, 0, 5});
    Apply(u2, "300057");
    Grow({0, 0, 5});
    Wait(1);
    EXPECT_FALSE(Rooted(Enemy));
    EXPECT_EQ(Health(Enemy), 1000);
}

TEST_F(RootsTest, WhereTwoAreasOverlapOnlyTheHigherLevelOneDamages) {
    Begin();
    PlaceUser(Enemy, {0, 0, 5});
    PlaceUser(Mate, {2, 0, 0});
    auto* mates = SpellOf<RootsAbility>(*server, Mate, Card);
    OnServer([&] {
        mates->OverrideCardLevel = 5;
        mates->StartCoroutine(mates->Cast({0, 0, 1}, {1, 0, 5}, false));
    });
    Grow({0, 0, 5});
    Wait(3);
    const std::int32_t lost = 1000 - Health(Enemy);
    EXPECT_GT(lost, 0);
    EXPECT_EQ(lost % 25, 0) << lost << ": only the level-5 area's 25 a tick";
}

TEST_F(RootsTest, TheServerBringsAPointPastTheReachBackOntoIt) {
    Begin();
    SetMana(u1, 10);
    HandTest::ScriptedHand* mine = HandIn(*c1, Owner);
    auto* spell = SpellOf(*c1, Owner, Card);
    const std::uint32_t spellId = c1->Run([&] { return spell->netId(); });
    c1->Run([&] {
        mine->SendCast(spellId, Engine::Quaternion::identity, {30, 0, 0},
                       static_cast<std::uint32_t>(SlotOf(Owner, Card)), false, 0);
    });
    Wait(0.5F);
    auto* onServer = SpellOf(*server, Owner, Card);
    const Vector3 at = OnServer([&] { return onServer->transform().position(); });
    EXPECT_NEAR(at.x, 11.0F, 0.01F);
    EXPECT_NEAR(at.z, 0.0F, 0.01F);
}

} // namespace
} // namespace VT::SpellMatch
