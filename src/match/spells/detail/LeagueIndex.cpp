/*
 * Asks the registry for the road on each call, so no road or index is kept here.
 */
#include "match/spells/detail/LeagueIndex.h"

#include "data/meta/MetaRegistryData.h"
#include "data/meta/TrophyRoadServerData.h"

namespace VT::Gameplay::Abilities::Detail {

std::int32_t LeagueIndexOf(std::int32_t rating) {
    auto road = MetaRegistryData::TrophyRoadServerData();
    return road ? road->GetLeagueIndex(rating) : 0;
}

} // namespace VT::Gameplay::Abilities::Detail
