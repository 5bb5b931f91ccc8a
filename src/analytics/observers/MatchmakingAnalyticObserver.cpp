/*
 * Follows one matchmaking search from its preparation to the start of the match and sends a
 * "search_queue" event for its steps, then one "start_match" event. The record in _session carries
 * the data between steps: the Preparing state creates it, later handlers stamp their time into it,
 * set Timeline to the seconds since an earlier step and call SendStep. A found match is also
 * written to a file, from which OnStartMatch can restore the record if memory no longer holds it.
 * OnStartMatch ends the record in both places. Input comes from the matchmaking state, the
 * internet connection status and the named actions of AnalyticsEventReporter.
 */
#include "analytics/observers/MatchmakingAnalyticObserver.h"

#include "analytics/hub/Analytics.h"
#include "analytics/hub/AnalyticsEventReporter.h"
#include "analytics/hub/TimeMaster.h"
#include "app/AnalyticsHub.h"
#include "app/Application.h"
#include "app/NetworkManager.h"
#include "app/Squad.h"
#include "app/Telemetry.h"
#include "app/settings/GlobalSettings.h"
#include "backend/client/ServiceManager.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/util/KLogger.h"
#include "data/files/IOUtils.h"
#include "engine/core/Application.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkConnection.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/tasks/WaitUntil.h"
#include "menu/cards/collection/Decks.h"
#include "menu/services/ClanService.h"
#include "menu/services/Friends.h"
#include "profile/model/CardModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

