#pragma once

#include <string_view>

namespace Engine {
class GameObject;
}

namespace VT::Platform {

// The platform's parts of the client's persistent objects, for the start-up (its ClientParts): the
// interface sound table, with its events entered in the audio runtime, and the master-bus switch on the
// music system; the native callbacks and the weak-device notice with the SDKs; the screen scaler beside the
// settings.
void AddClientParts(std::string_view templatePath, Engine::GameObject& root);

} // namespace VT::Platform
