#pragma once

// The client as its executable starts it, against the test backend on loopback: the start-up's routes, a
// returning player's profile and account, the push socket's player map and the inbox. A run can be ended as
// by a kill (its world goes, nothing more is sent) and started again on the same device and backend.

#include "app/ApplicationStageController.h"
#include "app/ClientStartup.h"
#include "app/InitializationToReady.h"
#include "backend/client/DefaultEndpoint.h"
#include "backend/client/RequestManager.h"
#include "backend/client/RootCertificatesLoader.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/ServerTimeInformer.h"
#include "backend/push/WebSocketClient.h"
#include "backend/push/WebSocketHandler.h"
#include "core/lifetime/ResetUtility.h"
#include "core/util/DateTime.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/resources/Paths.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/tls/CertificateStore.h"
#include "engine/ui/Selectable.h"
#include "platform/client/ClientPlatform.h"
#include "sdk/signin/SignIn.h"
#include "testbackend/AccountRoutes.h"
#include "testbackend/EnvironmentRoutes.h"
#include "testbackend/InboxRoutes.h"
#include "testbackend/OfferRoutes.h"
#include "testbackend/PlayerSockets.h"
#include "testbackend/ProfileRoutes.h"
#include "testbackend/StartupRoutes.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace VT::Testing {

// The player a returning device of these cases signs in as.
inline constexpr const char* Me = "player-1";

// A server clock the test moves by hand, read by the profile and the menu's offers.
struct ManualServerClock final : IServerTimeInformer {
    DateTime now = DateTime(2026, 3, 10, 12, 0, 0, 0, DateTimeKind::Utc);
    Engine::Event<void()> updated;
    DateTime Now() const override { return now; }
    DateTime Tomorrow() const override { return now.Date().AddDays(1); }
    DateTime UtcNow() const override { return now; }
    bool IsInitialized() const override { return true; }
    Engine::Event<void()>& OnServerTimeUpdated() override { return updated; }
    void WaitInitialize(std::function<void()> callback) override { callback(); }
};

// Taps a button of the running menu by its object's name; false when there is none.
inline bool Tap(const std::string& name) {
    Engine::GameObject* object = Engine::GameObject::Find(name);
    Engine::Button* button = object ? object->GetComponent<Engine::Button>() : nullptr;
    if (!button) {
        return false;
    }
    button->onClick().Invoke();
    return true;
}

class ClientStartupFixture : public ::testing::Test {
protected:
    explicit ClientStartupFixture(std::string player, double frameTime = 0.02)
        : _player(std::move(player)), _frameTime(frameTime) {}

    // The device's identity lives in its data, so the data folder comes first; the backend and its routes
    // stand for the whole test, across runs.
    void SetUp() override {
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        ASSERT_TRUE(backend.Start());
        profiles = std::make_unique<ProfileRoutes>(backend, _player);
        accounts = std::make_unique<AccountRoutes>(backend, *profiles);
        environment = std::make_unique<EnvironmentRoutes>(backend);
        startup = std::make_unique<StartupRoutes>(backend);
        events = std::make_unique<OfferRoutes>(backend);
        sockets = std::make_unique<PlayerSockets>(backend);
        inbox = std::make_unique<InboxRoutes>(backend, *sockets);
        resources.Write("Localization/English.json", "{\"Culture\": \"en-US\"}");
        resources.Write("DataContainers/Client/DefaultPlayerClientData.json",
                        R"({"$type": "VT.DataContainers.DefaultPlayerProfile, VT.DataContainer",)"
                        R"( "_profile": {"Nickname": "Newcomer", "Monet": 250}})");
        DefaultRootStore()->LoadFromFile(backend.CaStore());
        // The host a soft reset puts back, as the executable is given it.
        setenv(DefaultEndpoint::HostSetting, backend.Host().c_str(), 1);
        setenv("VT_CONTENT_HOST", backend.Host().c_str(), 1);
        setenv("VT_GEO_LOCATION_URL", backend.Url(StartupRoutes::GeoPath).c_str(), 1);
        setenv("VT_CONNECTIVITY_CHECK_URL", backend.Url("/generate_204").c_str(), 1);
    }
    void TearDown() override {
        otherPlayersHttp.reset();
        End();
        unsetenv(DefaultEndpoint::HostSetting);
        unsetenv("VT_CONTENT_HOST");
        unsetenv("VT_GEO_LOCATION_URL");
        unsetenv("VT_CONNECTIVITY_CHECK_URL");
        Engine::Paths::SetPersistentDataPath({});
        // A run's end leaves the application quitting (and quit asked, by a run of the run loop), and the
        // start-up past its first time: a later run in this process, RunClient's included, starts as the
        // process's first, or its singletons are never handed out and its loop ends at once.
        Engine::Application::Reset();
        InitializationToReady::IsFirstTime = true;
    }

