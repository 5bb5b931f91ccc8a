/*
 * Feeds invitations straight into the squad controller, then checks the pop-ups the menu's queue
 * makes of them and the requests their buttons send. Invite puts a squad id in, and Popups gives
 * it back with " open" added while its window is open. Time has two sources: now, moved by hand,
 * decides expiry, and the length of the frames drives animations and repeated checks. Requests are
 * awaited with frames of zero length, so game time stands still meanwhile.
 */
#include "menu/squads/SquadInvitations.h"

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiChild.h"
#include "menu/squads/SquadUnit.h"
#include "menu/squads/SquadsWindow.h"
#include "menu/squads/test/SquadsFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using MainMenuClasses::SquadsWindow::SquadInviteMessagePresenter;
using Testing::Dt;
using Testing::MakeSquad;

// The invitations' host as the client's menu assembles it; the squad controller's clock is the test's.
struct SquadInvitationsTest : Testing::SquadsFixture {
    Engine::GameObject* canvas = nullptr;
    SquadInviteMessagePresenter* queue = nullptr;
    DateTime now = DateTime::UtcNow();

    void SetUp() override {
        SquadsFixture::SetUp();
        // Set before the scene loads and read through this, so a test moves the squad's time just
        // by assigning now.
        squad->UtcNow = [this] { return now; };
        canvas = Testing::LoadMenuScene(runtime, "SquadInvitationsMenu",
                                        [](Engine::GameObject& menu) { MainMenu::AddSquadUnit(menu); });
        ASSERT_NE(canvas, nullptr);
        queue = canvas->GetComponentInChildren<SquadInviteMessagePresenter>();
        ASSERT_NE(queue, nullptr);
        runtime.RunFrames(3, Dt);
    }
    void TearDown() override {
        // The menu goes before the fixture beneath it, the reverse of the order in SetUp.
        Engine::Object::DestroyImmediate(canvas);
        SquadsFixture::TearDown();
    }
    void Invite(const std::string& squadId, std::vector<std::string> players) {
        auto invite = std::make_shared<SquadInviteModel>();
        invite->Squad.Id = squadId;
        // Read before players is moved from two lines below. The list needs at least one entry,
        // because front on an empty vector is undefined.
        invite->Squad.LeaderId = players.front();
        invite->Squad.Players = std::move(players);
        invite->State.ExpiryTimestamp = now + TimeSpan(0, 0, 30);
        squad->AddInvite(invite);
    }
    std::vector<std::string> Popups() {
        std::vector<std::string> shown;
        for (const auto& popup : queue->CurrentPopups()) {
            shown.push_back(popup->SquadId() + (popup->IsOpen() ? " open" : ""));
        }
        return shown;
    }
    bool Sent(const std::string& method, const std::string& target) {
        // One local list, so that begin and end belong to the same container.
        const auto all = backend.Requests();
        return std::any_of(all.begin(), all.end(),
                           [&](const BackendRequest& r) { return r.Method == method && r.Target == target; });
    }
};

TEST_F(SquadInvitationsTest, OnePopupPerSquadTheOldestOpened) {
    Invite("sq-a", {"a"});
    Invite("sq-a", {"a"});
    Invite("sq-b", {"b", "c"});
    EXPECT_EQ(Popups(), (std::vector<std::string>{"sq-a open", "sq-b"}));
    // Removing the first in line opens the next: sq-b was waiting closed and now stands open.
    squad->RemoveInvite("sq-a");
    EXPECT_EQ(Popups(), (std::vector<std::string>{"sq-b open"}));

    // The squad the player is in invites nobody.
    squad->SetCurrentSquad(MakeSquad({"me"}), "me");
    // The id of the squad MakeSquad builds. Its slash is escaped as %2F in request paths.
    Invite("sq/1", {"me"});
    EXPECT_EQ(Popups(), (std::vector<std::string>{"sq-b open"}));
    squad->ResetSquad();
    EXPECT_TRUE(Popups().empty()) << "cleared invitations leave no pop-up";
}

TEST_F(SquadInvitationsTest, TheBackButtonDeclines) {
    Invite("sq-a", {"a"});
    Engine::Transform& popup = queue->CurrentPopups().front()->transform();
    EXPECT_LT(popup.localScale().x, 1.0F) << "the pop-up's animator shows it from smaller";
    runtime.RunFrames(15, Dt);
    EXPECT_FLOAT_EQ(popup.localScale().x, 1.0F);
    queue->CurrentPopups().front()->HideWindow();
    EXPECT_FLOAT_EQ(popup.gameObject().GetComponent<Engine::CanvasGroup>()->alpha(), 0.0F) << "and hides it";
    EXPECT_EQ(Popups(), (std::vector<std::string>{"sq-a"})) << "closed, kept until its invitation goes";
    EXPECT_TRUE(Testing::RunFramesUntil(
        runtime, [&] { return Sent("DELETE", "/squad/v1/sq-a/invite"); }, 20, 0.0));
}

