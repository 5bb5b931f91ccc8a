/*
 * Builds the groups of local settings and ties each stored value to its key, default, optional
 * value filter and optional change handler. GlobalSettings::Awake creates the groups once for the
 * first component and registers it as the instance; a later component removes its own object.
 * Changes travel from a group's setter through the setting to its handler, which raises an event
 * and, for volumes, first updates the mixer. Aim colours are looked up in a record at the time of
 * use, so the aim group copes with a record that is absent.
 */
#include "app/settings/GlobalSettings.h"

#include "app/settings/SettingsManager.h"
#include "core/preferences/PreferencesKeys.h"
#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace VT {

namespace {
using Keys = PreferencesKeys;

// Builds the change handler that only forwards both values to an event. The handler keeps a
// reference to the event, so the event must live at least as long as the setting that holds the
// handler.
template <class T> auto Raise(Engine::Event<void(T, T)>& event) {
    return [&event](T oldValue, T newValue) { event.Invoke(oldValue, newValue); };
}

// Filter for both stored volumes: 1.5 becomes 1 and -0.2 becomes 0.
float Clamp01(float value) {
    return std::clamp(value, 0.0F, 1.0F);
}

// Writes the format that the BadConnectionWindowLastSeenTime getter parses; the two must change
// together.
std::string TicksText(const DateTime& value) {
    return std::to_string(value.Ticks());
}

// Set in Awake, cleared in OnDestroy and handed out by Instance().
Engine::PerWorld<Engine::Ref<GlobalSettings>> s_instance;
} // namespace

// The vibration switch is the only one of the seven without a change event. The default for the
// last-seen time is one day before construction, so with nothing stored the window counts as last
// seen yesterday.
GlobalGameSettings::GlobalGameSettings()
    : _pushNotificationsVibro(Keys::PUSH_NOTIFICATIONS_VIBRO_KEY, true),
      _cameraShufl(Keys::CAMERA_SHUFL_KEY, true, {}, Raise(CameraShakeChanged)),
      _pnAmuletTome(Keys::PN_AMULET_TOME_KEY, true, {}, Raise(AmuletTomeNotificationChanged)),
      _pnFreeGift(Keys::PN_FREE_GIFT_KEY, true, {}, Raise(FreeGiftNotificationChanged)),
      _pnReadyTome(Keys::PN_READY_TOME_KEY, true, {}, Raise(ReadyTomeNotificationChanged)),
      _pnNewOffer(Keys::PN_NEW_OFFER_KEY, true, {}, Raise(NewOfferNotificationChanged)),
      _pnNewMessage(Keys::PN_NEW_MESSAGE_KEY, true, {}, Raise(NewMessageNotificationChanged)),
      _badConnectionWindowLastSeenTime(Keys::BAD_CONNECTION_WINDOW_LASTSEEN_TIME,
                                       TicksText(DateTime::Now().AddDays(-1))) {}

DateTime GlobalGameSettings::BadConnectionWindowLastSeenTime() const {
    const std::string& text = _badConnectionWindowLastSeenTime.Value();
    std::int64_t ticks = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    // The whole text must be a number. "12x" parses as 12 but leaves a rest, so it is rejected
    // like empty text or a value too large for 64 bits, and ticks falls back to 0.
    if (error != std::errc() || end != text.data() + text.size()) {
        ticks = 0;
    }
    // The stored text holds ticks alone, so the kind has to be supplied again here.
    return DateTime(ticks, DateTimeKind::Local);
}

void GlobalGameSettings::BadConnectionWindowLastSeenTime(DateTime value) {
    _badConnectionWindowLastSeenTime.Value(TicksText(value));
}

std::string GlobalGameSettings::GameLanguage() {
    return Localization::GetLanguage();
}

void GlobalGameSettings::ResetToDefault() {
    _pushNotificationsVibro.Default();
    _cameraShufl.Default();
    _pnAmuletTome.Default();
    _pnFreeGift.Default();
    _pnReadyTome.Default();
    _pnNewOffer.Default();
    _pnNewMessage.Default();
}

