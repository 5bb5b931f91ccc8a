#pragma once

// Request records of the login and registration that no code sends, and the per-environment text pair.

#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <map>
#include <string>

namespace VT::DataContainers {

class LoginRequestPayload {
    VT_REFLECTABLE(LoginRequestPayload);

public:
    std::string id = "someId";
    std::map<std::string, std::int32_t> ping;
};

class RegisterRequestPayload {
    VT_REFLECTABLE(RegisterRequestPayload);

public:
    std::string gameVersion = "1.0.0";
    std::string vendorId = "123";
    std::string adId = "321";
    std::map<std::string, std::int32_t> ping;
};

class PingResponsePayload {
    VT_REFLECTABLE(PingResponsePayload);

public:
};

class PongRequestPayload {
    VT_REFLECTABLE(PongRequestPayload);

public:
};

// A pair of texts, one per backend environment.
class ServiceTokens {
    VT_REFLECTABLE(ServiceTokens);

public:
    std::string Sandbox;
    std::string Production;
};

} // namespace VT::DataContainers
