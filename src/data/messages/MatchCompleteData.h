/*
 * Holds the report of a match as a tree of plain records, each behind an abstract interface of
 * getters. MatchCompleteData owns its players, and each player owns a statistics block and a bot
 * block by value, so one report carries all of its data and frees it together. The reflection code
 * works on the public fields, while readers go through the interfaces, where lists of records
 * appear as views of the interface type. The fields have no checks of their own: rules between
 * them, such as matching list lengths, are left to the code that reads them.
 */
#pragma once

// The report of a finished match with one result and one statistics block per player.

#include "data/profile/RecordView.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VT::DataContainers {

// The read side of one spell's counts; a reader that holds this interface has no way to change the
// record.
class ISpellUseStatisticsData {
public:
    // Virtual, so that deleting a record through its interface also destroys the strings and lists
    // of the concrete class.
    virtual ~ISpellUseStatisticsData() = default;
    VT_VIEW(const std::string&, Id);
    VT_VIEW(std::int32_t, CastCount);
    VT_VIEW(std::int32_t, SuccessfulCastCount);
};

// The use of one spell card in a match.
class SpellUseStatisticsData : public ISpellUseStatisticsData {
    // Goes with the VT_DESCRIBE block of the same name in the .cpp file: a field added to the
    // class has to be listed there as well to get its JSON key.
    VT_REFLECTABLE(SpellUseStatisticsData);

public:
    // The card identifier.
    std::string Id;
    // The two counts are read from separate keys, and nothing here keeps the successful casts
    // within the total.
    std::int32_t CastCount = 0;
    std::int32_t SuccessfulCastCount = 0;

    VT_VIEW_OF(Id)
    VT_VIEW_OF(CastCount)
    VT_VIEW_OF(SuccessfulCastCount)
};

// The getter names are mostly the field names; the three lists differ, as their fields end in
// "List" and the getters of the runes and super spells do not.
class IMatchPlayerStatisticsData {
public:
    virtual ~IMatchPlayerStatisticsData() = default;
    VT_VIEW(bool, IsAlive);
    VT_VIEW(std::int32_t, RemainingHealth);
    VT_VIEW(std::int32_t, Kills);
    VT_VIEW(std::int32_t, AmuletsChange);
    VT_VIEW(std::int32_t, Assists);
    VT_VIEW(std::int32_t, Damage);
    VT_VIEW(std::int32_t, Heal);
    VT_VIEW(std::int32_t, Deaths);
    VT_VIEW(std::int32_t, Gold);
    VT_VIEW(std::int32_t, Bonus);
    VT_VIEW(bool, Abandoned);
    VT_VIEW(std::int32_t, BotRatingDelta);
    VT_VIEW(std::int32_t, LeftStatus);
    VT_VIEW(std::int32_t, Disconnects);
    // The elements are seen as ISpellUseStatisticsData, so readers do not depend on the concrete
    // record.
    VT_VIEW(ViewList<ISpellUseStatisticsData>, SpellUseDataList);
    // Plain strings need no interface, so this list and the next are handed out by reference and
    // last no longer than the record.
    VT_VIEW(const NullableList<std::string>&, CollectedRunes);
    VT_VIEW(const NullableList<std::string>&, SuperSpells);
    VT_VIEW(std::int32_t, RuneCapturingSeconds);
    VT_VIEW(std::int32_t, ManaPicked);
    VT_VIEW(std::int32_t, MeleeDamageDealt);
    VT_VIEW(std::int32_t, VoidtideDamageDealt);
    VT_VIEW(std::int32_t, SurvivedSeconds);
    VT_VIEW(std::int32_t, SecondsInStealth);
    VT_VIEW(std::int32_t, SecondsWithFullHealth);
    VT_VIEW(std::int32_t, BuffSeconds);
};

