/*
 * Exercises arena geometry queries and the receiving side of two synchronisers inside a server
 * world. The cases set component state directly and call the method under test, so no network
 * traffic is needed to reach an edge value. Walls come from one helper whose layer matches the
 * detector's mask. The expected numbers follow from the box sizes, thresholds and frame time used
 * in each case.
 */
#include "match/arena/NearestPosition.h"
#include "match/arena/SyncRigidbody.h"
#include "match/arena/SyncTransform.h"
#include "match/arena/WallDetector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/WorldHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace VT {
namespace {

using Engine::Quaternion;
using Engine::Vector3;

// A game object takes the layer's number while the detector takes a bit mask, here 1 << 19 =
// 524288. Deriving one from the other keeps the walls built below visible to the detector.
constexpr int WallLayer = 19;
constexpr int WallMask = 1 << WallLayer;

struct ArenaQueriesTest : ::testing::Test {
    Engine::Testing::WorldHarness harness;
    // Initialised from harness, so it has to stay declared after it: members are constructed in
    // declaration order.
    Engine::Testing::Peer& peer = harness.StartServer();

    // Passes on exactly what Run returns, and decltype(auto) keeps a reference a reference.
    template <class F> decltype(auto) In(F&& call) { return peer.Run(std::forward<F>(call)); }
    // Knows no peer itself, so the tests call it inside In. The size is the full edge length:
    // centre 30 with size 12 along x puts the faces at 24 and 36.
    static void Wall(const Vector3& centre, const Vector3& size) {
        Engine::GameObject& wall = Engine::GameObject::Create("Wall");
        wall.setLayer(WallLayer);
        wall.transform().setPosition(centre);
        wall.AddComponent<Engine::BoxCollider>()->setSize(size);
    }
};

// The snaps happen only strictly past each threshold: at the edge and one representable step inside it the
// body keeps its own state, one step beyond it jumps.
TEST_F(ArenaQueriesTest, ABodyStateSnapsOnlyPastTheDriftAndAlwaysTakesTheVelocities) {
    In([&] {
        const Quaternion twoDegrees = Quaternion::AngleAxis(2.0F, Vector3::up);
        // The rotations next to it on either side, a step of w, the finest turn the angle between rotations tells
        // apart (no rotation measures exactly 2 degrees).
        const auto turnedBy = [&](float towardsW) {
            // A larger w means a smaller angle, because w is the cosine of half the angle.
            // Stepping towards 2 therefore gives the rotation just below two degrees, and stepping
            // towards 0 the one just above. The y part is computed from w to keep the quaternion
            // at unit length.
            const float w = std::nextafter(twoDegrees.w, towardsW);
            return Quaternion{0, std::sqrt(1 - w * w), 0, w};
        };
        // Measured with Quaternion::Angle, so rounding is already included; a literal 2 would not
        // land exactly on the threshold in the last case.
        const float twoDegreesMeasured = Quaternion::Angle(Quaternion::identity, twoDegrees);
        struct Case {
            float distance;
            Quaternion rotation;
            // Empty keeps the component's own default angle.
            std::optional<float> snapAngle;
            bool moved;
            bool turned;
        };
        for (const Case& c : {
                 Case{1.9F, Quaternion::AngleAxis(1.9F, Vector3::up), {}, false, false},
                 Case{2.1F, Quaternion::AngleAxis(2.5F, Vector3::up), {}, true, true},
                 Case{std::nextafter(2.0F, 0.0F), turnedBy(2.0F), {}, false, false},
                 Case{2.0F, twoDegrees, {}, false, false},
                 Case{std::nextafter(2.0F, 3.0F), turnedBy(0.0F), {}, true, true},
                 // A threshold exactly at the measured angle keeps that rotation too.
                 Case{1.0F, twoDegrees, twoDegreesMeasured, false, false},
             }) {
            SCOPED_TRACE(testing::Message() << "distance " << c.distance << " angle "
                                            << Quaternion::Angle(Quaternion::identity, c.rotation));
            Engine::GameObject& object = Engine::GameObject::Create("Body");
            object.AddComponent<Engine::Rigidbody>()->setUseGravity(false);
            auto* sync = object.AddComponent<SyncRigidbody>();
            EXPECT_FLOAT_EQ(sync->PositionSnapDistance, 2.0F);
            EXPECT_FLOAT_EQ(sync->RotationSnapAngle, 2.0F);
            sync->RotationSnapAngle = c.snapAngle.value_or(sync->RotationSnapAngle);
            sync->ApplyData({c.distance, 0, 0}, c.rotation, {1, 0, 0}, {0, 2, 0});
            // Exact comparison works because a snap writes the given distance unchanged, and no
            // case uses 0, where the body starts.
            EXPECT_EQ(object.transform().position().x == c.distance, c.moved);
            // A body that kept its rotation measures 0 degrees and a snapped one a little over 2,
            // so 1 degree separates them clearly.
            EXPECT_EQ(Quaternion::Angle(object.transform().rotation(), Quaternion::identity) > 1.0F, c.turned);
            EXPECT_FLOAT_EQ(object.GetComponent<Engine::Rigidbody>()->velocity().x, 1);
            EXPECT_FLOAT_EQ(object.GetComponent<Engine::Rigidbody>()->angularVelocity().y, 2);
        }
    });
}

TEST_F(ArenaQueriesTest, FreeSpaceIsFoundOutsideWallsAndTheSearchEnds) {
    In([&] {
        // The first wall spans -1 to 1 along x, the second 24 to 36. The first is thin enough to
        // leave on either side, while the middle of the second lies 6 m from each side face.
        Wall({0, 0, 0}, {2, 2, 2});
        Wall({30, 0, 0}, {12, 2, 12});
        WallDetector detector(WallMask, 10, 1);
        const Vector3 open = detector.GetFreeSpace({-20, 0, -20}, {-10, 0, -10});
        EXPECT_EQ(open, (Vector3{-10, 0, -10})) << "open ground";
        // The target lies inside the thin wall, 0.3 m from its face at x = 1. The result has to
        // come out there, beyond 1 + 1 = 2, although the cast starts on the opposite side.
        const Vector3 outOfThin = detector.GetFreeSpace({-10, 0, 0}, {0.7F, 0, 0});
        EXPECT_GE(outOfThin.x, 2.0F) << "at least SearchRadius outside the nearer face";
        const Vector3 outOfThick = detector.GetFreeSpace({20, 0, 0}, {30, 0, 0});
        EXPECT_NEAR(outOfThick.x, 24 - 1.1F, 0.5F) << "back towards the cast point";
    });
}

TEST_F(ArenaQueriesTest, ThePushBetweenTwoCloseWallsStopsAfterBoundedRoundsAndABadStepIsRefused) {
    In([&] {
        // The inner faces are at -0.7 and 0.7, a gap of 1.4 m. With a search radius of 1 no point
        // between them is a full radius from both, so each push away from one wall leads towards
        // the other.
        Wall({-1.2F, 0, 0}, {1, 2, 10});
        Wall({1.2F, 0, 0}, {1, 2, 10});
        WallDetector detector(WallMask, 15, 1);
        const Vector3 found = detector.GetFreeSpace({0, 0, -10}, {0, 0, 0});
        EXPECT_TRUE(std::isfinite(found.x)) << "returned at all";
        // The capture has to exist before the constructor runs, since the error is logged there.
        Engine::LogCapture log;
        WallDetector bad(WallMask, 0, 1);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "step angle"));
        // The point is only 0.2 m from the face at 0.7 and still comes back unchanged: a refused
        // detector hands back its target.
        EXPECT_EQ(bad.GetFreeSpace({}, {0.5F, 0, 0}), (Vector3{0.5F, 0, 0}));
    });
}

