#pragma once

#include "core/observables/ReadOnlyObservable.h"
#include "data/profile/LeagueData.h"
#include "engine/reflect/Reflect.h"
#include "profile/model/ACachedModel.h"
#include "profile/model/ObservedMembers.h"

#include <cstdint>
#include <string>
#include <utility>

namespace VT {

// The profile's league position, with the trophy road questions asked of it. League numbers index the
// trophy road's leagues without the tutorial league. A number or stage that the road does not have is a data
// error: it is logged and answered with empty text, 0 or (0, 0), never read out of range.
class LeagueModel : public ACachedModel<DataContainers::ILeagueData>, public ObservedMembers<LeagueModel> {
    VT_REFLECTABLE(LeagueModel);

public:
    std::string GUID;
    std::string Id;
    std::int32_t MaxLeagueNumber = 0;
    std::int32_t MaxLeagueStageId = 0;

    ReadOnlyObservable<std::int32_t>& Number() { return _number; }
    const ReadOnlyObservable<std::int32_t>& Number() const { return _number; }
    ReadOnlyObservable<std::int32_t>& StageId() { return _stageId; }
    const ReadOnlyObservable<std::int32_t>& StageId() const { return _stageId; }

    // The localization name id of the league's metadata; empty when there is none.
    std::string GetLeagueNameId() const;
    std::string GetLeagueGUID() const;
    // The next league's GUID; the top league answers itself.
    std::string GetNextLeagueGUID() const;
    std::int32_t GetGlobalStageId() const { return GlobalStageId(_number.Value(), _stageId.Value()); }
    // The rating bounds (X1, X2) of the stage, the stage clamped to the league's stages.
    std::pair<std::int32_t, std::int32_t> GetStageRange() const;

    // stageId + number * the stage count of the first league; without leagues (logged) the count is 0.
    static std::int32_t GlobalStageId(std::int32_t number, std::int32_t stageId);

protected:
    void UpdateFromData(const DataContainers::ILeagueData& data) override;

private:
    ObservedProperty<std::int32_t> _number{0};
    ObservedProperty<std::int32_t> _stageId{0};
};

} // namespace VT
