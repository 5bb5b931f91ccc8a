#pragma once

// The settings window's panels: each shows one settings group, keeps the player's edits in its controls and
// writes them when the window hides the panel or the application goes to the background.

#include "app/settings/GlobalSettings.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/tasks/Task.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Slider;
class Sprite;
class Text;
} // namespace Engine

namespace VT::MainMenuClasses::View::SettingsWindowClasses {

class CustomToggle;

class ReactiveSettings : public Engine::MonoBehaviour {
public:
    virtual void OnShow() {}
    virtual void OnHide() {}

protected:
    void OnApplicationPause(bool paused) override;

    // A missing control shows nothing and reads as the stored value.
    static void Show(const Engine::Ref<CustomToggle>& toggle, bool value);
    static void Show(const Engine::Ref<Engine::Slider>& slider, float value);
    static bool Read(const Engine::Ref<CustomToggle>& toggle, bool stored);
    static float Read(const Engine::Ref<Engine::Slider>& slider, float stored);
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

class AimSettings : public ReactiveSettings {
public:
    Engine::Ref<Engine::Slider> _spellsAimAlphaSlider;
    Engine::Ref<Engine::Image> _colorPickerImage;
    std::vector<Engine::Ref<Engine::Image>> _aimImages;

    void InitValues();
    void SpellAimAlphaChanged(float value);
    // The next colour of the list, the first after the last.
    void SetColor();
    void OnHide() override;
    void SetDefaultValues();
    int ColorIndex() const { return _colorIndex; }

protected:
    void Start() override;

private:
    void RefreshSamples();

    float _aimAlpha = 1.0F;
    int _colorIndex = 0;
    Engine::Color _currentColor = Engine::Color(1, 1, 1, 1);
};

// Reports a change of the health numbers once per actual change, manual only after the player's click.
class ControlSettings : public ReactiveSettings {
public:
    Engine::Ref<Engine::Slider> _sensitivitySlider;
    Engine::Ref<CustomToggle> _staticStickPositionToggle;
    Engine::Ref<CustomToggle> _stickAlphaToggle;
    Engine::Ref<CustomToggle> _isAimAssistToggle;
    Engine::Ref<CustomToggle> _healthNumbersToggle;

    void InitValues();
    void OnShow() override;
    void ChangeHealthValueManual();
    void OnHide() override;
    void SetDefaultValues();

protected:
    void Start() override;

private:
    bool _isSourceHealthValue = false;
    bool _isCommonChange = false;
};

// The camera view, offered by the screen's shape: a tablet-like screen gets all three views, a phone-like one
// full screen and ultra wide, an extra wide one only full screen.
class CameraSetting : public ReactiveSettings {
public:
    using CameraType = GlobalCameraSetting::GlobalCameraType;
    using Device = GlobalCameraSetting::DeviceType;
    // Below: a tablet; from it up to ExtraWideRatio: a phone; from there: extra wide.
    static constexpr float PhoneRatio = 1.77F;
    static constexpr float ExtraWideRatio = 2.16F;

    // Width over height cut to two decimals.
    static float TruncatedRatio(float width, float height);
    static Device DeviceOf(float truncatedRatio);

    Engine::Ref<Engine::Text> _setCameraViewButtonText;
    Engine::Ref<Engine::Image> _preview;
    Engine::Ref<Engine::GameObject> _cameraButtonObject;
    Engine::Ref<Engine::RectTransform> _tabsHolder;
    std::vector<std::shared_ptr<Engine::Sprite>> IPadPreviews;
    std::vector<std::shared_ptr<Engine::Sprite>> IphonePreviews;
    std::vector<std::string> _setCameraViewButtonTexts;

    void InitValues();
    // The view button: the next view the screen offers.
    void SetCameraView();
    void SetCameraView(CameraType view);
    void OnSetLanguage();
    void OnHide() override;
    void SetDefaultValues();
    Device DeviceKind() const { return _deviceType; }
    CameraType CurrentCameraType() const { return _currentCameraType; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> RebuildTabs();
    void ShowCaption();

    Device _deviceType = Device::Unknown;
    CameraType _currentCameraType = CameraType::FullScreen;
    bool _listening = false;
};

} // namespace VT::MainMenuClasses::View::SettingsWindowClasses
