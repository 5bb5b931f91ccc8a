/*
 * Takes game events through LogEvent, ties them to a session, and either hands them to the
 * registered sinks or keeps them in a cache until server time, the profile and the sinks are
 * ready. Awake creates that cache, so it has to run before events are logged. StartUp waits as a
 * coroutine for what is needed, clears _waitingForDependencies, then flushes the cache and makes
 * the collector send. On a client, InitialiseAnalytics fills the per-world sink list when the
 * startup stage announces a service. With RestoreLastSession, the session id, event counter and
 * session end are also kept in player preferences for the next run.
 */
#include "analytics/hub/Analytics.h"

#include "analytics/hub/Adjust.h"
#include "analytics/hub/AnalyticsVersions.h"
#include "analytics/hub/TimeMaster.h"
#include "app/ConfigService.h"
#include "app/DynamicUpdateController.h"
#include "app/InitializationToReady.h"
#include "app/SessionStores.h"
#include "app/StageTransitions.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/ServerTimeInformer.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/lifetime/ResetUtility.h"
#include "core/preferences/PreferencesKeys.h"
#include "core/util/DisplayMetrics.h"
#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "data/balance/BalanceRecords.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/balance/ServicesData.h"
#include "data/files/IOUtils.h"
#include "data/json/Envelopes.h"
#include "data/localization/Localization.h"
#include "engine/core/QualitySettings.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/text/Ascii.h"
#include "engine/time/Time.h"
#include "menu/services/Friends.h"
#include "profile/login/AuthMethodProvider.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/ProfileFlagOperations.h"
#include "sdk/attribution/InstallAttribution.h"
#include "sdk/signin/SignIn.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace VT::AnalyticsClasses {

namespace {

using Services = std::vector<std::pair<int, std::shared_ptr<IAnalyticsService>>>;

// The sinks of the world: shared by its hubs, kept across a soft reset.
Engine::PerWorld<Services> s_services;

constexpr std::string_view UsersFlowLastFocusKey = "users_flow_last_focus";

std::vector<std::string> ListedEvents() {
    using E = Analytics::Events;
    std::vector<std::string> ids;
    for (std::string_view id :
         {E::TUTORIAL, E::CHAT, E::GUILD, E::STREAM_LOOTBOX, E::STREAM_CURRENCY, E::USER_PREFERENCE, E::LEVEL_CHANGE,
          E::MAIN_MENU, E::MATCH_REPORT, E::USERS_FLOW, E::LOGIN, E::SEARCH_QUEUE, E::START_MATCH, E::COPIER,
          E::RATE_GAME, E::DYNAMIC_DOWNLOADER, E::TROUBLES, E::QUEST}) {
        ids.emplace_back(id);
    }
    return ids;
}

// The device's UTC offset as "{0:00}:{1:00}": both parts carry the sign of a negative offset ("-05:-30").
std::string TimezoneText() {
    const DateTime utc = DateTime::UtcNow();
    // Rounding comes before the cast because the cast drops the fraction: 329.99 would otherwise
    // become 329 instead of 330.
    const double minutes = std::round((utc.ToLocalTime() - utc).TotalMinutes());
    const int total = static_cast<int>(minutes);
    const auto part = [](int value) {
        char text[16];
        std::snprintf(text, sizeof(text), value < 0 ? "-%02d" : "%02d", std::abs(value));
        return std::string(text);
    };
    // Division and remainder both truncate towards zero. An offset of 330 minutes gives "05:30"
    // and -330 gives "-05:-30", while -30 gives "00:-30", since an hour part of zero has no sign
    // to show.
    return part(total / 60) + ":" + part(total % 60);
}

// 0 without a session; 1 for an initialised signed-in provider, 2 for one not yet initialised.
std::int32_t SignInState(bool loggedIn, bool initialized) {
    return loggedIn ? (initialized ? 1 : 2) : 0;
}

} // namespace

std::vector<std::string> Analytics::_allEvents =
    ResetUtility::Register<Analytics, std::vector<std::string>>("_allEvents", [] { return ListedEvents(); });

Engine::PerWorld<Engine::Ref<Analytics>> Analytics::_instance =
    ResetUtility::Register<Analytics, Engine::Ref<Analytics>>("_instance", [] { return Engine::Ref<Analytics>(); });

VT_DESCRIBE(Analytics) {
    VT_BASE(Engine::MonoBehaviour);
    VT_FIELD(_allEvents).Private();
    VT_FIELD(_instance).Private();
    VT_FIELD(RestoreLastSession);
    VT_FIELD(ServerRole);
}

const std::vector<std::string>& Analytics::Events::GetAllEventIds() {
    return _allEvents;
}

