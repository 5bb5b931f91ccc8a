#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace VT {

// One local setting: a value cached from its preferences entry. A change passes the transform, is dropped
// when the comparator finds it equal to the current value, and otherwise is written, the store flushed and
// then the handler called, so the handler already reads the new value in the store. Loading never calls the
// handler; a missing entry gets the default written without a flush. Main thread only.
template <class T> class PlayerPrefSetting {
public:
    using Comparator = std::function<bool(const T&, const T&)>;
    using Transform = std::function<T(T)>;
    using Handler = std::function<void(T oldValue, T newValue)>;

    virtual ~PlayerPrefSetting() = default;
    PlayerPrefSetting(const PlayerPrefSetting&) = delete;
    PlayerPrefSetting& operator=(const PlayerPrefSetting&) = delete;

    const T& Value() const { return _value; }
    void Value(T value) {
        if (_transform) {
            value = _transform(std::move(value));
        }
        if (_comparator(value, _value)) {
            return;
        }
        T old = std::exchange(_value, value);
        SaveInPlayerPrefs(_playerPrefKey, _value);
        FlushPlayerPrefs();
        if (_onValueChanged) {
            _onValueChanged(std::move(old), _value);
        }
    }

    // Back to the construction default.
    void Default() { Value(_default); }
    // To another default for this once; a later Default() still restores the construction default.
    void Default(T newDefault) { Value(std::move(newDefault)); }

    const std::string& Key() const { return _playerPrefKey; }

protected:
    PlayerPrefSetting(std::string_view key, T defaultVal, Comparator isEqualComparator, Transform transformValue,
                      Handler onValueChanged)
        : _playerPrefKey(key), _default(std::move(defaultVal)), _comparator(std::move(isEqualComparator)),
          _onValueChanged(std::move(onValueChanged)), _transform(std::move(transformValue)) {}

    // Called by the concrete kinds' constructors, once their overrides exist.
    void Load() { _value = LoadValue(); }

    virtual T LoadFromPlayerPrefs(std::string_view key) = 0;
    virtual void SaveInPlayerPrefs(std::string_view key, const T& toSave) = 0;

private:
    T LoadValue();
    static bool HasEntry(std::string_view key);
    static void FlushPlayerPrefs();

    std::string _playerPrefKey;
    T _default;
    Comparator _comparator;
    Handler _onValueChanged;
    Transform _transform;
    T _value{};
};

class BoolSetting final : public PlayerPrefSetting<bool> {
public:
    BoolSetting(std::string_view key, bool defaultVal, Transform transformValue = {}, Handler onValueChanged = {});

protected:
    bool LoadFromPlayerPrefs(std::string_view key) override;
    void SaveInPlayerPrefs(std::string_view key, const bool& toSave) override;
};

class IntSetting final : public PlayerPrefSetting<int> {
public:
    IntSetting(std::string_view key, int defaultVal, Transform transformValue = {}, Handler onValueChanged = {});

protected:
    int LoadFromPlayerPrefs(std::string_view key) override;
    void SaveInPlayerPrefs(std::string_view key, const int& toSave) override;
};

class FloatSetting final : public PlayerPrefSetting<float> {
public:
    FloatSetting(std::string_view key, float defaultVal, Transform transformValue = {}, Handler onValueChanged = {});

protected:
    float LoadFromPlayerPrefs(std::string_view key) override;
    void SaveInPlayerPrefs(std::string_view key, const float& toSave) override;
};

class StringSetting final : public PlayerPrefSetting<std::string> {
public:
    StringSetting(std::string_view key, std::string defaultVal, Transform transformValue = {},
                  Handler onValueChanged = {});

protected:
    std::string LoadFromPlayerPrefs(std::string_view key) override;
    void SaveInPlayerPrefs(std::string_view key, const std::string& toSave) override;
};

extern template class PlayerPrefSetting<bool>;
extern template class PlayerPrefSetting<int>;
extern template class PlayerPrefSetting<float>;
extern template class PlayerPrefSetting<std::string>;

} // namespace VT
