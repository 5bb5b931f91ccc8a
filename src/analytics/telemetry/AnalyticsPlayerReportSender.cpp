/*
 * Connects the match's statistics, action and match info loggers to the analytics hub for as long
 * as the component lives. Coroutines begun at the start wait for each logger to appear and
 * subscribe to its reports; the handlers then turn a report into properties and log it to the
 * collector service. The references and flags set while subscribing are what the destruction reads
 * to undo the same subscriptions. A report that comes without a hub is dropped.
 */
#include "analytics/telemetry/AnalyticsPlayerReportSender.h"

#include "analytics/hub/Analytics.h"
#include "analytics/hub/AnalyticsServices.h"
#include "data/balance/BalanceRecords.h"
#include "data/balance/BalanceRegistryData.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/SessionPlayers.h"

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

namespace VT::Gameplay::Model {

namespace {

using AnalyticsClasses::Analytics;

// Null both without a hub and for a hub without a collector, so callers need one test for the two
// cases.
AnalyticsClasses::KStats* CollectorSink() {
    Analytics* hub = Analytics::Instance();
    return hub ? hub->CollectorSink() : nullptr;
}

} // namespace

VT_DESCRIBE(AnalyticsPlayerReportSender) {
    VT_BASE(Engine::MonoBehaviour);
    VT_FIELD(_gameplayEventEnabled).Private();
}

bool AnalyticsPlayerReportSender::RandomEnable(float chance, std::int32_t draw) {
    return chance * 100.0F >= static_cast<float>(draw);
}

bool AnalyticsPlayerReportSender::RandomEnable() {
    const std::shared_ptr<DataContainers::AnalyticParamsData> parameters = BalanceRegistryData::AnalyticParams();
    const float chance = parameters ? parameters->GetFloat("GameplayEventChance") : 0.0F;
    // A draw of its own: the match's seeded random source stays the match's, so telemetry never changes a fight.
    static std::random_device device;
    return RandomEnable(chance, std::uniform_int_distribution<std::int32_t>(0, 99)(device));
}

const char* AnalyticsPlayerReportSender::MmrChange(std::int32_t ratingDelta) {
    if (ratingDelta > 0) {
        return "incr";
    }
    return ratingDelta < 0 ? "decr" : "state";
}

// For a rating delta of -12 the change is "decr" and the value 12: the direction and the amount go
// out as separate properties. The absolute value is taken in 64 bits, since that of the smallest
// 32-bit number does not fit into 32.
AnalyticsProperties AnalyticsPlayerReportSender::PlayerReportProperties(const GameplayStats::Report& report,
                                                                        std::int32_t ratingDelta,
                                                                        const AnalyticsProperties& matchData) {
    AnalyticsProperties properties{
        {"result", report.Place},
        {"mmr_change", std::string(MmrChange(ratingDelta))},
        {"mmr_value", static_cast<std::int32_t>(std::abs(static_cast<std::int64_t>(ratingDelta)))},
        {"lifetime", report.Lifetime},
        {"active_time", report.ActiveTime},
        {"user_id", report.PlayerId},
        {"kills", report.Kills},
        {"assists", report.Assists},
        {"firstblood", report.FirstBlood},
        {"rune", report.Runes},
        {"manasphere", report.Manaspheres},
        {"manaregen_sphere", report.ManaRegenPoints},
        {"used_mana", report.UsedMana},
        {"dmg_dealt", report.DmgDealt},
        {"dmg_dealt_full", report.DmgDealtFull},
        {"dmg_received", report.DmgReceived},
        {"dmg_received_full", report.DmgReceivedFull},
        {"dmg_zone", report.DmgZone},
        {"dmg_zone_full", report.DmgZoneFull},
        {"dmg_blocked", report.DmgBlockedTotal},
        {"heal", report.HealRegen},
        {"rune_heal", report.HealRune},
        {"spell_heal", report.HealSpell},
        // A float cast of a NaN or an out-of-range value is undefined: no cards is 0.
        {"mana_spent", std::isfinite(report.ManaCost) ? static_cast<std::int32_t>(std::floor(report.ManaCost)) : 0},
        {"solo_rating", report.SoloRating},
        {"group_rating", report.GroupRating},
        {"balance_version", report.GameplayBalanceVersion},
        {"team", report.Team},
        {"lives", report.Lives},
        {"hitpoint", report.Hitpoint},
        {"movement_speed", report.MaxMoveSpeed},
        {"user_level", report.UserLevel},
        {"players_count", report.RealPlayersCount},
        {"ai_rating", report.AI_Rating},
        {"forced_bot_match", report.PveMatch}};
    // Numbered from 1 in the order of the record's list: two cards give "spell_1" and "spell_2"
    // and no third key.
    for (std::size_t i = 0; i < report.Cards.size(); ++i) {
        properties.emplace_back("spell_" + std::to_string(i + 1), report.Cards[i]);
    }
    for (const auto& [key, value] : matchData) {
        properties.Set(key, value);
    }
    return properties;
}

AnalyticsProperties AnalyticsPlayerReportSender::GetMatchInfoProperties(const Reports::MatchInfoReport& report) {
    return Reports::MatchInfoProperties(report);
}

void AnalyticsPlayerReportSender::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> AnalyticsPlayerReportSender::StartUp() {
    Engine::WaitUntil stats([] { return GameplayStats::Instance() != nullptr; });
    co_await stats;
    _stats = GameplayStats::Instance();
    // Subscribed before the wait for the action logger, so player reports get through even if that
    // logger comes late or not at all.
    _stats->OnPlayerReportsReceived += {this, &AnalyticsPlayerReportSender::OnPlayerReportReceived};
    // Runs as a coroutine of its own, so a missing match info logger does not hold up the
    // subscriptions below.
    StartCoroutine(WaitMatchInfoLogger());
    Engine::WaitUntil actions([] { return GameplayActionLogger::Instance() != nullptr; });
    co_await actions;
    _actions = GameplayActionLogger::Instance();
    // Drawn once and kept, because the destruction needs the same answer to know whether the
    // action handler was added. In a match that is not sampled the handler is not subscribed, and
    // no action properties are built.
    _gameplayEventEnabled = RandomEnable();
    if (_gameplayEventEnabled) {
        _actions->OnGameplayActionReport += {this, &AnalyticsPlayerReportSender::OnGameplayActionReport};
    }
    _actions->OnGameplayPointsReport += {this, &AnalyticsPlayerReportSender::OnGameplayPointsReport};
    _actionsBound = true;
    // The session is looked up again at each check, and none counts as not finished. The
    // comparison takes in the states after Finished too, so one passed between two checks does not
    // leave the coroutine waiting.
    Engine::WaitUntil finished([] {
        const GameSession* session = GameSession::Instance();
        return session && session->State.Get() >= GameSessionState::Finished;
    });
    co_await finished;
    // Looked up at this point, not before the wait, since the hub may have come or gone during the
    // match.
    if (AnalyticsClasses::KStats* collector = CollectorSink()) {
        collector->Send();
    }
}

Engine::Task<> AnalyticsPlayerReportSender::WaitMatchInfoLogger() {
    Engine::WaitUntil logger([] { return MatchInfoLogger::Instance() != nullptr; });
    co_await logger;
    _matchInfo = MatchInfoLogger::Instance();
    _matchInfo->OnMatchInfoReportReceived += {this, &AnalyticsPlayerReportSender::OnMatchInfoReportReceived};
}

void AnalyticsPlayerReportSender::OnGameplayActionReport(const GameplayActionLogger::GameplayActionReport& report) {
    if (Analytics* hub = Analytics::Instance()) {
        report.FillData(_action);
        hub->LogEvent(Analytics::Service::KSTATS, report.GetKey(), _action, false);
    }
}

void AnalyticsPlayerReportSender::OnGameplayPointsReport(const GameplayActionLogger::GameplayPointsReport& report) {
    if (Analytics* hub = Analytics::Instance()) {
        report.FillData(_points);
        hub->LogEvent(Analytics::Service::KSTATS, report.GetKey(), _points, false);
    }
}

void AnalyticsPlayerReportSender::OnMatchInfoReportReceived(const Reports::MatchInfoReport& report) {
    Analytics* hub = Analytics::Instance();
    AnalyticsClasses::KStats* collector = CollectorSink();
    if (!hub || !collector) {
        return;
    }
    // The shorter interval is set before the event is logged, and the Send that follows uploads
    // without waiting for that timer.
    collector->SetAutoSendTimer(MatchInfoSendInterval);
    hub->LogEvent(Analytics::Service::KSTATS, Analytics::Events::MATCH_INFO, GetMatchInfoProperties(report), false);
    collector->Send();
}

void AnalyticsPlayerReportSender::OnPlayerReportReceived(const std::vector<GameplayStats::Report>& reports) {
    Analytics* hub = Analytics::Instance();
    AnalyticsClasses::KStats* collector = CollectorSink();
    if (!hub || !collector) {
        return;
    }
    collector->SetAutoSendTimer(PlayerReportSendInterval);
    GameSession* session = GameSession::Instance();
    const GameplayStats* stats = GameplayStats::Instance();
    const AnalyticsProperties none;
    for (const GameplayStats::Report& report : reports) {
        // A missing session, an unknown id and an avatar that is not a Player all end as null
        // here, since the cast passes null through. The delta is then 0, which is sent as "state"
        // with a value of 0.
        const auto* player =
            dynamic_cast<const Player*>(session ? session->SessionPlayers().GetPlayer(report.PlayerId) : nullptr);
        const std::int32_t delta = player ? player->RatingDelta.Get() : 0;
        hub->LogEventImmediately(Analytics::Service::KSTATS, Analytics::Events::MATCH_REPORT,
                                 PlayerReportProperties(report, delta, stats ? stats->CurrentMatchData : none));
    }
    // One upload after the loop: the reports of ten players make ten events and a single Send.
    collector->Send();
}

// A reference is empty if its wait did not end or its logger is already gone; in both cases there
// is nothing to undo. The action handler is removed on the same flag that decided whether it was
// added.
void AnalyticsPlayerReportSender::OnDestroy() {
    if (GameplayStats* stats = _stats.Get()) {
        stats->OnPlayerReportsReceived -= {this, &AnalyticsPlayerReportSender::OnPlayerReportReceived};
    }
    if (GameplayActionLogger* actions = _actions.Get(); actions && _actionsBound) {
        if (_gameplayEventEnabled) {
            actions->OnGameplayActionReport -= {this, &AnalyticsPlayerReportSender::OnGameplayActionReport};
        }
        actions->OnGameplayPointsReport -= {this, &AnalyticsPlayerReportSender::OnGameplayPointsReport};
    }
    if (MatchInfoLogger* matchInfo = _matchInfo.Get()) {
        matchInfo->OnMatchInfoReportReceived -= {this, &AnalyticsPlayerReportSender::OnMatchInfoReportReceived};
    }
}

} // namespace VT::Gameplay::Model
