/*
 * Checks a component that turns connection, service and build states into dialogs, a spinner and a
 * processing overlay. The basic fixture wires the component to its views while it is inactive and
 * then activates it. Some tests hand states straight to ProcessAll, while others change a probe,
 * the push channel or the test backend and let frames run until the driver reacts. The timing
 * tests look just before and just after a delay, so the order and length of their waits matter.
 * The final test covers the weighted choice of the spinner's circle on its own.
 */
#include "app/Aviarist.h"
#include "app/Application.h"
#include "app/ConnectionListeners.h"
#include "app/DialogWindowSystem.h"
#include "app/GameplayIndicator.h"
#include "app/Telemetry.h"
#include "app/test/ApplicationFixture.h"
#include "app/test/DialogLayer.h"
#include "app/test/StageFixture.h"
#include "app/test/TelemetryDoubles.h"

#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketClient.h"
#include "backend/push/WebSocketConnection.h"
#include "backend/push/WebSocketHandler.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/http/HttpClient.h"
#include "testbackend/StartupRoutes.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT {
namespace {

using A = ApplicationApproximateStage;
using C = ConnectionStatus;
using H = ServicesStatus;
using B = BuildsStatus;

// The driver beside an environment holder, the dialog layer, a processing overlay and a one-circle spinner.
struct AviaristTest : Testing::StageFixture {
    DialogWindowSystem* dialogs = Testing::CreateDialogLayer();
    Engine::GameObject& environment = Engine::GameObject::Create("Environment");
    Engine::GameObject& processing = Engine::GameObject::Create("Processing");
    Engine::GameObject& driverObject = Engine::GameObject::Create("Aviarist");
    ReconnectionCircleView* spinner = nullptr;
    Aviarist* driver = nullptr;

    Testing::FakeServicesHealthProbe health;

    AviaristTest() {
        // One test loads another scene. These objects are kept across it, so that only the dialog
        // windows are lost and the driver is still there to open them again.
        for (Engine::Object* kept :
             {static_cast<Engine::Object*>(&dialogs->gameObject()), static_cast<Engine::Object*>(&environment),
              static_cast<Engine::Object*>(&processing), static_cast<Engine::Object*>(&driverObject)}) {
            Engine::Object::DontDestroyOnLoad(kept);
        }
        // The probe is attached before the singleton is added, so the telemetry already has a
        // health source when the environment becomes reachable.
        environment.AddComponent<Telemetry>()->ServicesHealthProbe.Value(&health);
        environment.AddComponent<EnvironmentSingleton>();
        processing.SetActive(false);
        // Inactive while its components are added and their fields filled in, so the driver and
        // the spinner become active only once their views are set.
        driverObject.SetActive(false);
        spinner = driverObject.AddComponent<ReconnectionCircleView>();
        // A single circle of weight 1 leaves nothing to chance: each draw picks it.
        spinner->Circles = {{1.0F, [](Engine::GameObject&) { return &Engine::GameObject::Create("Circle"); }}};
        driver = driverObject.AddComponent<Aviarist>();
        driver->ProcessingView = &processing;
        driver->ReconnectView = spinner;
        driverObject.SetActive(true);
    }

    // The probe is a member of this fixture and is destroyed before the base fixture. The
    // telemetry's pointer to it is therefore cleared first, if the component still exists.
    ~AviaristTest() override {
        if (auto* telemetry = environment.GetComponent<Telemetry>()) {
            telemetry->ServicesHealthProbe.Value(nullptr);
        }
    }

