/*
 * Maps a trophy rating to a league and stage, and finds the rewards and names that belong to them.
 * Most queries run over one joined list, the standard leagues followed by the master leagues, with
 * the tutorial league left out; a league's id is its position in that list. Stages are also
 * numbered across all leagues from zero, which is the numbering GetLeagueAndStage takes apart.
 * Null leagues keep their position but add no stages. The joined list is cached on first use, so
 * the league lists must be complete before the first query.
 */
#include "data/meta/TrophyRoadServerData.h"

#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "core/util/TextFormat.h"
#include "data/json/DataAssets.h"
#include "data/localization/Localization.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/MetaText.h"
#include "engine/json/Json.h"
#include "engine/math/Gradient.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"

namespace VT::DataContainers::TrophyRoad {

VT_DESCRIBE(LeagueStageData) {
    VT_FIELD(GUID);
    VT_FIELD(X1);
    VT_FIELD(X2);
}

VT_DESCRIBE(NewLeagueServerData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(GUID);
    VT_FIELD(Number);
    VT_FIELD(Stages);
    VT_FIELD(UnlockGameMode);
    VT_FIELD(GameModeDatas);
}
VT_DATA_ASSET(NewLeagueServerData);

VT_DESCRIBE(LeagueMetaData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(Id);
    VT_FIELD(NameId);
    VT_FIELD(Color).JsonIgnore().MergeIgnore();
}
VT_DATA_ASSET(LeagueMetaData);

VT_DESCRIBE(TrophyRoadRewardData) {
    VT_FIELD(X);
    VT_FIELD(Id);
    VT_FIELD(Type);
    VT_FIELD(Amount);
}

VT_DESCRIBE(LeagueRewards) {
    VT_FIELD(LeagueGUID);
    VT_FIELD(Rewards);
}

VT_DESCRIBE(SeasonRewards) {
    VT_FIELD(SeasonId);
    VT_FIELD(LeagueRewards);
}

VT_DESCRIBE(TrophyRoadServerData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(BackgroundMapQueue);
    VT_FIELD(FallDelta);
    VT_FIELD(TutorialLeague).JsonIgnore().MergeIgnore();
    VT_FIELD(StandartLeagues).JsonIgnore().MergeIgnore();
    VT_FIELD(MasterLeagues).JsonIgnore().MergeIgnore();
    VT_FIELD(LeagueRewards);
    VT_FIELD(SeasonRewardsContainer);
    // Derived from the two league lists, so it is registered as internal.
    VT_INTERNAL(_allLeaguesExceptTutorial);
}
// The leagues are authored in the built-in record (usually as references to the league assets).
VT_ASSET_SERIALIZED(TrophyRoadServerData, TutorialLeague, StandartLeagues, MasterLeagues);
VT_DATA_ASSET(TrophyRoadServerData);

VT_DESCRIBE(TrophyRoadViewResources) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(Background_0).JsonIgnore().MergeIgnore();
    VT_FIELD(Background_1).JsonIgnore().MergeIgnore();
    VT_FIELD(Background_2).JsonIgnore().MergeIgnore();
    VT_FIELD(Background_3).JsonIgnore().MergeIgnore();
    VT_FIELD(Place_0).JsonIgnore().MergeIgnore();
    VT_FIELD(Place_1).JsonIgnore().MergeIgnore();
    VT_FIELD(Shadow_0).JsonIgnore().MergeIgnore();
    VT_FIELD(Shadow_1).JsonIgnore().MergeIgnore();
    VT_FIELD(Shadow_2).JsonIgnore().MergeIgnore();
    VT_FIELD(Shadow_3).JsonIgnore().MergeIgnore();
    VT_FIELD(Shadow_4).JsonIgnore().MergeIgnore();
    VT_FIELD(GoldIcon).JsonIgnore().MergeIgnore();
    VT_FIELD(GemIcon).JsonIgnore().MergeIgnore();
    VT_FIELD(StubIcon).JsonIgnore().MergeIgnore();
}
VT_DATA_ASSET(TrophyRoadViewResources);

