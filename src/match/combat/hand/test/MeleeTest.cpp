/*
 * Checks melee in a networked match with physics, from the choice of a target to the damage dealt.
 * The owner's client swings through Attack, or sends the start and the hit as separate commands to
 * play a client that breaks their order; the server checks them and takes the health, and the
 * other client is shown the swing. A swing needs a finished reload, so about a dozen steps lie
 * between swings that are meant to succeed. The table-driven tests run all their cases in one
 * match and restore after each what the next one relies on.
 */
#include "match/combat/hand/MeleeBehaviourModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"
#include "match/arena/LevelConfigurator.h"
#include "match/combat/VisibilityController.h"
#include "testing/match/CombatFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace VT::CombatTest {
namespace {

using Engine::Vector3;
using Gameplay::Model::DamageAgent;
using Gameplay::Model::MeleeBehaviourModel;

// Built-in melee damage at level 0.
constexpr std::int32_t MeleeDamage = 60;

// A running match of u1 and u2 (each its own team) in physics worlds, u1 at the origin; every avatar has its
// melee. Positions are set on every peer alike (the avatars' position sync is a stand-in here).
struct MeleeTest : CombatFixture {
    // The peers are the two clients, whereas u1 and u2 are the server's copies of the avatars.
    // Their components are read inside OnServer; AvatarIn finds the copy of another peer.
    Engine::Testing::Peer* c1 = nullptr;
    Engine::Testing::Peer* c2 = nullptr;
    Player* u1 = nullptr;
    Player* u2 = nullptr;

    // Records, modes, the physics flag and the avatar parts are set before StartCombat, so that
    // the avatars are built with them. The avatars are looked up, placed and given health only
    // once the match is in progress.
    void SetUp() override {
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
        records = {
            ModifierRecord("astral", DC::StackMode::RESTART, {100}, {ProbeOf<Exp::IAstral>("astral")}),
            ModifierRecord("invis", DC::StackMode::RESTART, {100}, {std::make_shared<DC::InvisibleBuffData>()}),
            ModifierRecord("control", DC::StackMode::RESTART, {100}, {ProbeOf<Exp::IControlDisable>("control")})};
        modes = {.Created = 100, .PreStart = 1, .Game = 1000, .MaximumPlayers = 2};
        physics = true;
        MatchTest::ExtraAvatarParts() = [](Engine::GameObject& root) { root.AddComponent<MeleeBehaviourModel>(); };
        // The damage figures are exact: no passive regeneration adds to them.
        MatchTest::AvatarWithout().insert("RegenerationBehaviour");
        StartCombat();
        c1 = &Client("u1");
        c2 = &Client("u2");
        ASSERT_TRUE(harness->StepUntil(
            [&] { return OnServer([&] { return session->State.Get(); }) == GameSessionState::InProgress; }, 200));
        harness->Step(12); // the melee's first reload
        u1 = ServerPlayer("u1");
        u2 = ServerPlayer("u2");
        Place("u1", {0, 0, 0});
        Place("u2", {1.5F, 0, 0});
        OnServer([&] {
            for (Player* player : {u1, u2}) {
                AgentOf(player)->FullHealth = 1000;
                AgentOf(player)->RemainHealth = 1000;
            }
        });
        // Called for its side effect: the first call subscribes, so swings are recorded from here
        // on even if a test asks for them only later.
        SeenSwings();
        harness->Step(2);
    }
    // The avatar hook and the resource root live outside the fixture and would otherwise carry
    // over into later tests of the same program.
    void TearDown() override {
        MatchTest::ExtraAvatarParts() = nullptr;
        Engine::Resources::SetRoot({});
    }

