#pragma once

#include "core/observables/ReadOnlyObservable.h"
#include "data/profile/LeagueData.h"
#include "engine/reflect/Reflect.h"
#include "profile/model/ACachedModel.h"
#include "profile/model/ObservedMembers.h"

#include <cstdint>
#include <string>

namespace VT {

// The profile's league position.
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


protected:
    void UpdateFromData(const DataContainers::ILeagueData& data) override;

private:
    ObservedProperty<std::int32_t> _number{0};
    ObservedProperty<std::int32_t> _stageId{0};
};

} // namespace VT
