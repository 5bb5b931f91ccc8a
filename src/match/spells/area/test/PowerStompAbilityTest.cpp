#include "testing/match/SpellFixture.h"

#include "engine/physics/LayerMask.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Movement.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/spells/AbilitySelector.h"
#include "match/spells/area/PowerStompAbilityModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace VT::SpellMatch {
namespace {

constexpr const char* StompCard = "200056";

struct PowerStompAbilityTest : SpellFixture {
    PowerStompAbilityTest() {
        Engine::LayerMask::SetLayerName(LevelConfigurator::WALL_LAYER, "Wall");
        cardFiles = {"200056_PowerStomp"};
        modifierFiles = {"300069_PowerStompStun"};
    }
    bool Rooted() {
        auto* modifiers = ModifiersOn(*server, IdOf(Owner));
        return OnServer([&] { return !modifiers->CanMove(); });
    }
    bool Marked(Peer& peer, std::uint32_t id) {
        const auto ids = ModifiersOf(peer, id);
        return std::find(ids.begin(), ids.end(), Ab::PowerStompAbilityModel::StompModifier) != ids.end();
    }
    void Stomp(std::uint32_t target) {
        SetMana(u1, 10);
        Select(target);
        ASSERT_TRUE(Cast(StompCard, PositionOn(*server, target)));
    }
};

TEST_F(PowerStompAbilityTest, TheTargetIsMarkedDamagedAndThrownOverTheRootedCasterToTheLandingPoint) {
    StartSpells({StompCard});
    Stomp(IdOf(Enemy));
    harness->Step(4);
    EXPECT_TRUE(Rooted());
    for (Peer* peer : {server, c1, c2}) {
        EXPECT_TRUE(Marked(*peer, IdOf(Enemy))) << peer->Name();
    }
    Wait(0.6F);
    EXPECT_EQ(Health(Enemy), 850) << "the card's 150 after the pre-throw delay";
    Wait(1.0F);
    EXPECT_FALSE(Rooted()) << "free after the delay and the throw";
    EXPECT_FALSE(Marked(*server, IdOf(Enemy)));
    // The card lands it 3 m behind the caster, seen from the target.
    for (Peer* peer : {server, c2}) {
        const Vector3 landed = PositionOn(*peer, IdOf(Enemy));
        EXPECT_NEAR(landed.z, -3.0F, 0.1F) << peer->Name();
        EXPECT_NEAR(landed.x, 0.0F, 0.1F) << peer->Name();
    }
}

TEST_F(PowerStompAbilityTest, WithoutASuitableTargetTheCasterIsStillRootedForTheStomp) {
    StartSpells({StompCard});
    // A team-mate left in the selector, as a modified client's cast could leave it.
    auto* selector = OnServer([&] { return PlayerOf(Owner)->GetComponent<Gameplay::Model::AbilitySelector>(); });
    SetMana(u1, 10);
    ASSERT_TRUE(Cast(StompCard, {0, 0, 3}));
    harness->Step(1);
    OnServer([&] { selector->Target = AgentOf(PlayerOf(Mate)); });
    harness->Step(3);
    EXPECT_TRUE(Rooted());
    Wait(0.6F);
    EXPECT_FALSE(Marked(*server, IdOf(Mate)));
    EXPECT_EQ(Health(Mate), 1000);
    Wait(1.0F);
    EXPECT_FALSE(Rooted());
}

} // namespace
} // namespace VT::SpellMatch

namespace VT::SpellMatch {
namespace {

TEST_F(PowerStompAbilityTest, ALandedCratePushesTheEnemiesWithinAMetreOfIt) {
    StartSpells({StompCard});
    PlaceUnit(airdropId, {0, 0, 4});
    PlaceUser(Enemy, {0.6F, 0, -3});
    PlaceUser(Mate, {-6, 0, -6});
    // The arc turns at the caster's movement height: this arena's floor.
    OnServer([&] { PlayerOf(Owner)->GetComponent<Movement>()->YPosition = 0.0F; });
    Stomp(airdropId);
    Wait(2.5F);
    const Vector3 crate = PositionOn(*server, airdropId);
    EXPECT_NEAR(crate.z, -3.0F, 0.1F) << "thrown over the caster";
    EXPECT_NEAR(crate.y, 0.0F, 0.05F) << "at the caster's movement height";
    const Vector3 enemy = PositionOn(*server, IdOf(Enemy));
    EXPECT_GT(enemy.x, 0.7F) << "pushed away from the crate along the ground";
    EXPECT_NEAR(PositionOn(*server, IdOf(Mate)).x, -6.0F, 0.05F) << "beyond the metre";
}

} // namespace
} // namespace VT::SpellMatch
