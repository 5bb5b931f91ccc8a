/*
 * Describes the league position and season records to the reflection system, naming each member
 * once.
 */
#include "data/profile/LeagueData.h"

#include "engine/reflect/TypeBuilder.h"

namespace VT::DataContainers {

VT_DESCRIBE(LeagueData) {
    VT_FIELD(GUID);
    VT_FIELD(Id);
    VT_FIELD(MaxLeagueNumber);
    VT_FIELD(MaxLeagueStageId);
    VT_FIELD(Number);
    VT_FIELD(StageId);
}

// The JSON keys start in lower case, unlike the member names, so the strings here and not the
// members decide the stored spelling.
VT_DESCRIBE(SeasonData) {
    VT_FIELD(Id).JsonName("id");
    VT_FIELD(LastAcquiredRewardRating).JsonName("lastAcquiredRewardRating");
    VT_FIELD(RatingAtEndOfSeason).JsonName("ratingAtEndOfSeason");
}

} // namespace VT::DataContainers