    // Searches the objects of the given peer, so the result belongs in that peer's Run. It is null
    // when the peer has no avatar of that user.
    static Player* AvatarIn(Engine::Testing::Peer& peer, const std::string& userId) {
        return peer.Run([&]() -> Player* {
            for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
                if (player->UserId() == userId) {
                    return player;
                }
            }
            return nullptr;
        });
    }
    // Passes over peers that lack the avatar and takes no step itself, so a caller that depends on
    // time passing has to step afterwards.
    void Place(const std::string& userId, Vector3 position) {
        for (const auto& peer : harness->Peers()) {
            if (Player* player = AvatarIn(*peer, userId)) {
                peer->Run([&] { player->transform().setPosition(position); });
            }
        }
    }
    static MeleeBehaviourModel* MeleeIn(Engine::Testing::Peer& peer, const std::string& userId) {
        Player* player = AvatarIn(peer, userId);
        return player ? peer.Run([&] { return player->GetComponent<MeleeBehaviourModel>(); }) : nullptr;
    }
    std::int32_t HealthOf(Player* player) {
        return OnServer([&] { return AgentOf(player)->RemainHealth.Get(); });
    }
    void Apply(Player* player, const std::string& modifier) {
        OnServer([&] { ModifiersOn(*server, player->AsNetId())->AddModifierOnServer(modifier, 0, 0, modifier); });
        harness->Step(2);
    }
    // Server: a unit standing at the position (a wall, or a shield owned by the avatar).
    Engine::GameObject* Wall(Vector3 centre) {
        return OnServer([&] {
            Engine::GameObject& wall = Engine::GameObject::Create("Wall");
            wall.setLayer(LevelConfigurator::WALL_LAYER);
            wall.setTag("BlockProjectiles");
            wall.transform().setPosition(centre);
            // Thin along x, the axis on which the avatars face each other: at 0.75 the wall fills
            // 0.65 to 0.85 and cuts the line from 0 to 1.5.
            wall.AddComponent<Engine::BoxCollider>()->setSize({0.2F, 3, 3});
            return &wall;
        });
    }
    Engine::GameObject* Shield(Vector3 centre, Player* owner) {
        return OnServer([&] {
            Engine::GameObject& object = Engine::GameObject::Create("Shield");
            object.transform().setPosition(centre);
            // Around 0.75 this covers 0.45 to 1.05, across the same line. The owner set below
            // decides the outcome: u2's shield becomes the target, while u1's own is looked past.
            object.AddComponent<Engine::SphereCollider>()->setRadius(0.3F);
            auto* agent = object.AddComponent<DamageAgent>();
            agent->IsShield = true;
            agent->ShieldOwner = owner;
            return &object;
        });
    }
    // What u1's melee on the server picks now: "u2", a shield's name, or "none".
    std::string Pick() {
        return OnServer([&]() -> std::string {
            DamageAgent* target = u1->GetComponent<MeleeBehaviourModel>()->FindClosestMeleeTarget();
            if (!target) {
                return "none";
            }
            return target->IsPlayer() ? target->OwnPlayer->UserId() : target->gameObject().name();
        });
    }
    // Every swing u2's client sees played by u1: "variant:target user".
    std::vector<std::string>& SeenSwings() {
        // A second handler would record each swing twice, hence the flag. The list is returned by
        // reference and keeps growing with later swings. Id 0 is a swing without a target, and a
        // question mark gives away a unit other than u2.
        if (!_subscribed) {
            _subscribed = true;
            MeleeBehaviourModel* melee = MeleeIn(*c2, "u1");
            c2->Run([&] {
                melee->OnMeleeAttack.Subscribe([this](int variant, std::uint32_t target) {
                    _swings.push_back(std::to_string(variant) + ":" +
                                      (target == 0               ? "none"
                                       : target == u2->AsNetId() ? "u2"
                                                                 : "?"));
                });
            });
        }
        return _swings;
    }
    // False means that the client refused the swing, as during the reload. True does not promise a
    // hit, since a swing at nothing is accepted too.
    bool Swing() {
        MeleeBehaviourModel* melee = MeleeIn(*c1, "u1");
        return c1->Run([&] { return melee->Attack(); });
    }

private:
    bool _subscribed = false;
    std::vector<std::string> _swings;
};

