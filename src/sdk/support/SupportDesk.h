#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Sdk {

// A stand-in for the customer-support desk's SDK: installed once with the service's key, domain and app id,
// told the player's identity and the device's push token, so that support replies can arrive as push
// messages. The key and the token are secrets: the stand-in never logs them. Each world has its own. Main
// thread only.
class SupportDesk {
public:
    struct User {
        std::string Identifier;
        std::optional<std::string> Email;
    };

    // The configuration map of a question list: section name to its entries.
    using Config = std::map<std::string, std::map<std::string, std::variant<float, std::string>>>;

    static void Install(const std::string& apiKey, const std::string& domain, const std::string& appId);
    static void Login(User user);
    static void RegisterDeviceToken(const std::string& token);
    // A two-letter code.
    static void SetLanguage(const std::string& language);
    static void ShowFAQs(std::optional<Config> config);
    static void ShowSingleFAQ(const std::string& publishId);

    // What the desk was told, for the scripts that check it.
    static int InstallCount();
    static bool InstalledWith(const std::string& apiKey, const std::string& domain, const std::string& appId);
    static std::optional<User> LoggedInUser();
    static std::optional<std::string> DeviceToken();
    static std::optional<std::string> Language();
    // Each opening of the question list, with its map.
    static const std::vector<std::optional<Config>>& ShownFAQs();
    static const std::vector<std::string>& ShownArticles();
    static void Reset();
};

} // namespace Sdk
