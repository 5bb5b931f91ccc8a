// The melee view on the clients of a dedicated server at 60 frames a second: the bolt leaves 0.12 s after the
// swing, flies to its target and bursts there with its sounds, and only the swinging player hears the
// melee-reloaded cue half a reload later.
#include "match/presentation/spell-views/MeleeBehaviourView.h"
#include "match/presentation/spell-views/ReflectiveShieldRotationView.h"
#include "testing/match/ArenaMatch.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/testing/WorldHarness.h"
#include "engine/render/ParticleSystem.h"
#include "match/presentation/audio/GameplaySounds.h"
#include "match/presentation/audio/OneShotPlayer.h"
#include "match/session/Player.h"

#include <gtest/gtest.h>

namespace VT {
namespace {

using Engine::Vector3;
using Engine::Testing::Peer;

constexpr const char* Use = "event:/melee/use";
constexpr const char* Hit = "event:/melee/hit";
constexpr const char* Reloaded = "event:/melee/reloaded";

// SetUp builds two clients, and the tests swing through the view on u1's avatar, so `first` is the
// swinging player's own client and `second` is an onlooker. Both hooks are assigned before
// StartWithMovingUsers, because the peers and avatars are set up during that call.
struct MeleeBehaviourViewTest : ArenaTest::ArenaMatch {
    Peer* first = nullptr;
    Peer* second = nullptr;

