#pragma once

// The settings window's panels: each shows one settings group, keeps the player's edits in its controls and
// writes them when the window hides the panel or the application goes to the background.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Slider;
}

namespace VT::MainMenuClasses::View::SettingsWindowClasses {

class CustomToggle;

class ReactiveSettings : public Engine::MonoBehaviour {
public:
    virtual void OnShow() {}
    virtual void OnHide() {}

protected:
    void OnApplicationPause(bool paused) override;
};

class AudioSettings : public ReactiveSettings {
public:
    Engine::Ref<Engine::Slider> _musicVolumeSlider;
    Engine::Ref<Engine::Slider> _effectsVolumeSlider;
    Engine::Ref<CustomToggle> _battleSoundsToggle;
    Engine::Ref<CustomToggle> _spellsSoundsToggle;
    Engine::Ref<CustomToggle> _interfaceSoundToggle;
    Engine::Ref<CustomToggle> _notificationsSoundToggle;

    void InitValues();
    void SetDefaultValues();
    // Heard at once, stored at the hide.
    void MusicVolumeChanged(float value);
    void EffectsVolumeChanged(float value);
    void OnHide() override;

protected:
    void Start() override;
};

class InterfaceSettings : public ReactiveSettings {
public:
    Engine::Ref<CustomToggle> _chatMuteToggle;
    Engine::Ref<CustomToggle> _chatFilterToggle;
    Engine::Ref<CustomToggle> _showMatchesHistoryToggle;
    Engine::Ref<CustomToggle> _showKillsPanelToggle;
    Engine::Ref<CustomToggle> _showPlayersDamage;
    Engine::Ref<CustomToggle> _showPlayersName;
    Engine::Ref<CustomToggle> _showPlayersHealth;

    void InitValues();
    void SetDefaultValues();
    void OnHide() override;

protected:
    void Start() override;
};

} // namespace VT::MainMenuClasses::View::SettingsWindowClasses
