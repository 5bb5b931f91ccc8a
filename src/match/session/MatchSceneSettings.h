#pragma once

// The device settings the match scene applies on a client when it starts: multi-touch for the twin
// joysticks, the directional lights' shadows, and what each graphics preset switches off.

#include "app/settings/GlobalGraphicsSettings.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
}

namespace VT {

class GameplayMultitouchEnabler : public Engine::MonoBehaviour {
protected:
    void Start() override;
    // The space bar logs the current flag.
    void Update() override;
};

// Soft shadows for the directional lights when "ShadowQuality" is 1 or absent, none otherwise.
class GameplayShadows : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view ShadowQualityKey = "ShadowQuality";

protected:
    void Start() override;
};

// Switches off the objects listed for the device's preset; never switches anything on.
class QualityPresetSettings : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view PresetQualityKey = "PresetQuality";

    std::vector<Engine::Ref<Engine::GameObject>> _lowList;
    std::vector<Engine::Ref<Engine::GameObject>> _middleList;
    std::vector<Engine::Ref<Engine::GameObject>> _hihgList;

    // The stored preset; Middle before the graphics settings first stored one.
    static std::int32_t PresetQualityValue();

protected:
    void Start() override;
};

} // namespace VT
