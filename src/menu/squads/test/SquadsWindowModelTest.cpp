/*
 * Drives the squads window's model with real squad and matchmaking state and checks what it
 * answers, relays or sends. The fixture adds the model after the base has built the application
 * and its backend. Tests then write a squad, a search state, a pause or a profile field and look
 * at the listeners' records or at the requests the backend received. Time moves only through the
 * runtime's frames, so timer results follow from frame count times frame length. The last test
 * needs no backend and runs a squad slot's model on a runtime of its own.
 */
#include "menu/squads/SquadsWindowModel.h"

#include "engine/core/Application.h"
#include "menu/squads/test/SquadsFixture.h"
#include "profile/model/ShortProfileModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using namespace MainMenuClasses::Model::SquadsWindowClasses;
using St = MatchmakingState;
using Testing::Dt;
using Testing::MakeSquad;
using Testing::Set;

// The window's model beside the squad state, with what its listeners heard kept past the model, which reports
// the search's end when it goes.
struct SquadsWindowModelTest : Testing::SquadsFixture {
    // Members rather than locals of a test, because the listeners still write here during
    // TearDown, when the test body's locals are gone.
    std::vector<double> reported;
    std::vector<MatchmakingState> states;
    SquadsWindowModel* model = nullptr;

    void SetUp() override {
        SquadsFixture::SetUp();
        model = Engine::GameObject::Create("SquadsWindow").AddComponent<SquadsWindowModel>();
        runtime.RunFrames(2, Dt);
    }
    void TearDown() override {
        // The model goes first, while the matchmaking state and the backend it works with still
        // stand.
        Engine::Object::DestroyImmediate(&model->gameObject());
        SquadsFixture::TearDown();
    }
    std::size_t ReadinessRequests() { return RequestsTo("/squad/v1/readiness"); }
};

TEST_F(SquadsWindowModelTest, TheTeamSearchRunsTheTimerOnCompletedSeconds) {
    model->OnSearchTimeUpdate().Subscribe({[&](TimeSpan t) { reported.push_back(t.TotalSeconds()); }});
    model->OnMatchmakingStateChanged().Subscribe({[&](St s) { states.push_back(s); }});

    // Another mode's search is not the window's.
    matchmaking->GameMode = 0;
    // The mode is stored before the state, so the change is raised with mode 0 already in place.
    matchmaking->State(St::Preparing);
    // Five frames of 0.5 s make 2.5 s, enough for several reports had a timer started.
    runtime.RunFrames(5, 0.5F);
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(states.empty());
    // Ended while the mode is still 0, so this None goes unheard too and the list compared below
    // begins with Preparing.
    matchmaking->State(St::None);

    matchmaking->GameMode = 1;
    matchmaking->State(St::Preparing);
    matchmaking->State(St::SearchRequested);
    matchmaking->State(St::Searching);
    // 25 frames of 0.1 s are 2.5 s: zero at the start, then 1 and 2 as those seconds complete; the
    // open half second is not reported. Three search states in a row must not start three timers.
    runtime.RunFrames(25, 0.1F);
    EXPECT_EQ(reported, (std::vector<double>{0, 1, 2})) << "one timer, first report zero";
    matchmaking->State(St::Placing);
    runtime.RunFrames(6, 0.5F);
    EXPECT_EQ(reported.size(), 3U) << "placing stops it";
    EXPECT_EQ(states, (std::vector<St>{St::Preparing, St::SearchRequested, St::Searching, St::Placing}));

    // A second Preparing restarts from zero; closing the window stops it.
    matchmaking->State(St::Preparing);
    // 1.5 s after the restart the last completed second is 1, not a continuation of the earlier 2.
    runtime.RunFrames(15, 0.1F);
    EXPECT_EQ(reported.back(), 1);
    matchmaking->State(St::SearchRequested);
    matchmaking->State(St::Preparing);
    // Zero is reported by the state change itself, with no frame run in between.
    EXPECT_EQ(reported.back(), 0);
    model->OnClose();
    runtime.RunFrames(6, 0.5F);
    EXPECT_EQ(reported.back(), 0);
}