Analytics* Analytics::Instance() {
    return _instance->Get();
}

// Null until the stage controller exists, so callers test the result before they subscribe or
// unsubscribe.
InitializationToReady* Analytics::StartupTransition() {
    ApplicationStageControllerSingleton* holder = ApplicationStageControllerSingleton::InstanceObservation().Value();
    return holder ? holder->InitializationToReady() : nullptr;
}

// Picks the value that SetKStatsSendRate passes to the collector's auto-send timer. The active
// hard tutorial wins over the match count and gives 1. Otherwise 4 matches still give 5, and the
// fifth match moves it to 20.
std::int32_t Analytics::SendRateFor(bool hardTutorialActive, std::int32_t matchCount) {
    if (hardTutorialActive) {
        return 1;
    }
    return matchCount > 4 ? 20 : 5;
}

// ---- lifetime ----

void Analytics::Awake() {
    _instance = this;
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(gameObject());
    // Created here and not in Start, because an event logged before the dependencies are ready
    // goes straight to this cache.
    _cache = std::make_unique<kstats::PropertyCache>(std::string(PropertiesCacheFile));
    // Restoring has to come before the first event: UpdateSessionId compares against the stored
    // session end to decide whether the old session goes on.
    if (RestoreLastSession) {
        SetPreviousSessionData();
    }
}

void Analytics::Start() {
    AnalyticsHub::Install(*this);
    StartCoroutine(StartUp());
}

// Undoes what Awake, Start and StartUp set up. Each part is guarded, as the object can be
// destroyed before StartUp got as far as the profile or the startup subscription.
void Analytics::OnDestroy() {
    AnalyticsHub::Uninstall(*this);
    OnSessionUpdate.Clear();
    if (_cache) {
        _cache->Dispose();
    }
    if (_profile) {
        // The handler is removed from the model kept in _profile, the one it was added to, and not
        // from whatever Profile::Current() returns by now.
        _profile->TutorialBigState().OnChanged() -= {this, &Analytics::TutorialBigStateChangedHandler};
        _profile.reset();
    }
    if (_subscribedToStartup) {
        if (InitializationToReady* startup = StartupTransition()) {
            startup->OnAnalyticsInitialization -= {this, &Analytics::AnalyticsInitializationHandler};
        }
    }
    // Cleared only while it still points here, so destroying an older hub does not drop a newer
    // one that has taken the slot.
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
}

void Analytics::SetPreviousSessionData() {
    _eventCounter = Engine::PlayerPrefs::GetInt(PreferencesKeys::KSTATS_EVENT_NUM_KEY, 1);
    _sessionId = Engine::PlayerPrefs::GetString(PreferencesKeys::KSTATS_SESSION_ID_KEY);
    // A missing lifetime reads as 0, which is the Unix epoch. Any present-day time is later than
    // that, so the first session update then opens a new session.
    const std::int32_t resetSeconds = Engine::PlayerPrefs::GetInt(PreferencesKeys::KSTATS_SESSION_LIFETIME_KEY, 0);
    _sessionResetTime = TimeUtils::UnixSecondsToUtc(resetSeconds);
    _lastSessionTimestamp = TimeMaster::RestoredServerTime();
    // A snapshot of the session as the last run left it. StartUp needs it for the quit event after
    // the live members may have moved on to a new session.
    _previousSession = {_sessionId, _eventCounter, _sessionResetTime, resetSeconds, _lastSessionTimestamp};
}

// ---- the sinks ----

void Analytics::AddService(int serviceId, std::shared_ptr<IAnalyticsService> sink) {
    // An id can be registered once. A second sink under the same id is logged and dropped, and the
    // first one stays.
    if (HasService(serviceId)) {
        KLogger::LogErrorFormat("[Analytics] - AddService - already have {0}", serviceId);
        return;
    }
    s_services->emplace_back(serviceId, std::move(sink));
}

bool Analytics::RemoveService(int serviceId) {
    Services& services = *s_services;
    const auto found = std::find_if(services.begin(), services.end(),
                                    [serviceId](const auto& entry) { return entry.first == serviceId; });
    if (found == services.end()) {
        return false;
    }
    services.erase(found);
    return true;
}

bool Analytics::HasService(int serviceId) const {
    const Services& services = *s_services;
    return std::any_of(services.begin(), services.end(),
                       [serviceId](const auto& entry) { return entry.first == serviceId; });
}

// Falls back to the null service when the id is unknown or its entry holds no sink, so callers get
// a usable reference either way. The reference does not own the sink: it must not be kept past a
// RemoveService of that id.
IAnalyticsService& Analytics::GetService(int serviceId) const {
    for (const auto& [id, sink] : *s_services) {
        if (id == serviceId && sink) {
            return *sink;
        }
    }
    return *_nullService;
}