namespace {

// Both ends belong to the stage: a stage from 100 to 199 holds 100 and 199 but not 200.
bool Holds(const LeagueStageData& stage, std::int32_t rating) {
    return stage.X1 <= rating && rating <= stage.X2;
}

// The empty list is static so that the returned reference stays valid for a league without stages.
const std::vector<LeagueStageData>& StagesOf(const NewLeagueServerData& league) {
    static const std::vector<LeagueStageData> none;
    return league.Stages ? *league.Stages : none;
}

// The value -1 in each member means that no stage holds the rating.
struct Hit {
    std::int32_t League = -1;
    std::int32_t Stage = -1;
    std::int32_t GlobalStage = -1;
};

// Returns the first stage that holds the rating, so where two stages share a boundary the earlier
// one wins. With three stages in each league, a hit on the second stage of league 1 gives League
// 1, Stage 1 and GlobalStage 4.
Hit FindStage(const std::vector<std::shared_ptr<NewLeagueServerData>>& leagues, std::int32_t rating) {
    std::int32_t global = 0;
    for (std::size_t i = 0; i < leagues.size(); ++i) {
        if (!leagues[i]) {
            continue;
        }
        const auto& stages = StagesOf(*leagues[i]);
        for (std::size_t j = 0; j < stages.size(); ++j, ++global) {
            if (Holds(stages[j], rating)) {
                return {static_cast<std::int32_t>(i), static_cast<std::int32_t>(j), global};
            }
        }
    }
    return {};
}

// A rating on no stage: league 0 below the last league's first stage, the last league above it.
std::int32_t FallbackLeague(const std::vector<std::shared_ptr<NewLeagueServerData>>& leagues, std::int32_t rating) {
    if (leagues.empty() || !leagues.back()) {
        return 0;
    }
    // With five leagues and the last starting at 1000, a rating of 450 in a gap gives 0, and one
    // beyond the last stage gives 4. A last league without stages counts as starting at 0.
    return rating < leagues.back()->GetPositionX() ? 0 : static_cast<std::int32_t>(leagues.size()) - 1;
}

} // namespace

// The league name selects the localized format and the stage fills in its numeral. A stage outside
// 0 to 2, or a format that cannot be filled, yields the unformatted text instead of an empty name.
std::string LeagueAndStage::GetLocalizedName() const {
    const std::string format = Localization::GetText("UI_BATTLE_TOMES_TXT_" + Detail::ToUpperAscii(LeagueName));
    if (StageID < 0 || StageID > 2) {
        KLogger::LogErrorFormat("[TrophyRoad] Stage {0} has no Roman numeral.", StageID);
        return format;
    }
    return TryFormatValues(format, IntExtensions::StageToRomanString(StageID)).value_or(format);
}

std::int32_t NewLeagueServerData::GetPositionX() const {
    const auto& stages = StagesOf(*this);
    return stages.empty() ? 0 : stages.front().X1;
}

// Reads the first stage's start and the last stage's end, so stages must be stored in ascending
// order. Stages 0 to 99 and 100 to 199 give the range 0 to 199.
std::pair<std::int32_t, std::int32_t> NewLeagueServerData::GetRatingRange() const {
    const auto& stages = StagesOf(*this);
    return stages.empty() ? std::pair<std::int32_t, std::int32_t>(0, 0)
                          : std::pair(stages.front().X1, stages.back().X2);
}

std::string LeagueMetaData::GetLocalizedName() const {
    return Localization::GetText("UI_LEAGUE_LEAGUE_TXT_" + Detail::ToUpperAscii(NameId));
}

// Standard leagues must come first, because league ids and global stage numbers are positions in
// this order. The returned reference is to the cache itself.
const std::vector<std::shared_ptr<NewLeagueServerData>>& TrophyRoadServerData::GetAllLeaguesExceptTutorial() const {
    if (_allLeaguesExceptTutorial.empty()) {
        _allLeaguesExceptTutorial = StandartLeagues;
        _allLeaguesExceptTutorial.insert(_allLeaguesExceptTutorial.end(), MasterLeagues.begin(), MasterLeagues.end());
    }
    return _allLeaguesExceptTutorial;
}

