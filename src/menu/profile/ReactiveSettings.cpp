/*
 * Moves settings between the global store and the controls of the audio, interface, aim, control
 * and camera panels. InitValues copies stored values into a panel, handlers preview changes while
 * it is open, and OnHide writes the result back; pausing the application runs OnHide as well. A
 * reset changes the store first and then reloads the panel. Show and Read tolerate missing
 * controls, and the panels leave things alone when there is no GlobalSettings instance.
 */
#include "menu/profile/ReactiveSettings.h"

#include "app/settings/GlobalSettings.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/profile/CustomToggle.h"
#include "menu/profile/PreferenceEvent.h"

#include <cmath>

namespace VT::MainMenuClasses::View::SettingsWindowClasses {

void ReactiveSettings::Show(const Engine::Ref<CustomToggle>& toggle, bool value) {
    if (CustomToggle* live = toggle.Get()) {
        live->Value(value);
    }
}

void ReactiveSettings::Show(const Engine::Ref<Engine::Slider>& slider, float value) {
    if (Engine::Slider* live = slider.Get()) {
        live->setValue(value);
    }
}

// A missing control returns the stored value, so OnHide writes the same value back instead of
// replacing it with a made-up default. The slider overload follows the same rule.
bool ReactiveSettings::Read(const Engine::Ref<CustomToggle>& toggle, bool stored) {
    const CustomToggle* live = toggle.Get();
    return live ? live->Value() : stored;
}

float ReactiveSettings::Read(const Engine::Ref<Engine::Slider>& slider, float stored) {
    const Engine::Slider* live = slider.Get();
    return live ? live->value() : stored;
}


// Saves through the panel's own OnHide without closing it, so OnHide can run several times in one
// visit and must tolerate that.
void ReactiveSettings::OnApplicationPause(bool paused) {
    if (paused) {
        OnHide();
    }
}

void AudioSettings::Start() {
    // The sliders are connected before InitValues, so a change made while loading also reaches the
    // volume handlers.
    if (Engine::Slider* music = _musicVolumeSlider.Get()) {
        music->onValueChanged().AddListener({this, &AudioSettings::MusicVolumeChanged});
    }
    if (Engine::Slider* effects = _effectsVolumeSlider.Get()) {
        effects->onValueChanged().AddListener({this, &AudioSettings::EffectsVolumeChanged});
    }
    InitValues();
}

void AudioSettings::InitValues() {
    GlobalSettings* settings = GlobalSettings::Instance();
    if (!settings) {
        return;
    }
    GlobalAudioSettings& audio = settings->AudioSettings();
    Show(_musicVolumeSlider, audio.MusicVolume());
    Show(_effectsVolumeSlider, audio.SoundVolume());
    Show(_battleSoundsToggle, audio.BattleSound());
    Show(_spellsSoundsToggle, audio.SpellsSound());
    Show(_interfaceSoundToggle, audio.InterfaceSound());
    Show(_notificationsSoundToggle, audio.NotificationsSound());
}

// Passes each slider movement on at once through SetMusicVolume; the MusicVolume value itself is
// written in OnHide.
void AudioSettings::MusicVolumeChanged(float value) {
    if (GlobalSettings* settings = GlobalSettings::Instance()) {
        settings->AudioSettings().SetMusicVolume(value);
    }
}

void AudioSettings::EffectsVolumeChanged(float value) {
    if (GlobalSettings* settings = GlobalSettings::Instance()) {
        settings->AudioSettings().SetSoundsVolume(value);
    }
}

// The four sound switches have no listener here, so their changes reach the settings only at this
// point.
void AudioSettings::OnHide() {
    GlobalSettings* settings = GlobalSettings::Instance();
    if (!settings) {
        return;
    }
    GlobalAudioSettings& audio = settings->AudioSettings();
    audio.MusicVolume(Read(_musicVolumeSlider, audio.MusicVolume()));
    audio.SoundVolume(Read(_effectsVolumeSlider, audio.SoundVolume()));
    audio.BattleSound(Read(_battleSoundsToggle, audio.BattleSound()));
    audio.SpellsSound(Read(_spellsSoundsToggle, audio.SpellsSound()));
    audio.InterfaceSound(Read(_interfaceSoundToggle, audio.InterfaceSound()));
    audio.NotificationsSound(Read(_notificationsSoundToggle, audio.NotificationsSound()));
}

void AudioSettings::SetDefaultValues() {
    if (GlobalSettings* settings = GlobalSettings::Instance()) {
        settings->AudioSettings().ResetToDefault();
    }
    // The controls must be reloaded after the reset. Otherwise the next OnHide would read the old
    // positions and write them over the defaults.
    InitValues();
}

void InterfaceSettings::Start() {
    InitValues();
}

void InterfaceSettings::InitValues() {
    GlobalSettings* settings = GlobalSettings::Instance();
    if (!settings) {
        return;
    }
    GlobalInterfaceSettings& ui = settings->InterfaceSettings();
    Show(_chatMuteToggle, ui.ChatMute());
    Show(_chatFilterToggle, ui.ChatFilter());
    Show(_showMatchesHistoryToggle, ui.ShowMatchesHistory());
    Show(_showKillsPanelToggle, ui.ShowKillsPanel());
    Show(_showPlayersDamage, ui.ShowPlayersDamage());
    Show(_showPlayersName, ui.ShowPlayersName());
    Show(_showPlayersHealth, ui.ShowPlayersHealth());
}

// This panel has no change handlers: edits live in the switches alone until this call, and a
// switch that isn't assigned keeps its stored setting.
void InterfaceSettings::OnHide() {
    GlobalSettings* settings = GlobalSettings::Instance();
    if (!settings) {
        return;
    }
    GlobalInterfaceSettings& ui = settings->InterfaceSettings();
    ui.ChatMute(Read(_chatMuteToggle, ui.ChatMute()));
    ui.ChatFilter(Read(_chatFilterToggle, ui.ChatFilter()));
    ui.ShowMatchesHistory(Read(_showMatchesHistoryToggle, ui.ShowMatchesHistory()));
    ui.ShowKillsPanel(Read(_showKillsPanelToggle, ui.ShowKillsPanel()));
    ui.ShowPlayersDamage(Read(_showPlayersDamage, ui.ShowPlayersDamage()));
    ui.ShowPlayersName(Read(_showPlayersName, ui.ShowPlayersName()));
    ui.ShowPlayersHealth(Read(_showPlayersHealth, ui.ShowPlayersHealth()));
}

void InterfaceSettings::SetDefaultValues() {
    if (GlobalSettings* settings = GlobalSettings::Instance()) {
        settings->InterfaceSettings().ResetToDefault();
    }
    InitValues();
}

void AimSettings::Start() {
    if (Engine::Slider* alpha = _spellsAimAlphaSlider.Get()) {
        alpha->onValueChanged().AddListener({this, &AimSettings::SpellAimAlphaChanged});
    }
    InitValues();
}

void AimSettings::InitValues() {
    GlobalSettings* settings = GlobalSettings::Instance();
    if (!settings) {
        return;
    }
    const GlobalAimSettings& aim = settings->AimSettings();
    _aimAlpha = aim.AimAlpha();
    _colorIndex = aim.AimColorIndex();
    // The colour has to be set before the slider is shown, because the slider's handler repaints
    // the samples with _currentColor.
    _currentColor = GlobalAimSettings::GetAimColor(_colorIndex);
    Show(_spellsAimAlphaSlider, _aimAlpha);
    // The slider's handler took the slider's value; the stored one holds.
    _aimAlpha = aim.AimAlpha();
    if (Engine::Image* picker = _colorPickerImage.Get()) {
        picker->setColor(_currentColor);
    }
    // Repaints with the restored alpha, and also covers the case where the slider already had this
    // value and its handler had no reason to run.
    RefreshSamples();
}

// The samples take their opacity from _aimAlpha, replacing the alpha of the chosen colour; the
// picker image shows the colour with its own alpha.
void AimSettings::RefreshSamples() {
    Engine::Color shown = _currentColor;
    shown.a = _aimAlpha;
    for (const Engine::Ref<Engine::Image>& sample : _aimImages) {
        if (Engine::Image* image = sample.Get()) {
            image->setColor(shown);
        }
    }
}

void AimSettings::SpellAimAlphaChanged(float value) {
    _aimAlpha = value;
    RefreshSamples();
}

// Steps to the next colour and wraps. With four colours the index runs 0, 1, 2, 3, 0, and a stale
// index of 7 also goes to 0. The choice is only previewed here; OnHide stores it.
void AimSettings::SetColor() {
    // At or past the last colour (a list that shrank, or none at all): back to the first.
    _colorIndex = _colorIndex >= GlobalAimSettings::ColorCount() - 1 ? 0 : _colorIndex + 1;
    _currentColor = GlobalAimSettings::GetAimColor(_colorIndex);
    if (Engine::Image* picker = _colorPickerImage.Get()) {
        picker->setColor(_currentColor);
    }
    RefreshSamples();
}

void AimSettings::OnHide() {
    if (GlobalSettings* settings = GlobalSettings::Instance()) {
        // Saves the tracked members rather than reading the slider, so a stored alpha the slider
        // can't show exactly survives a visit in which nothing was moved.
        settings->AimSettings().AimAlpha(_aimAlpha);
        settings->AimSettings().AimColorIndex(_colorIndex);
    }
}

void AimSettings::SetDefaultValues() {
    if (GlobalSettings* settings = GlobalSettings::Instance()) {
        settings->AimSettings().ResetToDefault();
    }
    InitValues();
}

void ControlSettings::Start() {
    if (CustomToggle* health = _healthNumbersToggle.Get()) {
        if (auto* button = health->gameObject().GetComponent<Engine::Button>()) {
            // Listens to the button's click rather than to the switch's value, so a value shown by
            // InitValues doesn't count as the player's own change.
            button->onClick().AddListener({this, &ControlSettings::ChangeHealthValueManual});
        }
    }
    InitValues();
}

void ControlSettings::InitValues() {
    GlobalSettings* settings = GlobalSettings::Instance();
    if (!settings) {
        return;
    }
    const GlobalControlSettings& control = settings->ControlSettings();
    Show(_sensitivitySlider, control.Sensitivity());
    Show(_staticStickPositionToggle, control.FixedMovementStick());
    Show(_stickAlphaToggle, control.StickAlpha());
    Show(_isAimAssistToggle, control.IsAimAssist());
    Show(_healthNumbersToggle, control.IsHealthNumbersEnabled());
    // Baseline for the comparison in OnHide; OnShow takes it again from the store for each
    // showing.
    _isSourceHealthValue = control.IsHealthNumbersEnabled();
}

void ControlSettings::OnShow() {
    if (GlobalSettings* settings = GlobalSettings::Instance()) {
        _isSourceHealthValue = settings->ControlSettings().IsHealthNumbersEnabled();
    }
}

// Marks the health switch as pressed by the player, which OnHide reports as "manual".
void ControlSettings::ChangeHealthValueManual() {
    _isCommonChange = true;
}

void ControlSettings::OnHide() {
    GlobalSettings* settings = GlobalSettings::Instance();
    if (!settings) {
        return;
    }
    GlobalControlSettings& control = settings->ControlSettings();
    control.Sensitivity(Read(_sensitivitySlider, control.Sensitivity()));
    control.FixedMovementStick(Read(_staticStickPositionToggle, control.FixedMovementStick()));
    control.StickAlpha(Read(_stickAlphaToggle, control.StickAlpha()));
    control.IsAimAssist(Read(_isAimAssistToggle, control.IsAimAssist()));
    const bool health = Read(_healthNumbersToggle, control.IsHealthNumbersEnabled());
    control.IsHealthNumbersEnabled(health);
    // Compares only the end result with the baseline: on, off, on again logs nothing, while on to
    // off logs "on" and "off".
    if (health != _isSourceHealthValue) {
        const auto onOff = [](bool value) { return std::string(value ? "on" : "off"); };
        LogPreferenceChange("health_values", onOff(_isSourceHealthValue), onOff(health),
                            _isCommonChange ? "manual" : "default");
        // Moves the baseline to the saved value, so a pause followed by closing the panel doesn't
        // log the same change twice.
        _isSourceHealthValue = health;
    }
}

void ControlSettings::SetDefaultValues() {
    if (GlobalSettings* settings = GlobalSettings::Instance()) {
        settings->ControlSettings().ResetToDefault();
    }
    InitValues();
    _isCommonChange = false;
}

// Cuts width / height to two decimals without rounding up: 1920 by 1080 is 1.777..., becomes
// 177.77..., is floored to 177 and returns 1.77. A height of zero or less returns 0 instead of
// dividing.
float CameraSetting::TruncatedRatio(float width, float height) {
    if (height <= 0) {
        return 0;
    }
    // Through double so that 1.77 typed as a ratio is not cut to 1.76 by float rounding.
    return static_cast<float>(std::floor(static_cast<double>(width) / height * 100.0 + 1e-6) / 100.0);
}

// Each limit belongs to the wider class: a ratio equal to PhoneRatio is already IPhone, and one
// equal to ExtraWideRatio is Unknown.
CameraSetting::Device CameraSetting::DeviceOf(float truncatedRatio) {
    if (truncatedRatio < PhoneRatio) {
        return Device::Ipad;
    }
    if (truncatedRatio < ExtraWideRatio) {
        return Device::IPhone;
    }
    return Device::Unknown;
}

void CameraSetting::Start() {
    GlobalSettings* settings = GlobalSettings::Instance();
    if (!settings) {
        return;
    }
    GlobalCameraSetting& camera = settings->CameraSetting();
    _currentCameraType = camera.CameraViewType();
    Localization::OnLanguageChange() += {this, &CameraSetting::OnSetLanguage};
    // Set only once the listener is added. Start can return earlier when there are no settings,
    // and OnDestroy then has nothing to remove.
    _listening = true;
    const Engine::Rect rect = Engine::RectOf(gameObject()).rect();
    // Must be known before InitValues, because SetCameraView chooses the allowed views and the
    // preview list by device.
    _deviceType = DeviceOf(TruncatedRatio(rect.width, rect.height));
    if (_deviceType != Device::Unknown) {
        // Defaults are applied only when no view is stored yet; an existing choice is kept.
        if (_currentCameraType == CameraType::Unknown) {
            camera.ResetToDefault(_deviceType);
            _currentCameraType = camera.CameraViewType();
        }
    } else {
        // For a screen shape outside the known classes the choice is withdrawn: the button is
        // hidden and the stored view is forced to FullScreen.
        if (Engine::GameObject* button = _cameraButtonObject.Get()) {
            button->SetActive(false);
        }
        StartCoroutine(RebuildTabs());
        camera.CameraViewType(CameraType::FullScreen);
        _currentCameraType = camera.CameraViewType();
    }
    InitValues();
}

Engine::Task<> CameraSetting::RebuildTabs() {
    Engine::WaitForEndOfFrame endOfFrame;
    // Waits until the frame ends, so the tabs are laid out after Start has hidden the button
    // rather than in the middle of it.
    co_await endOfFrame;
    if (Engine::RectTransform* tabs = _tabsHolder.Get()) {
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*tabs);
    }
}

