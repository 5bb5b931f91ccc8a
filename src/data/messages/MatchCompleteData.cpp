/*
 * Ties the match report's records to their JSON keys. The descriptions nest as the records do: a
 * report lists players, each player holds one statistics block and one bot block, and the
 * statistics list the spell uses. Many keys differ from the member names, so the strings here, not
 * the members, are what must agree with the backend.
 */
#include "data/messages/MatchCompleteData.h"

#include "engine/reflect/TypeBuilder.h"

namespace VT::DataContainers {

// Also used for the match history, where PlayerReportData::GetSpellUse reads its elements as this
// type, so a changed key affects both.
VT_DESCRIBE(SpellUseStatisticsData) {
    VT_FIELD(Id).JsonName("id");
    VT_FIELD(CastCount).JsonName("castsCount");
    VT_FIELD(SuccessfulCastCount).JsonName("successCastsCount");
}

VT_DESCRIBE(MatchPlayerStatisticsData) {
    VT_FIELD(IsAlive).JsonName("isAlive");
    VT_FIELD(RemainingHealth).JsonName("remainingHealth");
    VT_FIELD(Kills).JsonName("kills");
    VT_FIELD(AmuletsChange).JsonName("amuletsChange");
    VT_FIELD(Assists).JsonName("assists");
    VT_FIELD(Damage).JsonName("damage");
    VT_FIELD(Heal).JsonName("heal");
    VT_FIELD(Deaths).JsonName("deaths");
    VT_FIELD(Gold).JsonName("gold");
    VT_FIELD(Bonus).JsonName("bonus");
    VT_FIELD(Abandoned).JsonName("abandoned");
    VT_FIELD(BotRatingDelta).JsonName("botRatingDelta");
    VT_FIELD(LeftStatus).JsonName("leftStatus");
    VT_FIELD(Disconnects).JsonName("disconnects");
    // The match history looks up this key and the next two by the same spelling in its own
    // statistics, so a change to one of them has to be made there as well.
    VT_FIELD(SpellStatDataList).JsonName("spellUseDatas");
    VT_FIELD(CollectedRunesList).JsonName("collectedRunes");
    VT_FIELD(SuperSpellsList).JsonName("superSpells");
    VT_FIELD(RuneCapturingSeconds).JsonName("runeCapturingSeconds");
    VT_FIELD(ManaPicked).JsonName("manaPicked");
    VT_FIELD(MeleeDamageDealt).JsonName("meleeDamageDealt");
    VT_FIELD(VoidtideDamageDealt).JsonName("voidtideDamageDealt");
    VT_FIELD(SurvivedSeconds).JsonName("survivedSeconds");
    VT_FIELD(SecondsInStealth).JsonName("secondsInStealth");
    VT_FIELD(SecondsWithFullHealth).JsonName("secondsWithFullHealth");
    VT_FIELD(BuffSeconds).JsonName("buffSeconds");
}

VT_DESCRIBE(MatchPlayerBotData) {
    VT_FIELD(AvatarId).JsonName("avatarId");
    VT_FIELD(Nickname).JsonName("nickname");
    VT_FIELD(Level).JsonName("level");
    VT_FIELD(LeagueNumber).JsonName("leagueNumber");
    VT_FIELD(LeagueStage).JsonName("leagueStage");
    VT_FIELD(Rating).JsonName("rating");
}

VT_DESCRIBE(MatchPlayerData) {
    VT_FIELD(PlayerId).JsonName("playerId");
    VT_FIELD(IsBot).JsonName("bot");
    VT_FIELD(Team).JsonName("team");
    VT_FIELD(RatingChange).JsonName("ratingChange");
    VT_FIELD(Place).JsonName("place");
    VT_FIELD(UsedCards).JsonName("usedCards");
    VT_FIELD(UsedCardsLevels).JsonName("usedCardsLevels");
    // The short key "stat" holds the whole statistics block as a nested object, not a single
    // value.
    VT_FIELD(StatisticsData).JsonName("stat");
    VT_FIELD(BotDataRaw).JsonName("botData");
}

VT_DESCRIBE(MatchCompleteData) {
    VT_FIELD(Id).JsonName("id");
    VT_FIELD(MatchId).JsonName("matchId");
    VT_FIELD(Type).JsonName("type");
    VT_FIELD(Map).JsonName("map");
    VT_FIELD(Succeeded).JsonName("succeeded");
    VT_FIELD(Duration).JsonName("duration");
    // The players are under "players" here but under "matchedPlayers" in a match history entry.
    VT_FIELD(PlayersData).JsonName("players");
    VT_FIELD(ProcessedPlayers).JsonName("processedPlayers");
}

} // namespace VT::DataContainers