League TrophyRoadServerData::GetLeague(std::int32_t rating) const {
    const auto& leagues = GetAllLeaguesExceptTutorial();
    const Hit hit = FindStage(leagues, rating);
    if (hit.League >= 0) {
        return League(hit.League, hit.Stage);
    }
    // A rating that no stage holds is placed on the first stage of the fallback league.
    return League(FallbackLeague(leagues, rating), 0);
}

std::int32_t TrophyRoadServerData::GetLeagueID(std::int32_t rating) const {
    return GetLeague(rating).Id;
}

// Matches like GetLeague on a hit but differs on a miss: the last stage of the last league answers
// for any rating not held earlier. If that league has three stages, the result is 2, where
// GetLeague would give stage 0.
std::int32_t TrophyRoadServerData::GetStageID(std::int32_t rating) const {
    const auto& leagues = GetAllLeaguesExceptTutorial();
    for (std::size_t i = 0; i < leagues.size(); ++i) {
        if (!leagues[i]) {
            continue;
        }
        const auto& stages = StagesOf(*leagues[i]);
        const bool last = i + 1 == leagues.size();
        for (std::size_t j = 0; j < stages.size(); ++j) {
            if (Holds(stages[j], rating) || (last && j + 1 == stages.size())) {
                return static_cast<std::int32_t>(j);
            }
        }
    }
    // Reached on a miss when there are no leagues, or when the last one is null or has no stages.
    return 0;
}

// Counts from one, so that a miss, stored as -1, becomes 0. The first stage of all gives 1;
// subtract one before passing a result to GetLeagueAndStage.
std::int32_t TrophyRoadServerData::GetLeagueIndex(std::int32_t rating) const {
    return FindStage(GetAllLeaguesExceptTutorial(), rating).GlobalStage + 1;
}

// Walks the leagues, keeping in before the number of stages already passed. With three stages per
// league, stageId 4 is not in the first league's 0 to 2, so before becomes 3 and the second league
// answers with StageID 1. A number outside all leagues gives a default result.
LeagueAndStage TrophyRoadServerData::GetLeagueAndStage(std::int32_t stageId) const {
    std::int32_t before = 0;
    for (const auto& league : GetAllLeaguesExceptTutorial()) {
        if (!league) {
            continue;
        }
        const auto count = static_cast<std::int32_t>(StagesOf(*league).size());
        if (stageId >= before && stageId < before + count) {
            LeagueAndStage result;
            result.StageID = stageId - before;
            // The league's GUID serves as the Id of its metadata. If that is missing, the stage is
            // still returned and LeagueName keeps its default.
            if (auto meta = MetaRegistryData::GetLeagueMetaDataById(league->GUID)) {
                result.LeagueName = meta->NameId;
            } else {
                KLogger::LogError("[TrophyRoad] LeagueMetaData with Id = " + league->GUID + " not found!");
            }
            return result;
        }
        before += count;
    }
    return {};
}

// Compares the Number field, which is separate from the league's position in the list. The
// tutorial league is not searched here, unlike in the lookup by GUID.
std::shared_ptr<NewLeagueServerData> TrophyRoadServerData::GetLeagueServerData(std::int32_t number) const {
    for (const auto& league : GetAllLeaguesExceptTutorial()) {
        if (league && league->Number == number) {
            return league;
        }
    }
    KLogger::LogErrorFormat("{0} with Number = {1} not found!", "NewLeagueServerData", number);
    return nullptr;
}

std::shared_ptr<NewLeagueServerData> TrophyRoadServerData::GetLeagueServerData(std::string_view guid) const {
    if (TutorialLeague && TutorialLeague->GUID == guid) {
        return TutorialLeague;
    }
    for (const auto& league : GetAllLeaguesExceptTutorial()) {
        if (league && league->GUID == guid) {
            return league;
        }
    }
    KLogger::LogError("NewLeagueServerData with GUID = " + std::string(guid) + " not found!");
    return nullptr;
}

// Null entries count too, and an empty list gives -1.
std::int32_t TrophyRoadServerData::GetLastLeagueID() const {
    return static_cast<std::int32_t>(GetAllLeaguesExceptTutorial().size()) - 1;
}

