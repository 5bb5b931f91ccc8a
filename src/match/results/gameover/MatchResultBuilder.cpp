/*
 * Turns the live session into one end-of-match result: a line per player plus a pointer to the
 * local player's own line. Build fills the match-wide values first, because LineOf copies the mode
 * and match id from them into each line. The order of net ids in the given top list decides the
 * placing. Best values are marked once the lines are all in, and the local line is picked last,
 * when the list no longer grows.
 */
#include "match/results/gameover/MatchResultBuilder.h"

#include "app/Application.h"
#include "app/GameplayIndicator.h"
#include "core/util/StringExtensions.h"
#include "data/records/GameModeType.h"
#include "match/arena/LevelConfigurator.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerAttackBehaviour.h"
#include "match/session/ScoresManager.h"
#include "match/session/SessionPlayers.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageAgentStatistics.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>

namespace VT {

namespace {

std::string MyUserId() {
    const Profile* profile = Profile::Instance();
    return profile && profile->CurrentProfile() ? profile->CurrentProfile()->UserId : std::string();
}

// Zero-based position of the first entry equal to the net id, or -1 when the list doesn't hold it.
std::int32_t SlotOf(const std::vector<std::uint32_t>& topList, std::uint32_t netId) {
    const auto found = std::find(topList.begin(), topList.end(), netId);
    return found == topList.end() ? -1 : static_cast<std::int32_t>(found - topList.begin());
}

PlayerResultDataModel LineOf(Player& player, const std::vector<std::uint32_t>& topList, bool finished,
                             const MatchResultDataModel& match, const std::string& myUserId, std::int32_t myTeam) {
    PlayerResultDataModel line;
    const std::int32_t slot = SlotOf(topList, player.AsNetId());
    line.Order = slot;
    // While the match still runs, a living player has no final slot yet, so -1 stands in for it;
    // Order keeps the raw slot either way.
    line.Place = !finished && player.IsAlive() ? -1 : slot;
    if (GameModeType::IsTeamBattle(match.Mode)) {
        // Integer division groups slots by three: slots 0 to 2 give place 0, slots 3 to 5 give
        // place 1.
        line.Place /= 3;
    }
    line.Mode = match.Mode;
    line.UserId = player.UserId();
    line.IsBot = player.IsBot();
    line.LeagueNumber = player.LeagueNumber;
    line.LeagueStage = player.LeagueStageId;
    line.Rating = player.Rating;
    line.RatingDelta = player.RatingDelta;
    line.AvatarId = player.AvatarId;
    line.Level = player.Level();
    line.Nickname = player.Nickname();
    line.Me = StringExtensions::strcmpic(player.UserId(), myUserId);
    line.MyTeamIndex = myTeam;
    line.TeamIndex = Team::GetPlayerTeamIndex(&player);
    if (const auto* deck = player.GetComponent<Gameplay::Model::PlayerAttackBehaviour>()) {
        line.SetUsedCardsKeepingLastLevel(
            std::vector<std::string>(deck->CardsIds.begin(), deck->CardsIds.end()),
            std::vector<std::int32_t>(deck->CardsLevels.begin(), deck->CardsLevels.end()));
    }
    // The statistics come from optional components; when a cast yields null, the line keeps the
    // values it was constructed with.
    if (const auto* agent = dynamic_cast<const Gameplay::Model::DamageAgent*>(player.DamageAgent.Get())) {
        line.Kills = agent->KillCount;
        line.AmuletsChange = agent->AmuletsChange;
    }
    if (const auto* statistics =
            dynamic_cast<const Gameplay::Model::DamageAgentStatistics*>(player.DamageAgentStatistics.Get())) {
        line.Damage = statistics->DamageDealed();
        line.Heal = statistics->BlockedDamage() + statistics->HealthRestoredByMe() + statistics->OtherHealthRestored();
    }
    const ScoresServices& services = ScoresServices::Current();
    // Without a rune service or a list from it, the line's runes stay untouched, whereas a present
    // spell service with no list sets an empty one.
    if (const std::vector<std::string>* runes = services.CollectedRunes ? services.CollectedRunes(player) : nullptr) {
        line.SetCollectedRunes(*runes);
    }
    if (services.SuperSpells) {
        const std::vector<std::string>* spells = services.SuperSpells(player.AsNetId());
        line.SetSuperSpells(spells ? *spells : std::vector<std::string>{});
    }
    line.MatchId = match.MatchId;
    return line;
}

} // namespace

MatchResultBuilder::Built MatchResultBuilder::Build(const std::vector<std::uint32_t>& topList) {
    auto match = std::make_shared<MatchResultDataModel>();
    if (const Application* application = Application::Instance()) {
        match->MatchId = application->LastGameLiftMatchId;
    }
    GameSession* session = GameSession::Instance();
    match->Mode = session ? session->LocalGameModeType.Get() : GameModeType::Deathmatch;
    if (const LevelConfigurator* level = LevelConfigurator::Instance()) {
        match->MapName = level->ArenaName;
    }
    // With no session the match counts as finished, but the result then holds no player lines.
    const bool finished = !session || session->IsGameFinished();
    if (GameplayIndicator* indicator = GameplayIndicator::Instance()) {
        indicator->MarkBattleEnded();
    }
    if (session) {
        const std::string myUserId = MyUserId();
        const std::int32_t myTeam = Team::GetPlayerTeamIndex(Player::My());
        for (SessionAvatar* avatar : session->SessionPlayers().AllPlayers()) {
            // Avatars that aren't a Player are skipped and get no line.
            if (auto* player = dynamic_cast<Player*>(avatar)) {
                match->PlayerResults.push_back(LineOf(*player, topList, finished, *match, myUserId, myTeam));
            }
        }
    }
    match->MarkBestValues();
    Built built{match, nullptr};
    for (PlayerResultDataModel& line : match->PlayerResults) {
        if (line.Me) {
            // This pointer shares ownership of the whole match, so the line stays alive even if
            // the caller drops the match pointer. It points into the PlayerResults vector, so
            // adding or removing lines afterwards could leave it dangling. The first matching line
            // wins, and Mine stays null when none matches.
            built.Mine = std::shared_ptr<PlayerResultDataModel>(match, &line);
            break;
        }
    }
    return built;
}

} // namespace VT
