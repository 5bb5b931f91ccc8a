/*
 * Tests parts that surround the main menu: the forced deletion of a profile, the loader that marks
 * the menu as loaded, the shine and logo animations, and the build text. The deletion suite runs a
 * real HTTP client against a local test backend, so it waits by counting the requests the backend
 * received and pumping frames until the client is done. The remaining tests need no backend; they
 * build objects by hand and advance frames or seconds. Objects with tweens are kept inactive until
 * they are wired, because enabling them starts the animation.
 */
#include "app/AnalyticsHub.h"
#include "app/BuildInfoView.h"
#include "app/CanvasController.h"
#include "app/DialogWindowSystem.h"
#include "app/DynamicUpdateController.h"
#include "app/ForcedDeletionWindowSystem.h"
#include "app/LoadingShineController.h"
#include "app/LoadingView.h"
#include "app/MainMenuLoader.h"
#include "app/TweenController.h"
#include "app/test/ApplicationFixture.h"
#include "app/test/DialogLayer.h"

#include "backend/client/ServiceManager.h"
#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/service/ProfileService.h"
#include "testbackend/ProfileRoutes.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

// The backend routes, the settings and the sign-in share this id, so that they all speak of the
// same player.
constexpr const char* ShellPlayer = "player-1";

// Keeps the service numbers passed to CleanUp, in order, and drops logged events, so a test can
// check exactly which services were cleaned and how often.
struct RecordingHub final : IAnalyticsHub {
    std::vector<int> cleaned;
    void LogEvent(int, std::string_view, const AnalyticsProperties&) override {}
    void CleanUp(int service) override { cleaned.push_back(service); }
};

// The forced-deletion component beside the application, the dialog layer and a signed-in profile service
// against the test backend's profile routes.
struct ForcedDeletionTest : Testing::ApplicationFixture {
    Engine::LogCapture log;
    TestBackend backend;
    std::unique_ptr<ProfileRoutes> profiles;
    std::shared_ptr<Engine::HttpClient> http;
    DialogWindowSystem* dialogs = nullptr;
    ProfileService* service = nullptr;
    RecordingHub hub;

    // The order matters: the backend must be running before its host and certificates are used,
    // and the profile factory must be registered before the service is requested. A failed ASSERT
    // here also keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        profiles = std::make_unique<ProfileRoutes>(backend, ShellPlayer);
        profiles->SetDocument(R"({"UserId": "player-1"})", 3);
        ServiceManager::SetServiceFactory(ServiceSlot::Profile, [] { return std::make_unique<ProfileService>(); });
        http = std::make_shared<Engine::HttpClient>(runtime.Loop().MainThread(),
                                                    std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        BackendSettings settings;
        settings.Client = http;
        settings.CurrentUserId = [] { return std::string(ShellPlayer); };
        auto* registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
        registry->SetDefaultEndpoint(backend.Host());
        service = ServiceManager::GetService<ProfileService>().Get();
        ASSERT_NE(service, nullptr);
        dialogs = Testing::CreateDialogLayer();
        AnalyticsHub::Install(hub);
        // A marker preference: its absence later proves that the preferences were wiped.
        Engine::PlayerPrefs::SetString("kept", "value");
    }
    // The hub is a member of the fixture, so it is uninstalled before it goes away. Passing null
    // takes the factory out again, so it does not stay registered for later tests.
    void TearDown() override {
        AnalyticsHub::Uninstall(hub);
        ServiceManager::SetServiceFactory(ServiceSlot::Profile, nullptr);
    }

    // Separate from SetUp, because each test first prepares the commands, and where needed the
    // canvas or the sign-in, that the system should find when it starts.
    void StartSystem() { Engine::GameObject::Create("ForcedDeletion").AddComponent<ForcedDeletionWindowSystem>(); }
    // Counts the received requests whose method and path both match exactly; a request with a
    // longer path is not counted.
    std::size_t Requests(const std::string& method, const std::string& path) const {
        std::size_t count = 0;
        for (const auto& request : backend.Requests()) {
            count += request.Method == method && request.Path == path ? 1 : 0;
        }
        return count;
    }
    // Frames with real time until the backend answered the request count asked for and the answer was taken.
    bool RunUntilAnswered(const std::string& method, const std::string& path, std::size_t count = 1) {
        // The request count alone could be reached while the answer is still under way, so the
        // client must also have nothing in flight.
        const bool done = Testing::RunFramesUntil(
            runtime, [&] { return Requests(method, path) >= count && http->InFlight() == 0; }, 20, FrameTime);
        // Two more frames let the code waiting for the answer go on before the test checks its
        // effects.
        Frames(2);
        return done;
    }
    // Gives the oldest dialog, or null when none is open.
    DialogWindow* Notice() const { return dialogs->Dialogs().empty() ? nullptr : dialogs->Dialogs().front(); }
    // Calls the click handler directly. The ASSERT leaves only this helper, not the calling test,
    // which goes on with the failure recorded.
    void Press(DialogWindow& dialog) {
        ASSERT_EQ(dialog.Buttons.size(), 1U);
        dialog.Buttons[0].OnClick(dialog);
    }
};