std::vector<std::shared_ptr<IAnalyticsService>> Analytics::GetServices() const {
    std::vector<std::shared_ptr<IAnalyticsService>> sinks;
    for (const auto& [id, sink] : *s_services) {
        sinks.push_back(sink);
    }
    return sinks;
}

KStats* Analytics::CollectorSink() const {
    // The cast also covers the fallback: the null service is not a KStats, so a missing collector
    // comes back as null and callers can simply test for it.
    return dynamic_cast<KStats*>(&GetService(Service::KSTATS));
}

// ---- logging ----

void Analytics::LogEvent(int serviceId, std::string_view eventId, const AnalyticsProperties& properties) {
    LogEventShared(serviceId, eventId, properties, true, false);
}

void Analytics::LogEvent(int serviceId, std::string_view eventId, const AnalyticsProperties& properties, bool forced) {
    LogEventShared(serviceId, eventId, properties, true, forced);
}

void Analytics::LogEvent(int serviceId, std::string_view eventId) {
    LogEventShared(serviceId, eventId, AnalyticsProperties{}, true, false);
}

void Analytics::LogEvent(int serviceId, std::string_view eventId, AnalyticsProperties properties, bool updateSession,
                         bool forced) {
    LogEventShared(serviceId, eventId, properties, updateSession, forced);
}

// The common path behind the LogEvent overloads. An event is dropped when disabled, logged at once
// when the dependencies and server time are there, and cached otherwise.
void Analytics::LogEventShared(int serviceId, std::string_view eventId, const AnalyticsProperties& properties,
                               bool updateSession, bool forced) {
    if (_disabledEvents.contains(eventId)) {
        return;
    }
    // The session is renewed before the event is logged or cached, so the event is stamped with
    // the current session. If this opens a new session, end_session and start_session are logged
    // ahead of the event that caused it.
    if (updateSession) {
        UpdateSessionId(TimeMaster::ServerTimestamp());
    }
    if (!_waitingForDependencies && CanObtainServerTime()) {
        // Kept events go out first, so that older events reach the sinks before this one.
        InvokeBackupLogs();
        LogEventInner(serviceId, eventId, properties);
        return;
    }
    // Only a kept event is copied: a logged one reaches the sinks through reused storage.
    CacheEvent(serviceId, eventId, properties);
    if (forced) {
        // Only one forced send is pending at a time. A further forced event restarts the wait, and
        // the single flush at its end covers the events cached before it.
        if (_forcedSend.IsRunning()) {
            StopCoroutine(_forcedSend);
        }
        _forcedSend = StartCoroutine(SendForced());
    }
}

void Analytics::LogEventInner(int serviceId, std::string_view eventId, const AnalyticsProperties& properties) {
    // The list may change while a sink logs (a sink registered from a handler), so the sinks go from a copy.
    const bool outermost = _loggingDepth == 0;
    Services nestedSinks;
    ReusedProperties nestedCopy;
    // The outermost call uses member storage to avoid allocating for each event. A call made from
    // inside a sink's LogEvent needs its own, because the outer loop is still walking _sinkScratch
    // and its sink may still be reading _enriched.
    Services& sinks = outermost ? _sinkScratch : nestedSinks;
    ReusedProperties& enriched = outermost ? _enriched : nestedCopy;
    sinks.assign(s_services->begin(), s_services->end());
    ++_loggingDepth;
    for (const auto& [id, sink] : sinks) {
        // A sink takes the event only if all bits of its id are set in serviceId. With ids 1 and
        // 2, a mask of 3 reaches both and a mask of 1 reaches only the first.
        if ((serviceId & id) != id || !sink || !sink->Logging()) {
            continue;
        }
        // Starting again from the caller's properties for each sink keeps the session and number
        // fields, which are meant for KSTATS, from leaking into the next sink's event.
        enriched.Assign(properties);
        AddUsersProperties(enriched);
        if (id == Service::KSTATS) {
            AddKStatsProperties(enriched, true);
        }
        sink->LogEvent(eventId, enriched.Properties());
    }
    --_loggingDepth;
    // The sinks are not held past the event.
    sinks.clear();
    // Raised after the depth has dropped and the scratch list is cleared, so a handler that logs
    // counts as outermost and may reuse the member storage. It fires once per event, even if no
    // sink took it.
    OnEventLogged.Invoke(std::string(eventId), serviceId);
    // Reaching this tutorial step makes the collector send now instead of leaving the event to its
    // timer. The check reads the caller's properties, not the enriched copy.
    if (eventId == Events::TUTORIAL && properties.Text("tutorial_type") == "second_interface" &&
        properties.Text("step_key") == "4") {
        if (KStats* collector = CollectorSink()) {
            collector->Send();
        }
    }
}

