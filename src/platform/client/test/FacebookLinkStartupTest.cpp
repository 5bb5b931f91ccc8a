/*
 * Signs a player in to Facebook or Apple from the main menu of a running client and checks how
 * that account is joined to the game's profile. Scripted sign-in services give the network's
 * answer, while the accounts set up on the test backend decide what follows: a link without a
 * question, an offer to switch to the profile that holds the account, or an offer of a new
 * profile. The tests press the client's buttons and dialogs, then compare the link requests, the
 * registrations and the authentication events in their order. The Apple fixture extends the
 * Facebook one and shares its start, its event record and its dialog search.
 */
#include "app/AnalyticsHub.h"
#include "app/ApplicationStageController.h"
#include "app/Aviarist.h"
#include "app/DialogWindowSystem.h"
#include "data/localization/Localization.h"
#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/scene/MatchScene.h"
#include "platform/social/AppleSync.h"
#include "platform/social/FacebookSync.h"
#include "platform/social/SignInChooser.h"
#include "profile/login/SocialNetworks.h"
#include "profile/login/AuthMethodProvider.h"
#include "sdk/signin/SignIn.h"
#include "testing/SoftReset.h"
#include "testing/client/ClientStartupFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace VT {
namespace {

using ::testing::ElementsAre;

// The "authentication" events as "result synch_id".
struct AuthenticationEvents final : IAnalyticsHub {
    // Kept in the order of arrival, which the tests compare as a whole, so an extra or a swapped
    // event fails them.
    std::vector<std::string> Results;
    // A set, so that a run using one network leaves a single entry however many events it sent.
    std::set<std::string> Types;
    void LogEvent(int service, std::string_view eventName, const AnalyticsProperties& properties) override {
        // One service is listened to, so an event reported to several of them is recorded once.
        // Apple's sign-in uses the same event name as Facebook's; the two differ in synch_type.
        if (service == KSTATS && eventName == Social::FacebookSyncModel::EventName) {
            Results.push_back(properties.Text("result") + " " + properties.Text("synch_id"));
            Types.insert(properties.Text("synch_type"));
        }
    }
};

// The client as its executable starts it; the player signs in to Facebook in the main menu, as the sign-in
// button does.
struct FacebookLinkStartupTest : Testing::ClientStartupFixture {
    FacebookLinkStartupTest() : ClientStartupFixture("player-1") {}

    // Shared with the installed services, so a test can ask about the session the client is using.
    // Installing another object stands for another device state or another answer of the network.
    std::shared_ptr<Sdk::Facebook> facebook;
    AuthenticationEvents events;

    void Start() {
        // Past the tutorial's first battle, whose local host would hold a reset off.
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3})", 3);
        Install(MatchScene::AddApplicationComponents);
        // Consent comes before the first scene, so the start-up does not hold at its consent step.
        Consent();
        CreateClientFirstScene();
        ASSERT_TRUE(Until(InTheMainMenu)) << "the start-up did not reach the main menu";
        // The device holds no session until the player signs in.
        facebook = std::make_shared<Sdk::Facebook>(
            Sdk::Facebook::Script{.Outcome = Sdk::SignInOutcome::SignedIn, .SignInNeeded = true});
        SignInServices::Install(facebook, nullptr);
        // Installed after the menu is reached, so events of the start-up itself stay out of the
        // record and a test's list begins with its own sign-in.
        AnalyticsHub::Install(events);
    }
    void TearDown() override {
        // The hub refers to this fixture's member, so it is taken off before the base ends the
        // client.
        AnalyticsHub::Uninstall(events);
        ClientStartupFixture::TearDown();
    }
    // Through the hub's settings button and the settings window's Facebook button.
    void SignIn() {
        // Time is played after the tap so that the settings window is there when the sign-in row
        // is looked up, and after the click so that the sign-in can run.
        ASSERT_TRUE(Testing::Tap("SettingsButton"));
        Play(0.5);
        auto* chooser = Engine::Object::FindObjectOfType<Social::SignInChooser>();
        ASSERT_NE(chooser, nullptr) << "the settings window shows the sign-in row";
        ASSERT_NE(chooser->FacebookButton(), nullptr);
        chooser->FacebookButton()->onClick().Invoke();
        Play(0.5);
    }
    // Finds an open dialog of the given type, or null. A dialog that exists but has not opened yet
    // does not count, so waiting for this result also waits until its buttons may be pressed.
    static DialogWindow* SyncDialog(std::string_view type = Social::FacebookSyncView::DialogType) {
        DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
        for (DialogWindow* dialog : dialogs ? dialogs->Dialogs() : std::vector<DialogWindow*>()) {
            if (dialog->Type == type && dialog->Opened()) {
                return dialog;
            }
        }
        return nullptr;
    }
    // A restart can leave no current stage controller for a while; that counts as having left the
    // menu.
    static bool LeftTheMenu() {
        auto* stages = ApplicationStageController::Current();
        return !stages || stages->Stage() != ApplicationStage::MainMenu;
    }
    // Counts the link requests sent since the backend began recording, whatever their answer was.
    // The number never goes back within a run, so a second link is awaited as 2.
    std::size_t Links() const {
        std::size_t count = 0;
        for (const BackendRequest& request : backend.Requests()) {
            count += request.Method == "POST" && request.Path == "/profile/v2/sync" ? 1 : 0;
        }
        return count;
    }
};

