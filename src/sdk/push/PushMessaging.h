#pragma once

#include "engine/reflect/HandlerList.h"

#include <string>

namespace Sdk {

// A stand-in for the push-messaging client. Once automatic registration is on and the device has a token,
// the token is handed out through TokenReceived; each new device token is handed out again. Each world has
// its own. Main thread only.
class PushMessaging {
public:
    static Engine::Event<void(std::string token)>& TokenReceived();
    static bool AutoInitEnabled();
    // Turning it on hands out the device's token at once when there is one.
    static void SetAutoInitEnabled(bool enabled);
    // The token the platform gives this device (the stand-in's script); empty: none yet.
    static void SetDeviceToken(std::string token);
    static void Reset();
};

} // namespace Sdk
