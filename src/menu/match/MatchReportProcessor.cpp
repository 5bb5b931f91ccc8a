/*
 * Applies finished match reports to the player's profile and marks them processed on the backend.
 * Reports come from Check, which fetches the unprocessed ones, and from the matchmaking push
 * event; both go through Enqueue into one queue that a single RunQueue coroutine empties.
 * ProcessReports filters each report, may show the rewards window, fires quest triggers, sends
 * analytics, sends the profile request and then waits for the mark. That strict order, one report
 * at a time, is what keeps rewards from being granted twice. State that outlives a wait is held in
 * shared pointers or checked references.
 */
#include "menu/match/MatchReportProcessor.h"

#include "app/Squad.h"
#include "backend/client/BackendServices.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/ServerTimeInformer.h"
#include "core/util/KLogger.h"
#include "data/files/IOUtils.h"
#include "data/localization/Localization.h"
#include "data/meta/BattleRewardData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/records/GameModeType.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiChild.h"
#include "match/results/GameOverWindows.h"
#include "match/results/ResultsMenuHooks.h"
#include "match/results/gameover/GameOverWindow.h"
#include "match/results/rewards/GameOverNewRewardsWindow.h"
#include "match/results/views/GameOverResultWindow.h"
#include "match/session/GameplayFinishReport.h"
#include "match/session/MatchResultDataModel.h"
#include "menu/match/MatchReportWindow.h"
#include "menu/quests/DailyQuestTriggerSystem.h"
#include "menu/services/Friends.h"
#include "menu/services/MatchmakingPushService.h"
#include "menu/shell/BadConnectionWindow.h"
#include "profile/model/LeagueModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ProfileSubModels.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/operations/PlayerProcessMatchReportRequest.h"
#include "profile/operations/ProfileFlagOperations.h"
#include "profile/operations/RequestAnalyticCollector.h"
#include "profile/service/ProfileService.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace VT::MainMenu {

