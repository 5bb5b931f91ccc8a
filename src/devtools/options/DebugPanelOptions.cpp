#include "devtools/options/DebugPanelOptions.h"

#include "analytics/hub/Analytics.h"
#include "analytics/hub/AnalyticsServices.h"
#include "backend/client/DefaultEndpoint.h"
#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "data/balance/BalanceRecords.h"
#include "data/balance/BalanceRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/PlayerPrefs.h"
#include "match/session/Player.h"
#include "menu/services/ClanOperations.h"
#include "profile/service/ProfileService.h"

#include <cstdlib>

namespace VT::DevTools {

namespace {

using Engine::PlayerPrefs;

// The message to the object of that name, when there is one.
bool Send(const char* object, std::string_view message) {
    Engine::GameObject* target = Engine::GameObject::Find(object);
    if (!target) {
        return false;
    }
    target->SendMessage(message, Engine::SendMessageOptions::DontRequireReceiver);
    return true;
}

void Store(std::string_view key, bool value) {
    PlayerPrefs::SetInt(key, value ? 1 : 0);
}

} // namespace

DebugPanelOptions& DebugPanelOptions::Current() {
    static DebugPanelOptions current;
    return current;
}

bool DebugPanelOptions::IsOn(std::string_view key, int defaultValue) {
    return PlayerPrefs::GetInt(key, defaultValue) == 1;
}

bool DebugPanelOptions::ShowLogs() const {
    return Engine::Log::Enabled();
}

void DebugPanelOptions::ShowLogs(bool value) {
    Engine::Log::SetEnabled(value);
}

bool DebugPanelOptions::WrongEndpointEnabled() const {
    return IsOn(PREF_KEY);
}

void DebugPanelOptions::WrongEndpointEnabled(bool value) {
    Store(PREF_KEY, value);
    Send(ApplicationObject, value ? "EnableWrongEndpoint" : "DisableWrongEndpoint");
}

bool DebugPanelOptions::UseClanForge() const {
    return IsOn(MATCHMAKING_BACKEND_KEY);
}
void DebugPanelOptions::UseClanForge(bool value) {
    Store(MATCHMAKING_BACKEND_KEY, value);
}
bool DebugPanelOptions::ShowAnnoyingLogs() const {
    return IsOn(SHOW_ANNOYING_LOGS);
}
void DebugPanelOptions::ShowAnnoyingLogs(bool value) {
    Store(SHOW_ANNOYING_LOGS, value);
}
bool DebugPanelOptions::UseReconnect() const {
    return IsOn(MATCHMAKING_RECONNECT_KEY, 1);
}
void DebugPanelOptions::UseReconnect(bool value) {
    Store(MATCHMAKING_RECONNECT_KEY, value);
}
int DebugPanelOptions::PreferredRegion() const {
    return PlayerPrefs::GetInt(PREFERRED_REGION, 0);
}

void DebugPanelOptions::PreferredRegion(int value) {
    PlayerPrefs::SetInt(PREFERRED_REGION, value);
    PlayerPrefs::Save();
}

bool DebugPanelOptions::IgnoreBuildOutdated() const {
    return PlayerPrefs::GetInt(IGNORE_BUILD_OUTDATE, 0) > 0;
}

void DebugPanelOptions::IgnoreBuildOutdated(bool value) {
    Store(IGNORE_BUILD_OUTDATE, value);
    PlayerPrefs::Save();
}

void DebugPanelOptions::DebugRequestQueue(bool value) {
    _debugRequestQueue = value;
    Send("RequestQueue", value ? "EnableLog" : "DisableLog");
}

bool DebugPanelOptions::SoundsLoggerEnabled() const {
    return IsOn(SOUND_LOGGER);
}

void DebugPanelOptions::SoundsLoggerEnabled(bool value) {
    Store(SOUND_LOGGER, value);
    PlayerPrefs::Save();
    Send("SoundsLogger", value ? "Enable" : "Disable");
}

bool DebugPanelOptions::KStatsEventQuickSend() const {
    return IsOn(KSTATS_SENDING_QUICK_KEY);
}

void DebugPanelOptions::KStatsEventQuickSend(bool value) {
    Store(KSTATS_SENDING_QUICK_KEY, value);
    PlayerPrefs::Save();
    Send(ApplicationObject, value ? "FastKStats" : "SlowKStats");
}

void DebugPanelOptions::ResetWeakDevicesCheck() {
    PlayerPrefs::SetInt(WEAK_DEVICE_CONFIRMED, 0);
}
void DebugPanelOptions::Restart() {
    Send(ApplicationObject, "ResetAll");
}
void DebugPanelOptions::TryCreateWeakDevicesWindow() {
    Send("Bootloader", "TryCreate");
}

void DebugPanelOptions::CreateWeakDevicesWindow() {
    // The window's owner may be gone (another scene): a missing target is reported, not assumed.
    if (!Send("Bootloader", "CreateWindow")) {
        KLogger::LogWarning("[DebugPanelOptions] no \"Bootloader\" object to show the weak-device warning");
    }
}

void DebugPanelOptions::LaunchPpToS() {
    PlayerPrefs::SetInt(PPTOS_ACCEPTED, 0);
    Engine::GameObject* loadings = Engine::GameObject::Find("Loadings");
    if (!loadings) {
        KLogger::LogWarning("[DebugPanelOptions] no \"Loadings\" object to show the consent pop-up");
        return;
    }
    loadings->SendMessage("ForceShowPPToSForDebug", Engine::Any(-1), Engine::SendMessageOptions::DontRequireReceiver);
}

void DebugPanelOptions::ResetCardRequestTimer() {
    Send(ApplicationObject, "ResetCardRequestTimer");
}
void DebugPanelOptions::CrashServer() {
    Send(ApplicationObject, "CrashServer");
}
void DebugPanelOptions::ResetProfileProgress() {
    Send(ApplicationObject, "ResetProfileProgress");
}

const std::vector<DebugPanelOptions::Entry>& DebugPanelOptions::Entries() {
    using O = DebugPanelOptions;
    using Kind = Entry::Kind;
    const auto toggle = [](std::string_view name, std::string_view category, bool (O::*read)() const,
                           void (O::*set)(bool)) {
        return Entry{.Name = name, .Category = category, .Type = Kind::Switch, .ReadSwitch = read, .SetSwitch = set};
    };
    const auto action = [](std::string_view name, std::string_view category, void (O::*run)()) {
        return Entry{.Name = name, .Category = category, .Type = Kind::Action, .Run = run};
    };
    using Read = bool (O::*)() const;
    using Set = void (O::*)(bool);
    static const std::vector<Entry> entries = {
        toggle("ShowLogs", "Debug", static_cast<Read>(&O::ShowLogs), static_cast<Set>(&O::ShowLogs)),
        toggle("WrongEndpointEnabled", "", static_cast<Read>(&O::WrongEndpointEnabled),
               static_cast<Set>(&O::WrongEndpointEnabled)),
        toggle("UseClanForge", "Matchmaking", static_cast<Read>(&O::UseClanForge), static_cast<Set>(&O::UseClanForge)),
        toggle("ShowAnnoyingLogs", "Debug", static_cast<Read>(&O::ShowAnnoyingLogs),
               static_cast<Set>(&O::ShowAnnoyingLogs)),
        toggle("UseReconnect", "Matchmaking", static_cast<Read>(&O::UseReconnect), static_cast<Set>(&O::UseReconnect)),
        Entry{.Name = "PreferredRegion",
              .Category = "Region",
              .Type = Kind::Integer,
              .ReadInteger = static_cast<int (O::*)() const>(&O::PreferredRegion),
              .SetInteger = static_cast<void (O::*)(int)>(&O::PreferredRegion)},
        toggle("IgnoreBuildOutdated", "", static_cast<Read>(&O::IgnoreBuildOutdated),
               static_cast<Set>(&O::IgnoreBuildOutdated)),
        toggle("DebugRequestQueue", "Show Request Queue Content", static_cast<Read>(&O::DebugRequestQueue),
               static_cast<Set>(&O::DebugRequestQueue)),
        toggle("SoundsLoggerEnabled", "Sounds", static_cast<Read>(&O::SoundsLoggerEnabled),
               static_cast<Set>(&O::SoundsLoggerEnabled)),
        toggle("KStatsEventQuickSend", "Analytics", static_cast<Read>(&O::KStatsEventQuickSend),
               static_cast<Set>(&O::KStatsEventQuickSend)),
        action("ResetWeakDevicesCheck", "Tech windows", &O::ResetWeakDevicesCheck),
        action("Restart", "Application", &O::Restart),
        action("TryCreateWeakDevicesWindow", "Tech windows", &O::TryCreateWeakDevicesWindow),
        action("CreateWeakDevicesWindow", "Tech windows", &O::CreateWeakDevicesWindow),
        action("LaunchPpToS", "Tech windows", &O::LaunchPpToS),
        action("ResetCardRequestTimer", "Meta", &O::ResetCardRequestTimer),
        action("CrashServer", "Application", &O::CrashServer),
        action("ResetProfileProgress", "Profile Progress", &O::ResetProfileProgress),
    };
    return entries;
}

VT_DESCRIBE(DebugPanelCheatsHelper) {
    VT_METHOD(EnableWrongEndpoint);
    VT_METHOD(DisableWrongEndpoint);
    VT_METHOD(CrashServer);
    VT_METHOD(ResetCardRequestTimer);
    VT_METHOD(ResetProfileProgress);
    VT_METHOD(FastKStats);
    VT_METHOD(SlowKStats);
}

std::string DebugPanelCheatsHelper::WrongHost() {
    const char* host = std::getenv(WrongHostSetting);
    return host && *host ? host : DefaultWrongHost;
}

bool DebugPanelCheatsHelper::IsSet() {
    return DebugPanelOptions::IsOn(DebugPanelOptions::PREF_KEY);
}

void DebugPanelCheatsHelper::Awake() {
    _prevEndpoint = DefaultEndpoint::Endpoint();
    SetCheatState(IsSet());
}

void DebugPanelCheatsHelper::SetCheatState(bool enabled) {
    DefaultEndpoint::SetEndpoint(enabled ? WrongHost() : _prevEndpoint);
    PlayerPrefs::SetInt(DebugPanelOptions::PREF_KEY, enabled ? 1 : 0);
}

void DebugPanelCheatsHelper::CrashServer() {
    if (Player* my = Player::My()) {
        my->CrashServer();
    }
}

void DebugPanelCheatsHelper::ResetCardRequestTimer() {
    const auto balance = BalanceRegistryData::CardDonationData();
    if (!balance) {
        KLogger::LogWarning("[DebugPanelCheatsHelper] no card donation data: the card request timer is kept");
        return;
    }
    // One full delay in the past, so a help request can be made at once.
    auto request = std::make_shared<Requests::PlayerNextClanHelpTimeUpdateRequest>();
    request->MinutesOverride = -balance->RequestDelay;
    request->Execute();
}

void DebugPanelCheatsHelper::ResetProfileProgress() {
    ServiceRef<ProfileService> service = ServiceManager::GetService<ProfileService>();
    if (service && service->IsAuthorized()) {
        (void)service->ResetProgress(nullptr);
    }
}

void DebugPanelCheatsHelper::SetCollectorInterval(std::int32_t seconds) {
    AnalyticsClasses::Analytics* hub = AnalyticsClasses::Analytics::Instance();
    if (AnalyticsClasses::KStats* collector = hub ? hub->CollectorSink() : nullptr) {
        collector->SetAutoSendTimer(seconds);
    }
}

} // namespace VT::DevTools