TEST_F(FacebookLinkStartupTest, TheOwnAccountIsBoundAgainWithoutADialog) {
    Start();
    SignIn();
    ASSERT_TRUE(Until([this] { return Links() == 1; }, 20));
    // Gives a dialog the time to open before its absence is checked; right after the request the
    // check would prove little.
    Play(1);
    EXPECT_EQ(SyncDialog(), nullptr);
    EXPECT_THAT(accounts->KnownTokenTypes(), ::testing::Contains("Facebook"));
    EXPECT_EQ(facebook->AskedPermissions(), std::vector<std::string>{"user_friends"});
    EXPECT_TRUE(facebook->IsLoggedInEnvironment());
    // The first event comes before any profile is tied to the account, hence "unknown"; the
    // success names the player's own profile.
    EXPECT_THAT(events.Results, ElementsAre("signin_start unknown", "signin_success player-1"));
    EXPECT_FALSE(Social::FacebookSyncModel::ConflictInProgress);
}

TEST_F(FacebookLinkStartupTest, AnotherProfilesAccountOffersTheSwitchAndCancelSignsOut) {
    // The account that the scripted sign-in brings, facebook-user, belongs to player-2 here, which
    // turns the sign-in of player-1 into a conflict.
    accounts->AddFacebookFriend({.FacebookId = "facebook-user", .Id = "player-2", .Nickname = "Other"});
    Start();
    SignIn();
    ASSERT_TRUE(Until([] { return SyncDialog() != nullptr; }, 20));
    EXPECT_TRUE(Social::FacebookSyncModel::ConflictInProgress);
    // The technical windows hold the reconnection indicator back while the choice is open.
    const auto* technical = Engine::Object::FindObjectOfType<Aviarist>();
    ASSERT_NE(technical, nullptr);
    // The member is a callback that has to be set before it can be called, so this is asserted
    // first.
    ASSERT_TRUE(technical->IsSyncConflictInProgress);
    EXPECT_TRUE(technical->IsSyncConflictInProgress());
    // The conflict is found before anything is linked: no request may go out until the player has
    // chosen.
    EXPECT_EQ(Links(), 0U);
    // In these dialogs button 0 refuses and button 1 agrees.
    SyncDialog()->Press(0);
    Play(0.5);
    EXPECT_FALSE(facebook->IsLoggedInEnvironment());
    EXPECT_FALSE(Social::FacebookSyncModel::ConflictInProgress);
    EXPECT_FALSE(technical->IsSyncConflictInProgress());
    // The events about the offer carry the other profile's id, and the sign-out is reported before
    // the refusal.
    EXPECT_THAT(events.Results,
                ElementsAre("signin_start unknown", "show player-2", "signin_out unknown", "decline player-2"));
    EXPECT_TRUE(InTheMainMenu());
}

TEST_F(FacebookLinkStartupTest, ConfirmingTheSwitchRestartsOnTheOtherProfile) {
    accounts->AddFacebookFriend({.FacebookId = "facebook-user", .Id = "player-2", .Nickname = "Other"});
    Start();
    SignIn();
    ASSERT_TRUE(Until([] { return SyncDialog() != nullptr; }, 20));
    SyncDialog()->Press(1);
    // Compared straight after the press, with no time played in between, so all four events have
    // to be sent by the press itself, ahead of the restart.
    EXPECT_THAT(events.Results,
                ElementsAre("signin_start unknown", "show player-2", "accept player-2", "signin_success player-2"));
    EXPECT_TRUE(Until(LeftTheMenu)) << "the switch restarts the application";
}