TEST_F(MeleeTest, TheSwingPicksTheNearestVisibleEnemyInReachUnlessAWallOrAnEnemyShieldStandsBetween) {
    struct Case {
        const char* Name;
        std::function<void()> Arrange;
        std::string Expected;
    };
    std::vector<Engine::GameObject*> made;
    const std::vector<Case> cases = {
        {"an enemy in reach", [] {}, "u2"},
        {"an enemy beyond reach",
         [&] {
             Place("u2", {2.5F, 0, 0});
         },
         "none"},
        {"an enemy behind a wall",
         [&] {
             made.push_back(Wall({0.75F, 0, 0}));
         },
         "none"},
        {"an astral enemy", [&] { Apply(u2, "astral"); }, "none"},
        {"an invisible enemy", [&] { Apply(u2, "invis"); }, "none"},
        {"an enemy's shield between",
         [&] {
             made.push_back(Shield({0.75F, 0, 0}, u2));
         },
         "Shield"},
        {"an ally's shield between",
         [&] {
             made.push_back(Shield({0.75F, 0, 0}, u1));
         },
         "u2"},
        {"an enemy first, an enemy shield elsewhere in reach",
         [&] {
             made.push_back(Shield({0, 0, 1.8F}, u2));
         },
         "u2"},
        {"an enemy shield first, the enemy elsewhere in reach",
         [&] {
             made.push_back(Shield({0, 0, 1.8F}, u2));
             harness->Step(1);
             OnServer([&] {
                 auto& agents = DamageAgent::DamageAgents();
                 // Moves the last entry to the front, so that for example u1, u2, shield becomes
                 // shield, u1, u2. The expected pick turns to the shield although it stands at 1.8
                 // and u2 at 1.5: the order of the list counts here, not just the distance.
                 std::rotate(agents.begin(), agents.end() - 1, agents.end());
             });
         },
         "Shield"},
    };
    for (const Case& c : cases) {
        c.Arrange();
        harness->Step(1);
        EXPECT_EQ(Pick(), c.Expected) << c.Name;
        OnServer([&] {
            for (Engine::GameObject* object : made) {
                Engine::Object::DestroyImmediate(object);
            }
            // Destroyed shields leave entries that test as false. They are removed so that the
            // next case starts from live agents only, in a known order.
            std::erase_if(DamageAgent::DamageAgents(), [](const auto& agent) { return !agent; });
            for (Player* player : {u1, u2}) {
                ModifiersOn(*server, player->AsNetId())->Clear();
            }
        });
        made.clear();
        Place("u2", {1.5F, 0, 0});
        harness->Step(8);
    }
}

TEST_F(MeleeTest, ASwingHitsOnceAfterItsTravelAndShowsOnTheOtherClientWithVariantsThatNeverRepeat) {
    const std::int32_t before = HealthOf(u2);
    ASSERT_TRUE(Swing());
    harness->Step(6);
    EXPECT_EQ(HealthOf(u2), before - MeleeDamage);
    ASSERT_EQ(SeenSwings().size(), 1U);
    // The variant is a single digit, so dropping one character leaves the target: 2:u2 becomes
    // :u2.
    EXPECT_EQ(SeenSwings()[0].substr(1), ":u2");

    int lastVariant = OnServer([&] { return u1->GetComponent<MeleeBehaviourModel>()->CurrentVariant(); });
    // Eleven steps and the one after the swing make twelve between swings, enough for the reload.
    // If the three variants were drawn evenly and independently, six rounds without a repeat would
    // have a chance of (2/3)^6, about 0.09, so a repeat seldom stays hidden.
    for (int i = 0; i < 6; ++i) {
        harness->Step(11);
        ASSERT_TRUE(Swing()) << i;
        harness->Step(1);
        const int variant = OnServer([&] { return u1->GetComponent<MeleeBehaviourModel>()->CurrentVariant(); });
        EXPECT_NE(variant, lastVariant) << i;
        EXPECT_GE(variant, 1);
        EXPECT_LE(variant, 3);
        lastVariant = variant;
    }
}

