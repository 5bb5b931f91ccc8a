#include "app/ApplicationStageController.h"
#include "app/ClientStartup.h"
#include "app/InitializationToReady.h"
#include "app/StageTransitions.h"
#include "app/test/AppFixture.h"
#include "backend/client/DefaultEndpoint.h"
#include "backend/client/RequestManager.h"
#include "backend/client/RootCertificatesLoader.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketClient.h"
#include "backend/push/WebSocketHandler.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/tls/CertificateStore.h"
#include "profile/login/LoginRequest.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "sdk/signin/SignIn.h"
#include "testbackend/AccountRoutes.h"
#include "testbackend/EnvironmentRoutes.h"
#include "testbackend/ProfileRoutes.h"
#include "testbackend/StartupRoutes.h"
#include "testbackend/TestBackend.h"
#include "testing/TempDir.h"

#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace VT {
namespace {

constexpr const char* Player = "player-1";

// The client as its executable starts it, against the test backend serving every start-up route: a
// manual clock, a fresh data directory and built-in data holding only the default profile.
struct StartupTest : Testing::AppFixture {
    Engine::Testing::TempDir resources;
    Engine::LogCapture log;
    TestBackend backend;
    std::unique_ptr<ProfileRoutes> profiles;
    std::unique_ptr<AccountRoutes> accounts;
    std::unique_ptr<EnvironmentRoutes> environment;
    std::unique_ptr<StartupRoutes> startup;

    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        profiles = std::make_unique<ProfileRoutes>(backend, Player);
        accounts = std::make_unique<AccountRoutes>(backend, *profiles);
        environment = std::make_unique<EnvironmentRoutes>(backend);
        startup = std::make_unique<StartupRoutes>(backend);

        resources.Write("Localization/English.json", "{\"Culture\": \"en-US\"}");
        resources.Write("DataContainers/Client/DefaultPlayerClientData.json",
                        R"({"$type": "VT.DataContainers.DefaultPlayerProfile, VT.DataContainer",)"
                        R"( "_profile": {"Nickname": "Newcomer", "Monet": 250}})");
        Engine::Resources::SetRoot(resources.Path().string());
        DefaultRootStore()->LoadFromFile(backend.CaStore());
        setenv("VT_CONTENT_HOST", backend.Host().c_str(), 1);
        setenv("VT_GEO_LOCATION_URL", backend.Url(StartupRoutes::GeoPath).c_str(), 1);
        setenv("VT_CONNECTIVITY_CHECK_URL", backend.Url("/generate_204").c_str(), 1);
        DefaultEndpoint::SetEndpoint(backend.Host());
        InitializationToReady::IsFirstTime = true;
        InstallClientStartup(nullptr);
        // The scenes the chosen route loads.
        for (std::string_view scene : {ApplicationStageTransitionBase::MainMenuScene,
                                       ApplicationStageTransitionBase::EmptyScene, LocalTutorial::Scene}) {
            Engine::SceneManager::RegisterScene(std::string(scene), -1, [](const Engine::Scene&) {});
        }
    }
    void TearDown() override {
        for (std::size_t slot = 0; slot < ServiceSlotCount; ++slot) {
            ServiceManager::SetServiceFactory(static_cast<ServiceSlot>(slot), nullptr);
        }
        unsetenv("VT_CONTENT_HOST");
        unsetenv("VT_GEO_LOCATION_URL");
        unsetenv("VT_CONNECTIVITY_CHECK_URL");
        Engine::Resources::SetRoot({});
        Engine::Resources::UnloadAll();
    }

    // A returning player: this device is known and the stored profile has left the tutorial's first stage.
    void Returning(int bigState = 3) {
        profiles->SetDocument(
            R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": )" + std::to_string(bigState) + "}", 3);
        accounts->AddKnownToken("Device", Sdk::DeviceIdentifier::DeviceUniqueIdentifier());
    }
    void Start(bool consented = true) {
        if (consented) {
            Engine::PlayerPrefs::SetInt(InitializationToReady::PPToSAcceptedKey, 1);
        }
        CreateClientFirstScene();
    }

    InitializationToReady& Transition() {
        return *ApplicationStageControllerSingleton::Instance()->InitializationToReady();
    }
    ApplicationStageController& Stages() { return *ApplicationStageController::Current(); }
    std::string Step() { return Transition().CurrentStepId(); }