// Goes past the disabled list, the session update, the cache and the enrichment: sinks get the
// properties just as the caller passed them, ready or not. The list is copied first so that a sink
// may change it while logging.
void Analytics::LogEventImmediately(int serviceId, std::string_view eventId, const AnalyticsProperties& properties) {
    const Services services = *s_services;
    for (const auto& [id, sink] : services) {
        if ((serviceId & id) == id && sink && sink->Logging()) {
            sink->LogEventImmediately(eventId, properties);
        }
    }
    OnEventLogged.Invoke(std::string(eventId), serviceId);
}

void Analytics::LogRevenue(int serviceId, std::string_view productId, std::int32_t quantity, double price) {
    for (const auto& [id, sink] : *s_services) {
        if ((serviceId & id) == serviceId && sink && sink->Logging()) {
            sink->LogRevenue(productId, quantity, price);
        }
    }
}

void Analytics::LogRevenue(int serviceId, std::string_view productId, std::int32_t quantity, double price,
                           std::string_view receipt, std::string_view receiptSignature) {
    for (const auto& [id, sink] : *s_services) {
        if ((serviceId & id) == serviceId && sink && sink->Logging()) {
            sink->LogRevenue(productId, quantity, price, receipt, receiptSignature);
        }
    }
}

void Analytics::KStatsForceSend() {
    if (KStats* collector = CollectorSink()) {
        collector->Send();
    }
}

void Analytics::LogError(std::string_view message) {
    KLogger::LogError(message);
}

// Only KSTATS has its collector cleaned, but the cache, the matchmaking file and the match data
// folder are deleted whatever id is passed.
void Analytics::CleanUp(int serviceId) {
    if (serviceId == Service::KSTATS) {
        if (KStats* collector = CollectorSink()) {
            collector->Cleanup();
        }
    }
    // The events waiting for readiness are the player's too, and so are the running search's record and the
    // per-match statistics.
    if (_cache) {
        _cache->Delete();
    }
    IOUtils::Provider::Delete(MatchmakingSessionFile);
    IOUtils::Provider::ClearFolder(IOUtils::Provider::MatchDataFolder);
}

// With ServerRole the answer is true at once. A client has to wait until the informer exists and
// is initialised, and until then its events are cached.
bool Analytics::CanObtainServerTime() const {
    if (ServerRole) {
        return true;
    }
    const ServerTimeInformer* keeper = ServerTimeInformer::Instance();
    return keeper && keeper->IsInitialized();
}

// ---- the properties ----

void Analytics::AddUsersProperties(ReusedProperties& properties) const {
    if (Sdk::InstallAttribution::Started() && Sdk::InstallAttribution::HasAttribution()) {
        const Sdk::AttributionRecord attribution = Sdk::InstallAttribution::Attribution();
        KLogger::Log("campaign = " + attribution.campaign);
        KLogger::Log("trackerName = " + attribution.trackerName);
        properties.Set("referal", attribution.trackerName);
        // Installs tracked as "InviteFriends" carry their detail in the click label, so that
        // replaces the campaign name for them.
        properties.Set("referal_campaign",
                       attribution.trackerName == "InviteFriends" ? attribution.clickLabel : attribution.campaign);
    }
    properties.Add("local_timestamp", TimeMaster::ServerTimestamp());
    // A server's zone stays for its run, and reading it again costs the C library an allocation each time.
    if (ServerRole && _serverTimezone.empty()) {
        _serverTimezone = TimezoneText();
    }
    properties.Set("timezone", ServerRole ? _serverTimezone : TimezoneText());
    if (const DynamicUpdateController* updates = DynamicUpdateController::Instance()) {
        properties.Set("bundle_version", updates->CurrentGameBundleVersion);
    }
    if (BalanceRegistryData::CurrentGameServerData()) {
        properties.Set("p_balance_version", BalanceRegistryData::CurrentBalanceVersion());
        properties.Set("g_balance_version", BalanceRegistryData::CurrentGamePlayBalanceVersion());
    }
    // Without a profile the user fields are simply left out, which is the case for events logged
    // before login and on a hub with no current profile.
    if (const std::shared_ptr<ProfileModel> profile = Profile::Current()) {
        const ProfileAnalyticsModel& analytics = profile->Analytics();
        properties.Set("user_id", profile->UserId);
        properties.Set("first_timestamp",
                       static_cast<std::int32_t>(std::floor(TimeUtils::UtcToUnixSeconds(profile->CreatedAt))));
        // The profile counts levels from zero, the report from one: a stored 0 is sent as 1.
        properties.Add("user_level", profile->Level().Value() + 1);
        properties.Add("user_gold", profile->Monet().Value());
        properties.Add("user_ruby", profile->Gems().Value());
        properties.Add("solo_rating", static_cast<std::int32_t>(profile->RealRating().Value()));
        properties.Add("spent_dollars", analytics.SpentDollars);
        properties.Add("spent_bank", analytics.SpentBank);
        properties.Add("spent_offer_real", analytics.SpentOfferReal);
        properties.Add("spent_offer_ingame", analytics.SpentOfferInGame);
        properties.Add("count_bank", analytics.CountBank);
        properties.Add("count_offer_real", analytics.CountOfferReal);
        properties.Add("count_offer_ingame", analytics.CountOfferInGame);
        properties.Add("last_bank", analytics.LastBank);
        properties.Add("last_offer_real", analytics.LastOfferReal);
        properties.Add("last_offer_ingame", analytics.LastOfferInGame);
        properties.Add("price_first", analytics.PriceFirst);
        properties.Add("price_last", analytics.PriceLast);
        properties.Set("start_version", analytics.FirstClientVersion);
        properties.Set("match_num", analytics.MatchNum);
    }
    // The server skips the friends lookup. The total adds both groups, so 10 game friends and 3
    // social ones give 13.
    if (const Friends* friends = ServerRole ? nullptr : Friends::Instance()) {
        const auto social = static_cast<std::int32_t>(friends->FacebookFriendsCount());
        properties.Set("friends_social", social);
        properties.Set("friends_total", static_cast<std::int32_t>(friends->GameFriendsCount()) + social);
    }
    properties.Set("client_timestamp", TimeMaster::DeviceUnixSeconds());
}

