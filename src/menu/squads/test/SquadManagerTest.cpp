#include "menu/squads/SquadManager.h"

#include "menu/league/play/PlayInterfaces.h"
#include "menu/squads/test/SquadsFixture.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/model/SquadPlayerProfileModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using MainMenu::Squad::Model::ShortProfiles;
using MainMenu::Squad::Model::SquadManagerModel;
using MainMenu::Squad::Model::SquadProfiles;
using MainMenu::Squad::Presenter::SquadManagerPresenter;
using Testing::Dt;
using Testing::MakeSquad;

// The play area's mode chooser as far as the manager uses it.
struct ModeChooser final : MainMenu::IGameModePopupPresenter {
    std::int32_t Mode = 0;
    int SwitchesToTeam = 0;
    Engine::Event<void(std::int32_t)> Changed;
    Engine::Event<void()> ForceExit;
    std::int32_t CurrentGameMode() override { return Mode; }
    Engine::Event<void(std::int32_t)>& OnGameModeChanged() override { return Changed; }
    Engine::Event<void()>& OnForceExitFromSquad() override { return ForceExit; }
    // Sets the mode without raising Changed, so a switch made by the manager does not come back to
    // it as a player's choice.
    void ChangeGameModeToTeam() override {
        ++SwitchesToTeam;
        Mode = 1;
    }
    void OpenWindow() override {}
    // The player picks another mode: the chooser announces the exit while in team mode, then changes.
    void Pick(std::int32_t mode) {
        // ForceExit is raised while Mode is still 1, so a listener that asks for the current mode
        // sees the one being left. From mode 0, Pick(0) raises Changed alone.
        if (Mode == 1 && mode != 1) {
            ForceExit.Invoke();
        }
        Mode = mode;
        Changed.Invoke(mode);
    }
};

// What the manager's listeners heard, in order.
struct Heard {
    std::vector<std::string> Lines;
};

struct SquadManagerTest : Testing::SquadsFixture {
    Heard heard;
    ModeChooser chooser;
    SquadManagerModel* model = nullptr;
    SquadManagerPresenter* presenter = nullptr;

    void SetUp() override {
        SquadsFixture::SetUp();
        AddPlayer("a", "Ann");
    }
    // The manager as the menu makes it; its listeners record what they hear.
    void Boot() {
        Engine::GameObject& object = Engine::GameObject::Create("SquadManager");
        model = object.AddComponent<SquadManagerModel>();
        presenter = object.AddComponent<SquadManagerPresenter>();
        presenter->Construct(*model, chooser);
        // Subscribed before any frame runs, otherwise the change raised at start-up would be
        // missed.
        presenter->OnCurrentSquadChangedEvent().Subscribe({[this](const SquadModel* o, const SquadModel* n) {
            // A missing squad is written as "-", so "squad ->2" reads as none to two players and
            // "squad ->-" as none to none.
            heard.Lines.push_back(std::string("squad ") + (o ? std::to_string(o->Players.size()) : "-") + ">" +
                                  (n ? std::to_string(n->Players.size()) : "-"));
        }});
        presenter->OnPlayersShortProfileReceivedEvent().Subscribe({[this](const ShortProfiles& list) {
            std::string line = "short";
            for (const auto& p : list) {
                line += " " + p->UserId;
            }
            heard.Lines.push_back(line);
        }});
        presenter->OnPlayersStatusReceivedEvent().Subscribe(
            {[this](MainMenu::Squad::Model::PlayerStatus status, const std::string& id) {
                heard.Lines.push_back("status " + id + " " + std::to_string(static_cast<int>(status)));
            }});
        presenter->OnPlayersProfileReceivedEvent().Subscribe({[this](const SquadProfiles& list) {
            std::string line = "polled";
            for (const auto& p : list) {
                line += " " + p->UserId;
            }
            heard.Lines.push_back(line);
        }});
        runtime.RunFrames(2, Dt);
    }
    void TearDown() override {
        // Null when a test ends before Boot. Destroying the object takes the model along, since
        // both components sit on it.
        if (presenter) {
            Engine::Object::DestroyImmediate(&presenter->gameObject());
        }
        SquadsFixture::TearDown();
    }
    // Short and squad profile requests both go to this target, so one of each counts as 2.
    std::size_t Polls() { return RequestsTo("/profile/v1?"); }
    // Compares whole lines: "short me" does not count "short a me".
    std::size_t Count(const std::string& line) {
        return static_cast<std::size_t>(std::count(heard.Lines.begin(), heard.Lines.end(), line));
    }
};