// One player's match statistics.
class MatchPlayerStatisticsData : public IMatchPlayerStatisticsData {
    VT_REFLECTABLE(MatchPlayerStatisticsData);

public:
    // The numbers and flags start at 0 or false, so a block that was not filled reads as a player
    // who is not alive and has no kills, damage or gold.
    bool IsAlive = false;
    std::int32_t RemainingHealth = 0;
    std::int32_t Kills = 0;
    // Signed, like the other changes, so a loss can be held as a negative number.
    std::int32_t AmuletsChange = 0;
    std::int32_t Assists = 0;
    std::int32_t Damage = 0;
    std::int32_t Heal = 0;
    std::int32_t Deaths = 0;
    std::int32_t Gold = 0;
    std::int32_t Bonus = 0;
    bool Abandoned = false;
    std::int32_t BotRatingDelta = 0;
    std::int32_t LeftStatus = 0;
    std::int32_t Disconnects = 0;
    // The three lists of this block are NullableList, unlike the card lists of MatchPlayerData,
    // which are plain vectors.
    NullableList<SpellUseStatisticsData> SpellStatDataList;
    NullableList<std::string> CollectedRunesList;
    NullableList<std::string> SuperSpellsList;
    std::int32_t RuneCapturingSeconds = 0;
    std::int32_t ManaPicked = 0;
    std::int32_t MeleeDamageDealt = 0;
    std::int32_t VoidtideDamageDealt = 0;
    std::int32_t SurvivedSeconds = 0;
    std::int32_t SecondsInStealth = 0;
    std::int32_t SecondsWithFullHealth = 0;
    std::int32_t BuffSeconds = 0;

    VT_VIEW_OF(IsAlive)
    VT_VIEW_OF(RemainingHealth)
    VT_VIEW_OF(Kills)
    VT_VIEW_OF(AmuletsChange)
    VT_VIEW_OF(Assists)
    VT_VIEW_OF(Damage)
    VT_VIEW_OF(Heal)
    VT_VIEW_OF(Deaths)
    VT_VIEW_OF(Gold)
    VT_VIEW_OF(Bonus)
    VT_VIEW_OF(Abandoned)
    VT_VIEW_OF(BotRatingDelta)
    VT_VIEW_OF(LeftStatus)
    VT_VIEW_OF(Disconnects)
    ViewList<ISpellUseStatisticsData> GetSpellUseDataList() const override { return SpellStatDataList; }
    // Names both the getter and the field, since they differ: GetCollectedRunes gives
    // CollectedRunesList.
    VT_VIEW_AS(CollectedRunes, CollectedRunesList)
    VT_VIEW_AS(SuperSpells, SuperSpellsList)
    VT_VIEW_OF(RuneCapturingSeconds)
    VT_VIEW_OF(ManaPicked)
    VT_VIEW_OF(MeleeDamageDealt)
    VT_VIEW_OF(VoidtideDamageDealt)
    VT_VIEW_OF(SurvivedSeconds)
    VT_VIEW_OF(SecondsInStealth)
    VT_VIEW_OF(SecondsWithFullHealth)
    VT_VIEW_OF(BuffSeconds)
};

// Read for bots only as far as the caller chooses: the block exists for human players too, so
// check IsBot first.
class IMatchPlayerBotData {
public:
    virtual ~IMatchPlayerBotData() = default;
    VT_VIEW(std::int32_t, AvatarId);
    VT_VIEW(const std::string&, Nickname);
    VT_VIEW(std::int32_t, Level);
    VT_VIEW(std::int32_t, LeagueNumber);
    VT_VIEW(std::int32_t, LeagueStage);
    VT_VIEW(std::int64_t, Rating);
};

// How a bot presents itself.
class MatchPlayerBotData : public IMatchPlayerBotData {
    VT_REFLECTABLE(MatchPlayerBotData);

public:
    std::int32_t AvatarId = 0;
    std::string Nickname;
    std::int32_t Level = 0;
    std::int32_t LeagueNumber = 0;
    std::int32_t LeagueStage = 0;
    // 64 bits wide, while RatingChange in MatchPlayerData has 32; keep the wider type when adding
    // the two.
    std::int64_t Rating = 0;

    VT_VIEW_OF(AvatarId)
    VT_VIEW_OF(Nickname)
    VT_VIEW_OF(Level)
    VT_VIEW_OF(LeagueNumber)
    VT_VIEW_OF(LeagueStage)
    VT_VIEW_OF(Rating)
};