// Gives an event its session, number and combined id. Values already present are kept, which is
// how a cached event or the quit event keeps the session and number it was given earlier, without
// using up another number.
void Analytics::AddKStatsProperties(ReusedProperties& properties, bool increment) {
    if (!properties.Contains("event_num")) {
        // The counter holds the next free number: it is handed out first and moved on after, then
        // stored so that a restored session does not give it out again.
        properties.Add("event_num", _eventCounter);
        if (increment) {
            ++_eventCounter;
            StoreCounter();
        }
    }
    if (!properties.Contains("session_id")) {
        properties.Add("session_id", _sessionId);
    }
    // Set last because it is built from the two fields above. Session "1000" and number "7" make
    // "10007".
    properties.Set("event_id", properties.Text("session_id") + properties.Text("event_num"));
}

void Analytics::StoreCounter() {
    if (!RestoreLastSession) {
        return;
    }
    Engine::PlayerPrefs::SetInt(PreferencesKeys::KSTATS_EVENT_NUM_KEY, _eventCounter);
    SavePreferences();
}

void Analytics::SavePreferences() const {
    if (SaveImmediately) {
        Engine::PlayerPrefs::Save();
    }
}

// ---- sessions ----

Analytics::SessionData Analytics::GetSessionData(std::int64_t t) const {
    const DateTime at = TimeUtils::UnixSecondsToUtc(t);
    SessionData data;
    // The session end itself still belongs to the old session. If the end is 1300, an event at
    // 1300 keeps the session, while one at 1301 opens session "1301" with its counter at 1.
    if (at > _sessionResetTime) {
        data.SessionId = std::to_string(t);
        data.EventNum = 1;
    } else {
        data.SessionId = _sessionId;
        data.EventNum = _eventCounter;
    }
    // The end slides forward with each update, so a session lasts as long as no gap between
    // updates exceeds SESSION_UPDATE_RATE seconds.
    data.ResetTime = at.AddSeconds(SESSION_UPDATE_RATE);
    data.ResetTimeInSec = static_cast<std::int32_t>(t + static_cast<std::int64_t>(SESSION_UPDATE_RATE));
    data.Timestamp = t;
    return data;
}