    // Frames until done() holds, bounded in real time. With `waitForIo` the clock stands still while a
    // request or the socket's opening is on the wire, so the backend answers within a frame of game time
    // however slow the machine is; without it the game's time-outs run ahead of slow answers.
    bool Until(const std::function<bool()>& done, double seconds = 60, bool waitForIo = true) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            // Frames of no time hand the answers over without running the clock.
            while (waitForIo && IoPending()) {
                if (std::chrono::steady_clock::now() > deadline) {
                    return false;
                }
                runtime.RunFrames(1, 0.0);
                std::this_thread::yield();
            }
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            Frames(1);
        }
        return true;
    }
    static bool IoPending() {
        RequestManager* requests = ServiceManager::GetRequestManager();
        if (requests && requests->Settings().Client && requests->Settings().Client->InFlight() > 0) {
            return true;
        }
        WebSocketHandler* handler = WebSocketHandler::Instance();
        return handler && handler->Client() && handler->Client()->State().Value() == WebSocketClientState::Connecting;
    }
    bool RouteChosen() { return Transition().RequestedRoute().has_value() && !Stages().IsTransitioning(); }
    std::size_t Count(const std::string& method, const std::string& path) const {
        std::size_t count = 0;
        for (const BackendRequest& request : backend.Requests()) {
            count += request.Method == method && request.Path == path;
        }
        return count;
    }
};

TEST_F(StartupTest, AReturningPlayerWithoutARunningMatchGoesToTheMainMenu) {
    Returning();
    Start();
    ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
    EXPECT_EQ(Stages().Stage(), ApplicationStage::MainMenu);
    EXPECT_EQ(Transition().RequestedRoute(), ApplicationStage::MainMenu);
    EXPECT_FALSE(InitializationToReady::IsFirstTime);
    // Each start-up call once (the probes read the build list on their own as well).
    EXPECT_EQ(Count("GET", StartupRoutes::GeoPath), 1u);
    for (const char* kind : {"networking", "localization", "game"}) {
        EXPECT_EQ(Count("GET", StartupRoutes::ConfigPath(kind)), 1u) << kind;
    }
    EXPECT_EQ(Count("GET", StartupRoutes::FoundMatchPath), 1u);
    EXPECT_EQ(backend.OpenSocketCount(), 1u);
    ASSERT_TRUE(Profile::Instance()->CurrentProfile());
    EXPECT_EQ(Profile::Instance()->CurrentProfile()->UserId, Player);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("profile_id"), Player);
}

TEST_F(StartupTest, ANewPlayerRegistersAndTakesTheLocalBattleRoute) {
    Start();
    ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
    EXPECT_EQ(Transition().RequestedRoute(), ApplicationStage::LocalBattle);
    EXPECT_EQ(accounts->Registrations().size(), 1u);
    EXPECT_EQ(Count("GET", StartupRoutes::FoundMatchPath), 0u) << "big state 0 never asks for a match";
}

TEST_F(StartupTest, AFoundMatchIsKeptForReconnectAndLeadsToTheRemoteBattle) {
    Returning();
    startup->SetFoundMatch(R"({"MatchId": "m-7", "IpAddress": "127.0.0.1", "Port": 7777})");
    Start();
    ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
    EXPECT_EQ(Transition().RequestedRoute(), ApplicationStage::RemoteBattle);
    ASSERT_TRUE(Application::Instance());
    ASSERT_TRUE(Application::Instance()->MatchForReconnect);
    EXPECT_EQ(Application::Instance()->MatchForReconnect->MatchId, "m-7");
}

TEST_F(StartupTest, WithoutConsentItHoldsAtTheConsentStepUntilConsentIsStored) {
    Returning();
    Start(false);
    ASSERT_TRUE(Until([&] { return Step() == "HandlePptosAcceptance"; }));
    Seconds(5);
    EXPECT_EQ(Step(), "HandlePptosAcceptance");
    EXPECT_EQ(Count("GET", StartupRoutes::GeoPath), 0u);
    Engine::PlayerPrefs::SetInt(InitializationToReady::PPToSAcceptedKey, 2);
    ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
    EXPECT_EQ(Transition().RequestedRoute(), ApplicationStage::MainMenu);
}

} // namespace
} // namespace VT
