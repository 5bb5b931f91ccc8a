// The tethers and the astral form on the real battle scene: a dedicated server and two clients whose decks hold
// the link, the grapple and the star beam. The scene's avatars are what the link drags and what the grapple
// pulls, and what the beam's sparks stream to; leaving astral form clears the props around an avatar on the
// clients.
#include "testing/match/scene/SceneMatch.h"

#include "testing/match/scene/DeckBackend.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "match/arena/Movement.h"
#include "match/arena/MovementStateModel.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/session/AttackStateModel.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/SessionServices.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilitySelector.h"
#include "match/spells/area/ElecticSpray.h"
#include "match/spells/area/StarBeam.h"
#include "match/spells/catalogue/GrappleProjectileModel.h"
#include "match/spells/catalogue/LinkModel.h"
#include "match/spells/catalogue/LinkPullable.h"
#include "match/spells/projectiles/ProjectilePool.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace VT::PullsSceneTest {
namespace {

using Engine::Vector3;
using Gameplay::Abilities::GrappleAbility;
using Gameplay::Abilities::GrappleStatus;
using Gameplay::Abilities::LinkAbility;
using Gameplay::Abilities::LinkPullable;
using Gameplay::Abilities::LinkStatus;
using Hand = Gameplay::Model::AbilitiesBehaviour;
using SceneMatchTest::AvatarOf;
using SceneMatchTest::HandOf;
using SceneMatchTest::ScenePeer;

// The same id strings fill the decks in SetUp, name the card to CastFrom and are compared with a
// spell's DataId in SpellOfU1. A card a test casts therefore has to be in the list given to
// DeckBackend as well.
constexpr const char* LinkCard = "200036";
constexpr const char* GrappleCard = "200057";
constexpr const char* StarBeamCard = "200043";
// This is a modifier id and no card: the last test puts it on the avatar directly on the server,
// so it need not be in the decks.
constexpr const char* AstralShift = "300001";

// The fixture holds one server and two clients, each with its own world. Whatever looks objects
// up, such as AvatarOf, Player::My or FindObjectsOfType, runs inside World->Run of the peer it is
// meant for, which is how the same code can be asked of all three. A pointer got from one world
// belongs to that world only.
struct AvatarPullsSceneTest : ::testing::Test, SceneMatchTest::SceneMatch {
    ScenePeer* server = nullptr;
    ScenePeer* c1 = nullptr;
    ScenePeer* c2 = nullptr;

    AvatarPullsSceneTest() : SceneMatch(0.05) {}

    void SetUp() override {
        // The port here and the one given to both clients below have to stay the same, or the
        // clients have no server to join.
        server = &Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9497"});
        // The backend is replaced before a client is created, so both players get the six cards
        // listed here. The wait for a hand of six further down depends on that length.
        server->World->Run([] {
            MatchServices::Current().Backend = std::make_shared<SceneMatchTest::DeckBackend>(
                std::vector<std::string>{LinkCard, GrappleCard, StarBeamCard, "200002", "200003", "200005"});
        });
        c1 = &Client("u1", 9497);
        c2 = &Client("u2", 9497);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use the three
        // pointers and the avatars without checking them again.
        ASSERT_TRUE(server->Started && c1->Started && c2->Started);
        // Each client is asked in its own world for its own player. Both must have one before the
        // match starts, since the tests place u1 and u2 by name.
        for (ScenePeer* client : {c1, c2}) {
            ASSERT_TRUE(StepUntil([&] { return client->World->Run([] { return Player::My() != nullptr; }); }, 1200));
        }
        // No bots are asked for, so the tests have only the two players' avatars to reckon with.
        ASSERT_TRUE(StartWithBots(*server, 0));
        // The hands are dealt once the fight runs.
        ASSERT_TRUE(StepUntil(
            [&] { return server->World->Run([] { return HandOf(AvatarOf("u1"))->Abilities.Count() >= 6; }); }, 400));
        // u1's client lets it attack once it sees the fight and the server has let go of its avatar.
        ASSERT_TRUE(UntilMayAttack(*c1, 400)) << c1->World->Run([] {
            // gtest evaluates a streamed message only when the assertion fails, so this lambda
            // costs nothing on a good run. It lists each flag that can hold back an attack, to
            // show which one was still up when the wait ran out; state -1 stands for no session.
            const GameSession* session = GameSession::Instance();
            const auto* attack = Player::My()->GetComponent<Gameplay::Model::AttackStateModel>();
            return "state " + std::to_string(session ? static_cast<int>(session->State.Get()) : -1) + " melee " +
                   std::to_string(attack->IsBlockedByMelee) + " ability " + std::to_string(attack->IsBlockedByAbility) +
                   " frozen " + std::to_string(attack->IsFrozenByServer) + " ray " +
                   std::to_string(attack->IsBlockedBySunRay) + " resurrecting " +
                   std::to_string(attack->IsBlockedByResurrecting());
        });
        Step(20);
    }