    // The types and captions of the open dialogs.
    std::string Open() const {
        // Joins the captions with commas in the dialog layer's order. No open dialog gives empty
        // text, and two windows would show up as a comma.
        std::string open;
        for (DialogWindow* dialog : dialogs->Dialogs()) {
            open += (open.empty() ? "" : ",") + dialog->Caption;
        }
        return open;
    }
};

std::string Text(const char* key) {
    return Localization::GetText(key);
}

TEST_F(AviaristTest, TheMenuShowsOneWindowForTheWorstTroubleAndAMatchShowsNone) {
    // One row holds the stage, the states handed to the driver, and the result: the captions of
    // the open windows and whether the spinner and the overlay are shown.
    struct Case {
        A stage;
        C internet, services, gameplay;
        H health;
        B build;
        std::string open;
        bool spinner;
        bool processing;
    };
    const std::string update = Text("ID_TECHWIN_UPDATE_TXT_HEADER");
    const std::string maintenance = Text("ID_TECHWIN_BREAK_TXT_HEADER");
    // An outdated build wins over maintenance, and broken services show the maintenance window
    // too. Services still being checked open nothing. Lost internet alone brings only the spinner.
    // In a match no window opens whatever the health or build, and the overlay appears while the
    // gameplay connection is being checked.
    const Case cases[] = {
        {A::Menu, C::Yes, C::Yes, C::No, H::Online, B::Outdated, update, false, false},
        {A::Menu, C::Yes, C::Yes, C::No, H::Maintenance, B::Outdated, update, false, false},
        {A::Menu, C::Yes, C::Yes, C::No, H::Maintenance, B::Actual, maintenance, false, false},
        {A::InitialLoading, C::No, C::No, C::No, H::Broken, B::Actual, maintenance, true, false},
        {A::Menu, C::Yes, C::Checking, C::No, H::Online, B::Actual, "", false, false},
        {A::Menu, C::No, C::No, C::No, H::Online, B::Actual, "", true, false},
        {A::Gameplay, C::No, C::No, C::Checking, H::Maintenance, B::Outdated, "", true, true},
        {A::Gameplay, C::Yes, C::No, C::Yes, H::Maintenance, B::Outdated, "", false, false},
    };
    // The rows run on one driver, so each must also undo the one before: the third replaces the
    // update window left by the second with the maintenance window.
    for (const Case& c : cases) {
        controller->ApplicationApproximateStage(c.stage);
        driver->ProcessAll(c.internet, c.services, c.gameplay, c.health, c.build);
        Frames(1);
        EXPECT_EQ(Open(), c.open) << static_cast<int>(c.stage) << " health " << static_cast<int>(c.health);
        EXPECT_EQ(spinner->Showed(), c.spinner);
        EXPECT_EQ(processing.activeSelf(), c.processing);
    }
}

TEST_F(AviaristTest, EachStatusWindowOpensOnceAndAgainASecondAfterASceneChange) {
    controller->ApplicationApproximateStage(A::Menu);
    driver->ProcessAll(C::Yes, C::Yes, C::No, H::Online, B::Outdated);
    DialogWindow* first = driver->UpdateWindow();
    ASSERT_NE(first, nullptr);
    // Connection and health get worse but the build is still outdated, so the window already open
    // stays, and the same pointer is expected.
    driver->ProcessAll(C::No, C::No, C::No, H::Maintenance, B::Outdated);
    EXPECT_EQ(driver->UpdateWindow(), first);
    EXPECT_EQ(dialogs->Dialogs().size(), 1U) << "no second update window";

    // With the build up to date the update window is dropped, and the maintenance state it had
    // covered gets its own window.
    driver->ProcessAll(C::Yes, C::Yes, C::No, H::Maintenance, B::Actual);
    DialogWindow* maintenance = driver->MaintenanceWindow();
    ASSERT_NE(maintenance, nullptr);
    EXPECT_EQ(driver->UpdateWindow(), nullptr);

    // The telemetry reports maintenance: the scene change destroys the window, the check 1 s later opens it again.
    health.StatusValue.Value(H::Maintenance);
    // Taken again because a status change makes the driver decide anew, so the earlier pointer
    // need not be the open window any more.
    maintenance = driver->MaintenanceWindow();
    ASSERT_NE(maintenance, nullptr);
    Engine::SceneManager::RegisterScene("Next", -1, [](const Engine::Scene&) {});
    Engine::SceneManager::LoadScene("Next");
    // At 0.9 seconds the window is still missing and at 1.1 it is back, which places the check
    // between the two. The new window must be another object than the destroyed one.
    Seconds(0.9);
    EXPECT_EQ(driver->MaintenanceWindow(), nullptr);
    Seconds(0.2);
    ASSERT_NE(driver->MaintenanceWindow(), nullptr);
    EXPECT_NE(driver->MaintenanceWindow(), maintenance);
    health.StatusValue.Value(H::Online);
    EXPECT_EQ(driver->MaintenanceWindow(), nullptr) << "a status change re-decides at once";
}

// A connection that reports itself closed and ignores each call, so the push client does not reach
// the open state and no network is touched.
class ClosedConnection final : public IWebSocketConnection {
public:
    WebSocketClientState State() const override { return WebSocketClientState::Closed; }
    void Connect() override {}
    void Close() override {}
    void SendText(std::string) override {}
};

// The driver in a running application whose push channel is closed by a login elsewhere.
struct AviaristAuthorityTest : Testing::ApplicationFixture {
    DialogWindowSystem* dialogs = Testing::CreateDialogLayer();
    Engine::GameObject& environment = Engine::GameObject::Create("Environment");
    Engine::GameObject& clients = Engine::GameObject::Create("Clients");
    WebSocketClient* client = nullptr;
    WebSocketHandler* handler = nullptr;
    Aviarist* driver = nullptr;

