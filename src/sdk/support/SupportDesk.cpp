/*
 * Records what the game tells the support desk in one state per world and gives the same values
 * back to the checking calls. No call depends on Install having run first. The key and the push
 * token are registered with the log as secrets before they are stored.
 */
#include "sdk/support/SupportDesk.h"

#include "engine/log/Log.h"
#include "engine/perworld/PerWorld.h"

#include <utility>

namespace Sdk {

namespace {

struct DeskState {
    int Installs = 0;
    std::string ApiKey;
    std::string Domain;
    std::string AppId;
    std::optional<SupportDesk::User> User;
    std::optional<std::string> DeviceToken;
    std::optional<std::string> Language;
    // An opening without a map is kept as an empty optional, so the size still counts it.
    std::vector<std::optional<SupportDesk::Config>> FAQs;
    std::vector<std::string> Articles;
};

Engine::PerWorld<DeskState> s_desk;

} // namespace

void SupportDesk::Install(const std::string& apiKey, const std::string& domain, const std::string& appId) {
    if (!apiKey.empty()) {
        Engine::Log::AddSecret(apiKey);
    }
    DeskState& desk = s_desk.Get();
    // Counts every call, while the fields below keep only the latest values.
    ++desk.Installs;
    desk.ApiKey = apiKey;
    desk.Domain = domain;
    desk.AppId = appId;
}

void SupportDesk::Login(User user) {
    s_desk->User = std::move(user);
}

void SupportDesk::RegisterDeviceToken(const std::string& token) {
    // An empty token is not registered, but it is stored: the getter then returns an empty text,
    // not none.
    if (!token.empty()) {
        Engine::Log::AddSecret(token);
    }
    s_desk->DeviceToken = token;
}

void SupportDesk::SetLanguage(const std::string& language) {
    s_desk->Language = language;
}

void SupportDesk::ShowFAQs(std::optional<Config> config) {
    s_desk->FAQs.push_back(std::move(config));
}

void SupportDesk::ShowSingleFAQ(const std::string& publishId) {
    s_desk->Articles.push_back(publishId);
}

std::optional<std::string> SupportDesk::Language() {
    return s_desk->Language;
}

const std::vector<std::optional<SupportDesk::Config>>& SupportDesk::ShownFAQs() {
    return s_desk->FAQs;
}

const std::vector<std::string>& SupportDesk::ShownArticles() {
    return s_desk->Articles;
}

int SupportDesk::InstallCount() {
    return s_desk->Installs;
}

bool SupportDesk::InstalledWith(const std::string& apiKey, const std::string& domain, const std::string& appId) {
    const DeskState& desk = s_desk.Get();
    // The fields start empty, so without the count three empty arguments would match a desk never
    // installed.
    return desk.Installs > 0 && desk.ApiKey == apiKey && desk.Domain == domain && desk.AppId == appId;
}

std::optional<SupportDesk::User> SupportDesk::LoggedInUser() {
    return s_desk->User;
}

std::optional<std::string> SupportDesk::DeviceToken() {
    return s_desk->DeviceToken;
}

void SupportDesk::Reset() {
    // Secrets already registered with the log are not withdrawn here.
    s_desk.Get() = DeskState{};
}

} // namespace Sdk
