#pragma once

// Sends a "troubles" event whenever the player meets a connection, server, maintenance or update problem: a
// request left without answer, a lost internet connection, a services connection that fails while the
// internet works, a maintenance, an outdated build, or a match server that cannot be reached, is not placed or
// drops the player.

#include "app/TelemetryInterfaces.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/transport/NetworkError.h"
#include "engine/tasks/Task.h"

#include <string>

namespace VT {
class ApplicationStageControllerSingleton;
class EnvironmentSingleton;
class MainMenuToRemoteBattle;
class RemoteBattleToMainMenu;
class RequestManager;
class ServiceManager;
class Telemetry;
template <class T> class Singleton;
} // namespace VT

namespace VT::AnalyticsClasses {

class TroublesAnalyticsObserver : public Engine::MonoBehaviour {
protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override { _focusJustRegained = hasFocus; }

private:
    Engine::Task<> Bind();
    void OnEnvironmentChanged(Singleton<EnvironmentSingleton>* sender, EnvironmentSingleton* oldHolder,
                              EnvironmentSingleton* newHolder);
    void OnStagesChanged(Singleton<ApplicationStageControllerSingleton>* sender,
                         ApplicationStageControllerSingleton* oldHolder, ApplicationStageControllerSingleton* newHolder);
    void OnHasResponse(bool hasResponse);
    void OnInternetConnection(ConnectionStatus oldStatus, ConnectionStatus newStatus);
    void OnServicesConnection(ConnectionStatus oldStatus, ConnectionStatus newStatus);
    void OnServicesStatus(ServicesStatus oldStatus, ServicesStatus newStatus);
    void OnBuildStatus(BuildsStatus oldStatus, BuildsStatus newStatus);
    void OnClientFailToConnect();
    void OnServerFailToDeploy();
    void OnClientDisconnect(Engine::NetworkError error, bool withReconnect);
    void CantEnter();
    static void Send(const std::string& trouble, const std::string& value = {});

    bool _lastResponseSuccessful = true;
    bool _focusJustRegained = false;
    bool _bound = false;
    Engine::Ref<VT::Telemetry> _telemetry;
    // The request manager lives while its registry does.
    Engine::Ref<ServiceManager> _services;
    RequestManager* _requests = nullptr;
    Engine::Ref<MainMenuToRemoteBattle> _toBattle;
    Engine::Ref<RemoteBattleToMainMenu> _toMenu;
};

} // namespace VT::AnalyticsClasses