TEST_F(ArenaQueriesTest, TheNearestPointOfAnOutlineIsOnItsBorderAtTheQuerysHeight) {
    In([&] {
        auto* outline = Engine::GameObject::Create("Outline").AddComponent<NearestPosition>();
        outline->transform().setPosition({10, 5, 0});
        // Corners are relative to the object, so in the world the square covers x from 8 to 12 and
        // z from -2 to 2. The object's height of 5 plays no part in the results.
        outline->positions = {{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}};
        struct Case {
            Vector3 query;
            Vector3 expected;
        };
        // A corner maps to itself. The inner point is 0.5 m from the side z = 2 but 1.5 m from x =
        // 12, so it moves outwards to z = 2. The outer point drops straight onto x = 12.
        for (const Case& c :
             {Case{{12, 1, 2}, {12, 1, 2}}, Case{{10.5F, 3, 1.5F}, {10.5F, 3, 2}}, Case{{20, 0, 0}, {12, 0, 0}}}) {
            const Vector3 got = outline->ClosestPointOnPolygon(c.query);
            EXPECT_NEAR(got.x, c.expected.x, 1e-4);
            EXPECT_FLOAT_EQ(got.y, c.expected.y);
            EXPECT_NEAR(got.z, c.expected.z, 1e-4);
        }
        // With no corners the result is zero at the query's height, without the object's own
        // offset of 10.
        outline->positions.clear();
        EXPECT_EQ(outline->ClosestPointOnPolygon({3, 4, 5}), (Vector3{0, 4, 0}));
    });
}

} // namespace
} // namespace VT