// These settings have no change handlers, so a reader has to ask the getters again to notice a
// change.
GlobalInterfaceSettings::GlobalInterfaceSettings()
    : _chatMute(Keys::CHAT_MUTE_KEY, false), _chatFilter(Keys::CHAT_FILTER_KEY, true),
      _showMatchesHistory(Keys::SHOW_MATCHES_HISTORY_KEY, true), _showKillsPanel(Keys::SHOW_KILLS_PANEL_KEY, true),
      _showPlayersDamage(Keys::SHOW_PLAYERS_DAMAGE_KEY, true), _showPlayersName(Keys::SHOW_PLAYERS_NAME_KEY, true),
      _showPlayersHealth(Keys::SHOW_PLAYERS_HEALTH_KEY, true) {}

void GlobalInterfaceSettings::ResetToDefault() {
    _chatMute.Default();
    _chatFilter.Default();
    _showMatchesHistory.Default();
    _showKillsPanel.Default();
    _showPlayersDamage.Default();
    _showPlayersName.Default();
    _showPlayersHealth.Default();
}

// Sensitivity gets no range filter here, unlike the volumes, so limits are up to the caller.
GlobalControlSettings::GlobalControlSettings()
    : _sensitivity(Keys::SENSETIVITY_KEY, 0.5F, {}, Raise(AimSensitivityChanged)),
      _fixedMovementStick(Keys::FIXEDMOVEMENTSTICK_KEY, false, {}, Raise(MovementStickFixationChanged)),
      _stickAlpha(Keys::STICKALPHA_KEY, false, {}, Raise(StickAlphaChanged)),
      _isAimAssist(Keys::AIMASSIST_KEY, true, {}, Raise(AimAssistChanged)),
      _isHealthNumbersEnabled(Keys::HEALTHNUMBERS_KEY, false, {}, Raise(HealthNumbersEnabledChanged)) {}

void GlobalControlSettings::ResetToDefault() {
    _sensitivity.Default();
    _fixedMovementStick.Default();
    _stickAlpha.Default();
    _isAimAssist.Default();
    _isHealthNumbersEnabled.Default();
}

GlobalAudioSettings::GlobalAudioSettings()
    : _musicVolume(Keys::MUSIC_VOLUME_KEY, 1.0F, Clamp01,
                   [this](float oldValue, float newValue) {
                       // The mixer is updated before the event is raised, so listeners run with
                       // the new volume already applied.
                       SetMusicVolume(newValue);
                       OnMusicVolumeChange.Invoke(oldValue, newValue);
                   }),
      _soundVolume(Keys::SOUND_VOLUME_KEY, 1.0F, Clamp01,
                   [this](float oldValue, float newValue) {
                       SetSoundsVolume(newValue);
                       OnSoundVolumeChange.Invoke(oldValue, newValue);
                   }),
      _battleSound(Keys::BATTLE_SOUND_KEY, true), _spellsSound(Keys::SPELLS_SOUND_KEY, true),
      _interfaceSound(Keys::INTERFACE_SOUND_KEY, true), _notificationsSound(Keys::NOTIFICATIONS_SOUND_KEY, true) {
    // A group that cannot be found is logged and the loop goes on, so one missing path does not
    // stop the others from being looked up.
    for (auto [path, vca] : {std::pair{MUSIC_PATH, &_musicVca}, std::pair{SOUND_PATH, &_soundVca},
                             std::pair{AMBIENT_PATH, &_ambientVca}}) {
        if (const Engine::AudioResult result = Engine::AudioSystem::GetVca(path, *vca);
            result != Engine::AudioResult::Ok) {
            KLogger::LogError("GlobalAudioSettings: no mixing group " + std::string(path) + ": " +
                              std::string(Engine::ToString(result)));
        }
    }
    // Has to follow the lookup above, because the stored volumes are applied through the handles
    // it fills.
    SetMusicVolume(MusicVolume());
    SetSoundsVolume(SoundVolume());
}

void GlobalAudioSettings::SetMusicVolume(float value) {
    _musicVca.SetVolume(value);
}

void GlobalAudioSettings::SetSoundsVolume(float value) {
    // One value drives two groups: 0.4 sets both sounds and ambience to 0.4.
    _soundVca.SetVolume(value);
    _ambientVca.SetVolume(value);
}

void GlobalAudioSettings::ResetToDefault() {
    _musicVolume.Default();
    _soundVolume.Default();
    _battleSound.Default();
    _spellsSound.Default();
    _interfaceSound.Default();
    _notificationsSound.Default();
}