TEST_F(ForcedDeletionTest, PendingCommandsWithoutForceDeleteShowNothingAndDeleteNothing) {
    profiles->SetCommands(R"({"forceUpdate": true})");
    // The menu is already loaded here, so a missing notice can only be due to the commands.
    Engine::GameObject::Create("Canvas").AddComponent<CanvasController>()->IsMainMenuLoaded(true);
    StartSystem();
    Frames(3);
    EXPECT_EQ(Requests("GET", "/profile/v1/command"), 0U) << "waits for the sign-in";
    // Setting the id is the sign-in the system waits for; until then it sends no request.
    service->AuthenticatedUserId = ShellPlayer;
    ASSERT_TRUE(RunUntilAnswered("GET", "/profile/v1/command"));
    // A few extra frames give a wrongly opened notice or a stray deletion time to show.
    Frames(5);
    EXPECT_EQ(Notice(), nullptr);
    EXPECT_EQ(Requests("DELETE", "/profile/v1"), 0U);
}

TEST_F(ForcedDeletionTest, TheNoticeWaitsForTheMenuAndItsButtonDeletesWipesAndResets) {
    // The value is 0 here and a text in the next test, and both bring up the notice: the presence
    // of the key counts, not what it holds.
    profiles->SetCommands(R"({"force_delete": 0})");
    service->AuthenticatedUserId = ShellPlayer;
    StartSystem();
    ASSERT_TRUE(RunUntilAnswered("GET", "/profile/v1/command"));
    EXPECT_EQ(Notice(), nullptr) << "no menu canvas yet";
    // The notice has two conditions, tested one after the other: a canvas must exist, and it must
    // report the menu as loaded. Creating the canvas meets just the first.
    auto* canvas = Engine::GameObject::Create("Canvas").AddComponent<CanvasController>();
    Frames(3);
    EXPECT_EQ(Notice(), nullptr) << "the menu is still loading";
    canvas->IsMainMenuLoaded(true);
    Frames(2);
    DialogWindow* notice = Notice();
    ASSERT_NE(notice, nullptr);
    // No close button and a single action that does not close the window by itself: the player can
    // only go through with the deletion.
    EXPECT_FALSE(notice->HasClose);
    EXPECT_FALSE(notice->HasBlocking);
    EXPECT_TRUE(notice->HasBlur);
    ASSERT_EQ(notice->Buttons.size(), 1U);
    EXPECT_EQ(notice->Buttons[0].Type, DialogWindowButtonType::Yellow);
    EXPECT_FALSE(notice->Buttons[0].ForceClose);

    Press(*notice);
    ASSERT_TRUE(RunUntilAnswered("DELETE", "/profile/v1"));
    // Accepts either sign of a reset, the flag while it runs or the application already gone,
    // since the polling may come too late to see the flag.
    ASSERT_TRUE(Testing::RunFramesUntil(
        runtime, [] { return ResetUtility::IsResetInProgress() || !Application::Instance(); }, 5, FrameTime));
    // The document set up with a user id is now empty, and exactly one service was cleaned, once.
    EXPECT_EQ(profiles->Document(), "{}");
    EXPECT_EQ(hub.cleaned, std::vector<int>{IAnalyticsHub::KSTATS});
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("kept"));
}

TEST_F(ForcedDeletionTest, AFailedDeletionStillWipesThePreferencesAndResets) {
    profiles->SetCommands(R"({"force_delete": "policy"})");
    // Must be in place before the button is pressed. The request still reaches the backend and is
    // counted, but is answered with status 500.
    backend.InjectFault("DELETE", "/profile/v1", BackendFault{.Status = 500});
    service->AuthenticatedUserId = ShellPlayer;
    Engine::GameObject::Create("Canvas").AddComponent<CanvasController>()->IsMainMenuLoaded(true);
    StartSystem();
    ASSERT_TRUE(RunUntilAnswered("GET", "/profile/v1/command"));
    ASSERT_NE(Notice(), nullptr);
    Press(*Notice());
    ASSERT_TRUE(RunUntilAnswered("DELETE", "/profile/v1"));
    ASSERT_TRUE(Testing::RunFramesUntil(
        runtime, [] { return ResetUtility::IsResetInProgress() || !Application::Instance(); }, 5, FrameTime));
    // The local wipe does not depend on the backend's answer, so it happens after an error too.
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("kept"));
}

