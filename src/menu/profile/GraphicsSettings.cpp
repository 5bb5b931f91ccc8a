/*
 * Moves graphics settings between three places: the stored global settings, the panel's controls
 * and the edited values kept in this object. InitValues fills the controls from the store, and
 * OnHide writes the switches, the frame rate and the preset index back. Choosing a preset or
 * applying a scale goes through ApplyScale, which stores the scale straight away. Beside the
 * values runs a set of setup types that remembers what last set each preference. OnShow must take
 * its snapshot before any edit, because LogChanges finds the changes by comparing that snapshot
 * with the store after OnHide has written to it.
 */
#include "menu/profile/GraphicsSettings.h"

#include "app/settings/GlobalSettings.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/profile/CustomToggle.h"
#include "menu/profile/PreferenceEvent.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace VT::MainMenuClasses::View::SettingsWindowClasses {

namespace {

// SliderOf divides by this span, so the two limits must differ.
constexpr float ScaleSpan = GlobalGraphicsSettings::MAX_SCALING_COEFF - GlobalGraphicsSettings::MIN_SCALING_COEFF;

// Gives null while there is no GlobalSettings instance, so each caller tests the result before
// using it.
GlobalGraphicsSettings* Graphics() {
    GlobalSettings* settings = GlobalSettings::Instance();
    return settings ? &settings->GraphicsSettings() : nullptr;
}

// Maps a scale linearly to the slider's range, the lower limit to 0 and the upper to 1;
// ScreenScaleChanged is the inverse. Nothing is clamped here, so a scale outside the limits gives
// a position outside 0 to 1.
float SliderOf(float scale) {
    return (scale - GlobalGraphicsSettings::MIN_SCALING_COEFF) / ScaleSpan;
}

// Up to seven significant digits without trailing zeros: 62.5 becomes "62.5" and 100 becomes
// "100". The longest result of this format fits well within the 32 characters.
std::string NumberText(float value) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.7g", static_cast<double>(value));
    return text.data();
}

// The stored values the change log compares.
GraphicsSettings::GraphicPreferences Snapshot(const GlobalGraphicsSettings& graphics) {
    // LodLevel and Ragdoll keep their struct defaults here, and LogChanges does not compare them.
    // A new preference to be reported needs a line both here and there.
    GraphicsSettings::GraphicPreferences preferences;
    preferences.PresetIndex = graphics.CurrentPreset();
    GraphicsSettings::GraphicPreset& values = preferences.Values;
    values.Shadows = graphics.ShadowQualityValue();
    values.VerticalSync = static_cast<VerticalSynchronizationMode>(graphics.VerticalSynchronization());
    values.DynamicProps = graphics.DynamicProps();
    values.EnhancedEffects = graphics.EnhancedEffects();
    values.InterfaceAnimations = graphics.InterfaceAnimations();
    values.MiscEffects = graphics.MiscEffects();
    values.ImprovedAiming = graphics.ImprovedAiming();
    values.AnimalsAndCritter = graphics.AnimalsAndCritter();
    values.ScreenScale = graphics.ScalingCoeff();
    return preferences;
}

// Takes the setup type as an enum and turns it into its logged word in this one place.
void LogPreference(std::string_view type, const std::string& source, const std::string& target,
                   GraphicsSettings::SetupType setup) {
    LogPreferenceChange(type, source, target, GraphicsSettings::SetupTypeText(setup));
}

} // namespace

// Covers the scale and the preset index as well as the seven switches, so one call gives the whole
// panel a single origin.
void GraphicsSettings::GraphicPreferencesSetupTypes::SetAll(SetupType type) {
    Shadows = DynamicProps = AnimalsAndCritter = InterfaceAnimations = EnhancedEffects = MiscEffects =
        ImprovedAiming = ScreenScale = GraphicPreset = type;
}

