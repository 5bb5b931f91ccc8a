#pragma once

// Generated leaderboard profiles: plausible profiles marked as fake that fill a league's leaderboard,
// drawn reproducibly from the player's seed, the league and the entry's position.

#include "data/profile/ProfileData.h"
#include "data/profile/RecordView.h"
#include "engine/json/DataAsset.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VT::DataContainers {

// The bounds of the generated numbers, each list by global league stage (league number * 3 + stage).
class ProfileGenerationData : public Engine::DataAsset {
    VT_REFLECTABLE(ProfileGenerationData);

public:
    std::string GUID;
    // Also the bounds of the total wins.
    NullableList<std::int32_t> PlaysCount_Min;
    NullableList<std::int32_t> PlaysCount_Max;
    NullableList<std::int32_t> FFAWinsCount_Min;
    NullableList<std::int32_t> FFAWinsCount_Max;
    NullableList<std::int32_t> KillsCount_Min;
    NullableList<std::int32_t> KillsCount_Max;
    NullableList<std::int32_t> DaysCount_Min;
    NullableList<std::int32_t> DaysCount_Max;
    NullableList<std::int32_t> GoldGivenCount_Min;
    NullableList<std::int32_t> GoldGivenCount_Max;
    NullableList<std::int32_t> QuestCompleteCount_Min;
    NullableList<std::int32_t> QuestCompleteCount_Max;
    NullableList<std::int32_t> UnlockedCardsCount_Min;
    NullableList<std::int32_t> UnlockedCardsCount_Max;
    NullableList<std::int32_t> Level_Min;
    NullableList<std::int32_t> Level_Max;

    // One draw in [min, max) of the two lists at the stage, each clamped to its own length (the lower
    // bound itself when both are equal).
    static std::int32_t GetRandomValue(const NullableList<std::int32_t>& minList,
                                       const NullableList<std::int32_t>& maxList, std::int32_t leagueIndex);
    std::int32_t GetLevel(std::int32_t leagueIndex) const;
    std::int32_t GetPlaysCount(std::int32_t leagueIndex) const;
    std::int32_t GetUnlockedCardsCount(std::int32_t leagueIndex) const;
    std::int32_t GetGoldGivenCount(std::int32_t leagueIndex) const;
    std::int32_t GetQuestCompleteCount(std::int32_t leagueIndex) const;
    std::int32_t GetFFAWinsCount(std::int32_t leagueIndex) const;
    std::int32_t GetKillsCount(std::int32_t leagueIndex) const;
    std::int32_t GetDaysCount(std::int32_t leagueIndex) const;
};

class ProfileDataCreator {
public:
    explicit ProfileDataCreator(std::int32_t seed) : RandomSeed(seed) {}

    std::int32_t RandomSeed;

    // `profilesCount` profiles of the league, rated up to `maxRating`; entry i is drawn after seeding the
    // engine's generator with i + leagueNumber * RandomSeed, so it does not depend on the count.
    std::vector<ProfileData> GetProfilesData(std::int32_t profilesCount, std::int32_t leagueNumber,
                                             std::int64_t maxRating) const;

private:
    static ProfileData CreateProfileData(std::int32_t leagueNumber, std::int64_t maxRating);
};

} // namespace VT::DataContainers
