// The bot's AI object thinks only on the match server, from the fight's start to its death, and again once
// its damage agent reports initialisation, and a human's never thinks; the world references install the bots'
// data handler there.
#include "match/bots/test/BotFixture.h"

#include "core/net/NetworkPeers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "match/arena/LavaChecker.h"
#include "match/bots/behaviours/BotContext.h"
#include "match/bots/behaviours/BotUtility.h"
#include "match/bots/behaviours/Memory.h"
#include "match/bots/behaviours/WorldReferences.h"
#include "match/bots/decisions/BotMind.h"
#include "match/bots/decisions/BotTargetSelection.h"
#include "match/session/AvatarsController.h"
#include "match/session/Player.h"
#include "match/session/ScoresManager.h"
#include "match/session/damage/DamageAgent.h"

#include <gtest/gtest.h>

namespace VT::BotTest {
namespace {

using Engine::Testing::Peer;

struct BotLifecycleTest : BotArena {};

// Two signals are read side by side: whether the mind object is active in the hierarchy, and how
// often its probe has been updated. A mind that is switched off but still ticks, or that is on but
// idle, therefore fails as well.
TEST_F(BotLifecycleTest, OnlyTheServerCopyOfABotThinksFromTheFightToItsDeathAndAgainAfterItsInitialisation) {
    // The scene builds the mind on the server only; a copy built on a client anyway must stay off.
    bodyParts = [](Engine::GameObject& root) {
        if (!NetworkPeers::IsServerActive()) {
            BotMind::Assemble(root, nullptr).AddComponent<ThinkProbe>();
        }
    };
    Begin();
    Peer& client = Join("u1");
    UntilInProgress();
    harness->Step(10);
    auto thinking = [&](Peer& peer) {
        // The mind is looked up again on each call, and a missing one counts as not thinking. A
        // false result alone therefore doesn't show that a copy exists and is off.
        Engine::GameObject* mind = MindOn(peer, "b1");
        return peer.Run([&] { return mind && mind->activeInHierarchy(); });
    };
    // Dereferences the probe without a null check, so it may be called only for a peer whose b1
    // has a mind with a probe.
    auto updates = [&](Peer& peer) { return peer.Run([&] { return MindPartOn<ThinkProbe>(peer, "b1")->Updates; }); };
    // Must come before the client checks: without it, an absent copy would satisfy the false
    // result of thinking, and updates would dereference null.
    ASSERT_NE(MindOn(client, "b1"), nullptr);
    EXPECT_TRUE(thinking(*server));
    EXPECT_GT(updates(*server), 0);
    EXPECT_FALSE(thinking(client)) << "a client copy is off for good";
    EXPECT_EQ(updates(client), 0) << "it never evaluates or steers";

    // The context is complete on the server.
    server->Run([&] {
        BotContext* context = MindPartOn<BotContext>(*server, "b1");
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(context->Player.Get(), AvatarOn(*server, "b1"));
        EXPECT_EQ(context->DamageAgent.Get(), AgentOn(*server, "b1"));
        EXPECT_NE(context->Memory.Get(), nullptr);
        EXPECT_NE(context->TargetSelection.Get(), nullptr);
        EXPECT_NE(context->Movement.Get(), nullptr);
        EXPECT_EQ(MindPartOn<BotContextProvider>(*server, "b1")->GetContext({}), context);
    });

    // The damage agent's initialisation on a client does not wake its copy.
    client.Run([&] { AgentOn(client, "b1")->Initialize(); });
    // Five frames give a copy that was wrongly woken the time to raise its update count, so the
    // count can betray it as well as the active flag.
    harness->Step(5);
    EXPECT_FALSE(thinking(client));
    EXPECT_EQ(updates(client), 0);

    Kill("b1");
    ASSERT_FALSE(server->Run([&] { return AgentOn(*server, "b1")->IsAlive(); }));
    EXPECT_FALSE(thinking(*server)) << "off at death";
    // The count is not reset by death, so it is taken here as a baseline: ten more frames must
    // leave it unchanged.
    const int atDeath = updates(*server);
    harness->Step(10);
    EXPECT_EQ(updates(*server), atDeath);
    // The same call that left the client's copy asleep above, now made on the server, where the
    // mind is expected to wake.
    server->Run([&] { AgentOn(*server, "b1")->Initialize(); });
    harness->Step(2);
    EXPECT_TRUE(thinking(*server)) << "on again when its damage agent reports initialisation";
    EXPECT_FALSE(thinking(client));

    // A human's avatar carries the mind too, and it never thinks: it would swing the player's melee.
    Engine::GameObject* human = MindOn(*server, "u1");
    // Guards the dereference below and proves that there is a mind to stay off. Otherwise the
    // check would say nothing about humans.
    ASSERT_NE(human, nullptr);
    server->Run([&] { AgentOn(*server, "u1")->Initialize(); });
    harness->Step(2);
    EXPECT_FALSE(server->Run([&] { return human->activeInHierarchy(); })) << "its initialisation does not wake it";
}

TEST_F(BotLifecycleTest, TheServerInstallsTheBotDataHandlerOnceTheAvatarCreationExistsAndAClientNever) {
    Begin();
    Peer& client = Join("u1");
    harness->Step(5);
    auto make = [](Peer& peer) {
        peer.Run([] { Engine::GameObject::Create("World").AddComponent<WorldReferences>(); });
    };
    // Both peers get the world references while neither has a controller, so the installation has
    // to wait for one and can't happen at creation.
    make(*server);
    make(client);
    harness->Step(5);
    // Returns null both when the controller is missing and when it has no handler. The two cases
    // differ only by what was set up before the call: after addController, null means that no
    // handler was installed.
    auto handlerOn = [](Peer& peer) {
        return peer.Run([]() -> IBotDataHandler* {
            AvatarsController* controller = AvatarsController::Instance();
            return controller ? controller->BotDataHandler.get() : nullptr;
        });
    };
    ASSERT_EQ(server->Run([] { return AvatarsController::Instance(); }), nullptr) << "the arena match has none";
    auto addController = [](Peer& peer) {
        peer.Run([] { Engine::GameObject::Create("Avatars").AddComponent<AvatarsController>(); });
    };
    addController(*server);
    addController(client);
    // Read before any frame has run. Adding the controller must not install the handler by itself;
    // the frame stepped next does.
    EXPECT_EQ(handlerOn(*server), nullptr);
    harness->Step(1);
    EXPECT_NE(dynamic_cast<BotUtility*>(handlerOn(*server)), nullptr) << "in the first frame one exists";
    EXPECT_TRUE(server->Run([] { return static_cast<bool>(ScoresServices::Current().GetRatingScoreDelta); }))
        << "the scores ask the same handler";
    // Gives the client several more frames than the server needed, so the null below is not just a
    // late installation.
    harness->Step(5);
    EXPECT_EQ(handlerOn(client), nullptr);
    EXPECT_FALSE(client.Run([] { return static_cast<bool>(ScoresServices::Current().GetRatingScoreDelta); }));
}

TEST_F(BotLifecycleTest, TheLavaTestIsTheZonesAndASecondInstanceLeavesTheFirstInPlace) {
    Begin();
    SpawnZone();
    harness->Step(3);
    server->Run([] {
        Engine::GameObject& first = Engine::GameObject::Create("World");
        first.AddComponent<WorldReferences>();
        WorldReferences* second = Engine::GameObject::Create("World").AddComponent<WorldReferences>();
        // The first instance is torn down inside this call, so the next line already sees the
        // result: the static instance must name the survivor and not be left null or pointing at
        // the destroyed one.
        Engine::Object::DestroyImmediate(&first);
        EXPECT_EQ(WorldReferences::Instance(), second);
        // The arena's mandatory checker: a safe circle around the level centre.
        ASSERT_NE(LavaChecker::Instance(), nullptr);
        // With a radius of 10, the point {3, 0, 3} lies about 4.2 m from the centre and is inside,
        // while {12, 0, 0} lies 2 m outside. IsSafe and IsOnLava must give opposite answers at
        // both.
        LavaChecker::Instance()->Radius(10);
        EXPECT_FALSE(WorldReferences::IsOnLava({3, 0, 3}));
        EXPECT_TRUE(WorldReferences::IsSafe({3, 0, 3}));
        EXPECT_TRUE(WorldReferences::IsOnLava({12, 0, 0}));
        EXPECT_FALSE(WorldReferences::IsSafe({12, 0, 0}));
        EXPECT_FALSE(WorldReferences::IsInRedZone({12, 0, 0}));
        EXPECT_FALSE(WorldReferences::IsInRedZone({0, 0, 0}));
    });
}

} // namespace
} // namespace VT::BotTest