TEST_F(SquadManagerTest, AtStartUpInASquadListenersGetTheSquadTheProfilesAndThePollEvery30Seconds) {
    squad->SetCurrentSquad(MakeSquad({"a", "me"}), "me");
    chooser.Mode = 1;
    Boot();
    // Zero-length frames: the replies arrive while the poll's 30 s have not begun to run down.
    ASSERT_TRUE(Testing::RunFramesUntil(
        runtime, [&] { return Count("polled a me") == 1 && Count("short a me") == 1; }, 20, 0.0));
    EXPECT_EQ(heard.Lines.front(), "squad ->2") << "one change from none to the present squad first";
    for (const BackendRequest& request : backend.Requests()) {
        if (request.Target.starts_with("/profile/v1?")) {
            EXPECT_EQ(request.QueryParameter("ids"), "a") << "the player's own profile is not asked for";
        }
    }
    EXPECT_TRUE(Testing::RunFramesUntil(
        runtime, [&] { return RequestsTo("/statuses/v1/") == 1; }, 20, 0.0))
        << "the statuses of the list asked for";

    // The next poll waits 30 s after the answer.
    runtime.RunFrames(290, 0.1F);
    EXPECT_EQ(Count("polled a me"), 1U);
    ASSERT_TRUE(Testing::RunFramesUntil(
        runtime, [&] { return Count("polled a me") == 2; }, 30, 0.1F));
    EXPECT_EQ(chooser.SwitchesToTeam, 0) << "already in team mode";
}

// The statuses of everybody in the short-profile list, the player included, each re-raised as answered.
TEST_F(SquadManagerTest, EveryListedMembersStatusIsReRaised) {
    AddPlayer("b", "Bea");
    // The reply names each member's state as text. The listeners get it as a number: OFFLINE is 1,
    // ONLINE is 2 and IN_THE_SQUAD is 4.
    backend.Route("GET", "/statuses/v1/", [](const BackendRequest&) {
        return JsonReply(200, R"({"a":"ONLINE","b":"OFFLINE","me":"IN_THE_SQUAD"})");
    });
    // The player stands in the middle on purpose, to show that the list moves the own profile to
    // the end.
    squad->SetCurrentSquad(MakeSquad({"a", "me", "b"}), "me");
    chooser.Mode = 1;
    Boot();
    ASSERT_TRUE(Testing::RunFramesUntil(
        runtime, [&] { return Count("status me 4") == 1; }, 20, 0.0));
    EXPECT_EQ(Count("short a b me"), 1U) << "the others in squad order, then the player";
    EXPECT_EQ(Count("status a 2"), 1U);
    EXPECT_EQ(Count("status b 1"), 1U);
    for (const BackendRequest& request : backend.Requests()) {
        if (request.Target.starts_with("/statuses/v1/")) {
            EXPECT_EQ(request.RawQueryParameter("_id.in").value_or(""), "a,b,me") << "the list's ids, in its order";
        }
    }
}

// A refused short-profile request: no list and no statuses asked for; the next change asks again.
TEST_F(SquadManagerTest, AFailedShortProfileRequestRaisesNoListAndAsksNoStatuses) {
    backend.InjectFault("GET", "/profile/v1", {.Status = 500, .Times = 0});
    Boot();
    squad->SetCurrentSquad(MakeSquad({"me", "a"}), "me");
    ASSERT_TRUE(Idle());
    // Shows that requests did go out, so the missing lists below come from the refusal and not
    // from silence.
    EXPECT_GE(Polls(), 1U);
    EXPECT_EQ(Count("short a me"), 0U);
    EXPECT_EQ(Count("polled a me"), 0U);
    EXPECT_EQ(RequestsTo("/statuses/v1/"), 0U);
    // Lifted before the newcomer joins, so the request for the larger squad can be answered and
    // the statuses can follow.
    backend.ClearFaults();
    AddPlayer("b", "Bea");
    squad->SetCurrentSquad(MakeSquad({"me", "a", "b"}), "me");
    EXPECT_TRUE(Testing::RunFramesUntil(
        runtime, [&] { return RequestsTo("/statuses/v1/") == 1; }, 20, 0.0))
        << "a newcomer asks again";
}

// Ready means the squad's ready list holds the player's own id as it is written; no squad, no readiness.
TEST_F(SquadManagerTest, ThePlayerIsReadyOnlyWhenTheReadyListHoldsItsOwnIdExactly) {
    Boot();
    EXPECT_FALSE(model->CurrentPlayerIsReady()) << "no squad";
    const struct {
        std::vector<std::string> Ready;
        bool IsReady;
    } cases[] = {{{}, false}, {{"a"}, false}, {{"me"}, true}, {{"a", "me"}, true}, {{"ME"}, false}};
    // The last case differs from the third in letter case alone, and "ME" does not count as "me".
    for (const auto& c : cases) {
        squad->SetCurrentSquad(MakeSquad({"me", "a"}, c.Ready), "me");
        EXPECT_EQ(model->CurrentPlayerIsReady(), c.IsReady) << c.Ready.size() << " ready";
    }
}

