/*
 * Holds the lookups of the map records: display data by map identifier, intensity pairs by circle
 * number, and a sound setting by match mode. They read the loaded fields and change nothing; a
 * miss gives null, an empty list or the FFA setting.
 */
#include "data/records/MapRecords.h"

#include "core/util/StringExtensions.h"
#include "data/records/GameModeRecords.h"
#include "data/records/RecordRegistration.h"
#include "engine/render/Sprite.h"

namespace VT::DataContainers {

VT_DESCRIBE(MapData) {
    VT_FIELD(Id);
    VT_FIELD(LocalizationKey);
    VT_FIELD(MatchHistoryColor);
}

VT_DESCRIBE(MapViewData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(Maps);
}
VT_DATA_ASSET(MapViewData);

const MapData* MapViewData::GetById(std::string_view id) const {
    for (const MapData& map : Maps) {
        // True means a match here, unlike C's strcmp, and the first matching map wins.
        if (StringExtensions::strcmpic(map.Id, id)) {
            return &map;
        }
    }
    return nullptr;
}

VT_DESCRIBE(IntensityOption) {
    VT_FIELD(Circle);
    VT_FIELD(RemainTime);
    VT_FIELD(Intensity);
}

VT_DESCRIBE(IntensityByCircle) {
    VT_FIELD(OvertimeCircle);
    VT_FIELD(OvertimeDelay);
    VT_FIELD(Options);
}

// Pairs are (RemainTime, Intensity) in the order of Options, unsorted: with options for circles 1,
// 2 and 1, asking for 1 gives the first and third.
std::vector<std::pair<float, float>> IntensityByCircle::GetIntensity(std::int32_t circle) const {
    std::vector<std::pair<float, float>> pairs;
    if (Options) {
        for (const IntensityOption& option : *Options) {
            if (option.Circle == circle) {
                pairs.emplace_back(option.RemainTime, option.Intensity);
            }
        }
    }
    return pairs;
}

VT_DESCRIBE(MapSoundData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(BattleMusic);
    VT_FIELD(PlayerBurnSound);
    VT_FIELD(DamageZoneDecreasingSound);
    VT_FIELD(AmbientSound);
    VT_VIEW_FIELD(SoundMap);
    VT_FIELD(Offset);
    VT_FIELD(SoundMapScaleParam);
    VT_FIELD(EventOnStepRedPixel);
    VT_FIELD(EventOnStepGreenPixel);
    VT_FIELD(EventOnStepBluePixel);
    VT_FIELD(EventOnStepRespawn);
    VT_FIELD(Rain);
    VT_FIELD(FFA);
    VT_FIELD(TEAM);
    VT_FIELD(DUEL);
}
VT_DATA_ASSET(MapSoundData);

// Only 7 picks DUEL and only 1 picks TEAM; other numbers, such as 0 or 8, get FFA. The reference
// is to the member, so it must not outlive the record.
const std::shared_ptr<IntensityByCircle>& MapSoundData::ByMode(std::int32_t mode) const {
    if (mode == VT::GameModeType::Duel) {
        return DUEL;
    }
    return mode == VT::GameModeType::Team ? TEAM : FFA;
}

} // namespace VT::DataContainers
