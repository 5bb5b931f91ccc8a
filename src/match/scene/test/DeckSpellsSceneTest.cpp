// Built-in cards cast through a player's own hand on the real battle scene: a dedicated server and two clients
// whose decks hold the wind blast, the mana totem, the purifying wave, the steered bolt and the prison.
#include "testing/match/scene/SceneMatch.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Input.h"
#include "match/arena/Movement.h"
#include "match/arena/PrisonPlacement.h"
#include "match/arena/SyncRigidbody.h"
#include "match/bots/creatures/Wander.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/presentation/avatar/PlayerAnimator.h"
#include "match/presentation/spell-views/SpecialProjectileViews.h"
#include "match/scene/ArenaDressing.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilityModel.h"
#include "match/spells/area/ModifierSpells.h"
#include "match/spells/area/PrisonAbility.h"
#include "match/spells/projectiles/GlobalProjectile.h"
#include "match/spells/projectiles/ProjectileModel.h"
#include "match/spells/projectiles/SmallProjectiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace VT::DeckSpellsSceneTest {
namespace {

using Engine::Vector3;
using Hand = Gameplay::Model::AbilitiesBehaviour;
using SceneMatchTest::AvatarOf;
using SceneMatchTest::HandOf;
using SceneMatchTest::ScenePeer;

constexpr const char* WindBlast = "200064";
constexpr const char* ManaTotem = "200065";
constexpr const char* PurifyingWave = "200068";
constexpr const char* SteeredBolt = "200070";
constexpr const char* Prison = "200030";
constexpr const char* Fireball = "200002";
constexpr const char* ManaTotemModifier = "300079";
constexpr const char* HasteModifier = "300013";

Gameplay::Model::ModifiersBehaviour* ModifiersOf(const std::string& userId) {
    return dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(AvatarOf(userId)->ModifiersBehaviour.Get());
}

struct DeckSpellsSceneTest : ::testing::Test, SceneMatchTest::SceneMatch {
    ScenePeer* server = nullptr;
    ScenePeer* c1 = nullptr;
    ScenePeer* c2 = nullptr;

    DeckSpellsSceneTest() : SceneMatch(0.05) {}

    void SetUp() override {
        ASSERT_TRUE(
            StartDeckMatch(9517, {WindBlast, ManaTotem, PurifyingWave, SteeredBolt, Prison, Fireball}, server, c1, c2));
        Step(20);
    }