TEST_F(FacebookLinkStartupTest, AProfileHoldingAnotherFacebookAccountOffersANewProfile) {
    // Here the Facebook account is free, but the profile already has a different one. The backend
    // finds that out on the link request, so one request precedes the dialog, where a switch has
    // none.
    accounts->AddKnownToken("Facebook", "an-older-account");
    Start();
    SignIn();
    ASSERT_TRUE(Until([] { return SyncDialog() != nullptr; }, 20));
    EXPECT_EQ(Links(), 1U);
    SyncDialog()->Press(0);
    Play(0.5);
    EXPECT_FALSE(facebook->IsLoggedInEnvironment()) << "a cancelled creation signs out";
    // This path reports no "show" or "decline"; a refused creation ends as a failed sign-in.
    EXPECT_THAT(events.Results, ElementsAre("signin_start unknown", "signin_out unknown", "signin_failed unknown"));
}

TEST_F(FacebookLinkStartupTest, ANewProfileIsRegisteredBeforeTheRestart) {
    accounts->AddKnownToken("Facebook", "an-older-account");
    Start();
    SignIn();
    ASSERT_TRUE(Until([] { return SyncDialog() != nullptr; }, 20));
    SyncDialog()->Press(1);
    ASSERT_TRUE(Until(LeftTheMenu)) << "the creation restarts the application";
    // Asserted before the first registration is read, since an empty list has no element 0.
    ASSERT_EQ(accounts->Registrations().size(), 1U);
    // The registration carries the access token of the sign-in, so the new profile is created with
    // this Facebook account.
    EXPECT_NE(accounts->Registrations()[0].find("facebook-access-token"), std::string::npos);
}

// A dialog pending when the game goes to the background signs Facebook out at the next start, should the
// game be killed there; coming back clears that.
TEST_F(FacebookLinkStartupTest, ADialogPendingAtAKillSignsOutAtTheNextStart) {
    accounts->AddFacebookFriend({.FacebookId = "facebook-user", .Id = "player-2", .Nickname = "Other"});
    Start();
    SignIn();
    ASSERT_TRUE(Until([] { return SyncDialog() != nullptr; }, 20));
    Engine::Application::NotifyPause(true);
    EXPECT_TRUE(facebook->MustLogoutOnStartup());
    Engine::Application::NotifyPause(false);
    EXPECT_FALSE(facebook->MustLogoutOnStartup());
    // This second pause has no return after it, which leaves the mark set, as a kill in the
    // background would.
    Engine::Application::NotifyPause(true);
    End();

    Install(MatchScene::AddApplicationComponents);
    // The SDK restores the session when it starts.
    facebook = std::make_shared<Sdk::Facebook>(Sdk::Facebook::Script{.Outcome = Sdk::SignInOutcome::SignedIn});
    // Installed before the first scene, unlike in Start, because this time the start-up itself has
    // to find the restored session and end it. Consent and the profile are not set again; the
    // second run lives on what the first one left.
    SignInServices::Install(facebook, nullptr);
    CreateClientFirstScene();
    ASSERT_TRUE(Until(InTheMainMenu));
    EXPECT_FALSE(facebook->IsLoggedInEnvironment());
    // The mark is used up by the sign-out, so a later start would not sign the player out again.
    EXPECT_FALSE(facebook->MustLogoutOnStartup());
}

// The button follows the session: signed in it offers the sign-out, whose dialog signs out and restarts.
TEST_F(FacebookLinkStartupTest, TheButtonFollowsTheSessionAndItsSignOutRestarts) {
    Start();
    SignIn();
    ASSERT_TRUE(Until([this] { return Links() == 1; }, 20));
    auto* chooser = Engine::Object::FindObjectOfType<Social::SignInChooser>();
    const Engine::Text* label = chooser->FacebookButton()->gameObject().GetComponentInChildren<Engine::Text>(true);
    // The label is the chooser's format text followed by the localized one; the text for signing
    // out shows that the button has noticed the session.
    EXPECT_EQ(label->text(), chooser->_textFormat + Localization::GetText(chooser->_fbSignOutText));
    chooser->FacebookButton()->onClick().Invoke();
    DialogWindow* dialog = nullptr;
    ASSERT_TRUE(Until(
        [&] {
            for (DialogWindow* each : DialogWindowSystem::Instance()->Dialogs()) {
                // The match is stored in the captured variable, as the dialog is pressed after the
                // wait has ended.
                dialog = each->Type == Social::SignInChooser::SignOutDialogType && each->Opened() ? each : dialog;
            }
            return dialog != nullptr;
        },
        20));
    dialog->Press(1);
    // The session must be over as soon as the button is pressed, before the restart is waited for.
    EXPECT_FALSE(facebook->IsLoggedInEnvironment());
    EXPECT_TRUE(Until(LeftTheMenu)) << "the sign-out restarts the application";
}

