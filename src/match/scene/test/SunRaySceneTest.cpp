// The sun ray on the real battle scene: u1 drops it on an idle bot, which then steps aside, so the ray glides across
// the arena. Loose bodies lie beside its path in every world: the column knocks the props it meets aside on the peers
// that show the match, a local host's too, and leaves everything else alone.
#include "testing/match/scene/SceneMatch.h"

#include "testing/match/scene/DeckBackend.h"

#include "app/Application.h"
#include "data/records/CardServerData.h"
#include "data/records/SpellDataModules.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "match/arena/Movement.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/SessionServices.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilitySelector.h"
#include "match/spells/catalogue/SunRay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT::SunRaySceneTest {
namespace {

using Engine::Vector3;
using Gameplay::Model::SunRayProjectile;
using SceneMatchTest::AvatarOf;
using SceneMatchTest::HandOf;
using SceneMatchTest::ScenePeer;

constexpr const char* SunRayCard = "200019";
constexpr const char* Deck[] = {SunRayCard, "200002", "200003", "200005", "200007", "200064"};
// The bot waits where the ray drops, then steps along x: the ray glides past the loose bodies halfway.
constexpr Vector3 DropPoint{0, 0, 6};
constexpr Vector3 StepAside{4, 0, 6};
constexpr float LooseMass = 0.01F;

struct Loose {
    ScenePeer* Peer;
    bool Prop;
    Engine::Rigidbody* Body;
};

struct SunRaySceneTest : ::testing::Test, SceneMatchTest::SceneMatch {
    SunRaySceneTest() : SceneMatch(0.05) {}

    std::string bot;
    std::vector<Loose> loose;