    void Place(const std::string& userId, Vector3 at) {
        server->World->Run(
            [&] { AvatarOf(userId)->GetComponent<Movement>()->TeleportOnServer(at, Engine::Quaternion::identity, 0); });
    }
    Vector3 PositionOf(const std::string& userId) {
        return server->World->Run([&] { return AvatarOf(userId)->transform().position(); });
    }
    // The damage u2 takes on the server from now on, hit by hit (its health regenerates meanwhile).
    std::shared_ptr<std::vector<int>> HitsOnU2() {
        auto hits = std::make_shared<std::vector<int>>();
        server->World->Run([&] {
            AvatarOf("u2")->GetComponent<Gameplay::Model::DamageAgent>()->OnDamageReceived.Subscribe(
                [hits](const Gameplay::Model::AttackData& attack) { hits->push_back(attack.DamageDealt); });
        });
        return hits;
    }
    bool HasModifier(const std::string& userId, const char* modifier) {
        return server->World->Run([&] { return ModifiersOf(userId)->IsModifierActive(modifier); });
    }
    // What u1's spell of the card deals a player.
    int DamageOf(const std::string& card) {
        auto* spell = SpellOfU1<Gameplay::Abilities::AbilityModel>(card);
        return spell ? server->World->Run([&] { return spell->Damage(); }) : -1;
    }
    template <typename Spell> Spell* SpellOfU1(const std::string& card) {
        return server->World->Run([&]() -> Spell* {
            for (Spell* spell : Engine::Object::FindObjectsOfType<Spell>()) {
                if (spell->DataId.Get() == card && spell->Owner() == AvatarOf("u1")) {
                    return spell;
                }
            }
            return nullptr;
        });
    }
};

// The gust goes through the enemy it strikes: one strike, a push along its flight, and it flies on.
TEST_F(DeckSpellsSceneTest, AWindBlastStrikesAndPushesTheEnemyInItsPathOnceAndFliesOn) {
    Place("u1", {-3, 0, -3});
    Place("u2", {-3, 0, 2});
    Step(5);
    const auto hits = HitsOnU2();
    ASSERT_TRUE(CastFrom(*server, *c1, WindBlast, {-3, 0, 6}));
    ASSERT_TRUE(StepUntil([&] { return !hits->empty(); }, 60)) << "the gust never struck u2";
    const Vector3 struck = PositionOf("u2");
    const bool flying = server->World->Run([] {
        for (auto* gust : Engine::Object::FindObjectsOfType<Gameplay::Abilities::WindProjectileModel>()) {
            if (!gust->IsAvailable()) {
                return true;
            }
        }
        return false;
    });
    EXPECT_TRUE(flying) << "the gust flies on past what it struck";
    Step(30);
    EXPECT_EQ(*hits, std::vector<int>{DamageOf(WindBlast)}) << "struck once";
    EXPECT_GT(PositionOf("u2").z, struck.z + 0.3F) << "pushed along the gust's flight";
}

// The totem's modifier goes with the next card used, and the first hit after that deals 30 more.
TEST_F(DeckSpellsSceneTest, AManaTotemIsConsumedByTheNextCardWhoseHitDealsThirtyMore) {
    Place("u1", {-3, 0, -3});
    Place("u2", {-3, 0, 2});
    Step(5);
    ASSERT_TRUE(CastFrom(*server, *c1, ManaTotem, PositionOf("u1")));
    ASSERT_TRUE(StepUntil([&] { return HasModifier("u1", ManaTotemModifier); }, 40));
    Step(10);
    const auto hits = HitsOnU2();
    ASSERT_TRUE(CastFrom(*server, *c1, Fireball, {-3, 0, 2}));
    ASSERT_TRUE(StepUntil([&] { return !hits->empty(); }, 60)) << "the fireball never struck u2";
    Step(4);
    EXPECT_FALSE(HasModifier("u1", ManaTotemModifier)) << "the card used consumed it";
    EXPECT_EQ(*hits, (std::vector<int>{DamageOf(Fireball), Gameplay::Abilities::ManaTotemAbilityModel::ExtraDamage}));
}

// A creature's breath is a trigger volume, no wall: a fireball shot across it flies on and strikes the enemy
// behind it.
TEST_F(DeckSpellsSceneTest, AFireballFliesThroughALizardsBreathAndStrikesTheEnemyBehindIt) {
    // One lizard held still on the server beside the line of fire, its breath across it.
    const Vector3 breathCentre = server->World->Run([] {
        for (Engine::SphereCollider* area : Engine::Object::FindObjectsOfType<Engine::SphereCollider>()) {
            if (area->gameObject().name() != MatchScene::BreathAreaName) {
                continue;
            }
            Engine::GameObject& lizard = area->transform().parent()->gameObject();
            if (auto* agent = lizard.GetComponent<Engine::NavMeshAgent>()) {
                agent->setEnabled(false);
            }
            if (auto* wander = lizard.GetComponent<Wander>()) {
                wander->setEnabled(false);
            }
            lizard.transform().setPosition({-3.0F - MatchScene::BreathRadius, 0, -0.5F});
            lizard.transform().setRotation(Engine::Quaternion::LookRotation(Vector3::right));
            return area->transform().position();
        }
        return Vector3{1000, 0, 1000};
    });
    ASSERT_LT(Vector3::Distance(breathCentre, {-3, 0, -0.5F}), 0.1F) << "no lizard's breath on the arena";
    Place("u1", {-3, 0, -4});
    Place("u2", {-3, 0, 3});
    Step(5);
    const auto hits = HitsOnU2();
    ASSERT_TRUE(CastFrom(*server, *c1, Fireball, {-3, 0, 3}));
    ASSERT_TRUE(StepUntil([&] { return !hits->empty(); }, 60)) << "the fireball never struck u2";
    EXPECT_EQ(hits->front(), DamageOf(Fireball));
}

// Each shot switches the projectile's body, collider and stream on before its launch velocity, so it flies at
// the card's speed on every peer; at the end of its flight they go off, and 3 s later it is parked aside. The
// dedicated server streams no projectile that waits in its pool, whether it has flown or not.
TEST_F(DeckSpellsSceneTest, AFireballFliesAtFullSpeedOnEveryPeerAndIsSwitchedOffAndParkedAfterItsHit) {
    auto streamedInPool = [&] {
        return server->World->Run([] {
            int count = 0;
            for (auto* model : Engine::Object::FindObjectsOfType<Gameplay::Abilities::ProjectileModel>()) {
                const auto* sync = model->GetComponent<SyncRigidbody>();
                count += model->IsAvailable() && sync && sync->enabled() ? 1 : 0;
            }
            return count;
        });
    };
    struct Look {
        bool Found = false;
        float Speed = 0;
        float CardSpeed = 0;
        bool Streamed = false;
        bool FromServer = false;
        bool Touchable = false;
        Vector3 Position;
    };
    // u1's fireball on the peer: the one in flight, or with mine set, the one last seen there.
    auto look = [&](ScenePeer* peer, Engine::GameObject** mine) {
        return peer->World->Run([&] {
            Look seen;
            for (auto* model : Engine::Object::FindObjectsOfType<Gameplay::Abilities::ProjectileModel>()) {
                const Gameplay::Abilities::AbilityModel* spell = model->Ability();
                const bool wanted = *mine ? &model->gameObject() == *mine
                                          : model->enabled() && spell && spell->DataId.Get() == Fireball;
                if (!wanted) {
                    continue;
                }
                *mine = &model->gameObject();
                const auto* body = model->GetComponent<Engine::Rigidbody>();
                const auto* sync = model->GetComponent<SyncRigidbody>();
                const auto* box = model->GetComponent<Engine::BoxCollider>();
                seen = {true,
                        body ? body->velocity().magnitude() : 0.0F,
                        model->ProjectileVelocity(),
                        sync && sync->enabled(),
                        sync && sync->UpdateType == UpdateType::Server,
                        box && box->enabled(),
                        model->transform().position()};
            }
            return seen;
        });
    };
    Place("u1", {-3, 0, -4});
    Place("u2", {-3, 0, 3});
    Step(5);
    EXPECT_EQ(streamedInPool(), 0);
    const auto hits = HitsOnU2();
    ASSERT_TRUE(CastFrom(*server, *c1, Fireball, {-3, 0, 3}));
    std::vector<Engine::GameObject*> fireballs(3, nullptr);
    const std::vector<ScenePeer*> peers{server, c1, c2};
    ASSERT_TRUE(StepUntil([&] { return look(server, &fireballs[0]).Found; }, 40)) << "no fireball in flight";
    Step(1);
    for (std::size_t i = 0; i < peers.size(); ++i) {
        const Look flying = look(peers[i], &fireballs[i]);
        ASSERT_TRUE(flying.Found) << i;
        EXPECT_GT(flying.CardSpeed, 1.0F) << i;
        EXPECT_NEAR(flying.Speed, flying.CardSpeed, 0.01F) << i << ": the shot keeps the card's speed";
        EXPECT_TRUE(flying.Streamed && flying.Touchable) << i;
        EXPECT_TRUE(flying.FromServer) << i << ": no client streams its own copy of the body";
    }
    ASSERT_TRUE(StepUntil([&] { return !hits->empty(); }, 60)) << "the fireball never struck u2";
    Step(1);
    std::vector<Look> ended;
    for (std::size_t i = 0; i < peers.size(); ++i) {
        ended.push_back(look(peers[i], &fireballs[i]));
        EXPECT_FALSE(ended[i].Streamed || ended[i].Touchable) << i << ": switched off at the end of the flight";
        EXPECT_EQ(ended[i].Speed, 0.0F) << i;
    }
    // Frames of 0.05 s: just short of the park delay it is where it ended, just past it 300 to the side.
    Step(56);
    for (std::size_t i = 0; i < peers.size(); ++i) {
        EXPECT_LT(Vector3::Distance(look(peers[i], &fireballs[i]).Position, ended[i].Position), 0.01F) << i;
    }
    Step(4);
    for (std::size_t i = 0; i < peers.size(); ++i) {
        const Vector3 parked = look(peers[i], &fireballs[i]).Position;
        EXPECT_NEAR(parked.x - ended[i].Position.x, 300.0F, 0.01F) << i;
        EXPECT_NEAR(parked.z, ended[i].Position.z, 0.01F) << i;
    }
    EXPECT_EQ(streamedInPool(), 0);
}

// The wave's rings reach the enemy around the caster: damage once, its purgeable buff gone, thrown away.
TEST_F(DeckSpellsSceneTest, APurifyingWaveStripsDamagesAndThrowsBackTheEnemyItReachesOnce) {
    Place("u1", {0, 0, 0});
    Place("u2", {0, 0, 3});
    Step(5);
    server->World->Run([] { ModifiersOf("u2")->AddModifierOnServer(HasteModifier, 1, 0, HasteModifier); });
    Step(2);
    ASSERT_TRUE(HasModifier("u2", HasteModifier));
    const auto hits = HitsOnU2();
    ASSERT_TRUE(CastFrom(*server, *c1, PurifyingWave, PositionOf("u1")));
    ASSERT_TRUE(StepUntil([&] { return !hits->empty(); }, 60)) << "no ring reached u2";
    Step(2);
    EXPECT_FALSE(HasModifier("u2", HasteModifier));
    // Three rings over two seconds: the later ones spare what the first hit.
    Step(60);
    EXPECT_EQ(*hits, std::vector<int>{DamageOf(PurifyingWave)});
    EXPECT_GT(PositionOf("u2").z, 3.1F) << "thrown away from the caster";
}

// The caster's movement joystick turns the bolt, the caster's camera follows it, and the cast lasts the flight.
TEST_F(DeckSpellsSceneTest, TheSteeredBoltTurnsWithItsCastersJoystickAndHoldsTheCastUntilItEnds) {
    Place("u1", {0, 0, -6});
    Place("u2", {9, 0, 9});
    Step(5);
    // From the cast on, so that the loop's start on each client is heard too.
    const Engine::LogCapture log;
    ASSERT_TRUE(CastFrom(*server, *c1, SteeredBolt, {0, 0, 6}));
    auto* spell = SpellOfU1<Gameplay::Abilities::GlobalProjectileAbility>(SteeredBolt);
    ASSERT_NE(spell, nullptr);
    ASSERT_TRUE(
        StepUntil([&] { return server->World->Run([&] { return spell->CurrentProjectile() != nullptr; }); }, 40));
    auto* bolt = server->World->Run([&] { return spell->CurrentProjectile(); });
    // u1's client plays the bolt's loop, the steering raising its homing.
    const auto axis = [&](float value) {
        c1->World->Run([&] {
            std::shared_ptr<Engine::VirtualAxis> horizontal = Engine::VirtualAxes::Get("Horizontal");
            if (!horizontal) {
                horizontal = std::make_shared<Engine::VirtualAxis>("Horizontal");
                Engine::VirtualAxes::Register(horizontal);
            }
            horizontal->Update(value);
        });
    };
    // Past the start delay the joystick to the right steers it towards +x.
    Step(8);
    // Each client's loop tells its own bolt from anyone else's.
    for (ScenePeer* client : {c1, c2}) {
        SCOPED_TRACE(client->Name);
        client->World->Run([&] {
            bool flying = false;
            for (Gameplay::View::GlobalProjectileView* view :
                 Engine::Object::FindObjectsOfType<Gameplay::View::GlobalProjectileView>()) {
                Engine::AudioEmitter* loop = view->_loopEmitter.Get();
                if (!loop || !loop->IsPlaying()) {
                    continue;
                }
                flying = true;
                float yours = -1;
                EXPECT_EQ(
                    loop->instance().GetParameter(Gameplay::View::GlobalProjectileView::YourAlienParameter, yours),
                    Engine::AudioResult::Ok);
                EXPECT_EQ(yours, client == c1 ? 1.0F : 0.0F) << "1 for the caster's own bolt only";
            }
            EXPECT_TRUE(flying) << "the bolt's loop plays";
        });
    }
    axis(1);
    Step(12);
    axis(0);
    const Vector3 heading = server->World->Run([&] { return bolt->transform().forward(); });
    EXPECT_GT(heading.x, 0.5F) << "the server's bolt turned with u1's joystick";
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "[Audio]"));
    const auto casting = [&] { return c1->World->Run([] { return HandOf(Player::My())->IsCasting.Get(); }); };
    EXPECT_TRUE(casting()) << "u1's cast lasts the flight";
    // Its four seconds run out, at most: the bolt explodes and the cast ends.
    EXPECT_TRUE(StepUntil([&] { return !casting(); }, 100));
}

