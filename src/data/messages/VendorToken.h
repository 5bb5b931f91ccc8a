#pragma once

// The login tokens: by device, or by a social or platform account.

#include "engine/reflect/Reflect.h"

#include <string>

namespace VT::DataContainers {

// What identifies the player to the backend for login, registration and account linking. Written as an
// object with "type" (the token's kind) followed by one member per field. The fields are credentials: they
// are never logged.
class VendorToken {
    VT_REFLECTABLE(VendorToken);

public:
    virtual ~VendorToken() = default;
    virtual std::string type() const = 0;

protected:
    VendorToken() = default;
    VendorToken(const VendorToken&) = default;
    VendorToken& operator=(const VendorToken&) = default;
};

// The device login's token: the device's unique identifier in both fields.
class DeviceVendorToken final : public VendorToken {
    VT_REFLECTABLE(DeviceVendorToken);

public:
    std::string vendorId;
    std::string adId;

    std::string type() const override { return "Device"; }
};

// The access token of a Facebook sign-in.
class FacebookVendorToken final : public VendorToken {
    VT_REFLECTABLE(FacebookVendorToken);

public:
    std::string inputToken;

    std::string type() const override { return "Facebook"; }
};

// The identity token of a Sign in with Apple.
class AppleVendorToken final : public VendorToken {
    VT_REFLECTABLE(AppleVendorToken);

public:
    std::string jwt;

    std::string type() const override { return "AppleIdJwt"; }
};

// The Game Center identity-verification values.
class GameCenterVendorToken final : public VendorToken {
    VT_REFLECTABLE(GameCenterVendorToken);

public:
    std::string playerId;
    std::string bundleId;
    std::string salt;
    std::string timestamp;
    std::string publicKeyUrl;
    std::string signature;

    std::string type() const override { return "GameCenter"; }
};

// The Google Play Games server authorisation code.
class GooglePlayVendorToken final : public VendorToken {
    VT_REFLECTABLE(GooglePlayVendorToken);

public:
    std::string authCode;

    std::string type() const override { return "GooglePlay"; }
};

} // namespace VT::DataContainers
