/*
 * Follows the ring clock from the server's schedule to what clients hear and count down. Begin
 * starts a match, spawns the zone either before the users join or once the fight is on, and then
 * records the server's falls with their game time and the first client's calls in order. The tests
 * check those records against times worked out from the two duration lists given to Rings, or
 * steer the server's clock by hand and see whether the client follows. The last ones cover a level
 * hook bound to one ring and a material's emission blend.
 */
#include "match/arena/RingHexSystemModel.h"

#include "data/records/ArenaRecords.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "match/arena/RingHexHooks.h"
#include "match/session/BenchmarkGameMode.h"
#include "match/session/GameModeTeam.h"
#include "match/session/SessionServices.h"
#include "testing/match/ArenaMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace VT::ArenaTest {
namespace {

using Engine::Testing::Peer;

// Builds ring data from two lists: the wait before each ring falls and the time each fall lasts.
// The progress list gets one entry more than there are rings, so two rings give {0, 1, 2}.
std::shared_ptr<DataContainers::RingHexSystemData> Rings(std::vector<float> fallIn, std::vector<float> fallFor) {
    auto data = std::make_shared<DataContainers::RingHexSystemData>();
    std::vector<float> heights{0};
    for (std::size_t i = 0; i < fallIn.size(); ++i) {
        heights.push_back(static_cast<float>(i + 1));
    }
    // The lists are moved out only here, after the loop has read the size of fallIn.
    data->GroundFallTime = std::move(fallIn);
    data->TimesChangeState = std::move(fallFor);
    data->StageProgress = std::move(heights);
    return data;
}

struct RingClockTest : ArenaMatch {
    Peer* first = nullptr;
    RingHexSystemModel* rings = nullptr;
    // The server's falls: ring and game time.
    std::vector<std::pair<int, float>> falls;
    // The first client's calls, in order.
    std::vector<std::string> seen;
    float inProgressAt = 0;

