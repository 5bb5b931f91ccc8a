/*
 * Drives the login reward service with a fake server clock, a profile record and a fake gift
 * acceptance. A test edits the record, turns it into the current profile with Hold or Campaign,
 * and then asks the service. Registering a login day ends up as an operation in the recording
 * queue, which the test runs on the record itself, while claims go to the acceptance installed by
 * the constructor.
 */
#include "profile/services/LoginRewardService.h"

#include "profile/model/test/ProfileFixture.h"
#include "profile/operations/test/OperationTesting.h"
#include "profile/services/GiftAcceptance.h"
#include "profile/services/test/FakeGiftAcceptance.h"

#include "core/util/TimeUtils.h"
#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::ProfileTest {
namespace {

using Services::LoginRewardService;
using State = DataContainers::LoginReward::LoginRewardState;

struct LoginRewardServiceTest : ProfileFixture {
    Requests::Testing::StaticsReset statics;
    Requests::Testing::FakeServerClock serverClock;
    Requests::Testing::RecordingQueue queue;
    DataContainers::ProfileData record;
    std::shared_ptr<FakeAcceptance> acceptance = std::make_shared<FakeAcceptance>();
    LoginRewardService service;

    LoginRewardServiceTest() {
        Asset("DataContainers/Server/LoginRewardServerData", "VT.DataContainers.LoginReward.LoginRewardServerData",
              R"("ActionLengthDays": 7, "Rewards": [{"Id": "100001", "Amount": 50}, {"Id": "Knight"}, {"Id": "c"},
                  {"Id": "d"}, {"Id": "e"}, {"Id": "f"}, {"Id": "g"}])");
        // The skin record sets the second reward apart: claiming "Knight" raises the acquired
        // event, while the first reward, "100001", raises nothing.
        Asset("DataContainers/Server/Customization/Skins/Knight", "VT.DataContainers.Customization.SkinServerData",
              R"("Id": "Knight")");
        Services::GiftAcceptance::Install(acceptance);
        // An existing Profile component is reused. Hold calls through the instance without a
        // check, so one has to be there.
        if (!Profile::Instance()) {
            Engine::GameObject::Create("Profile").AddComponent<Profile>();
        }
    }
    // The acceptance is installed globally, so it is taken out again and later tests do not claim
    // through this fixture's fake.
    ~LoginRewardServiceTest() override { Services::GiftAcceptance::Install(nullptr); }

    // The profile model of the record, made anew.
    void Hold() {
        // The model is filled from the record at this point, so a test changes the record first
        // and calls this afterwards.
        auto model = std::make_shared<ProfileModel>();
        model->UpdateFrom(record);
        Profile::Instance()->CurrentProfile(model);
    }
    // Places the tutorial's end the given number of days before the fake server time. State 2
    // counts as finished; the first test passes 1 for an unfinished tutorial with the same date.
    void Campaign(double finishedDaysAgo, int tutorialState = 2) {
        record.Tutorial_Big_State = tutorialState;
        record.TutorialFinishingDate = TimeUtils::UtcToInnerTime(serverClock.now.AddDays(-finishedDaysAgo));
        Hold();
    }
};

TEST_F(LoginRewardServiceTest, TheCampaignRunsForItsDaysAfterTheTutorial) {
    Campaign(3, 1);
    EXPECT_FALSE(service.IsCampaignStarted());
    EXPECT_FALSE(service.GetCampaignRemainingTime());
    EXPECT_FALSE(service.IsCampaignEnded());
    EXPECT_FALSE(service.IsCampaignOn());

    Campaign(3);
    EXPECT_TRUE(service.IsCampaignStarted());
    // Seven campaign days less three gone leave four. With eight gone the remainder is minus one
    // day, so the time is not cut off at zero.
    EXPECT_EQ(service.GetCampaignRemainingTime(), TimeSpan::FromDays(4));
    EXPECT_TRUE(service.IsCampaignOn());
    Campaign(8);
    EXPECT_EQ(service.GetCampaignRemainingTime(), TimeSpan::FromDays(-1));
    EXPECT_TRUE(service.IsCampaignEnded());
    EXPECT_FALSE(service.IsCampaignOn());
    EXPECT_TRUE(service.IsReady());
}