    // Server: the avatar stands there, facing +z.
    void Place(const std::string& userId, Vector3 at) {
        // Only the server's avatar is moved here. The tests step some frames after placing, before
        // they cast or compare, so that the new position is not read in the same frame on a
        // client.
        server->World->Run(
            [&] { AvatarOf(userId)->GetComponent<Movement>()->TeleportOnServer(at, Engine::Quaternion::identity, 0); });
    }
    // This is the server's view of the position. A test that wants to know what a player sees has
    // to read the avatar in that client's world, as the link test does for u2.
    Vector3 PositionOf(const std::string& userId) {
        return server->World->Run([&] { return AvatarOf(userId)->transform().position(); });
    }
    // The server's spell of u1 for the card.
    template <typename Spell> Spell* SpellOfU1(const std::string& card) {
        return server->World->Run([&]() -> Spell* {
            // Both decks hold the same cards, so the card id alone could find u2's spell; the
            // owner is compared too. The result is null when nothing fits, which the callers
            // assert on, and the pointer is used only inside the server's World->Run.
            for (Spell* spell : Engine::Object::FindObjectsOfType<Spell>()) {
                if (spell->DataId.Get() == card && spell->Owner() == AvatarOf("u1")) {
                    return spell;
                }
            }
            return nullptr;
        });
    }
    bool BlockedByLink(const std::string& userId) {
        // The flag is read on the server and belongs to whoever is being moved: u2 when u1's link
        // catches it, but u1 itself when its grapple holds.
        return server->World->Run(
            [&] { return AvatarOf(userId)->GetComponent<MovementStateModel>()->IsBlockedByLink.Get(); });
    }
};

TEST_F(AvatarPullsSceneTest, OnlyTheServersAvatarsArePullable) {
    for (ScenePeer* peer : {server, c1, c2}) {
        for (const char* userId : {"u1", "u2"}) {
            // The component is looked for in each world separately, because a peer has its own
            // avatar object for each user. The six checks are EXPECTs, so one run reports every
            // pair of peer and user that differs.
            const bool pullable =
                peer->World->Run([&] { return AvatarOf(userId)->GetComponent<LinkPullable>() != nullptr; });
            EXPECT_EQ(pullable, peer == server) << peer->Name << " " << userId;
        }
    }
}

// The idle tethers and hooks of every deck wait in their pool at the arena's centre.
TEST_F(AvatarPullsSceneTest, AnAvatarWhereTheIdleTethersWaitIsNeitherCaughtNorHooked) {
    // The position is copied out by value, so it can be used outside the server's world. Without a
    // container of that name the zero vector is used, which is the arena's centre.
    const Vector3 pool = server->World->Run([] {
        Engine::GameObject* container = Engine::GameObject::Find(Gameplay::Abilities::ProjectilePool::ContainerName);
        return container ? container->transform().position() : Vector3{};
    });
    Place("u1", pool);
    // The second avatar stands 0.3 beside the first, so both are among the waiting projectiles
    // without sharing one point.
    Place("u2", pool + Vector3{0.3F, 0, 0});
    Step(10);
    for (const char* userId : {"u1", "u2"}) {
        EXPECT_FALSE(BlockedByLink(userId)) << userId;
        // The link flag alone would not show an avatar that was left unable to cast, so the
        // modifiers are asked as well. CanCast is reached through the concrete ModifiersBehaviour,
        // hence the cast from what the avatar holds.
        EXPECT_TRUE(server->World->Run([&] {
            return dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(AvatarOf(userId)->ModifiersBehaviour.Get())
                ->CanCast();
        })) << userId;
    }
}

// The test follows the tether through its states: cast, catch, drag, release. The target stands 6
// in front of the caster on z and the aim point is the target's own position, so only z has to be
// compared at the end.
TEST_F(AvatarPullsSceneTest, ALinkCatchesAnotherPlayerAndDragsItInFrontOfTheCaster) {
    Place("u1", {0, 0, 0});
    Place("u2", {0, 0, 6});
    Step(5);
    ASSERT_TRUE(CastFrom(*server, *c1, LinkCard, {0, 0, 6}));
    auto* spell = SpellOfU1<LinkAbility>(LinkCard);
    ASSERT_NE(spell, nullptr);
    ASSERT_TRUE(StepUntil(
        [&] {
            // The spell may not have an active link in the first frames after the cast, so the
            // pointer is tested before its status is read.
            return server->World->Run(
                [&] { return spell->ActiveLink() && spell->ActiveLink()->Status() == LinkStatus::Get; });
        },
        60))
        << "the tether never caught u2";
    // The flag and the modifier are checked right after the catch, while the drag is still
    // running; both belong to the dragged player, not to the caster.
    EXPECT_TRUE(BlockedByLink("u2"));
    EXPECT_TRUE(server->World->Run([] {
        auto* modifiers = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(AvatarOf("u2")->ModifiersBehaviour.Get());
        return modifiers->IsModifierActive(LinkPullable::PullModifierId);
    }));
    // The flag going down marks the end of the drag, so u2's position is measured only from here
    // on.
    ASSERT_TRUE(StepUntil([&] { return !BlockedByLink("u2"); }, 100));
    // The expected distance is counted from the spell's cast source, not from the avatar's origin,
    // so the expectation follows the source wherever it sits on the caster.
    const float front = server->World->Run([&] { return spell->CastSource()->position().z; });
    EXPECT_NEAR(PositionOf("u2").z, front + LinkPullable::CRASH_DISTANCE, 0.3F) << "dragged to the caster's front";
    // Ten more frames let the second client catch up with the server before its own view of its
    // avatar is compared with the server's.
    Step(10);
    EXPECT_NEAR(c2->World->Run([] { return Player::My()->transform().position().z; }), PositionOf("u2").z, 0.3F);
}

// The setup is the same as in the link test but the roles turn round: the caster is moved and the
// avatar it hits keeps its place.
TEST_F(AvatarPullsSceneTest, AGrappleOnAnotherPlayerPullsItsCasterToTheHook) {
    Place("u1", {0, 0, 0});
    Place("u2", {0, 0, 6});
    Step(5);
    ASSERT_TRUE(CastFrom(*server, *c1, GrappleCard, {0, 0, 6}));
    auto* spell = SpellOfU1<GrappleAbility>(GrappleCard);
    ASSERT_NE(spell, nullptr);
    ASSERT_TRUE(StepUntil(
        [&] {
            return server->World->Run(
                [&] { return spell->ActiveLink() && spell->ActiveLink()->Status() == GrappleStatus::Pull; });
        },
        60))
        << "the hook never held";
    EXPECT_TRUE(BlockedByLink("u1")) << "the caster is the one pulled";
    EXPECT_FALSE(server->World->Run([] {
        auto* modifiers = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(AvatarOf("u1")->ModifiersBehaviour.Get());
        return modifiers->IsModifierActive(LinkPullable::PullModifierId);
    })) << "its own grapple stuns no one";
    ASSERT_TRUE(StepUntil([&] { return !BlockedByLink("u1"); }, 100));
    // The caster started at z 0 and the target stands at 6, so more than 3 means it covered over
    // half the way. The exact stopping distance is measured in the low wall test instead.
    EXPECT_GT(PositionOf("u1").z, 3.0F) << "pulled towards the hook";
    EXPECT_NEAR(PositionOf("u2").z, 6.0F, 0.3F) << "the one hooked stays";
}

// The arena's low walls, which projectiles fly over, carry the marker that lets the hook hold on them; a low
// wall without it is flown over like open ground.
TEST_F(AvatarPullsSceneTest, AGrappleHoldsOnEachShippedLowWallAndFliesOverOneWithoutItsMarker) {
    // The throws below run along x at z 0, so u2 is put at z -8, out of their way. Otherwise the
    // hook could hold on the player rather than on the wall.
    Place("u2", {0, 0, -8});
    const auto lowWall = [&](const char* name) {
        // The tag is part of the lookup: an object with the right name but without the tag that
        // projectiles ignore gives null, since holding on an ordinary wall would prove nothing
        // here.
        return server->World->Run([&]() -> Engine::GameObject* {
            Engine::GameObject* wall = Engine::GameObject::Find(name);
            return wall && wall->CompareTag("IgnoreProjectiles") ? wall : nullptr;
        });
    };
    // u1 throws along x from 6 m short of the wall's middle: whether the hook held, where it was and why the
    // grapple ended, and where the caster stands once it has settled.
    struct Throw {
        bool Held = false;
        float HookX = 0;
        float CasterX = 0;
        std::optional<std::string> Reason;
    };
    // The side is 1 for east and -1 for west and mirrors the whole throw: with -1 the caster
    // starts at x -6 and aims at x -12.
    const auto grapple = [&](float side) {
        Place("u1", {side * 6, 0, 0});
        Step(5);
        Throw seen;
        // This has to be an EXPECT, because gtest's ASSERT macros return without a value and the
        // lambda returns a Throw.
        EXPECT_TRUE(CastFrom(*server, *c1, GrappleCard, {side * 12, 0, 0}));
        auto* spell = SpellOfU1<GrappleAbility>(GrappleCard);
        const auto status = [&] {
            return server->World->Run([&] {
                // A spell without an active link counts as finished, so "not thrown yet" and
                // "over" look the same to the waits below.
                return spell->ActiveLink() ? spell->ActiveLink()->Status() : GrappleStatus::Finish;
            });
        };
        // The first wait lets the throw leave Finish. Without it the second wait could end at
        // once, on the state from before the throw.
        StepUntil([&] { return status() != GrappleStatus::Finish; }, 40);
        StepUntil(
            [&] {
                // Pull is a passing state that is gone by the time the throw ends, so it is noted
                // each time the condition is tried and kept once seen.
                seen.Held = seen.Held || status() == GrappleStatus::Pull;
                return status() == GrappleStatus::Finish;
            },
            120);
        // The hook's place and the reason are read as soon as the throw is over, before the
        // settling frames, so they describe this throw's end.
        seen.HookX = server->World->Run([&] { return spell->ActiveLink()->transform().position().x; });
        seen.Reason = server->World->Run([&] { return spell->ActiveLink()->EndReason(); });
        Step(20);
        seen.CasterX = PositionOf("u1").x;
        return seen;
    };
    for (const auto& [name, side] : {std::pair{"LowWallEast", 1.0F}, std::pair{"LowWallWest", -1.0F}}) {
        SCOPED_TRACE(name);
        Engine::GameObject* wall = lowWall(name);
        ASSERT_NE(wall, nullptr) << "the arena ships the low wall";
        // The marker is checked by itself before the throw, so that a hook that does not hold is
        // not confused with an arena that lost its marker.
        ASSERT_NE(server->World->Run([&] { return wall->GetComponent<Gameplay::Abilities::LinkGettable>(); }),
                  nullptr);
        const Throw seen = grapple(side);
        EXPECT_TRUE(seen.Held) << "the hook holds on the low wall";
        // Multiplying by the side folds west onto east: a hook at x -11.5 gives -1 * -11.5 = 11.5,
        // so one expectation serves both walls.
        EXPECT_NEAR(side * seen.HookX, 11.5F, 0.6F) << "at the wall's face";
        // An empty string is a reason that was given; an optional without a value would not equal
        // it and would fail the check.
        EXPECT_EQ(seen.Reason, std::string()) << "the caster arrived";
        // For a hook at 11.5 the caster is expected at 10, within 0.15. The hook's measured place
        // is used, so its own wider tolerance does not add to this one.
        EXPECT_NEAR(side * seen.CasterX, side * seen.HookX - 1.5F, 0.15F) << "the caster is dragged in front of it";
    }

    Engine::GameObject* east = lowWall("LowWallEast");
    // The marker is destroyed at once, not at the end of a frame, so it is gone when the next
    // throw begins. The change stays within this test, as gtest builds a new fixture for each one.
    server->World->Run(
        [&] { Engine::Object::DestroyImmediate(east->GetComponent<Gameplay::Abilities::LinkGettable>()); });
    const Throw seen = grapple(1.0F);
    EXPECT_FALSE(seen.Held) << "a low wall without the marker is not hooked";
    // The hook starts from x 6 and ends at 20.6, well past the wall's face near 11.5, so it cannot
    // have been stopped there.
    EXPECT_NEAR(seen.HookX, 6.0F + 14.6F, 0.05F) << "the hook flew over it to its end point";
    // A miss ends with the same empty reason as an arrival, so the reason does not tell them
    // apart; Held and the caster's place do.
    EXPECT_EQ(seen.Reason, std::string()) << "a miss";
    EXPECT_NEAR(seen.CasterX, 6.0F, 0.1F) << "nobody was dragged";
}

// The server names the beam's target to its spray, and every peer's sparks stream to that avatar.
TEST_F(AvatarPullsSceneTest, AStarBeamsSparksStreamToTheAvatarItCatchesOnEveryPeer) {
    Place("u1", {0, 0, 0});
    Place("u2", {0, 0, 6});
    Step(5);
    // The target is chosen in u1's client, where the cast starts, and is that client's own copy of
    // u2. The server's avatar is a different object and could not be used here.
    c1->World->Run([] {
        Player::My()->GetComponent<Gameplay::Model::AbilitySelector>()->Target =
            AvatarOf("u2")->GetComponent<Gameplay::Model::DamageAgent>();
    });
    ASSERT_TRUE(CastFrom(*server, *c1, StarBeamCard, {0, 0, 6}));
    auto* beam = SpellOfU1<Gameplay::Abilities::StarBeam>(StarBeamCard);
    ASSERT_NE(beam, nullptr);
    ASSERT_TRUE(StepUntil([&] { return server->World->Run([&] { return beam->Tethered(); }); }, 60))
        << "the beam never caught u2";
    // Network ids are taken because pointers mean nothing across worlds: the same avatar and the
    // same beam are different objects on each peer but share their id.
    const std::uint32_t u2 = server->World->Run([] { return AvatarOf("u2")->netId(); });
    const std::uint32_t beamId = server->World->Run([&] { return beam->netId(); });
    Step(10);
    for (ScenePeer* peer : {server, c1, c2}) {
        SCOPED_TRACE(peer->Name);
        peer->World->Run([&] {
            const ElecticSpray* spray = nullptr;
            for (auto* model : Engine::Object::FindObjectsOfType<Gameplay::Abilities::StarBeam>()) {
                // Both decks hold this card, so a world can have more than one beam; the id picks
                // the one that u1 cast.
                if (model->netId() == beamId) {
                    spray = model->GetComponent<ElecticSpray>();
                }
            }
            // An ASSERT inside the lambda leaves only the lambda, so the loop still goes on to the
            // next peer.
            ASSERT_NE(spray, nullptr);
            EXPECT_EQ(spray->TargetId.Get(), u2);
            ASSERT_EQ(spray->Attractors().size(), 1U);
            // The addresses are compared, and AvatarOf answers for the peer whose world is
            // running: the sparks must follow that world's own copy of u2.
            EXPECT_EQ(spray->Attractors().front()->AttractionPoint.Get(), &AvatarOf("u2")->transform());
        });
    }
}

// A loose prop beside u1 in each world, and the astral form's end on the server.
TEST_F(AvatarPullsSceneTest, LeavingAstralFormPushesThePropsWithinAUnitAwayOnTheClientsOnly) {
    Place("u1", {0, 0, 0});
    Step(5);
    // The offset is kept beside the body because the final check decides by it which props should
    // have moved. The body is read only in the world of its peer.
    struct Prop {
        ScenePeer* Peer;
        float X;
        Engine::Rigidbody* Body;
    };
    std::vector<Prop> props;
    for (ScenePeer* peer : {server, c1, c2}) {
        // Within the unit, and on the other side just beyond it.
        for (float x : {0.9F, -1.3F}) {
            Engine::Rigidbody* body = peer->World->Run([&] {
                Engine::GameObject& object = Engine::GameObject::Create("LooseProp");
                object.setTag("Prop");
                object.transform().setPosition(AvatarOf("u1")->transform().position() + Vector3{x, 0, 0});
                // With a radius of 0.2 the near prop reaches from 0.7 to 1.1 and so crosses the
                // unit's edge, while the far one reaches from 1.1 to 1.5 on the other side and
                // lies wholly outside.
                object.AddComponent<Engine::SphereCollider>()->setRadius(0.2F);
                auto* rigidbody = object.AddComponent<Engine::Rigidbody>();
                // Without gravity a prop that nobody pushes keeps a velocity of exactly zero,
                // which the checks below compare without a tolerance.
                rigidbody->setUseGravity(false);
                return rigidbody;
            });
            props.push_back({peer, x, body});
        }
    }
    // The lambda finds u1 in whichever world is running, so it is called only inside the server's
    // World->Run.
    const auto modifiers = [] {
        return dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(AvatarOf("u1")->ModifiersBehaviour.Get());
    };
    server->World->Run([&] { modifiers()->AddModifierOnServer(AstralShift, 1, 0, AstralShift); });
    Step(4);
    for (const Prop& prop : props) {
        // The props are checked once while the modifier is on, so that a push seen later can only
        // come from its removal.
        EXPECT_EQ(prop.Peer->World->Run([&] { return prop.Body->velocity(); }), Vector3{}) << "nothing while astral";
    }
    server->World->Run([&] { modifiers()->RemoveModifierOnServer(AstralShift); });
    Step(4);
    for (const Prop& prop : props) {
        const Vector3 velocity = prop.Peer->World->Run([&] { return prop.Body->velocity(); });
        // Of the six props only the near ones on the two clients may move. The other four, both of
        // the server's and the far one on each client, must stay at exactly zero.
        if (prop.Peer != server && prop.X > 0) {
            // The near prop lies on the avatar's +x side at the same z, so a push straight away
            // from it has a positive x and no z part.
            EXPECT_GT(velocity.x, 0) << prop.Peer->Name << ": pushed away from the avatar";
            EXPECT_NEAR(velocity.z, 0, 1e-3F) << prop.Peer->Name;
        } else {
            EXPECT_EQ(velocity, Vector3{}) << prop.Peer->Name << " at " << prop.X;
        }
    }
}

} // namespace
} // namespace VT::PullsSceneTest
