#pragma once

// The graphics panel: a preset slider, a frame-rate button, a screen-scale slider with its apply button and
// seven switches. Edits wait for the hide, except a chosen preset and an applied scale, which are stored at
// once. The hide reports each graphics preference that changed since the show, with what set it last.

#include "app/settings/GlobalGraphicsSettings.h"
#include "engine/core/Ref.h"
#include "menu/profile/ReactiveSettings.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Text;
}

namespace VT::MainMenuClasses::View::SettingsWindowClasses {

class GraphicsSettings : public ReactiveSettings {
public:
    struct GraphicPreset {
        float ScreenScale = 100.0F;
        int LodLevel = 0;
        bool Shadows = true;
        bool DynamicProps = true;
        bool AnimalsAndCritter = true;
        bool InterfaceAnimations = true;
        bool Ragdoll = true;
        bool EnhancedEffects = true;
        bool MiscEffects = true;
        bool ImprovedAiming = true;
        VerticalSynchronizationMode VerticalSync = VerticalSynchronizationMode::EveryFrame;
    };
    struct GraphicPreferences {
        GraphicPreset Values;
        int PresetIndex = 0;
    };
    enum class SetupType : std::int32_t { Manual = 0, Default = 1, Preset = 2, PPTOS = 3, PPTOS_RENEWAL = 4 };
    struct GraphicPreferencesSetupTypes {
        SetupType Shadows = SetupType::Manual;
        SetupType DynamicProps = SetupType::Manual;
        SetupType AnimalsAndCritter = SetupType::Manual;
        SetupType InterfaceAnimations = SetupType::Manual;
        SetupType EnhancedEffects = SetupType::Manual;
        SetupType MiscEffects = SetupType::Manual;
        SetupType ImprovedAiming = SetupType::Manual;
        SetupType ScreenScale = SetupType::Manual;
        SetupType GraphicPreset = SetupType::Manual;

        void SetAll(SetupType type);
    };

    static std::string_view SetupTypeText(SetupType type);
    // The five presets the client offers, from the weakest; the stored defaults 0, 2 and 4 index them.
    static std::vector<GraphicPreset> BuiltInPresets();

    Engine::Ref<Engine::Text> _fpsText;
    Engine::Ref<Engine::Slider> _screenScaleSlider;
    Engine::Ref<Engine::Slider> _presetSlider;
    Engine::Ref<CustomToggle> _shadowToggle;
    Engine::Ref<CustomToggle> _dynamicPropsToggle;
    Engine::Ref<CustomToggle> _animalsAndCritterToggle;
    Engine::Ref<CustomToggle> _interfaceAnimationsToggle;
    Engine::Ref<CustomToggle> _enhancedEffectsToggle;
    Engine::Ref<CustomToggle> _miscEffectsToggle;
    Engine::Ref<CustomToggle> _improvedAimingToggle;
    std::vector<GraphicPreset> _presets;
    // Tells the screen-scale controller a new scale; the assembly gives it, the platform owning that controller.
    std::function<void(float)> _changeScale;

    void InitValues();
    void OnShow() override;
    void OnHide() override;
    void UpdateScalingValue();
    void OnPresetsSliderChanged(float value);
    void SetPresets(int value);
    void ChangeFPS();
    void ScreenScaleChanged(float value);
    void OnScreenScaleApplyClicked();
    void SetDefaultValues();
    void ShadowsToggleChanged();
    void DynamicPropsToggleChanged();
    void AnimalsAndCritterToggleChanged();
    void InterfaceAnimationsChanged();
    void EnhancedEffectsToggleChanged();
    void MiscEffectsToggleChanged();
    void ImprovedAimingToggleChanged();

    float ScaleCoeff() const { return _scaleCoeff; }
    VerticalSynchronizationMode VSyncMode() const { return _vSyncMode; }
    const GraphicPreferencesSetupTypes& SetupTypes() const { return _graphicPreferencesSetupTypes; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowFps();
    void ApplyScale();
    void LogChanges() const;

    std::optional<GraphicPreferences> _oldGraphicPreferences;
    bool _initialized = false;
    float _scaleCoeff = 100.0F;
    VerticalSynchronizationMode _vSyncMode = VerticalSynchronizationMode::EveryFrame;
    GraphicPreferencesSetupTypes _graphicPreferencesSetupTypes;
    std::string _on = "on";
    std::string _off = "off";
    bool _listening = false;
};

} // namespace VT::MainMenuClasses::View::SettingsWindowClasses