using MenuShellTest = Testing::AppFixture;

TEST_F(MenuShellTest, TheMainMenuLoaderMarksTheMenuLoadedOnceItsCanvasExists) {
    auto* updates = Engine::GameObject::Create("Updates").AddComponent<DynamicUpdateController>();
    // Set to the opposite of what the loader should leave, so the later check proves a change.
    updates->IsFixed = true;
    MainMenuLoader::IsConnectionLosed(true);
    Engine::GameObject& loader = Engine::GameObject::Create("Loader");
    loader.AddComponent<MainMenuLoader>();
    Frames(3);
    EXPECT_FALSE(updates->IsFixed);
    auto* canvas = Engine::GameObject::Create("Canvas").AddComponent<CanvasController>();
    // Checked before any frame has run, to show that the canvas does not start out as loaded and
    // that the loader makes the change.
    EXPECT_FALSE(canvas->IsMainMenuLoaded());
    Frames(2);
    EXPECT_TRUE(canvas->IsMainMenuLoaded());
    EXPECT_TRUE(MainMenuLoader::IsConnectionLosed()) << "kept while the loader lives";
    // The connection flag is static and would outlive the loader, so destroying the loader has to
    // clear it.
    Engine::Object::Destroy(&loader);
    Frames(1);
    EXPECT_FALSE(MainMenuLoader::IsConnectionLosed());
}

// The band's horizontal anchors follow the value v as 2v - 1 and 2v: at 0 it lies just left of the
// bar, at 0.5 it covers the bar from 0 to 1, and at 1 it lies just right of it. The vertical
// anchors stay as they were made.
TEST_F(MenuShellTest, TheShineSweepsABandOneBarWideAcrossTheBarWhileEnabled) {
    Engine::GameObject& object = Engine::GameObject::Create("Shine");
    // Inactive while it is wired, so that enabling it below finds the band, the tweens and the
    // listener in place.
    object.SetActive(false);
    auto* shine = object.AddComponent<LoadingShineController>();
    auto* tweens = object.AddComponent<TweenController>();
    auto* band = Engine::GameObject::Create("Band").AddComponent<Engine::RectTransform>();
    band->setAnchorMin({0.3F, 0.1F});
    band->setAnchorMax({0.4F, 0.9F});
    shine->LoadingShiningImage = band;
    shine->Tweens = tweens;
    TweenControllerClasses::TweenAnimation& sweep = tweens->Add(LoadingShineController::ShineAnimation);
    sweep.m_Type = TweenControllerClasses::TweenAnimationType::FloatChanging;
    sweep.m_FloatTargetValue = 1.0F;
    sweep.m_DurationValue = 1.0F;
    // Connects the tween's value to the shine, so each step of the animation moves the band.
    sweep.m_FloatEvent.AddListener({shine, &LoadingShineController::AnimatingLoadingShine});

    struct Case {
        float v;
        float left;
        float right;
    };
    // Calls the handler directly, without the tween, so the positions are checked apart from any
    // timing.
    for (const Case& c : {Case{0.0F, -1.0F, 0.0F}, Case{0.5F, 0.0F, 1.0F}, Case{1.0F, 1.0F, 2.0F}}) {
        shine->AnimatingLoadingShine(c.v);
        EXPECT_FLOAT_EQ(band->anchorMin().x, c.left) << c.v;
        EXPECT_FLOAT_EQ(band->anchorMax().x, c.right) << c.v;
        EXPECT_FLOAT_EQ(band->anchorMin().y, 0.1F);
        EXPECT_FLOAT_EQ(band->anchorMax().y, 0.9F);
    }

    object.SetActive(true);
    // Holding the tween here lets the test still ask about it after the controller has killed it.
    std::shared_ptr<Engine::Tween> running = sweep.RunnedTweener();
    ASSERT_NE(running, nullptr);
    // At one second a sweep, 3.5 seconds complete three loops and end inside the fourth.
    Seconds(3.5);
    EXPECT_TRUE(running->IsPlaying()) << "loops without end";
    EXPECT_GE(running->CompletedLoops(), 3);
    object.SetActive(false);
    EXPECT_FALSE(running->IsActive());
    // The position for value 0, so stopping also rewinds the tween and passes the start value
    // through the listener.
    EXPECT_FLOAT_EQ(band->anchorMin().x, -1.0F) << "killed back to the start";
}

