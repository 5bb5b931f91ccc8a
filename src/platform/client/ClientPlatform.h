#pragma once

#include "app/ClientStartup.h"

#include <string_view>

namespace Engine {
class GameObject;
}

namespace VT::Platform {

// What the client's executable gives its start-up from the layers above it: the menu's services (installed
// in the service registry) and search, the menu shell's hooks and the platform's parts. The end-to-end tests
// assemble the client with the same call.
ClientLayers AssembleClientLayers();

// The platform's parts of the client's persistent objects (the start-up's `AddToTemplate`): the
// interface sound table, with its events entered in the audio runtime, and the master-bus switch on the
// music system; the native callbacks and the weak-device notice with the SDKs; the screen scaler beside the
// settings.
void AddClientParts(std::string_view templatePath, Engine::GameObject& root);

} // namespace VT::Platform
