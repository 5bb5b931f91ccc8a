#pragma once

// The analytics hub: the one entry through which the program logs an analytics event. It drops disabled
// events, renews the collector's session (a run of events no more than 600 s apart), caches events while it is
// not ready and replays them once it is, adds the player's and the session's properties and hands a copy to
// every sink the service id selects. On the client it is ready once a profile, the server time and both sinks
// (the collector and the attribution service, made when the start-up asks) are there; it sends the launch
// event, the quit-app event of the previous run and sets how often the collector uploads. On a dedicated
// server it is ready as soon as its collector sink is registered: no profile, no sign-ins, no attribution.
// The sinks are each world's, and survive a soft reset. Main thread only.

#include "analytics/hub/AnalyticsServices.h"
#include "analytics/hub/PropertyCache.h"
#include "app/AnalyticsHub.h"
#include "core/util/DateTime.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VT {
class InitializationToReady;
class ProfileModel;
} // namespace VT

namespace VT::AnalyticsClasses {

class Analytics : public Engine::MonoBehaviour, public IAnalyticsHub {
    VT_REFLECTABLE(Analytics);

public:
    // Service ids, tested as bit flags.
    struct Service {
        static constexpr int KSTATS = 2;
        static constexpr int ADJUST = 4;
        static constexpr int ALL = 2;
    };
    static constexpr std::size_t SERVICE_COUNT = 2;
    static constexpr double SESSION_UPDATE_RATE = 600.0;
    static constexpr std::string_view PropertiesCacheFile = "properties_cache.dat";
    static constexpr std::string_view TemplatePath = "Prefabs/Model/Analytics";
    // The matchmaking search's record, kept from a found match to its start (the file store adds ".json").
    static constexpr std::string_view MatchmakingSessionFile = "MatchMakingSession/session";

    struct Events {
        static constexpr std::string_view TUTORIAL = "tutorial";
        static constexpr std::string_view CHAT = "chat";
        static constexpr std::string_view GUILD = "guild";
        static constexpr std::string_view STREAM_LOOTBOX = "stream_lootbox";
        static constexpr std::string_view STREAM_CURRENCY = "stream_currency";
        static constexpr std::string_view USER_PREFERENCE = "user_preference";
        static constexpr std::string_view LEVEL_CHANGE = "level_change";
        static constexpr std::string_view MAIN_MENU = "main_menu";
        static constexpr std::string_view MATCH_REPORT = "match_report";
        static constexpr std::string_view MATCH_INFO = "match_info";
        static constexpr std::string_view USERS_FLOW = "users_flow";
        static constexpr std::string_view LOGIN = "login";
        static constexpr std::string_view SEARCH_QUEUE = "search_queue";
        static constexpr std::string_view START_MATCH = "start_match";
        static constexpr std::string_view FINISH_MATCH = "finish_match";
        static constexpr std::string_view COPIER = "copier";
        static constexpr std::string_view RATE_GAME = "rate_game";
        static constexpr std::string_view DYNAMIC_DOWNLOADER = "dynamic_downloader";
        static constexpr std::string_view TROUBLES = "troubles";
        static constexpr std::string_view QUEST = "quest";
        static constexpr std::string_view NEWS = "news";
        static constexpr std::string_view FRIENDS = "friends";
        static constexpr std::string_view FRIENDS_ACTIVITIES = "activity_feed";
        static constexpr std::string_view PURCHASE = "purchase";
        static constexpr std::string_view DAILY_OFFERS = "daily_offers";
        static constexpr std::string_view AUTHENTICATION = "authentication";
        static constexpr std::string_view LAUNCH = "launch";
        static constexpr std::string_view CUSTOMIZATION = "customization";
        static constexpr std::string_view TROPHYROAD = "trophy_road";

        // The 18 listed ids, in their order.
        static const std::vector<std::string>& GetAllEventIds();
    };

    struct SessionData {
        std::string SessionId;
        std::int32_t EventNum = 1;
        DateTime ResetTime = DateTime::MinValue();
        std::int32_t ResetTimeInSec = 0;
        std::int64_t Timestamp = 0;
    };

    using OnEventLoggedDelegate = Engine::Event<void(const std::string& eventId, int serviceId)>;
    using OnSessionIdUpdateDelegate = Engine::Event<void()>;

    // This world's hub; none before one wakes and after a soft reset.
    static Analytics* Instance();
    // The client's start-up transition, when its holder exists (never made here).
    static InitializationToReady* StartupTransition();

    // Keep the session counters in the preferences, and restore the previous run's when the component wakes.
    bool RestoreLastSession = true;
    // The dedicated server's hub (set before it wakes): ready once its collector sink is registered.
    bool ServerRole = false;
    // Write the session counters to the preferences with an immediate save (the client's way).
    bool SaveImmediately = true;

    OnEventLoggedDelegate OnEventLogged;
    OnSessionIdUpdateDelegate OnSessionUpdate;
    std::set<std::string, std::less<>>& DisabledEvents() { return _disabledEvents; }