void Analytics::UpdateSessionId(std::int64_t t) {
    // A copy, because _sessionId is overwritten below while end_session still has to name the old
    // session.
    const std::string oldSession = _sessionId;
    const SessionData data = GetSessionData(t);
    // Stored before end_session is sent. That event comes back here through LogEvent, and within
    // the same second the nested call derives the same id, sees no change and does not send
    // another end_session.
    _sessionId = data.SessionId;
    const bool changed = _sessionId != oldSession;
    if (changed) {
        // Carries the time of the last update inside the old session, not the current time, as the
        // old session ended when activity stopped.
        SendSessionEvent("end_session", "session", "finish", _lastSessionTimestamp, oldSession);
    } else {
        _lastSessionTimestamp = t;
    }
    _eventCounter = data.EventNum;
    _sessionResetTime = data.ResetTime;
    // Id, counter, end and time are written together, so that a restored run finds values that
    // belong to the same session.
    if (RestoreLastSession) {
        Engine::PlayerPrefs::SetString(PreferencesKeys::KSTATS_SESSION_ID_KEY, _sessionId);
        Engine::PlayerPrefs::SetInt(PreferencesKeys::KSTATS_EVENT_NUM_KEY, _eventCounter);
        Engine::PlayerPrefs::SetInt(PreferencesKeys::KSTATS_SESSION_LIFETIME_KEY, data.ResetTimeInSec);
        Engine::PlayerPrefs::SetString(PreferencesKeys::KSTATS_LAST_TIMESTAMP, std::to_string(t));
        SavePreferences();
    }
    if (changed) {
        OnSessionUpdate.Invoke();
        // Sent once the new session is fully stored, so the nested update finds it still running.
        // The -1 and the empty id leave time and session to be filled in as for an ordinary event.
        SendSessionEvent("start_session", "session", "finish", -1, std::string());
    }
}

std::int32_t Analytics::Synchronized() const {
    return ServerRole ? 0 : SignInCode();
}

std::int32_t Analytics::SignInCode() {
    const std::shared_ptr<Sdk::Facebook> facebook = SignInServices::Facebook();
    const IAppleSession* apple = SignInServices::Apple();
    const std::int32_t f = facebook ? SignInState(facebook->IsLoggedInEnvironment(), facebook->IsInitialized()) : 0;
    const std::int32_t a = apple ? SignInState(apple->IsLoggedIn(), apple->IsInitialized()) : 0;
    // The codes are combined as bits. One provider at 1 and the other at 2 give 3, two at 1 still
    // give 1, and 0 means neither has a session.
    return f | a;
}

AnalyticsProperties Analytics::LoginProperties(std::string_view screenName, std::string_view loadingType,
                                               std::string_view status, Engine::Any loadingTime,
                                               std::int32_t synchronized) {
    return AnalyticsProperties{
        {"screen_name", std::string(screenName)},
        {"lang", Localization::SelectedLanguage()},
        {"synchronized", synchronized},
        {"loading_type", std::string(loadingType)},
        {"status", std::string(status)},
        {"loading_time", std::move(loadingTime)},
        {"device_model", Engine::SystemInfo::deviceModel()},
        {"os_version", Engine::SystemInfo::operatingSystem()},
        {"cpu_cores", Engine::SystemInfo::processorCount()},
        {"core_frequency", Engine::SystemInfo::processorFrequency()},
        {"ram", Engine::SystemInfo::systemMemorySize()},
        {"screen_size", DisplayMetrics::INCH()},
        {"battery_level", static_cast<std::int32_t>(Engine::SystemInfo::batteryLevel() * 100)}};
}

// Builds a login event for a session border. A localTimestamp of -1 and an empty sessionId mean
// "not given"; end_session passes both so the event is tied to the old session.
void Analytics::SendSessionEvent(std::string_view screenName, std::string_view loadingType, std::string_view status,
                                 std::int64_t localTimestamp, const std::string& sessionId) {
    AnalyticsProperties properties =
        LoginProperties(screenName, loadingType, status, std::int32_t{0}, Synchronized());
    properties.Add("cheats_enabled", std::int32_t{0});
    if (localTimestamp != -1) {
        properties.Add("local_timestamp", localTimestamp);
    }
    if (!sessionId.empty()) {
        properties.Add("session_id", sessionId);
    }
    LogEvent(Service::KSTATS, Events::LOGIN, std::move(properties), true, false);
}

// ---- the cache ----

void Analytics::CacheEvent(int serviceId, std::string_view eventId, AnalyticsProperties properties) {
    const std::int64_t t = TimeMaster::ServerTimestamp();
    properties.Add("session_id", _sessionId);
    if (!properties.Contains("event_num")) {
        properties.Add("event_num", _eventCounter);
        ++_eventCounter;
        StoreCounter();
    }
    properties.Add("local_timestamp", t);
    _cache->AddProperties(serviceId, std::string(eventId), std::move(properties));
}

// Does nothing until both conditions hold, so it can be called at any time. Entries go to
// LogEventInner directly: through LogEvent they would renew the session with the time of the flush
// and could be cached again.
void Analytics::InvokeBackupLogs() {
    if (_waitingForDependencies || !CanObtainServerTime() || !_cache->HasCachedProperties()) {
        return;
    }
    for (const kstats::PropertyCache::Entry& entry : _cache->GetCachedProperties()) {
        LogEventInner(entry.ServiceId, entry.EventId, entry.Properties);
    }
}

