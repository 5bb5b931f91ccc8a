/*
 * Builds the finished match's report from the scores, reading each player from three sources: the
 * score entry, the live avatar with its damage agent, and the match records kept under the
 * avatar's net id. It has to run while the avatars still exist, because place, health and life
 * state are read from them at that moment.
 */
#include "match/session/MatchResultsReport.h"

#include "data/records/GameModeType.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/ScoresManager.h"
#include "match/session/damage/DamageAgent.h"

#include <utility>

namespace VT {

DataContainers::MatchCompleteData MatchResultsReport::Build(const ScoresManager& scores, std::int32_t gameModeType,
                                                            std::string map) {
    DataContainers::MatchCompleteData results;
    // The report carries the mode in the services' form; MatchResultDataModel converts it back
    // with FromServices.
    results.Type = GameModeType::ToServices(gameModeType);
    results.Map = std::move(map);
    // The server reports only a match it played to its end.
    results.Succeeded = true;
    for (const auto& [avatarRef, score] : scores.Scores()) {
        const Player* avatar = avatarRef.Get();
        // A score whose avatar is gone is left out of the report entirely, so the report can hold
        // fewer players than the scores.
        if (!avatar) {
            continue;
        }
        DataContainers::MatchPlayerData player;
        player.PlayerId = avatar->UserId();
        player.IsBot = score.IsBot;
        player.Place = avatar->Place.Get();
        player.RatingChange = score.RatingDelta;
        player.UsedCards = score.UsedCards;
        player.UsedCardsLevels = score.UsedCardsLevels;
        auto& statistics = player.StatisticsData;
        // Remaining health and the amulets change are read through the concrete agent type. With
        // no agent, or one of another type, the cast gives null and both are reported as 0.
        const auto* agent = dynamic_cast<const Gameplay::Model::DamageAgent*>(avatar->DamageAgent.Get());
        const MatchPlayerRecords& records = scores.Records();
        const std::uint32_t netId = avatar->AsNetId();
        statistics.IsAlive = avatar->IsAlive();
        statistics.RemainingHealth = avatar->IsAlive() && agent ? agent->RemainHealth.Get() : 0;
        statistics.Deaths = avatar->IsAlive() ? 0 : 1;
        statistics.Kills = score.Amulets;
        statistics.AmuletsChange = agent ? agent->AmuletsChange.Get() : 0;
        statistics.Assists = records.AssistsOf(netId);
        statistics.Abandoned = records.AbandonedOf(netId);
        statistics.Disconnects = records.DisconnectsOf(netId);
        // Bots skip the lookup and count as having no controller. For a human it tells whether a
        // controller is still registered now, which feeds into the leave status.
        const bool controllerStays = !score.IsBot && PlayerController::GetByUserId(avatar->UserId()) != nullptr;
        statistics.LeftStatus = records.LeftStatusOf(netId, avatar->Place.Get(), avatar->IsAbandoned, controllerStays);
        statistics.Damage = score.Damage;
        statistics.Heal = score.Heal;
        statistics.Gold = score.Gold;
        statistics.Bonus = score.Bonus;
        statistics.BotRatingDelta = score.BotRatingDelta;
        statistics.CollectedRunesList = score.CollectedRunes;
        statistics.SuperSpellsList = score.SuperSpells;
        // Bots have no profile to look up later, so their name, avatar, level, league and rating
        // travel in the report. For a human these fields keep their defaults and the reader takes
        // them from the profile.
        if (score.IsBot) {
            player.BotDataRaw.AvatarId = score.AvatarId;
            player.BotDataRaw.Nickname = score.Nickname;
            player.BotDataRaw.Level = score.Level;
            player.BotDataRaw.LeagueNumber = score.LeagueNumber;
            player.BotDataRaw.LeagueStage = score.LeagueStage;
            player.BotDataRaw.Rating = score.Rating;
        }
        results.PlayersData.push_back(std::move(player));
    }
    return results;
}

} // namespace VT
