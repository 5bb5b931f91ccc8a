// The HUD's entrance on a client of a dedicated server: a player who joined in the lobby sees the fight's HUD
// come in (the feed's slide, the groups' fades, the kill counter's pop) when the match starts; a player who comes
// back to the running match after its spawn freeze gets the HUD's end look at once and no entrance.
#include "testing/match/scene/SceneMatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "match/flow/InterfaceSwitching.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerPhysicsBehaviour.h"

#include <gtest/gtest.h>

#include <string>

namespace VT {
namespace {

using SceneMatchTest::ScenePeer;

// What the client's HUD shows of its entrance at one moment.
struct Entrance {
    bool WaiterEnabled = false;
    bool WaiterFired = false;
    float FeedSlideY = 0;
    float Controls = 0;
    float Counters = 0;
    float Feed = 0;
    float KillCounterScale = 0;
};

struct HudEntranceSceneTest : ::testing::Test, SceneMatchTest::SceneMatch {
    static Entrance Read(ScenePeer& client) {
        return client.World->Run([] {
            Entrance seen;
            if (Engine::GameObject* object = Engine::GameObject::Find("InProgressWaiter")) {
                const auto* waiter = object->GetComponent<GameSessionStateWaiter>();
                seen.WaiterEnabled = waiter->enabled();
                seen.WaiterFired = waiter->IsExecuted();
            }
            if (Engine::GameObject* slide = Engine::GameObject::Find("FeedSlideIn")) {
                seen.FeedSlideY = static_cast<const Engine::RectTransform&>(slide->transform()).anchoredPosition().y;
            }
            const auto alpha = [](const char* name) {
                Engine::GameObject* group = Engine::GameObject::Find(name);
                const auto* canvas = group ? group->GetComponent<Engine::CanvasGroup>() : nullptr;
                return canvas ? canvas->alpha() : -1.0F;
            };
            seen.Controls = alpha("Controls");
            seen.Counters = alpha("Counters");
            seen.Feed = alpha("Feed");
            if (Engine::GameObject* pop = Engine::GameObject::Find("KillCounterPop")) {
                seen.KillCounterScale = pop->transform().localScale().x;
            }
            return seen;
        });
    }
    static bool MyKnown(ScenePeer& client) {
        return client.World->Run([] { return Player::My() != nullptr; });
    }
};

// Joined in the lobby: the waiter stays on through the lobby and fires at InProgress; the feed slides down from
// 120 above over 0.5 s, the feed's fade has no wait, and the controls, the counters and the kill counter's pop come
// after their 4 s wait.
TEST_F(HudEntranceSceneTest, ALobbyJoinerSeesTheHudComeInWhenTheFightStarts) {
    ScenePeer& server = Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9301"});
    ASSERT_TRUE(server.Started);
    ScenePeer& client = Client("u1", 9301);
    ASSERT_TRUE(client.Started);
    ASSERT_TRUE(StepUntil([&] { return MyKnown(client); }, 600));
    // The lobby's frames, as long as the avatar's set-up takes.
    Step(30);
    Entrance lobby = Read(client);
    EXPECT_TRUE(lobby.WaiterEnabled) << "a lobby joiner is no reconnection";
    EXPECT_FALSE(lobby.WaiterFired);
    EXPECT_FLOAT_EQ(lobby.Controls, 0.0F);
    EXPECT_FLOAT_EQ(lobby.KillCounterScale, 0.0F);
    ASSERT_TRUE(StartWithBots(server, 3));
    ASSERT_TRUE(StepUntil([&] { return Read(client).WaiterFired; }, 50));
    const Entrance fired = Read(client);
    EXPECT_GT(fired.FeedSlideY, 60.0F) << "the slide starts 120 above";
    EXPECT_LT(fired.Controls, 1.0F);
    Step(10);
    const Entrance second = Read(client);
    EXPECT_FLOAT_EQ(second.FeedSlideY, 0.0F) << "in place after its 0.5 s";
    EXPECT_FLOAT_EQ(second.Feed, 1.0F);
    EXPECT_LT(second.Controls, 1.0F) << "still in its 4 s wait";
    EXPECT_LT(second.KillCounterScale, 1.0F);
    Step(40);
    const Entrance done = Read(client);
    EXPECT_FLOAT_EQ(done.Controls, 1.0F);
    EXPECT_FLOAT_EQ(done.Counters, 1.0F);
    EXPECT_FLOAT_EQ(done.KillCounterScale, 1.0F);
    EXPECT_TRUE(done.WaiterEnabled);
}

// Back in the running match after the freeze: the fades are snapped to their end, the waiter is off and never
// fires, so nothing of the entrance plays.
TEST_F(HudEntranceSceneTest, AClientBackAfterItsFreezeGetsTheHudsEndLookWithoutTheEntrance) {
    ScenePeer& server = Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9302"});
    ASSERT_TRUE(server.Started);
    ScenePeer& first = Client("u1", 9302);
    ASSERT_TRUE(StepUntil([&] { return MyKnown(first); }, 600));
    ASSERT_TRUE(StartWithBots(server, 3));
    const auto frozen = [&] {
        return server.World->Run([] {
            Player* avatar = SceneMatchTest::AvatarOf("u1");
            return avatar && avatar->PlayerPhysicsBehaviour &&
                   avatar->PlayerPhysicsBehaviour->RemainFreezeDuration.Get() > 0.0F;
        });
    };
    ASSERT_TRUE(StepUntil([&] { return !frozen(); }, 100));
    first.World->Run([] { Engine::Object::FindObjectOfType<Engine::NetworkManager>()->StopClient(); });
    first.Frozen = true;
    Step(10);
    ScenePeer& back = Client("u1", 9302);
    ASSERT_TRUE(back.Started);
    ASSERT_TRUE(StepUntil([&] { return MyKnown(back); }, 600));
    Step(10);
    const Entrance seen = Read(back);
    EXPECT_FALSE(seen.WaiterEnabled);
    EXPECT_FALSE(seen.WaiterFired);
    EXPECT_FLOAT_EQ(seen.Controls, 1.0F);
    EXPECT_FLOAT_EQ(seen.Counters, 1.0F);
    EXPECT_FLOAT_EQ(seen.Feed, 1.0F);
    EXPECT_FLOAT_EQ(seen.FeedSlideY, 0.0F);
}

} // namespace
} // namespace VT
