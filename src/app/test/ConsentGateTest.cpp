#include "app/DialogWindowSystem.h"
#include "app/PPToSPopUpInvoker.h"
#include "app/PptosVersionObserver.h"
#include "app/Telemetry.h"
#include "app/UniversalPPToS.h"
#include "app/test/AppFixture.h"
#include "app/test/DialogLayer.h"
#include "app/test/OperationRecorder.h"
#include "app/test/TelemetryDoubles.h"

#include "backend/push/ServerTimeInformer.h"
#include "core/scene/HyperlinksOpener.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/ServerClock.h"
#include "profile/operations/SimpleProfileOperations.h"
#include "profile/persistence/PersistenceManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT {
namespace {

using Result = PPToSPopUp::PPToSPopUpResult;
using Engine::PlayerPrefs;

struct RecordingHub final : IAnalyticsHub {
    std::vector<std::pair<int, std::string>> events;
    std::vector<AnalyticsProperties> properties;
    void LogEvent(int service, std::string_view eventName, const AnalyticsProperties& values) override {
        events.emplace_back(service, std::string(eventName));
        properties.push_back(values);
    }
};

using Testing::OperationRecorder;

struct FakeServerTime final : IServerTimeInformer {
    bool initialized = false;
    Engine::Event<void()> updated;
    DateTime Now() const override { return DateTime(2030, 1, 1); }
    DateTime Tomorrow() const override { return DateTime(2030, 1, 2); }
    DateTime UtcNow() const override { return DateTime(2030, 1, 1); }
    bool IsInitialized() const override { return initialized; }
    Engine::Event<void()>& OnServerTimeUpdated() override { return updated; }
    void WaitInitialize(std::function<void()>) override {}
};

std::string Name(Result result) {
    switch (result) {
    case Result::Accept:
        return "Accept";
    case Result::PP:
        return "PP";
    case Result::ToS:
        return "ToS";
    }
    return "?";
}

// The first scene's gate and consent screen, the dialog layer, an environment whose build information and
// fixedness the test sets, and recorders for analytics, profile operations and server time.
struct ConsentGateTest : Testing::AppFixture {
    // The sources outlive the environment object, which goes after the test body.
    static inline Testing::FakeBuildInformationProbe build;
    static inline Testing::FakeTelemetryService service;

    RecordingHub hub;
    OperationRecorder recorder;
    FakeServerTime serverTime;
    std::vector<std::string> reports;

    Engine::GameObject& scene = Engine::GameObject::Create("FirstScene");
    PPToSPopUpInvoker* gate = scene.AddComponent<PPToSPopUpInvoker>();
    UniversalPPToS* screen =
        &UniversalPPToS::Assemble(Engine::GameObject::Create(std::string(UniversalPPToS::ObjectName)));
    Engine::GameObject& panel = *screen->_pptosObject.Get();
    Engine::GameObject& progress = *screen->_progressBarHolder.Get();
    HyperlinksOpener* links = screen->_linkOpener.Get();
    DialogWindowSystem* dialogs = Testing::CreateDialogLayer();
    Engine::GameObject& environment = Engine::GameObject::Create("Environment");

    ConsentGateTest() {
        build.Pptos.Value(-1);
        service.FixedEnvironmentValue = false;
        build.TelemetryService().Value(&service);
        auto* telemetry = environment.AddComponent<Telemetry>();
        telemetry->BuildInformationProbe.Value(&build);
        environment.AddComponent<EnvironmentSingleton>();
        gate->PPTOSChanged +=
            [this](Result result, bool isRenewal) { reports.push_back(Name(result) + (isRenewal ? " renewal" : "")); };
        Requests::ServerClock::SetInformer(&serverTime);
    }
    ~ConsentGateTest() override {
        AnalyticsHub::Uninstall(hub);
        Requests::ProfileOperationQueue::Uninstall(recorder);
    }

