// The tethers' living line as a client's scene builds it: shown 0.05 s after it is switched on, straight with
// flat curves, wiggled by amplitude × dynamic at each point's share of the link plus the phase, turned to look
// along the link, and its phase running past 1 for one frame before it restarts.
#include "match/presentation/spell-views/LinkRenderer.h"

#include "testing/match/scene/SceneMatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/LineRenderer.h"
#include "match/session/Player.h"

#include <gtest/gtest.h>

#include <cmath>

namespace VT::Gameplay::View {
namespace {

using Engine::Vector3;
using SceneMatchTest::ScenePeer;

constexpr float Near = 1e-4F;

struct LinkMatch : ::testing::Test, SceneMatchTest::SceneMatch {
    ScenePeer* server = nullptr;
    ScenePeer* client = nullptr;
    LinkRenderer* link = nullptr;
    Engine::LineRenderer* line = nullptr;

    LinkMatch() : SceneMatch(0.05) {}

    void SetUp() override {
        server = &Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9495"});
        client = &Client("u1", 9495);
        ASSERT_TRUE(server->Started && client->Started);
        ASSERT_TRUE(StepUntil([&] { return client->World->Run([] { return Player::My() != nullptr; }); }, 1200));
        Engine::GameObject* drain = client->World->Run([] { return Engine::Object::Instantiate("Spells/Lifedrain"); });
        Step(1);
        client->World->Run([&] {
            link = drain->GetComponentInChildren<LinkRenderer>(true);
            line = link ? link->lineRenderer.Get() : nullptr;
        });
        ASSERT_TRUE(link && line);
    }
    bool NearTo(const Vector3& a, const Vector3& b) const { return (a - b).magnitude() < Near; }
};

TEST_F(LinkMatch, OnlyAClientsTethersHaveTheLivingLine) {
    server->World->Run([] {
        Engine::GameObject* drain = Engine::Object::Instantiate("Spells/Lifedrain");
        EXPECT_EQ(drain->GetComponentInChildren<LinkRenderer>(true), nullptr);
    });
    client->World->Run([&] { EXPECT_FALSE(line->enabled()) << "hidden until shown"; });
}

TEST_F(LinkMatch, TheLineShowsAfterItsDelayAndStaysHiddenWhenSwitchedOffWithinIt) {
    client->World->Run([&] { link->Active(true); });
    client->World->Run([&] { EXPECT_FALSE(line->enabled()); });
    Step(2);
    client->World->Run([&] {
        EXPECT_TRUE(line->enabled());
        link->Active(false);
        EXPECT_FALSE(line->enabled()) << "off at once";
        link->Active(true);
        link->Active(false);
    });
    Step(3);
    client->World->Run([&] { EXPECT_FALSE(line->enabled()); });
}

TEST_F(LinkMatch, FlatCurvesDrawAStraightLineAndTheWiggleIsAmplitudeTimesDynamicTurnedAlongTheLink) {
    client->World->Run([&] {
        const int nodes = link->NodeCount();
        ASSERT_GT(nodes, 4);
        link->_X_amplitude = Engine::AnimationCurve::Constant(0, 1, 0);
        link->_Y_amplitude = Engine::AnimationCurve::Constant(0, 1, 0);
        link->UpdateCornersPosition({1, 0, 0}, {1, 0, 10});
        ASSERT_EQ(line->positionCount(), nodes);
        for (int i = 0; i < nodes; ++i) {
            EXPECT_TRUE(NearTo(line->GetPosition(i), {1, 0, 10.0F * static_cast<float>(i) / (nodes - 1)})) << i;
        }
        // Sideways by the dynamic curve at the point's share plus the phase; along x the link runs, so the
        // local sideways axis is the world's -z.
        link->_X_amplitude = Engine::AnimationCurve::Constant(0, 1, 2);
        link->_X_dynamic = Engine::AnimationCurve::Linear(0, 0, 1, 1);
        link->Phase(0.25F);
        link->UpdateCornersPosition({0, 0, 0}, {10, 0, 0});
        const int i = 3;
        const float t = static_cast<float>(i) / (nodes - 1);
        const float phase = std::fmod(0.25F + t, 1.0F);
        const Vector3 straight{10.0F * t, 0, 0};
        const Vector3 turned = Engine::Quaternion::LookRotation({1, 0, 0}, Vector3::up) * Vector3{2 * phase, 0, 0};
        EXPECT_TRUE(NearTo(line->GetPosition(i), straight + turned));
        EXPECT_TRUE(NearTo(turned, {0, 0, -2 * phase}));
        // Both ends at one point: no direction, every point there, the wiggle unturned.
        link->UpdateCornersPosition({4, 1, 4}, {4, 1, 4});
        EXPECT_TRUE(NearTo(line->GetPosition(i), Vector3{4, 1, 4} + Vector3{2 * phase, 0, 0}));
    });
}

TEST_F(LinkMatch, ThePhaseRunsPastOneForOneFrameThenRestarts) {
    client->World->Run([&] {
        link->_speed = 0.6F; // 0.03 a frame
        link->Phase(0.99F);
        link->Active(true);
    });
    Step(1);
    client->World->Run([&] { EXPECT_NEAR(link->Phase(), 1.02F, Near); });
    Step(1);
    client->World->Run([&] { EXPECT_NEAR(link->Phase(), 0.03F, Near); });
}

} // namespace
} // namespace VT::Gameplay::View