namespace VT::AnalyticsClasses {

// The fields of the record that SaveSession writes and OnStartMatch may read back. Whatever the
// start of a match needs from an earlier step has to be among them.
VT_DESCRIBE(MatchmakingAnalyticObserver::MatchmakingSession) {
    VT_FIELD(SearchType);
    VT_FIELD(SquadId);
    VT_FIELD(Status);
    VT_FIELD(MatchId);
    VT_FIELD(MapId);
    VT_FIELD(Teammates);
    VT_FIELD(TeammatesStatus);
    VT_FIELD(Deck);
    VT_FIELD(DeckAverageMana);
    VT_FIELD(Timeline);
    VT_FIELD(StartSearching);
    VT_FIELD(RequestSearching);
    VT_FIELD(MatchIsFound);
    VT_FIELD(LoadedInLobby);
    VT_FIELD(Placing);
    VT_FIELD(Pings);
}

namespace {

// Seconds as the collector reads them: the nearest whole number, a half to the even one.
std::int32_t WholeSeconds(double seconds) {
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return static_cast<std::int32_t>(std::nearbyint(seconds));
}

const char* ReachabilityName(Engine::NetworkReachability reachability) {
    switch (reachability) {
    case Engine::NetworkReachability::NotReachable:
        return "NotReachable";
    case Engine::NetworkReachability::ReachableViaCarrierDataNetwork:
        return "ReachableViaCarrierDataNetwork";
    // Leaves the switch for the return below, which also serves a value outside the enumeration.
    case Engine::NetworkReachability::ReachableViaLocalAreaNetwork:
        break;
    }
    return "ReachableViaLocalAreaNetwork";
}

} // namespace

// The position in the text tells the region, so a region without a measurement must still take its
// place, as -1. With three regions measured as 40, nothing and 85 the result is "40 -1 85 ", with
// a space after the last number too.
std::string MatchmakingAnalyticObserver::PingLog(const std::map<std::string, std::int32_t>& pings) {
    std::string log;
    for (std::string_view region : PingRegions) {
        const auto found = pings.find(std::string(region));
        log += std::to_string(found == pings.end() ? -1 : found->second);
        log += ' ';
    }
    return log;
}

// Walks the profile's cards rather than the deck, since the level is found on the card model. A
// deck id without such a model is therefore left out, and the result is ordered by number, not by
// deck slot.
std::vector<std::int32_t> MatchmakingAnalyticObserver::ProjectedDeck(const ProfileModel& profile) {
    const std::vector<std::string>& deck = profile.ActiveCardsIds().Value();
    std::vector<std::int32_t> projected;
    for (const std::shared_ptr<Models::CardModel>& card : profile.CardsIds().Value()) {
        if (!card || std::find(deck.begin(), deck.end(), card->Id) == deck.end()) {
            continue;
        }
        std::int32_t id = 0;
        const char* end = card->Id.data() + card->Id.size();
        // The whole id must be read as a number: for "12a" reading stops at the letter, and the
        // card is skipped with a warning.
        if (std::from_chars(card->Id.data(), end, id).ptr != end) {
            KLogger::LogWarning("A deck card id is not a number: " + card->Id);
            continue;
        }
        // The last two digits are the level: card 12 at level 3 becomes 1203. The factor differs
        // from the one in LevelChangeEvent::CardLevel.
        projected.push_back(id * 100 + card->Level().Value());
    }
    std::sort(projected.begin(), projected.end());
    return projected;
}

std::int32_t MatchmakingAnalyticObserver::DeckAverageMana(const ProfileModel& profile) {
    // The average is a whole number of tenths already: rounding, not truncating, keeps 3.3 from turning to 32.
    return static_cast<std::int32_t>(std::lround(MainMenu::ManaAverage(profile.ActiveCardsIds().Value()) * 10));
}

// Returns two entries whatever the squad size, with "0" in the free places. For the players A, the
// local one and B it gives A and B; for a squad of one it gives "0" twice.
std::array<std::string, 2> MatchmakingAnalyticObserver::Teammates() {
    std::array<std::string, 2> teammates{"0", "0"};
    const Squad* squad = Squad::Instance();
    const SquadModel* current = squad ? squad->CurrentSquad() : nullptr;
    if (!current) {
        return teammates;
    }
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    const std::string own = profile ? profile->UserId : std::string();
    std::size_t place = 0;
    for (const std::string& player : current->Players) {
        if (player == own) {
            continue;
        }
        // The array has two places; further players are ignored instead of being written past its
        // end.
        if (place == teammates.size()) {
            break;
        }
        teammates[place++] = player;
    }
    return teammates;
}

std::string MatchmakingAnalyticObserver::Relation(const std::string& userId) {
    // The placeholder from Teammates is no user, so neither list is searched for it.
    if (userId == "0") {
        return "0";
    }
    bool friendOf = false;
    if (const Friends* friends = Friends::Instance()) {
        const auto& list = friends->FriendsList();
        friendOf = std::any_of(list.begin(), list.end(),
                               [&](const Friends::Profile& profile) { return profile && profile->UserId == userId; });
    }
    bool clanMate = false;
    if (const Clan* clans = Clan::Instance()) {
        if (const std::shared_ptr<Models::ClanModel>& clan = clans->CurrentClan()) {
            const auto& members = clan->Info.Members;
            clanMate = std::any_of(members.begin(), members.end(),
                                   [&](const Models::ClanMemberModel& member) { return member.GUID == userId; });
        }
    }
    if (friendOf && clanMate) {
        return "both";
    }
    return friendOf ? "friend" : clanMate ? "guild" : "0";
}

double MatchmakingAnalyticObserver::Now() {
    // Kept as a double because a float cannot tell neighbouring seconds apart at the size of Unix
    // time. The steps subtract first and narrow only the small difference to float.
    return static_cast<double>(TimeMaster::DeviceUnixSeconds());
}

// ---- life ----

void MatchmakingAnalyticObserver::Awake() {
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(gameObject());
}

void MatchmakingAnalyticObserver::Start() {
    StartCoroutine(Bind());
}

Engine::Task<> MatchmakingAnalyticObserver::Bind() {
    Engine::WaitUntil hub([] { return AnalyticsHub::Instance() != nullptr; });
    co_await hub;
    // The matchmaking object is taken from the application singleton below, which must exist by
    // then.
    Engine::WaitUntil application([] { return ApplicationSingleton::Instance() != nullptr; });
    co_await application;
    Engine::WaitUntil services([] { return ServiceManager::IsReady(); });
    co_await services;
    // From here on OnDestroy has subscriptions to undo; if the object goes during the waits, it
    // returns at once.
    _bound = true;
    _matchmaking = ApplicationSingleton::Instance()->Matchmaking();
    if (Matchmaking* matchmaking = _matchmaking.Get()) {
        matchmaking->StateObservation().Subscribe({this, &MatchmakingAnalyticObserver::OnMatchmakingStateChanged});
        matchmaking->OnSearchTimedOut += {this, &MatchmakingAnalyticObserver::OnSearchTimedOut};
    }
    EnvironmentSingleton::InstanceObservation()
        .Subscribe({this, &MatchmakingAnalyticObserver::OnEnvironmentChanged})
        .Flush({this, &MatchmakingAnalyticObserver::OnEnvironmentChanged});
    // Both handlers hang on the same action source, and each picks out its own action by name.
    AnalyticsEventReporter::AnalyticsAction() += {this, &MatchmakingAnalyticObserver::OnPlayerInLobby};
    AnalyticsEventReporter::AnalyticsAction() += {this, &MatchmakingAnalyticObserver::OnStartMatch};
}

void MatchmakingAnalyticObserver::OnDestroy() {
    if (!_bound) {
        return;
    }
    _bound = false;
    if (Matchmaking* matchmaking = _matchmaking.Get()) {
        matchmaking->StateObservation().Unsubscribe({this, &MatchmakingAnalyticObserver::OnMatchmakingStateChanged});
        matchmaking->OnSearchTimedOut -= {this, &MatchmakingAnalyticObserver::OnSearchTimedOut};
    }
    EnvironmentSingleton::InstanceObservation().Unsubscribe({this, &MatchmakingAnalyticObserver::OnEnvironmentChanged});
    // Called by hand with no new holder, which drops the telemetry subscription and clears the
    // reference.
    OnEnvironmentChanged(nullptr, EnvironmentSingleton::Instance(), nullptr);
    AnalyticsEventReporter::AnalyticsAction() -= {this, &MatchmakingAnalyticObserver::OnPlayerInLobby};
    AnalyticsEventReporter::AnalyticsAction() -= {this, &MatchmakingAnalyticObserver::OnStartMatch};
}

void MatchmakingAnalyticObserver::OnEnvironmentChanged(Singleton<EnvironmentSingleton>*, EnvironmentSingleton*,
                                                       EnvironmentSingleton* newHolder) {
    VT::Telemetry* telemetry = newHolder ? newHolder->Telemetry() : nullptr;
    // The same telemetry again must not be subscribed a second time, or each change would be
    // handled twice. A null one goes on, so that the old subscription is removed.
    if (telemetry && telemetry == _telemetry.Get()) {
        return;
    }
    if (VT::Telemetry* old = _telemetry.Get()) {
        old->InternetConnectionStatus().UnsubscribeOnChanged(
            {this, &MatchmakingAnalyticObserver::OnInternetConnection});
    }
    _telemetry = telemetry;
    if (telemetry) {
        telemetry->InternetConnectionStatus().SubscribeOnChanged(
            {this, &MatchmakingAnalyticObserver::OnInternetConnection});
    }
}

ConnectionStatus MatchmakingAnalyticObserver::InternetStatus() const {
    VT::Telemetry* telemetry = _telemetry.Get();
    // No telemetry counts as no connection, so a failed or cancelled search is then reported as
    // "lost_connection".
    return telemetry ? telemetry->InternetConnectionStatus().Value() : ConnectionStatus::No;
}

ConnectionStatus MatchmakingAnalyticObserver::ServicesStatus() const {
    VT::Telemetry* telemetry = _telemetry.Get();
    return telemetry ? telemetry->ServicesConnectionStatus().Value() : ConnectionStatus::No;
}

// ---- the steps ----

void MatchmakingAnalyticObserver::OnMatchmakingStateChanged(Matchmaking* sender, MatchmakingState oldState,
                                                            MatchmakingState newState) {
    // A notification that repeats the state is no step and would send its event twice.
    if (!sender || oldState == newState) {
        return;
    }
    const double now = Now();
    // A new search starts from an empty record, replacing one left by a search that never reached
    // its match.
    if (newState == MatchmakingState::Preparing) {
        MatchmakingSession session;
        session.StartSearching = now;
        session.SearchType = std::string(sender->GameMode == 1 ? TeamBattleType : DuelType);
        if (sender->GameMode == 1) {
            const Squad* squad = Squad::Instance();
            const SquadModel* current = squad ? squad->CurrentSquad() : nullptr;
            // A team search without a squad sends an empty squad id, while a duel sends "0", so
            // the two can be told apart.
            session.SquadId = current ? std::optional<std::string>(current->Id) : std::nullopt;
        } else {
            session.SquadId = "0";
        }
        // "0" stands for no match yet; Completed compares the found id with it.
        session.MatchId = "0";
        session.Timeline = 0;
        _session = std::move(session);
        _previousStepTime = now;
        SendStep("preparing");
        return;
    }
    // Without a record the search's beginning was not seen, and there are no times to measure
    // from.
    if (!_session) {
        return;
    }
    MatchmakingSession& session = *_session;
    switch (newState) {
    case MatchmakingState::SearchRequested: {
        session.RequestSearching = now;
        // Cleared first, so that without latencies PingLog writes -1 for the regions instead of
        // older values.
        session.Pings.clear();
        if (VT::Telemetry* telemetry = _telemetry.Get()) {
            if (const LatencyMap& latencies = telemetry->RegionsLatencies().Value()) {
                session.Pings = *latencies;
            }
        }
        // Each step stores its own time before taking the difference. Preparing at 100, request at
        // 103, searching at 104, placing at 110 and the match found at 112 give 3, 1, 6 and 2
        // seconds.
        session.Timeline = static_cast<float>(session.RequestSearching - session.StartSearching);
        _previousStepTime = now;
        SendStep("searching_requested");
        return;
    }
    case MatchmakingState::Searching:
        // Until now this held the time of the preparation; from here it is the start of the actual
        // search, from which the placing is timed. The request's step has already used the old
        // value.
        session.StartSearching = now;
        session.MatchId = "0";
        session.Timeline = static_cast<float>(session.StartSearching - session.RequestSearching);
        _previousStepTime = now;
        SendStep("searching");
        return;
    case MatchmakingState::Placing:
        session.Placing = now;
        session.MatchId = "0";
        session.Timeline = static_cast<float>(session.Placing - session.StartSearching);
        _previousStepTime = now;
        SendStep("suceeded");
        // The placing is the last step before the match may take the device's attention: out it goes now.
        if (auto* hub = dynamic_cast<Analytics*>(AnalyticsHub::Instance())) {
            hub->KStatsForceSend();
        }
        return;
    case MatchmakingState::Complete:
        // The old state goes along because a failure is timed differently after placing than after
        // searching.
        Completed(*sender, oldState, now);
        return;
    case MatchmakingState::None:
    case MatchmakingState::Preparing:
        return;
    }
}

void MatchmakingAnalyticObserver::Completed(const Matchmaking& matchmaking, MatchmakingState oldState, double now) {
    MatchmakingSession& session = *_session;
    switch (matchmaking.Result) {
    case MatchmakingResult::Succeed: {
        // A success already recorded for this match is not reported again, nor is the file
        // rewritten.
        if (matchmaking.MatchId == session.MatchId) {
            return;
        }
        session.MatchId = matchmaking.MatchId;
        // A success without a match id counts as not found: the map becomes "empty" and the step
        // is sent as "failed". OnStartMatch later refuses a record with such an id.
        const bool found = !session.MatchId.empty();
        session.MapId = found ? matchmaking.Map : "empty";
        session.MatchIsFound = now;
        // Team and deck as they are when the match is found, kept in the saved record.
        // SendStartMatch does not read these copies but asks for the current values again.
        const std::array<std::string, 2> teammates = Teammates();
        session.Teammates.assign(teammates.begin(), teammates.end());
        session.TeammatesStatus.clear();
        for (const std::string& teammate : teammates) {
            // Same order as the teammates, so entry i of one list belongs to entry i of the other.
            session.TeammatesStatus.push_back(Relation(teammate));
        }
        const std::shared_ptr<ProfileModel> profile = Profile::Current();
        session.Deck = profile ? ProjectedDeck(*profile) : std::vector<std::int32_t>();
        session.DeckAverageMana = profile ? DeckAverageMana(*profile) : 0;
        session.Timeline = static_cast<float>(session.MatchIsFound - session.Placing);
        // Saved before the step is sent, and SendStep is what sets Status, so the file still holds
        // the status of the previous step.
        SaveSession();
        _previousStepTime = now;
        SendStep(found ? "loading" : "failed");
        return;
    }
    case MatchmakingResult::Failed:
        session.MatchId = "0";
        // Measured from the last step reached: with the search started at 104 and placing at 110,
        // a failure at 115 gives 5 seconds out of placing, but 11 if the old state was Searching.
        session.Timeline = static_cast<float>(
            now - (oldState == MatchmakingState::Placing ? session.Placing : session.StartSearching));
        _previousStepTime = now;
        // A failure is judged by the internet connection, a cancel below by the services
        // connection.
        SendStep(InternetStatus() == ConnectionStatus::Yes ? "matchmaking_failed" : "lost_connection");
        return;
    case MatchmakingResult::Canceled:
        // Timed from the step before; the cancel does not become one.
        session.MatchId = "0";
        session.Timeline = static_cast<float>(now - _previousStepTime);
        SendStep(ServicesStatus() == ConnectionStatus::Yes ? "cancelled" : "lost_connection");
        return;
    default:
        return;
    }
}

void MatchmakingAnalyticObserver::OnInternetConnection(ConnectionStatus oldStatus, ConnectionStatus newStatus) {
    Matchmaking* matchmaking = _matchmaking.Get();
    if (!_session || !matchmaking || matchmaking->State() != MatchmakingState::Searching ||
        oldStatus == ConnectionStatus::Yes) {
        return;
    }
    _session->MatchId = "0";
    // Counted from the request, not from the start of the search. _previousStepTime is left alone,
    // so a later cancel is still timed from the last matchmaking state.
    _session->Timeline = static_cast<float>(Now() - _session->RequestSearching);
    SendStep(newStatus == ConnectionStatus::Yes ? "researching" : "lost_connection");
}

void MatchmakingAnalyticObserver::OnSearchTimedOut() {
    if (!_session) {
        return;
    }
    _session->MatchId = "0";
    // Same base as a connection change, and likewise no new step time for a cancel.
    _session->Timeline = static_cast<float>(Now() - _session->RequestSearching);
    SendStep("timedout");
}

void MatchmakingAnalyticObserver::OnPlayerInLobby(const std::string& action) {
    if (action != "PlayerInLobby" || !_session) {
        return;
    }
    const double now = Now();
    // OnStartMatch measures from this moment; 0 in this field means the lobby was not seen.
    _session->LoadedInLobby = now;
    _session->Timeline = static_cast<float>(now - _session->MatchIsFound);
    SendStep("loaded");
}

void MatchmakingAnalyticObserver::OnStartMatch(const std::string& action) {
    if (action != "StartMatch") {
        return;
    }
    if (!_session) {
        // The record in memory has priority; the file serves when this object did not live through
        // the search, for example after a restart.
        _session = IOUtils::Provider::Get<MatchmakingSession>(Analytics::MatchmakingSessionFile);
    }
    // Either there is no record at all or its success came without a match id, so there is no
    // match to report.
    if (!_session || _session->MatchId.empty()) {
        return;
    }
    const double now = Now();
    // A negative time marks a missing lobby step, since a difference from 0 would be the full Unix
    // time.
    _session->Timeline =
        _session->LoadedInLobby != 0 ? static_cast<float>(now - _session->LoadedInLobby) : -1.0F;
    SendStep("start_match");
    // The same field now takes the time since the request, for the "start_match" event, so it must
    // change only after SendStep has used the lobby time. Requested at 103, in the lobby at 120
    // and started at 125, the step says 5 and the event 22.
    _session->Timeline = static_cast<float>(now - _session->RequestSearching);
    // An exception while collecting the event is logged and goes no further, so the record is
    // still removed below.
    try {
        SendStartMatch();
    } catch (const std::exception& error) {
        KLogger::LogException(error);
    }
    // Memory and file are cleared together: with the file left, the next "StartMatch" without a
    // record would load this match and report it again.
    _session.reset();
    IOUtils::Provider::Delete(Analytics::MatchmakingSessionFile);
}

void MatchmakingAnalyticObserver::SaveSession() {
    // The match id is also kept on its own in the preferences, apart from the full record.
    Engine::PlayerPrefs::SetString(FoundMatchIdKey, _session->MatchId);
    Engine::PlayerPrefs::Save();
    const Engine::JsonStatus saved = IOUtils::Provider::Save(Analytics::MatchmakingSessionFile, *_session);
    // A failed write costs only the restoring; the record in memory continues through the
    // remaining steps.
    if (!saved) {
        KLogger::LogError("The search record was not saved: " + saved.Error());
    }
}

// ---- the events ----

void MatchmakingAnalyticObserver::SendStep(const std::string& action) {
    IAnalyticsHub* hub = AnalyticsHub::Instance();
    if (!hub) {
        return;
    }
    // Needs a record: the handlers check for one or create it before they call. With no hub the
    // method has already returned, and Status keeps its old value.
    MatchmakingSession& session = *_session;
    session.Status = action;
    AnalyticsProperties properties;
    properties.emplace_back("search_type", session.SearchType);
    properties.emplace_back("squad_id", session.SquadId ? Engine::Any(*session.SquadId) : Engine::Any());
    properties.emplace_back("action", session.Status);
    properties.emplace_back("match_id", session.MatchId);
    properties.emplace_back("search_time", WholeSeconds(session.Timeline));
    // Pings are measured for the request step alone; the other steps send "0" in their place.
    properties.emplace_back("pings", action == "searching_requested" ? PingLog(session.Pings) : std::string("0"));
    hub->LogEvent(IAnalyticsHub::KSTATS, "search_queue", properties);
}

void MatchmakingAnalyticObserver::SendStartMatch() {
    IAnalyticsHub* hub = AnalyticsHub::Instance();
    if (!hub) {
        return;
    }
    // Expects OnStartMatch to have set Timeline to the time since the request, as it is sent as
    // the search time here.
    const MatchmakingSession& session = *_session;
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    const bool team = session.SearchType == TeamBattleType;
    // A duel reports no partners even if the player is in a squad at the moment.
    const std::array<std::string, 2> teammates =
        team ? Teammates() : std::array<std::string, 2>{"0", "0"};
    // Stays -1 without an active client, without a connection, or while no round trip has been
    // measured.
    int ping = -1;
    if (NetworkManager* network = NetworkManager::singleton(); network && network->IsClientActive()) {
        if (const auto& connection = network->client().Connection()) {
            ping = connection->RoundTripTime().value_or(-1);
        }
    }
    GlobalSettings* settings = GlobalSettings::Instance();
    AnalyticsProperties properties;
    properties.emplace_back("match_type", session.SearchType);
    properties.emplace_back("match_id", session.MatchId);
    properties.emplace_back("map_id", session.MapId);
    properties.emplace_back("search_time", WholeSeconds(session.Timeline));
    properties.emplace_back("unlocked_cards",
                            static_cast<std::int32_t>(profile ? profile->CardsIds().Value().size() : 0));
    // In tenths, as DeckAverageMana returns it: an average of 3.3 is sent as 33.
    properties.emplace_back("mana_spent", profile ? DeckAverageMana(*profile) : 0);
    properties.emplace_back("partner_1", teammates[0]);
    properties.emplace_back("partner_2", teammates[1]);
    properties.emplace_back("partner_type1", team ? Relation(teammates[0]) : std::string("0"));
    properties.emplace_back("partner_type2", team ? Relation(teammates[1]) : std::string("0"));
    properties.emplace_back("connection", std::string(ReachabilityName(Engine::Application::internetReachability)));
    properties.emplace_back("ping", static_cast<std::int32_t>(ping));
    properties.emplace_back("vsync", static_cast<std::int32_t>(
                                         settings ? settings->GraphicsSettings().VerticalSynchronization() : 0));
    properties.emplace_back("auto_aim", settings ? settings->ControlSettings().IsAimAssist() : false);
    properties.emplace_back("ai_rating", profile ? profile->BotRating : 0);
    if (profile) {
        const std::vector<std::int32_t> deck = ProjectedDeck(*profile);
        for (std::size_t i = 0; i < deck.size(); ++i) {
            // Numbered from 1 in the sorted order of ProjectedDeck, not by deck slot: cards 1203
            // and 507 become spell_1 "507" and spell_2 "1203". A shorter deck simply sends fewer
            // of these properties.
            properties.emplace_back("spell_" + std::to_string(i + 1), std::to_string(deck[i]));
        }
    }
    hub->LogEvent(IAnalyticsHub::KSTATS, "start_match", properties);
}

} // namespace VT::AnalyticsClasses
