#pragma once

#include "app/TelemetryInterfaces.h"
#include "core/lifetime/Singleton.h"
#include "engine/core/CallbackList.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/tasks/Task.h"
#include "engine/transport/NetworkError.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace Engine {
class GameObject;
class NetworkConnection;
} // namespace Engine

namespace VT {

class ClientsSingleton;
class DialogWindow;
class EnvironmentSingleton;
class Telemetry;
class WebSocketHandler;

// The reconnection spinner: one of several circles, drawn at random by weight each time it shows.
class ReconnectionCircleView : public Engine::MonoBehaviour {
public:
    struct CircleView {
        float Weight = 1.0F;
        // Makes the animated circle under the given parent.
        std::function<Engine::GameObject*(Engine::GameObject& parent)> Template;
    };

    // Set before the object wakes; the draw list is built then.
    std::vector<CircleView> Circles;

    // Shows a newly drawn circle; with an empty draw list it shows none.
    void Show();
    void Hide();
    bool Showed() const { return _showed; }
    // The circle on screen, or null.
    Engine::GameObject* CurrentCircle() const { return _currentCirle.Get(); }
    // The index of the circle on screen in Circles; none when none is.
    std::optional<std::size_t> CurrentIndex() const { return _currentIndex; }

protected:
    void Awake() override;

private:
    void DestroyCurrent();

    std::vector<std::size_t> _circleIndexList;
    Engine::Ref<Engine::GameObject> _currentCirle;
    std::optional<std::size_t> _currentIndex;
    bool _showed = false;
};

// Turns the environment's health into the technical windows: update, maintenance, another device, and the
// reconnection spinner; in a match it only shows the processing overlay or leaves the match once the
// account is taken over. Each status window is open at most once; a scene change destroys the dialogs, and
// the check 1 s later opens again what is still due.
class Aviarist : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::GameObject> ProcessingView;
    Engine::Ref<ReconnectionCircleView> ReconnectView;
    // Opens the store page of the game; the scene wires it to the social-network data.
    std::function<void()> OpenStorePage;
    // Whether an account-sync conflict of the social sign-in is in progress; none is when unset.
    std::function<bool()> IsSyncConflictInProgress;

    // Re-decides the windows; a given status replaces the telemetry's value of it.
    void ProcessAll(std::optional<ConnectionStatus> internet = std::nullopt,
                    std::optional<ConnectionStatus> services = std::nullopt,
                    std::optional<ConnectionStatus> gameplay = std::nullopt,
                    std::optional<ServicesStatus> health = std::nullopt,
                    std::optional<BuildsStatus> build = std::nullopt);
    void OnLoginFailed();
    // The match connection reported an error: unless it is Ok, 3 s later the backend is asked for the current
    // match, and when none comes back the match-ended window opens. The scene wires it to the connection.
    void CallDialogWindow(const Engine::NetworkConnection& connection);
    void CallDialogWindow(Engine::NetworkError error);
    void Kill();

    DialogWindow* UpdateWindow() const { return _updateWindow.Get(); }
    DialogWindow* MaintenanceWindow() const { return _maintenanceWindow.Get(); }
    DialogWindow* ConnectionWindow() const { return _connectionWindow.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnEnvironmentChanged(Singleton<EnvironmentSingleton>* sender, EnvironmentSingleton* oldValue,
                              EnvironmentSingleton* newValue);
    void OnClientsChanged(Singleton<ClientsSingleton>* sender, ClientsSingleton* oldValue, ClientsSingleton* newValue);
    void OnInternet(ConnectionStatus oldValue, ConnectionStatus newValue);
    void OnServices(ConnectionStatus oldValue, ConnectionStatus newValue);
    void OnGameplay(ConnectionStatus oldValue, ConnectionStatus newValue);
    void OnHealth(ServicesStatus oldValue, ServicesStatus newValue);
    void OnBuild(BuildsStatus oldValue, BuildsStatus newValue);
    void OnAuthorityLost(bool oldValue, bool newValue);
    Engine::Task<> ProcessAfterFrames(int frames);
    Engine::Task<> ProcessAfterSeconds(double seconds);
    Engine::Task<> CheckMatchEnded();

    // Whether the push handler exists and its authority is lost.
    bool IsAuthorityLost() const;
    void SetProcessing(bool shown);
    void HideSpinner();
    static void Close(Engine::Ref<DialogWindow>& window);
    DialogWindow* OpenUpdateWindow();
    DialogWindow* OpenConnectionWindow();
    DialogWindow* OpenMaintenanceWindow();
    static void OpenMatchEndedWindow();

    Engine::Ref<DialogWindow> _updateWindow;
    Engine::Ref<DialogWindow> _maintenanceWindow;
    Engine::Ref<DialogWindow> _connectionWindow;
    Engine::Ref<Telemetry> _telemetry;
    Engine::Ref<WebSocketHandler> _handler;
    Engine::CallbackList<Engine::Scene, Engine::Scene>::Id _sceneChanged = 0;
    bool _subscribed = false;
};

} // namespace VT