TEST_F(SquadsWindowModelTest, AnswersComeFromTheSquadStateWhenAsked) {
    SquadPlayerModel& slot = *Engine::GameObject::Create("Slot").AddComponent<SquadPlayerModel>();
    FriendModel& entry = *Engine::GameObject::Create("Friend").AddComponent<FriendModel>();
    auto friendProfile = std::make_shared<ShortProfileModel>();
    friendProfile->UserId = "a";
    entry.SetData(friendProfile);

    EXPECT_EQ(model->GetCurrentSquad(), nullptr);
    EXPECT_FALSE(model->CurrentPlayerIsReady());
    EXPECT_FALSE(model->IsSquadFull());
    EXPECT_FALSE(model->CurrentPlayerIsAloneAndLeader());
    EXPECT_FALSE(slot.GetCurrentIsLeader()) << "a slot without a squad has no leader";
    EXPECT_TRUE(entry.GetCurrentIsLeader()) << "a player alone may invite";
    EXPECT_FALSE(entry.PlayerInSquad());
    EXPECT_EQ(entry.GetStatus(), PlayerStatus::Offline);

    // With no leader named, MakeSquad makes the first player the leader, here "me" and in the
    // three-player squad below "a".
    squad->SetCurrentSquad(MakeSquad({"me"}), "me");
    EXPECT_TRUE(model->CurrentPlayerIsAloneAndLeader());
    EXPECT_TRUE(slot.GetCurrentIsLeader());
    // The slot and the friend entry get no new data as the squad changes; their answers must
    // follow the squad alone.
    squad->SetCurrentSquad(MakeSquad({"me", "a"}, {"ME"}), "me");
    EXPECT_FALSE(model->CurrentPlayerIsAloneAndLeader());
    EXPECT_FALSE(model->CurrentPlayerIsReady()) << "the own readiness test keeps letter case";
    EXPECT_TRUE(entry.PlayerInSquad());
    EXPECT_FALSE(model->IsSquadFull());
    squad->SetCurrentSquad(MakeSquad({"a", "me", "b"}, {"me"}), "me");
    EXPECT_TRUE(model->CurrentPlayerIsReady());
    EXPECT_TRUE(model->IsSquadFull());
    EXPECT_FALSE(slot.GetCurrentIsLeader());
    EXPECT_FALSE(entry.GetCurrentIsLeader());
}

TEST_F(SquadsWindowModelTest, APauseWhileReadyWithdrawsReadinessOnce) {
    squad->SetCurrentSquad(MakeSquad({"me", "a"}, {"a"}), "me");
    backend.ClearRequests();
    Engine::Application::NotifyPause(true);
    runtime.RunFrames(3, Dt);
    EXPECT_EQ(ReadinessRequests(), 0U) << "not ready: nothing to withdraw";

    squad->SetCurrentSquad(MakeSquad({"me", "a"}, {"me", "a"}), "me");
    Engine::Application::NotifyPause(false);
    ASSERT_EQ(ReadinessRequests(), 0U) << "a return changes nothing";
    Engine::Application::NotifyPause(true);
    ASSERT_TRUE(Testing::RunFramesUntil(
        runtime, [&] { return ReadinessRequests() == 1; }, 20, 0.0));
    // Further frames after the first request arrived, so that a second one would be counted as
    // well.
    runtime.RunFrames(3, Dt);
    const auto all = backend.Requests();
    // The wait above has already proved that a request with this prefix exists, so the iterator
    // can be dereferenced.
    const auto readiness = std::find_if(
        all.begin(), all.end(), [](const BackendRequest& r) { return r.Target.starts_with("/squad/v1/readiness"); });
    EXPECT_EQ(ReadinessRequests(), 1U);
    EXPECT_NE(readiness->Body.find(R"("ready":false)"), std::string::npos) << readiness->Body;
}

TEST_F(SquadsWindowModelTest, OwnChangesAreRelayedOnlyWhenTheyChange) {
    std::vector<std::string> heard;
    model->OnPlayerNicknameChanged().Subscribe({[&](const std::string& n) { heard.push_back("nick " + n); }});
    model->OnPlayerAvatarChanged().Subscribe({[&](std::int32_t a) { heard.push_back("avatar " + std::to_string(a)); }});
    model->OnActiveCardsSetChanged().Subscribe({[&] { heard.emplace_back("set"); }});
    // Storing the value a field already holds must raise nothing.
    Set(me->Nickname(), me->Nickname().Value());
    Set(me->AvatarId(), me->AvatarId().Value());
    EXPECT_TRUE(heard.empty());
    Set(me->Nickname(), std::string("Zed"));
    Set(me->AvatarId(), 4);
    Set(me->ActiveSetIndex(), 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"nick Zed", "avatar 4", "set"}));
}

TEST(SquadMemberModel, KeepsTheLastAvatarAndNicknameGiven) {
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    SquadPlayerModel& slot = *Engine::GameObject::Create("Slot").AddComponent<SquadPlayerModel>();
    auto profile = std::make_shared<ShortProfileModel>();
    profile->Nickname = "Ann";
    profile->AvatarId = 3;
    // Level is counted from zero, so a stored 0 is shown as "1".
    profile->Level = 0;
    slot.SetData(profile);
    EXPECT_EQ(slot.GetLevel(), "1") << "levels are shown from 1";
    slot.SetNickname("Bea");
    // Null clears the profile itself, while the nickname set by hand and the avatar 3 from the
    // earlier profile stay.
    slot.SetData(nullptr);
    EXPECT_EQ(slot.GetNickname(), "Bea") << "none leaves the shown values";
    EXPECT_EQ(slot.AvatarId, 3);
    EXPECT_EQ(slot.GetData(), nullptr);
}

} // namespace
} // namespace VT
