#pragma once

#include "app/ClientStartup.h"

#include <functional>
#include <string>
#include <string_view>

namespace Engine {
class GameObject;
}

namespace VT::Platform {

// What the client's executable gives its start-up from the layers above it: the menu's services (installed
// in the service registry) and search, the menu shell's hooks and the platform's parts. Call it in the client's
// world: the templates and hooks it registers are that world's. The end-to-end tests assemble the client with
// the same call.
ClientLayers AssembleClientLayers();

// The platform's parts of the client's persistent objects (the start-up's `AddToTemplate`): the
// interface sound table, with its events entered in the audio runtime, and the master-bus switch on the
// music system; the native callbacks and the weak-device notice with the SDKs; the screen scaler beside the
// settings.
void AddClientParts(std::string_view templatePath, Engine::GameObject& root);

// The application's lookup of a match server's host name (`Application::LookUpHost`): the resolver's worker,
// started once per resolver, looks the name up and the handler gets what the resolver reports for that name.
void LookUpMatchHost(const std::string& host, std::function<void(const std::string&)> resolved);

// The platform's opener of web addresses (store pages); this machine has none, so what the windows ask is
// logged unless one is installed. Only links `HyperlinksOpener::IsOpenableLink` allows reach it.
inline std::function<void(const std::string& url)> PlatformUrlOpener;
void OpenUrl(const std::string& url);

// The start-up's log file (`ClientLayers::OpenLogFile`): the diagnostics logger copies the log into it.
void OpenLogFile(const std::string& path);

} // namespace VT::Platform