// The statistics and bot getters return references and not pointers, so there is no null to test
// for.
class IMatchPlayerData {
public:
    virtual ~IMatchPlayerData() = default;
    VT_VIEW(const std::string&, PlayerId);
    VT_VIEW(bool, IsBot);
    VT_VIEW(const std::string&, Team);
    VT_VIEW(std::int32_t, RatingChange);
    VT_VIEW(std::int32_t, Place);
    VT_VIEW(const std::vector<std::string>&, UsedCards);
    VT_VIEW(const std::vector<std::int32_t>&, UsedCardsLevels);
    VT_VIEW(const IMatchPlayerStatisticsData&, PlayerStatistics);
    VT_VIEW(const IMatchPlayerBotData&, BotData);
};

// One player's result in a match report.
class MatchPlayerData : public IMatchPlayerData {
    VT_REFLECTABLE(MatchPlayerData);

public:
    std::string PlayerId;
    // The place was filled by a bot.
    bool IsBot = false;
    std::string Team;
    std::int32_t RatingChange = 0;
    std::int32_t Place = 0;
    // The card identifiers in the player's deck, and their levels by index.
    std::vector<std::string> UsedCards;
    // Entry i is the level of card i: with cards A and B and levels 3 and 5, card B has level 5.
    // The lengths are not compared here, so an index must be within both lists.
    std::vector<std::int32_t> UsedCardsLevels;
    // Never absent: a body without them leaves the empty blocks.
    MatchPlayerStatisticsData StatisticsData;
    // Present for a human player as well, then with its starting values unless the body filled it.
    MatchPlayerBotData BotDataRaw;

    VT_VIEW_OF(PlayerId)
    VT_VIEW_OF(IsBot)
    VT_VIEW_OF(Team)
    VT_VIEW_OF(RatingChange)
    VT_VIEW_OF(Place)
    VT_VIEW_OF(UsedCards)
    VT_VIEW_OF(UsedCardsLevels)
    const IMatchPlayerStatisticsData& GetPlayerStatistics() const override { return StatisticsData; }
    // Refers to the block inside this player, so it must not outlive the player or the list that
    // holds it.
    const IMatchPlayerBotData& GetBotData() const override { return BotDataRaw; }
};

// Entry point for readers of a report: the players come from GetPlayers, and their statistics and
// bot blocks from each player in turn.
class IMatchCompleteData {
public:
    virtual ~IMatchCompleteData() = default;
    VT_VIEW(const std::string&, Id);
    VT_VIEW(const std::string&, MatchId);
    VT_VIEW(const std::string&, Type);
    VT_VIEW(const std::string&, Map);
    VT_VIEW(bool, Succeeded);
    VT_VIEW(float, Duration);
    VT_VIEW(ViewList<IMatchPlayerData>, Players);
    VT_VIEW(const std::vector<std::string>&, ProcessedPlayers);
};

// The report of one finished match.
class MatchCompleteData : public IMatchCompleteData {
    VT_REFLECTABLE(MatchCompleteData);

public:
    std::string Id;
    // Also names the report when it is marked processed.
    std::string MatchId;
    std::string Type;
    std::string Map;
    // The match ended normally.
    bool Succeeded = false;
    // The only fractional number in the report; the others are whole.
    float Duration = 0;
    // Holds the players by value, so adding or removing one can move the others and leave
    // references to them dangling.
    std::vector<MatchPlayerData> PlayersData;
    // Players whose result has already been applied.
    std::vector<std::string> ProcessedPlayers;

    VT_VIEW_OF(Id)
    VT_VIEW_OF(MatchId)
    VT_VIEW_OF(Type)
    VT_VIEW_OF(Map)
    VT_VIEW_OF(Succeeded)
    VT_VIEW_OF(Duration)
    ViewList<IMatchPlayerData> GetPlayers() const override { return PlayersData; }
    VT_VIEW_OF(ProcessedPlayers)
};

} // namespace VT::DataContainers
