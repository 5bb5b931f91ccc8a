/*
 * Moves the game's music between a main event and a battle event as application stages change, and
 * runs the loading loop and the tutorial's hold on the music. StageFollower turns stage and
 * transition notices into the OnStage and OnTransitionCompleted hooks, which AdaptiveMusicSystem
 * and LoadingMusic implement. Other callers use static functions that look up the per-world
 * instance; a state request ends in ApplyState, which picks the event, sets its state value and
 * starts playback. CurrentState, _musicState and _locked decide whether a request has an effect.
 * Start has to create the events before a coroutine or static call uses them.
 */
#include "platform/music/AdaptiveMusicSystem.h"

#include "app/ApplicationStageController.h"
#include "app/StageTransitions.h"
#include "app/audio/UISound.h"
#include "app/settings/GlobalSettings.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/preferences/PreferencesKeys.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/perworld/PerWorld.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"

namespace VT {

namespace {
Engine::PerWorld<Engine::Ref<AdaptiveMusicSystem>> s_instance;

// With a Total of 4, progress 3.5 is still running and 4 is complete.
bool Completed(const std::shared_ptr<const ApplicationStageTransitionState>& state) {
    // No sequence running any more counts as done.
    return !state || state->Progress >= static_cast<float>(state->Total);
}

bool IsBattle(ApplicationStage stage) {
    return stage == ApplicationStage::RemoteBattle || stage == ApplicationStage::LocalBattle;
}
} // namespace

// Tests the holder and its controller separately, since the holder can exist before the controller
// does. The Flush makes OnStage run with equal stages, so a hook that looks for a change has to
// cope with a call such as MainMenu to MainMenu.
Engine::Task<> StageFollower::FollowStages() {
    Engine::WaitUntil ready([] {
        ApplicationStageControllerSingleton* holder = ApplicationStageControllerSingleton::Instance();
        return holder && holder->ApplicationStageController();
    });
    co_await ready;
    _controller = ApplicationStageControllerSingleton::Instance()->ApplicationStageController();
    _controller->StageObservation()
        .Subscribe({this, &StageFollower::OnStageChanged})
        .Flush({this, &StageFollower::OnStageChanged});
}

// A second request while one is pending is dropped, so the handler is subscribed once and
// OnTransitionCompleted runs once.
void StageFollower::WaitTransitionCompleted() {
    ApplicationStageController* controller = _controller.Get();
    if (!controller || _waiting) {
        return;
    }
    // Must be set before the direct call below, because OnTransitionState ignores everything while
    // _waiting is false. That call covers a transition that has already finished, for which no
    // further notice need come.
    _waiting = true;
    controller->TransitionStateObservation().Subscribe({this, &StageFollower::OnTransitionState});
    OnTransitionState(controller, nullptr, controller->TransitionState());
}

void StageFollower::StopFollowing() {
    if (ApplicationStageController* controller = _controller.Get()) {
        controller->StageObservation().Unsubscribe({this, &StageFollower::OnStageChanged});
        controller->TransitionStateObservation().Unsubscribe({this, &StageFollower::OnTransitionState});
    }
    _controller = nullptr;
}

void StageFollower::OnStageChanged(ApplicationStageController*, ApplicationStage oldValue, ApplicationStage newValue) {
    OnStage(oldValue, newValue);
}

void StageFollower::OnTransitionState(ApplicationStageController* controller,
                                      std::shared_ptr<const ApplicationStageTransitionState>,
                                      std::shared_ptr<const ApplicationStageTransitionState> newValue) {
    if (!_waiting || !Completed(newValue)) {
        return;
    }
    // Cleared and unsubscribed before the hook runs, so that OnTransitionCompleted could itself
    // start a new wait.
    _waiting = false;
    if (controller) {
        controller->TransitionStateObservation().Unsubscribe({this, &StageFollower::OnTransitionState});
    }
    OnTransitionCompleted();
}

AdaptiveMusicSystem* AdaptiveMusicSystem::Instance() {
    return s_instance->Get();
}

void AdaptiveMusicSystem::Start() {
    // A second instance destroys its own object and leaves _registered false, so its OnDestroy
    // returns early with nothing to undo.
    if (s_instance->Get()) {
        Engine::Object::Destroy(&gameObject());
        return;
    }
    *s_instance = this;
    _registered = true;
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(gameObject());
    _battleEndJingle = std::make_unique<BattleEndJingle>();
    _battleMusic = std::make_unique<BattleMusic>();
    _music = std::make_unique<MainMusic>();
    // The main music is the selected event from the start, though not yet playing. All three
    // events have to exist before the coroutines start, since those reach _music and, through
    // SetState, _battleMusic.
    _musicState = _music.get();
    StartCoroutine(WaitSettings());
    StartCoroutine(FollowStages());
}

void AdaptiveMusicSystem::OnDestroy() {
    if (!_registered) {
        return;
    }
    // Following ends first, so no stage notice can ask for music once the events are released.
    StopFollowing();
    Stop();
    if (s_instance->Get() == this) {
        *s_instance = nullptr;
    }
}

Engine::Task<> AdaptiveMusicSystem::WaitSettings() {
    Engine::WaitUntil ready([] { return GlobalSettings::Instance() != nullptr; });
    co_await ready;
    // The matchmaking loop is silent until a search starts.
    _music->SetVolume(0.0F);
}

// Stage changes outside these cases leave the music alone, including a first call with MainMenu as
// both values. A first call made inside a battle does select the battle music.
void AdaptiveMusicSystem::OnStage(ApplicationStage oldValue, ApplicationStage newValue) {
    if (oldValue == ApplicationStage::Ready && newValue == ApplicationStage::MainMenu) {
        WaitTransitionCompleted();
        return;
    }
    if (IsBattle(newValue)) {
        SetState(MusicPlayerState::Battle);
    }
    if (newValue == ApplicationStage::MainMenu && IsBattle(oldValue) && CurrentState != MusicPlayerState::Menu) {
        SetState(MusicPlayerState::Menu);
    }
}

void AdaptiveMusicSystem::OnTransitionCompleted() {
    StartCoroutine(PlayMenuIntro());
}

// The sound comes 0.9 s after the transition ends and the intro one frame later. The request
// passes through ApplyState, so a lock taken in the meantime holds the intro back.
Engine::Task<> AdaptiveMusicSystem::PlayMenuIntro() {
    co_await Engine::WaitForSeconds(MenuAppearDelay);
    if (UISound* sound = UISound::Instance()) {
        sound->PlayOneShot(MenuAppearSound);
    }
    co_await Engine::NextFrame();
    SetState(MusicPlayerState::Intro);
}

void AdaptiveMusicSystem::SetState(MusicPlayerState state) {
    if (AdaptiveMusicSystem* system = Instance()) {
        system->ApplyState(state);
    }
}

// Values below 2 belong to the main music, the others to the battle music. Going from Intro to
// Battle starts the battle event, stops the main one and writes 2; a following Overtime finds the
// battle event already selected and only writes 3. A repeated or locked request changes nothing,
// not even CurrentState.
void AdaptiveMusicSystem::ApplyState(MusicPlayerState state) {
    if (state == CurrentState || _locked) {
        return;
    }
    float value = 0;
    switch (state) {
    case MusicPlayerState::Intro:
        value = 0;
        break;
    case MusicPlayerState::Menu:
        value = 1;
        break;
    case MusicPlayerState::Battle:
        value = 2;
        break;
    case MusicPlayerState::Overtime:
        value = 3;
        break;
    case MusicPlayerState::Silent:
        // Differs from the enum's own number, 4. Being above 1 it selects the battle event, so
        // Silent is a parameter value on that event and not a stop.
        value = 5;
        break;
    }
    if (value < 2) {
        if (_musicState != _music.get()) {
            _music->Play();
            _battleMusic->Stop();
            _musicState = _music.get();
        }
        _music->SetState(value);
    } else {
        if (_musicState != _battleMusic.get()) {
            _battleMusic->Play();
            _music->Stop();
            _musicState = _battleMusic.get();
        }
        _battleMusic->SetState(value);
    }
    if (state == MusicPlayerState::Intro || state == MusicPlayerState::Menu) {
        SetHealth(1.0F);
    }
    // Needed for a first Intro or Menu: _musicState already points at the main music, so the
    // branch above starts nothing and playback begins here.
    if (!_isPlaying) {
        Play();
    }
    CurrentState = state;
}

// The lock holds back SetState and SetMap; battle parameters, jingles and the loop volume still go
// through.
void AdaptiveMusicSystem::LockState(bool lock) {
    if (AdaptiveMusicSystem* system = Instance()) {
        system->_locked = lock;
    }
}

void AdaptiveMusicSystem::SetMap(std::string path) {
    AdaptiveMusicSystem* system = Instance();
    if (!system || system->_locked || !system->_battleMusic) {
        return;
    }
    // Leaves CurrentState and _musicState as they are, so SetState is still needed to hand over
    // from the main music.
    system->_battleMusic->SetMap(std::move(path));
    system->_battleMusic->Play();
}

// Writes the raw value past the lock and without touching CurrentState. A later SetState for the
// state already in CurrentState is therefore ignored and does not bring its value back.
void AdaptiveMusicSystem::SetBattleState(float value) {
    if (AdaptiveMusicSystem* system = Instance(); system && system->_battleMusic) {
        system->_battleMusic->SetState(value);
    }
}

void AdaptiveMusicSystem::SetBattleEndJingle(BattleState state) {
    AdaptiveMusicSystem* system = Instance();
    if (!system) {
        return;
    }
    // Win gives place 1, Usual 2 and Lose 3, while Finish falls to the default and gives 0.
    switch (state) {
    case BattleState::Usual:
        system->SetBattleEndJingle(2.0F);
        break;
    case BattleState::Lose:
        system->SetBattleEndJingle(3.0F);
        SetHealth(1.0F);
        break;
    case BattleState::Win:
        system->SetBattleEndJingle(1.0F);
        break;
    default:
        system->SetBattleEndJingle(0.0F);
        break;
    }
}

void AdaptiveMusicSystem::SetAlivePlayers(float count) {
    if (AdaptiveMusicSystem* system = Instance(); system && system->_battleMusic) {
        system->_battleMusic->SetAlivePlayers(count);
    }
}

void AdaptiveMusicSystem::SetIntensity(float value) {
    if (AdaptiveMusicSystem* system = Instance(); system && system->_battleMusic) {
        system->_battleMusic->SetIntensity(value);
    }
}

void AdaptiveMusicSystem::SetHealth(float normalisedHealth) {
    if (AdaptiveMusicSystem* system = Instance(); system && system->_battleMusic) {
        system->_battleMusic->SetHealth(normalisedHealth * 100.0F);
    }
}

// Uses _music without a test, so it may be called only after Start has created the events.
void AdaptiveMusicSystem::SetSearchMatchLoopVolume(float volume) {
    _music->SetVolume(volume);
}

// The place is written before Play, so the jingle starts with it already set.
void AdaptiveMusicSystem::SetBattleEndJingle(float place) {
    _battleEndJingle->SetPlace(place);
    _battleEndJingle->Play();
}

void AdaptiveMusicSystem::Play() {
    if (Instance() && !_isPlaying) {
        _isPlaying = true;
        _musicState->Play();
    }
}

// Testing _music is enough, because Start creates the three events and sets _musicState together.
// CurrentState is kept, so after a Stop a request for the same state returns early, while Play or
// an unlocked request for another state starts the music again.
void AdaptiveMusicSystem::Stop() {
    if (!_music) {
        return;
    }
    _musicState->Stop();
    _music->Release();
    _battleMusic->Release();
    _battleEndJingle->Release();
    _isPlaying = false;
}

void StateChanger::ChangeStateToBattle() {
    AdaptiveMusicSystem::SetAlivePlayers(7);
    AdaptiveMusicSystem::SetHealth(100);
    AdaptiveMusicSystem::SetIntensity(0);
    if (AdaptiveMusicSystem* system = AdaptiveMusicSystem::Instance()) {
        // An overtime already running is kept, because Battle would take the state value back from
        // 3 to 2.
        AdaptiveMusicSystem::SetState(system->CurrentState == MusicPlayerState::Overtime ? MusicPlayerState::Overtime
                                                                                         : MusicPlayerState::Battle);
    }
}

void LoadingMusic::Start() {
    Engine::Vca music;
    // Without a saved preference the volume becomes 1.0. If the VCA cannot be fetched its volume
    // is left alone and the loop still plays.
    if (Engine::AudioSystem::GetVca(MUSIC_PATH, music) == Engine::AudioResult::Ok) {
        music.SetVolume(Engine::PlayerPrefs::GetFloat(PreferencesKeys::MUSIC_VOLUME_KEY, DEFAULT_MUSIC_VOL));
    }
    _loadingLoop.Play();
    StartCoroutine(FollowStages());
}

void LoadingMusic::OnDestroy() {
    _playButtonAppear.Release();
    _playButtonPressed.Release();
    StopFollowing();
}

void LoadingMusic::OnStage(ApplicationStage oldValue, ApplicationStage newValue) {
    // Leaving Ready for any stage counts, not just for MainMenu as in AdaptiveMusicSystem. The
    // second test drops a first call with Ready as both values.
    if (oldValue == ApplicationStage::Ready && newValue != ApplicationStage::Ready) {
        WaitTransitionCompleted();
    }
}

void LoadingMusic::OnTransitionCompleted() {
    StartCoroutine(StopAfterDelay());
}

Engine::Task<> LoadingMusic::StopAfterDelay() {
    co_await Engine::WaitForSeconds(STOP_DELAY);
    StopLoop();
}

void TutorialMusicChanger::OnTutorialStarted(int tutorialStage) {
    if (tutorialStage < 1) {
        // The state goes in before the lock, since ApplyState refuses changes once the lock is
        // set.
        AdaptiveMusicSystem::SetState(MusicPlayerState::Intro);
        AdaptiveMusicSystem::LockState(true);
    }
}

void TutorialMusicChanger::OnBattleEntered(std::string battleMusicPath) {
    // Unlocks first because SetMap and SetState both refuse while locked.
    AdaptiveMusicSystem::LockState(false);
    AdaptiveMusicSystem::SetMap(std::move(battleMusicPath));
    AdaptiveMusicSystem::SetState(MusicPlayerState::Battle);
}

// The music system outlives the scene, so a lock left behind would go on blocking state and map
// changes after it.
void TutorialMusicChanger::OnDestroy() {
    AdaptiveMusicSystem::LockState(false);
}

} // namespace VT
