#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class HttpClient;
}

namespace VT {

// What the backend client needs from outside: the HTTP client, the application version, the request
// signing text shared with the backend, and where the current player's user id comes from.
struct BackendSettings {
    // The environment variable that overrides the signing text.
    static constexpr const char* SigningTextSetting = "VT_REQUEST_SIGNING_TEXT";
    // The four ASCII letters the backend expects by default.
    static constexpr std::string_view DefaultSigningText = "tdvx";

    // Null: the registry makes one on the current Runtime's main-thread queue, trusting the root store
    // resource "CAStore".
    std::shared_ptr<Engine::HttpClient> Client;
    std::string ApplicationVersion = "1.4.0";
    std::string SigningText = std::string(DefaultSigningText);
    // The user id of the current profile; empty (or unset) when there is none yet.
    std::function<std::string()> CurrentUserId;

    // The defaults with the signing text taken from SigningTextSetting when that is set and not empty.
    static BackendSettings FromEnvironment();
};

} // namespace VT