TEST_F(SquadInvitationsTest, AnExpiredInvitationGoesWithinHalfASecond) {
    Invite("sq-a", {"a"});
    // Exactly the expiry time. The 30 frames then add up to half a second, enough for a check to
    // come round and still keep the pop-up.
    now = now + TimeSpan(0, 0, 30);
    runtime.RunFrames(30, 0.5F / 30);
    EXPECT_EQ(Popups(), (std::vector<std::string>{"sq-a open"})) << "on its expiry it still stands";
    now = now + TimeSpan(0, 0, 0, 0, 1);
    // Now one millisecond past expiry. The 31st frame carries the run just beyond half a second,
    // so that a half-second check cannot be missed through rounding.
    runtime.RunFrames(31, 0.5F / 30);
    EXPECT_TRUE(Popups().empty());
}

TEST_F(SquadInvitationsTest, AcceptingFromASquadLeavesItFirstAndClearsEveryPopup) {
    squad->SetCurrentSquad(MakeSquad({"me", "x"}), "me");
    Invite("sq-a", {"a"});
    Invite("sq-b", {"b"});
    runtime.RunFrames(1, Dt);
    // Drops what joining and inviting sent, so the list compared below holds just what the Accept
    // button caused.
    backend.ClearRequests();
    auto* accept = queue->CurrentPopups().front()->transform().Find("Accept");
    ASSERT_NE(accept, nullptr);
    accept->GetComponent<Engine::Button>()->onClick().Invoke();
    ASSERT_TRUE(Testing::RunFramesUntil(
        runtime, [&] { return Sent("PUT", "/squad/v1/sq-a/invite"); }, 20, 0.0))
        << backend.Requests().size();
    // Order matters here, so the squad requests are collected as sent. Waiting for the PUT first
    // is enough, since the DELETE has to come before it.
    std::vector<std::string> squadRequests;
    for (const BackendRequest& r : backend.Requests()) {
        if (r.Target.starts_with("/squad/v1/")) {
            squadRequests.push_back(r.Method + " " + r.Target);
        }
    }
    EXPECT_EQ(squadRequests,
              (std::vector<std::string>{"DELETE /squad/v1/sq%2F1/player/me", "PUT /squad/v1/sq-a/invite"}))
        << "left first, though the backend knows no such squad";
    EXPECT_TRUE(MainMenuClasses::SquadsWindow::SquadsWindowPresenter::Instance()->IntentionallyLeft);
    EXPECT_TRUE(Popups().empty()) << "the other squad's pop-up goes too";
}

TEST_F(SquadInvitationsTest, TheSelfAnsweringPopupAnswersOnlyWhileShownAndCountsDownUnclamped) {
    Invite("sq-a", {"a"});
    Engine::Transform* found = canvas->transform().Find("SquadInvites/QuickInvite");
    ASSERT_NE(found, nullptr);
    auto* popup = found->GetComponent<MainMenuClasses::SquadsWindow::SquadInviteMessagePopup>();
    ASSERT_NE(popup, nullptr);
    // This pop-up is given its own clock and invitation by hand, apart from the queue and from the
    // controller's clock. The controller therefore sees no time pass while the timer is tested.
    popup->UtcNow = [this] { return now; };
    popup->Invite = squad->SquadInvites().front();
    std::vector<std::string> shown;
    popup->_onEnableEvent.AddListener({[&] { shown.emplace_back("enabled"); }});
    popup->_onDisableEvent.AddListener({[&] { shown.emplace_back("disabled"); }});
    const auto tap = [&](const char* button) {
        found->Find(button)->GetComponent<Engine::Button>()->onClick().Invoke();
        return Idle();
    };
    ASSERT_TRUE(tap("Decline"));
    EXPECT_FALSE(Sent("DELETE", "/squad/v1/sq-a/invite")) << "hidden, it answers nothing";

    found->gameObject().SetActive(true);
    const Engine::Transform& bar = *found->Find("Timer");
    struct Step {
        int Seconds;
        float Scale;
    };
    // The bar's scale is elapsed time over the 30 s lifetime, minus one: 15 / 30 - 1 = -0.5, and
    // 45 / 30 - 1 = 0.5. Past expiry it goes on growing above zero.
    for (const Step& step : {Step{0, -1.0F}, Step{15, -0.5F}, Step{45, 0.5F}}) {
        // Captures step by value because the pop-up keeps this clock after the loop has ended,
        // through the Decline tap below.
        popup->UtcNow = [this, step] { return now + TimeSpan(0, 0, step.Seconds); };
        runtime.RunFrames(1, 0.0);
        EXPECT_FLOAT_EQ(bar.localScale().x, step.Scale) << step.Seconds << " s after the invitation";
    }
    ASSERT_TRUE(tap("Decline"));
    EXPECT_TRUE(Sent("DELETE", "/squad/v1/sq-a/invite"));
    found->gameObject().SetActive(false);
    EXPECT_EQ(shown, (std::vector<std::string>{"enabled", "disabled"}));
}

} // namespace
} // namespace VT