    void SetUp() override {
        peerSetUp = [](Peer& peer) {
            peer.Run([] {
                for (const char* path : {Use, Hit, Reloaded}) {
                    Engine::AudioSystem::RegisterEvent({.path = path, .length = 1.0F});
                }
                OneShotPlayer::Ensure();
                // Ties the named entry to the Reloaded path, so the cue can be counted by that
                // path in the recorder like the other two sounds.
                Engine::GameObject::Create("Sounds").AddComponent<GameplaySounds>()->AddEvents(
                    {{"MeleeAttackReloaded", AudioEvent(Reloaded)}});
            });
        };
        avatarParts = [](Engine::GameObject& root) {
            auto* view = root.AddComponent<MeleeBehaviourView>();
            view->_useSound = Use;
            view->_hitSound = Hit;
            // The loop takes the addresses of the view's two effect fields, so writing through
            // `slot` fills the view itself. The flight and the impact get separate objects, and
            // one can stop while the other plays.
            for (auto* slot : {&view->_projectileEffect, &view->_projectileImpactEffect}) {
                Engine::GameObject& effect = Engine::GameObject::Create("Effect");
                effect.transform().SetParent(&root.transform(), false);
                *slot = effect.AddComponent<Engine::ParticleSystem>();
            }
        };
        const std::vector<Peer*> clients = StartWithMovingUsers({"u1", "u2"});
        first = clients[0];
        second = clients[1];
        // Puts the two avatars 6 units apart on the x axis, so the bolt has a real distance to
        // cover.
        for (const auto& [user, at] : {std::pair{"u1", Vector3{-3, 0, 0}}, std::pair{"u2", Vector3{3, 0, 0}}}) {
            Place(user, at);
        }
        // 30 steps are half a second at 60 frames, time for the new positions to settle before a
        // test swings.
        harness->Step(30);
    }
    MeleeBehaviourView* View(Peer& peer) { return PartOn<MeleeBehaviourView>(peer, "u1"); }
    // The count is read inside the peer's own Run, so it covers the sounds of that client and not
    // those of the other one.
    int Played(Peer& peer, const char* path) {
        return peer.Run([&] { return Engine::AudioSystem::Recorder().Played(path); });
    }
};

TEST_F(MeleeBehaviourViewTest, TheBoltLeavesAfterTheDelayAndBurstsAtItsTarget) {
    // The net id is read from the server's avatar and handed to a client's view, which has to
    // resolve it to its own copy of u2.
    const std::uint32_t target = AvatarOn(*server, "u2")->AsNetId();
    MeleeBehaviourView* view = View(*second);
    second->Run([&] { view->PlayAnimation(1, target); });
    // 6 steps make 0.1 s, short of the 0.12 s delay. The 2 steps that follow bring it to about
    // 0.133 s, just past it.
    harness->Step(6);
    EXPECT_EQ(Played(*second, Use), 0) << "0.1 s: not yet launched";
    harness->Step(2);
    EXPECT_EQ(Played(*second, Use), 1);
    EXPECT_TRUE(second->Run([&] { return view->_projectileEffect->isPlaying(); }));
    // Two more seconds, enough for the flight and the burst. The flight effect keeps its last
    // position after it stops, which lets the distance to the target be measured below.
    harness->Step(120);
    EXPECT_EQ(Played(*second, Hit), 1);
    EXPECT_FALSE(second->Run([&] { return view->_projectileEffect->isPlaying(); }));
    const float left = second->Run([&] {
        return (view->_projectileEffect->transform().position() - AvatarOn(*second, "u2")->transform().position())
            .magnitude();
    });
    EXPECT_LE(left, MeleeBehaviourView::TARGET_REACHED_DISTANCE + 1e-4F);
    EXPECT_FLOAT_EQ(MeleeBehaviourView::ReachOf(true), 1.0F);
}

TEST_F(MeleeBehaviourViewTest, OnlyTheSwingingPlayerHearsTheReloadHalfAReloadLater) {
    const std::uint32_t target = AvatarOn(*server, "u2")->AsNetId();
    // The same swing is played on both clients, so the one difference between them is whose avatar
    // u1 is.
    for (Peer* peer : {first, second}) {
        MeleeBehaviourView* view = View(*peer);
        peer->Run([&] { view->PlayAnimation(0, target); });
    }
    // 29 steps are about 0.483 s and 31 are about 0.517 s, so the cue has to fall in the narrow
    // window around half a second.
    harness->Step(29);
    EXPECT_EQ(Played(*first, Reloaded), 0);
    harness->Step(2);
    EXPECT_EQ(Played(*first, Reloaded), 1);
    EXPECT_EQ(Played(*second, Reloaded), 0);
}

TEST(ReflectiveShieldViewTest, TheShieldSpinsAtItsOwnerFreeOfItsTurnsAndReturnsUnderIt) {
    Engine::Testing::WorldHarness harness;
    Engine::Testing::Peer& world = harness.StartServer();
    Engine::Transform* owner = nullptr;
    auto* view = world.Run([&] {
        owner = &Engine::GameObject::Create("Spell").transform();
        Engine::GameObject& shield = Engine::GameObject::Create("Shield");
        shield.transform().SetParent(owner, false);
        return shield.AddComponent<Gameplay::View::ReflectiveShieldRotationView>();
    });
    world.Run([&] {
        view->ActivateReflectiveShiled(90.0F);
        view->ActivateReflectiveShiled(90.0F);
    });
    // One step passes before the owner moves, so the move and the turn below happen while the
    // shield is already following.
    harness.Step(1);
    world.Run([&] {
        owner->setPosition({3, 0, 4});
        owner->setRotation(Engine::Quaternion::Euler(0, 45, 0));
    });
    // 61 steps at 90 degrees a second turn the shield about 91.5 degrees. Downwards that reads as
    // about 268.5, inside the 2 degree tolerance around 270. Had the owner's 45 degrees been
    // added, the result would be far outside it.
    harness.Step(60);
    // While it follows, the shield has no parent, which is what keeps the owner's rotation from
    // reaching it.
    EXPECT_EQ(world.Run([&] { return view->transform().parent(); }), nullptr);
    EXPECT_LT((world.Run([&] { return view->transform().position(); }) - Engine::Vector3{3, 0, 4}).magnitude(), 1e-4F);
    // One follow task: a second one would have doubled the turn.
    EXPECT_NEAR(world.Run([&] { return view->transform().rotation().eulerAngles().y; }), 270.0F, 2.0F)
        << "a quarter turn a second about its downward axis, whatever the owner's heading";
    world.Run([&] { view->DeactivateReflectiveShield(); });
    EXPECT_FALSE(world.Run([&] { return view->Following(); }));
    EXPECT_EQ(world.Run([&] { return view->transform().parent(); }), owner);
}

} // namespace
} // namespace VT
