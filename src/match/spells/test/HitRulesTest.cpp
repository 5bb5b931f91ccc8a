/*
 * Checks which units a spell may hit and where the impact is placed. The tests call Attack
 * directly on the server instead of letting the spell fly, and read the recorded hits and impact
 * points. Geometry matters: caster, target and obstacle stand along z, so a blocking collider lies
 * on the line between the first two. The spell also remembers whom it has hit in the current cast,
 * so a check that expects a fresh result has to begin a new cast first.
 */
#include "SpellTestSupport.h"

#include "data/records/WeaponCardTestFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "match/arena/LevelConfigurator.h"
#include "match/combat/BuffElements.h"
#include "match/session/damage/DamageAgent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::SpellTest {
namespace {

using DataContainers::WeaponCardTestFactory;
using Gameplay::Model::DamageAgent;

constexpr int FriendlyShieldLayer = 21;

// u1 casts from the origin at u2, ten units away along z; u3 is u1's teammate beside u2. What stands
// between is made per case half-way.
struct HitRulesTest : SpellFixture {
    // The wall and shield layers are named here and physics is switched on, since the obstacles
    // are real colliders. The astral modifier is a probe that carries the IAstral element, and the
    // card "piercing" differs from a plain test card by ignoring the astral shift.
    HitRulesTest() {
        Engine::LayerMask::SetLayerName(LevelConfigurator::WALL_LAYER, "Wall");
        Engine::LayerMask::SetLayerName(FriendlyShieldLayer, "FriendlyShield");
        physics = true;
        records = {CombatTest::ModifierRecord("astral", CombatTest::DC::StackMode::RESTART, {100},
                                              {CombatTest::ProbeOf<CombatTest::Exp::IAstral>("astral")})};
        auto astralPiercing = WeaponCardTestFactory::CreateTestCardData({{"_ignoreAstralShift", true}});
        astralPiercing->Id = "piercing";
        otherRecords = {BuiltInCard("200002_Fireball"), astralPiercing};
    }

    // The clients must have joined before teams and positions can be set, as both need the
    // players. Spells are spawned far from the arena, so both are moved to the caster's place,
    // from where the line to the target passes the obstacle.
    void SetUpMatch() {
        StartCombat();
        for (const char* user : {"u1", "u2", "u3"}) {
            Client(user);
        }
        JoinTeamOf("u3", "u1");
        OnServer([&] {
            ServerPlayer("u1")->transform().setPosition({0, 0, 0});
            ServerPlayer("u2")->transform().setPosition({0, 0, 10});
            ServerPlayer("u3")->transform().setPosition({2, 0, 10});
        });
        spell = Ready(SpawnSpell("u1", "200002")->netId());
        piercing = Ready(SpawnSpell("u1", "piercing")->netId());
        OnServer([&] {
            spell->transform().setPosition({0, 0, 0});
            piercing->transform().setPosition({0, 0, 0});
        });
    }
    // Steps until the server's copy has finished initializing, because its card data is needed
    // before it can judge a hit. Returns the server's pointer, which is to be used inside
    // OnServer.
    RecordingSpell* Ready(std::uint32_t netId) {
        harness->StepUntil([&] {
            RecordingSpell* found = SpellOn(*server, netId);
            return found && found->IsInitialized();
        });
        return SpellOn(*server, netId);
    }
    // A wall-sized obstacle half-way from u1 to u2: a wall, optionally tagged, or a shield of the owner.
    Engine::GameObject* Obstacle(int layer, const std::string& tag = {}, const std::string& shieldOwner = {}) {
        Player* owner = shieldOwner.empty() ? nullptr : ServerPlayer(shieldOwner);
        return OnServer([&] {
            Engine::GameObject& object = Engine::GameObject::Create("obstacle");
            object.transform().setPosition({0, 0, 5});
            object.setLayer(layer);
            if (!tag.empty()) {
                object.setTag(tag);
            }
            // The box is centred at (0, 0, 5) and 1 deep, so it reaches from z 4.5 to z 5.5. With
            // a width of 6 it covers x from -3 to 3, which includes the line from u1 to u2.
            object.AddComponent<Engine::BoxCollider>()->setSize({6, 4, 1});
            // Only a shield gets a DamageAgent and an owner. The owner decides whether the spell
            // is stopped, so the same layer can give either result.
            if (owner) {
                auto* shield = object.AddComponent<DamageAgent>();
                shield->IsShield = true;
                shield->ShieldOwner = owner;
            }
            return &object;
        });
    }
    // The net ids the spell hit when it touched the user's avatar once in a new cast.
    std::vector<std::uint32_t> Touch(RecordingSpell* by, const std::string& userId) {
        // NewCast makes the spell forget whom it has hit, and clearing Hits drops the earlier
        // record. Without both, a result would depend on the touches before it. Impacts is not
        // cleared and keeps growing.
        Player* target = ServerPlayer(userId);
        return OnServer([&] {
            by->NewCast();
            by->Hits.clear();
            by->Attack(*AgentOf(target));
            return by->Hits;
        });
    }

