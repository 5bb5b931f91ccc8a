/*
 * Boots the client against a test backend whose profile carries a command to unbind Facebook, then
 * drives the confirmation window to either end: the code is typed and confirmed, or the window is
 * closed. Start arranges the profile, the sign-in service and the first scene; the tests then act
 * through the static view helpers and judge the outcome by the recorded requests, the stored
 * commands and the Facebook session. The view helpers need a live window, so a test waits for
 * WindowShown before using them. A last test checks the retry arithmetic without starting a
 * client.
 */
#include "app/ApplicationStageController.h"
#include "app/DialogWindowSystem.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "match/scene/MatchScene.h"
#include "menu/profile/ProfileUnbindSocialIdModel.h"
#include "platform/social/ProfileUnbindSyncIdWindow.h"
#include "profile/login/AuthMethodProvider.h"
#include "sdk/signin/SignIn.h"
#include "testing/client/ClientStartupFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VT {
namespace {

using MainMenuClasses::Model::ProfileUnbindSocialIdModel;
using MainMenuClasses::View::ProfileUnbindSyncIdView;

constexpr const char* UnlinkCommand = R"({"unbind_sync_facebookId": true})";

// The client as its executable starts it, with a Facebook session on the device, for a profile whose
// Facebook identity the backend orders unbound.
struct UnlinkStartupTest : Testing::ClientStartupFixture {
    // The same id stands in the profile document that Start sets.
    UnlinkStartupTest() : ClientStartupFixture("player-1") {}

    // Kept by the fixture as well as given to SignInServices, so a test can ask the very same
    // instance whether its session survived.
    std::shared_ptr<Sdk::Facebook> facebook;

    // Commands, profile, components and sign-in must all be in place before
    // CreateClientFirstScene, because the start-up reads them. It returns void because ASSERT_TRUE
    // needs that, so its results are left in the fixture.
    void Start(const char* commands) {
        profiles->SetCommands(commands);
        // Past the tutorial's first battle, whose local host would hold the reset off.
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3})", 3);
        Install(MatchScene::AddApplicationComponents);
        facebook = std::make_shared<Sdk::Facebook>(
            Sdk::Facebook::Script{.Outcome = Sdk::SignInOutcome::SignedIn, .SessionAtStart = true});
        SignInServices::Install(facebook, nullptr);
        Consent();
        CreateClientFirstScene();
        ASSERT_TRUE(Until(InTheMainMenu)) << "the start-up did not reach the main menu";
    }
    // Null once the window has been destroyed, which the closing test relies on. Type and
    // ConfirmEnabled dereference the result unchecked.
    static ProfileUnbindSyncIdView* View() { return Engine::Object::FindObjectOfType<ProfileUnbindSyncIdView>(true); }
    static bool WindowShown() {
        const Engine::GameObject* window = Engine::GameObject::Find("ProfileUnbindSyncIdView/Window");
        return window && window->activeInHierarchy();
    }
    static void Type(const std::string& text) { View()->_confirmationInput->setText(text); }
    static bool ConfirmEnabled() { return View()->_confirmButton->interactable(); }
    // Counts requests whose method and path both match exactly. Requests answered with an injected
    // fault count too, so the number is one of attempts, not of successes.
    std::size_t Sent(const std::string& method, const std::string& path) const {
        std::size_t count = 0;
        for (const BackendRequest& request : backend.Requests()) {
            count += request.Method == method && request.Path == path ? 1 : 0;
        }
        return count;
    }
    // Finds the dialog by its localized caption and returns the first match. Null means that there
    // is no dialog system or no such dialog yet, so polling callers test the pointer before asking
    // Opened.
    static DialogWindow* SuccessDialog() {
        DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
        if (!dialogs) {
            return nullptr;
        }
        for (DialogWindow* dialog : dialogs->Dialogs()) {
            if (dialog->Caption == Localization::GetText("ID_TECHWIN_TXT_ATTENTION")) {
                return dialog;
            }
        }
        return nullptr;
    }
};

TEST_F(UnlinkStartupTest, WithoutAPendingCommandNothingShowsAndOnlyTheCommandsAreAsked) {
    Start("{}");
    // An absence cannot be waited for, so the client gets two seconds in which a window would have
    // had time to show.
    Play(2);
    EXPECT_FALSE(WindowShown());
    EXPECT_EQ(Sent("DELETE", "/profile/v1/sync/facebookId"), 0U);
    EXPECT_EQ(Sent("DELETE", "/profile/v1/command/unbind_sync_facebookId"), 0U);
    EXPECT_TRUE(facebook->IsLoggedInEnvironment());
}

