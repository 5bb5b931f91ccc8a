#pragma once

#include "app/Telemetry.h"
#include "core/lifetime/Singleton.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/transport/NetworkError.h"

#include <optional>

namespace Engine {
class Button;
}

namespace VT {

class ApplicationSingleton;
class ApplicationStageControllerSingleton;
class ExtendedButton;
class MainMenuToRemoteBattle;
class Matchmaking;
class RemoteBattleToMainMenu;

// Turns the failures of the match transitions into dialogs: a lost match connection (with the offer to
// reconnect when the backend still reports the match), a match server that was not placed, and a login of
// the same account elsewhere. One reconnect offer is on screen at a time.
class ConnectionErrorViewController : public Engine::MonoBehaviour {
public:
    static constexpr const char* NetworkErrorType = "NetworkError";
    static constexpr const char* FailToDeployType = "NetworkError_FailToDeployServer";
    static constexpr const char* ServerLostType = "ServerLost";

    bool IsReconnectWindowOpened() const { return _isReconnectWindowOpened; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStagesHolderChanged(Singleton<ApplicationStageControllerSingleton>* sender,
                               ApplicationStageControllerSingleton* oldValue,
                               ApplicationStageControllerSingleton* newValue);
    void OnApplicationHolderChanged(Singleton<ApplicationSingleton>* sender, ApplicationSingleton* oldValue,
                                    ApplicationSingleton* newValue);
    void OnServerFailToDeploy();
    void OnClientDisconnect(Engine::NetworkError error, bool withReconnect);
    void OnDuplicateLogin();
    void OnInternetRestored(bool isReconnect);
    void Reconnect();

    bool _isReconnectWindowOpened = false;
    Engine::Ref<MainMenuToRemoteBattle> _toBattle;
    Engine::Ref<RemoteBattleToMainMenu> _toMenu;
    Engine::Ref<VT::Matchmaking> _matchmaking;
};

// Blocks a button while the internet or the push connection is down or the services are not online. The
// button keeps the state it was made with until one of the three statuses really changes.
class ButtonDisabler : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<ExtendedButton> _extendedButton;

    // Each missing value is read from the telemetry.
    void SetAbilityStatus(std::optional<bool> internetUp = std::nullopt,
                          std::optional<bool> servicesHealthy = std::nullopt,
                          std::optional<bool> pushUp = std::nullopt);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnEnvironmentHolderChanged(Singleton<EnvironmentSingleton>* sender, EnvironmentSingleton* oldValue,
                                    EnvironmentSingleton* newValue);
    void OnInternetChanged(ConnectionStatus oldValue, ConnectionStatus newValue);
    void OnServicesHealthChanged(ServicesStatus oldValue, ServicesStatus newValue);
    void OnServicesConnectionChanged(ConnectionStatus oldValue, ConnectionStatus newValue);
    void Attach(Telemetry* telemetry, bool subscribe);

    Engine::Ref<Telemetry> _telemetry;
};

} // namespace VT