void CameraSetting::OnDestroy() {
    if (_listening) {
        Localization::OnLanguageChange() -= {this, &CameraSetting::OnSetLanguage};
        _listening = false;
    }
}

void CameraSetting::InitValues() {
    if (GlobalSettings* settings = GlobalSettings::Instance()) {
        SetCameraView(settings->CameraSetting().CameraViewType());
    }
}

// Brings any requested view into the allowed set before showing it: values past UltraWide wrap to
// FullScreen, and devices other than Ipad skip Wide and get UltraWide. The corrected view is what
// _currentCameraType keeps, so a stored Wide on a phone is saved as UltraWide by the next OnHide.
void CameraSetting::SetCameraView(CameraType view) {
    if (static_cast<int>(view) > static_cast<int>(CameraType::UltraWide)) {
        view = CameraType::FullScreen;
    }
    if (_deviceType != Device::Ipad && view == CameraType::Wide) {
        view = CameraType::UltraWide;
    }
    const std::vector<std::shared_ptr<Engine::Sprite>>& previews =
        _deviceType == Device::Ipad ? IPadPreviews : IphonePreviews;
    // The iPad list is indexed by the view's own number. The other list is read at two places
    // only: 1 for UltraWide and 0 for anything else.
    const std::size_t previewIndex = _deviceType == Device::Ipad ? static_cast<std::size_t>(view)
                                     : view == CameraType::UltraWide ? 1
                                                                     : 0;
    // With no sprite at that index the old picture stays, but the view and its caption still
    // change.
    if (Engine::Image* preview = _preview.Get(); preview && previewIndex < previews.size()) {
        preview->setSprite(previews[previewIndex]);
    }
    _currentCameraType = view;
    ShowCaption();
}

