#pragma once

#include "core/lifetime/MonoSingleton.h"
#include "engine/tasks/Task.h"

namespace VT {

// The consent gate's invoker, as far as the start-up uses it: it holds back while Wait is true, until the
// bootloader releases it.
class PPToSPopUpInvoker : public MonoSingleton<PPToSPopUpInvoker> {
public:
    bool Wait = true;
};

// The storage access check of the start-up: the application's files must be writable before anything loads.
class PermissionAsker : public MonoSingleton<PermissionAsker> {
public:
    static constexpr const char* ProbeKey = "JustCheckingPermissions";

    // Set once storage access was confirmed.
    bool IsChecked = false;
    // Seconds between two probes while access is refused.
    int _checkPermissionsDelay = 3;

    // Probes until the preferences can be written and saved, then sets IsChecked.
    Engine::Task<> CheckStorageAccess();

private:
    static bool HasAccessToFileSystem();
};

// The push-notification requester, as far as the start-up uses it: asked to show its request once the
// profile says notifications were requested.
class PushNotificationRequest : public MonoSingleton<PushNotificationRequest> {
public:
    // How often it was asked; the request itself belongs to the permissions screen.
    int ShowRequestCount = 0;
    void ShowRequest() { ++ShowRequestCount; }
};

} // namespace VT