// A prison the spell shows is listed for the placement, and keeps the next prison off it once it has settled.
TEST_F(DeckSpellsSceneTest, AStandingPrisonTellsThePlacementToKeepTheNextPrisonAway) {
    Place("u1", {0, 0, -4});
    Place("u2", {0, 0, 0});
    Step(5);
    ASSERT_TRUE(CastFrom(*server, *c1, Prison, {0, 0, 2}));
    const auto standing = [&] {
        return server->World->Run([]() -> const APrison* {
            for (const auto& prison : APrison::Prisons()) {
                if (prison && prison->IsPrisonActive()) {
                    return prison.Get();
                }
            }
            return nullptr;
        });
    };
    const auto listed = [&] { return server->World->Run([] { return APrison::Prisons().size(); }); };
    ASSERT_TRUE(StepUntil([&] { return listed() > 0; }, 20)) << "the prison shown is never listed";
    EXPECT_EQ(standing(), nullptr) << "a prison just shown has not settled";
    ASSERT_TRUE(StepUntil([&] { return standing() != nullptr; }, 60)) << "no prison settled";
    const Vector3 at = server->World->Run([&] { return standing()->transform().position(); });
    const Vector3 next =
        server->World->Run([&] { return PrisonCollisionDetector::Instance()->GetPositionForPrison(at); });
    EXPECT_GE(std::hypot(next.x - at.x, next.z - at.z), 2 * PrisonPositionScorerSorter::PrisonRadius);
}

