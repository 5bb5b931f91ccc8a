#pragma once

#include "app/ApplicationStage.h"
#include "app/audio/AudioEvent.h"
#include "core/lifetime/Singleton.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace VT {

class ApplicationStageController;
class ApplicationStageControllerSingleton;
struct ApplicationStageTransitionState;

enum class MusicPlayerState : std::int32_t { Intro = 0, Menu = 1, Battle = 2, Overtime = 3, Silent = 4 };
enum class BattleState : std::int32_t { Usual = 0, Lose = 1, Win = 2, Finish = 3 };

// One long music event steered by named parameters.
class MusicEvent {
public:
    explicit MusicEvent(std::string path) : _event(std::move(path)) {}
    virtual ~MusicEvent() = default;
    void Play() { _event.Play(); }
    void Stop() { _event.Stop(true); }
    void Release() { _event.Release(); }
    void SetParameter(std::string_view name, float value) { _event.SetParameter(name, value); }
    // The next Play makes an instance of the new event.
    void SetPath(std::string path) {
        _event.Release();
        _event.EventPath = std::move(path);
    }
    const AudioEvent& Event() const { return _event; }

private:
    AudioEvent _event;
};

class MainMusic final : public MusicEvent {
public:
    static constexpr std::string_view Path = "event:/MUSIC/AdaptiveMusic";
    MainMusic() : MusicEvent(std::string(Path)) {}
    void SetState(float value) { SetParameter("MusicState", value); }
    void SetVolume(float value) { SetParameter("volume", value); }
    void SetStinger(float value) { SetParameter("Play Stinger", value); }
};

class BattleMusic final : public MusicEvent {
public:
    static constexpr std::string_view Path = "event:/MUSIC/defaultBattleMusic";
    BattleMusic() : MusicEvent(std::string(Path)) {}
    void SetState(float value) { SetParameter("MusicState", value); }
    void SetHealth(float value) { SetParameter("Health", value * 100.0F); }
    void SetIntensity(float value) { SetParameter("Intensity", value); }
    void SetAlivePlayers(float value) { SetParameter("PlayersOnMap", value); }
    void SetMap(std::string path) { SetPath(std::move(path)); }
};

class BattleEndJingle final : public MusicEvent {
public:
    static constexpr std::string_view Path = "event:/MUSIC/Cues/BattleEndJingle";
    BattleEndJingle() : MusicEvent(std::string(Path)) {}
    void SetPlace(float value) { SetParameter("BattleEndJingle", value); }
};

// A component that follows the application stage once the stage machine exists (at once with the current
// stage as old and new) and can wait for the transition under way to complete.
class StageFollower : public Engine::MonoBehaviour {
protected:
    Engine::Task<> FollowStages();
    // Calls OnTransitionCompleted once the running transition has reached its last step (at once when none
    // runs any more).
    void WaitTransitionCompleted();
    void StopFollowing();

    virtual void OnStage(ApplicationStage oldValue, ApplicationStage newValue) = 0;
    virtual void OnTransitionCompleted() = 0;

private:
    void OnStageChanged(ApplicationStageController* sender, ApplicationStage oldValue, ApplicationStage newValue);
    void OnTransitionState(ApplicationStageController* sender,
                           std::shared_ptr<const ApplicationStageTransitionState> oldValue,
                           std::shared_ptr<const ApplicationStageTransitionState> newValue);

    Engine::Ref<ApplicationStageController> _controller;
    bool _waiting = false;
};

// The owner of the game's music: the menu music, the current map's battle music and the end jingle. It
// follows the application stage (menu music in the menus, battle music in battles, the menu's intro on the
// first arrival) and offers the static operations through which the rest of the game moves the music.
// Kept across scene loads; every static operation does nothing while there is no instance.
class AdaptiveMusicSystem : public StageFollower {
public:
    static constexpr float MenuAppearDelay = 0.9F;
    static constexpr std::string_view MenuAppearSound = "ui_menu_app";

