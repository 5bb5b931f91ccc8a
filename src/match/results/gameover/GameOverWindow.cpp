/*
 * Runs the end-of-match chain: place window, rewards and, in a team battle, results. The
 * subscriber, on an active object, turns score events into calls on the window, which fades out
 * the HUD and shows the first step. From there each hidden window reaches OnWindowHided, which
 * asks GetNextWindow for the follower and passes it to ShowWindow; _current records the step. A
 * ready rewards window starts the leave from the match, and the scene load that follows sets
 * _sceneChanged and hands over to the menu. Close ends the chain once.
 */
#include "match/results/gameover/GameOverWindow.h"

#include "app/Application.h"
#include "app/CanvasController.h"
#include "app/LoadingView.h"
#include "app/audio/UISound.h"
#include "backend/push/WebSocketHandler.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/lifetime/ResetUtility.h"
#include "core/net/NetworkPeers.h"
#include "core/util/KLogger.h"
#include "data/records/GameModeType.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "match/arena/LevelConfigurator.h"
#include "match/flow/InfoPanel.h"
#include "match/flow/InterfaceSwitching.h"
#include "match/flow/QuestPanel.h"
#include "match/flow/chat/ChatPanel.h"
#include "match/flow/chat/PingArrowButton.h"
#include "match/flow/duel/DuelPlayersPanel.h"
#include "match/flow/spectator/Spectator.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/hud/controls/JoystickGroupView.h"
#include "match/results/ResultsMenuHooks.h"
#include "match/results/gameover/DuelGameOverPlaceWindow.h"
#include "match/results/gameover/GameOverPlaceWindow.h"
#include "match/results/gameover/MatchResultBuilder.h"
#include "match/results/rewards/GameOverNewRewardsAnimation.h"
#include "match/results/rewards/GameOverNewRewardsWindow.h"
#include "match/results/views/GameOverResultWindow.h"
#include "match/session/BattleRewardSystem.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/ScoresManager.h"
#include "match/session/SessionServices.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <exception>