TEST_F(MenuShellTest, TheLogoGlowsBackAndForthWhileEnabled) {
    Engine::GameObject& object = Engine::GameObject::Create("Logo");
    object.SetActive(false);
    auto* logo = object.AddComponent<GameLogoController>();
    auto* tweens = object.AddComponent<TweenController>();
    logo->Tweens = tweens;
    std::vector<Engine::CanvasGroup*> glow;
    std::vector<TweenControllerClasses::TweenAnimation*> animations;
    for (const char* name : {GameLogoController::BacklightAnimation, GameLogoController::InnerlightAnimation}) {
        TweenControllerClasses::TweenAnimation& animation = tweens->Add(name);
        animation.m_Type = TweenControllerClasses::TweenAnimationType::CanvasGroupFade;
        glow.push_back(Engine::GameObject::Create(name).AddComponent<Engine::CanvasGroup>());
        glow.back()->setAlpha(0.0F);
        animation.m_CanvasGroupTarget = glow.back();
        animation.m_FloatTargetValue = 1.0F;
        animation.m_DurationValue = 1.0F;
        // The first pointer is still used after the second Add, so adding an animation must leave
        // earlier ones where they are.
        animations.push_back(&animation);
    }
    object.SetActive(true);
    // One and a half durations: the fade has reached 1 after the first second and is returning,
    // which the alpha below 0.9 shows.
    Seconds(1.5);
    for (const TweenControllerClasses::TweenAnimation* animation : animations) {
        ASSERT_NE(animation->RunnedTweener(), nullptr);
        EXPECT_TRUE(animation->RunnedTweener()->IsPlaying());
    }
    EXPECT_LT(glow[0]->alpha(), 0.9F) << "on its way back";
    object.SetActive(false);
    for (std::size_t i = 0; i < animations.size(); ++i) {
        EXPECT_FALSE(animations[i]->RunnedTweener()->IsActive());
        EXPECT_FLOAT_EQ(glow[i]->alpha(), 0.0F) << "killed back to the start";
    }
}

// In full mode {0} is the build and {1} the user id, while the other two modes supply a single
// value as {0}. A format asking for a value its mode does not supply, such as {1} in build-only
// mode, gives an empty text, and so does a mode outside the enumeration.
TEST_F(MenuShellTest, BuildInformationFormatsByModeAndFadesInOnceAProfileIsThere) {
    struct Case {
        BuildInfoViewMode mode;
        const char* format;
        const char* expected;
    };
    for (const Case& c :
         {Case{BuildInfoViewMode::Full, "v{0} id {1}", "v1.4.0 id player-1"},
          Case{BuildInfoViewMode::BuildOnly, "v{0}", "v1.4.0"},
          Case{BuildInfoViewMode::ProfileOnly, "id {0}", "id player-1"},
          Case{BuildInfoViewMode::BuildOnly, "v{0} {1}", ""}, Case{static_cast<BuildInfoViewMode>(7), "v{0}", ""}}) {
        EXPECT_EQ(BuildInfoView::Format(c.mode, c.format, "1.4.0", ShellPlayer), c.expected) << c.format;
    }

    Engine::GameObject& object = Engine::GameObject::Create("BuildInfo");
    auto* view = object.AddComponent<BuildInfoView>();
    auto* text = Engine::GameObject::Create("Text").AddComponent<Engine::Text>();
    // A known text, so the checks can tell that the view has not written anything yet.
    text->setText("unset");
    view->BuildInfoText = text;
    view->Mode = BuildInfoViewMode::ProfileOnly;
    view->BuildInfoTextFormat = "id {0}";
    Frames(3);
    EXPECT_EQ(text->text(), "unset") << "no profile holder yet";
    auto* holder = Engine::GameObject::Create("Profile").AddComponent<Profile>();
    Frames(3);
    EXPECT_EQ(text->text(), "unset") << "no current profile yet";
    auto profile = std::make_shared<ProfileModel>();
    // The id is set before the profile becomes current, because the view writes its text once it
    // finds one.
    profile->UserId = ShellPlayer;
    holder->CurrentProfile(profile);
    Frames(1);
    EXPECT_EQ(text->text(), "id player-1");
    // One frame in, the text is already written but still almost transparent; after 0.7 seconds
    // more the fade is complete.
    EXPECT_LT(text->color().a, 0.2F);
    Seconds(0.7);
    EXPECT_FLOAT_EQ(text->color().a, 1.0F);
}

} // namespace
} // namespace VT
