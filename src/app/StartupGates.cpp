#include "app/StartupGates.h"

#include "core/commands/YieldUtils.h"
#include "core/util/KLogger.h"
#include "engine/resources/PlayerPrefs.h"

namespace VT {

bool PermissionAsker::HasAccessToFileSystem() {
    Engine::PlayerPrefs::SetInt(ProbeKey, 42);
    return Engine::PlayerPrefs::Save();
}

Engine::Task<> PermissionAsker::CheckStorageAccess() {
    while (!HasAccessToFileSystem()) {
        KLogger::LogError("[PermissionAsker] The application's files cannot be written; checking again");
        co_await YieldUtils::WaitForSeconds(static_cast<float>(_checkPermissionsDelay));
    }
    IsChecked = true;
}

} // namespace VT
