#pragma once

// Turns the match server's telemetry into collector events: one "match_report" per player when the per-player
// statistics come, one "match_info" when the match info report comes, the "gameplay" actions of a sampled share
// of matches and every "gameplay_points" as it comes; once the match has finished it flushes the collector. The
// points reports, raised every period of the fight, go through one properties list kept from the first, so the
// match's ticks log them without allocating.

#include "analytics/telemetry/GameplayActionLogger.h"
#include "analytics/telemetry/GameplayStats.h"
#include "analytics/telemetry/MatchInfoLogger.h"
#include "analytics/telemetry/MatchInfoReport.h"
#include "app/AnalyticsHub.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VT::Gameplay::Model {

class AnalyticsPlayerReportSender : public Engine::MonoBehaviour {
    VT_REFLECTABLE(AnalyticsPlayerReportSender);

public:
    // The collector's upload interval (s) while the match info and the player reports go out.
    static constexpr std::int32_t MatchInfoSendInterval = 2;
    static constexpr std::int32_t PlayerReportSendInterval = 1;
    // Whether a match with this chance (0 to 1) sends its actions, for a draw r of 0 to 99.
    static bool RandomEnable(float chance, std::int32_t draw);
    // The match's draw against the analytics parameter "GameplayEventChance".
    static bool RandomEnable();
    // "incr", "decr" or "state" for the rating delta.
    static const char* MmrChange(std::int32_t ratingDelta);
    // The "match_report" properties of one record, in their order, the cards as "spell_1".., then the match data
    // (replacing keys it shares).
    static AnalyticsProperties PlayerReportProperties(const GameplayStats::Report& report, std::int32_t ratingDelta,
                                                      const AnalyticsProperties& matchData);
    static AnalyticsProperties GetMatchInfoProperties(const Reports::MatchInfoReport& report);

    bool GameplayEventEnabled() const { return _gameplayEventEnabled; }

    void OnGameplayActionReport(const GameplayActionLogger::GameplayActionReport& report);
    void OnGameplayPointsReport(const GameplayActionLogger::GameplayPointsReport& report);
    void OnMatchInfoReportReceived(const Reports::MatchInfoReport& report);
    void OnPlayerReportReceived(const std::vector<GameplayStats::Report>& reports);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    Engine::Task<> WaitMatchInfoLogger();

    bool _gameplayEventEnabled = false;
    bool _actionsBound = false;
    Engine::Ref<GameplayStats> _stats;
    Engine::Ref<GameplayActionLogger> _actions;
    Engine::Ref<MatchInfoLogger> _matchInfo;
    // The last action's and the last points report's properties, each refilled in place by the next.
    AnalyticsProperties _action;
    AnalyticsProperties _points;
};

} // namespace VT::Gameplay::Model