// Two enumerators share the word "default", so the log cannot tell Default from PPTOS_RENEWAL.
std::string_view GraphicsSettings::SetupTypeText(SetupType type) {
    switch (type) {
    case SetupType::Manual:
        return "manual";
    case SetupType::Preset:
        return "preset";
    case SetupType::PPTOS:
        return "pptos";
    case SetupType::Default:
    case SetupType::PPTOS_RENEWAL:
        return "default";
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer.
    return "default";
}

// The scale rises by 12.5 with each index, so index 3 has 50 + 3 * 12.5 = 87.5. The designated
// initializers must keep the order in which GraphicPreset declares its fields, or the list does
// not compile.
std::vector<GraphicsSettings::GraphicPreset> GraphicsSettings::BuiltInPresets() {
    constexpr auto Half = VerticalSynchronizationMode::EverySecondFrame;
    constexpr auto Full = VerticalSynchronizationMode::EveryFrame;
    return {
        {.ScreenScale = 50, .LodLevel = 2, .Shadows = false, .DynamicProps = false, .AnimalsAndCritter = false,
         .InterfaceAnimations = false, .Ragdoll = false, .EnhancedEffects = false, .MiscEffects = false,
         .ImprovedAiming = false, .VerticalSync = Half},
        {.ScreenScale = 62.5F, .LodLevel = 1, .Shadows = false, .DynamicProps = false, .AnimalsAndCritter = false,
         .InterfaceAnimations = true, .Ragdoll = false, .EnhancedEffects = false, .MiscEffects = true,
         .ImprovedAiming = false, .VerticalSync = Half},
        {.ScreenScale = 75, .LodLevel = 1, .Shadows = false, .DynamicProps = false, .AnimalsAndCritter = false,
         .InterfaceAnimations = true, .Ragdoll = true, .EnhancedEffects = true, .MiscEffects = true,
         .ImprovedAiming = true, .VerticalSync = Full},
        {.ScreenScale = 87.5F, .LodLevel = 0, .Shadows = true, .DynamicProps = true, .AnimalsAndCritter = false,
         .InterfaceAnimations = true, .Ragdoll = true, .EnhancedEffects = true, .MiscEffects = true,
         .ImprovedAiming = true, .VerticalSync = Full},
        {.ScreenScale = 100, .LodLevel = 0, .Shadows = true, .DynamicProps = true, .AnimalsAndCritter = true,
         .InterfaceAnimations = true, .Ragdoll = true, .EnhancedEffects = true, .MiscEffects = true,
         .ImprovedAiming = true, .VerticalSync = Full},
    };
}

// The listeners are added before InitValues fills the controls. That first filling may already
// move the preset slider, and OnPresetsSliderChanged ignores it because _initialized is still
// false.
void GraphicsSettings::Start() {
    if (Engine::Slider* preset = _presetSlider.Get()) {
        preset->onValueChanged().AddListener({this, &GraphicsSettings::OnPresetsSliderChanged});
    }
    if (Engine::Slider* scale = _screenScaleSlider.Get()) {
        scale->onValueChanged().AddListener({this, &GraphicsSettings::ScreenScaleChanged});
    }
    // Only a player's click on a switch counts as a manual setup; values set from code pass by these.
    const std::array<std::pair<Engine::Ref<CustomToggle>*, void (GraphicsSettings::*)()>, 7> manual{{
        {&_shadowToggle, &GraphicsSettings::ShadowsToggleChanged},
        {&_dynamicPropsToggle, &GraphicsSettings::DynamicPropsToggleChanged},
        {&_animalsAndCritterToggle, &GraphicsSettings::AnimalsAndCritterToggleChanged},
        {&_interfaceAnimationsToggle, &GraphicsSettings::InterfaceAnimationsChanged},
        {&_enhancedEffectsToggle, &GraphicsSettings::EnhancedEffectsToggleChanged},
        {&_miscEffectsToggle, &GraphicsSettings::MiscEffectsToggleChanged},
        {&_improvedAimingToggle, &GraphicsSettings::ImprovedAimingToggleChanged},
    }};
    // A switch that is not assigned, or whose object has no Button, is passed over and the others
    // are still connected.
    for (const auto& [toggle, handler] : manual) {
        if (CustomToggle* live = toggle->Get()) {
            if (auto* button = live->gameObject().GetComponent<Engine::Button>()) {
                button->onClick().AddListener({this, handler});
            }
        }
    }
    // A language change refills the whole panel, not just the frame-rate text, so _vSyncMode and
    // _scaleCoeff return to their stored values.
    Localization::OnLanguageChange() += {this, &GraphicsSettings::InitValues};
    _listening = true;
    InitValues();
}

// The language event is not owned by this panel, so the handler has to be removed before the
// object goes. The flag limits this to a panel whose Start has run, and makes a second call do
// nothing.
void GraphicsSettings::OnDestroy() {
    if (_listening) {
        Localization::OnLanguageChange() -= {this, &GraphicsSettings::InitValues};
        _listening = false;
    }
}

// Without global settings it returns before _initialized is set, so the preset slider stays
// without effect until a later call succeeds.
void GraphicsSettings::InitValues() {
    GlobalGraphicsSettings* graphics = Graphics();
    if (!graphics) {
        return;
    }
    // A moved preset slider applies its preset unless this is the first filling; the stored values follow.
    if (Engine::Slider* preset = _presetSlider.Get()) {
        preset->setValue(static_cast<float>(graphics->CurrentPreset()));
    }
    // Read after the preset slider was set, because a move there can run SetPresets, which changes
    // _vSyncMode and the stored scale.
    _vSyncMode = static_cast<VerticalSynchronizationMode>(graphics->VerticalSynchronization());
    _scaleCoeff = graphics->ScalingCoeff();
    if (Engine::Slider* scale = _screenScaleSlider.Get()) {
        scale->setValue(SliderOf(graphics->ScalingCoeff()));
    }
    // The slider's handler rewrote the edited scale from the slider; the stored one holds.
    _scaleCoeff = graphics->ScalingCoeff();
    Show(_shadowToggle, graphics->ShadowQualityValue());
    Show(_dynamicPropsToggle, graphics->DynamicProps());
    Show(_animalsAndCritterToggle, graphics->AnimalsAndCritter());
    Show(_interfaceAnimationsToggle, graphics->InterfaceAnimations());
    Show(_enhancedEffectsToggle, graphics->EnhancedEffects());
    Show(_miscEffectsToggle, graphics->MiscEffects());
    Show(_improvedAimingToggle, graphics->ImprovedAiming());
    ShowFps();
    // Set last, so that every slider move of the first filling is over before preset moves start
    // to count.
    _initialized = true;
}

// Shows the edited mode, which may not be stored yet. Any mode other than EverySecondFrame gets
// the 60 FPS text.
void GraphicsSettings::ShowFps() {
    if (Engine::Text* text = _fpsText.Get()) {
        text->setText(Localization::GetText(_vSyncMode == VerticalSynchronizationMode::EverySecondFrame
                                                ? "UI_SETTINGS_BTN_30FPS"
                                                : "UI_SETTINGS_BTN_60FPS"));
    }
}

// Drops a scale that was chosen but not applied and takes the stored one again. The slider itself
// is not moved.
void GraphicsSettings::UpdateScalingValue() {
    if (GlobalGraphicsSettings* graphics = Graphics()) {
        _scaleCoeff = graphics->ScalingCoeff();
    }
}

// The cast cuts off the fraction, so a slider value of 2.9 selects preset 2.
void GraphicsSettings::OnPresetsSliderChanged(float value) {
    if (_initialized) {
        SetPresets(static_cast<int>(value));
    }
}

// An index outside _presets changes nothing, and with an empty _presets that is true of every
// index. For a valid one, the preset index and the scale are stored now, while the frame rate and
// the switches are only shown and wait for OnHide.
void GraphicsSettings::SetPresets(int value) {
    GlobalGraphicsSettings* graphics = Graphics();
    if (!graphics || value < 0 || static_cast<std::size_t>(value) >= _presets.size()) {
        return;
    }
    graphics->CurrentPreset(value);
    const GraphicPreset& preset = _presets[static_cast<std::size_t>(value)];
    if (Engine::Slider* scale = _screenScaleSlider.Get()) {
        scale->setValue(SliderOf(preset.ScreenScale));
    }
    // Must follow the slider move, whose handler recomputes _scaleCoeff from the clamped position.
    // Setting it again gives ApplyScale the preset's exact number, such as 62.5, without rounding
    // or clamping.
    _scaleCoeff = preset.ScreenScale;
    Show(_shadowToggle, preset.Shadows);
    _vSyncMode = preset.VerticalSync;
    ShowFps();
    Show(_dynamicPropsToggle, preset.DynamicProps);
    Show(_animalsAndCritterToggle, preset.AnimalsAndCritter);
    Show(_interfaceAnimationsToggle, preset.InterfaceAnimations);
    Show(_enhancedEffectsToggle, preset.EnhancedEffects);
    Show(_miscEffectsToggle, preset.MiscEffects);
    Show(_improvedAimingToggle, preset.ImprovedAiming);
    // Replaces every earlier manual mark. The scale is then applied through ApplyScale and not
    // OnScreenScaleApplyClicked, which would mark it as manual again.
    _graphicPreferencesSetupTypes.SetAll(SetupType::Preset);
    ApplyScale();
}

// Changes only the edited mode and its text; OnHide stores it. Any mode other than EveryFrame
// turns into EveryFrame.
void GraphicsSettings::ChangeFPS() {
    _vSyncMode = _vSyncMode == VerticalSynchronizationMode::EveryFrame ? VerticalSynchronizationMode::EverySecondFrame
                                                                        : VerticalSynchronizationMode::EveryFrame;
    ShowFps();
}

// The inverse of SliderOf: 0 gives the lower limit, 0.5 the middle of the range, and 1.2 is
// clamped to 1 and gives the upper limit. The result stays an edit until ApplyScale runs.
void GraphicsSettings::ScreenScaleChanged(float value) {
    _scaleCoeff = GlobalGraphicsSettings::MIN_SCALING_COEFF + ScaleSpan * Engine::Mathf::Clamp01(value);
}

// Marks the scale as the player's own choice at the moment of applying, since a slider that is
// moved but not applied changes no stored value.
void GraphicsSettings::OnScreenScaleApplyClicked() {
    _graphicPreferencesSetupTypes.ScreenScale = SetupType::Manual;
    ApplyScale();
}

void GraphicsSettings::ApplyScale() {
    // Calling an empty std::function throws, so a panel without this callback skips it and still
    // stores the scale below.
    if (_changeScale) {
        _changeScale(_scaleCoeff);
    }
    if (GlobalGraphicsSettings* graphics = Graphics()) {
        graphics->ScalingCoeff(_scaleCoeff);
    }
}

// The store is reset first and the controls are refilled from it, so the panel follows the store.
// In the other order InitValues would show the values from before the reset.
void GraphicsSettings::SetDefaultValues() {
    if (GlobalGraphicsSettings* graphics = Graphics()) {
        graphics->ResetToDefault();
    }
    _graphicPreferencesSetupTypes.SetAll(SetupType::Default);
    InitValues();
}

// These seven click handlers record only who made the change. The new value is read from the
// switch itself when the panel hides.
void GraphicsSettings::ShadowsToggleChanged() { _graphicPreferencesSetupTypes.Shadows = SetupType::Manual; }
void GraphicsSettings::DynamicPropsToggleChanged() { _graphicPreferencesSetupTypes.DynamicProps = SetupType::Manual; }
void GraphicsSettings::AnimalsAndCritterToggleChanged() {
    _graphicPreferencesSetupTypes.AnimalsAndCritter = SetupType::Manual;
}
void GraphicsSettings::InterfaceAnimationsChanged() {
    _graphicPreferencesSetupTypes.InterfaceAnimations = SetupType::Manual;
}
void GraphicsSettings::EnhancedEffectsToggleChanged() {
    _graphicPreferencesSetupTypes.EnhancedEffects = SetupType::Manual;
}
void GraphicsSettings::MiscEffectsToggleChanged() { _graphicPreferencesSetupTypes.MiscEffects = SetupType::Manual; }
void GraphicsSettings::ImprovedAimingToggleChanged() {
    _graphicPreferencesSetupTypes.ImprovedAiming = SetupType::Manual;
}

// SetPresets and ApplyScale write to the store while the panel is open, so a snapshot taken later
// would already contain their changes and LogChanges would miss them.
void GraphicsSettings::OnShow() {
    if (const GlobalGraphicsSettings* graphics = Graphics()) {
        _oldGraphicPreferences = Snapshot(*graphics);
    }
}

void GraphicsSettings::OnHide() {
    GlobalGraphicsSettings* graphics = Graphics();
    if (!graphics) {
        return;
    }
    // The frame rate has no switch to read, so the edited mode is written directly. The scale is
    // not written in this method, which leaves a scale that was never applied out of the store.
    graphics->VerticalSynchronization(static_cast<int>(_vSyncMode));
    graphics->ShadowQualityValue(Read(_shadowToggle, graphics->ShadowQualityValue()));
    graphics->DynamicProps(Read(_dynamicPropsToggle, graphics->DynamicProps()));
    graphics->AnimalsAndCritter(Read(_animalsAndCritterToggle, graphics->AnimalsAndCritter()));
    graphics->InterfaceAnimations(Read(_interfaceAnimationsToggle, graphics->InterfaceAnimations()));
    graphics->EnhancedEffects(Read(_enhancedEffectsToggle, graphics->EnhancedEffects()));
    graphics->MiscEffects(Read(_miscEffectsToggle, graphics->MiscEffects()));
    graphics->ImprovedAiming(Read(_improvedAimingToggle, graphics->ImprovedAiming()));
    if (const Engine::Slider* preset = _presetSlider.Get()) {
        graphics->CurrentPreset(static_cast<int>(preset->value()));
    }
    // Has to come after all the writes, because it takes the new values from the store and not
    // from the controls.
    LogChanges();
}

// Reports the net difference between show and hide: a switch turned on and then off again logs
// nothing, whatever its setup type says. Without a snapshot from OnShow there is nothing to
// compare, and it returns.
void GraphicsSettings::LogChanges() const {
    const GlobalGraphicsSettings* graphics = Graphics();
    if (!graphics || !_oldGraphicPreferences) {
        return;
    }
    const GraphicPreferences now = Snapshot(*graphics);
    const GraphicPreset& was = _oldGraphicPreferences->Values;
    const GraphicPreset& is = now.Values;
    const GraphicPreferencesSetupTypes& types = _graphicPreferencesSetupTypes;
    const auto onOff = [this](bool value) { return value ? _on : _off; };
    const auto logSwitch = [&](std::string_view type, bool before, bool after, SetupType setup) {
        if (before != after) {
            LogPreference(type, onOff(before), onOff(after), setup);
        }
    };
    // Reduces the mode to a switch for the log, where "on" means every frame. Going from 60 to 30
    // FPS is logged as "on" to "off".
    const auto everyFrame = [](VerticalSynchronizationMode mode) {
        return mode == VerticalSynchronizationMode::EveryFrame;
    };
    logSwitch("shadows", was.Shadows, is.Shadows, types.Shadows);
    // The frame rate has no setup type of its own; the shadows' one stands for it.
    if (was.VerticalSync != is.VerticalSync) {
        LogPreference("vsync", onOff(everyFrame(was.VerticalSync)), onOff(everyFrame(is.VerticalSync)), types.Shadows);
    }
    logSwitch("dynamic_props", was.DynamicProps, is.DynamicProps, types.DynamicProps);
    logSwitch("animals_and_critter", was.AnimalsAndCritter, is.AnimalsAndCritter, types.AnimalsAndCritter);
    logSwitch("interface_animations", was.InterfaceAnimations, is.InterfaceAnimations, types.InterfaceAnimations);
    logSwitch("enhanced_effects", was.EnhancedEffects, is.EnhancedEffects, types.EnhancedEffects);
    logSwitch("misc_effects", was.MiscEffects, is.MiscEffects, types.MiscEffects);
    logSwitch("improved_aiming", was.ImprovedAiming, is.ImprovedAiming, types.ImprovedAiming);
    // The indexes are logged as plain numbers, so a move from preset 1 to preset 3 gives "1" and
    // "3".
    if (_oldGraphicPreferences->PresetIndex != now.PresetIndex) {
        LogPreference("graphic_presets", std::to_string(_oldGraphicPreferences->PresetIndex),
                      std::to_string(now.PresetIndex), types.GraphicPreset);
    }
    // The scale is a float that may have passed through the slider's arithmetic, so a tiny
    // rounding difference must not count as a change. A real one, from 62.5 to 75, is logged as
    // "62.5" and "75".
    if (!Engine::Mathf::Approximately(was.ScreenScale, is.ScreenScale)) {
        LogPreference("screen_scale", NumberText(was.ScreenScale), NumberText(is.ScreenScale), types.ScreenScale);
    }
}

} // namespace VT::MainMenuClasses::View::SettingsWindowClasses
