#pragma once

#include "app/PPToSPopUpInvoker.h"
#include "core/lifetime/MonoSingleton.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <string>
#include <string_view>

namespace VT {

// The storage access check of the start-up: before anything loads, the client must reach its audio mixing
// groups, write its preferences and load its built-in resources. This build has no runtime permission to
// ask for: a refused probe is logged and repeated until it succeeds.
class PermissionAsker : public MonoSingleton<PermissionAsker> {
public:
    static constexpr std::string_view ProbeKey = "JustCheckingPermissions";
    static constexpr int ProbeValue = 42;
    static constexpr std::string_view MusicGroup = "vca:/music";
    static constexpr std::string_view ProbeResource = "Prefabs/Model/ApplicationStageController";

    // Set once storage access was confirmed.
    bool IsChecked = false;
    // Seconds after the first refused probe before the second.
    int _showInfoDelay = 5;
    // Seconds between the later probes.
    int _checkPermissionsDelay = 3;

    // Probes until access is confirmed, then sets IsChecked.
    Engine::Task<> CheckStorageAccess();

    // The three probes in order; false at the first that fails (logged).
    static bool HasAccessToFileSystem();
};

// Raises OnStart once the storage check is done.
class WaitPermissionsBeforeLoading : public Engine::MonoBehaviour {
public:
    Engine::Event<void()> OnStart;

protected:
    void Start() override;

private:
    Engine::Task<> WaitChecked();
};

// Registers the device for push messages on request; every token the push-messaging client hands out is
// kept under "FirebaseToken" for the customer-support client. Kept across scene loads until a soft reset.
class PushNotificationRequest : public MonoSingleton<PushNotificationRequest> {
public:
    static constexpr std::string_view TokenKey = "FirebaseToken";

    // Switches the push-messaging client's automatic registration on, a frame later.
    void ShowNotificationRequest();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<> Request();
    void OnTokenReceived(std::string token);

    Engine::Delegate<void(std::string)> _onToken{this, &PushNotificationRequest::OnTokenReceived};
};

} // namespace VT
