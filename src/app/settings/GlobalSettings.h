/*
 * Declares the groups of local settings and the component that owns them. A getter reads its
 * setting's current value, and a setter writes through the setting, whose handler, where one is
 * given, raises the group's event with the old and the new value. The groups do not refer to each
 * other; they share only the component, which creates them in Awake and frees them with itself.
 * Code elsewhere reaches a group through GlobalSettings::Instance() and should subscribe again
 * when that component is replaced.
 */
#pragma once

#include "app/settings/GlobalGraphicsSettings.h"
#include "app/settings/PlayerPrefSetting.h"
#include "core/util/DateTime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"
#include "engine/reflect/HandlerList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
// A forward declaration is enough, since Assemble only takes a reference.
class GameObject;
}

namespace VT {

// Game and notification switches.
class GlobalGameSettings {
public:
    GlobalGameSettings();

    bool PushNotificationsVibro() const { return _pushNotificationsVibro.Value(); }
    // Stores the value without raising an event of this group, unlike the other six switches.
    void PushNotificationsVibro(bool value) { _pushNotificationsVibro.Value(value); }
    bool CameraShufl() const { return _cameraShufl.Value(); }
    void CameraShufl(bool value) { _cameraShufl.Value(value); }
    bool PN_AmuletTome() const { return _pnAmuletTome.Value(); }
    void PN_AmuletTome(bool value) { _pnAmuletTome.Value(value); }
    bool PN_FreeGift() const { return _pnFreeGift.Value(); }
    void PN_FreeGift(bool value) { _pnFreeGift.Value(value); }
    bool PN_ReadyTome() const { return _pnReadyTome.Value(); }
    void PN_ReadyTome(bool value) { _pnReadyTome.Value(value); }
    bool PN_NewOffer() const { return _pnNewOffer.Value(); }
    void PN_NewOffer(bool value) { _pnNewOffer.Value(value); }
    bool PN_NewMessage() const { return _pnNewMessage.Value(); }
    void PN_NewMessage(bool value) { _pnNewMessage.Value(value); }
    // Stored as the decimal tick count; text that is no number reads as 0001-01-01.
    DateTime BadConnectionWindowLastSeenTime() const;
    // Keeps the ticks but not the kind: a UTC time written here reads back as a local time with
    // the same ticks.
    void BadConnectionWindowLastSeenTime(DateTime value);
    // Not a setting of this group: it asks Localization on each call, so ResetToDefault leaves the
    // language alone.
    static std::string GameLanguage();

    using BoolChanged = Engine::Event<void(bool oldValue, bool newValue)>;
    // The events stand before the settings because the handlers inside the settings refer to them.
    // Members are destroyed in reverse order, so the settings go first and no handler outlives its
    // event.
    BoolChanged CameraShakeChanged;
    BoolChanged AmuletTomeNotificationChanged;
    BoolChanged FreeGiftNotificationChanged;
    BoolChanged ReadyTomeNotificationChanged;
    BoolChanged NewOfferNotificationChanged;
    BoolChanged NewMessageNotificationChanged;

    // The seven switches; the bad-connection time stays.
    void ResetToDefault();

private:
    BoolSetting _pushNotificationsVibro;
    BoolSetting _cameraShufl;
    BoolSetting _pnAmuletTome;
    BoolSetting _pnFreeGift;
    BoolSetting _pnReadyTome;
    BoolSetting _pnNewOffer;
    BoolSetting _pnNewMessage;
    // Text rather than a number, because a tick count needs 64 bits. Its default is fixed when the
    // group is made.
    StringSetting _badConnectionWindowLastSeenTime;
};

// Chat and match-HUD visibility.
class GlobalInterfaceSettings {
public:
    GlobalInterfaceSettings();

    bool ChatMute() const { return _chatMute.Value(); }
    void ChatMute(bool value) { _chatMute.Value(value); }
    bool ChatFilter() const { return _chatFilter.Value(); }
    void ChatFilter(bool value) { _chatFilter.Value(value); }
    bool ShowMatchesHistory() const { return _showMatchesHistory.Value(); }
    void ShowMatchesHistory(bool value) { _showMatchesHistory.Value(value); }
    bool ShowKillsPanel() const { return _showKillsPanel.Value(); }
    void ShowKillsPanel(bool value) { _showKillsPanel.Value(value); }
    bool ShowPlayersDamage() const { return _showPlayersDamage.Value(); }
    void ShowPlayersDamage(bool value) { _showPlayersDamage.Value(value); }
    bool ShowPlayersName() const { return _showPlayersName.Value(); }
    void ShowPlayersName(bool value) { _showPlayersName.Value(value); }
    bool ShowPlayersHealth() const { return _showPlayersHealth.Value(); }
    void ShowPlayersHealth(bool value) { _showPlayersHealth.Value(value); }