TEST_F(LoginRewardServiceTest, ANewLoginDayStartsAtMidnight) {
    serverClock.now = DateTime(2024, 6, 2, 0, 1, 0, 0, DateTimeKind::Utc);
    struct Case {
        DateTime last;
        bool newDay;
    };
    // Just two minutes separate the first case's last date from now, yet midnight falls between
    // them, so elapsed time does not decide.
    for (const Case& c : {Case{DateTime(2024, 6, 1, 23, 59, 0, 0, DateTimeKind::Utc), true},
                          Case{DateTime(2024, 6, 2, 0, 1, 0, 0, DateTimeKind::Utc), false}}) {
        record.LastLrWindowShowDate = TimeUtils::UtcToInnerTime(c.last);
        Campaign(1);
        EXPECT_EQ(service.IsNewLoginRewardDay(), c.newDay) << TimeUtils::UtcToInnerTime(c.last);
        bool called = false;
        bool registered = false;
        auto op = service.RegisterNewLoginRewardDay([&](bool success) {
            called = true;
            registered = success;
        });
        if (!c.newDay) {
            EXPECT_TRUE(called && !registered) << "the same date twice reports false at once";
            EXPECT_TRUE(op->IsComplete());
            continue;
        }
        ASSERT_EQ(queue.Entries.size(), 1U) << "the day goes through the login count operation";
        // The recording queue holds the operation without running it, so the test runs it on the
        // record and checks the callback and the handle afterwards.
        Requests::Testing::OperationRuntime engine;
        EXPECT_TRUE(engine.Run(*queue.Entries[0].Operation, record));
        EXPECT_TRUE(called && registered);
        EXPECT_TRUE(op->Data());
    }
    record.LastLrWindowShowDate.clear();
    Campaign(1);
    EXPECT_FALSE(service.IsNewLoginRewardDay()) << "no day was ever registered";
}

TEST_F(LoginRewardServiceTest, RewardStatesFollowTheClaimedAndUnlockedDays) {
    struct Case {
        std::optional<int> acquired;
        int unlocked;
        std::vector<State> states;
    };
    const State A = State::Acquired, U = State::Unlocked, L = State::Locked;
    // Days count from zero: with day 2 claimed and day 3 unlocked, days 0 to 2 are acquired, 3 is
    // open and 4 to 6 stay locked. Without a claim, unlocked day 0 leaves the first reward open.
    for (const Case& c : {Case{2, 3, {A, A, A, U, L, L, L}}, Case{std::nullopt, 0, {U, L, L, L, L, L, L}}}) {
        record.AcquiredLoginRewardDay = c.acquired;
        record.UnlockedLoginRewardDay = c.unlocked;
        Hold();
        std::vector<State> states;
        for (const auto& [reward, state] : service.GetRewardsStatus()) {
            states.push_back(state);
        }
        EXPECT_EQ(states, c.states);
    }
}

TEST_F(LoginRewardServiceTest, OnlyASkinOrAvatarClaimIsRaised) {
    Hold();
    std::vector<std::string> raised;
    service.OnRewardAcquired() +=
        [&](const std::string& id, int day) { raised.push_back(id + "@" + std::to_string(day)); };
    const auto rewards = service.GetRewardsStatus();
    std::vector<bool> results;
    service.AcquireReward(rewards[0].first, 0, [&](bool success) { results.push_back(success); });
    service.AcquireReward(rewards[1].first, 1, [&](bool success) { results.push_back(success); });
    // A refused claim still reaches the acceptance, hence the three claims below, but it reports
    // false and raises no event.
    acceptance->succeed = false;
    service.AcquireReward(rewards[1].first, 2, [&](bool success) { results.push_back(success); });
    EXPECT_EQ(results, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(raised, (std::vector<std::string>{"Knight@1"}));
    ASSERT_EQ(acceptance->claims.size(), 3U);
    EXPECT_EQ(acceptance->claims[0].Gifts[0].GetId(), "100001");
    EXPECT_EQ(acceptance->claims[0].Gifts[0].GetCount(), 50);
    EXPECT_EQ(acceptance->claims[0].LoginRewardDayNumber, 0);

    Services::GiftAcceptance::Install(nullptr);
    bool standIn = true;
    EXPECT_TRUE(service.AcquireReward(rewards[1].first, 3, [&](bool success) { standIn = success; })->IsComplete());
    EXPECT_FALSE(standIn) << "the stand-in grants nothing and says so";
}

} // namespace
} // namespace VT::ProfileTest