// Computes a global stage number without reading Stages. It agrees with GetLeagueAndStage when
// each league before the last has three stages and the last has one: with five leagues, league 1
// ends at 5 and league 4 at 12.
std::int32_t TrophyRoadServerData::GetLastStageID(std::int32_t leagueId) const {
    return leagueId == GetLastLeagueID() ? leagueId * 3 : leagueId * 3 + 2;
}

bool TrophyRoadServerData::IsMasterLeague(std::string_view guid) const {
    for (const auto& league : MasterLeagues) {
        if (league && league->GUID == guid) {
            return true;
        }
    }
    return false;
}

// Rewards common to all seasons take precedence over seasonal ones. The result points into this
// record, so it is valid while the reward lists stay unchanged, and the list it points to may
// itself be null.
const NullableList<TrophyRoadRewardData>* TrophyRoadServerData::GetLeagueRewards(std::string_view leagueGUID,
                                                                                 std::string_view seasonId) const {
    if (LeagueRewards) {
        for (const auto& rewards : *LeagueRewards) {
            if (rewards.LeagueGUID == leagueGUID) {
                return &rewards.Rewards;
            }
        }
    }
    if (!SeasonRewardsContainer || SeasonRewardsContainer->empty()) {
        return nullptr;
    }
    // The first season stands in for an unknown seasonId, so a null result means that the chosen
    // season has no entry for the league.
    const SeasonRewards* season = &SeasonRewardsContainer->front();
    for (const auto& candidate : *SeasonRewardsContainer) {
        if (candidate.SeasonId == seasonId) {
            season = &candidate;
            break;
        }
    }
    if (season->LeagueRewards) {
        for (const auto& rewards : *season->LeagueRewards) {
            if (rewards.LeagueGUID == leagueGUID) {
                return &rewards.Rewards;
            }
        }
    }
    return nullptr;
}

// Both bounds are included, so adjoining ranges must not share a bound: after 0 to 100, continue
// from 101, or a reward at 100 is returned twice. Rewards are copied in stored order, common ones
// first, without sorting by X.
std::vector<TrophyRoadRewardData> TrophyRoadServerData::GetRewardsRange(std::int32_t minRating, std::int32_t maxRating,
                                                                        std::string_view seasonId) const {
    std::vector<TrophyRoadRewardData> found;
    // The type needs its namespace here because the member LeagueRewards hides it inside the
    // class.
    const auto collect = [&](const NullableList<TrophyRoad::LeagueRewards>& list) {
        if (!list) {
            return;
        }
        for (const auto& league : *list) {
            if (!league.Rewards) {
                continue;
            }
            for (const auto& reward : *league.Rewards) {
                if (reward.X >= minRating && reward.X <= maxRating) {
                    found.push_back(reward);
                }
            }
        }
    };
    collect(LeagueRewards);
    if (SeasonRewardsContainer) {
        for (const auto& season : *SeasonRewardsContainer) {
            // An unknown season adds nothing here, whereas GetLeagueRewards falls back to the
            // first one.
            if (season.SeasonId == seasonId) {
                collect(season.LeagueRewards);
            }
        }
    }
    return found;
}

// An unknown id gets background 1, not 0, while the other two lookups fall back to their sprite 0.
// The reference is to the member, so it must not outlive this object.
const std::shared_ptr<Engine::Sprite>& TrophyRoadViewResources::GetBackgroundById(std::int32_t id) const {
    switch (id) {
    case 0:
        return Background_0;
    case 2:
        return Background_2;
    case 3:
        return Background_3;
    default:
        return Background_1;
    }
}

const std::shared_ptr<Engine::Sprite>& TrophyRoadViewResources::GetPlaceById(std::int32_t id) const {
    return id == 1 ? Place_1 : Place_0;
}

const std::shared_ptr<Engine::Sprite>& TrophyRoadViewResources::GetShadowById(std::int32_t id) const {
    switch (id) {
    case 1:
        return Shadow_1;
    case 2:
        return Shadow_2;
    case 3:
        return Shadow_3;
    case 4:
        return Shadow_4;
    default:
        return Shadow_0;
    }
}

} // namespace VT::DataContainers::TrophyRoad