// The index is limited against the colour count at the time of the call: with four colours, 7
// becomes 3. With none, the inner max keeps the upper bound at 0 instead of -1, since std::clamp
// requires a lower bound no greater than the upper one.
GlobalAimSettings::GlobalAimSettings()
    : _aimColorIndex(
          Keys::AIM_COLOR_INDEX_KEY, 0, [](int index) { return std::clamp(index, 0, std::max(ColorCount() - 1, 0)); },
          [this](int oldIndex, int newIndex) {
              // Skips both colour lookups when nobody listens.
              if (!AimColorChanged.Empty()) {
                  AimColorChanged.Invoke(GetAimColor(oldIndex), GetAimColor(newIndex));
              }
          }),
      _aimAlpha(Keys::AIM_COLOR_ALPHA_KEY, 1.0F, {}, Raise(AimAlphaChanged)) {}

int GlobalAimSettings::ColorCount() {
    auto record = RecordsRegistryData::SettingsWindowData();
    return record ? static_cast<int>(record->AiColors.size()) : 0;
}

Engine::Color GlobalAimSettings::GetAimColor(int colorIndex) {
    auto record = RecordsRegistryData::SettingsWindowData();
    // The sign is tested before the cast below, which would turn a negative index into a huge one.
    if (!record || colorIndex < 0 || colorIndex >= static_cast<int>(record->AiColors.size())) {
        return Engine::Color::white;
    }
    return record->AiColors[static_cast<std::size_t>(colorIndex)];
}

Engine::Color GlobalAimSettings::GetCurrentColorWithAlpha() const {
    Engine::Color color = GetAimColor(AimColorIndex());
    // Replaces whatever opacity the record's colour had, and also applies to the white fallback.
    color.a = AimAlpha();
    return color;
}

void GlobalAimSettings::ResetToDefault() {
    _aimColorIndex.Default();
    _aimAlpha.Default();
}

GlobalCameraSetting::GlobalCameraType GlobalCameraSetting::DefaultViewType(DeviceType type) {
    // iPhone and Unknown both get FullScreen.
    return type == DeviceType::Ipad ? GlobalCameraType::Wide : GlobalCameraType::FullScreen;
}

// The default Unknown (4) means that no view was chosen yet. The filter caps at UltraWide (2), so
// it maps both MAX (3) and Unknown (4) to 2.
GlobalCameraSetting::GlobalCameraSetting()
    : _cameraViewType(
          Keys::CAMERA_VIEW_TYPE, static_cast<int>(GlobalCameraType::Unknown),
          [](int value) { return std::min(value, static_cast<int>(GlobalCameraType::UltraWide)); },
          [this](int oldValue, int newValue) {
              CameraViewTypeChanged.Invoke(static_cast<GlobalCameraType>(oldValue),
                                           static_cast<GlobalCameraType>(newValue));
          }) {}

void GlobalCameraSetting::ResetToDefault(DeviceType type) {
    _cameraViewType.Default(static_cast<int>(DefaultViewType(type)));
}

void GlobalSettings::Assemble(Engine::GameObject& root) {
    root.AddComponent<GlobalSettings>();
    auto* manager = root.AddComponent<SettingsManager>();
    // Each level gets its own parameter object, appended in the order Low, Medium, High.
    for (auto level : {OverallQualityLevel::Low, OverallQualityLevel::Medium, OverallQualityLevel::High}) {
        auto parameters = std::make_shared<GraphicsParameters>();
        parameters->QualityLevel = level;
        manager->_parameters.push_back(std::move(parameters));
    }
}

GlobalSettings* GlobalSettings::Instance() {
    return s_instance->Get();
}

void GlobalSettings::Awake() {
    // A duplicate leaves before any group is made, so its accessors have nothing to refer to and
    // must not be called.
    if (s_instance->Get()) {
        Engine::Object::Destroy(&gameObject());
        return;
    }
    // Registered before the groups exist. A group's constructor that used Instance() to reach a
    // group created further down would dereference a null pointer.
    s_instance = this;
    _gameSettings = std::make_unique<GlobalGameSettings>();
    _graphicsSettings = std::make_unique<GlobalGraphicsSettings>();
    _interfaceSettings = std::make_unique<GlobalInterfaceSettings>();
    _controlSettings = std::make_unique<GlobalControlSettings>();
    _audioSettings = std::make_unique<GlobalAudioSettings>();
    _aimSettings = std::make_unique<GlobalAimSettings>();
    _cameraSetting = std::make_unique<GlobalCameraSetting>();
}

void GlobalSettings::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the first component, hence the
    // comparison.
    if (s_instance->Get() == this) {
        s_instance = nullptr;
    }
}

} // namespace VT