TEST_F(FacebookLinkStartupTest, ACancelledSignInFailsAndLinksNothing) {
    Start();
    facebook = std::make_shared<Sdk::Facebook>(Sdk::Facebook::Script{.Outcome = Sdk::SignInOutcome::Cancelled});
    SignInServices::Install(facebook, nullptr);
    // Starts as true, so that false can come only from the callback; a callback that never ran
    // would fail the test.
    bool answered = true;
    Social::Facebook::Instance().Login([&](bool success) { answered = success; });
    Play(1);
    EXPECT_FALSE(answered);
    EXPECT_TRUE(Social::Facebook::Instance().SendLoggedFromUIAnalytic);
    EXPECT_EQ(Links(), 0U);
    EXPECT_THAT(events.Results, ElementsAre("signin_start unknown", "signin_failed unknown"));
}

// The same client on a device that offers Sign in with Apple; the player signs in to Apple in the main menu.
struct AppleLinkStartupTest : FacebookLinkStartupTest {
    // The device script is static state, so it is set before the fixture's set-up starts anything
    // and cleared after the tear-down, which keeps Apple's support out of other tests.
    AppleLinkStartupTest() { Sdk::AppleAuthManager::SetDeviceScript({.Supported = true, .UserId = "apple-user"}); }
    ~AppleLinkStartupTest() override { Sdk::AppleAuthManager::SetDeviceScript({}); }

    void AppleSignIn() {
        // No callback is passed: these tests follow the outcome through the events, the dialogs
        // and the backend.
        Social::AppleSignIn::Instance().Login(nullptr);
        Play(0.5);
    }
    static DialogWindow* AppleDialog() { return SyncDialog(Social::AppleSyncView::DialogType); }
    void OtherProfileHoldsTheAppleId() {
        // The friend entry serves as the record of another profile. Its AppleId equals the user id
        // in the device script, so signing in on this device meets player-2.
        accounts->AddFacebookFriend({.FacebookId = "", .Id = "player-2", .Nickname = "Other", .AppleId = "apple-user"});
    }
    // The settings window's sign-in row with its Apple button, which only a request adds.
    Social::SignInChooser* ChooserWithApple() {
        // A fatal assertion cannot stand in a function that returns a value, so a failed tap is
        // merely noted here and the caller asserts on the null returned for a missing row or
        // button.
        EXPECT_TRUE(Testing::Tap("SettingsButton"));
        Play(0.5);
        auto* chooser = Engine::Object::FindObjectOfType<Social::SignInChooser>();
        if (chooser && !chooser->AppleButton()) {
            chooser->TestAddApple();
        }
        return chooser && chooser->AppleButton() ? chooser : nullptr;
    }
    // Expects the button to have a text below it; the result is what the player reads, with the
    // format text in front.
    static std::string Label(const Engine::Button* button) {
        return button->gameObject().GetComponentInChildren<Engine::Text>(true)->text();
    }
    static DialogWindow* SignOutDialog() { return SyncDialog(Social::SignInChooser::SignOutDialogType); }
};

TEST_F(AppleLinkStartupTest, TheOwnAccountIsBoundAgainWithoutADialog) {
    Start();
    AppleSignIn();
    ASSERT_TRUE(Until([this] { return Links() == 1; }, 20));
    Play(1);
    EXPECT_EQ(AppleDialog(), nullptr);
    EXPECT_THAT(accounts->KnownTokenTypes(), ::testing::Contains("AppleIdJwt"));
    EXPECT_TRUE(Social::AppleSignIn::Instance().IsLoggedIn());
    EXPECT_THAT(events.Results, ElementsAre("signin_start unknown", "signin_success player-1"));
    // One entry proves that none of the recorded events was reported as Facebook's.
    EXPECT_EQ(events.Types, std::set<std::string>{"apple"});
}