TEST_F(MeleeTest, ASwingDuringTheReloadIsRefusedAndASwingAtNothingPlaysWithoutDamage) {
    ASSERT_TRUE(Swing());
    harness->Step(6);
    int notReloaded = 0;
    MeleeBehaviourModel* melee = MeleeIn(*c1, "u1");
    // Subscribed after the accepted swing, so the count covers the refused one alone.
    c1->Run([&] { melee->OnNotReloadedAttack.Subscribe([&] { ++notReloaded; }); });
    EXPECT_FALSE(Swing());
    EXPECT_EQ(notReloaded, 1);

    harness->Step(10);
    Place("u2", {5, 0, 0});
    const std::int32_t before = HealthOf(u2);
    ASSERT_TRUE(Swing());
    harness->Step(6);
    EXPECT_EQ(HealthOf(u2), before);
    ASSERT_FALSE(SeenSwings().empty());
    EXPECT_EQ(SeenSwings().back().substr(1), ":none");
    EXPECT_FALSE(Swing()) << "the swing at nothing spent the reload";
}

TEST_F(MeleeTest, ASwingShowsAnInvisibleAttackerToTheOtherClientsForHalfASecond) {
    Apply(u1, "invis");
    harness->Step(2);
    auto stateOnC2 = [&] {
        return c2->Run([&] { return ModifiersOn(*c2, u1->AsNetId())->VisibilityController->CurrentState(); });
    };
    using Gameplay::Model::VisibilityController;
    ASSERT_EQ(stateOnC2(), VisibilityController::Invisible);
    // With u2 out of reach, it is the swing itself and not a hit that reveals the attacker. Two
    // steps later the half second still runs; eight steps later it is over.
    Place("u2", {5, 0, 0});
    ASSERT_TRUE(Swing());
    harness->Step(2);
    EXPECT_EQ(stateOnC2(), VisibilityController::Visible);
    harness->Step(6);
    EXPECT_EQ(stateOnC2(), VisibilityController::Invisible);
}

TEST_F(MeleeTest, AHitOutOfInvisibilityIsToldToTheAttackersClientOnly) {
    int onC1 = 0;
    int onC2 = 0;
    for (auto [peer, count] : {std::pair{c1, &onC1}, std::pair{c2, &onC2}}) {
        MeleeBehaviourModel* melee = MeleeIn(*peer, "u1");
        // The counter's address is copied into the handler, so each peer goes on counting in its
        // own variable after the loop has ended.
        peer->Run([&, count = count] { melee->OnSuccessAttackFromInvisibility.Subscribe([count] { ++*count; }); });
    }
    ASSERT_TRUE(Swing());
    harness->Step(12);
    EXPECT_EQ(onC1, 0) << "a visible attacker";
    Apply(u1, "invis");
    ASSERT_TRUE(Swing());
    harness->Step(6);
    EXPECT_EQ(onC1, 1);
    EXPECT_EQ(onC2, 0);
}

TEST_F(MeleeTest, BonusDamageAddsToTheHitAndMakesItCritical) {
    std::vector<Gameplay::Model::AttackData> hits;
    OnServer([&] {
        AgentOf(u2)->OnDamageReceived.Subscribe([&](const Gameplay::Model::AttackData& data) { hits.push_back(data); });
    });
    for (int bonus : {0, 5}) {
        // The bonus is set on the server and on the owner's client alike. The first round gives
        // the plain 60, the second 60 + 5 = 65 and a critical hit.
        for (Engine::Testing::Peer* peer : {server, c1}) {
            MeleeBehaviourModel* melee = MeleeIn(*peer, "u1");
            peer->Run([&] { melee->BonusDamage = bonus; });
        }
        ASSERT_TRUE(Swing());
        harness->Step(12);
    }
    ASSERT_EQ(hits.size(), 2U);
    EXPECT_EQ(hits[0].DamageDealt, MeleeDamage);
    EXPECT_FALSE(hits[0].IsCritical);
    EXPECT_EQ(hits[1].DamageDealt, MeleeDamage + 5);
    EXPECT_TRUE(hits[1].IsCritical);
    EXPECT_EQ(hits[1].AbilityId, MeleeBehaviourModel::MeleeCardId);
}