    void Begin(std::shared_ptr<DataContainers::RingHexSystemData> data, bool spawnInProgress = false) {
        ringData = std::move(data);
        StartMatch();
        if (!spawnInProgress) {
            rings = SpawnZone();
        }
        first = &Join("u1");
        Join("u2");
        ASSERT_TRUE(harness->StepUntil(
            [&] { return server->Run([&] { return session->State.Get() == GameSessionState::InProgress; }); }, 900));
        inProgressAt = server->Run([] { return Engine::Time::time(); });
        if (spawnInProgress) {
            rings = SpawnZone();
        }
        // Subscribing this late misses nothing: with the lists used here the first fall is at
        // least 3 s away.
        server->Run([&] {
            rings->OnGroundFall.Subscribe(
                [this](std::int32_t ring, std::int32_t) { falls.emplace_back(ring, Engine::Time::time()); });
        });
        harness->Step(3);
        first->Run([&] {
            RingHexSystemModel* local = RingHexSystemModel::Instance();
            ASSERT_NE(local, nullptr);
            local->OnPlayZoneFall.Subscribe([this] { seen.push_back("fall"); });
            local->OnStartEndTime.Subscribe([this] { seen.push_back("end"); });
            local->OnStopZoneFall.Subscribe([this] { seen.push_back("stop"); });
        });
    }
    RingHexSystemModel* ClientRings() {
        return first->Run([] { return RingHexSystemModel::Instance(); });
    }
    // Rounds up to whole frames of 1/60 s, so at least the asked time passes.
    void Seconds(float seconds) { harness->Step(static_cast<int>(std::ceil(seconds * 60.0F))); }
};

TEST_F(RingClockTest, RingsFallOnTheScheduleAndClientsHearEachStepInOrder) {
    struct Case {
        const char* name;
        std::vector<float> fallIn;
        std::vector<float> fallFor;
        bool throughPreStart;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases{
        {"one ring", {2}, {1}, true, {"fall"}},
        {"two rings", {2, 1.5F}, {1, 1}, true, {"fall", "end", "end", "stop", "fall"}},
        {"three rings", {2, 1.5F, 1}, {1, 1, 1}, true, {"fall", "end", "stop", "fall", "end", "end", "stop", "fall"}},
        {"no start wait", {2, 1.5F}, {1, 1}, false, {"fall", "end", "end", "stop", "fall"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Begin(Rings(c.fallIn, c.fallFor), !c.throughPreStart);
        // With the start wait the first countdown starts 4 s into the fight; without it, from the set-up 1 s
        // after the clock started.
        float at = inProgressAt + (c.throughPreStart ? 4.0F : 1.0F);
        std::vector<float> expected;
        for (std::size_t i = 0; i < c.fallIn.size(); ++i) {
            // A ring falls when its wait is over, and the next wait starts when that fall ends.
            // For waits {2, 1.5} and falls {1, 1} behind the 4 s start, rings go at 4 + 2 = 6 s
            // and 6 + 1 + 1.5 = 8.5 s.
            at += c.fallIn[i];
            expected.push_back(at);
            at += c.fallFor[i];
        }
        // Starts as true so that a run without a sample fails the check below. It is then read on
        // the frames with one ring down.
        bool tooSmallAfterFirst = true;
        while (falls.size() < c.fallIn.size() && server->Run([] { return Engine::Time::time(); }) < at + 5) {
            harness->Step(1);
            if (falls.size() == 1) {
                tooSmallAfterFirst = server->Run([&] { return rings->IsCircleTooSmall(); });
            }
        }
        ASSERT_EQ(falls.size(), c.fallIn.size());
        // Lateness adds up, so the tolerance grows: 0.15 s for ring 0, 0.25 s for ring 1, 0.35 s
        // for ring 2.
        for (std::size_t i = 0; i < falls.size(); ++i) {
            EXPECT_EQ(falls[i].first, static_cast<int>(i));
            // Each step of the clock may end a frame or two after its time.
            EXPECT_NEAR(falls[i].second, expected[i], 0.05F + 0.1F * static_cast<float>(i + 1)) << "ring " << i;
        }
        EXPECT_FALSE(tooSmallAfterFirst) << "one ring down is not yet too small";
        EXPECT_EQ(server->Run([&] { return rings->IsCircleTooSmall(); }), c.fallIn.size() > 1);
        Seconds(c.fallFor.back() + 3);
        EXPECT_EQ(falls.size(), c.fallIn.size()) << "nothing after the last ring";
        EXPECT_EQ(seen, c.calls);
        server->Run([&] {
            EXPECT_TRUE(rings->IsReductionRing.Get()) << "the last fall never ends";
            EXPECT_FLOAT_EQ(rings->RemainTime(), 0);
        });
        EXPECT_EQ(first->Run([&] { return ClientRings()->GetCurrentGround(); }), static_cast<int>(c.fallIn.size()));
        // The records and the match outlast one pass of the loop, so both go before Begin runs
        // again.
        falls.clear();
        seen.clear();
        harness.reset();
    }
}

TEST_F(RingClockTest, ClientsAdoptTheServersCountdownByTheThreeRules) {
    Begin(Rings({30, 30}, {5, 5}));
    // 4 s of start wait and 2 s of a 30 s countdown, so no ring falls while the cases run.
    Seconds(6);
    RingHexSystemModel* local = ClientRings();
    struct Case {
        const char* rule;
        float offset;
        bool zero;
        bool adopted;
    };
    // Offsets are in seconds left: more time than the server is adopted, and so is 2.5 s less or a
    // count of zero, but 1 s less is kept.
    for (const Case& c : {Case{"ahead of the server", 0.5F, false, true}, Case{"2 s behind", -2.5F, false, true},
                          Case{"counted out early, as after a lost call", 0, true, true},
                          Case{"a little behind", -1.0F, false, false}}) {
        const auto [synced, kept] = first->Run([&] {
            const float value = local->RemainSyncTime();
            local->_remainTime = c.zero ? 0.0F : value + c.offset;
            return std::pair{value, local->_remainTime};
        });
        harness->Step(1);
        const float frame = 1.0F / 60.0F;
        const float now = first->Run([&] { return local->RemainTime(); });
        // One frame has been counted down since the values were taken. The tolerance of 0.001 is
        // well under a frame's 0.017, so a frame counted twice or not at all would show.
        EXPECT_NEAR(now, (c.adopted ? synced : kept) - frame, 1e-3F) << c.rule;
        first->Run([&] { local->_remainTime = local->RemainSyncTime(); });
    }
}

TEST_F(RingClockTest, TheServerTogglesItsClockAndAClientOnlyWithDeveloperCommands) {
    Begin(Rings({30}, {5}));
    std::vector<bool> toggles;
    server->Run([&] {
        rings->OnToggle.Subscribe([&](bool on) { toggles.push_back(on); });
        rings->ToggleHexSystem();
        EXPECT_FALSE(rings->isActiveAndEnabled()) << "a clock that is off does not run";
        rings->ToggleHexSystem();
    });
    EXPECT_EQ(toggles, (std::vector<bool>{false, true}));
    EXPECT_TRUE(server->Run([&] { return rings->isActiveAndEnabled(); }));

    // The refused try comes first, while the clock is still on: it has to stay on then and go off
    // with the permission, hence Active equals !allowed.
    for (bool allowed : {false, true}) {
        server->Run([&] { MatchServices::Current().AllowDeveloperCommands = allowed; });
        first->Run([&] { ClientRings()->ToggleHexSystem(); });
        harness->Step(3);
        EXPECT_EQ(server->Run([&] { return rings->Active(); }), !allowed) << "allowed " << allowed;
        EXPECT_EQ(first->Run([&] { return ClientRings()->Active(); }), !allowed) << "allowed " << allowed;
    }
}

TEST_F(RingClockTest, TheModesHearEachFallAndTheBenchmarkSwitchesTheClockOff) {
    Begin(Rings({2, 30}, {1, 1}));
    std::vector<std::pair<int, int>> heard;
    server->Run([&] {
        RingGroundFall().Subscribe([&](std::int32_t ring, std::int32_t count) { heard.emplace_back(ring, count); });
    });
    // Ring 0 falls at 4 + 2 = 6 s. The next would be due at 6 + 1 + 30 = 37 s, which the 40 s
    // waited further down would pass.
    Seconds(7);
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{0, 2}}));
    server->Run([&] {
        ASSERT_TRUE(BenchmarkGameMode::DisableRingSystem());
        BenchmarkGameMode::DisableRingSystem()();
        EXPECT_FALSE(rings->Active());
        BenchmarkGameMode::DisableRingSystem()();
        EXPECT_FALSE(rings->Active()) << "off stays off";
    });
    Seconds(40);
    EXPECT_EQ(heard.size(), 1U) << "no ring falls once the clock is off";
    EXPECT_FALSE(first->Run([&] { return ClientRings()->Active(); }));
    // The subscription refers to a local of this test, so it has to go before the test returns.
    server->Run([&] { RingGroundFall().Clear(); });
}

TEST_F(RingClockTest, TheTutorialSetsTheRingAndItsCountdownDirectly) {
    Begin(Rings({30, 20, 10}, {5, 5, 5}));
    server->Run([&] { rings->ForceSetGround(1); });
    harness->Step(3);
    ASSERT_EQ(falls.size(), 1U);
    EXPECT_EQ(falls[0].first, 1);
    server->Run([&] {
        EXPECT_EQ(rings->GetCurrentGround(), 2);
        // Ring 1 was forced down, so ring 2 is next and its wait is the third entry, 10.
        EXPECT_NEAR(rings->RemainTime(), 10, 0.1F) << "the next ring's countdown";
    });
    EXPECT_NEAR(first->Run([&] { return ClientRings()->RemainTime(); }), 10, 0.1F);

    // Ending a fall by hand: the stop reaches the clients and the countdown is the one given.
    seen.clear();
    server->Run([&] { rings->Set(1, 7, 7, true); });
    harness->Step(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"end", "stop"}));
    server->Run([&] {
        EXPECT_FALSE(rings->IsReductionRing.Get());
        EXPECT_NEAR(rings->RemainTime(), 7, 0.1F);
        EXPECT_FLOAT_EQ(rings->CurrentMaxTime(), 7);
    });
}

