/*
 * Puts the four kinds of setting on top of the preferences store: bools and ints share its integer
 * entries, while floats and strings use their own. Each constructor hands its comparator to the
 * base and then loads, which reads the entry through the kind's own override or writes the
 * default. The entry is read once, at construction; later reads come from the cached value.
 */
#include "app/settings/PlayerPrefSetting.h"

#include "engine/resources/PlayerPrefs.h"

#include <cmath>

namespace VT {

// Asking for the key first keeps a stored 0, false or empty text apart from a missing entry. The
// default goes in as given, without the transform.
template <class T> T PlayerPrefSetting<T>::LoadValue() {
    if (HasEntry(_playerPrefKey)) {
        return LoadFromPlayerPrefs(_playerPrefKey);
    }
    SaveInPlayerPrefs(_playerPrefKey, _default);
    return _default;
}

template <class T> bool PlayerPrefSetting<T>::HasEntry(std::string_view key) {
    return Engine::PlayerPrefs::HasKey(key);
}

template <class T> void PlayerPrefSetting<T>::FlushPlayerPrefs() {
    Engine::PlayerPrefs::Save();
}

// The member bodies above are visible only here, so a new value type needs a line here and a
// matching extern template in the header, or it will not link.
template class PlayerPrefSetting<bool>;
template class PlayerPrefSetting<int>;
template class PlayerPrefSetting<float>;
template class PlayerPrefSetting<std::string>;

namespace {
// One comparator object per kind, shared by every setting of that kind.
const PlayerPrefSetting<bool>::Comparator& BoolEqual() {
    // Built on first use, so a setting constructed during static initialisation elsewhere still
    // finds it ready.
    static const PlayerPrefSetting<bool>::Comparator equal = [](const bool& a, const bool& b) { return a == b; };
    return equal;
}
const PlayerPrefSetting<int>::Comparator& IntEqual() {
    static const PlayerPrefSetting<int>::Comparator equal = [](const int& a, const int& b) { return a == b; };
    return equal;
}
const PlayerPrefSetting<float>::Comparator& FloatEqual() {
    static const PlayerPrefSetting<float>::Comparator equal = [](const float& a, const float& b) {
        // Strict, and measured from the kept value: from 0.5, 0.5009 is dropped and 0.502 is a
        // change. A dropped value does not move the reference, so tiny steps add up until one
        // passes.
        return std::fabs(a - b) < 0.001F;
    };
    return equal;
}
} // namespace

BoolSetting::BoolSetting(std::string_view key, bool defaultVal, Transform transformValue, Handler onValueChanged)
    : PlayerPrefSetting(key, defaultVal, BoolEqual(), std::move(transformValue), std::move(onValueChanged)) {
    Load();
}

// A stored 2 loads as false and stays 2 when false is set again, since that is no change.
bool BoolSetting::LoadFromPlayerPrefs(std::string_view key) {
    // Other code reads some of these entries itself: only exactly 1 is true.
    return Engine::PlayerPrefs::GetInt(key) == 1;
}

void BoolSetting::SaveInPlayerPrefs(std::string_view key, const bool& toSave) {
    Engine::PlayerPrefs::SetInt(key, toSave ? 1 : 0);
}

IntSetting::IntSetting(std::string_view key, int defaultVal, Transform transformValue, Handler onValueChanged)
    : PlayerPrefSetting(key, defaultVal, IntEqual(), std::move(transformValue), std::move(onValueChanged)) {
    Load();
}

// Needs no fallback, as LoadValue comes here only after HasEntry found the key.
int IntSetting::LoadFromPlayerPrefs(std::string_view key) {
    return Engine::PlayerPrefs::GetInt(key);
}

void IntSetting::SaveInPlayerPrefs(std::string_view key, const int& toSave) {
    Engine::PlayerPrefs::SetInt(key, toSave);
}

FloatSetting::FloatSetting(std::string_view key, float defaultVal, Transform transformValue, Handler onValueChanged)
    : PlayerPrefSetting(key, defaultVal, FloatEqual(), std::move(transformValue), std::move(onValueChanged)) {
    Load();
}

float FloatSetting::LoadFromPlayerPrefs(std::string_view key) {
    return Engine::PlayerPrefs::GetFloat(key);
}

void FloatSetting::SaveInPlayerPrefs(std::string_view key, const float& toSave) {
    Engine::PlayerPrefs::SetFloat(key, toSave);
}

StringSetting::StringSetting(std::string_view key, std::string defaultVal, Transform transformValue,
                             Handler onValueChanged)
    : PlayerPrefSetting(
          key, std::move(defaultVal), [](const std::string& a, const std::string& b) { return a == b; },
          std::move(transformValue), std::move(onValueChanged)) {
    Load();
}

std::string StringSetting::LoadFromPlayerPrefs(std::string_view key) {
    return Engine::PlayerPrefs::GetString(key);
}

void StringSetting::SaveInPlayerPrefs(std::string_view key, const std::string& toSave) {
    Engine::PlayerPrefs::SetString(key, toSave);
}

} // namespace VT