void CameraSetting::ShowCaption() {
    // A negative view would turn into a huge unsigned index, so the size check below rejects it as
    // well.
    const auto index = static_cast<std::size_t>(_currentCameraType);
    if (Engine::Text* caption = _setCameraViewButtonText.Get(); caption && index < _setCameraViewButtonTexts.size()) {
        caption->setText(Localization::GetText(_setCameraViewButtonTexts[index]));
    }
}

// Steps to the next view and leaves the limits to the overload: one past UltraWide comes back as
// FullScreen. The store isn't touched until OnHide.
void CameraSetting::SetCameraView() {
    SetCameraView(static_cast<CameraType>(static_cast<int>(_currentCameraType) + 1));
}

void CameraSetting::OnSetLanguage() {
    // The caption holds text already translated, so it has to be looked up again in the new
    // language.
    ShowCaption();
}

void CameraSetting::OnHide() {
    if (GlobalSettings* settings = GlobalSettings::Instance()) {
        settings->CameraSetting().CameraViewType(_currentCameraType);
    }
}

void CameraSetting::SetDefaultValues() {
    if (GlobalSettings* settings = GlobalSettings::Instance()) {
        // The defaults depend on the device class, which Start measures; InitValues then runs the
        // restored view through the same limits as a stored one.
        settings->CameraSetting().ResetToDefault(_deviceType);
    }
    InitValues();
}

} // namespace VT::MainMenuClasses::View::SettingsWindowClasses
