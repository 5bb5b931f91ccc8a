#include "menu/profile/ReactiveSettings.h"

#include "app/settings/GlobalSettings.h"
#include "engine/ui/Selectable.h"
#include "menu/profile/CustomToggle.h"


namespace VT::MainMenuClasses::View::SettingsWindowClasses {

namespace {

void Show(const Engine::Ref<CustomToggle>& toggle, bool value) {
    if (CustomToggle* live = toggle.Get()) {
        live->Value(value);
    }
}

void Show(const Engine::Ref<Engine::Slider>& slider, float value) {
    if (Engine::Slider* live = slider.Get()) {
        live->setValue(value);
    }
}

// The toggle's state, or the stored one when the panel has no such toggle.
bool Read(const Engine::Ref<CustomToggle>& toggle, bool stored) {
    const CustomToggle* live = toggle.Get();
    return live ? live->Value() : stored;
}

float Read(const Engine::Ref<Engine::Slider>& slider, float stored) {
    const Engine::Slider* live = slider.Get();
    return live ? live->value() : stored;
}

} // namespace

void ReactiveSettings::OnApplicationPause(bool paused) {
    if (paused) {
        OnHide();
    }
}

void AudioSettings::Start() {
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

} // namespace VT::MainMenuClasses::View::SettingsWindowClasses
