#include "app/DedicatedServer.h"

#include "app/Application.h"
#include "app/GameplayIndicator.h"
#include "app/GameplayScene.h"
#include "app/NetworkManager.h"
#include "app/StageTransitions.h"
#include "core/util/KLogger.h"
#include "data/records/EngineNetworkingServerData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/RunLoop.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "engine/transport/UdpTransport.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace VT {
namespace {

// The run loop's wait in the socket of the server's newest UDP transport (each start of the server makes one).
class ServerSocketWait final : public Engine::IFrameWait {
public:
    void Track(std::shared_ptr<Engine::IFrameWait> wait) {
        _wait = std::move(wait);
        _wait->Hold(_held);
    }
    bool Quiet() const override { return _wait && _wait->Quiet(); }
    bool WaitUntil(const Engine::IClock& clock, double deadline) override {
        return _wait && _wait->WaitUntil(clock, deadline);
    }
    void Hold(bool held) override {
        _held = held;
        if (_wait) {
            _wait->Hold(held);
        }
    }

private:
    std::shared_ptr<Engine::IFrameWait> _wait;
    bool _held = false;
};

} // namespace

void DedicatedServer::RegisterContent(const Application::TransportComponents& addTransport,
                                      BattleContent battleContent) {
    Engine::SceneManager::RegisterScene(std::string(Application::EmptyScene), 0, [](const Engine::Scene&) {});
    RegisterBattleScenes(battleContent);
    Application::RegisterObjectTemplate(addTransport);
}

void DedicatedServer::RegisterBattleScenes(const BattleContent& battleContent) {
    std::vector<std::string> all;
    for (int value = 0; value <= static_cast<int>(GameplayScene::NagamoVillage03); ++value) {
        if (value >= static_cast<int>(GameplayScene::LocA) && value <= static_cast<int>(GameplayScene::LocC3x3)) {
            continue; // no scene of their own
        }
        all.push_back(GameplaySceneHelper::ToString(static_cast<GameplayScene>(value)));
    }
    // The tutorial battles' scene, which the local host loads; its script comes with the device's scene parts.
    all.emplace_back(LocalTutorial::Scene);
    std::set<std::string> paths;
    for (std::string& path : all) {
        if (!paths.insert(path).second) {
            continue;
        }
        std::string name = path.substr(path.rfind('/') + 1);
        Engine::SceneManager::RegisterScene(
            std::move(name), -1,
            [battleContent, path](const Engine::Scene&) {
                Engine::GameObject::Create("Battle").AddComponent<GameplayIndicator>();
                if (battleContent) {
                    battleContent(path);
                }
            },
            path);
    }
}

bool DedicatedServer::Start(const ServerCommandLine& commandLine, Engine::NetworkManager::TransportFactory transport) {
    Engine::GameObject* object = Engine::Object::Instantiate(Application::TemplatePath);
    Application* application = object ? object->GetComponent<Application>() : nullptr;
    if (!application || !application->NetworkManager) {
        KLogger::LogError("[Server] The application object cannot be made");
        return false;
    }
    // The application keeps only warnings and errors; a server tells its operator what it does (listening,
    // connections, the session's states) at info level, unless VT_LOG_LEVEL says otherwise.
    Logger::SetVerbosity(Engine::LogLevel::Info);
    Logger::ApplyVerbositySetting();
    VT::NetworkManager& manager = *application->NetworkManager;
    // The built-in networking settings the clients apply too: both ends time out, probe and size alike.
    if (auto networking = Engine::Resources::Load<DataContainers::EngineNetworkingServerData>(
            DataContainers::EngineNetworkingServerData::BuiltInPath)) {
        networking->Apply(manager);
    } else {
        KLogger::LogWarning("[Server] The built-in networking settings are missing: the transport's defaults apply");
    }
    // Idle connections must not hold the slots of the match's players.
    manager.connectionConfig.ReadyTimeout = ReadyTimeout;
    manager.connectionConfig.MaxConnectionsPerAddress = MaxConnectionsPerAddress;
    manager.connectionConfig.ConnectsPerAddress = ConnectsPerAddress;
    manager.connectionConfig.ConnectWindow = ConnectWindow;
    manager.connectionConfig.ConnectRequestsPerAddress = ConnectRequestsPerAddress;
    manager.connectionConfig.ConnectRequestWindow = ConnectRequestWindow;
    manager.connectionConfig.UdpSocketReceiveBufferMaxSize =
        std::max(manager.connectionConfig.UdpSocketReceiveBufferMaxSize, ReceiveBufferSize);
    manager.networkPort = static_cast<std::uint16_t>(commandLine.Port);
    manager.onlineScene = ServerScenePath(commandLine);
    manager.transportFactory = std::move(transport);
    application->StartServer(ServerGameMode(commandLine), false);
    if (!manager.IsServerActive()) {
        KLogger::LogErrorFormat("[Server] Cannot serve on port {0}", commandLine.Port);
        return false;
    }
    KLogger::LogFormat("[Server] listening on UDP 0.0.0.0:{0}, mode {1}, map {2}", manager.server().ListenPort(),
                       commandLine.GameMode, commandLine.GameMap);
    return true;
}

int RunServerCommandLine(const std::vector<std::string>& args, const Application::TransportComponents& addTransport,
                         DedicatedServer::BattleContent battleContent) {
    const ServerCommandLineResult parsed = ParseServerCommandLine(args);
    if (!parsed.CommandLine) {
        std::fprintf(stderr, "voidtide: %s\n\n", parsed.Error.c_str());
        std::fputs(ServerUsageText().c_str(), stderr);
        return 2;
    }
    switch (parsed.CommandLine->Mode) {
    case ServerMode::Help:
        std::fputs(ServerUsageText().c_str(), stdout);
        return 0;
    case ServerMode::GameLift:
        KLogger::LogError("gamelift: the hosting service is not available in this build");
        return 1;
    case ServerMode::Local:
        break;
    }
    // A stop asked while the match starts (its scene takes a moment to build) ends the server at its first frame.
    const Engine::StopSignals stopSignals;
    Engine::Runtime runtime;
    Application::SetCommandLineArguments(args);
    DedicatedServer::RegisterContent(addTransport, std::move(battleContent));
    // While no player is there, the frames wait in the server's socket and run up to a second's worth at a time; a
    // datagram wakes it at once.
    auto wait = std::make_shared<ServerSocketWait>();
    const auto udp = [wait](const Engine::ConnectionConfig& config) {
        auto transport = std::make_unique<Engine::UdpTransport>(config);
        wait->Track(transport->FrameWait());
        return transport;
    };
    if (!DedicatedServer::Start(*parsed.CommandLine, udp)) {
        return 1;
    }
    Engine::Application::targetFrameRate = DedicatedServer::FrameRate;
    Engine::RunLoop(runtime.Loop(), nullptr, wait).Run();
    KLogger::Log("[Server] stopped, exit 0");
    return 0;
}

} // namespace VT