// Waits first for the dependencies and then for server time, because InvokeBackupLogs returns
// without logging if either is missing. Only then is there something for the collector to send.
Engine::Task<> Analytics::SendForced() {
    Engine::WaitWhile waiting([this] { return _waitingForDependencies; });
    co_await waiting;
    Engine::WaitUntil serverTime([this] { return CanObtainServerTime(); });
    co_await serverTime;
    InvokeBackupLogs();
    KStatsForceSend();
}

// ---- start-up ----

void Analytics::LogLaunchEvent(bool loadingEnded) {
    AnalyticsDeviceIds::RequestAdvertisingId();
    AnalyticsProperties properties{
        {"status", std::string(loadingEnded ? "finish" : "start")},
        {"device_id_vendor", AnalyticsDeviceIds::VendorId()},
        {"device_id_ad", AnalyticsDeviceIds::AdvertisingId()},
        {"os_version", Engine::SystemInfo::operatingSystem()},
        {"device_model", Engine::SystemInfo::deviceModel()},
        {"country", ModelCollection::Instance().GeoLocation.Country},
        {"launch_time", loadingEnded ? static_cast<std::int32_t>(Engine::Time::realtimeSinceStartup() * 1000) : 0},
        {"client_timestamp", TimeUtils::ToStringUS(DateTime::UtcNow())}};
    LogEvent(Service::KSTATS, Events::LAUNCH, std::move(properties), true, false);
}

void Analytics::SetKStatsSendRate() {
    KStats* collector = CollectorSink();
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    // Both are needed: the rate comes from the profile and is applied to the collector. With
    // either missing the present rate stays.
    if (!collector || !profile) {
        return;
    }
    collector->SetAutoSendTimer(SendRateFor(profile->HardTutorialIsActive(), profile->Analytics().MatchNum));
}

void Analytics::TutorialBigStateChangedHandler(std::int32_t, std::int32_t) {
    SetKStatsSendRate();
}

// Service names are matched without regard to case, and a name that is neither of the two is
// ignored.
void Analytics::AnalyticsInitializationHandler(const std::string& serviceName, bool sandbox) {
    if (Engine::EqualsIgnoreCase(serviceName, "kstats")) {
        StartCoroutine(InitialiseAnalytics(static_cast<int>(AnalyticServiceType::KStats), sandbox));
    } else if (Engine::EqualsIgnoreCase(serviceName, "adjust")) {
        StartCoroutine(InitialiseAnalytics(static_cast<int>(AnalyticServiceType::Adjust), sandbox));
    }
}

// Finds or creates the sink for the given type, switches it on and registers it. An unknown type
// ends the coroutine with nothing registered.
Engine::Task<> Analytics::InitialiseAnalytics(int type, bool sandbox) {
    std::shared_ptr<IAnalyticsService> sink;
    int serviceId = 0;
    if (type == static_cast<int>(AnalyticServiceType::KStats)) {
        serviceId = Service::KSTATS;
        std::shared_ptr<KStats> collector;
        // Sinks outlive a hub, so a collector from an earlier one is reused. The search ends
        // before the first co_await, so no iterator into the shared list is held while other code
        // may change it.
        for (const auto& [id, registered] : *s_services) {
            if (id == Service::KSTATS) {
                collector = std::dynamic_pointer_cast<KStats>(registered);
            }
        }
        if (!collector) {
            collector = std::make_shared<KStats>(sandbox ? "dev" : "prod", "android", 20, 30.0F);
        }
        collector->Send();
        sink = collector;
        ServiceRef<ConfigService> config = ServiceManager::GetService<ConfigService>();
        if (ConfigService* service = config.Get()) {
            // Shared pointers, not locals, because the callback may arrive after this coroutine is
            // gone. The document is stored before the flag is raised, so the waiting side finds it
            // in place.
            auto answered = std::make_shared<bool>(false);
            auto document = std::make_shared<std::shared_ptr<DataContainers::AnalyticsServerData>>();
            service->GetAnalyticConfig(
                AnalyticServiceType::KStats, ConfigIntegrityType::Full, std::nullopt,
                [answered, document](bool, std::int32_t, std::shared_ptr<DataContainers::AnalyticsServerData> got) {
                    *document = std::move(got);
                    *answered = true;
                });
            Engine::WaitUntil answer([answered] { return *answered; });
            // Registration comes after this wait, so StartUp does not see the collector, and the
            // cached events stay put, until its configuration has been answered. An empty answer
            // leaves the collector's settings as they were.
            co_await answer;
            if (*document) {
                collector->ApplyConfig(**document);
            }
        }
    } else if (type == static_cast<int>(AnalyticServiceType::Adjust)) {
        serviceId = Service::ADJUST;
        for (const auto& [id, registered] : *s_services) {
            if (id == Service::ADJUST && std::dynamic_pointer_cast<Adjust>(registered)) {
                sink = registered;
            }
        }
        if (!sink) {
            const std::shared_ptr<DataContainers::ServicesData> services = BalanceRegistryData::ServicesData();
            // Without services data the sink is still created, with an empty token, because
            // StartUp waits for a full count of sinks before it releases the cached events.
            sink = services ? std::make_shared<Adjust>(services->AdjustTokenAndroid,
                                                       services->appSecretAndroid.value_or(std::vector<std::int64_t>{}))
                            : std::make_shared<Adjust>(std::string(), std::vector<std::int64_t>{});
        }
    } else {
        co_return;
    }
    // Switched on before it is added, so the sink is already logging when it first appears in the
    // list that StartUp polls.
    sink->Logging(true);
    AddService(serviceId, sink);
}