// A scripted client that sends the melee commands itself: the server deals damage only for a start it
// accepted, to that start's target, once, after the hit could have travelled, inside the arena.
TEST_F(MeleeTest, TheServerDealsMeleeDamageOnlyForSwingsItAcceptedItself) {
    OnServer([&] { Engine::GameObject::Create("Level").AddComponent<LevelConfigurator>()->Radius = 26.0F; });
    MeleeBehaviourModel* melee = MeleeIn(*c1, "u1");
    const std::uint32_t target = u2->AsNetId();
    // With the two halves of a swing sent separately, a case can leave one out, repeat it or hurry
    // it. The comma expressions below run from left to right, so the commands go out in the order
    // written.
    auto start = [&](std::uint32_t id) { c1->Run([&] { melee->StartAttack(id); }); };
    auto hit = [&](std::uint32_t id) { c1->Run([&] { melee->AttackDamageAgent(id); }); };
    struct Case {
        const char* Name;
        std::function<void()> Commands;
        std::int32_t Damage;
    };
    // A start at 0 is a swing at nothing and ties the server to no target, so a later hit on u2
    // deals 0. In the last case it also uses up the reload: the start at u2 two steps later is
    // refused, and the hit has no start of its own.
    const std::vector<Case> cases = {
        {"a start and a hit after the travel", [&] { start(target), harness->Step(3), hit(target); }, MeleeDamage},
        {"a hit without a start", [&] { hit(target); }, 0},
        {"a hit in the same frame as its start, from the edge of the reach",
         [&] {
             // No step lies between the two commands, and from 2.8 away the hit has a distance to
             // cover, so it comes too early.
             Place("u2", {2.8F, 0, 0}), start(target), hit(target);
         },
         0},
        {"two hits for one start", [&] { start(target), harness->Step(3), hit(target), hit(target); }, MeleeDamage},
        {"a hit on another unit than the start's", [&] { start(0), harness->Step(3), hit(target); }, 0},
        {"a start at a target out of reach",
         [&] {
             Place("u2", {3.5F, 0, 0}), start(target), harness->Step(3), hit(target);
         },
         0},
        {"a target that left the arena before the hit",
         [&] {
             Place("u1", {23, 0, 0}), Place("u2", {24, 0, 0}), start(target), harness->Step(1);
             Place("u2", {25.5F, 0, 0}), harness->Step(3);
             hit(target);
         },
         0},
        {"a start by an avatar out of control",
         [&] { Apply(u1, "control"), start(target), harness->Step(3), hit(target); }, 0},
        {"a second start within the reload",
         [&] { start(0), harness->Step(2), start(target), harness->Step(3), hit(target); }, 0},
    };
    for (const Case& c : cases) {
        const std::int32_t before = HealthOf(u2);
        c.Commands();
        harness->Step(3);
        EXPECT_EQ(before - HealthOf(u2), c.Damage) << c.Name;
        // Health, modifiers and positions go back to their starting values, and the twelve steps
        // let the reload run out. Without them the next start would be refused for the wrong
        // reason, and the cases expecting 0 would pass without proving anything.
        OnServer([&] {
            ModifiersOn(*server, u1->AsNetId())->Clear();
            AgentOf(u2)->RemainHealth = AgentOf(u2)->FullHealth.Get();
        });
        Place("u1", {0, 0, 0});
        Place("u2", {1.5F, 0, 0});
        harness->Step(12);
    }
}

} // namespace
} // namespace VT::CombatTest