    // A data record of the built-in data, as the editor writes one.
    void WriteAsset(const std::string& path, const std::string& type, const std::string& members) {
        resources.Write(path + ".json",
                        R"({"$type": "VT.DataContainers.)" + type + R"(, VT.DataContainer", )" + members + "}");
    }

    // A fresh world with the client's start-up installed, as the executable starts; the first scene is not
    // made yet. `transport` adds the match transport's components where a test plays a match.
    void Install(Application::TransportComponents transport = nullptr) {
        clock = std::make_shared<Engine::ManualClock>();
        runtime = std::make_unique<Engine::Runtime>(clock);
        InstallInCurrentWorld(resources.Path().string(), std::move(transport));
    }
    // The same start-up in the current world, which the test steps itself (a client world of an in-process
    // match, say), on the resources under `resourceRoot`; `battleContent` builds the battle scenes it loads.
    void InstallInCurrentWorld(const std::string& resourceRoot, Application::TransportComponents transport,
                               DedicatedServer::BattleContent battleContent = {}) {
        Engine::Application::Reset();
        ResetUtility::Reset();
        Engine::Resources::SetRoot(resourceRoot);
        DefaultEndpoint::SetEndpoint(backend.Host());
        InitializationToReady::IsFirstTime = true;
        InstallClientStartup(std::move(transport), std::move(battleContent), Platform::AssembleClientLayers());
    }
    // The device is the returning player's, and the terms were accepted on it.
    void Consent() {
        accounts->AddKnownToken("Device", Sdk::DeviceIdentifier::DeviceUniqueIdentifier());
        Engine::PlayerPrefs::SetInt(InitializationToReady::PPToSAcceptedKey, 1);
    }
    // A returning player's run, up to the main menu.
    void Launch() {
        Install();
        Consent();
        CreateClientFirstScene();
        ASSERT_TRUE(Until(InTheMainMenu)) << "the start-up did not reach the main menu";
    }
    // The run ends as by a kill: its objects go, nothing is sent any more.
    void End() {
        if (runtime) {
            Engine::Application::NotifyQuit();
            runtime.reset();
            ResetUtility::Reset();
        }
        Engine::Resources::UnloadAll();
        Engine::Resources::SetRoot({});
        // Installed by a start-up in any world: they outlive it.
        for (std::size_t slot = 0; slot < ServiceSlotCount; ++slot) {
            ServiceManager::SetServiceFactory(static_cast<ServiceSlot>(slot), nullptr);
        }
    }

    static bool InTheMainMenu() {
        auto* stages = ApplicationStageController::Current();
        return stages && stages->Stage() == ApplicationStage::MainMenu && !stages->IsTransitioning();
    }
    // A request or the push socket's opening is on the wire.
    static bool IoPending() {
        RequestManager* requests = ServiceManager::GetRequestManager();
        if (requests && requests->Settings().Client && requests->Settings().Client->InFlight() > 0) {
            return true;
        }
        WebSocketHandler* handler = WebSocketHandler::Instance();
        const bool connecting =
            handler && handler->Client() && handler->Client()->State().Value() == WebSocketClientState::Connecting;
        // An opening that hangs holds the clock only for a while: the client's own attempt timeout runs on it.
        static std::optional<std::chrono::steady_clock::time_point> connectingSince;
        if (!connecting) {
            connectingSince.reset();
            return false;
        }
        const auto now = std::chrono::steady_clock::now();
        if (!connectingSince) {
            connectingSince = now;
        }
        return now - *connectingSince < std::chrono::seconds(5);
    }
    // Frames until done() holds, bounded in real time; the clock stands still while the wire is busy.
    bool Until(const std::function<bool()>& done, double seconds = 60) {
        const auto deadline =
            std::chrono::steady_clock::now() +
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
        while (!done()) {
            if (!WaitOutWire([&] { return IoPending() && !done(); }, deadline) ||
                std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            runtime->RunFrames(1, _frameTime);
        }
        return true;
    }
    // Runs the frames of `seconds` of game time, waiting out the wire as it goes. Only timed frames count:
    // the zero-time frames that wait for the wire would otherwise eat the game time on a slow machine.
    void Play(double seconds) {
        const auto frames = static_cast<int>(seconds / _frameTime + 0.5);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int frame = 0; frame < frames; ++frame) {
            WaitOutWire([this] { return IoPending(); }, deadline);
            runtime->RunFrames(1, _frameTime);
        }
    }
    // The backend pings on wall-clock time while the game clock here runs far ahead of it: a test that plays
    // long stretches answers a ping now and then, or the socket times out and reconnects.
    void KeepSocketAlive() {
        auto pongs = [this] {
            std::size_t count = 0;
            for (const SocketFrame& frame : backend.SocketFrames()) {
                count += frame.Type == "pong" ? 1 : 0;
            }
            return count;
        };
        const std::size_t before = pongs();
        if (!backend.SendSocketPing()) {
            return;
        }
        WaitOutWire([&] { return pongs() == before; }, std::chrono::steady_clock::now() + std::chrono::seconds(30));
    }
    // Zero-time frames while `waiting()` holds: the game clock stands still while the wire catches up.
    // False when the real-time deadline passes first.
    bool WaitOutWire(const std::function<bool()>& waiting, std::chrono::steady_clock::time_point deadline) {
        while (waiting()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            runtime->RunFrames(1, 0.0);
            AwaitPosted(*runtime);
        }
        return true;
    }