    static AdaptiveMusicSystem* Instance();

    static void SetState(MusicPlayerState state);
    static void LockState(bool lock);
    // Refused while locked: the battle music switches to the map's event and starts.
    static void SetMap(std::string path);
    static void SetBattleState(float value);
    static void SetBattleEndJingle(BattleState state);
    static void SetAlivePlayers(float count);
    static void SetIntensity(float value);
    static void SetHealth(float normalisedHealth);

    MusicPlayerState CurrentState = MusicPlayerState::Silent;
    // The matchmaking loop's volume on the main music.
    void SetSearchMatchLoopVolume(float volume);
    void SetBattleEndJingle(float place);
    void Play();
    void Stop();
    bool IsLocked() const { return _locked; }

protected:
    void Start() override;
    void OnDestroy() override;

    void OnStage(ApplicationStage oldValue, ApplicationStage newValue) override;
    void OnTransitionCompleted() override;

private:
    Engine::Task<> WaitSettings();
    Engine::Task<> PlayMenuIntro();
    void ApplyState(MusicPlayerState state);

    std::unique_ptr<BattleEndJingle> _battleEndJingle;
    std::unique_ptr<BattleMusic> _battleMusic;
    std::unique_ptr<MainMusic> _music;
    MusicEvent* _musicState = nullptr;
    bool _isPlaying = false;
    bool _locked = false;
    bool _registered = false;
};

// A scene's fixed music state, for scene events and animations.
class StateChanger : public Engine::MonoBehaviour {
public:
    MusicPlayerState State = MusicPlayerState::Menu;
    void ChangeState() { AdaptiveMusicSystem::SetState(State); }
    void ChangeState(MusicPlayerState state) { AdaptiveMusicSystem::SetState(state); }
    void ChangeStateToMenu() { AdaptiveMusicSystem::SetState(MusicPlayerState::Menu); }
    void ChangeStateToBattle();
};

// The loading screen's loop and play-button sounds; the loop ends 0.9 s after the first transition out of
// Ready completes.
class LoadingMusic : public StageFollower {
public:
    static constexpr std::string_view MUSIC_PATH = "vca:/music";
    static constexpr std::string_view SOUND_PATH = "vca:/sound";
    static constexpr float DEFAULT_MUSIC_VOL = 1.0F;
    static constexpr float DEFAULT_SOUND_VOL = 1.0F;
    static constexpr float STOP_DELAY = 0.9F;

    AudioEvent _playButtonAppear{"event:/SOUND/base/ui_play_button_app"};
    AudioEvent _playButtonPressed{"event:/SOUND/base/ui_play_button_click"};
    AudioEvent _loadingLoop{"event:/SOUND/base/ui_load_screen_loop"};

    void PlayButtonAppear() { _playButtonAppear.Play(); }
    void PlayButtonPressed() { _playButtonPressed.Play(); }
    void StopLoop() { _loadingLoop.Stop(true); }

protected:
    void Start() override;
    void OnDestroy() override;
    void OnStage(ApplicationStage oldValue, ApplicationStage newValue) override;
    void OnTransitionCompleted() override;

private:
    Engine::Task<> StopAfterDelay();
};

// The scripted tutorial battle's music: the intro held (locked) through the first battle's opening, the
// map's battle music once the fight begins. The battle tutorial wires its notices to these operations.
class TutorialMusicChanger : public Engine::MonoBehaviour {
public:
    // The profile's tutorial stage when the scene starts; below 1 holds the intro.
    void OnTutorialStarted(int tutorialStage);
    void OnBattleEntered(std::string battleMusicPath);

protected:
    void OnDestroy() override;
};

class TutorialLeaveMusicChanger : public Engine::MonoBehaviour {
public:
    // The tutorial battle was left: the win jingle.
    void OnTutorialLeft() { AdaptiveMusicSystem::SetBattleEndJingle(BattleState::Win); }
};

} // namespace VT