TEST_F(AppleLinkStartupTest, AnotherProfilesAccountOffersTheSwitchAndCancelSignsOut) {
    OtherProfileHoldsTheAppleId();
    Start();
    AppleSignIn();
    ASSERT_TRUE(Until([] { return AppleDialog() != nullptr; }, 20));
    EXPECT_TRUE(Social::AppleSyncModel::ConflictInProgress);
    EXPECT_EQ(Links(), 0U);
    Engine::Application::NotifyPause(true);
    // Apple's mark for a pending dialog lies in the preferences, so it outlasts the process. It is
    // 1 while the game is in the background and 0 once it is back.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(Social::AppleSignIn::ShouldLogoutOnStartupKey), 1) << "pending at a pause";
    Engine::Application::NotifyPause(false);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(Social::AppleSignIn::ShouldLogoutOnStartupKey), 0);
    AppleDialog()->Press(0);
    Play(0.5);
    EXPECT_FALSE(Social::AppleSignIn::Instance().IsLoggedIn());
    EXPECT_FALSE(Social::AppleSyncModel::ConflictInProgress);
    EXPECT_THAT(events.Results,
                ElementsAre("signin_start unknown", "show player-2", "signin_out unknown", "decline player-2"));
    EXPECT_TRUE(InTheMainMenu());
}

TEST_F(AppleLinkStartupTest, ConfirmingTheSwitchRestartsOnTheOtherProfile) {
    // The conflict has to exist before the sign-in, which looks for a holder of the identity
    // before it links anything.
    OtherProfileHoldsTheAppleId();
    Start();
    AppleSignIn();
    ASSERT_TRUE(Until([] { return AppleDialog() != nullptr; }, 20));
    AppleDialog()->Press(1);
    EXPECT_THAT(events.Results,
                ElementsAre("signin_start unknown", "show player-2", "accept player-2", "signin_success player-2"));
    EXPECT_TRUE(Until(LeftTheMenu)) << "the switch restarts the application";
}

// The quick switch: another profile's identity opens the dialog, without one the caller's fallback runs.
TEST_F(AppleLinkStartupTest, AQuickSwitchWithoutAConflictRunsTheFallbackAndRestartsNothing) {
    Start();
    AppleSignIn();
    // The identity must be linked to the player's own profile first, so that the quick switch
    // finds no other profile behind it.
    ASSERT_TRUE(Until([this] { return Links() == 1; }, 20));
    int fallbacks = 0;
    Social::AppleSignIn::Instance().QuickLogin([&] { ++fallbacks; });
    Play(1);
    // Exactly one call: the fallback must run, and must not run again during the time played.
    EXPECT_EQ(fallbacks, 1);
    EXPECT_EQ(AppleDialog(), nullptr);
    EXPECT_TRUE(InTheMainMenu());
}

TEST_F(AppleLinkStartupTest, AProfileHoldingAnotherAppleIdOffersANewProfileRegisteredBeforeTheRestart) {
    // The profile holds an Apple identity other than the device's, so the link cannot go through
    // and a new profile is offered.
    accounts->AddKnownToken("AppleIdJwt", "an-older-apple-token");
    Start();
    AppleSignIn();
    ASSERT_TRUE(Until([] { return AppleDialog() != nullptr; }, 20));
    AppleDialog()->Press(1);
    ASSERT_TRUE(Until(LeftTheMenu)) << "the creation restarts the application";
    ASSERT_EQ(accounts->Registrations().size(), 1U);
    // The new profile is registered with the identity token of this sign-in, not with the older
    // one the profile had.
    EXPECT_NE(accounts->Registrations()[0].find("apple-identity-token"), std::string::npos);
}

