#pragma once

#include <string_view>

namespace VT::MatchScene {

// A dedicated server with a backend configured (the backend's host in VT_BACKEND_HOST, the server's key in
// VT_SERVER_KEY) hands its final results to the backend, which builds the match's report from them: a POST of
// {"port": the server's port, "results": the results} to "/match/v1/results", authenticated by the key
// in "X-Server-Key". Roots: the file VT_ROOT_STORE names, else the built-in store. Without both settings
// nothing is installed and nothing leaves the server.
struct BackendMatchResults {
    static constexpr std::string_view ResultsPath = "/match/v1/results";
    static constexpr std::string_view KeyHeader = "X-Server-Key";
    static constexpr const char* KeySetting = "VT_SERVER_KEY";

    // Installs the sender for the current world when the settings are there; true when it did.
    static bool Install();
};

} // namespace VT::MatchScene