Engine::Task<> Analytics::StartUp() {
    if (!ServerRole) {
        LogLaunchEvent(false);
        if (InitializationToReady* startup = StartupTransition()) {
            startup->OnAnalyticsInitialization += {this, &Analytics::AnalyticsInitializationHandler};
            // Remembered so that OnDestroy removes the handler only if it was added.
            _subscribedToStartup = true;
        }
        if (Engine::PlayerPrefs::HasKey(UsersFlowLastFocusKey)) {
            std::int64_t quitTime = 0;
            const std::string stored = Engine::PlayerPrefs::GetString(PreferencesKeys::KSTATS_SESSION_LAST_TIMESTAMP);
            const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), quitTime);
            // The whole text must be a number: an empty string or "123abc" is rejected. The
            // fallback is the moment this process started, so at server time 1000 after 20 seconds
            // of running it gives 980.
            if (stored.empty() || error != std::errc{} || end != stored.data() + stored.size()) {
                quitTime = TimeMaster::ServerTimestamp() -
                           static_cast<std::int64_t>(Engine::Time::realtimeSinceStartupAsDouble());
            }
            // Prepared now from the previous run's session but held back until the profile is
            // loaded, since the client version is read from there.
            _quitApp =
                AnalyticsProperties{{"action_type", std::string("app")},
                                    {"source", Engine::PlayerPrefs::GetString(UsersFlowLastFocusKey, "udentified")},
                                    {"target", std::string("quit_app")},
                                    {"source_time", std::int32_t{0}},
                                    {"touch_num", std::int32_t{0}},
                                    {"local_timestamp", quitTime},
                                    {"session_id", _previousSession.SessionId},
                                    {"event_num", _previousSession.EventNum}};
            ++_eventCounter;
            StoreCounter();
        }
    }
    // From here on LogEvent caches events until this coroutine clears the flag.
    _waitingForDependencies = true;
    if (!ServerRole) {
        Engine::WaitUntil profileAndTime([this] { return Profile::Current() != nullptr && CanObtainServerTime(); });
        co_await profileAndTime;
    }
    // A server starts with one sink, while a client waits for SERVICE_COUNT of them. Each
    // registered sink must also be logging, so one that is switched off holds the start back.
    const std::size_t needed = ServerRole ? 1 : SERVICE_COUNT;
    Engine::WaitUntil sinks([needed] {
        const Services& services = *s_services;
        return services.size() >= needed && std::all_of(services.begin(), services.end(), [](const auto& entry) {
                   return entry.second && entry.second->Logging();
               });
    });
    co_await sinks;
    // Has to be cleared before InvokeBackupLogs below, which returns at once while the flag is
    // set.
    _waitingForDependencies = false;
    if (!ServerRole) {
        _profile = Profile::Current();
        _profile->TutorialBigState().OnChanged() += {this, &Analytics::TutorialBigStateChangedHandler};
        _profile->TutorialBigState().Flush({this, &Analytics::TutorialBigStateChangedHandler});
        if (_quitApp) {
            const std::string lastVersion = _profile->Analytics().LastClientVersion;
            // Read before the update request further down reports the running version as the last
            // one. An empty value falls back to the running version.
            _quitApp->Set("client_version", lastVersion.empty() ? ApplicationVersion() : lastVersion);
            // Logged directly, past the session update and the cache, so it keeps the old
            // session's id and number. It also goes out ahead of the cached events of this run.
            LogEventInner(Service::KSTATS, Events::USERS_FLOW, *_quitApp);
            _quitApp.reset();
        }
        auto update = std::make_shared<Requests::UpdateAnalyticsDataRequest>();
        update->LastClientVersion = ApplicationVersion();
        update->DeviceModel = Engine::SystemInfo::deviceModel();
        update->Execute();
    }
    InvokeBackupLogs();
    KStatsForceSend();
}

} // namespace VT::AnalyticsClasses
