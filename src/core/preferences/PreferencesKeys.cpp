/*
 * Reads one log switch from PlayerPrefs; a stored 2 gives false.
 */
#include "core/preferences/PreferencesKeys.h"

#include "engine/resources/PlayerPrefs.h"

namespace VT {

bool PreferencesKeys::ShowAnnoyingLogs() {
    return Engine::PlayerPrefs::GetInt(SHOW_ANNOYING_LOGS, 0) == 1;
}

} // namespace VT