namespace VT {

namespace {

// These are the values of _current. ShowWindow sets it from the window it is given, and
// CurrentWindow turns it back into a pointer.
constexpr int None = 0;
constexpr int Place = 1;
constexpr int Rewards = 2;
constexpr int Results = 3;
constexpr float DuelTimeToHide = 20.0F;

std::int32_t LocalGameModeType() {
    const GameSession* session = GameSession::Instance();
    return session ? session->LocalGameModeType.Get() : -1;
}

// Without a session this reads as Created, which is not InProgress, so the spectator is not
// activated.
GameSessionState SessionState() {
    const GameSession* session = GameSession::Instance();
    return session ? session->State.Get() : GameSessionState::Created;
}

// The local player's 1-based place; 1 without a local player.
std::int32_t MyPlace() {
    const Player* my = Player::My();
    return my ? my->Place.Get() + 1 : 1;
}

// Gives 0 without a local player, which the callers treat like a win: their test "< 2" covers
// first and second place.
std::int32_t MyZeroBasedPlace() {
    const Player* my = Player::My();
    return my ? my->Place.Get() : 0;
}

// The application of this peer's world: the process's single one in a client, none in a world without one.
Application* ThisWorldsApplication() {
    return Engine::Object::FindObjectOfType<Application>(true);
}

// A duration of zero or less sets the alpha at once instead of starting a tween; a group that is
// gone is skipped.
void FadeGroup(const Engine::Ref<Engine::CanvasGroup>& group, float alpha, float duration) {
    if (Engine::CanvasGroup* live = group.Get()) {
        if (duration <= 0) {
            live->setAlpha(alpha);
        } else {
            Engine::Tweens::FadeTo(*live, alpha, duration);
        }
    }
}

} // namespace

// The registered function yields null, so a reset leaves no window on record until the next Awake
// enters itself.
Engine::PerWorld<Engine::Ref<GameOverWindow>> GameOverWindow::_instance{
    Engine::Ref<GameOverWindow>(ResetUtility::Register<GameOverWindow, GameOverWindow*>(
        "Instance", [] { return static_cast<GameOverWindow*>(nullptr); }))};

VT_DESCRIBE(GameOverWindow) {
    t.Property<&GameOverWindow::GetForReset, &GameOverWindow::SetForReset>("Instance").Private();
}

// ---- set-up ----

void GameOverWindow::Awake() {
    *_instance = this;
    _sceneChanged = false;
    // LevelLoaded ignores scene loads until this is set.
    _setUp = true;
    const std::int32_t mode = LocalGameModeType();
    _isTeamBattle = GameModeType::IsTeamBattle(mode);
    if (GameModeType::IsDuel(mode)) {
        // The duel window stands in for the place window.
        Engine::GameObject* duel = Engine::GameObject::Find(DuelGameOverPlaceWindow::ObjectName);
        _placeWindow = duel ? duel->GetComponent<DuelGameOverPlaceWindow>() : nullptr;
        if (!_placeWindow) {
            KLogger::LogError("[GameOverWindow] The duel has no DuelGameOverPlaceWindow: no first window");
        }
    } else {
        _placeWindow = _placeWindowTemplate;
        // The scene carries the duel window whatever its mode; outside a duel it would ride the game-over
        // root into the menu and take its taps.
        if (Engine::GameObject* duel = Engine::GameObject::Find(DuelGameOverPlaceWindow::ObjectName)) {
            duel->SetActive(false);
            Engine::Object::Destroy(duel);
        }
    }
    // Outside team battles _resultWindow is not assigned here, and GetNextWindow ends the chain
    // after the rewards.
    if (_isTeamBattle) {
        _resultWindow = _resultWindowTemplate;
        if (GameOverResultWindow* results = _resultWindow.Get()) {
            results->gameObject().setName("ResultsWindow");
        }
    }
    // The hard tutorial gets no rewards window. Its place window hides by timer or tap, and
    // OnWindowHided then closes the chain.
    if (Profile::HardTutorialIsActive()) {
        _hidePlaceWindow = true;
    } else {
        _rewardsWindow = _rewardsWindowTemplate;
        if (GameOverNewRewardsWindow* rewards = _rewardsWindow.Get()) {
            rewards->gameObject().setName("RewardsWindow");
        }
    }
    // The music goes to the menu, and the jingle to its end, when the place window hides and on the way out.
    if (GameOverPlaceWindow* place = _placeWindow.Get()) {
        place->OnHided.Subscribe({this, &GameOverWindow::SetMusicState});
        place->OnHided.Subscribe({this, &GameOverWindow::SetBattleEndJingle});
    }
    OnExitMenu.Subscribe({this, &GameOverWindow::SetMusicState});
    OnExitMenu.Subscribe({this, &GameOverWindow::SetBattleEndJingle});
    Engine::Ref<GameOverWindow> self(this);
    _sceneLoaded = Engine::SceneManager::sceneLoaded().Add([self](Engine::Scene scene, Engine::LoadSceneMode loadMode) {
        if (GameOverWindow* window = self.Get()) {
            window->LevelLoaded(scene, loadMode);
        }
    });
    // While the chain's windows show, the loading views keep still and a closing match connection is no
    // lost connection.
    for (LoadingView* view : Engine::Object::FindObjectsOfType<LoadingView>(true)) {
        // Turns false during an early team leave although the window still exists, so the loading
        // views can work again for the way to the menu.
        view->GameOverShown = [] {
            const GameOverWindow* window = Instance();
            return window && !window->TeamEarlyLeaving;
        };
    }
    if (Application* application = ThisWorldsApplication()) {
        // Unlike the test for the loading views, this one stays true during an early team leave,
        // because the match connection closes on that path too.
        application->GameOverShown = [] { return Instance() != nullptr; };
    }
    if (const auto& opened = ResultsMenuHooks::Current().GameOverOpened) {
        GameOverNewRewardsWindow* rewards = _rewardsWindow.Get();
        opened(gameObject(), rewards ? &rewards->gameObject() : nullptr);
    }
}

// Takes off the handlers from Awake and also those that later steps add, since the window can be
// destroyed at any point of the chain.
void GameOverWindow::OnDestroy() {
    if (_sceneLoaded) {
        Engine::SceneManager::sceneLoaded().Remove(*_sceneLoaded);
        _sceneLoaded.reset();
    }
    OnExitMenu.Unsubscribe({this, &GameOverWindow::SetMusicState});
    OnExitMenu.Unsubscribe({this, &GameOverWindow::SetBattleEndJingle});
    if (GameOverPlaceWindow* place = _placeWindow.Get()) {
        place->OnHided.Unsubscribe({this, &GameOverWindow::SetMusicState});
        place->OnHided.Unsubscribe({this, &GameOverWindow::SetBattleEndJingle});
        place->OnHided.Unsubscribe({this, &GameOverWindow::OnWindowHided});
        place->OnHided.Unsubscribe({this, &GameOverWindow::OnTeamEarlyLeave});
        place->OnRibbonHided.Unsubscribe({this, &GameOverWindow::PlaceWindowRibbonHided});
    }
    if (GameOverNewRewardsWindow* rewards = _rewardsWindow.Get()) {
        rewards->OnReady.Unsubscribe({this, &GameOverWindow::OnRewardsWindowReady});
        rewards->OnHided.Unsubscribe({this, &GameOverWindow::OnWindowHided});
    }
    // Called directly because the subscriptions that would have led here were removed just above.
    SetMusicState();
    // A newer window may have entered itself already; its entry must not be wiped by the old one.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

void GameOverWindow::SetMusicState() {
    if (const auto& music = ResultsMenuHooks::Current().MenuMusic) {
        music();
    }
}

void GameOverWindow::SetBattleEndJingle() {
    if (const auto& jingle = ResultsMenuHooks::Current().BattleEndJingle) {
        jingle(ResultsMenuHooks::BattleEndJingleState::Finish);
    }
}

bool GameOverWindow::IsDuel() const {
    return GameModeType::IsDuel(LocalGameModeType());
}

bool GameOverWindow::IsPlaceWindow(const IGameOverWindow* window) const {
    // The cast goes to the interface part of the object, whose address can differ from that of the
    // object under multiple inheritance. The null test comes first, as two null pointers would
    // otherwise compare equal and make a missing window match.
    return window && window == static_cast<const IGameOverWindow*>(_placeWindow.Get());
}

bool GameOverWindow::IsRewardsWindow(const IGameOverWindow* window) const {
    return window && window == static_cast<const IGameOverWindow*>(_rewardsWindow.Get());
}

bool GameOverWindow::IsResultWindow(const IGameOverWindow* window) const {
    return window && window == static_cast<const IGameOverWindow*>(_resultWindow.Get());
}

IGameOverWindow* GameOverWindow::CurrentWindow() const {
    switch (_current) {
    case Place:
        return _placeWindow.Get();
    case Rewards:
        return _rewardsWindow.Get();
    case Results:
        return _resultWindow.Get();
    default:
        return nullptr;
    }
}

// ---- entries ----

void GameOverWindow::Open() {
    Closed = false;
    // The whole root is kept across scene loads, because the chain goes on after the match scene
    // is replaced. Without a parent this object is the root itself.
    if (Engine::Transform* parent = transform().parent()) {
        DontDestroyOnLoadRegistry::DontDestroyOnLoad(parent->root().gameObject());
    } else {
        DontDestroyOnLoadRegistry::DontDestroyOnLoad(gameObject());
    }
    gameObject().SetActive(true);
}

// Opens the chain for a free-for-all one second after the event. The local place is read after
// that wait, not at the call, so a place set in between is the one shown.
void GameOverWindow::ShowFFA(Player* killer, std::string abilityName, std::int32_t killerKillCount) {
    // The window's own object is inactive; the wait runs on the game-over root's active subscriber, which
    // outlives the avatars (a killer gone within the second still opens the window).
    auto* runner =
        transform().parent() ? transform().parent()->gameObject().GetComponent<GameOverWindowSubscriber>() : nullptr;
    if (!runner) {
        runner = Engine::Object::FindObjectOfType<GameOverWindowSubscriber>();
    }
    // With no subscriber to run the wait, the same steps follow at once.
    if (!runner) {
        Open();
        InitWindows(MyPlace(), killer, abilityName, killerKillCount);
        TurnOffReconnectWaiter();
        auto sequence = HideGameMenu();
        Engine::Ref<GameOverWindow> self(this);
        // HideGameMenu returns the sequence paused, so the completion handler is in place before
        // Play starts it.
        sequence->OnComplete([self] {
            if (GameOverWindow* window = self.Get()) {
                window->ShowWindow(window->GetNextWindow(nullptr));
            }
        });
        sequence->Play();
        return;
    }
    // The killer travels as a Ref: if it is destroyed during the wait, Get gives null and the
    // window opens without one.
    runner->StartCoroutine(DelayedFFA(Engine::Ref<Player>(killer), std::move(abilityName), killerKillCount));
}

// The arguments are taken by value since the task outlives the call that made it; a reference to
// the caller's string would dangle after the first wait.
Engine::Task<> GameOverWindow::DelayedFFA(Engine::Ref<Player> killer, std::string abilityName,
                                          std::int32_t killerKillCount) {
    Engine::Ref<GameOverWindow> self(this);
    co_await Engine::WaitForSeconds(1);
    // The window can be destroyed while the runner keeps the task going, so no member may be
    // touched before this test.
    if (!self) {
        co_return;
    }
    Open();
    InitWindows(MyPlace(), killer.Get(), abilityName, killerKillCount);
    TurnOffReconnectWaiter();
    auto sequence = HideGameMenu();
    sequence->OnComplete([self] {
        if (GameOverWindow* window = self.Get()) {
            window->ShowWindow(window->GetNextWindow(nullptr));
        }
    });
    sequence->Play();
}

void GameOverWindow::InitWindows(std::int32_t place, Player* killer, const std::string& abilityName,
                                 std::int32_t killCount) {
    // A duel window is also a place window, so the derived type has to be tried first; its Init
    // takes no arguments.
    if (auto* duel = dynamic_cast<DuelGameOverPlaceWindow*>(_placeWindow.Get())) {
        duel->Init();
    } else if (GameOverPlaceWindow* window = _placeWindow.Get()) {
        window->Init(place, killer, abilityName, killCount);
    }
    SetGameOverBackground();
}

void GameOverWindow::SetGameOverBackground() {
    const LevelConfigurator* level = LevelConfigurator::Instance();
    // Looks the picture up by arena name. If the data, the level or an entry is missing, the
    // sprites already set in the scene stay.
    const DataContainers::ScenesLoadingBG* found =
        _loadingViewData && level ? _loadingViewData->GetGameOverBG(level->ArenaName) : nullptr;
    if (!found) {
        return;
    }
    if (_background) {
        _background->setSprite(found->Background);
    }
    if (GameOverNewRewardsWindow* rewards = _rewardsWindow.Get(); rewards && rewards->_background) {
        rewards->_background->setSprite(found->Background);
    }
    // Results take the arena picture only in a team battle, the one mode in which Awake assigns
    // that window.
    if (GameOverResultWindow* results = _resultWindow.Get(); _isTeamBattle && results && results->_background) {
        results->_background->setSprite(found->Background);
    }
}

void GameOverWindow::TurnOffReconnectWaiter() {
    if (GameSessionStateWaiter* waiter = _reconnectWaiter.Get()) {
        waiter->setEnabled(false);
    }
}

// The form without a follow-up, for a player who is out while the team still fights; the empty
// function is tested before it is called.
void GameOverWindow::ShowSpectatorTeam(Player* killer, std::string abilityName, std::int32_t killerKillCount) {
    ShowSpectatorTeam(killer, std::move(abilityName), killerKillCount, {});
}

void GameOverWindow::ShowSpectatorTeam(Player* killer, std::string abilityName, std::int32_t killerKillCount,
                                       std::function<void()> callback) {
    // Kept for ShowPlaceWindowTeam, which may run much later, when the team's place is known.
    _killer = killer;
    _killedWith = std::move(abilityName);
    _killerKillCount = killerKillCount;
    _isSpectatorShown = true;
    Open();
    SetGameOverBackground();
    TurnOffReconnectWaiter();
    auto sequence = HideGameMenu();
    Engine::Ref<GameOverWindow> self(this);
    sequence->OnComplete([self, callback = std::move(callback)] {
        GameOverWindow* window = self.Get();
        if (!window) {
            return;
        }
        if (SessionState() == GameSessionState::InProgress) {
            if (Spectator* spectator = window->_spectator.Get()) {
                spectator->Activate();
            }
        }
        if (GameOverPlaceWindow* place = window->_placeWindow.Get()) {
            // While this handler is on, hiding the place window counts as leaving early.
            // ShowPlaceWindowTeam takes it off once the real place is shown.
            place->OnHided.Subscribe({window, &GameOverWindow::OnTeamEarlyLeave});
            place->ShowSpectator();
        }
        // Runs last, so a follow-up that shows the place window finds the early-leave handler
        // already added and can remove it.
        if (callback) {
            callback();
        }
    });
    sequence->Play();
}

// A player who is already watching goes straight to the place window, with the killer stored
// earlier and not the one passed now. Anyone else goes through the spectator step first, and the
// place window follows in its callback.
void GameOverWindow::ShowPlaceTeam(Player* killer, std::string abilityName, std::int32_t killerKillCount) {
    _isTeamPlaceShown = true;
    if (_isSpectatorShown) {
        ShowPlaceWindowTeam();
        return;
    }
    Engine::Ref<GameOverWindow> self(this);
    ShowSpectatorTeam(killer, std::move(abilityName), killerKillCount, [self] {
        if (GameOverWindow* window = self.Get()) {
            window->ShowPlaceWindowTeam();
        }
    });
}

void GameOverWindow::ShowPlaceWindowTeam() {
    GameOverPlaceWindow* place = _placeWindow.Get();
    if (!place) {
        return;
    }
    // Removed before the chain starts; from here on a hidden place window means the next step.
    place->OnHided.Unsubscribe({this, &GameOverWindow::OnTeamEarlyLeave});
    place->Init(MyPlace(), _killer.Get(), _killedWith, _killerKillCount);
    ShowWindow(GetNextWindow(nullptr));
}

// The player pressed leave before the team's place came. If the place step has been requested in
// the meantime, only the handler is dropped and the chain carries on.
void GameOverWindow::OnTeamEarlyLeave() {
    if (GameOverPlaceWindow* place = _placeWindow.Get()) {
        place->OnHided.Unsubscribe({this, &GameOverWindow::OnTeamEarlyLeave});
    }
    if (_isTeamPlaceShown) {
        return;
    }
    // Set before the exit, so the loading views are released by the time the leave begins.
    TeamEarlyLeaving = true;
    ExitToMainMenu();
    // Must follow ExitToMainMenu, which returns at once when the flag is set. Afterwards it keeps
    // LevelLoaded from treating the menu's load as part of the chain.
    _sceneChanged = true;
    Close();
}

// Replaces the player's own ribbon with the champion's while the place window is up. A zero-based
// place of 2, the third, passes the test; 1, the second, returns.
void GameOverWindow::ShowChampion(Player* champion, std::int32_t killCount) {
    GameOverPlaceWindow* place = _placeWindow.Get();
    if (MyZeroBasedPlace() < 2 || _current != Place || !place || !champion) {
        return;
    }
    if (Spectator* spectator = _spectator.Get()) {
        spectator->Deactivate();
        spectator->LookAt(champion);
    }
    HideLeftGameMenu();
    // Set before Skip, so that a ribbon-hidden event finds it and does not fade the HUD back in.
    _hidePlaceWindow = true;
    place->SetTimeToHide(Profile::HardTutorialIsActive() ? _tutorialTimeToHide : _timeToHide);
    place->Skip();
    // The window's fields now describe the champion, who takes the killer's slot with no ability
    // name.
    place->Init(champion->Place.Get() + 1, champion, "", killCount);
    // Starts the ribbon directly, without fading in a window that is already visible.
    place->OnWindowShowed();
}

// Hides the place window if it is the current step. The chain then moves on by itself, so rewards
// may still come before the menu.
void GameOverWindow::ShowMainMenu() {
    if (_current == Place) {
        if (GameOverPlaceWindow* place = _placeWindow.Get()) {
            place->Hide();
        }
    }
}

// Keeps the newest ranking; InitResult reads it when the place window hides.
void GameOverWindow::OnMatchRankingsUpdated(std::vector<std::uint32_t> placeList) {
    _topList = std::move(placeList);
}

// ---- the chain ----

std::shared_ptr<Engine::Sequence> GameOverWindow::HideGameMenu() {
    // Builds the fade-out of the HUD and returns it paused, so the caller can add its completion
    // handler before playing it.
    if (LevelConfigurator* level = LevelConfigurator::Instance()) {
        level->DisableObjectsOfGameOver();
    }
    auto sequence = Engine::Sequence::Create();
    sequence->Pause();
    // Gives the sequence a length even when none of the groups below is alive.
    sequence->AppendInterval(0.1F);
    for (const auto* group : {&_playersPanel, &_errorTextPanel, &_movementZone, &_manaBar}) {
        if (Engine::CanvasGroup* live = group->Get()) {
            sequence->Join(Engine::Tweens::FadeTo(*live, 0, 1));
        }
    }
    // In a team battle the timer stays on while the player watches; ShowWindow switches it off for
    // the steps after the place window.
    if (!_isTeamBattle && _timer) {
        sequence->Join(Engine::Tweens::FadeTo(*_timer, 0, 1));
    }
    if (Hud::JoystickGroup* abilities = _abilities.Get()) {
        if (auto* view = abilities->GetComponent<Hud::JoystickGroupView>()) {
            // The view may have nothing to animate and return null, which must not be joined.
            if (auto tween = view->HideAsTween(1)) {
                sequence->Join(tween);
            }
        }
    }
    // The quick chat and the pings go with the HUD: nothing is sent from under the windows.
    sequence->AppendCallback([] {
        if (InfoPanel* info = InfoPanel::Instance()) {
            info->Hide();
        }
        if (ChatPanel* chat = ChatPanel::Instance()) {
            chat->Hide();
        }
        if (PingArrowButton* ping = PingArrowButton::Instance()) {
            ping->Hide();
        }
        if (auto* duel = Engine::Object::FindObjectOfType<DuelPlayersPanel>()) {
            duel->Hide();
        }
    });
    return sequence;
}

void GameOverWindow::ShowWindow(IGameOverWindow* window) {
    // A null or unknown window gives None and ends the call. When GetNextWindow returns null at
    // the chain's end, it has already called Close, so nothing is left to do here.
    _current = IsPlaceWindow(window)     ? Place
               : IsRewardsWindow(window) ? Rewards
               : IsResultWindow(window)  ? Results
                                         : None;
    if (!window || _current == None) {
        return;
    }
    // Listeners run before the window is shown, at each step of the chain.
    for (const auto& listener : _onWindowShowed) {
        if (listener) {
            listener();
        }
    }
    GameOverPlaceWindow* place = _placeWindow.Get();
    if (_current == Place) {
        const bool hardTutorial = Profile::HardTutorialIsActive();
        if (hardTutorial) {
            place->HideOnTap = true;
        }
        // A first or second place, or a match at PreFinished or later, leaves nothing to watch, so
        // the window will close by timer. A player who is fifth in a running match keeps it open
        // instead, and the HUD returns when the ribbon hides.
        if (MyZeroBasedPlace() < 2 || SessionState() >= GameSessionState::PreFinished) {
            _hidePlaceWindow = true;
            if (!hardTutorial) {
                place->DisableBackgroundButton();
            }
        } else {
            place->OnRibbonHided.Subscribe({this, &GameOverWindow::PlaceWindowRibbonHided});
        }
        if (SessionState() == GameSessionState::InProgress) {
            if (Spectator* spectator = _spectator.Get()) {
                spectator->Activate();
            }
        }
    } else {
        // After the place step the match display is no longer needed, so these objects are
        // switched off and not merely faded.
        if (InfoPanel* info = InfoPanel::Instance()) {
            info->gameObject().SetActive(false);
        }
        if (_timer) {
            _timer->gameObject().SetActive(false);
        }
    }
    if (_current == Rewards) {
        GameOverNewRewardsWindow* rewards = _rewardsWindow.Get();
        // Handled once: OnRewardsWindowReady removes itself as its first step.
        rewards->OnReady.Subscribe({this, &GameOverWindow::OnRewardsWindowReady});
        HideLeftGameMenu();
        if (_background) {
            _background->gameObject().SetActive(true);
        }
        // A host's world steps its server's physics too, which must run on to the match's end.
        if (Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Current(); physics && !NetworkPeers::Server()) {
            physics->setAutoSimulation(false);
        }
        // Quest pop-ups still queued would show over the rewards.
        if (QuestPanel* quests = QuestPanel::Instance()) {
            quests->Clear();
        }
    }
    // Results need the menu to be ready first, so a task shows them. They get no hidden handler,
    // because that task closes the chain itself.
    if (_isTeamBattle && _current == Results) {
        StartCoroutine(ShowResultWindow());
        return;
    }
    // Added before the window is shown, so a window that hides during its own show call still
    // moves the chain on.
    window->AddOnHided({this, &GameOverWindow::OnWindowHided});
    if (_current != Place) {
        window->Show();
        return;
    }
    if (_isTeamBattle) {
        // The spectator step has already faded this window in, so only the ribbon and the jingle
        // start here.
        place->ShowTeam();
    } else {
        place->Show();
    }
    // Starts the timer after the window is opened. A duel takes 20 seconds, before the tutorial's
    // own time is considered; other matches use _timeToHide.
    if (_hidePlaceWindow) {
        place->SetTimeToHide(IsDuel()                          ? DuelTimeToHide
                             : Profile::HardTutorialIsActive() ? _tutorialTimeToHide
                                                               : _timeToHide);
    }
}

// More than a query: when no window follows, it calls Close before it returns null. Passing null
// asks for the first window, which is given only while the match scene is still loaded.
IGameOverWindow* GameOverWindow::GetNextWindow(IGameOverWindow* current) {
    if (!current) {
        if (!_sceneChanged) {
            return _placeWindow.Get();
        }
        Close();
        return nullptr;
    }
    if (IsPlaceWindow(current)) {
        // Rewards need the scene's reward system, so a scene change or a match without that system
        // ends the chain after the place window.
        if (!_sceneChanged && BattleRewardSystem::Instance() && _rewardsWindow) {
            return _rewardsWindow.Get();
        }
        Close();
        return nullptr;
    }
    if (IsRewardsWindow(current)) {
        // Results follow only once they are initialised, which keeps an empty table off the
        // screen.
        if (_isTeamBattle && _resultWindow && _resultWindow->Initialized) {
            return _resultWindow.Get();
        }
        if (UISound* sound = UISound::Instance()) {
            sound->PlayOneShot("ui_screentransition_new_screen");
        }
        Close();
        return nullptr;
    }
    Close();
    return nullptr;
}

void GameOverWindow::OnWindowHided() {
    IGameOverWindow* current = CurrentWindow();
    if (current) {
        // Taken off first, so the same window hiding again cannot move the chain on twice.
        current->RemoveOnHided({this, &GameOverWindow::OnWindowHided});
    }
    if (_current == Place) {
        if (Profile::HardTutorialIsActive()) {
            Close();
            return;
        }
        // Has to run before ShowWindow, since the rewards window is shown with the data filled in
        // here.
        InitResult();
    }
    ShowWindow(GetNextWindow(current));
}

void GameOverWindow::InitResult() {
    // The result is built from the rankings known at the first call; later calls keep it.
    if (_resultBuilt) {
        return;
    }
    _resultBuilt = true;
    const MatchResultBuilder::Built built = MatchResultBuilder::Build(_topList);
    if (_isTeamBattle) {
        if (GameOverNewRewardsWindow* rewards = _rewardsWindow.Get()) {
            // In a team battle each of the two windows is given the other; otherwise the rewards
            // window gets null.
            rewards->Init(built.Mine, _resultWindow.Get());
        }
        if (GameOverResultWindow* results = _resultWindow.Get()) {
            results->Init(built.Match, _rewardsWindow.Get());
        }
    } else if (GameOverNewRewardsWindow* rewards = _rewardsWindow.Get()) {
        rewards->Init(built.Mine, nullptr);
    }
}

void GameOverWindow::HideLeftGameMenu() {
    // A failure in the HUD is logged and goes no further, so it cannot stop the chain that called
    // this.
    try {
        FadeGroup(_timer, 0, 0);
        FadeGroup(_chatContainerPanel, 0, 0);
        FadeGroup(_errorTextPanel, 0, 0);
    } catch (const std::exception& error) {
        KLogger::LogException(error);
    }
}

void GameOverWindow::ShowLeftGameMenu() {
    try {
        // A team battle does not bring the timer back. The chat container stays hidden in every
        // mode.
        if (!_isTeamBattle) {
            FadeGroup(_timer, 1, 0.5F);
        }
        FadeGroup(_errorTextPanel, 1, 0.5F);
    } catch (const std::exception& error) {
        KLogger::LogException(error);
    }
}

void GameOverWindow::PlaceWindowRibbonHided() {
    // With the flag set the window is about to close by timer, so bringing the HUD back would only
    // make it flash.
    if (!_hidePlaceWindow) {
        ShowLeftGameMenu();
    }
}

void GameOverWindow::OnRewardsWindowReady() {
    GameOverNewRewardsWindow* rewards = _rewardsWindow.Get();
    if (!rewards) {
        return;
    }
    rewards->OnReady.Unsubscribe({this, &GameOverWindow::OnRewardsWindowReady});
    if (Application* application = ThisWorldsApplication()) {
        // Set before the teleport text and the waiting time, so the application knows of the leave
        // ahead of the actual exit.
        application->IsLeavingGame = true;
    }
    rewards->SpinTeleportIcon();
    Engine::Ref<GameOverWindow> self(this);
    // Used both after the text's tween and without one. The object must be active, as an inactive
    // one cannot run the coroutine.
    auto startWait = [self] {
        if (GameOverWindow* window = self.Get(); window && window->gameObject().activeInHierarchy()) {
            window->StartCoroutine(window->WaitBeforeExit());
        }
    };
    if (auto tween = rewards->ShowTeleportText()) {
        tween->OnComplete(startWait);
    } else {
        startWait();
    }
}

Engine::Task<> GameOverWindow::WaitBeforeExit() {
    // Leaves the teleport text on screen for the set delay before the leave begins.
    co_await Engine::WaitForSeconds(_delayBeforeSceneLoading);
    ExitToMainMenu();
}

// Starts the leave from the match and raises OnExitMenu, which sets the menu music and ends the
// jingle. Once a scene change is recorded it does nothing, so a late timer cannot leave a second
// time.
void GameOverWindow::ExitToMainMenu() {
    if (_sceneChanged) {
        return;
    }
    Application* application = ThisWorldsApplication();
    // The tutorial's leave stops only the tutorial host: a tutorial scene on a plain local host (the second
    // battle) would stay on the end screens, so it leaves the ordinary way.
    if (_isTutorial && application && application->InTutorial()) {
        application->ExecuteLeaveTutorial();
    } else {
        FadeGroup(_gamePlayCanvasGroup, 0, 1);
        if (application) {
            application->ExecuteLeaveGame();
        } else if (const auto& stop = MatchServices::Current().StopNetworking) {
            // A peer without an application (a test's client world) only leaves the match.
            stop();
        }
    }
    GameSession::NormalLeavingGame(true);
    OnExitMenu.Invoke();
}

void GameOverWindow::LevelLoaded(Engine::Scene, Engine::LoadSceneMode) {
    // The first load after set-up counts as the move to the menu; the flag set below makes this
    // ignore any later one.
    if (_sceneChanged || !_setUp) {
        return;
    }
    // From here on GetNextWindow gives no place or rewards window, and ExitToMainMenu has no
    // effect.
    _sceneChanged = true;
    StartCoroutine(AfterSceneLoaded());
}

Engine::Task<> GameOverWindow::AfterSceneLoaded() {
    Engine::Ref<GameOverWindow> self(this);
    // An account signed in elsewhere leaves no menu to hand the windows to.
    if (WebSocketHandler* push = WebSocketHandler::Instance(); push && push->IsAuthorityLost().Value()) {
        OnExitMenu.Invoke();
        Close();
        co_return;
    }
    const ResultsMenuHooks& hooks = ResultsMenuHooks::Current();
    // Waits for the report processor first and the loaded main menu second. Without that hook
    // there is no menu to wait for and the code goes straight on.
    if (hooks.HasReportProcessor) {
        Engine::WaitUntil processor([has = hooks.HasReportProcessor] { return has(); });
        co_await processor;
        Engine::WaitUntil menu(
            [] { return CanvasController::Instance() && CanvasController::Instance()->IsMainMenuLoaded(); });
        co_await menu;
        // The waits can outlast the window, so it is asked again before any member is read.
        if (!self) {
            co_return;
        }
    }
    // The rewards window stays open over the menu: its cover fades in 0.2 seconds, then the next
    // button appears and OnExitMenu is raised. The chain is not closed here; that follows when the
    // player hides the window.
    if (_current == Rewards) {
        if (GameOverNewRewardsWindow* rewards = _rewardsWindow.Get()) {
            Engine::Ref<GameOverNewRewardsWindow> target(rewards);
            auto done = [target, self] {
                if (GameOverNewRewardsWindow* window = target.Get()) {
                    window->ShowNextButton();
                }
                if (GameOverWindow* window = self.Get()) {
                    window->OnExitMenu.Invoke();
                }
            };
            if (rewards->_teleportingToBackCanvas) {
                Engine::Tweens::FadeTo(*rewards->_teleportingToBackCanvas, 0, 0.2F)->OnComplete(done);
            } else {
                done();
            }
        }
        co_return;
    }
    OnExitMenu.Invoke();
    // The self test matters because a listener of OnExitMenu may have destroyed this window.
    if (self && _isTeamBattle && _showResultsOnly) {
        if (GameOverResultWindow* results = _resultWindow.Get()) {
            if (Engine::GameObject* holder = hooks.WindowHolder ? hooks.WindowHolder() : nullptr) {
                // Passing false keeps the local layout instead of the world position, so the
                // window takes its place in the new parent.
                results->transform().SetParent(&holder->transform(), false);
            }
            results->Show();
        }
        Close();
    }
}

Engine::Task<> GameOverWindow::ShowResultWindow() {
    Engine::Ref<GameOverWindow> self(this);
    const ResultsMenuHooks& hooks = ResultsMenuHooks::Current();
    // The results window outlives the chain under the menu's holder; without a menu it shows where it is.
    Engine::GameObject* holder = nullptr;
    if (hooks.HasReportProcessor && hooks.WindowHolder) {
        Engine::WaitUntil processor([has = hooks.HasReportProcessor] { return has(); });
        co_await processor;
        // The holder can appear later than the report processor, so it gets a wait of its own; the
        // pointer is fetched again after the last wait.
        Engine::WaitUntil holderSet([get = hooks.WindowHolder] { return get() != nullptr; });
        co_await holderSet;
        if (!self) {
            co_return;
        }
        holder = hooks.WindowHolder();
    }
    if (GameOverResultWindow* results = _resultWindow.Get()) {
        if (holder) {
            results->transform().SetParent(&holder->transform(), false);
        }
        results->Show();
    }
    // The results window was given the rewards window in InitResult, so both move to the holder.
    // Left under the root, the rewards would be destroyed by the Close below.
    if (GameOverNewRewardsWindow* rewards = _rewardsWindow.Get(); rewards && holder) {
        rewards->transform().SetParent(&holder->transform(), false);
    }
    Close();
}

// The first part hides the window and stops its input on every call; the rest runs once, guarded
// by _finished.
void GameOverWindow::Close() {
    // The tutorial keeps the closed window over the menu it loads: unseen, it must not take the menu's taps.
    if (_canvasGroup) {
        _canvasGroup->setAlpha(0);
        _canvasGroup->setInteractable(false);
        _canvasGroup->setBlocksRaycasts(false);
    }
    if (_finished) {
        return;
    }
    Closed = true;
    _finished = true;
    if (!Profile::HardTutorialIsActive()) {
        // Destroys the whole root and not just this object, so the parent that Open kept across
        // scenes does not stay behind.
        Engine::Transform* parent = transform().parent();
        Engine::Object::Destroy(parent ? &parent->root().gameObject() : &gameObject());
        return;
    }
    // In the tutorial the object lives on for the exit, so the entry is cleared by hand; otherwise
    // game over would still count as shown while the menu loads.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
    for (LoadingView* view : Engine::Object::FindObjectsOfType<LoadingView>(true)) {
        if (view->BlackOverlay) {
            view->BlackOverlay(true);
            // One black overlay is enough, so the search ends at the first view that has one.
            break;
        }
    }
    Engine::Ref<GameOverWindow> self(this);
    // The lambda captures nothing and takes the Ref as a parameter. A coroutine copies its
    // parameters into its own frame, while captures would die with the temporary lambda before the
    // 1.6 seconds are over.
    StartCoroutine([](Engine::Ref<GameOverWindow> window) -> Engine::Task<> {
        co_await Engine::WaitForSeconds(1.6F);
        if (GameOverWindow* live = window.Get()) {
            live->ExitToMainMenu();
        }
    }(self));
}

// ---- subscriber ----

void GameOverWindowSubscriber::Start() {
    // The canvas is off during the match, so it neither draws nor takes taps until
    // FadeInAfterDelay turns it on.
    if (_canvas) {
        _canvas->setEnabled(false);
    }
    if (_graphicRaycaster) {
        _graphicRaycaster->setEnabled(false);
    }
    StartCoroutine(Subscribe());
}

Engine::Task<> GameOverWindowSubscriber::Subscribe() {
    // The scores manager wakes with the session's spawn, after the scene is built.
    Engine::WaitUntil found([this] {
        // Found once and then kept as a Ref, which OnDestroy also uses to reach the same manager.
        if (!_scoresManager) {
            _scoresManager = ScoresManager::Instance();
        }
        return static_cast<bool>(_scoresManager);
    });
    co_await found;
    ScoresManager* scores = _scoresManager.Get();
    scores->ShowTeamGameOverWindow.Subscribe({this, &GameOverWindowSubscriber::ShowTeamGameOver});
    scores->ShowTeamSpectator.Subscribe({this, &GameOverWindowSubscriber::FadeIn});
    scores->ShowTeamSpectator.Subscribe({this, &GameOverWindowSubscriber::ShowTeamSpectator});
    scores->ShowFFAGameOverWindow.Subscribe({this, &GameOverWindowSubscriber::FadeIn});
    scores->ShowFFAGameOverWindow.Subscribe({this, &GameOverWindowSubscriber::ShowFFAGameOver});
    scores->ShowChampion.Subscribe({this, &GameOverWindowSubscriber::ShowChampion});
    scores->ShowMainMenu.Subscribe({this, &GameOverWindowSubscriber::ShowMainMenu});
    scores->MatchRankingsUpdated.Subscribe({this, &GameOverWindowSubscriber::RankingsUpdated});
    // Set after the last subscription; a subscriber destroyed during the wait has nothing to take
    // off.
    _subscribed = true;
}

void GameOverWindowSubscriber::OnDestroy() {
    ScoresManager* scores = _scoresManager.Get();
    // The scores manager can be destroyed before this object, in which case its events are gone
    // with it.
    if (!_subscribed || !scores) {
        return;
    }
    scores->ShowTeamGameOverWindow.Unsubscribe({this, &GameOverWindowSubscriber::ShowTeamGameOver});
    scores->ShowTeamSpectator.Unsubscribe({this, &GameOverWindowSubscriber::FadeIn});
    scores->ShowTeamSpectator.Unsubscribe({this, &GameOverWindowSubscriber::ShowTeamSpectator});
    scores->ShowFFAGameOverWindow.Unsubscribe({this, &GameOverWindowSubscriber::FadeIn});
    scores->ShowFFAGameOverWindow.Unsubscribe({this, &GameOverWindowSubscriber::ShowFFAGameOver});
    scores->ShowChampion.Unsubscribe({this, &GameOverWindowSubscriber::ShowChampion});
    scores->ShowMainMenu.Unsubscribe({this, &GameOverWindowSubscriber::ShowMainMenu});
    scores->MatchRankingsUpdated.Unsubscribe({this, &GameOverWindowSubscriber::RankingsUpdated});
}

// The arguments go unused; they are there so the method fits both events that call it.
void GameOverWindowSubscriber::FadeIn(Player*, std::string, std::int32_t) {
    StartCoroutine(FadeInAfterDelay());
}

Engine::Task<> GameOverWindowSubscriber::FadeInAfterDelay() {
    // The same second as in DelayedFFA, so the canvas comes on about when the free-for-all window
    // opens.
    co_await Engine::WaitForSeconds(1);
    if (_canvas) {
        _canvas->setEnabled(true);
    }
    if (_graphicRaycaster) {
        _graphicRaycaster->setEnabled(true);
    }
}

// The forwarding methods from here on test the window each time, because the chain may have
// destroyed it while the scores manager still sends events.
void GameOverWindowSubscriber::ShowTeamGameOver(Player* killer, std::string abilityName, std::int32_t count) {
    if (GameOverWindow* window = _gameOverWindow.Get()) {
        window->ShowPlaceTeam(killer, std::move(abilityName), count);
    }
}

void GameOverWindowSubscriber::ShowTeamSpectator(Player* killer, std::string abilityName, std::int32_t count) {
    if (GameOverWindow* window = _gameOverWindow.Get()) {
        window->ShowSpectatorTeam(killer, std::move(abilityName), count);
    }
}

void GameOverWindowSubscriber::ShowFFAGameOver(Player* killer, std::string abilityName, std::int32_t count) {
    if (GameOverWindow* window = _gameOverWindow.Get()) {
        window->ShowFFA(killer, std::move(abilityName), count);
    }
}

void GameOverWindowSubscriber::ShowChampion(Player* champion, std::int32_t killCount) {
    if (GameOverWindow* window = _gameOverWindow.Get()) {
        window->ShowChampion(champion, killCount);
    }
}

void GameOverWindowSubscriber::ShowMainMenu() {
    if (GameOverWindow* window = _gameOverWindow.Get()) {
        window->ShowMainMenu();
    }
}

void GameOverWindowSubscriber::RankingsUpdated(std::vector<std::uint32_t> placeList) {
    if (GameOverWindow* window = _gameOverWindow.Get()) {
        window->OnMatchRankingsUpdated(std::move(placeList));
    }
}

} // namespace VT