    // The order matters here: the environment and the client objects are set up and given two
    // frames before the driver is created, so it finds both when it starts.
    AviaristAuthorityTest() {
        environment.AddComponent<Telemetry>();
        environment.AddComponent<EnvironmentSingleton>();
        client = clients.AddComponent<WebSocketClient>(
            [](const std::string&, WebSocketConnectionEvents) { return std::make_unique<ClosedConnection>(); });
        handler = clients.AddComponent<WebSocketHandler>();
        clients.AddComponent<ClientsSingleton>();
        client->Open();
        Frames(2);
        driver = Engine::GameObject::Create("Aviarist").AddComponent<Aviarist>();
    }
    // Feeds the handler a message with a reason while the channel is not open, which together mark
    // the authority as lost. A failed assertion here ends only this helper; the calling test runs
    // on.
    void LoseAuthority() {
        ASSERT_NE(client->State().Value(), WebSocketClientState::Open);
        handler->OnMessageReceived("", R"({"reason":"duplicate login"})");
        ASSERT_TRUE(handler->IsAuthorityLost().Value());
    }
};

TEST_F(AviaristAuthorityTest, InTheMenuTheAnotherDeviceWindowOpensThreeFramesLater) {
    controller->ApplicationApproximateStage(ApplicationApproximateStage::Menu);
    LoseAuthority();
    // After two frames there is no window yet, and after four there is one. The delay thus falls
    // between the two checks.
    Frames(2);
    EXPECT_EQ(driver->ConnectionWindow(), nullptr);
    Frames(2);
    ASSERT_NE(driver->ConnectionWindow(), nullptr);
    EXPECT_EQ(driver->ConnectionWindow()->Caption, Localization::GetText("ID_TECHWIN_ANOTHERDEVICE_HEADER"));
    // The window offers no close button, so the player cannot dismiss it that way.
    EXPECT_FALSE(driver->ConnectionWindow()->HasClose);
    // Another round of decisions with the authority still lost must not add a second window.
    driver->ProcessAll();
    EXPECT_EQ(dialogs->Dialogs().size(), 1U) << "one at a time";
}

TEST_F(AviaristAuthorityTest, InAMatchTheLostAuthorityLeavesTheMatch) {
    controller->ApplicationApproximateStage(ApplicationApproximateStage::Gameplay);
    std::vector<std::string> leaves;
    // Both handlers write to one list, so the comparison also checks their order: the general
    // leave event comes before the normal one.
    application->OnLeaveGame += [&leaves] { leaves.emplace_back("leave"); };
    application->OnNormalLeave += [&leaves] { leaves.emplace_back("normal"); };
    LoseAuthority();
    Frames(4);
    EXPECT_EQ(leaves, (std::vector<std::string>{"leave", "normal"}));
    // In a match the loss is answered by leaving, so neither the driver nor the dialog layer may
    // hold a window.
    EXPECT_EQ(driver->ConnectionWindow(), nullptr);
    EXPECT_TRUE(dialogs->Dialogs().empty());
}

// The driver with the test backend answering the player's current match.
struct AviaristMatchEndTest : AviaristTest {
    // The routes refer to the backend and are declared after it, so they are destroyed first.
    TestBackend backend;
    std::unique_ptr<StartupRoutes> routes;
    std::shared_ptr<Engine::HttpClient> http;

    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        routes = std::make_unique<StartupRoutes>(backend);
        BackendSettings settings;
        // The client is shared with the fixture so that open requests can be counted. Its
        // certificate store is built from the backend's own authority, which lets it accept the
        // backend's certificate.
        settings.Client = http = std::make_shared<Engine::HttpClient>(
            runtime.Loop().MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        auto* registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
        ASSERT_NE(registry, nullptr);
        registry->SetDefaultEndpoint(backend.Host());
        Frames(1);
    }
    std::size_t CurrentMatchRequests() const {
        std::size_t count = 0;
        for (const auto& request : backend.Requests()) {
            // Compared by prefix, so a request still counts when its target goes on after the
            // path.
            count += request.Target.starts_with(StartupRoutes::CurrentMatchPath) ? 1 : 0;
        }
        return count;
    }
    // Frames (with real time for the backend's answer) until the question was asked and its answer taken.
    bool RunUntilAnswered(std::size_t requests) {
        // Both conditions are needed: with nothing in flight alone, the wait would end before the
        // question was even sent. The count is a total since the start, not since the last call.
        const bool done = Testing::RunFramesUntil(
            runtime, [&] { return CurrentMatchRequests() >= requests && http->InFlight() == 0; }, 20, FrameTime);
        // Two more frames let the driver act on the finished answer before the test looks at the
        // dialogs.
        Frames(2);
        return done;
    }
};

TEST_F(AviaristMatchEndTest, ALostMatchConnectionOpensTheMatchEndedWindowOnlyWhenNoMatchRuns) {
    driver->CallDialogWindow(Engine::NetworkError::Ok);
    // Longer than the 3 second wait of the failing case below, so a question that was merely
    // delayed would have been seen.
    Seconds(4.0);
    EXPECT_EQ(CurrentMatchRequests(), 0U) << "a clean disconnect asks nothing";

    driver->CallDialogWindow(Engine::NetworkError::Timeout);
    // At 2.9 seconds nothing has been asked; the next 0.2 passes the 3 second mark, and only then
    // is one request expected.
    Seconds(2.9);
    EXPECT_EQ(CurrentMatchRequests(), 0U) << "the question waits 3 s";
    Seconds(0.2);
    ASSERT_TRUE(RunUntilAnswered(1));
    EXPECT_EQ(CurrentMatchRequests(), 1U);
    ASSERT_EQ(Open(), Text("ID_TECHWIN_MATCHEND_TXT_HEADER"));
    ASSERT_EQ(dialogs->Dialogs().size(), 1U);
    // The caption was compared above; the type is checked separately, along with the missing close
    // button.
    EXPECT_EQ(dialogs->Dialogs()[0]->Type, DialogWindowSystem::SERVER_LOST);
    EXPECT_FALSE(dialogs->Dialogs()[0]->HasClose);

    // While the match still runs on the backend there is no window; a second call opens a second one.
    dialogs->Dialogs()[0]->ForceHideWindow();
    Frames(1);
    ASSERT_TRUE(dialogs->Dialogs().empty());
    // Until now the backend had no running match to report. From here it names one, so the same
    // timeout must end without a window.
    routes->SetFoundMatch(R"({"MatchId": "m-1", "IpAddress": "127.0.0.1", "Port": 7777})");
    driver->CallDialogWindow(Engine::NetworkError::Timeout);
    Seconds(3.1);
    // The total is 2 because the first question still counts. Waiting for it proves that the
    // driver asked, so the missing window is a decision and not a delay.
    ASSERT_TRUE(RunUntilAnswered(2));
    EXPECT_TRUE(dialogs->Dialogs().empty());
}

using ReconnectionCircleViewTest = Testing::AppFixture;

TEST_F(ReconnectionCircleViewTest, WeightsOneAndThreeDrawOneToThreeAndAnEmptyListShowsNothing) {
    Engine::GameObject& object = Engine::GameObject::Create("Spinner");
    object.SetActive(false);
    auto* spinner = object.AddComponent<ReconnectionCircleView>();
    auto make = [](Engine::GameObject&) { return &Engine::GameObject::Create("Circle"); };
    // The weights add up to 4, so the circles are expected in about 1000, 3000 and 0 of the 4000
    // draws below.
    spinner->Circles = {{1.0F, make}, {3.0F, make}, {0.0F, make}};
    object.SetActive(true);
    int counts[3] = {};
    for (int i = 0; i < 4000; ++i) {
        // Each call draws again even though the spinner is already shown, so no hiding is needed
        // between the draws.
        spinner->Show();
        ASSERT_TRUE(spinner->CurrentIndex());
        ++counts[*spinner->CurrentIndex()];
    }
    EXPECT_EQ(counts[2], 0);
    // The draws are random, so the ratio of about 3000 to 1000 may lie between 2.6 and 3.4. The
    // circle of weight 0 has no such margin and must not appear at all.
    EXPECT_NEAR(static_cast<double>(counts[1]) / counts[0], 3.0, 0.4);
    // Hiding also gives up the current circle, not just the shown state.
    spinner->Hide();
    EXPECT_FALSE(spinner->Showed());
    EXPECT_EQ(spinner->CurrentCircle(), nullptr);

    Engine::GameObject& emptyObject = Engine::GameObject::Create("Empty");
    emptyObject.SetActive(false);
    auto* empty = emptyObject.AddComponent<ReconnectionCircleView>();
    // The list has an entry, but its weight of 0 leaves nothing to draw. The spinner then counts
    // as shown while it has no circle, so callers must expect null here.
    empty->Circles = {{0.0F, make}};
    emptyObject.SetActive(true);
    empty->Show();
    EXPECT_TRUE(empty->Showed());
    EXPECT_EQ(empty->CurrentCircle(), nullptr);
}

} // namespace
} // namespace VT
