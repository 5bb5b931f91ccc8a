#pragma once

// Follows one search from the play button to the match start as "search_queue" steps, each with the time the
// step took, and describes the started match in one "start_match" event. The running search is kept in a
// record that reaches a file once a match is found, so the match start is still reported after a restart.

#include "app/Matchmaking.h"
#include "app/TelemetryInterfaces.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT {
class EnvironmentSingleton;
class ProfileModel;
class Telemetry;
template <class T> class Singleton;
} // namespace VT

namespace VT::AnalyticsClasses {

class MatchmakingAnalyticObserver : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view FoundMatchIdKey = "PLAYER_FOUND_MATCH_ID";
    static constexpr std::string_view TeamBattleType = "team_battle";
    static constexpr std::string_view DuelType = "duel";
    static constexpr std::array<std::string_view, 15> PingRegions = {
        "us-east-2",      "us-east-1",      "us-west-1",    "us-west-2",    "ap-south-1",
        "ap-northeast-2", "ap-southeast-1", "ap-southeast-2", "ap-northeast-1", "ca-central-1",
        "cn-north-1",     "eu-central-1",   "eu-west-1",    "eu-west-2",    "sa-east-1"};

    struct MatchmakingSession {
        VT_REFLECTABLE(MatchmakingSession);

        std::string SearchType;
        // Null for a team search without a squad.
        std::optional<std::string> SquadId;
        std::string Status;
        std::string MatchId;
        std::string MapId = "empty";
        std::vector<std::string> Teammates;
        std::vector<std::string> TeammatesStatus;
        std::vector<std::int32_t> Deck;
        std::int32_t DeckAverageMana = 0;
        float Timeline = 0;
        double StartSearching = 0;
        double RequestSearching = 0;
        double MatchIsFound = 0;
        double LoadedInLobby = 0;
        double Placing = 0;
        std::map<std::string, std::int32_t> Pings;
    };

    // Each region's latency in the fixed order, -1 for a region not measured, each followed by a space.
    static std::string PingLog(const std::map<std::string, std::int32_t>& pings);
    // The active deck's owned cards as id × 100 + level, ascending.
    static std::vector<std::int32_t> ProjectedDeck(const ProfileModel& profile);
    // The active deck's average mana to one decimal, times ten; 0 for an empty deck.
    static std::int32_t DeckAverageMana(const ProfileModel& profile);
    // The squad's two other players ("0" for an empty place) and the relation to each.
    static std::array<std::string, 2> Teammates();
    static std::string Relation(const std::string& userId);

    void OnMatchmakingStateChanged(Matchmaking* sender, MatchmakingState oldState, MatchmakingState newState);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Bind();
    void OnEnvironmentChanged(Singleton<EnvironmentSingleton>* sender, EnvironmentSingleton* oldHolder,
                              EnvironmentSingleton* newHolder);
    void OnInternetConnection(ConnectionStatus oldStatus, ConnectionStatus newStatus);
    void OnSearchTimedOut();
    void OnPlayerInLobby(const std::string& action);
    void OnStartMatch(const std::string& action);
    void Completed(const Matchmaking& matchmaking, MatchmakingState oldState, double now);
    void SaveSession();
    void SendStep(const std::string& action);
    void SendStartMatch();
    ConnectionStatus InternetStatus() const;
    ConnectionStatus ServicesStatus() const;
    static double Now();

    std::optional<MatchmakingSession> _session;
    double _previousStepTime = 0;
    bool _bound = false;
    Engine::Ref<Matchmaking> _matchmaking;
    Engine::Ref<VT::Telemetry> _telemetry;
};

} // namespace VT::AnalyticsClasses
