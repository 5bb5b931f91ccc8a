#include "testing/match/SpellFixture.h"

#include "match/session/damage/DamageAgent.h"
#include "match/spells/area/AroundAbilityModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::SpellMatch {
namespace {

using Gameplay::Abilities::AroundAbilityModel;
using Gameplay::Model::DamageAgent;
using Strings = std::vector<std::string>;

constexpr const char* Card = "200004";

// The built-in whirlwind: 120 damage, a ring growing at 18 m/s to 4.5 m after 0.2 s of preparation and 0.2 s
// of delay, a push of 10.
struct AroundAbilityTest : SpellFixture {
    AroundAbilityTest() { AddCardVariant("200004_Whirlwind", R"({"Id": "900112", "Radius": 0.0})"); }
    void Begin(const std::string& card = Card) {
        StartSpells({card});
        ASSERT_FALSE(HasFatalFailure());
        for (Peer* peer : {server, c2}) {
            auto* spell = SpellOf<AroundAbilityModel>(*peer, Owner, card);
            ASSERT_NE(spell, nullptr);
            peer->Run([&, name = peer->Name()] {
                spell->OnActivate.Subscribe([this, name] { seen.push_back(name + " on"); });
                spell->OnDeactivate.Subscribe([this, name] { seen.push_back(name + " off"); });
            });
        }
    }
    void Burst(const std::string& card = Card) {
        SetMana(u1, 10);
        ASSERT_TRUE(Cast(card, {0, 0, 3}));
        Wait(1.5F);
    }
    std::vector<std::string> seen;
};

TEST_F(AroundAbilityTest, TheGrowingRingDamagesEachEnemyInItsRadiusOnceAndPushesItOutward) {
    Begin();
    PlaceUser(Enemy, {0, 0, 3});
    PlaceUser(Mate, {2, 0, 0});
    PlaceUnit(dummyId, {-3, 0, 0});
    PlaceUnit(airdropId, {0, 0, -5.2F});
    Burst();
    EXPECT_EQ(Health(Enemy), 880);
    EXPECT_EQ(HealthOn(*c2, IdOf(Enemy)), 880);
    EXPECT_EQ(HealthOn(*server, dummyId), 880);
    EXPECT_EQ(HealthOn(*server, airdropId), 1000) << "its nearest side beyond the radius";
    EXPECT_EQ(Health(Mate), 1000);
    EXPECT_EQ(Health(Owner), 1000);
    EXPECT_GT(PositionOn(*server, IdOf(Enemy)).z, 3.01F) << "pushed away from the caster";
    EXPECT_EQ(seen, (Strings{"u2 on", "u2 off"})) << "told to every client";
    Wait(1);
    EXPECT_EQ(Health(Enemy), 880) << "once per cast";
}

TEST_F(AroundAbilityTest, ARingOfNoRadiusSwitchesOnAndOffAndHitsNothing) {
    Begin("900112");
    PlaceUser(Enemy, {0, 0, 0.5F});
    Burst("900112");
    EXPECT_EQ(Health(Enemy), 1000);
    EXPECT_EQ(seen, (Strings{"u2 on", "u2 off"}));
}

} // namespace
} // namespace VT::SpellMatch