    void AddService(int serviceId, std::shared_ptr<IAnalyticsService> sink);
    bool RemoveService(int serviceId);
    bool HasService(int serviceId) const;
    // The sink, or the null sink for an unknown id.
    IAnalyticsService& GetService(int serviceId) const;
    std::vector<std::shared_ptr<IAnalyticsService>> GetServices() const;
    // The collector sink when it is the one registered under KSTATS; none otherwise.
    KStats* CollectorSink() const;

    void LogEvent(int serviceId, std::string_view eventId, const AnalyticsProperties& properties) override;
    void LogEvent(int serviceId, std::string_view eventId, const AnalyticsProperties& properties, bool forced);
    void LogEvent(int serviceId, std::string_view eventId);
    void LogEvent(int serviceId, std::string_view eventId, AnalyticsProperties properties, bool updateSession,
                  bool forced);
    void LogEventImmediately(int serviceId, std::string_view eventId, const AnalyticsProperties& properties);
    void LogRevenue(int serviceId, std::string_view productId, std::int32_t quantity, double price);
    void LogRevenue(int serviceId, std::string_view productId, std::int32_t quantity, double price,
                    std::string_view receipt, std::string_view receiptSignature);
    void KStatsForceSend();
    void LogError(std::string_view message);
    void Log(std::string_view) {}
    void EventReporter(std::string_view, int, const AnalyticsProperties&) {}
    // The player's analytics data is dropped: the collector's files, and the event cache with its file.
    void CleanUp(int serviceId) override;

    // The session for an event at t (Unix seconds).
    SessionData GetSessionData(std::int64_t t) const;
    bool WaitingForDependencies() const { return _waitingForDependencies; }
    const std::string& SessionId() const { return _sessionId; }
    std::int32_t EventCounter() const { return _eventCounter; }
    const SessionData& PreviousSession() const { return _previousSession; }
    kstats::PropertyCache* Cache() { return _cache.get(); }
    // The start-up's analytics step: a sink by its name ("kstats", "adjust"); any other name does nothing.
    void AnalyticsInitializationHandler(const std::string& serviceName, bool sandbox);
    // The "login" events' properties from "screen_name" to "battery_level", in the collector's order.
    static AnalyticsProperties LoginProperties(std::string_view screenName, std::string_view loadingType,
                                               std::string_view status, Engine::Any loadingTime,
                                               std::int32_t synchronized = SignInCode());
    // The social sign-in code: the Facebook part or'ed with the Apple part, each 0 signed out, 1 signed in with
    // its SDK up, 2 signed in without.
    static std::int32_t SignInCode();
    // How often the collector uploads (seconds): 1 during the hard tutorial, 20 past 4 matches, else 5.
    static std::int32_t SendRateFor(bool hardTutorialActive, std::int32_t matchCount);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool CanObtainServerTime() const;
    void LogEventShared(int serviceId, std::string_view eventId, const AnalyticsProperties& properties,
                        bool updateSession, bool forced);
    void LogEventInner(int serviceId, std::string_view eventId, const AnalyticsProperties& properties);
    void AddUsersProperties(ReusedProperties& properties) const;
    void AddKStatsProperties(ReusedProperties& properties, bool increment);
    void UpdateSessionId(std::int64_t t);
    void SendSessionEvent(std::string_view screenName, std::string_view loadingType, std::string_view status,
                          std::int64_t localTimestamp, const std::string& sessionId);
    void CacheEvent(int serviceId, std::string_view eventId, AnalyticsProperties properties);
    void InvokeBackupLogs();
    Engine::Task<> SendForced();
    void LogLaunchEvent(bool loadingEnded);
    void SetKStatsSendRate();
    void TutorialBigStateChangedHandler(std::int32_t oldState, std::int32_t newState);
    Engine::Task<> InitialiseAnalytics(int type, bool sandbox);
    Engine::Task<> StartUp();
    void SetPreviousSessionData();
    void StoreCounter();
    void SavePreferences() const;
    std::int32_t Synchronized() const;

    static std::vector<std::string> _allEvents;
    static Engine::PerWorld<Engine::Ref<Analytics>> _instance;

    std::unique_ptr<NullAnalyticsService> _nullService = std::make_unique<NullAnalyticsService>();
    std::set<std::string, std::less<>> _disabledEvents;
    bool _waitingForDependencies = true;
    std::int32_t _eventCounter = 1;
    std::string _sessionId;
    DateTime _sessionResetTime = DateTime::MinValue();
    std::int64_t _lastSessionTimestamp = 0;
    SessionData _previousSession;
    std::unique_ptr<kstats::PropertyCache> _cache;
    Engine::TaskHandle _forcedSend;
    std::optional<AnalyticsProperties> _quitApp;
    std::shared_ptr<ProfileModel> _profile;
    bool _subscribedToStartup = false;
    // The outermost logging's sink list and event copy; a logging from within a sink's makes its own.
    std::vector<std::pair<int, std::shared_ptr<IAnalyticsService>>> _sinkScratch;
    ReusedProperties _enriched;
    int _loggingDepth = 0;
    mutable std::string _serverTimezone;
};

} // namespace VT::AnalyticsClasses