// Only another mode than team battles, picked while in a squad, leaves it.
TEST_F(SquadManagerTest, OnlyANonTeamModeInASquadLeavesIt) {
    Boot();
    chooser.Pick(0);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(RequestsTo("/squad/v1/"), 0U) << "no squad to leave";
    // Joining makes the manager set the chooser to team mode. Pick(1) then changes nothing that
    // would leave, and Pick(2) raises ForceExit as well as Changed.
    squad->SetCurrentSquad(MakeSquad({"me", "a"}), "me");
    chooser.Pick(1);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(RequestsTo("/squad/v1/"), 0U) << "team battles keep the squad";
    chooser.Pick(2);
    EXPECT_TRUE(Testing::RunFramesUntil(
        runtime, [&] { return RequestsTo("/squad/v1/") == 1; }, 20, 0.0));
}

TEST_F(SquadManagerTest, AloneTheListIsTheOwnProfileAndPollsSendNothing) {
    Boot();
    squad->SetCurrentSquad(MakeSquad({"me"}), "me");
    // Checked with no frame in between, so these lines are raised within the calls themselves. The
    // own profile needs no request, as the Polls count of 0 below confirms.
    EXPECT_EQ(heard.Lines, (std::vector<std::string>{"squad ->-", "squad ->1", "short me"}));
    EXPECT_TRUE(model->CurrentPlayerIsAlone());
    // 70 s of game time, enough for two poll cycles to come due.
    runtime.RunFrames(700, 0.1F);
    EXPECT_EQ(Polls(), 0U);
    EXPECT_EQ(chooser.SwitchesToTeam, 1) << "a squad switches the mode to team battles";

    auto invited = MakeSquad({"me"});
    // Nobody else has joined, yet one pending invitation is enough to end being alone.
    invited->InvitedPlayers = {"a"};
    squad->SetCurrentSquad(invited, "me");
    EXPECT_FALSE(model->CurrentPlayerIsAlone()) << "an open invitation";
}

TEST_F(SquadManagerTest, ANewcomerRestartsThePollAtOnceALeaverDoesNot) {
    Boot();
    squad->SetCurrentSquad(MakeSquad({"me"}), "me");
    // Five seconds into the cycle, so about 25 s of the old wait remain. The wait below adds no
    // game time and succeeds only if the newcomer restarts the poll.
    runtime.RunFrames(50, 0.1F);
    squad->SetCurrentSquad(MakeSquad({"me", "a"}), "me");
    ASSERT_TRUE(Testing::RunFramesUntil(
        runtime, [&] { return Count("polled a me") == 1 && Count("short a me") == 1; }, 20, 0.0))
        << "fetched at once, not at the next cycle";
    // The same squad again (a readiness change): nothing fetched anew.
    squad->SetCurrentSquad(MakeSquad({"me", "a"}, {"a"}), "me");
    // A second of real time and none of the game's, for a request that would wrongly be sent to come back.
    Testing::RunFramesUntil(
        runtime, [] { return false; }, 1.0, 0.0);
    EXPECT_EQ(Count("short a me"), 1U);
    EXPECT_EQ(Polls(), 2U);

    squad->SetCurrentSquad(MakeSquad({"me"}), "me");
    // Ten seconds, less than a full cycle, so a regular poll cannot blur the count of requests.
    runtime.RunFrames(100, 0.1F);
    // The one "short me" dates from the first squad above; shrinking back to the player alone
    // raises no second list.
    EXPECT_EQ(Count("short me"), 1U) << "a leaver asks for no profiles";
    EXPECT_EQ(Polls(), 2U) << "one short and one squad profile request";
}

TEST_F(SquadManagerTest, ChoosingAnotherModeLeavesTheSquadWithoutSwitchingBack) {
    Boot();
    // Already in team mode before the squad arrives, so that Pick(0) counts as leaving it and
    // raises ForceExit.
    chooser.Mode = 1;
    squad->SetCurrentSquad(MakeSquad({"me", "a"}), "me");
    chooser.Pick(0);
    ASSERT_TRUE(Testing::RunFramesUntil(
        runtime, [&] { return RequestsTo("/squad/v1/") > 0; }, 20, 0.0));
    const auto requests = backend.Requests();
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const BackendRequest& r) {
        return r.Method == "DELETE" && r.Target.starts_with("/squad/v1/");
    })) << "left";
    // The squad update that still carries the squad does not switch back.
    squad->SetCurrentSquad(MakeSquad({"me", "a"}), "me");
    EXPECT_EQ(chooser.Mode, 0);
    // The end of the squad lifts the hold on switching: the repeated update above left the mode at
    // 0, whereas the next squad sets it to 1.
    squad->SetCurrentSquad(nullptr, "me");
    // Once gone, a new squad switches again.
    squad->SetCurrentSquad(MakeSquad({"me"}), "me");
    EXPECT_EQ(chooser.Mode, 1);
}

} // namespace
} // namespace VT
