#pragma once

// Identifiers of outside services that the build reads: the attribution service's app token, secret and event
// tokens, the friend invitation link format, and the support desk's key, domain and app id.
//
// The token, the secret and the key are secrets: the build's data supplies their defaults, and a setting (an
// environment variable) replaces each when set. Nothing here is ever written to the log.

#include "data/profile/RecordView.h"
#include "engine/json/DataAsset.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <string>

namespace VT::DataContainers {

class AdjEvent {
    VT_REFLECTABLE(AdjEvent);

public:
    std::string Name;
    std::string iOSToken;
    std::string GPToken;
};

class ServicesData : public Engine::DataAsset {
    VT_REFLECTABLE(ServicesData);

public:
    static constexpr const char* AdjustTokenSetting = "VT_ADJUST_APP_TOKEN";
    // Comma-separated integers.
    static constexpr const char* AppSecretSetting = "VT_ADJUST_APP_SECRET";
    static constexpr const char* ApiKeySetting = "VT_SUPPORT_API_KEY";

    std::string AdjustTokenAndroid;
    NullableList<std::int64_t> appSecretAndroid;
    NullableList<AdjEvent> AdjustTokenEvents;
    // {0}: the first two letters of the selected language in lower case; {1}: the player's user id.
    std::string InviteLinkProd;
    std::string ApiKey;
    std::string Domain;
    std::string AppIdAndroid;

    // Replaces the secrets whose settings are set and not empty, once per record. A secret setting that cannot
    // be read is reported by name (never by value) and leaves the data's value.
    void ApplySettings();

private:
    bool _settingsApplied = false;
};

} // namespace VT::DataContainers