    RecordingSpell* spell = nullptr;
    RecordingSpell* piercing = nullptr;
};

TEST_F(HitRulesTest, WallsAndEnemyShieldsStopASpellWhileTaggedObjectsAndOwnShieldsLetItThrough) {
    SetUpMatch();
    struct Case {
        const char* name;
        int layer;
        std::string tag;
        std::string shieldOwner;
        bool hit;
    };
    // A negative layer stands for no obstacle at all. The three shield cases share one layer and
    // differ in the owner alone: the target's shield stops the spell, the caster's and the
    // teammate's do not.
    const std::vector<Case> cases = {
        {"nothing between", -1, "", "", true},
        {"a wall", LevelConfigurator::WALL_LAYER, "", "", false},
        {"a wall tagged to let spells through", LevelConfigurator::WALL_LAYER, "IgnoreProjectiles", "", true},
        {"an object on another layer", 0, "", "", true},
        {"the target's own shield", FriendlyShieldLayer, "", "u2", false},
        {"the caster's shield", FriendlyShieldLayer, "", "u1", true},
        {"a teammate's shield", FriendlyShieldLayer, "", "u3", true},
    };
    const std::uint32_t enemy = IdOf("u2");
    for (const Case& c : cases) {
        Engine::GameObject* obstacle = c.layer < 0 ? nullptr : Obstacle(c.layer, c.tag, c.shieldOwner);
        harness->Step(1);
        EXPECT_EQ(Touch(spell, "u2"), c.hit ? std::vector<std::uint32_t>{enemy} : std::vector<std::uint32_t>{})
            << c.name;
        if (obstacle) {
            // Removed before the next case, since all obstacles are put in the same place and a
            // leftover wall would block the cases that expect a hit.
            OnServer([&] { Engine::Object::DestroyImmediate(obstacle); });
        }
    }
}

TEST_F(HitRulesTest, AUnitIsHitWhereTheSpellFirstCrossesItsOwnColliderElseAtItsPosition) {
    SetUpMatch();
    Engine::GameObject* shield = Obstacle(FriendlyShieldLayer, "", "u2");
    harness->Step(1);
    // Shield and unit are attacked within one cast, the shield first. The single impact must come
    // from the shield: its centre at z 5 less half its depth gives 4.5.
    OnServer([&] {
        spell->NewCast();
        spell->Attack(*shield->GetComponent<DamageAgent>());
        spell->Attack(*AgentOf(ServerPlayer("u2")));
        ASSERT_EQ(spell->Impacts.size(), 1U) << "the enemy is behind its shield";
        EXPECT_NEAR(spell->Impacts[0].z, 4.5F, 1e-3F) << "on the shield's near face";
        Engine::Object::DestroyImmediate(shield);
    });
    harness->Step(1);
    EXPECT_EQ(Touch(spell, "u2").size(), 1U);
    // Takes the last impact, because the one on the shield is still in the list. Nothing is
    // crossed on the way now, so the point is the unit's own position.
    EXPECT_EQ(OnServer([&] { return spell->Impacts.back(); }), (Engine::Vector3{0, 0, 10}));
}

TEST_F(HitRulesTest, AlliesTheDeadAndAstralUnitsAreSkippedAndAUnitIsHitOncePerCast) {
    SetUpMatch();
    const std::uint32_t enemy = IdOf("u2");
    EXPECT_TRUE(Touch(spell, "u3").empty()) << "a teammate";
    EXPECT_TRUE(Touch(spell, "u1").empty()) << "the caster";

    OnServer([&] { ModifiersOn(*server, enemy)->AddModifierOnServer("astral", 0, 0, "card"); });
    EXPECT_TRUE(Touch(spell, "u2").empty()) << "astral";
    EXPECT_EQ(Touch(piercing, "u2"), std::vector<std::uint32_t>{enemy}) << "a card that ignores astral form";
    // Taken off again so that the checks below meet an ordinary enemy and not an astral one.
    OnServer([&] { ModifiersOn(*server, enemy)->RemoveModifierOnServer("astral"); });

    // Twice in one cast: hit once; the next cast may hit it again.
    Player* target = ServerPlayer("u2");
    OnServer([&] {
        spell->NewCast();
        spell->Hits.clear();
        spell->Attack(*AgentOf(target));
        spell->Attack(*AgentOf(target));
        EXPECT_EQ(spell->Hits, std::vector<std::uint32_t>{enemy});
        // The real Cast is started here in place of NewCast, which shows that casting itself
        // resets the hit memory. Hits is left uncleared, so the same enemy appears twice: once for
        // each cast.
        spell->StartCoroutine(spell->Cast({0, 0, 1}, {0, 0, 10}, false));
        spell->Attack(*AgentOf(target));
        EXPECT_EQ(spell->Hits, (std::vector<std::uint32_t>{enemy, enemy}));
    });

    // Touch begins a new cast, so the empty result comes from the unit being dead and not from the
    // rule of one hit per cast.
    OnServer([&] { AgentOf(target)->Alive = false; });
    EXPECT_TRUE(Touch(spell, "u2").empty()) << "dead";
}

} // namespace
} // namespace VT::SpellTest
