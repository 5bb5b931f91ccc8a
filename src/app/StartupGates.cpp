/*
 * Holds the start-up back until storage works, and handles push registration on request.
 * CheckStorageAccess repeats its probes and then sets IsChecked; WaitPermissionsBeforeLoading
 * polls that flag and raises OnStart, so the flag is the only link between the two.
 * PushNotificationRequest works independently of both.
 */
#include "app/StartupGates.h"

#include "core/commands/YieldUtils.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/util/KLogger.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "sdk/push/PushMessaging.h"

#include <string>
#include <utility>

namespace VT {

bool PermissionAsker::HasAccessToFileSystem() {
    Engine::Vca music;
    if (const Engine::AudioResult result = Engine::AudioSystem::GetVca(MusicGroup, music);
        result != Engine::AudioResult::Ok) {
        KLogger::LogError("[PermissionAsker] The audio mixing group " + std::string(MusicGroup) +
                          " cannot be reached: " + std::string(Engine::ToString(result)));
        return false;
    }
    // Gives Save a value to write; it is not read back, as only the result of saving counts.
    Engine::PlayerPrefs::SetInt(ProbeKey, ProbeValue);
    if (!Engine::PlayerPrefs::Save()) {
        KLogger::LogError("[PermissionAsker] The preferences cannot be saved");
        return false;
    }
    if (!Engine::ObjectTemplates::Contains(ProbeResource)) {
        KLogger::LogError("[PermissionAsker] The built-in resource " + std::string(ProbeResource) +
                          " cannot be loaded");
        return false;
    }
    return true;
}

Engine::Task<> PermissionAsker::CheckStorageAccess() {
    if (!HasAccessToFileSystem()) {
        // With the default delays, probes run at about 0, 5, 8 and 11 s, and so on without a
        // limit.
        co_await YieldUtils::WaitForSeconds(static_cast<float>(_showInfoDelay));
        while (!HasAccessToFileSystem()) {
            co_await YieldUtils::WaitForSeconds(static_cast<float>(_checkPermissionsDelay));
        }
    }
    IsChecked = true;
}

void WaitPermissionsBeforeLoading::Start() {
    StartCoroutine(WaitChecked());
}

Engine::Task<> WaitPermissionsBeforeLoading::WaitChecked() {
    Engine::WaitUntil checked([] {
        // The instance is looked up on each poll, so an asker created later is still found; none
        // at all counts as unchecked.
        PermissionAsker* asker = PermissionAsker::Instance();
        return asker && asker->IsChecked;
    });
    co_await checked;
    OnStart.Invoke();
}

void PushNotificationRequest::Awake() {
    MonoSingleton::Awake();
    // A duplicate stops here without subscribing, so a token is not stored twice.
    if (Instance() != this) {
        return;
    }
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(gameObject());
    Sdk::PushMessaging::TokenReceived() += _onToken;
}

void PushNotificationRequest::OnDestroy() {
    // A duplicate gets here too, but its delegate is bound to itself, so the first instance's
    // subscription stays.
    Sdk::PushMessaging::TokenReceived() -= _onToken;
    MonoSingleton::OnDestroy();
}

void PushNotificationRequest::OnTokenReceived(std::string token) {
    // Each new token overwrites the last.
    Engine::PlayerPrefs::SetString(TokenKey, token);
}

void PushNotificationRequest::ShowNotificationRequest() {
    StartCoroutine(Request());
}

Engine::Task<> PushNotificationRequest::Request() {
    co_await Engine::NextFrame();
    Sdk::PushMessaging::SetAutoInitEnabled(true);
}

} // namespace VT
