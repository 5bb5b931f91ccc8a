/*
 * Holds the league position and the past seasons as plain value records, each behind a read-only
 * interface whose getters return the fields. ProfileData keeps one optional LeagueData and a
 * vector of SeasonData and hands them out through these interfaces. A string getter returns a
 * reference to the record's own member, so the reference lasts no longer than the record.
 */
#pragma once

// The profile's league position and season history.

#include "data/profile/RecordView.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <string>

namespace VT::DataContainers {

class ILeagueData {
public:
    virtual ~ILeagueData() = default;
    VT_VIEW(const std::string&, GUID);
    VT_VIEW(const std::string&, Id);
    VT_VIEW(std::int32_t, MaxLeagueNumber);
    VT_VIEW(std::int32_t, MaxLeagueStageId);
    VT_VIEW(std::int32_t, Number);
    VT_VIEW(std::int32_t, StageId);
};

// The player's league position.
class LeagueData : public ILeagueData {
    VT_REFLECTABLE(LeagueData);

public:
    std::string GUID;
    std::string Id;
    std::int32_t MaxLeagueNumber = 0;
    std::int32_t MaxLeagueStageId = 0;
    std::int32_t Number = 0;
    std::int32_t StageId = 0;

    // VT_VIEW_OF implements the interface getter of the same name from the field. A new field
    // therefore needs its member, its VT_VIEW, a line here and its VT_FIELD entry.
    VT_VIEW_OF(GUID)
    VT_VIEW_OF(Id)
    VT_VIEW_OF(MaxLeagueNumber)
    VT_VIEW_OF(MaxLeagueStageId)
    VT_VIEW_OF(Number)
    VT_VIEW_OF(StageId)
};

class ISeasonData {
public:
    virtual ~ISeasonData() = default;
    VT_VIEW(const std::string&, Id);
    VT_VIEW(std::int32_t, LastAcquiredRewardRating);
    VT_VIEW(std::int32_t, RatingAtEndOfSeason);
};

// One season in the history.
class SeasonData : public ISeasonData {
    VT_REFLECTABLE(SeasonData);

public:
    std::string Id;
    std::int32_t LastAcquiredRewardRating = 0;
    std::int32_t RatingAtEndOfSeason = 0;

    VT_VIEW_OF(Id)
    VT_VIEW_OF(LastAcquiredRewardRating)
    VT_VIEW_OF(RatingAtEndOfSeason)
};

} // namespace VT::DataContainers
