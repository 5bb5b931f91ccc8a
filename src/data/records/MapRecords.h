#pragma once

// The maps: identifiers, names and colours, and the sound settings of each arena.

#include "data/profile/RecordView.h"
#include "engine/json/DataAsset.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class Sprite;
}

namespace VT::DataContainers {

class MapData {
    VT_REFLECTABLE(MapData);

public:
    std::string Id;
    // Localization id of the map's name.
    std::string LocalizationKey;
    Engine::Color MatchHistoryColor;
};

class MapViewData : public Engine::DataAsset {
    VT_REFLECTABLE(MapViewData);

public:
    std::vector<MapData> Maps;

    // The first map whose identifier equals the id ignoring case; null when none does.
    const MapData* GetById(std::string_view id) const;
};

class IntensityOption {
    VT_REFLECTABLE(IntensityOption);

public:
    // Circle number.
    std::int32_t Circle = 0;
    float RemainTime = 0;
    float Intensity = 0;
};

// A music intensity plan of one mode.
class IntensityByCircle {
    VT_REFLECTABLE(IntensityByCircle);

public:
    std::int32_t OvertimeCircle = 0;
    std::int32_t OvertimeDelay = 0;
    NullableList<IntensityOption> Options;

    // The (remaining time, intensity) pairs of the options of that circle, in list order.
    std::vector<std::pair<float, float>> GetIntensity(std::int32_t circle) const;
};

// The sound settings of one arena.
class MapSoundData : public Engine::DataAsset {
    VT_REFLECTABLE(MapSoundData);

public:
    std::string BattleMusic;
    std::string PlayerBurnSound;
    std::string DamageZoneDecreasingSound;
    std::string AmbientSound;
    // Pixel colours mark step-sound zones.
    std::shared_ptr<Engine::Sprite> SoundMap;
    Engine::Vector3 Offset;
    float SoundMapScaleParam = 46;
    std::string EventOnStepRedPixel;
    std::string EventOnStepGreenPixel;
    std::string EventOnStepBluePixel;
    std::string EventOnStepRespawn;
    float Rain = 0;
    std::shared_ptr<IntensityByCircle> FFA;
    std::shared_ptr<IntensityByCircle> TEAM;
    std::shared_ptr<IntensityByCircle> DUEL;

    // DUEL for mode 7, TEAM for mode 1, FFA for every other mode (the other duel modes included).
    const std::shared_ptr<IntensityByCircle>& ByMode(std::int32_t mode) const;
};

} // namespace VT::DataContainers
