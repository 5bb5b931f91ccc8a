/*
 * Forwards each call of the key-value interfaces to the static PlayerPrefs store. With no state in
 * between, instances all see the same values, and changes made directly through PlayerPrefs show
 * up here too.
 */
#include "core/preferences/PreferencesStorage.h"

#include "engine/resources/PlayerPrefs.h"

namespace Orvanta::Voidtide::Utils {

using Engine::PlayerPrefs;

float PreferencesStorage::GetFloat(std::string_view key, float defaultValue) {
    return PlayerPrefs::GetFloat(key, defaultValue);
}
int PreferencesStorage::GetInt(std::string_view key, int defaultValue) {
    return PlayerPrefs::GetInt(key, defaultValue);
}
std::string PreferencesStorage::GetString(std::string_view key, std::string_view defaultValue) {
    return PlayerPrefs::GetString(key, defaultValue);
}
bool PreferencesStorage::HasKey(std::string_view key) {
    return PlayerPrefs::HasKey(key);
}
void PreferencesStorage::SetFloat(std::string_view key, float value) {
    PlayerPrefs::SetFloat(key, value);
}
void PreferencesStorage::SetInt(std::string_view key, int value) {
    PlayerPrefs::SetInt(key, value);
}
void PreferencesStorage::SetString(std::string_view key, std::string_view value) {
    PlayerPrefs::SetString(key, value);
}
void PreferencesStorage::Delete(std::string_view key) {
    PlayerPrefs::DeleteKey(key);
}
void PreferencesStorage::Clear() {
    // Also erases keys that were not written through this class, such as those other code sets
    // directly.
    PlayerPrefs::DeleteAll();
}
bool PreferencesStorage::Save() {
    // Not part of the interfaces, so callers need the concrete type to reach it.
    return PlayerPrefs::Save();
}

} // namespace Orvanta::Voidtide::Utils