    // Restores an unmuted chat and switches the filter and the five display options on.
    void ResetToDefault();

private:
    BoolSetting _chatMute;
    BoolSetting _chatFilter;
    BoolSetting _showMatchesHistory;
    BoolSetting _showKillsPanel;
    BoolSetting _showPlayersDamage;
    BoolSetting _showPlayersName;
    BoolSetting _showPlayersHealth;
};

// Joysticks and aiming.
class GlobalControlSettings {
public:
    GlobalControlSettings();

    float Sensitivity() const { return _sensitivity.Value(); }
    // Stored without a clamp in this group; the default is 0.5.
    void Sensitivity(float value) { _sensitivity.Value(value); }
    bool FixedMovementStick() const { return _fixedMovementStick.Value(); }
    void FixedMovementStick(bool value) { _fixedMovementStick.Value(value); }
    bool StickAlpha() const { return _stickAlpha.Value(); }
    void StickAlpha(bool value) { _stickAlpha.Value(value); }
    bool IsAimAssist() const { return _isAimAssist.Value(); }
    void IsAimAssist(bool value) { _isAimAssist.Value(value); }
    bool IsHealthNumbersEnabled() const { return _isHealthNumbersEnabled.Value(); }
    void IsHealthNumbersEnabled(bool value) { _isHealthNumbersEnabled.Value(value); }

    // Declared ahead of the settings for the same lifetime reason as in GlobalGameSettings: the
    // handlers hold references to these events.
    Engine::Event<void(float oldValue, float newValue)> AimSensitivityChanged;
    Engine::Event<void(bool oldValue, bool newValue)> MovementStickFixationChanged;
    Engine::Event<void(bool oldValue, bool newValue)> StickAlphaChanged;
    Engine::Event<void(bool oldValue, bool newValue)> AimAssistChanged;
    Engine::Event<void(bool oldValue, bool newValue)> HealthNumbersEnabledChanged;

    void ResetToDefault();

private:
    FloatSetting _sensitivity;
    BoolSetting _fixedMovementStick;
    BoolSetting _stickAlpha;
    BoolSetting _isAimAssist;
    BoolSetting _isHealthNumbersEnabled;
};

// Volumes and sound switches, with the three mixing groups the volumes drive.
class GlobalAudioSettings {
public:
    // Mixing group paths, looked up once in the constructor. A path the audio system does not know
    // is logged there, and construction continues.
    static constexpr std::string_view MUSIC_PATH = "vca:/music";
    static constexpr std::string_view SOUND_PATH = "vca:/sound";
    static constexpr std::string_view AMBIENT_PATH = "vca:/ambient";

    GlobalAudioSettings();

    float MusicVolume() const { return _musicVolume.Value(); }
    // Goes through the 0 to 1 filter and the change handler, which sets the mixing group and then
    // raises OnMusicVolumeChange. Use SetMusicVolume for a preview that should not be kept.
    void MusicVolume(float value) { _musicVolume.Value(value); }
    float SoundVolume() const { return _soundVolume.Value(); }
    void SoundVolume(float value) { _soundVolume.Value(value); }
    bool BattleSound() const { return _battleSound.Value(); }
    void BattleSound(bool value) { _battleSound.Value(value); }
    bool SpellsSound() const { return _spellsSound.Value(); }
    void SpellsSound(bool value) { _spellsSound.Value(value); }
    bool InterfaceSound() const { return _interfaceSound.Value(); }
    void InterfaceSound(bool value) { _interfaceSound.Value(value); }
    bool NotificationsSound() const { return _notificationsSound.Value(); }
    void NotificationsSound(bool value) { _notificationsSound.Value(value); }

    // What is heard, without storing anything (a slider being dragged).
    void SetMusicVolume(float value);
    // Drives the sound and the ambient group together. It neither clamps the value nor raises
    // OnSoundVolumeChange, so the stored volume and the audible one differ until
    // SoundVolume(value) is called or the stored value is applied again.
    void SetSoundsVolume(float value);

    Engine::Event<void(float oldValue, float newValue)> OnMusicVolumeChange;
    Engine::Event<void(float oldValue, float newValue)> OnSoundVolumeChange;

    void ResetToDefault();

private:
    // The handlers of both volumes capture the group's address, so a group must not be copied or
    // moved to another place while they are in use.
    FloatSetting _musicVolume;
    FloatSetting _soundVolume;
    BoolSetting _battleSound;
    BoolSetting _spellsSound;
    BoolSetting _interfaceSound;
    BoolSetting _notificationsSound;
    // Declared after the volumes, so these handles are not yet constructed while the volume
    // settings are being initialised. That is why the constructor applies the loaded volumes in
    // its body and not in the initialiser list.
    Engine::Vca _musicVca;
    Engine::Vca _soundVca;
    Engine::Vca _ambientVca;
};

// Aim colour (an index into the settings-window record's colours) and opacity.
class GlobalAimSettings {
public:
    GlobalAimSettings();