    // Another player of the backend acting through its own client: its id and the session its sign-in gave it.
    struct OtherPlayer {
        std::string Id;
        std::string Session;
    };
    // A request as that player, as its client sends it; the other players' client is made once the fixture is
    // installed.
    Engine::HttpResponse Send(const OtherPlayer& as, const std::string& method, const std::string& path,
                              const std::string& body = {}) {
        if (!otherPlayersHttp) {
            otherPlayersHttp = std::make_shared<Engine::HttpClient>(
                runtime->MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        }
        Engine::HttpRequest request;
        request.Method = method;
        request.Url = backend.Url(path);
        request.Body = body;
        request.Headers.push_back({"Content-Type", "application/json"});
        request.Headers.push_back({"X-Profile-Id", as.Id});
        if (!as.Session.empty()) {
            request.Cookies.push_back({.Name = std::string(TestBackend::SessionCookie), .Value = as.Session});
        }
        std::optional<Engine::HttpResponse> answer;
        otherPlayersHttp->Send(request, [&](const Engine::HttpResponse& response) { answer = response; });
        WaitOutWire([&] { return !answer; }, std::chrono::steady_clock::now() + std::chrono::seconds(30));
        return answer.value_or(Engine::HttpResponse{});
    }
    // The other player signs in with its device, as its client does.
    OtherPlayer SignIn(const std::string& userId, const std::string& device) {
        OtherPlayer player{userId, {}};
        const Engine::HttpResponse answer =
            Send(player, "POST", "/profile/v3/tokens", R"([{"type": "Device", "vendorId": ")" + device + R"("}])");
        for (const Engine::HttpCookie& cookie : answer.Cookies) {
            if (cookie.Name == TestBackend::SessionCookie) {
                player.Session = cookie.Value;
            }
        }
        EXPECT_FALSE(player.Session.empty()) << "no session for " << userId;
        return player;
    }

    // A member of the stored profile document.
    nlohmann::json Stored(const std::string& member) const { return nlohmann::json::parse(profiles->Member(member)); }
    // The player's push socket, bound so that the backend's routes push to the player; false when none opened.
    bool BindSocket() {
        return Until(
            [this] {
                for (const SocketConnection& connection : backend.SocketConnections()) {
                    if (connection.Open && connection.Token == accounts->Session()) {
                        sockets->Bind(_player, connection.Token);
                        return true;
                    }
                }
                return false;
            },
            30);
    }

    Engine::Testing::TempDir data;
    Engine::Testing::TempDir resources;
    Engine::LogCapture log;
    TestBackend backend;
    std::unique_ptr<ProfileRoutes> profiles;
    std::unique_ptr<AccountRoutes> accounts;
    std::unique_ptr<EnvironmentRoutes> environment;
    std::unique_ptr<StartupRoutes> startup;
    std::unique_ptr<OfferRoutes> events;
    std::unique_ptr<PlayerSockets> sockets;
    std::unique_ptr<InboxRoutes> inbox;
    std::shared_ptr<Engine::ManualClock> clock;
    std::unique_ptr<Engine::Runtime> runtime;
    std::shared_ptr<Engine::HttpClient> otherPlayersHttp;

private:
    std::string _player;
    double _frameTime;
};

} // namespace VT::Testing