    // The backend's answer: the required version, and the build list parsed twice.
    void Environment(int actualVersion) {
        build.Pptos.Value(actualVersion);
        service.FixedEnvironmentValue = true;
    }
    void Release() {
        gate->Wait = false;
        Frames(5);
    }
    void AnalyticsAndProfileUp() {
        AnalyticsHub::Install(hub);
        Engine::GameObject::Create("Persistence").AddComponent<PersistenceManager>();
        Requests::ProfileOperationQueue::Install(recorder);
        serverTime.initialized = true;
        Frames(2);
    }
    std::vector<int> Logged() const {
        std::vector<int> versions;
        for (const auto& operation : recorder.operations) {
            if (auto* log = dynamic_cast<Requests::PlayerLogPptosAcceptance*>(operation.get())) {
                versions.push_back(log->Version);
            }
        }
        return versions;
    }
    static std::pair<int, int> Stored() {
        return {PlayerPrefs::GetInt(PPToSPopUpInvoker::AcceptedKey, -7),
                PlayerPrefs::GetInt(PPToSPopUpInvoker::AcceptedJustNowKey, -7)};
    }
    float DialogLayerAlpha() const { return dialogs->CanvasGroup()->alpha(); }
};

TEST_F(ConsentGateTest, AFirstAcceptanceStoresOneThenTheActualVersionAndIsLoggedOnceWithIt) {
    int appeared = 0;
    screen->OnPlayButtonAppear += [&] { ++appeared; };
    Environment(3);
    Frames(5);
    EXPECT_FALSE(screen->IsOpen()) << "held until the bootloader releases the gate";
    Release();
    ASSERT_TRUE(screen->IsOpen());
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_FALSE(progress.activeSelf());
    EXPECT_EQ(appeared, 1);
    EXPECT_EQ(screen->PlayedAnimations(), (std::vector<std::string>{"HideLogo", "ShowPPTOS"}));
    EXPECT_EQ(DialogLayerAlpha(), 0.0F) << "the dialog layer is hidden behind the panel";
    ASSERT_NE(screen->ToSWindow(), nullptr);
    EXPECT_EQ(screen->ToSWindow()->Text(), "ID_PPTOS_ORVANTATOSID_PPTOS_ORVANTATOS2ID_PPTOS_ORVANTATOS3");
    EXPECT_EQ(screen->PPWindow()->Caption, "ID_PPTOS_PPTITLE");

    screen->PlayPressed();
    EXPECT_EQ(Stored(), std::make_pair(1, 1)) << "stored at the moment of the acceptance";
    EXPECT_NE(SavedPreferences().find("PPToSAcceptedJustNow\t1"), std::string::npos);
    EXPECT_FALSE(screen->IsOpen());
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(progress.activeSelf());
    EXPECT_EQ(DialogLayerAlpha(), 1.0F);
    Frames(4);
    EXPECT_EQ(Stored(), std::make_pair(3, 0));
    EXPECT_NE(SavedPreferences().find("PPToSAccepted\t3"), std::string::npos);
    EXPECT_TRUE(dialogs->Dialogs().empty()) << "both documents are destroyed";
    EXPECT_TRUE(Logged().empty()) << "no log before the profile and the server time";
    EXPECT_TRUE(reports.empty()) << "no report before analytics";

    AnalyticsAndProfileUp();
    EXPECT_EQ(Logged(), std::vector<int>{3});
    EXPECT_EQ(reports, std::vector<std::string>{"Accept"});
    Frames(10);
    EXPECT_EQ(Logged(), std::vector<int>{3}) << "once";
}

TEST_F(ConsentGateTest, APolicyReadBeforeTheAcceptanceIsReportedFirstWhenAnalyticsComesLater) {
    Environment(3);
    Release();
    screen->PPPressed();
    EXPECT_TRUE(screen->PPWindow()->Opened());
    EXPECT_EQ(DialogLayerAlpha(), 1.0F);
    screen->ToSPressed();
    EXPECT_TRUE(screen->ToSWindow()->Opened());
    EXPECT_FALSE(screen->PPWindow()->Opened()) << "one document at a time";
    screen->PlayPressed();
    Frames(5);
    EXPECT_TRUE(reports.empty());

    AnalyticsAndProfileUp();
    EXPECT_EQ(reports, (std::vector<std::string>{"PP", "ToS", "Accept"}));
}

TEST_F(ConsentGateTest, ALaterAcceptanceRenewsTheEarlierOneAndEndsAtTheThenCurrentVersion) {
    PlayerPrefs::SetInt(PPToSPopUpInvoker::AcceptedKey, 3);
    Environment(4);
    AnalyticsAndProfileUp();
    Release();
    gate->ForcePptosAcceptance();
    Frames(5);
    EXPECT_EQ(reports, std::vector<std::string>{"Accept renewal"});
    EXPECT_EQ(Stored(), std::make_pair(4, 0));
    EXPECT_EQ(Logged(), std::vector<int>{4});
}

TEST_F(ConsentGateTest, TheDeveloperEntryBuildsTheDocumentsAgainAndOpensTheScreenWithoutAnswering) {
    Environment(3);
    Release();
    screen->PlayPressed();
    Frames(5);
    ASSERT_EQ(screen->PPWindow(), nullptr);
    PlayerPrefs::SetInt(PPToSPopUpInvoker::AcceptedKey, 0);
    // By name on its object, as the developer panel sends it.
    screen->gameObject().SendMessage("ForceShowPPToSForDebug", Engine::Any(-1));
    Frames(2);
    EXPECT_TRUE(screen->IsOpen());
    EXPECT_TRUE(panel.activeSelf());
    ASSERT_NE(screen->PPWindow(), nullptr);
    links->OnLinkClicked("PPLink");
    EXPECT_TRUE(screen->PPWindow()->Opened());
    screen->PlayPressed();
    Frames(5);
    EXPECT_EQ(Stored().first, 0) << "no callback: nothing is accepted";
}

struct StoredConsentCase {
    int Stored;
    bool Open;
};

struct StoredConsentTest : ConsentGateTest, ::testing::WithParamInterface<StoredConsentCase> {};

// The actual version is 3; a stored version builds no dialogs, so the panel never shows on the loading screen.
TEST_P(StoredConsentTest, OnlyAnOlderStoredVersionOpensTheScreenAndItsPanelNeedsNoneStored) {
    const StoredConsentCase c = GetParam();
    PlayerPrefs::SetInt(PPToSPopUpInvoker::AcceptedKey, c.Stored);
    Environment(3);
    Release();
    EXPECT_EQ(screen->IsOpen(), c.Open);
    EXPECT_EQ(panel.activeSelf(), false);
    EXPECT_EQ(screen->PPWindow(), nullptr);
    EXPECT_EQ(Stored().first, c.Stored);
}

INSTANTIATE_TEST_SUITE_P(Versions, StoredConsentTest,
                         ::testing::Values(StoredConsentCase{3, false}, StoredConsentCase{2, true}));

TEST_F(ConsentGateTest, DialogLinksReportReadsByTheirTextAndConsentLinksOpenTheirDocument) {
    AnalyticsHub::Install(hub);
    gate->LogPptosLinkClicked("https://example.invalid/terms-of-service");
    gate->LogPptosLinkClicked("https://example.invalid/privacy-policy");
    gate->LogPptosLinkClicked("https://example.invalid/news");
    Frames(2);
    EXPECT_EQ(reports, (std::vector<std::string>{"ToS renewal", "PP renewal"}));

    Environment(3);
    Release();
    links->OnLinkClicked("pplink");
    EXPECT_TRUE(screen->PPWindow()->Opened()) << "compared ignoring case";
    links->OnLinkClicked("TermsLink");
    EXPECT_TRUE(screen->ToSWindow()->Opened());
    EXPECT_FALSE(screen->PPWindow()->Opened());
}

TEST_F(ConsentGateTest, APauseOpensTheScreenOnlyOnceTheVersionIsKnown) {
    service.FixedEnvironmentValue = true;
    Release();
    Engine::Application::NotifyPause(true);
    Frames(2);
    EXPECT_FALSE(screen->IsOpen());

    // The gate has decided; a later pause with a known version decides again.
    build.Pptos.Value(3);
    Frames(5);
    ASSERT_TRUE(screen->IsOpen());
    screen->PlayPressed();
    Frames(5);
    PlayerPrefs::SetInt(PPToSPopUpInvoker::AcceptedKey, 0);
    Engine::Application::NotifyPause(true);
    EXPECT_TRUE(screen->IsOpen());
}

TEST_F(ConsentGateTest, PreferenceEventsGoToTheCollectorOnceAnalyticsIsUpAndTestHooksStoreNothing) {
    gate->SendAnalyticLog({{"type", "accept"}});
    Frames(2);
    EXPECT_TRUE(hub.events.empty());
    AnalyticsHub::Install(hub);
    Frames(1);
    ASSERT_EQ(hub.events, (std::vector<std::pair<int, std::string>>{{IAnalyticsHub::KSTATS, "user_preference"}}));
    EXPECT_EQ(hub.properties[0].Text("type"), "accept");

    gate->TestSelectedAcceptPPToS();
    gate->TestSelectedPrivacyPolicy();
    gate->TestSelectedTermsOfService();
    EXPECT_EQ(reports, (std::vector<std::string>{"Accept renewal", "PP renewal", "ToS renewal"}));
    EXPECT_FALSE(PlayerPrefs::HasKey(PPToSPopUpInvoker::AcceptedKey));
}

// The menu: the gate has started, consent was stored earlier, and the observer is enabled.
struct UpdateDialogTest : ConsentGateTest {
    PptosVersionObserver* Observe(int stored, int actual) {
        PlayerPrefs::SetInt(PPToSPopUpInvoker::AcceptedKey, stored);
        Environment(actual);
        Release();
        return Engine::GameObject::Create("Menu").AddComponent<PptosVersionObserver>();
    }
    std::vector<DialogWindow*> Updates() const {
        std::vector<DialogWindow*> updates;
        for (DialogWindow* dialog : dialogs->Dialogs()) {
            if (dialog->Caption == "ID_GDPR_UPDATE_HEADER") {
                updates.push_back(dialog);
            }
        }
        return updates;
    }
};

TEST_F(UpdateDialogTest, ARaisedVersionOpensOneDialogWhoseContinueAcceptsAndHoldsFurtherOnesForTheDelay) {
    Observe(2, 3);
    Frames(5);
    auto updates = Updates();
    ASSERT_EQ(updates.size(), 1U);
    DialogWindow& update = *updates[0];
    EXPECT_TRUE(update.Opened());
    EXPECT_EQ(update.Text(), "ID_GDPR_UPDATE_MAIN_DESCRIPTION_TXT\nID_GDPR_UPDATE_SECOND_DESCRIPTION_TXT");
    EXPECT_FALSE(update.HasClose);
    ASSERT_EQ(update.Buttons.size(), 1U);
    EXPECT_EQ(update.Buttons[0].Type, DialogWindowButtonType::Yellow);

    update.Press(0);
    Frames(5);
    EXPECT_TRUE(Updates().empty());
    EXPECT_EQ(Stored(), std::make_pair(3, 0)) << "accepted at the current version";
    build.Pptos.Value(4);
    Frames(2);
    EXPECT_TRUE(Updates().empty()) << "within the delay after Continue";
    Seconds(5);
    build.Pptos.Value(5);
    Frames(2);
    EXPECT_EQ(Updates().size(), 1U);
}

TEST_F(UpdateDialogTest, TheAcceptedVersionOpensNothing) {
    Observe(3, 3);
    Frames(10);
    EXPECT_TRUE(Updates().empty());
    EXPECT_FALSE(PptosVersionObserver::IsPopupInProgress());
}

TEST_F(UpdateDialogTest, PolicyLinksInDialogsAreReportedAndTheCanvasTurnsOverlayOnceConsentIsStored) {
    AnalyticsHub::Install(hub);
    Engine::GameObject& text = Engine::GameObject::Create("DialogText");
    auto* opener = text.AddComponent<HyperlinksOpener>();
    text.AddComponent<DialogWindowPptosHelper>();
    Frames(1); // the gate starts
    opener->OnLinkClicked("https://example.invalid/terms");
    opener->OnLinkClicked("");
    Frames(2);
    EXPECT_EQ(reports, std::vector<std::string>{"ToS renewal"});

    auto* canvas = text.AddComponent<Engine::Canvas>();
    canvas->setRenderMode(Engine::RenderMode::WorldSpace);
    text.AddComponent<SetRenderModeToOverlayAfterPPTOS>();
    Frames(3);
    EXPECT_EQ(canvas->renderMode(), Engine::RenderMode::WorldSpace);
    PlayerPrefs::SetInt(PPToSPopUpInvoker::AcceptedKey, 1);
    Frames(1);
    EXPECT_EQ(canvas->renderMode(), Engine::RenderMode::ScreenSpaceOverlay);
}

} // namespace
} // namespace VT