    static void UseDeck() {
        MatchServices::Current().Backend =
            std::make_shared<SceneMatchTest::DeckBackend>(std::vector<std::string>(std::begin(Deck), std::end(Deck)));
    }
    void Place(ScenePeer& server, const std::string& userId, Vector3 at) {
        server.World->Run(
            [&] { AvatarOf(userId)->GetComponent<Movement>()->TeleportOnServer(at, Engine::Quaternion::identity, 0); });
    }
    // The idle bot joins, the fight starts and the caster's client may cast.
    void Fight(ScenePeer& server, ScenePeer& caster) {
        bot = server.World->Run([] {
            return GameSession::Instance()->SpawnBot(true, DropPoint, Engine::Quaternion::identity, false).value_or("");
        });
        ASSERT_FALSE(bot.empty());
        ASSERT_TRUE(StartWithBots(server, 0));
        const std::string& userId = caster.Name;
        ASSERT_TRUE(StepUntil(
            [&] { return server.World->Run([&] { return HandOf(AvatarOf(userId))->Abilities.Count() >= 6; }); }, 400));
        ASSERT_TRUE(UntilMayAttack(caster, 400));
        Step(20);
        Place(server, userId, {0, 0, 0});
        Place(server, bot, DropPoint);
        Step(5);
    }
    // In the peer's world, on either side of the ray's path at half height of its column: a prop and an untagged
    // body, each a light free sphere.
    void LayLoose(ScenePeer& peer) {
        for (const bool prop : {true, false}) {
            Engine::Rigidbody* body = peer.World->Run([&] {
                Engine::GameObject& object = Engine::GameObject::Create(prop ? "LooseProp" : "LooseCrate");
                if (prop) {
                    object.setTag("Prop");
                }
                object.transform().setPosition({2, 2, prop ? 6.3F : 5.7F});
                object.AddComponent<Engine::SphereCollider>()->setRadius(0.2F);
                auto* rigidbody = object.AddComponent<Engine::Rigidbody>();
                rigidbody->setUseGravity(false);
                rigidbody->setMass(LooseMass);
                rigidbody->setSleepThreshold(0);
                return rigidbody;
            });
            loose.push_back({&peer, prop, body});
        }
    }
    // The caster drops the ray on the bot, which steps aside; the ray glides after it.
    void RayAcross(ScenePeer& server, ScenePeer& caster) {
        ASSERT_TRUE(CastFrom(server, caster, SunRayCard, DropPoint));
        // The bot as the caster's target once the cast reached the server, as aiming at it would leave it.
        Step(2);
        server.World->Run([&] {
            AvatarOf(caster.Name)->GetComponent<Gameplay::Model::AbilitySelector>()->Target =
                AvatarOf(bot)->GetComponent<Gameplay::Model::DamageAgent>();
        });
        ASSERT_TRUE(StepUntil(
            [&] {
                return server.World->Run([&] {
                    for (SunRayProjectile* ray : Engine::Object::FindObjectsOfType<SunRayProjectile>()) {
                        if (ray->IsShooting() && ray->Target.Get() != nullptr) {
                            return true;
                        }
                    }
                    return false;
                });
            },
            40))
            << "no ray follows the bot";
        Place(server, bot, StepAside);
        Step(40);
    }
    // The props of the peers that show the match took one push of the card's explosion force ÷ 310, flat and away
    // from the ray; nothing else moved.
    void ExpectPushedOn(const std::vector<ScenePeer*>& showing) {
        for (const Loose& body : loose) {
            SCOPED_TRACE(body.Peer->Name + (body.Prop ? " prop" : " untagged"));
            const auto [velocity, push] = body.Peer->World->Run([&] {
                const auto card = RegistryData::GetDataById<DataContainers::WeaponCardServerData>(SunRayCard);
                const auto* physics = card->GetDataModule<DataContainers::PhysicsDataModule>();
                return std::pair{body.Body->velocity(),
                                 physics->ExplosionForce() / 310 * Engine::Time::fixedDeltaTime() / LooseMass};
            });
            ASSERT_GT(push, 0);
            if (body.Prop && std::find(showing.begin(), showing.end(), body.Peer) != showing.end()) {
                EXPECT_NEAR(velocity.magnitude(), push, push * 0.01F);
                EXPECT_GT(velocity.x, 0) << "away from the ray coming from -x";
                EXPECT_FLOAT_EQ(velocity.y, 0);
            } else {
                EXPECT_EQ(velocity, Vector3{});
            }
        }
    }
};

TEST_F(SunRaySceneTest, TheRayKnocksThePropsInItsPathAsideOnTheClientsButNotOnTheDedicatedServer) {
    ScenePeer& server = Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9523"});
    server.World->Run(UseDeck);
    ScenePeer& c1 = Client("u1", 9523);
    ScenePeer& c2 = Client("u2", 9523);
    ASSERT_TRUE(server.Started && c1.Started && c2.Started);
    for (ScenePeer* client : {&c1, &c2}) {
        ASSERT_TRUE(StepUntil([&] { return client->World->Run([] { return Player::My() != nullptr; }); }, 1200));
    }
    Fight(server, c1);
    Place(server, "u2", {-4, 0, -4});
    for (ScenePeer* peer : {&server, &c1, &c2}) {
        LayLoose(*peer);
    }
    RayAcross(server, c1);
    ExpectPushedOn({&c1, &c2});
}

TEST_F(SunRaySceneTest, ALocalHostsRayKnocksThePropsInItsPathAside) {
    // Its world is named after its player, as a client's is.
    ScenePeer& host = Make("u1");
    Application* application = LocalHost(host, "u1", "Hex_Castle_ready");
    ASSERT_NE(application, nullptr);
    host.World->Run(UseDeck);
    Step(2);
    host.World->Run([&] { application->StartHost(false); });
    ASSERT_TRUE(StepUntil([&] { return host.World->Run([] { return Player::My() != nullptr; }); }, 1200));
    Fight(host, host);
    LayLoose(host);
    RayAcross(host, host);
    ExpectPushedOn({&host});
}

} // namespace
} // namespace VT::SunRaySceneTest