TEST_F(RingClockTest, ALevelHookFiresWhenItsRingStartsToFallOnTheServerOnly) {
    Begin(Rings({1, 1, 1}, {1, 1, 1}));
    std::vector<std::string> fired;
    for (Peer* peer : {server, first}) {
        // The name is captured by value because the hook fires after the loop has ended.
        peer->Run([&, name = peer->Name()] {
            auto* hook = Engine::GameObject::Create("Hook").AddComponent<EventOnHexSystem>();
            hook->_hexIndex = 1;
            hook->_onGroundFallEvent.Subscribe([&fired, name] { fired.push_back(name); });
        });
    }
    // 4 s of start wait, three rings of 1 + 1 s and 1 s to spare.
    Seconds(4 + 6 + 1);
    EXPECT_EQ(falls.size(), 3U);
    // Equality with a one-entry list also rules out a second firing.
    EXPECT_EQ(fired, std::vector<std::string>{server->Name()});
}

TEST_F(RingClockTest, AnEmissionBlendStopsShortOfItsTarget) {
    StartMatch();
    server->Run([] {
        auto* renderer = Engine::GameObject::Create("Glow").AddComponent<Engine::MeshRenderer>();
        renderer->setMaterial(std::make_shared<Engine::Material>());
        renderer->material()->SetFloat(EmissionSetter::EmissionProperty, 0);
        auto* setter = renderer->gameObject().AddComponent<EmissionSetter>();
        setter->_renderer = renderer;
        setter->SetEmission(1);
    });
    std::vector<float> values;
    for (int frame = 0; frame < 40; ++frame) {
        values.push_back(server->Run([] {
            return Engine::Object::FindObjectOfType<Engine::MeshRenderer>()->material()->GetFloat(
                EmissionSetter::EmissionProperty);
        }));
        harness->Step(1);
    }
    // Equal neighbours pass, so the blend may stand still but not go back.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_LT(values.back(), 1.0F) << "the target itself is never written";
    EXPECT_GT(values.back(), 0.9F);
}

} // namespace
} // namespace VT::ArenaTest
