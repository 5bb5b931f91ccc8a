#pragma once

#include <string>
#include <string_view>

namespace Orvanta::Voidtide::Utils {

class IReadOnlySimpleKeyValueStorage {
public:
    virtual ~IReadOnlySimpleKeyValueStorage() = default;
    virtual float GetFloat(std::string_view key, float defaultValue) = 0;
    virtual int GetInt(std::string_view key, int defaultValue) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
    virtual bool HasKey(std::string_view key) = 0;
};

class ISimpleKeyValueStorage : public IReadOnlySimpleKeyValueStorage {
public:
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void Delete(std::string_view key) = 0;
    // Removes every key of the application.
    virtual void Clear() = 0;
};

// The application's preferences (Engine::PlayerPrefs) behind the injectable interfaces; no state of its
// own. Getters give the default for an absent key and do not create it.
class PreferencesStorage final : public ISimpleKeyValueStorage {
public:
    float GetFloat(std::string_view key, float defaultValue) override;
    float GetFloat(std::string_view key) { return GetFloat(key, 0.0F); }
    int GetInt(std::string_view key, int defaultValue) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) override;
    bool HasKey(std::string_view key) override;
    void SetFloat(std::string_view key, float value) override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void Delete(std::string_view key) override;
    void Clear() override;
    // Writes the store to disk now; false (logged by the store) when it could not be written.
    bool Save();
};

} // namespace Orvanta::Voidtide::Utils