TEST_F(UnlinkStartupTest, TheCodeUnlinksSignsOutRemovesTheCommandAndResets) {
    Start(UnlinkCommand);
    ASSERT_TRUE(Until(WindowShown, 20));
    EXPECT_FALSE(ConfirmEnabled());
    const std::string code(ProfileUnbindSocialIdModel::UNLINK_CONFIRMATION_STRING);
    // The empty text, a prefix and the code with one character too many: only an exact match may
    // enable the button. The prefix case needs a code longer than four characters.
    for (const std::string& wrong : {std::string(), code.substr(0, 4), code + "0"}) {
        Type(wrong);
        EXPECT_FALSE(ConfirmEnabled()) << wrong;
        EXPECT_FLOAT_EQ(View()->_confirmButton->image()->tintColor().a, ProfileUnbindSyncIdView::InactiveConfirmAlpha)
            << wrong;
    }
    Type(code);
    EXPECT_TRUE(ConfirmEnabled());
    View()->_confirmButton->onClick().Invoke();
    // Checked right after the click, with no time played in between, so the close button must be
    // locked by the click itself.
    EXPECT_FALSE(View()->_closeButton->interactable()) << "no closing while the unlinking runs";
    // The dialog marks the end of the whole sequence, so the request count, the session and the
    // commands are read only after it has opened.
    ASSERT_TRUE(Until([] { return SuccessDialog() && SuccessDialog()->Opened(); }, 20));
    EXPECT_EQ(Sent("DELETE", "/profile/v1/sync/facebookId"), 1U);
    EXPECT_FALSE(facebook->IsLoggedInEnvironment());
    EXPECT_EQ(profiles->Commands(), "{}");
    SuccessDialog()->Press(0);
    // Either sign of a reset is accepted: the stage controller is gone, or it has left the main
    // menu.
    EXPECT_TRUE(Until([] {
        auto* stages = ApplicationStageController::Current();
        return !stages || stages->Stage() != ApplicationStage::MainMenu;
    })) << "closing the dialog restarts the application";
}

TEST_F(UnlinkStartupTest, ClosingRemovesTheCommandOnlyAndDestroysTheWindowASecondLater) {
    Start(UnlinkCommand);
    ASSERT_TRUE(Until(WindowShown, 20));
    View()->_closeButton->onClick().Invoke();
    // The stored commands turning empty is the starting point for the timing below.
    ASSERT_TRUE(Until([this] { return profiles->Commands() == "{}"; }, 20));
    // Half a second falls short of the one-second delay and the window must still exist; one more
    // second makes 1.5 in total, and it must be gone.
    Play(0.5);
    EXPECT_NE(View(), nullptr);
    Play(1);
    EXPECT_EQ(View(), nullptr);
    // Closing leaves the binding alone: no unlink request goes out and the Facebook session stays.
    EXPECT_EQ(Sent("DELETE", "/profile/v1/sync/facebookId"), 0U);
    EXPECT_TRUE(facebook->IsLoggedInEnvironment());
    EXPECT_TRUE(InTheMainMenu());
}

// A failed unlinking is asked again after a pause of a second, then two; each answer signs Facebook out.
TEST_F(UnlinkStartupTest, AFailedUnlinkIsRetriedAfterGrowingPauses) {
    Start(UnlinkCommand);
    ASSERT_TRUE(Until(WindowShown, 20));
    // The fault covers the first two attempts, so the third succeeds. It has to be set before the
    // confirm click sends the first one.
    backend.InjectFault("DELETE", "/profile/v1/sync/facebookId", {.Status = 500, .Times = 2});
    Type(std::string(ProfileUnbindSocialIdModel::UNLINK_CONFIRMATION_STRING));
    View()->_confirmButton->onClick().Invoke();
    ASSERT_TRUE(Until([this] { return Sent("DELETE", "/profile/v1/sync/facebookId") == 1; }, 20));
    // Stops 0.1 seconds short of the first pause, so a retry sent too early would show as a second
    // request.
    Play(0.9);
    EXPECT_EQ(Sent("DELETE", "/profile/v1/sync/facebookId"), 1U) << "not before the first second";
    ASSERT_TRUE(Until([this] { return Sent("DELETE", "/profile/v1/sync/facebookId") == 2; }, 20));
    // The second attempt has failed as well, yet the session is already gone: signing out does not
    // wait for a successful unlink.
    EXPECT_FALSE(facebook->IsLoggedInEnvironment());
    // A pause that had stayed at one second would have sent the third request within these 1.8
    // seconds.
    Play(1.8);
    EXPECT_EQ(Sent("DELETE", "/profile/v1/sync/facebookId"), 2U) << "the second pause is two seconds";
    ASSERT_TRUE(Until([] { return SuccessDialog() && SuccessDialog()->Opened(); }, 20));
    // Two failures and one success; the command is removed after that success.
    EXPECT_EQ(Sent("DELETE", "/profile/v1/sync/facebookId"), 3U);
    EXPECT_EQ(profiles->Commands(), "{}");
}

TEST(UnlinkRetryTest, TheRetryPauseDoublesFromOneSecondUpToAMinute) {
    using MainMenuClasses::View::ProfileUnbindSyncIdPresenter;
    // Exact comparison is fine here, since small whole numbers and their doubles have exact
    // floating-point values.
    EXPECT_EQ(ProfileUnbindSyncIdPresenter::FirstRetrySeconds, 1.0);
    EXPECT_EQ(ProfileUnbindSyncIdPresenter::NextRetrySeconds(1.0), 2.0);
    EXPECT_EQ(ProfileUnbindSyncIdPresenter::NextRetrySeconds(16.0), 32.0);
    // Around the cap: 29 and 30 double to 58 and 60, 31 stops at 60.
    EXPECT_EQ(ProfileUnbindSyncIdPresenter::NextRetrySeconds(29.0), 58.0);
    EXPECT_EQ(ProfileUnbindSyncIdPresenter::NextRetrySeconds(30.0), 60.0);
    EXPECT_EQ(ProfileUnbindSyncIdPresenter::NextRetrySeconds(31.0), 60.0);
    // The cap maps to itself, so further failures keep the pause at a minute.
    EXPECT_EQ(ProfileUnbindSyncIdPresenter::NextRetrySeconds(60.0), 60.0);
}

} // namespace
} // namespace VT