    int AimColorIndex() const { return _aimColorIndex.Value(); }
    // An index outside the colour list is limited to its nearest end; with an empty list or no
    // record it becomes 0.
    void AimColorIndex(int value) { _aimColorIndex.Value(value); }
    float AimAlpha() const { return _aimAlpha.Value(); }
    void AimAlpha(float value) { _aimAlpha.Value(value); }

    // 0 when the settings-window record is absent, so a caller must not assume that at least one
    // colour exists.
    static int ColorCount();
    // White for an index the colour list does not hold.
    static Engine::Color GetAimColor(int colorIndex);
    // Combines the colour at the current index with the separately stored opacity; the two
    // settings change independently.
    Engine::Color GetCurrentColorWithAlpha() const;

    // Carries colours, not indices. Both are looked up when the event is raised, so an old index
    // the list does not hold is reported as white.
    Engine::Event<void(Engine::Color oldValue, Engine::Color newValue)> AimColorChanged;
    Engine::Event<void(float oldValue, float newValue)> AimAlphaChanged;

    void ResetToDefault();

private:
    IntSetting _aimColorIndex;
    FloatSetting _aimAlpha;
};

// The match camera's view.
class GlobalCameraSetting {
public:
    // The numbers are what gets stored, so renumbering would change the meaning of saved choices.
    // MAX and Unknown lie above UltraWide, which lets the setting's filter catch both with a
    // single upper limit.
    enum class GlobalCameraType : std::int32_t { FullScreen = 0, Wide = 1, UltraWide = 2, MAX = 3, Unknown = 4 };
    enum class DeviceType : std::int32_t { Unknown = -1, IPhone = 0, Ipad = 1 };
    // Depends on the device type alone and stores nothing; ResetToDefault is what writes the
    // result.
    static GlobalCameraType DefaultViewType(DeviceType type);

    GlobalCameraSetting();

    // Can return Unknown while no view has been chosen, so callers need a case for it, for example
    // by using DefaultViewType.
    GlobalCameraType CameraViewType() const { return static_cast<GlobalCameraType>(_cameraViewType.Value()); }
    void CameraViewType(GlobalCameraType value) { _cameraViewType.Value(static_cast<int>(value)); }

    // The old value can be Unknown, namely when the first view is chosen.
    Engine::Event<void(GlobalCameraType oldValue, GlobalCameraType newValue)> CameraViewTypeChanged;

    // The device's default view; the stored "no view yet" stays what Default() restores.
    void ResetToDefault(DeviceType type);

private:
    IntSetting _cameraViewType;
};

// The one home of the local settings, on the persistent object the start-up makes from
// "Prefabs/Model/GlobalSettings". Made again after a soft reset, when every setting reloads its stored value
// and the handlers other objects had added are gone with the old groups. A second one removes its object.
class GlobalSettings : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view TemplatePath = "Prefabs/Model/GlobalSettings";

    // Null until a component has run Awake, and again after that component's OnDestroy, so check
    // the result where the settings may not be up.
    static GlobalSettings* Instance();
    // The template's object: the settings and the graphics parameter sets, one per quality level.
    static void Assemble(Engine::GameObject& root);

    // These accessors dereference without a check. They are valid once Awake has made the groups,
    // and a reference taken from them dangles after the component is destroyed, so do not keep one
    // across a soft reset.
    GlobalGameSettings& GameSettings() { return *_gameSettings; }
    GlobalGraphicsSettings& GraphicsSettings() { return *_graphicsSettings; }
    GlobalInterfaceSettings& InterfaceSettings() { return *_interfaceSettings; }
    GlobalControlSettings& ControlSettings() { return *_controlSettings; }
    GlobalAudioSettings& AudioSettings() { return *_audioSettings; }
    GlobalAimSettings& AimSettings() { return *_aimSettings; }
    GlobalCameraSetting& CameraSetting() { return *_cameraSetting; }

protected:
    void Awake() override;
    // Only clears the instance reference; the groups are freed by their unique_ptr members when
    // the component itself is deleted.
    void OnDestroy() override;

private:
    // Null until Awake fills them, and they stay null in a duplicate component.
    std::unique_ptr<GlobalGameSettings> _gameSettings;
    std::unique_ptr<GlobalGraphicsSettings> _graphicsSettings;
    std::unique_ptr<GlobalInterfaceSettings> _interfaceSettings;
    std::unique_ptr<GlobalControlSettings> _controlSettings;
    std::unique_ptr<GlobalAudioSettings> _audioSettings;
    std::unique_ptr<GlobalAimSettings> _aimSettings;
    std::unique_ptr<GlobalCameraSetting> _cameraSetting;
};

} // namespace VT