namespace VT {
namespace {

TEST_F(ArenaQueriesTest, AReceiverMovesTowardsTheNetworkPositionAsItsInterpolationSays) {
    harness.Step(1);
    In([&] {
        struct Case {
            const char* what;
            InterpolateOptions option;
            std::vector<Vector3> stored;
            Vector3 network;
            float expectedX;
        };
        // Movement starts at zero and the expected x is one frame of 1/60 s: at speed 6 that is 6
        // / 60 = 0.1 m, and the lerp covers the same share of a 1 m distance. In the estimated
        // case the stored positions span 1.8 m; 0.1 m a frame is 6 m/s, so they count as 0.3 s. A
        // distance of 20 m is crossed at once instead of at the fixed speed.
        const std::vector<Case> cases{
            {"a single snap", InterpolateOptions::Disabled, {{1, 0, 0}}, {1, 0, 0}, 1.0F},
            {"fixed speed", InterpolateOptions::FixedSpeed, {{1, 0, 0}}, {1, 0, 0}, 0.1F},
            {"lerp", InterpolateOptions::Lerp, {{1, 0, 0}}, {1, 0, 0}, 1.0F / 10.0F},
            {"one stored position shows no speed", InterpolateOptions::EstimatedSpeed, {{1, 0, 0}}, {1, 0, 0}, 0.0F},
            {"the span over the time it covers",
             InterpolateOptions::EstimatedSpeed,
             {{-0.8F, 0, 0}, {0.1F, 0, 0}, {1, 0, 0}},
             {1, 0, 0},
             0.1F},
            {"too far behind jumps", InterpolateOptions::FixedSpeed, {{20, 0, 0}}, {20, 0, 0}, 20.0F},
        };
        for (const Case& c : cases) {
            auto* sync = Engine::GameObject::Create("Synced").AddComponent<SyncTransform>();
            sync->_positionModel.InterpolateOption = c.option;
            sync->_positionModel.InterpolateMoveTowardsSpeed = 6.0F;
            sync->_positionModel.InterpolateLerpSpeed = 6.0F;
            sync->OldNetworkPositions.assign(c.stored.begin(), c.stored.end());
            sync->NetworkPosition = c.network;
            sync->UpdatedPositionAfterSerialization = false;
            EXPECT_NEAR(sync->UpdatePosition(Vector3::zero).x, c.expectedX, 2e-3) << c.what;
        }
    });
}

} // namespace
} // namespace VT
