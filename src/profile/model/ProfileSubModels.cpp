/*
 * Copies data records into plain models and lists the models' fields for reflection. Each model
 * here has two separate parts: a VT_DESCRIBE block naming its fields, and an UpdateFrom that
 * overwrites those fields one by one from the record's getters. Nothing is checked, merged or
 * announced on the way, so after an update a model simply holds the latest record's values. The
 * season model also has a comparer, whose equality and hash work on the same fields and have to
 * stay in step.
 */
#include "profile/model/ProfileSubModels.h"

#include "engine/reflect/TypeBuilder.h"

#include <functional>

namespace VT {

// UpdateFrom does not go through this list, so a new counter has to be added in three places: the
// class, this block and UpdateFrom.
VT_DESCRIBE(ProfileAnalyticsModel) {
    VT_FIELD(AB_TestId);
    VT_FIELD(AB_TestGroup);
    VT_FIELD(MatchNum);
    VT_FIELD(FFA_First);
    VT_FIELD(FFA_Second);
    VT_FIELD(FFA_Third);
    VT_FIELD(FFA_Fourth);
    VT_FIELD(FFA_Fifth);
    VT_FIELD(FFA_Sixth);
    VT_FIELD(FFA_Abandons);
    VT_FIELD(FFA_Kills);
    VT_FIELD(FFA_Assists);
    VT_FIELD(FFA_Deaths);
    VT_FIELD(TeamWins);
    VT_FIELD(TeamLosses);
    VT_FIELD(TeamAbandons);
    VT_FIELD(TeamKills);
    VT_FIELD(TeamAssists);
    VT_FIELD(TeamDeaths);
    VT_FIELD(SpentDollars);
    VT_FIELD(SpentBank);
    VT_FIELD(SpentOfferReal);
    VT_FIELD(SpentOfferInGame);
    VT_FIELD(CountBank);
    VT_FIELD(CountOfferReal);
    VT_FIELD(CountOfferInGame);
    VT_FIELD(LastBank);
    VT_FIELD(LastOfferReal);
    VT_FIELD(LastOfferInGame);
    VT_FIELD(PriceFirst);
    VT_FIELD(PriceLast);
    VT_FIELD(TotalDonations);
    VT_FIELD(TotalRequests);
    VT_FIELD(FirstClientVersion);
    VT_FIELD(LastClientVersion);
    VT_FIELD(IdleChestTimeUnix);
    VT_FIELD(BankOpened);
    VT_FIELD(NetworkName);
    VT_FIELD(DeviceModel);
    VT_FIELD(Country);
    VT_FIELD(LastMatch);
    VT_FIELD(MatchesWithBots);
}

// Assigns and never adds: with MatchNum at 10 and a record saying 12, the result is 12, not 22.
// Updating twice from the same record therefore changes nothing, and a count raised locally is
// lost at the next update.
void ProfileAnalyticsModel::UpdateFrom(const DataContainers::IProfileAnalyticsData& data) {
    AB_TestId = data.GetAB_TestId();
    AB_TestGroup = data.GetAB_TestGroup();
    MatchNum = data.GetMatchNum();
    FFA_First = data.GetFFA_First();
    FFA_Second = data.GetFFA_Second();
    FFA_Third = data.GetFFA_Third();
    FFA_Fourth = data.GetFFA_Fourth();
    FFA_Fifth = data.GetFFA_Fifth();
    FFA_Sixth = data.GetFFA_Sixth();
    FFA_Abandons = data.GetFFA_Abandons();
    FFA_Kills = data.GetFFA_Kills();
    FFA_Assists = data.GetFFA_Assists();
    FFA_Deaths = data.GetFFA_Deaths();
    TeamWins = data.GetTeamWins();
    TeamLosses = data.GetTeamLosses();
    TeamAbandons = data.GetTeamAbandons();
    TeamKills = data.GetTeamKills();
    TeamAssists = data.GetTeamAssists();
    TeamDeaths = data.GetTeamDeaths();
    SpentDollars = data.GetSpentDollars();
    SpentBank = data.GetSpentBank();
    SpentOfferReal = data.GetSpentOfferReal();
    SpentOfferInGame = data.GetSpentOfferInGame();
    CountBank = data.GetCountBank();
    CountOfferReal = data.GetCountOfferReal();
    CountOfferInGame = data.GetCountOfferInGame();
    LastBank = data.GetLastBank();
    LastOfferReal = data.GetLastOfferReal();
    LastOfferInGame = data.GetLastOfferInGame();
    PriceFirst = data.GetPriceFirst();
    PriceLast = data.GetPriceLast();
    TotalDonations = data.GetTotalDonations();
    TotalRequests = data.GetTotalRequests();
    FirstClientVersion = data.GetFirstClientVersion();
    LastClientVersion = data.GetLastClientVersion();
    IdleChestTimeUnix = data.GetIdleChestTimeUnix();
    BankOpened = data.GetBankOpened();
    NetworkName = data.GetNetworkName();
    DeviceModel = data.GetDeviceModel();
    Country = data.GetCountry();
    LastMatch = data.GetLastMatch();
    MatchesWithBots = data.GetMatchesWithBots();
}

VT_DESCRIBE(EquipmentModel) {
    VT_FIELD(BodyId);
    VT_FIELD(WeaponId);
}

// The ids are taken as they come, so an empty id in the record replaces one set earlier.
void EquipmentModel::UpdateFrom(const DataContainers::IEquipmentData& data) {
    BodyId = data.GetBodyId();
    WeaponId = data.GetWeaponId();
}

VT_DESCRIBE(FakeProfileModel) {
    VT_FIELD(PlayTime);
    VT_FIELD(UnlockedCardsCount);
    VT_FIELD(GivenGoldsCound);
    VT_FIELD(CompletedQuestsCount);
    VT_FIELD(TotalWinsCount);
    VT_FIELD(FFAWinsCount);
    VT_FIELD(KillsCount);
    VT_FIELD(FavouriteSpell);
}

void FakeProfileModel::UpdateFrom(const DataContainers::IFakeProfileData& data) {
    PlayTime = data.GetPlayTime();
    UnlockedCardsCount = data.GetUnlockedCardsCount();
    GivenGoldsCound = data.GetGivenGoldsCound();
    CompletedQuestsCount = data.GetCompletedQuestsCount();
    TotalWinsCount = data.GetTotalWinsCount();
    FFAWinsCount = data.GetFFAWinsCount();
    KillsCount = data.GetKillsCount();
    FavouriteSpell = data.GetFavouriteSpell();
}

// A field added here that should tell two seasons apart also has to go into both methods of
// SeasonModelComparer.
VT_DESCRIBE(SeasonModel) {
    VT_FIELD(Id);
    VT_FIELD(LastAcquiredRewardRating);
    VT_FIELD(RatingAtEndOfSeason);
}

void SeasonModel::UpdateFrom(const DataContainers::ISeasonData& data) {
    Id = data.GetId();
    LastAcquiredRewardRating = data.GetLastAcquiredRewardRating();
    RatingAtEndOfSeason = data.GetRatingAtEndOfSeason();
}

// A season whose rating changed no longer equals its earlier copy, even though the id is the same.
// To look a season up by id alone, compare Id directly.
bool SeasonModelComparer::Equals(const SeasonModel& a, const SeasonModel& b) {
    return a.Id == b.Id && a.LastAcquiredRewardRating == b.LastAcquiredRewardRating &&
           a.RatingAtEndOfSeason == b.RatingAtEndOfSeason;
}

// Mixes the three fields that Equals compares, so equal seasons get equal hashes. std::hash is
// only certain to repeat its result within one run of the program, so the value must not be stored
// or sent.
std::int32_t SeasonModelComparer::GetHashCode(const SeasonModel& season) {
    // Unsigned arithmetic wraps where the signed form would overflow.
    auto hash = static_cast<std::uint32_t>(std::hash<std::string>()(season.Id));
    // Multiplication binds tighter than ^, so the product is taken first. With an id hash of 2 and
    // ratings 5 and 10: 2 * 397 = 794, 794 ^ 5 = 799, then 799 * 397 = 317203 and 317203 ^ 10 =
    // 317209.
    hash = hash * 397U ^ static_cast<std::uint32_t>(season.LastAcquiredRewardRating);
    hash = hash * 397U ^ static_cast<std::uint32_t>(season.RatingAtEndOfSeason);
    // Hashes above 2147483647 come out negative, so a caller that derives an index with % has to
    // allow for a negative remainder.
    return static_cast<std::int32_t>(hash);
}

VT_DESCRIBE(PlayerProgressModel) {
    VT_FIELD(Nickname);
    VT_FIELD(RealRating);
}

void PlayerProgressModel::UpdateFrom(const DataContainers::IPlayerProgressData& data) {
    Nickname = data.GetNickname();
    RealRating = data.GetRealRating();
}

VT_DESCRIBE(PlayerSessionModel) {
    VT_FIELD(PlayerId);
    VT_FIELD(PlayerSessionId);
}

void PlayerSessionModel::UpdateFrom(const DataContainers::IPlayerSessionData& data) {
    PlayerId = data.GetPlayerId();
    PlayerSessionId = data.GetPlayerSessionId();
}

} // namespace VT
