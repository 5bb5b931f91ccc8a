#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace VT::DevTools {

// The on-device developer options: switches kept in the preferences store, and actions that the application
// object's helper (or another scene object, by name) carries out.
class DebugPanelOptions {
public:
    static constexpr std::string_view PREF_KEY = "CHEAT_WRONG_ENDPOINT";
    static constexpr std::string_view MATCHMAKING_BACKEND_KEY = "MM_Backend";
    static constexpr std::string_view SHOW_ANNOYING_LOGS = "Debug_ShowAnnoyingLogs";
    static constexpr std::string_view MATCHMAKING_RECONNECT_KEY = "MathcmakingReconnect";
    static constexpr std::string_view PREFERRED_REGION = "PREFERRED_REGION";
    static constexpr std::string_view KSTATS_SENDING_QUICK_KEY = "kstats_sending_quick";
    static constexpr std::string_view WEAK_DEVICE_CONFIRMED = "WeakDevices";
    static constexpr std::string_view SOUND_LOGGER = "SoundLogger";
    static constexpr std::string_view IGNORE_BUILD_OUTDATE = "IgnoreBuildOutdate";
    static constexpr std::string_view PPTOS_ACCEPTED = "PPToSAccepted";
    static constexpr const char* ApplicationObject = "Application(Clone)";

    static DebugPanelOptions& Current();

    Engine::Event<void(DebugPanelOptions* sender, std::string propertyName)> PropertyChanged;
    void OnPropertyChanged(const std::string& propertyName) { PropertyChanged.Invoke(this, propertyName); }

    // The engine's whole log output.
    bool ShowLogs() const;
    void ShowLogs(bool value);
    bool WrongEndpointEnabled() const;
    void WrongEndpointEnabled(bool value);
    bool UseClanForge() const;
    void UseClanForge(bool value);
    bool ShowAnnoyingLogs() const;
    void ShowAnnoyingLogs(bool value);
    bool UseReconnect() const;
    void UseReconnect(bool value);
    int PreferredRegion() const;
    void PreferredRegion(int value);
    bool IgnoreBuildOutdated() const;
    void IgnoreBuildOutdated(bool value);
    bool DebugRequestQueue() const { return _debugRequestQueue; }
    void DebugRequestQueue(bool value);
    bool SoundsLoggerEnabled() const;
    void SoundsLoggerEnabled(bool value);
    bool KStatsEventQuickSend() const;
    void KStatsEventQuickSend(bool value);

    void ResetWeakDevicesCheck();
    void Restart();
    void TryCreateWeakDevicesWindow();
    void CreateWeakDevicesWindow();
    void LaunchPpToS();
    void ResetCardRequestTimer();
    void CrashServer();
    void ResetProfileProgress();

    // Whether a stored switch reads on: exactly 1.
    static bool IsOn(std::string_view key, int defaultValue = 0);

    // What the on-device panel shows: every option with its reading and setting, in declaration order, then
    // every action. An empty category is none.
    struct Entry {
        enum class Kind { Switch, Integer, Action };
        std::string_view Name;
        std::string_view Category;
        Kind Type = Kind::Action;
        bool (DebugPanelOptions::*ReadSwitch)() const = nullptr;
        void (DebugPanelOptions::*SetSwitch)(bool) = nullptr;
        int (DebugPanelOptions::*ReadInteger)() const = nullptr;
        void (DebugPanelOptions::*SetInteger)(int) = nullptr;
        void (DebugPanelOptions::*Run)() = nullptr;
    };
    static const std::vector<Entry>& Entries();

private:
    bool _debugRequestQueue = false;
};

// The application object's receiver of the options' actions.
class DebugPanelCheatsHelper : public Engine::MonoBehaviour {
    VT_REFLECTABLE(DebugPanelCheatsHelper);

public:
    // The unreachable backend host of the wrong-endpoint switch: this machine's loopback, where nothing
    // answers, unless the developer setting names another.
    static constexpr const char* WrongHostSetting = "VT_DEV_WRONG_BACKEND_HOST";
    static constexpr const char* DefaultWrongHost = "127.0.0.254";
    static std::string WrongHost();

    static bool IsSet();
    void SetCheatState(bool enabled);
    void EnableWrongEndpoint() { SetCheatState(true); }
    void DisableWrongEndpoint() { SetCheatState(false); }
    void CrashServer();
    void ResetCardRequestTimer();
    void ResetProfileProgress();
    // The collector sink's upload interval; nothing without a collector sink.
    static constexpr std::int32_t FastKStatsSeconds = 3;
    static constexpr std::int32_t SlowKStatsSeconds = 30;
    void FastKStats() { SetCollectorInterval(FastKStatsSeconds); }
    void SlowKStats() { SetCollectorInterval(SlowKStatsSeconds); }

    const std::string& PreviousEndpoint() const { return _prevEndpoint; }

protected:
    void Awake() override;

private:
    static void SetCollectorInterval(std::int32_t seconds);
    std::string _prevEndpoint;
};

} // namespace VT::DevTools
