/*
 * Loads the stored graphics choices, supplies their defaults and passes the effective values on to
 * the engine. The preset is read early, because its value at load time decides most of the other
 * defaults, while the frame rate mode and the preset's own default come from the memory test.
 * Later changes come back through handlers, which call the static setters or raise the public
 * events. A separate table answers whether a named feature stays on at a given preset.
 */
#include "app/settings/GlobalGraphicsSettings.h"

#include "core/preferences/PreferencesKeys.h"
#include "data/balance/BalanceRecords.h"
#include "data/balance/BalanceRegistryData.h"
#include "engine/core/Application.h"
#include "engine/core/QualitySettings.h"

#include <algorithm>

namespace VT {

// Indexed by the numeric value of PresetQualityType, so the rows must stay in the order Low,
// Middle, High. A key missing from a row stays on: at Middle, "birds" gives 1 and "animals" gives
// 0.
const std::array<std::vector<std::string_view>, 3> GlobalGraphicsSettings::PresetQualityData::_disablesKeys = {
    std::vector<std::string_view>{SHADOWS, DYNAMIC_PROP, ANIMALS, MANABAR, HUD, DEATH_EFFECT, LEAVES, BIRDS, SOUNDS},
    std::vector<std::string_view>{SHADOWS, DYNAMIC_PROP, ANIMALS},
    std::vector<std::string_view>{},
};

int GlobalGraphicsSettings::PresetQualityData::GetPresetQualityValue(std::string_view key, PresetQualityType type) {
    const auto index = static_cast<std::size_t>(type);
    // The cast turns a negative preset into a huge index, so this one test covers both ends. An
    // unknown preset switches nothing off.
    if (index >= _disablesKeys.size()) {
        return 1;
    }
    const auto& off = _disablesKeys[index];
    return std::find(off.begin(), off.end(), key) == off.end() ? 1 : 0;
}

namespace {
using Keys = PreferencesKeys;
} // namespace

// Members are initialised in the order the header declares them, so _loadedPreset has to stay
// behind _presetQualityValue and ahead of the settings that use it. With preset 1, ragdolls and
// improved aiming default to on, shadows and animals to off, scaling to 75 and the current preset
// to 2. Handlers that capture this need the object to stay at its address.
GlobalGraphicsSettings::GlobalGraphicsSettings()
    : _verticalSynchronization(Keys::VERTICALSYNC_KEY, static_cast<int>(GetDefaultVSync()), {},
                               [this](int oldValue, int newValue) {
                                   SetFrameRate(newValue);
                                   FPSRateChanged.Invoke(oldValue, newValue);
                               }),
      _presetQualityValue(Keys::PRESET_QUALITY_KEY, static_cast<int>(DEFAULT_PRESET_QUALITY()), {},
                          [this](int oldValue, int newValue) { PresetQualityValueChanged.Invoke(oldValue, newValue); }),
      _loadedPreset(_presetQualityValue.Value()),
      _shadowQualityValue(Keys::SHADOW_QUALITY_KEY, _loadedPreset > 1, {},
                          [](bool, bool newValue) { SetShadowQuality(newValue); }),
      _textureQualityValue(Keys::TEXTURE_QUALITY_KEY, GetDefaultQualityLevel(), {},
                           [](int, int newValue) { SetQualityLevel(newValue); }),
      _scalingCoeff(Keys::SCALING_COEFF_KEY, GetDefaultScalingCoeff(_loadedPreset), {},
                    [this](float oldValue, float newValue) { ScalingCoeffChanged.Invoke(oldValue, newValue); }),
      _postProcessValue(Keys::POSTPROCESS_ENABLED_KEY, 0), _dynamicProps(Keys::DYNAMIC_PROPS_KEY, _loadedPreset > 1),
      _animalsAndCritter(Keys::ANIMALS_AND_CRITTER_KEY, _loadedPreset > 1),
      _interfaceAnimations(Keys::INTERFACE_ANIMATIONS_KEY, _loadedPreset > 0),
      _ragDoll(Keys::RAGDOLL_KEY, _loadedPreset > 0),
      _enhancedEffects(Keys::ENHANCED_EFFECTS_KEY, _loadedPreset > 0, {},
                       [](bool, bool newValue) { SetMaxLodLevel(newValue ? 0 : 1); }),
      _miscEffects(Keys::MISC_EFFECTS_KEY, _loadedPreset > 0),
      _improvedAiming(Keys::IMPROVED_AIMING_KEY, _loadedPreset > 0),
      _currentPreset(Keys::CURRENT_PRESET_KEY, 2 * _loadedPreset) {
    // Pushes the loaded values to the engine; the handlers above serve later changes.
    SetFrameRate(VerticalSynchronization());
    SetShadowQuality(ShadowQualityValue());
    SetQualityLevel(TextureQualityValue());
}

bool GlobalGraphicsSettings::IsWeakDevice() {
    auto record = BalanceRegistryData::WeakDevicesServerData();
    // Without a record the device does not count as weak, nor does one whose memory equals the
    // threshold.
    return record && Engine::SystemInfo::systemMemorySize() < record->AndroidWeakDeviceSystemMemorySize;
}

PresetQualityType GlobalGraphicsSettings::DEFAULT_PRESET_QUALITY() {
    return IsWeakDevice() ? PresetQualityType::Low : PresetQualityType::Middle;
}

// Defaults are not recomputed after a preset change: if the group was made at preset 1 and the
// preset is then set to 2, scaling still returns to 75.
void GlobalGraphicsSettings::ResetToDefault() {
    _verticalSynchronization.Default();
    _shadowQualityValue.Default();
    _textureQualityValue.Default();
    _scalingCoeff.Default();
    _postProcessValue.Default();
    _dynamicProps.Default();
    _animalsAndCritter.Default();
    _interfaceAnimations.Default();
    _ragDoll.Default();
    _enhancedEffects.Default();
    _improvedAiming.Default();
    _miscEffects.Default();
    _currentPreset.Default();
}

void GlobalGraphicsSettings::SetFrameRate(int vSyncMode) {
    // EveryFrame (0) gives 60 and any other value gives 30, so a weak device defaults to 30.
    Engine::Application::targetFrameRate = vSyncMode != 0 ? 30 : 60;
}

void GlobalGraphicsSettings::SetShadowQuality(bool shadowQualityValue) {
    // A weak device gets no shadows even when the setting is on; the stored choice is not altered.
    Engine::QualitySettings::setShadows(shadowQualityValue && !IsWeakDevice() ? Engine::ShadowQuality::All
                                                                              : Engine::ShadowQuality::Disable);
}

void GlobalGraphicsSettings::SetQualityLevel(int qualityLevel) {
    if (qualityLevel == Engine::QualitySettings::GetQualityLevel()) {
        return;
    }
    // A request for 7 is applied as 2, and one for -1 as 0.
    Engine::QualitySettings::SetQualityLevel(std::clamp(qualityLevel, 0, 2), true);
}

void GlobalGraphicsSettings::SetMaxLodLevel(int lodLevel) {
    Engine::QualitySettings::setMaximumLODLevel(lodLevel);
}

VerticalSynchronizationMode GlobalGraphicsSettings::GetDefaultVSync() {
    return IsWeakDevice() ? VerticalSynchronizationMode::EverySecondFrame : VerticalSynchronizationMode::EveryFrame;
}

float GlobalGraphicsSettings::GetDefaultScalingCoeff(int qualityValue) {
    switch (qualityValue) {
    case 0:
        return 50.0F;
    case 1:
        return 75.0F;
    // Everything except 0 and 1 lands here, negative values included.
    default:
        return 100.0F;
    }
}

int GlobalGraphicsSettings::GetPresetQualityValue(std::string_view key) const {
    // Uses the preset as it is now, not _loadedPreset, so the answer follows a change.
    return PresetQualityData::GetPresetQualityValue(key, static_cast<PresetQualityType>(PresetQualityValue()));
}

} // namespace VT