// The Apple button follows the session: its sign-in links the identity, its sign-out asks first, then
// restarts; a language change relabels both buttons.
TEST_F(AppleLinkStartupTest, TheAppleButtonFollowsTheSessionAndItsSignOutRestarts) {
    // The texts differ by network, by state and by language, so a label shows at once which of the
    // eight was chosen.
    resources.Write("Localization/English.json",
                    R"({"Culture": "en-US", "HS_APPLESI_SI": "Apple in", "HS_APPLESI_SO": "Apple out",)"
                    R"( "HS_FBSI_SI": "Facebook in", "HS_FBSI_SO": "Facebook out"})");
    resources.Write("Localization/Russian.json",
                    R"({"Culture": "ru-RU", "HS_APPLESI_SI": "Apple вход", "HS_APPLESI_SO": "Apple выход",)"
                    R"( "HS_FBSI_SI": "Facebook вход", "HS_FBSI_SO": "Facebook выход"})");
    // The languages on offer are read again, from the files just written.
    Engine::Resources::SetRoot(resources.Path().string());
    // Runs before Start, so that the client comes up with these languages; the labels compared
    // below are taken from them.
    Testing::SimulateSoftReset(&Engine::TypeOf<Localization>());
    Start();
    Social::SignInChooser* chooser = ChooserWithApple();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(Label(chooser->AppleButton()), chooser->_textFormat + "Apple in");
    chooser->AppleButton()->onClick().Invoke();
    ASSERT_TRUE(Until([this] { return Links() == 1; }, 20));
    EXPECT_TRUE(Social::AppleSignIn::Instance().IsAuthentificated());
    EXPECT_EQ(Label(chooser->AppleButton()), chooser->_textFormat + "Apple out");

    Localization::SetLanguage("Russian");
    // No time is played after the language change, so the labels have to be renewed within
    // SetLanguage. Facebook's still offers the sign-in, as that network has no session here.
    EXPECT_EQ(Label(chooser->AppleButton()), chooser->_textFormat + "Apple выход");
    EXPECT_EQ(Label(chooser->FacebookButton()), chooser->_textFormat + "Facebook вход");
    Localization::SetLanguage("English");

    chooser->AppleButton()->onClick().Invoke();
    ASSERT_TRUE(Until([] { return SignOutDialog() != nullptr; }, 20));
    EXPECT_TRUE(Social::AppleSignIn::Instance().IsAuthentificated()) << "nothing ends before the yes";
    SignOutDialog()->Press(1);
    EXPECT_FALSE(Social::AppleSignIn::Instance().IsAuthentificated());
    EXPECT_TRUE(Until(LeftTheMenu)) << "the sign-out restarts the application";
}

// With both sessions, each network's sign-out leaves the other to carry the profile: no dialog, no restart.
TEST_F(AppleLinkStartupTest, EachSignOutWithTheOtherSessionEndsOnlyItsOwn) {
    Start();
    Social::SignInChooser* chooser = ChooserWithApple();
    ASSERT_NE(chooser, nullptr);
    chooser->FacebookButton()->onClick().Invoke();
    // The counts add up over the run: Facebook's link is the first request and Apple's the second.
    ASSERT_TRUE(Until([this] { return Links() == 1; }, 20));
    chooser->AppleButton()->onClick().Invoke();
    ASSERT_TRUE(Until([this] { return Links() == 2; }, 20));
    ASSERT_TRUE(Social::AppleSignIn::Instance().IsLoggedIn());

    // Facebook's sign-out asks the Apple linking, which finds no other profile and runs the sign-out.
    chooser->FacebookButton()->onClick().Invoke();
    // Awaited, not checked at once, because the sign-out runs after the Apple linking has
    // answered.
    ASSERT_TRUE(Until([this] { return !facebook->IsLoggedInEnvironment(); }, 20));
    EXPECT_TRUE(Social::AppleSignIn::Instance().IsLoggedIn());
    EXPECT_EQ(SignOutDialog(), nullptr);
    EXPECT_EQ(AppleDialog(), nullptr);
    // With its session gone the button offers the sign-in again, which the next click relies on.
    EXPECT_EQ(Label(chooser->FacebookButton()), chooser->_textFormat + Localization::GetText("HS_FBSI_SI"));

    // Signed in to Facebook again, Apple's sign-out ends the Apple session at once.
    chooser->FacebookButton()->onClick().Invoke();
    ASSERT_TRUE(Until([this] { return facebook->IsLoggedInEnvironment(); }, 20));
    chooser->AppleButton()->onClick().Invoke();
    // Long enough for a dialog to open, had one been asked for, so its absence below means
    // something.
    Play(0.5);
    EXPECT_FALSE(Social::AppleSignIn::Instance().IsLoggedIn());
    EXPECT_TRUE(facebook->IsLoggedInEnvironment());
    EXPECT_EQ(SignOutDialog(), nullptr);
    // Still in the menu after both sign-outs, so neither of them restarted the application.
    EXPECT_TRUE(InTheMainMenu());
}

} // namespace
} // namespace VT
