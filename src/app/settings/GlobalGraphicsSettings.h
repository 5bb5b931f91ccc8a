#pragma once

#include "app/settings/PlayerPrefSetting.h"
#include "engine/reflect/HandlerList.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace VT {

enum class VerticalSynchronizationMode : std::int32_t { EveryFrame = 0, EverySecondFrame = 1 };
enum class PresetQualityType : std::int32_t { Low = 0, Middle = 1, High = 2 };

// The graphics group of the local settings. The device's memory test on the first start fixes the preset
// quality, and that preset gives every other graphics default. The engine-wide settings (frame rate,
// shadow mode, quality level) are applied when the group is made and again on each real change.
class GlobalGraphicsSettings {
public:
    static constexpr float MIN_SCALING_COEFF = 50.0F;
    static constexpr float MAX_SCALING_COEFF = 100.0F;

    // The feature names a preset switches off.
    class PresetQualityData {
    public:
        static constexpr std::string_view SHADOWS = "shadow";
        static constexpr std::string_view DYNAMIC_PROP = "dynamicDrop";
        static constexpr std::string_view ANIMALS = "animals";
        static constexpr std::string_view MANABAR = "manabar";
        static constexpr std::string_view HUD = "hug";
        static constexpr std::string_view DEATH_EFFECT = "deathEffect";
        static constexpr std::string_view LEAVES = "leaves";
        static constexpr std::string_view BIRDS = "birds";
        static constexpr std::string_view SOUNDS = "sounds";

        // 1 while the feature stays on at that preset, 0 when the preset switches it off.
        static int GetPresetQualityValue(std::string_view key, PresetQualityType type);

    private:
        static const std::array<std::vector<std::string_view>, 3> _disablesKeys;
    };

    GlobalGraphicsSettings();

    // Memory (megabytes) below the weak-devices record's threshold; evaluated on every read.
    static bool IsWeakDevice();
    static bool IsBadIpadDevice() { return false; }
    static PresetQualityType DEFAULT_PRESET_QUALITY();

    int VerticalSynchronization() const { return _verticalSynchronization.Value(); }
    void VerticalSynchronization(int value) { _verticalSynchronization.Value(value); }
    int PresetQualityValue() const { return _presetQualityValue.Value(); }
    void PresetQualityValue(int value) { _presetQualityValue.Value(value); }
    bool ShadowQualityValue() const { return _shadowQualityValue.Value(); }
    void ShadowQualityValue(bool value) { _shadowQualityValue.Value(value); }
    int TextureQualityValue() const { return _textureQualityValue.Value(); }
    void TextureQualityValue(int value) { _textureQualityValue.Value(value); }
    float ScalingCoeff() const { return _scalingCoeff.Value(); }
    void ScalingCoeff(float value) { _scalingCoeff.Value(value); }
    int PostProcessValue() const { return _postProcessValue.Value(); }
    void PostProcessValue(int value) { _postProcessValue.Value(value); }
    bool DynamicProps() const { return _dynamicProps.Value(); }
    void DynamicProps(bool value) { _dynamicProps.Value(value); }
    bool AnimalsAndCritter() const { return _animalsAndCritter.Value(); }
    void AnimalsAndCritter(bool value) { _animalsAndCritter.Value(value); }
    bool InterfaceAnimations() const { return _interfaceAnimations.Value(); }
    void InterfaceAnimations(bool value) { _interfaceAnimations.Value(value); }
    bool RagDoll() const { return _ragDoll.Value(); }
    void RagDoll(bool value) { _ragDoll.Value(value); }
    bool EnhancedEffects() const { return _enhancedEffects.Value(); }
    void EnhancedEffects(bool value) { _enhancedEffects.Value(value); }
    bool MiscEffects() const { return _miscEffects.Value(); }
    void MiscEffects(bool value) { _miscEffects.Value(value); }
    bool ImprovedAiming() const { return _improvedAiming.Value(); }
    void ImprovedAiming(bool value) { _improvedAiming.Value(value); }
    int CurrentPreset() const { return _currentPreset.Value(); }
    void CurrentPreset(int value) { _currentPreset.Value(value); }

    Engine::Event<void(int oldValue, int newValue)> FPSRateChanged;
    Engine::Event<void(int oldValue, int newValue)> PresetQualityValueChanged;
    Engine::Event<void(float oldValue, float newValue)> ScalingCoeffChanged;

    // Every setting but the preset quality back to the defaults computed when the group was made.
    void ResetToDefault();

    static void SetFrameRate(int vSyncMode);
    static void SetShadowQuality(bool shadowQualityValue);
    // Applied (expensively) only when it differs from the engine's level; never outside 0..2.
    static void SetQualityLevel(int qualityLevel);
    static void SetMaxLodLevel(int lodLevel);
    static VerticalSynchronizationMode GetDefaultVSync();
    static int GetDefaultQualityLevel() { return 2; }
    static float GetDefaultScalingCoeff(int qualityValue);
    int GetPresetQualityValue(std::string_view key) const;

private:
    IntSetting _verticalSynchronization;
    IntSetting _presetQualityValue;
    // Read right after the preset quality loaded: the source of every default below.
    int _loadedPreset;
    BoolSetting _shadowQualityValue;
    IntSetting _textureQualityValue;
    FloatSetting _scalingCoeff;
    IntSetting _postProcessValue;
    BoolSetting _dynamicProps;
    BoolSetting _animalsAndCritter;
    BoolSetting _interfaceAnimations;
    BoolSetting _ragDoll;
    BoolSetting _enhancedEffects;
    BoolSetting _miscEffects;
    BoolSetting _improvedAiming;
    IntSetting _currentPreset;
};

} // namespace VT