// A fireball's cast shows on every client: the caster's cast animation and its cast sound, heard once each.
TEST_F(DeckSpellsSceneTest, AFireballsCastPlaysTheCastersCastAnimationAndCastSoundOnEveryClient) {
    constexpr const char* CastSound = "event:/PLAYER/ability/fireball/cast";
    Place("u1", {-3, 0, -3});
    Place("u2", {3, 0, 3});
    Step(5);
    // Whether the client has shown u1's avatar in the fireball's cast pose since the cast.
    const auto posing = [](ScenePeer& peer) {
        return peer.World->Run([] {
            const auto* animator = AvatarOf("u1")->GetComponent<PlayerAnimator>();
            const Engine::Animator* controller = animator ? animator->Animator() : nullptr;
            return controller &&
                   controller->GetCurrentAnimatorStateInfo(controller->GetLayerIndex("Cast")).IsName("Cast_Projectile");
        });
    };
    const auto heard = [&](ScenePeer& peer) {
        return peer.World->Run([] { return Engine::AudioSystem::Recorder().Played(CastSound); });
    };
    const int heardBefore[] = {heard(*c1), heard(*c2)};
    ASSERT_FALSE(posing(*c2));
    ASSERT_TRUE(CastFrom(*server, *c1, Fireball, {3, 0, 3}));
    bool posed[] = {false, false};
    StepUntil(
        [&] {
            posed[0] = posed[0] || posing(*c1);
            posed[1] = posed[1] || posing(*c2);
            return posed[0] && posed[1];
        },
        40);
    EXPECT_TRUE(posed[0]) << "the caster's own client";
    EXPECT_TRUE(posed[1]) << "the other client";
    Step(10);
    EXPECT_EQ(heard(*c1) - heardBefore[0], 1) << "the caster's own client";
    EXPECT_EQ(heard(*c2) - heardBefore[1], 1) << "the other client";
}

} // namespace
} // namespace VT::DeckSpellsSceneTest