namespace {

constexpr const char* LoadingViewDataPath = "DataContainers/Application/View/LoadingViewData";
// Compared with "at or above": a battle 11.9 hours old still gets its window, one exactly 12 hours
// old does not.
constexpr double RewardWindowMaxAgeHours = 12;
// This is a threshold, not a trim size: five files are left alone, and a sixth has the whole
// folder cleared.
constexpr int MatchDataFilesKept = 5;

const ProfileModel* CurrentProfile() {
    const Profile* profile = Profile::Instance();
    return profile ? profile->CurrentProfile().get() : nullptr;
}

// Gives the transport form of the service, whose push event and report fetch this file uses. The
// result is null without a service manager or when the registered service is of another type.
Transport::MatchmakingService* PushMatchmaking() {
    if (!ServiceManager::Instance()) {
        return nullptr;
    }
    return dynamic_cast<Transport::MatchmakingService*>(ServiceManager::GetService<VT::MatchmakingService>().Get());
}

// Waits until the condition holds or the time is up; gives whether it held. The caller names the condition:
// g++ 12 destroys lambda temporaries of a co_await expression twice.
Engine::Task<bool> WaitBounded(const std::function<bool()>& condition, float seconds) {
    // Unscaled time keeps the limit running when the game's time scale is slowed or stopped.
    const float deadline = Engine::Time::unscaledTime() + seconds;
    // The condition is held by reference over the wait, so the caller's function object must live
    // until this task ends.
    Engine::WaitUntil wait([&] { return condition() || Engine::Time::unscaledTime() >= deadline; });
    co_await wait;
    // Asked again instead of remembering why the wait ended: a condition that comes true right at
    // the deadline counts as held, and one that has turned false again does not.
    co_return condition();
}

// The way the player left the match, by the report's leave status.
std::string ExitTypeOf(std::int32_t leftStatus, const std::string& matchType, std::int32_t place) {
    // The result goes out as the exit_type property, and LogMatchFinish compares it with "abandon"
    // to raise the abandon counters, so that string must stay the same in both places.
    switch (leftStatus) {
    case 1:
        return "abandon";
    case 2:
        return "disconnect";
    case 3:
        return "winner";
    case 4:
        return "loser";
    case 5:
        // Places count from zero. Status 5 with place 1 in a free-for-all, the second place, gives
        // "loser", and so does any duel; place 3 in a free-for-all gives "death".
        return (matchType == Gameplay::Model::GameplayFinishReport::FreeForAllType && place == 1) ||
                       matchType == Gameplay::Model::GameplayFinishReport::DuelType
                   ? "loser"
                   : "death";
    case 6:
        return "full_spectator";
    default:
        return "udentified";
    }
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    // The size test comes first because std::equal would read past the end of a shorter b. The
    // casts matter too: std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The report as the backend's record again, which the match result is built from.
DataContainers::MatchCompleteData ToRecord(const Models::MatchCompleteModel& report) {
    // The fields are copied one by one, so a field added to the report reaches the results windows
    // only when it is added here as well.
    DataContainers::MatchCompleteData record;
    record.Id = report.Id;
    record.MatchId = report.MatchId;
    record.Type = GameModeType::ToServices(report.GameMode);
    record.Map = report.Map;
    record.Succeeded = report.Succeeded;
    record.Duration = report.Duration;
    record.ProcessedPlayers = report.ProcessedPlayers;
    for (const auto& player : report.Players()) {
        // Null players are left out, so the record can have fewer lines than the report.
        if (!player) {
            continue;
        }
        DataContainers::MatchPlayerData line;
        line.PlayerId = player->PlayerId;
        line.IsBot = player->IsBot;
        line.Team = player->Team;
        line.RatingChange = player->RatingChange;
        line.Place = player->Place;
        line.UsedCards = player->UsedCards;
        line.UsedCardsLevels = player->UsedCardsLevels;
        const Models::MatchPlayerStatisticsModel& from = player->Statistics();
        DataContainers::MatchPlayerStatisticsData& to = line.StatisticsData;
        to.IsAlive = from.IsAlive;
        to.RemainingHealth = from.RemainingHealth;
        to.Kills = from.Kills;
        to.AmuletsChange = from.AmuletsChange;
        to.Assists = from.Assists;
        to.Damage = from.Damage;
        to.Heal = from.Heal;
        to.Deaths = from.Deaths;
        to.Gold = from.Gold;
        to.Bonus = from.Bonus;
        to.Abandoned = from.Abandoned;
        to.BotRatingDelta = from.BotRatingDelta;
        to.LeftStatus = from.LeftStatus;
        to.Disconnects = from.Disconnects;
        std::vector<DataContainers::SpellUseStatisticsData> spells;
        for (const auto& spell : from.SpellUseDataList()) {
            // Null spell entries are dropped in the same way.
            if (spell) {
                DataContainers::SpellUseStatisticsData use;
                use.Id = spell->Id;
                use.CastCount = spell->CastCount;
                use.SuccessfulCastCount = spell->SuccessfulCastCount;
                spells.push_back(std::move(use));
            }
        }
        to.SpellStatDataList = std::move(spells);
        to.CollectedRunesList = from.CollectedRunes();
        to.SuperSpellsList = from.SuperSpells();
        to.RuneCapturingSeconds = from.RuneCapturingSeconds;
        to.ManaPicked = from.ManaPicked;
        to.MeleeDamageDealt = from.MeleeDamageDealt;
        to.VoidtideDamageDealt = from.VoidtideDamageDealt;
        to.SurvivedSeconds = from.SurvivedSeconds;
        to.SecondsInStealth = from.SecondsInStealth;
        to.SecondsWithFullHealth = from.SecondsWithFullHealth;
        to.BuffSeconds = from.BuffSeconds;
        // Copied for every line, humans included; IsBot tells the two apart.
        const Models::MatchPlayerBotDataModel& bot = player->BotData();
        line.BotDataRaw.AvatarId = bot.AvatarId;
        line.BotDataRaw.Nickname = bot.Nickname;
        line.BotDataRaw.Level = bot.Level;
        line.BotDataRaw.LeagueNumber = bot.LeagueNumber;
        line.BotDataRaw.LeagueStage = bot.LeagueStage;
        line.BotDataRaw.Rating = bot.Rating;
        record.PlayersData.push_back(std::move(line));
    }
    return record;
}

} // namespace

// ---- life ----

void MatchReportProcessor::Awake() {
    *_instance = this;
    // A second registration beside _instance, through which other menu code can reach the
    // processor. OnDestroy has to undo both.
    Shell::MenuServiceInstances::MatchReportProcessor.Set(this);
}

void MatchReportProcessor::Start() {
    // If a game-over window is already up when the menu starts, the player is seeing the results,
    // so this processor does not open its own.
    _rewardWindowWasShowed = IsOneOfGameOverWindowsActive();
    if (Transport::MatchmakingService* service = PushMatchmaking()) {
        service->OnMatchmakingMatchCompleted.Subscribe({this, &MatchReportProcessor::MatchmakingMatchCompletedHandler});
        // Remembered so that OnDestroy unsubscribes only after a real subscription.
        _subscribed = true;
    }
}

void MatchReportProcessor::OnDestroy() {
    StopAllCoroutines();
    // Only the registered processor clears the slot; a newer one that took it over stays in place.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
    Shell::MenuServiceInstances::MatchReportProcessor.Clear(this);
    if (_subscribed) {
        // Looked up again, because the service may have gone before this object.
        if (Transport::MatchmakingService* service = PushMatchmaking()) {
            service->OnMatchmakingMatchCompleted.Unsubscribe(
                {this, &MatchReportProcessor::MatchmakingMatchCompletedHandler});
        }
    }
}

bool MatchReportProcessor::IsOneOfGameOverWindowsActive() {
    return GameOverWindow::Instance() || GameOverNewRewardsWindow::Instance() || GameOverResultWindow::Instance();
}

// ---- entries ----

Engine::Task<> MatchReportProcessor::Check() {
    // The processor can be destroyed while the task waits, so its members are touched after a wait
    // only once this reference has been tested.
    Engine::Ref<MatchReportProcessor> self(this);
    struct Fetched {
        bool Success = false;
        Transport::MatchmakingService::ModelList<Models::MatchCompleteModel> List;
    };
    // Owned jointly with the callback, which may answer after this task has ended.
    auto fetched = std::make_shared<Fetched>();
    if (Transport::MatchmakingService* service = PushMatchmaking()) {
        auto request = service->GetUnprocessedReports([fetched](bool success, const auto& list) {
            fetched->Success = success;
            fetched->List = list;
        });
        // The request manager ends every request itself, with a failure at the latest.
        Engine::WaitUntil answered([request] { return !request || request->IsComplete(); });
        co_await answered;
    }
    if (!self) {
        co_return;
    }
    if (fetched->Success && fetched->List) {
        // Copies the pointers, not the reports, into a list that the queue can own.
        ReportList reports(fetched->List->begin(), fetched->List->end());
        std::shared_ptr<bool> done = Enqueue(std::move(reports));
        // Destruction stops the queue's coroutine, and done would then never be set; the second
        // test ends the wait in that case.
        Engine::WaitUntil finished([done, self] { return *done || !self; });
        co_await finished;
        if (!self) {
            co_return;
        }
    }
    // Set after a failed fetch or without a service as well: it says that the check has ended, not
    // that reports were found.
    _hasChecked = true;
}

void MatchReportProcessor::MatchmakingMatchCompletedHandler(const std::string&,
                                                            const Models::MatchCompleteModel& match) {
    // The queue may reach the report long after the handler returns, so it gets its own copy.
    Enqueue({std::make_shared<Models::MatchCompleteModel>(match)});
}

// Adds a batch and starts the runner if none is active. The returned flag turns true when the
// batch has ended, also when it stopped early on an error, so it says nothing about success.
std::shared_ptr<bool> MatchReportProcessor::Enqueue(ReportList reports) {
    auto done = std::make_shared<bool>(false);
    _batches.push_back({std::move(reports), done});
    if (!_running) {
        // Raised before the start: if the coroutine ran to its end at once, raising it afterwards
        // would leave it true with no runner, and later batches would wait forever.
        _running = true;
        StartCoroutine(RunQueue());
    }
    return done;
}

Engine::Task<> MatchReportProcessor::RunQueue() {
    // Tested again after each batch, so batches added during a wait are handled by the same runner
    // in the order they came.
    while (!_batches.empty()) {
        Batch batch = std::move(_batches.front());
        _batches.pop_front();
        co_await ProcessReports(std::move(batch.Reports));
        *batch.Done = true;
        // The match files go only after the batch, so that no report of it misses its own.
        if (IOUtils::Provider::GetFileCount(IOUtils::Provider::MatchDataFolder) > MatchDataFilesKept) {
            IOUtils::Provider::ClearFolder(IOUtils::Provider::MatchDataFolder);
        }
    }
    _running = false;
}

// ---- the batch ----

Engine::Task<> MatchReportProcessor::ProcessReports(ReportList reports) {
    // The guard keeps an empty list from wrapping 0 - 1 round to the largest size_t.
    const std::size_t lastIndex = reports.empty() ? 0 : reports.size() - 1;
    for (std::size_t i = 0; i < reports.size(); ++i) {
        // A pointer of its own keeps the report alive through the waits below.
        const Report report = reports[i];
        // Fetched anew for each report, because the waits of the previous one can outlast the
        // model.
        const ProfileModel* profile = CurrentProfile();
        if (!report || !profile) {
            continue;
        }
        // A report reaches the profile once in this menu, whichever way it came.
        if (!_takenReports.insert(report->Id).second) {
            continue;
        }
        const bool team = GameModeType::IsTeamBattle(report->GameMode);
        if (team && !report->Succeeded) {
            continue;
        }
        const auto& processed = report->ProcessedPlayers;
        // The backend already lists this player as processed, so there is nothing to apply or to
        // mark.
        if (std::find(processed.begin(), processed.end(), profile->UserId) != processed.end()) {
            continue;
        }
        VT::MatchmakingService* matchmaking =
            ServiceManager::Instance() ? ServiceManager::GetService<VT::MatchmakingService>().Get() : nullptr;
        // Reached when an earlier run applied the report but could not mark it. Only the marking
        // is repeated here; a second profile request would add the rewards again.
        if (profile->LastProcessedMatchReportId == report->Id) {
            // The rewards are in the profile already; only the backend was not told.
            auto marked = std::make_shared<std::optional<bool>>(std::nullopt);
            if (matchmaking) {
                matchmaking->ProcessReport(report->Id, [marked](bool success) { *marked = success; });
            } else {
                *marked = false;
            }
            Engine::WaitUntil answered([marked] { return marked->has_value(); });
            co_await answered;
            if (!marked->value_or(false)) {
                // A later report would overwrite the only note that this one is applied.
                KLogger::LogError("[MatchReportProcessor] Report " + report->Id +
                                  " could not be marked processed: the batch stops");
                co_return;
            }
            continue;
        }
        std::shared_ptr<const Models::MatchPlayerModel> own;
        for (const auto& player : report->Players()) {
            // The ids are compared without regard to case, so a difference in letter case does not
            // lose the player's line.
            if (player && EqualsIgnoringCase(player->PlayerId, profile->UserId)) {
                own = player;
                break;
            }
        }
        if (!own) {
            continue;
        }
        // An unfinished free-for-all counts for a player who is already dead in it. While the
        // player is still alive, the report is skipped.
        if (!team && !report->Succeeded && own->Statistics().IsAlive) {
            continue;
        }
        // Only the last report of a batch can open the window, and only once for this processor.
        // The index refers to the full list: if the last of three reports is filtered out above,
        // the batch shows no window, and a later batch may still do so.
        if (i == lastIndex && !_rewardWindowWasShowed && _windowHolder && !IsOneOfGameOverWindowsActive()) {
            // Awaited before the request below, so the window reads the day's coin and win counts
            // as they were before this match is applied.
            co_await ShowRewardWindow(own, report);
        }
        // Both calls come before the profile request, so the analytics update is queued ahead of
        // the rewards.
        FireQuestTriggers(*own, *report);
        LogMatchFinish(*own, *report);

        auto request = std::make_shared<Requests::PlayerProcessMatchReportRequest>();
        request->MatchID = report->Id;
        request->Abandoned = own->Statistics().Abandoned;
        request->Place = own->Place;
        request->RatingDelta = own->RatingChange;
        request->KillCount = own->Statistics().Kills;
        request->AmuletsChange = own->Statistics().AmuletsChange;
        // Gold and bonus are applied as one sum: 40 gold and a bonus of 10 give 50 coins. The
        // rewards window receives them separately.
        request->CoinsDelta = own->Statistics().Gold + own->Statistics().Bonus;
        request->AssistsCount = own->Statistics().Assists;
        // Taken from the death count, not from IsAlive, so a player who died and came back counts
        // as having died.
        request->Died = own->Statistics().Deaths > 0;
        request->CurrentMode = report->GameMode;
        request->BotRatingDelta = own->Statistics().BotRatingDelta;
        // The two flags separate the steps: sent turns true when the profile request completes,
        // marked gets a value when the backend answers. Both are shared, because the callbacks can
        // run after the batch has stopped.
        auto marked = std::make_shared<std::optional<bool>>();
        auto sent = std::make_shared<bool>(false);
        request->OnCompleted = [id = report->Id, marked, sent] {
            *sent = true;
            // Looked up when the callback runs, since the service found earlier may be gone by
            // then.
            VT::MatchmakingService* service =
                ServiceManager::Instance() ? ServiceManager::GetService<VT::MatchmakingService>().Get() : nullptr;
            // A missing service counts as a failed mark; leaving marked empty would keep the wait
            // below from ending.
            if (!service) {
                *marked = false;
                return;
            }
            service->ProcessReport(id, [marked](bool success) { *marked = success; });
        };
        auto applied = request->Execute();
        const std::function<bool()> isSettled = [applied] { return applied->IsComplete(); };
        const bool settled = co_await WaitBounded(isSettled, AnswerTimeout);
        // It is unknown here whether the request will still go through, so going on to the next
        // report could break the rule of one applied, unmarked report.
        if (!settled) {
            KLogger::LogError("[MatchReportProcessor] Report " + report->Id +
                              " was not applied in time: the batch stops");
            co_return;
        }
        if (!applied->Data()) {
            // Dropped: the profile holds nothing of it, and it stays unprocessed on the backend.
            continue;
        }
        // The next report may be applied only once this one is marked: the profile names one applied,
        // unmarked report at most, so no report's rewards are applied twice.
        // Marking starts once the save is accepted, and the request ends itself with a failure at the latest.
        const std::function<bool()> isSent = [sent] { return *sent; };
        const bool saved = co_await WaitBounded(isSent, AnswerTimeout);
        // If the save was not accepted in time, saved is false, the wait ends at once, marked is
        // still empty and the batch stops. If it was accepted, the wait lasts until the mark has
        // its answer, true or false.
        Engine::WaitUntil answered([marked, saved] { return !saved || marked->has_value(); });
        co_await answered;
        if (!marked->value_or(false)) {
            KLogger::LogError("[MatchReportProcessor] Report " + report->Id +
                              " was applied but not marked processed: the batch stops");
            co_return;
        }
    }
}

// Fires the quest triggers for one match. A free-for-all needs nothing but the report; a team
// match needs the current squad to tell whether a squad member took part.
void MatchReportProcessor::FireQuestTriggers(const Models::MatchPlayerModel& player,
                                             const Models::MatchCompleteModel& report) {
    DailyQuestTriggerSystem* triggers = DailyQuestTriggerSystem::Instance();
    if (!triggers) {
        return;
    }
    if (!GameModeType::IsTeamBattle(report.GameMode)) {
        triggers->ReceiveTrigger("PLAY_FFA", 1, false, false, -1);
        // Place 0 is the win, so a won free-for-all fires three triggers in all and any other
        // result just the first.
        if (player.Place == 0) {
            // The first place counts for the top three as well; second and third place do not.
            triggers->ReceiveTrigger("TOP1_FFA", 1, false, false, -1);
            triggers->ReceiveTrigger("TOP3_FFA", 1, false, false, -1);
        }
        return;
    }
    const ProfileModel* profile = CurrentProfile();
    const Squad* squad = Squad::Instance();
    const SquadModel* current = squad ? squad->CurrentSquad() : nullptr;
    // Without a profile, the friends instance or a squad, a team match fires nothing.
    if (!profile || !Friends::Instance() || !current) {
        return;
    }
    for (const auto& other : report.Players()) {
        // The player's own line must be passed over, or the player could count as their own squad
        // mate.
        if (!other || other->PlayerId == profile->UserId) {
            continue;
        }
        if (std::find(current->Players.begin(), current->Players.end(), other->PlayerId) != current->Players.end()) {
            triggers->ReceiveTrigger("TEAMBATTLE_PLAY_WITH_FRIEND", 1, false, true, -1);
            // One trigger a match is enough: two squad members in the same match do not count
            // twice.
            return;
        }
    }
}

// Joins the backend's report with the record the match left on disk, raises the profile's counters
// and sends the analytics event. Without a valid path, a readable record or a profile it sends
// nothing, and the rewards go on regardless.
void MatchReportProcessor::LogMatchFinish(const Models::MatchPlayerModel& player,
                                          const Models::MatchCompleteModel& report) {
    // The match id names a file only through the match-file helper: no backend value reaches outside the folder.
    const auto path = IOUtils::Provider::MatchDataPath(report.MatchId);
    if (!path) {
        return;
    }
    // Read once and gone with the reading; a damaged file is kept aside for inspection instead.
    const auto record = IOUtils::Provider::Take<Gameplay::Model::GameplayFinishReport>(*path);
    const ProfileModel* profile = CurrentProfile();
    if (!record || !profile) {
        return;
    }
    const auto& stats = player.Statistics();
    const std::string matchType = record->MatchType.value_or("");
    // Any other type, duels and a missing type included, falls to the team counters below.
    const bool ffa = matchType == Gameplay::Model::GameplayFinishReport::FreeForAllType;
    const std::string exitType = ExitTypeOf(stats.LeftStatus, matchType, player.Place);

    const ProfileAnalyticsModel& counters = profile->Analytics();
    auto update = std::make_shared<Requests::UpdateAnalyticsDataRequest>();
    if (ffa) {
        // The update carries new totals, not differences: 10 kills in the profile and 3 in the
        // match send 13.
        update->FFA_Kills = counters.FFA_Kills + stats.Kills;
        update->FFA_Assists = counters.FFA_Assists + stats.Assists;
        if (exitType == "abandon") {
            update->FFA_Abandons = counters.FFA_Abandons + 1;
        }
        // In a free-for-all every place but the first counts as a death, whatever IsAlive says.
        // Place 1 adds to the second places and place 5 to the sixth; a place outside 0 to 5 adds
        // a death but no placing.
        if (player.Place != 0) {
            update->FFA_Deaths = counters.FFA_Deaths + 1;
            switch (player.Place) {
            case 1:
                update->FFA_Second = counters.FFA_Second + 1;
                break;
            case 2:
                update->FFA_Third = counters.FFA_Third + 1;
                break;
            case 3:
                update->FFA_Fourth = counters.FFA_Fourth + 1;
                break;
            case 4:
                update->FFA_Fifth = counters.FFA_Fifth + 1;
                break;
            case 5:
                update->FFA_Sixth = counters.FFA_Sixth + 1;
                break;
            default:
                break;
            }
        } else {
            update->FFA_First = counters.FFA_First + 1;
        }
    } else {
        update->TeamKills = counters.TeamKills + stats.Kills;
        update->TeamAssists = counters.TeamAssists + stats.Assists;
        // Team matches go by IsAlive instead, because the place tells only which side won.
        if (!stats.IsAlive) {
            update->TeamDeaths = counters.TeamDeaths + 1;
        }
        if (exitType == "abandon") {
            update->TeamAbandons = counters.TeamAbandons + 1;
        }
        // Place 0 marks the winning team, so each team match adds exactly one win or one loss.
        if (player.Place == 0) {
            update->TeamWins = counters.TeamWins + 1;
        } else {
            update->TeamLosses = counters.TeamLosses + 1;
        }
    }
    update->Execute();

    // Joins the values with spaces, with the amount first if asked for. Centiles 40 and 45 of 120
    // samples give "120 40 45" with the amount and "40 45" without it.
    const auto centiles = [](const WeightedCentileInt& values, std::initializer_list<float> at, bool withAmount) {
        std::string text = withAmount ? std::to_string(values.Amount()) : "";
        for (const float centile : at) {
            text += (text.empty() && !withAmount ? "" : " ") + std::to_string(values.Calculate(centile));
        }
        return text;
    };
    const std::initializer_list<float> latencyCentiles{0.001F, 0.01F, 0.05F, 0.25F, 0.5F, 0.75F, 0.95F, 0.99F, 0.999F};
    // The smallest positive float stands in for zero ticks, so a match with no ticks and no loss
    // gives 0 instead of dividing zero by zero.
    const float ticks = std::max(static_cast<float>(record->NetworkTicks), std::numeric_limits<float>::denorm_min());
    // The average loss per tick, rounded half away from zero: a sum of 250 over 100 ticks is 2.5
    // and is sent as 3.
    const auto packetLoss = static_cast<std::int32_t>(std::lround(static_cast<float>(record->PacketLossSum) / ticks));
    using Any = Engine::Any;
    // Read as the profile holds them now: the update above is only queued.
    Requests::AnalyticProperties properties{
        {"match_id", Any(record->MatchId.value_or(""))},
        {"match_type", Any(matchType)},
        {"map_id", Any(record->MapId.value_or(""))},
        {"fps", Any(centiles(record->FPS, {0.001F, 0.01F, 0.05F, 0.5F, 0.95F, 0.99F, 0.999F}, false))},
        {"ping", Any(centiles(record->LinkRTT, latencyCentiles, true))},
        {"packet_loss", Any(packetLoss)},
        {"echo_ping", Any(centiles(record->EchoRTT, latencyCentiles, true))},
        {"max_packet_loss", Any(record->PacketLossMax)},
        {"disconnects", Any(stats.Disconnects)},
        {"exit_type", Any(exitType)},
        // The bot rating is the rating figure the profile holds for the match's difficulty.
        {"ai_rating", Any(profile->BotRating)},
        {"kills_ffa", Any(counters.FFA_Kills)},
        {"deatsh_ffa", Any(counters.FFA_Deaths)},
        {"assists_ffa", Any(counters.FFA_Assists)},
        {"1st_ffa", Any(counters.FFA_First)},
        {"2nd_ffa", Any(counters.FFA_Second)},
        {"3rd_ffa", Any(counters.FFA_Third)},
        {"4th_ffa", Any(counters.FFA_Fourth)},
        {"5th_ffa", Any(counters.FFA_Fifth)},
        {"6th_ffa", Any(counters.FFA_Sixth)},
        {"abandons_ffa", Any(counters.FFA_Abandons)},
        {"abandons_3x3", Any(counters.TeamAbandons)},
        {"wins_3x3", Any(counters.TeamWins)},
        {"loses_3x3", Any(counters.TeamLosses)},
        {"kills_3x3", Any(counters.TeamKills)},
        {"deaths_3x3", Any(counters.TeamDeaths)},
        {"assists_3x3", Any(counters.TeamAssists)},
    };
    Requests::RequestAnalyticCollector::Instance().SendMatchReport(properties);
}

// ---- the rewards window ----

Engine::Task<> MatchReportProcessor::ShowRewardWindow(std::shared_ptr<const Models::MatchPlayerModel> player,
                                                      Report report) {
    Engine::Ref<MatchReportProcessor> self(this);
    // Set before the first wait, so a window that cannot be shown after all is not tried again for
    // a later report.
    _rewardWindowWasShowed = true;
    const std::function<bool()> connectionFine = [] {
        const Shell::BadConnectionWindow* warning = Shell::BadConnectionWindow::Instance();
        // No warning window at all counts as a good connection.
        return !warning || !warning->Opened();
    };
    // The time limit keeps a warning left open from blocking the queue; the result is only logged.
    if (!co_await WaitBounded(connectionFine, AnswerTimeout)) {
        KLogger::LogError("[MatchReportProcessor] The bad-connection window stayed open: the rewards go on");
    }
    const std::function<bool()> timeKnown = [] {
        return ServerTimeInformer::Instance() && ServerTimeInformer::Instance()->IsInitialized();
    };
    if (!co_await WaitBounded(timeKnown, AnswerTimeout)) {
        KLogger::LogError("[MatchReportProcessor] The server time is unknown: the rewards' age is not checked");
    }
    const ProfileModel* profile = CurrentProfile();
    // The waits above can outlast the processor, the profile or the holder, so all three are
    // checked before use.
    if (!self || !profile || !_windowHolder) {
        co_return;
    }
    // The age is tested only against a known server time; with an unknown one the window is shown
    // whatever its age.
    if (const ServerTimeInformer* time = ServerTimeInformer::Instance(); time && time->IsInitialized()) {
        if ((time->UtcNow() - profile->LastBattleDateTime).TotalHours() >= RewardWindowMaxAgeHours) {
            co_return;
        }
    }
    const std::string myUserId = profile->UserId;

    std::vector<std::string> realPlayers;
    for (const auto& line : report->Players()) {
        // Bots are left out of the request: their name, level and league come with the report
        // itself.
        if (line && !line->IsBot) {
            realPlayers.push_back(line->PlayerId);
        }
    }
    auto profiles = std::make_shared<MatchResultDataModel::Profiles>();
    if (!realPlayers.empty() && ServiceManager::Instance()) {
        if (ProfileService* service = ServiceManager::GetService<ProfileService>().Get()) {
            auto request = service->GetShortProfiles(
                realPlayers, [profiles](bool, const IProfileService::ShortProfileList& received) {
                    if (received) {
                        *profiles = *received;
                    }
                });
            // A failed request ends with no profiles: the players are shown without them.
            Engine::WaitUntil answered([request] { return !request || request->IsComplete(); });
            co_await answered;
        }
    }
    if (!self || !_windowHolder) {
        co_return;
    }
    // The result model is built from the backend's record form, so the report is converted back
    // first.
    const DataContainers::MatchCompleteData record = ToRecord(*report);
    auto match = std::make_shared<MatchResultDataModel>(
        MatchResultDataModel::FromMatchCompleteModel(record, myUserId, *profiles));
    std::shared_ptr<PlayerResultDataModel> mine;
    for (PlayerResultDataModel& line : match->PlayerResults) {
        if (line.Me) {
            // The pointer names one line but owns the whole match, which the rewards window
            // therefore keeps alive after this task ends.
            mine = std::shared_ptr<PlayerResultDataModel>(match, &line);
            break;
        }
    }
    if (!mine) {
        KLogger::LogError("[MatchReportProcessor] Report " + report->Id + " has no line of the player");
        co_return;
    }
    const bool team = GameModeType::IsTeamBattle(report->GameMode);
    Engine::GameObject& holder = *_windowHolder;
    // Only a team match gets a results window; in a free-for-all the reference stays empty, and
    // the code below tests it.
    Engine::Ref<GameOverResultWindow> results(team ? &GameOverWindows::BuildResultWindow(holder) : nullptr);
    Engine::Ref<GameOverNewRewardsWindow> rewards(&GameOverWindows::BuildRewardsWindow(holder));
    // The queue waits while a rewards window is live; this one is the queue's to open.
    rewards->_instanceWhenShown = true;

    auto rank = std::make_shared<std::optional<std::int32_t>>();
    // The top rank is asked for only in a free-for-all. If there is no hook or no answer in time,
    // rank stays empty and Init receives -1.
    if (!team) {
        if (const auto& getRank = ResultsMenuHooks::Current().GetPlayerRankInTop) {
            getRank([rank](bool, std::int32_t received) { *rank = received; });
            const std::function<bool()> rankCame = [rank] { return rank->has_value(); };
            if (!co_await WaitBounded(rankCame, AnswerTimeout)) {
                KLogger::LogError("[MatchReportProcessor] The top rank did not come: shown without it");
            }
        }
    }
    // The rewards window can be destroyed while the rank is awaited.
    if (!self || !rewards) {
        co_return;
    }
    const auto loading = Engine::Resources::Load<DataContainers::LoadingViewData>(LoadingViewDataPath);
    if (const DataContainers::ScenesLoadingBG* background = loading ? loading->GetGameOverBG(report->Map) : nullptr) {
        rewards->SetBackground(background->Background);
        if (results) {
            results->SetBackground(background->Background);
        }
    }
    bool coinsBlocked = false;
    std::int32_t doublersLeft = 0;
    if (const auto rewardData = MetaRegistryData::BattleRewardData()) {
        const auto league = profile->League().Value();
        // Three stages a league make one running index: league 4, stage 2 gives 4 * 3 + 2 = 14. A
        // player without a league uses index 0.
        const std::int32_t stageIndex = league ? league->Number().Value() * 3 + league->StageId().Value() : 0;
        // Reaching the limit is enough: with a limit of 200, a count of 200 blocks the coins and
        // 199 does not.
        coinsBlocked = profile->TodayWinCoinCount >= rewardData->GetDailyWinGoldLimit(stageIndex);
        doublersLeft = rewardData->GetDoublersLeftCount(profile->TodayWinCount);
    }
    rewards->Init(mine, report->GameMode, player->Statistics().Gold, player->Statistics().Bonus, doublersLeft,
                  coinsBlocked, nullptr, rank->value_or(-1));
    const std::string info =
        Localization::GetText(player->Place <= 0 ? "HUD_REWARDS_TXT_DISCONNECT" : "HUD_REWARDS_TXT_RECONFAIL");
    if (GameOverResultWindow* teamResults = results.Get()) {
        // The team's lines open when the rewards hide, and live on after the report window's turn.
        rewards->OnHided.Subscribe({teamResults, &GameOverResultWindow::Show});
        // Filled now, although it opens later, so its lines are ready when the rewards window
        // hides.
        teamResults->Init(match, rewards.Get());
    }
    if (MatchReportWindow* window = _matchReportWindow.Get()) {
        // The report window must have the rewards window and its text before it tries to show.
        window->SetData(rewards.Get(), nullptr, info);
        window->TryShow();
    }
}

// ---- assembly ----

MatchReportProcessor& AddMatchReportProcessor(Engine::GameObject& menuCanvas) {
    Engine::GameObject& root = Engine::CreateUIChild(menuCanvas, "MatchReport");
    auto* window = root.AddComponent<MatchReportWindow>();
    // Last on the canvas, so that the match's windows cover the menu's own.
    Engine::GameObject& holder = Engine::CreateUIChild(menuCanvas, "GameOverWindowHolder");
    Engine::RectTransform& rect = Engine::RectOf(holder);
    // Anchors at the two corners with zero offsets stretch the holder over the whole canvas and
    // keep it so when the canvas is resized.
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({1, 1});
    rect.setOffsetMin({0, 0});
    rect.setOffsetMax({0, 0});
    auto* processor = root.AddComponent<MatchReportProcessor>();
    // Both references are set after the component is added, so Awake must not count on them.
    // ShowRewardWindow tests each one before using it.
    processor->_matchReportWindow = window;
    processor->_windowHolder = &holder;
    return *processor;
}

} // namespace VT::MainMenu
