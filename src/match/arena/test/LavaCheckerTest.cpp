/*
 * Checks how the height of the closing zone turns into a safe radius, which positions count as in
 * the zone, and how often followers hear of a change. The tests begin a match, spawn the zone on
 * the server, set its height by hand and step the world so that the checker and the followers see
 * it. The checker is reached through a static instance, so a zone must be spawned before its
 * radius is read.
 */
#include "match/arena/LavaChecker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/QualitySettings.h"
#include "engine/time/Time.h"
#include "match/arena/BaseLava.h"
#include "match/arena/RingHexSystemModel.h"
#include "testing/match/ArenaMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace VT::ArenaTest {
namespace {

using Engine::Vector3;

// Records each height it is told, with the game time.
class HeightFollower final : public LavaPositionChangedHandler {
public:
    std::vector<float> Reports;

protected:
    void OnChange(float newPos) override { Reports.push_back(newPos); }
};

struct LavaCheckerTest : ArenaMatch {
    RingHexSystemModel* rings = nullptr;
    BaseLava* lava = nullptr;

    void Begin() {
        StartMatch();
        rings = SpawnZone();
        // The lava sits on the same object as the ring model.
        lava = server->Run([&] { return rings->GetComponent<BaseLava>(); });
        harness->Step(2);
    }
    // Puts the server's zone at a height and lets the checker see it.
    void HeightOnServer(float height) {
        server->Run([&] { lava->Position(height); });
        harness->Step(6);
    }
};

TEST_F(LavaCheckerTest, TheSafeRadiusIsTheCurveOfTheHeightWithAMetreMoreAtOrBelowZero) {
    Begin();
    struct Case {
        float height;
        float radius;
    };
    // The curve falls evenly from 25 through 15 at height 1.5 to 5 at height 3. At zero and below
    // the extra metre makes it 26, while 0.001 is already back on the curve, at 25 - 0.0067.
    // Height 3 comes last because the checks after the loop need a radius of 5.
    for (const Case& c : {Case{1.5F, 15}, Case{0, 26}, Case{-0.5F, 26}, Case{0.001F, 24.9933F}, Case{3, 5}}) {
        HeightOnServer(c.height);
        EXPECT_NEAR(server->Run([] { return LavaChecker::Instance()->Radius(); }), c.radius, 1e-3F)
            << "height " << c.height;
    }
    server->Run([&] {
        LavaChecker* checker = LavaChecker::Instance();
        EXPECT_FLOAT_EQ(checker->SqrRadius(), 25);
        // (3, 4) on the ground is exactly 5 from the centre, while 2.99 gives about 4.994. With a
        // body's radius the sum counts: 4 + 1 reaches 5, 4 + 0.9 doesn't.
        EXPECT_TRUE(LavaChecker::InLava({3, 7, 4})) << "the rim is in the zone, whatever the height";
        EXPECT_FALSE(LavaChecker::InLava({2.99F, 0, 4}));
        EXPECT_TRUE(LavaChecker::InLava({0, 0, 4}, 1.0F)) << "a body that reaches the rim";
        EXPECT_FALSE(LavaChecker::InLava({0, 0, 4}, 0.9F));
        lava->TargetY = 1.5F;
        EXPECT_FLOAT_EQ(checker->GetSafeRadius(), 15) << "where the rise ends, not where it stands";
        EXPECT_FLOAT_EQ(checker->Radius(), 5);
    });
}

TEST_F(LavaCheckerTest, WithoutACheckerEveryPositionIsInTheZoneAndASecondCheckerGoes) {
    Begin();
    server->Run([&] {
        LavaChecker* first = LavaChecker::Instance();
        Engine::GameObject& extra = Engine::GameObject::Create("Second zone");
        extra.AddComponent<LavaChecker>();
        EXPECT_EQ(LavaChecker::Instance(), first);
        // The outcome is read in a second block, after a step in which the removal can take
        // effect.
        Engine::Object::Destroy(&rings->gameObject());
    });
    harness->Step(1);
    server->Run([] {
        EXPECT_EQ(LavaChecker::Instance(), nullptr);
        EXPECT_TRUE(LavaChecker::InLava({0, 0, 0}));
        EXPECT_TRUE(LavaChecker::InLava({0, 0, 0}, 0));
        EXPECT_TRUE(Engine::Object::FindObjectsOfType<LavaChecker>().empty()) << "the second one destroyed itself";
    });
}

TEST_F(LavaCheckerTest, FollowersReportAChangeAtOnceAndThenAtMostOncePerIntervalOfTheQualityLevel) {
    Begin();
    struct Case {
        int quality;
        float interval;
    };
    for (const Case& c : {Case{0, 0.05F}, Case{1, 0.03F}, Case{2, 0.001F}, Case{5, 0.001F}}) {
        HeightFollower* follower = server->Run([&] {
            // Set before the follower is added, so it finds this case's level whenever it reads
            // it.
            Engine::QualitySettings::SetQualityLevel(c.quality);
            return rings->gameObject().AddComponent<HeightFollower>();
        });
        harness->Step(1);
        // The report on the first frame goes into the baseline and so stays out of the rate
        // measured below.
        const std::size_t placed = server->Run([&] { return follower->Reports.size(); });
        EXPECT_GE(placed, 1U) << "the height on its first frame";
        EXPECT_FLOAT_EQ(server->Run([&] { return follower->TimeToUpdate(); }), c.interval);
        harness->Step(5);
        EXPECT_EQ(server->Run([&] { return follower->Reports.size(); }), placed) << "no change, no report";

        // The height changes every frame for 0.5 s of frames.
        const float frame = server->Run([] { return Engine::Time::deltaTime(); });
        const int frames = static_cast<int>(0.5F / frame);
        for (int i = 1; i <= frames; ++i) {
            // The height rises by 0.01 each frame, so there is a change to report in all of them
            // and a missing report is down to the interval.
            server->Run([&] { lava->Position(static_cast<float>(i) * 0.01F); });
            harness->Step(1);
            if (i == 1) {
                EXPECT_EQ(server->Run([&] { return follower->Reports.size(); }), placed + 1) << "the first at once";
            }
        }
        const std::size_t reports = server->Run([&] { return follower->Reports.size(); }) - placed;
        // At most one report a frame is counted on, so an interval of 0.001 s is taken as one
        // frame. At 60 frames a second that makes about 30 reports, against 10 for 0.05 s.
        const float perReport = std::max(c.interval, frame);
        EXPECT_NEAR(static_cast<float>(reports), 0.5F / perReport, 0.5F / perReport * 0.25F + 1)
            << "quality " << c.quality;
        // With this follower gone and the height back at 0, the next case's first 0.01 is a change
        // again.
        server->Run([&] { Engine::Object::Destroy(follower); });
        HeightOnServer(0);
    }
}

} // namespace
} // namespace VT::ArenaTest
