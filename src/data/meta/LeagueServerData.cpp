/*
 * Finds the league and stage that hold a rating by walking a table of leagues, each with its own
 * list of stages, and picks the menu artwork for a league by name or by position. Most rating
 * look-ups run through FindStage, which yields the league, the stage within it and a stage number
 * counted across the whole table; the static overloads take a table and the member overloads pass
 * in their own. Missing lists are read as empty ones, so the look-ups need no null checks. The
 * number of the last stage in a league is the exception: it depends on the trophy road record in
 * the registry, not on this table.
 */
#include "data/meta/LeagueServerData.h"

#include "core/util/KLogger.h"
#include "data/json/DataAssets.h"
#include "data/localization/Localization.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/MetaText.h"
#include "engine/math/Gradient.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"

#include <algorithm>

namespace VT::DataContainers {

VT_DESCRIBE(LeagueStage) {
    VT_FIELD(GUID);
    VT_FIELD(x1);
    VT_FIELD(x2);
}

VT_DESCRIBE(LeagueBalance) {
    VT_FIELD(GUID);
    VT_FIELD(NameId);
    VT_FIELD(Color).JsonIgnore().MergeIgnore();
    VT_FIELD(StageList);
}

VT_DESCRIBE(LeagueServerData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(GUID);
    VT_FIELD(fallDelta);
    VT_FIELD(LeagueList);
}
VT_DATA_ASSET(LeagueServerData);

// The sprites here, and the sprites and gradients of LeagueMedia below, are left out of both JSON
// and merging, while sizes, flags, colours and names take part in them.
VT_DESCRIBE(UILeagueData::StageMedia) {
    VT_FIELD(GUID);
    VT_FIELD(OrbSize);
    VT_FIELD(ShardSprite).JsonIgnore().MergeIgnore();
    VT_FIELD(MiniSprite).JsonIgnore().MergeIgnore();
}

VT_DESCRIBE(UILeagueData::LeagueMedia) {
    VT_FIELD(GUID);
    VT_FIELD(Legendary);
    VT_FIELD(Master);
    VT_FIELD(GemColor);
    VT_FIELD(BackColor);
    VT_FIELD(FrameColor);
    VT_FIELD(BlastGradient).JsonIgnore().MergeIgnore();
    VT_FIELD(PromotionGradient).JsonIgnore().MergeIgnore();
    VT_FIELD(ServerNameID);
    VT_FIELD(Star).JsonIgnore().MergeIgnore();
    VT_FIELD(FrameFront).JsonIgnore().MergeIgnore();
    VT_FIELD(FrameBack).JsonIgnore().MergeIgnore();
    VT_FIELD(Orb).JsonIgnore().MergeIgnore();
    VT_FIELD(Stages);
    VT_FIELD(Glow).JsonIgnore().MergeIgnore();
    VT_FIELD(Spikes).JsonIgnore().MergeIgnore();
    VT_FIELD(LongSpikes).JsonIgnore().MergeIgnore();
    VT_FIELD(SideStripes).JsonIgnore().MergeIgnore();
    VT_FIELD(Stripe).JsonIgnore().MergeIgnore();
    VT_FIELD(SuperStripe).JsonIgnore().MergeIgnore();
}

VT_DESCRIBE(UILeagueData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(GUID);
    VT_FIELD(LeagueList);
}
VT_DATA_ASSET(UILeagueData);

namespace {

// The empty list is static because a reference to it is returned and must outlive the call.
const std::vector<LeagueStage>& StagesOf(const LeagueBalance& league) {
    static const std::vector<LeagueStage> none;
    return league.StageList ? *league.StageList : none;
}

const std::vector<LeagueBalance>& LeaguesOf(const LeagueServerData& data) {
    static const std::vector<LeagueBalance> none;
    return data.LeagueList ? *data.LeagueList : none;
}

bool Holds(const LeagueStage& stage, std::uint64_t rating) {
    return stage.x1 <= rating && rating <= stage.x2;
}

// The defaults of -1 mean that no stage holds the rating; callers test for them or shift them to
// 0.
struct Hit {
    std::int32_t League = -1;
    std::int32_t Stage = -1;
    std::int32_t GlobalStage = -1;
};

// The first match in table order wins. As both bounds are included, a rating of 100 with stages 0
// to 100 and 100 to 200 lands in the earlier one. GlobalStage keeps counting across leagues: with
// three stages in each, the second stage of the second league gives {1, 1, 4}.
Hit FindStage(const std::vector<LeagueBalance>& leagues, std::uint64_t rating) {
    std::int32_t global = 0;
    for (std::size_t i = 0; i < leagues.size(); ++i) {
        const auto& stages = StagesOf(leagues[i]);
        for (std::size_t j = 0; j < stages.size(); ++j, ++global) {
            if (Holds(stages[j], rating)) {
                return {static_cast<std::int32_t>(i), static_cast<std::int32_t>(j), global};
            }
        }
    }
    return {};
}

} // namespace

std::pair<std::int32_t, std::int32_t> LeagueBalance::GetRatingRange() const {
    const auto& stages = StagesOf(*this);
    if (stages.empty()) {
        return {0, 0};
    }
    // Takes the outer bounds from the list's ends without searching, so the stages must be stored
    // in ascending rating order.
    return {static_cast<std::int32_t>(stages.front().x1), static_cast<std::int32_t>(stages.back().x2)};
}

std::string LeagueBalance::GetLocalizedName() const {
    return Localization::GetText("UI_LEAGUE_LEAGUE_TXT_" + Detail::ToUpperAscii(NameId));
}

TrophyRoad::League LeagueServerData::GetLeague(const std::vector<LeagueBalance>& leagues, std::uint64_t rating) {
    const Hit hit = FindStage(leagues, rating);
    return hit.League >= 0 ? TrophyRoad::League(hit.League, hit.Stage) : TrophyRoad::League(0, 0);
}

std::int32_t LeagueServerData::GetLeagueIndex(const std::vector<LeagueBalance>& leagues, std::uint64_t rating) {
    // Counts from 1 across all leagues, so the hit {1, 1, 4} gives 5, and a rating on no stage
    // gives -1 + 1 = 0.
    return FindStage(leagues, rating).GlobalStage + 1;
}

std::int32_t LeagueServerData::GetLeagueID(const std::vector<LeagueBalance>& leagues, std::uint64_t rating) {
    return GetLeague(leagues, rating).Id;
}

// Walks the table itself because its fallback differs from FindStage's: a rating that no stage
// holds ends at the last stage of the last league and returns that stage's index, 2 if the league
// has three. The result is 0 when the table is empty or when nothing matched and the last league
// has no stages.
std::int32_t LeagueServerData::GetStageID(const std::vector<LeagueBalance>& leagues, std::uint64_t rating) {
    for (std::size_t i = 0; i < leagues.size(); ++i) {
        const auto& stages = StagesOf(leagues[i]);
        const bool last = i + 1 == leagues.size();
        for (std::size_t j = 0; j < stages.size(); ++j) {
            if (Holds(stages[j], rating) || (last && j + 1 == stages.size())) {
                return static_cast<std::int32_t>(j);
            }
        }
    }
    return 0;
}

// With no league list the static overload sees an empty table and answers league 0, stage 0.
TrophyRoad::League LeagueServerData::GetLeague(std::uint64_t rating) const {
    return GetLeague(LeaguesOf(*this), rating);
}

std::int32_t LeagueServerData::GetLeagueIndex(std::uint64_t rating) const {
    return GetLeagueIndex(LeaguesOf(*this), rating);
}

std::int32_t LeagueServerData::GetLeagueID(std::uint64_t rating) const {
    return GetLeagueID(LeaguesOf(*this), rating);
}

std::int32_t LeagueServerData::GetStageID(std::uint64_t rating) const {
    return GetStageID(LeaguesOf(*this), rating);
}

// The stage id counts from 0 within the given league, not across the table.
std::optional<TrophyRoad::League> LeagueServerData::GetLeague(std::int32_t number, std::int32_t stageId) const {
    const auto& leagues = LeaguesOf(*this);
    if (number < 0 || static_cast<std::size_t>(number) >= leagues.size()) {
        return std::nullopt;
    }
    const auto& stages = StagesOf(leagues[static_cast<std::size_t>(number)]);
    if (stageId < 0 || static_cast<std::size_t>(stageId) >= stages.size()) {
        return std::nullopt;
    }
    return TrophyRoad::League(number, stageId);
}

LeagueBalance LeagueServerData::GetLeagueBalance(std::int32_t id) const {
    const auto& leagues = LeaguesOf(*this);
    // Must come before the clamp: an empty table would make the upper bound -1, below the lower
    // bound 0, which std::clamp does not allow.
    if (leagues.empty()) {
        return {};
    }
    const auto last = static_cast<std::int32_t>(leagues.size()) - 1;
    return leagues[static_cast<std::size_t>(std::clamp(id, 0, last))];
}

// Expects a stage number counted from 0 across the table. With three stages per league, 4 fails
// the first range (0 to 2), fits the second (3 to 5) and becomes stage 4 - 3 = 1 of the second
// league. A league without stages spans an empty range and is passed over; a negative number fits
// nowhere.
TrophyRoad::LeagueAndStage LeagueServerData::GetLeagueAndStage(std::int32_t stageId) const {
    std::int32_t before = 0;
    for (const auto& league : LeaguesOf(*this)) {
        const auto count = static_cast<std::int32_t>(StagesOf(league).size());
        if (stageId >= before && stageId < before + count) {
            TrophyRoad::LeagueAndStage result;
            result.LeagueName = league.NameId;
            result.StageID = stageId - before;
            return result;
        }
        before += count;
    }
    return {};
}

// The pointer refers into LeagueList, so it holds only while that list is left unchanged.
const LeagueBalance* LeagueServerData::GetLastLeague() const {
    const auto& leagues = LeaguesOf(*this);
    return leagues.empty() ? nullptr : &leagues.back();
}

// Gives -1 for an empty table.
std::int32_t LeagueServerData::GetLastLeagueID() const {
    return static_cast<std::int32_t>(LeaguesOf(*this).size()) - 1;
}

// The arithmetic matches stage numbers counted from 0 with three stages per league and one in the
// last: if the last league is 5, league 4 gives 14 and league 5 gives 15. Without a trophy road
// record the last league is taken as -1, so ids from 0 up use the three-stage form.
std::int32_t LeagueServerData::GetLastStageID(std::int32_t leagueId) const {
    const auto road = MetaRegistryData::TrophyRoadServerData();
    const std::int32_t lastLeague = road ? road->GetLastLeagueID() : -1;
    return leagueId == lastLeague ? leagueId * 3 : leagueId * 3 + 2;
}

// Names are compared exactly, including case. The result points into LeagueList, and callers still
// have to handle null, since the fallback needs at least one entry.
const UILeagueData::LeagueMedia* UILeagueData::GetLeagueMedia(std::string_view leagueNameId) const {
    if (LeagueList) {
        for (const auto& media : *LeagueList) {
            if (media.ServerNameID == leagueNameId) {
                return &media;
            }
        }
    }
    KLogger::LogError("Icons for " + std::string(leagueNameId) + " league not found in ClientData");
    return LeagueList && !LeagueList->empty() ? &LeagueList->front() : nullptr;
}

// The id is the position in the list, so the order of the entries matters here; unlike the look-up
// by name, a miss is not logged and has no substitute entry.
const UILeagueData::LeagueMedia* UILeagueData::GetLeagueMedia(std::int32_t id) const {
    if (!LeagueList || id < 0 || static_cast<std::size_t>(id) >= LeagueList->size()) {
        return nullptr;
    }
    return &(*LeagueList)[static_cast<std::size_t>(id)];
}

} // namespace VT::DataContainers
