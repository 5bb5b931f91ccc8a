// The avatar's animation in the battle scene as the executables build it: a dedicated server (no model on its
// avatars) and two human clients, each in its own world on the manual clock, over the loopback.
#include "match/presentation/avatar/PlayerAnimator.h"
#include "match/presentation/avatar/VTNetworkAnimator.h"

#include "testing/match/scene/SceneMatch.h"

#include "data/records/DamageReason.h"
#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"
#include "match/session/damage/DamageAgent.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace VT {
namespace {

using Engine::Vector3;
using SceneMatchTest::ScenePeer;

constexpr double FrameTime = 0.05;

// The peer's avatar of the user.
Player* AvatarOf(const std::string& userId) {
    for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
        if (player->UserId() == userId) {
            return player;
        }
    }
    return nullptr;
}

Engine::Animator* ModelAnimator(const std::string& userId) {
    Player* player = AvatarOf(userId);
    return player && player->RendererManager ? player->RendererManager->Animator() : nullptr;
}

struct AvatarAnimationSceneTest : ::testing::Test, SceneMatchTest::SceneMatch {
    ScenePeer* server = nullptr;
    ScenePeer* first = nullptr;
    ScenePeer* second = nullptr;

    AvatarAnimationSceneTest() : SceneMatch(FrameTime) {}

    void SetUp() override {
        server = &Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9640"});
        first = &Client("u1", 9640);
        second = &Client("u2", 9640);
        ASSERT_TRUE(server->Started && first->Started && second->Started);
        for (ScenePeer* client : {first, second}) {
            ASSERT_TRUE(StepUntil([&] { return client->World->Run([] { return Player::My() != nullptr; }); }, 1200));
        }
        ASSERT_TRUE(StartWithBots(*server, 0));
        // Both clients show u1's model.
        ASSERT_TRUE(StepUntil(
            [&] {
                return first->World->Run([] { return ModelAnimator("u1") != nullptr; }) &&
                       second->World->Run([] { return ModelAnimator("u1") != nullptr; });
            },
            400));
        Step(5);
    }
    template <class F> auto On(ScenePeer& peer, F&& call) { return peer.World->Run(std::forward<F>(call)); }
    std::uint32_t Refused() {
        return On(*server, [] {
            return AvatarOf("u1")->GetComponent<VTNetworkAnimator>()->netIdentity()->clientAuthorityOwner()->Faults(
                Engine::NetworkFault::Refused);
        });
    }
};

TEST_F(AvatarAnimationSceneTest, TheDedicatedServerTakesTheOwnersParametersAndRelaysThemToTheOtherClient) {
    EXPECT_EQ(On(*server, [] { return ModelAnimator("u1"); }), nullptr) << "the server shows no model";
    const std::uint32_t before = Refused();
    On(*first,
       [] { AvatarOf("u1")->GetComponent<VTNetworkAnimator>()->SetParameter(std::string_view("TauntIndex"), 2); });
    Step(10);
    EXPECT_EQ(Refused(), before);
    EXPECT_EQ(On(*server,
                 [] {
                     auto* sync = AvatarOf("u1")->GetComponent<VTNetworkAnimator>();
                     const std::optional<int> index = sync->IndexOf("TauntIndex");
                     return index ? sync->_parameters[static_cast<std::size_t>(*index)] : std::string("none");
                 }),
              "2");
    EXPECT_EQ(On(*second, [] { return ModelAnimator("u1")->GetInteger("TauntIndex"); }), 2);
    // A trigger of the owner's reaches the other client through the server's check as well.
    On(*first, [] { AvatarOf("u1")->GetComponent<VTNetworkAnimator>()->SetTrigger("ChannelingEnd"); });
    Step(5);
    EXPECT_EQ(Refused(), before);
    EXPECT_TRUE(On(*second, [] { return ModelAnimator("u1")->IsTriggerSet("ChannelingEnd"); }));
}

} // namespace
} // namespace VT
