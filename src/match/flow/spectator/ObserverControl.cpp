/*
 * Runs a watcher's screen through components that share the session but hardly call each other.
 * SpectatorUI waits until the match and its players are known, initialises the panels and then
 * sends the chosen index out through OnSpectatorChangePlayer, on which SpectatorPlayerInfo swaps
 * blocks and passes the index to the mana bar and deck. SpectatorCameraController reads the same
 * digit keys on its own, so one key press moves both panel and camera. SpectatorCanvasesController
 * works apart from them and changes nothing but canvas alpha.
 */
#include "match/flow/spectator/ObserverControl.h"

#include "app/Application.h"
#include "core/util/CommonExtensions.h"
#include "data/records/GameModeType.h"
#include "engine/core/Transform.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "match/arena/Airdrop.h"
#include "match/arena/LevelConfigurator.h"
#include "match/flow/spectator/ObserverEconomy.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/PlayerParts.h"

#include <algorithm>
#include <array>

namespace VT {

namespace {

// The position in this table is the player index: Alpha1 gives 0 and Alpha6 gives 5. The panel
// switch and the camera both use it, so a change here moves both.
constexpr std::array<Engine::KeyCode, 6> ObserverDigits = {Engine::KeyCode::Alpha1, Engine::KeyCode::Alpha2,
                                                           Engine::KeyCode::Alpha3, Engine::KeyCode::Alpha4,
                                                           Engine::KeyCode::Alpha5, Engine::KeyCode::Alpha6};

// False without a session too, so a task waiting on it simply goes on waiting.
bool ObservedMatchRunning() {
    const GameSession* session = GameSession::Instance();
    return session && session->State.Get() == GameSessionState::InProgress;
}

bool ObservedTeamMode() {
    const GameSession* session = GameSession::Instance();
    return session && session->LocalGameModeType.Get() == GameModeType::Team;
}

// The groups whose objects are active; an inactive canvas is never changed.
std::vector<Engine::CanvasGroup*> ActiveCanvases(std::initializer_list<const Engine::Ref<Engine::CanvasGroup>*> refs) {
    // Raw pointers suffice because the callers use the list at once and don't keep it.
    std::vector<Engine::CanvasGroup*> groups;
    for (const auto* ref : refs) {
        if (Engine::CanvasGroup* group = ref->Get(); group && group->gameObject().activeInHierarchy()) {
            groups.push_back(group);
        }
    }
    return groups;
}

} // namespace

// Binds blocks to players, drops the blocks that aren't ready, shows the starting one and only
// then listens for changes. It needs the session's players to be known already, as their number
// decides how many blocks are bound.
void SpectatorPlayerInfo::Init(SpectatorUI* ui, int startIndex) {
    GameSession* session = GameSession::Instance();
    const std::size_t count = session ? session->SessionPlayers().AllPlayers().size() : 0;
    // Bounded by both lists: with two players and six blocks, blocks 0 and 1 are bound.
    for (std::size_t i = 0; i < count && i < _playersContentInfo.size(); ++i) {
        if (SpectatorContentInfo* block = _playersContentInfo[i].Get()) {
            block->SetObservePlayer(static_cast<int>(i));
            block->HideCanvas();
        }
    }
    // Walks from the back because erasing shifts the entries behind: removing entry 3 moves entry
    // 4 into its place, and the walk goes on to 2, which hasn't moved. The test before the
    // decrement lets the unsigned index stop at 0.
    for (std::size_t i = _playersContentInfo.size(); i-- > 0;) {
        SpectatorContentInfo* block = _playersContentInfo[i].Get();
        if (block && block->InitCompleate()) {
            continue;
        }
        // Switched off before its entry is erased, since this panel can't reach it through the
        // list afterwards. Empty entries are erased as well.
        if (block) {
            block->gameObject().SetActive(false);
        }
        _playersContentInfo.erase(_playersContentInfo.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Set to the starting index first, so the call below sees no change of player and hides
    // nothing.
    _lastIndex = startIndex;
    OnSpectatorChangePlayer(startIndex);
    _spectatorUi = ui;
    if (ui) {
        ui->OnSpectatorChangePlayer.Subscribe({this, &SpectatorPlayerInfo::OnSpectatorChangePlayer});
    }
}

void SpectatorPlayerInfo::OnSpectatorChangePlayer(int index) {
    // An index without a block changes nothing: the old block, the mana bar and the deck all stay
    // on the previous player.
    if (index < 0 || static_cast<std::size_t>(index) >= _playersContentInfo.size()) {
        return;
    }
    if (SpectatorContentInfo* shown = _playersContentInfo[static_cast<std::size_t>(index)].Get()) {
        shown->ShowCanvas();
    }
    // Going from 0 to 2 shows block 2, then hides block 0. Without the inequality test, choosing
    // the same player twice would hide the block just shown.
    if (index != _lastIndex && _lastIndex >= 0 && static_cast<std::size_t>(_lastIndex) < _playersContentInfo.size()) {
        if (SpectatorContentInfo* last = _playersContentInfo[static_cast<std::size_t>(_lastIndex)].Get()) {
            last->HideCanvas();
        }
    }
    _lastIndex = index;
    if (SpectatorCompactManaBar* mana = _compactManaBar.Get()) {
        mana->PlayerChange(index);
    }
    if (SpectatorDeckController* deck = _deckController.Get()) {
        deck->PlayerChange(index);
    }
}

void SpectatorPlayerInfo::OnDestroy() {
    // The reference is set in Init, so a panel destroyed before that has nothing to unhook.
    if (SpectatorUI* ui = _spectatorUi.Get()) {
        ui->OnSpectatorChangePlayer.Unsubscribe({this, &SpectatorPlayerInfo::OnSpectatorChangePlayer});
    }
}

void SpectatorUI::Start() {
    if (!PlayerController::Spectator()) {
        // Deactivated first, so the object is off at once whenever Destroy takes effect.
        gameObject().SetActive(false);
        Destroy(&gameObject());
        return;
    }
    // These groups are made transparent and unresponsive but their objects stay active, unlike the
    // objects in the next loop.
    FadeCanvases(_mainCanvases);
    for (const auto& object : _disableObjects) {
        if (object) {
            object->SetActive(false);
        }
    }
    StartCoroutine(WaitForPlayer());
}

// The waits run one after another and an earlier condition isn't tested again, which is why the
// session is fetched and checked anew further down.
Engine::Task<> SpectatorUI::WaitForPlayer() {
    Engine::WaitUntil running(ObservedMatchRunning);
    co_await running;
    Engine::WaitUntil controller([] { return PlayerController::My() != nullptr; });
    co_await controller;
    // A watcher who joins a running match learns its state before its players, whom the panels are built for.
    Engine::WaitUntil playersKnown([] {
        GameSession* session = GameSession::Instance();
        return session && session->SessionPlayers().FirstPlayer() != nullptr;
    });
    co_await playersKnown;
    EnableMovers();
    if (SpectatorPlayerInfo* info = _playerInfo.Get()) {
        // Update already reads digits during the waits, so this may differ from the index set in
        // the scene; the panel opens on the player chosen meanwhile.
        info->Init(this, _playerIndex);
    }
    const GameSession* session = GameSession::Instance();
    // With no session this is false, and the panels are built as for a match that isn't a
    // deathmatch.
    const bool deathmatch = session && session->LocalGameModeType.Get() == GameModeType::Deathmatch;
    if (SpectatorAllPlayersInfo* players = _allPlayersInfo.Get()) {
        players->Init(deathmatch);
    }
    if (!deathmatch && _topPanelController) {
        _topPanelController->Init();
    }
    // Set last, so Built() turns true after the panels' Init calls have returned.
    _built = true;
}

void SpectatorUI::Update() {
    // If several digits go down in one frame, the lowest wins. The index isn't checked against the
    // player count here: with two players, 5 still stores and sends 4, and SpectatorPlayerInfo
    // turns it away when it has no such block.
    for (std::size_t index = 0; index < ObserverDigits.size(); ++index) {
        if (Engine::Input::GetKeyDown(ObserverDigits[index])) {
            _playerIndex = static_cast<int>(index);
            OnSpectatorChangePlayer.Invoke(_playerIndex);
            return;
        }
    }
}

void SpectatorUI::SecretQuitButton() {
    if (Application* application = Application::Instance()) {
        application->ExecuteLeaveGame();
    }
}

void SpectatorUI::FadeCanvases(const std::vector<Engine::Ref<Engine::CanvasGroup>>& canvases) {
    for (const auto& group : canvases) {
        if (group) {
            // Alpha alone would hide the controls but leave them reacting to input.
            group->setInteractable(false);
            group->setAlpha(0);
        }
    }
}

void SpectatorUI::EnableMovers() {
    GameSession* session = GameSession::Instance();
    if (!session) {
        return;
    }
    for (SessionAvatar* avatar : session->SessionPlayers().AllPlayers()) {
        // Covers the players known at the time of the call; an avatar that isn't a Player or has
        // no mover is passed over.
        if (auto* player = dynamic_cast<Player*>(avatar); player && player->PlayerModelMover) {
            player->PlayerModelMover->setEnabled(true);
        }
    }
}

void SpectatorCameraController::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> SpectatorCameraController::StartUp() {
    Engine::WaitUntil session([] { return GameSession::Instance() != nullptr; });
    co_await session;
    Engine::WaitUntil controller([] { return PlayerController::My() != nullptr; });
    co_await controller;
    // A watcher who joins a running match learns its state before its players: the glide needs the first one.
    Engine::WaitUntil started([] {
        GameSession* current = GameSession::Instance();
        return current && current->State.Get() > GameSessionState::PreStart &&
               current->SessionPlayers().FirstPlayer() != nullptr;
    });
    co_await started;
    // The hook is made if a spawner exists at this moment, and _subscribed tells OnDestroy whether
    // there is one to undo.
    if (AirdropSpawner* spawner = AirdropSpawner::Instance()) {
        spawner->OnAirdropSpawned.Subscribe({this, &SpectatorCameraController::OnAirdropSpawned});
        _subscribed = true;
    }
    GameSession* current = GameSession::Instance();
    auto* first = current ? dynamic_cast<Player*>(current->SessionPlayers().FirstPlayer()) : nullptr;
    // The glide spans many frames and the player may go meanwhile, so a Ref is kept and tested on
    // each pass.
    Engine::Ref<Player> target = first;
    float timer = 0;
    const Engine::Vector3 start = _dummy ? _dummy->position() : Engine::Vector3::zero;
    // The start is fixed while the player's position is read anew each frame, so the point closes
    // in on a moving target: at 2.5 s it is halfway. The pass that takes the timer beyond 5 s is
    // clamped to 1 and lands exactly on the player, so following begins without a jump.
    while (timer <= GlideSeconds) {
        timer += Engine::Time::deltaTime();
        if (_dummy && target) {
            _dummy->setPosition(
                Engine::Vector3::Lerp(start, target->transform().position(), std::min(timer / GlideSeconds, 1.0F)));
        }
        co_await Engine::WaitForNextFrame();
    }
    _followPlayer = target.Get();
}

void SpectatorCameraController::OnAirdropSpawned(Airdrop* airdrop) {
    // A newer drop replaces the one remembered, so V goes to the latest.
    _airdrop = airdrop;
}

void SpectatorCameraController::OnDestroy() {
    if (AirdropSpawner* spawner = AirdropSpawner::Instance(); spawner && _subscribed) {
        spawner->OnAirdropSpawned.Unsubscribe({this, &SpectatorCameraController::OnAirdropSpawned});
    }
}

// Expects _dummy to be set, which LateUpdate checks before calling.
void SpectatorCameraController::ReadKeys() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::C)) {
        _dummy->setPosition(LevelConfigurator::Centre());
        // With nobody followed, LateUpdate leaves the point at the centre until another key moves
        // it.
        _followPlayer = nullptr;
        return;
    }
    // In a team match V ends the key reading for this frame even when no drop is active. The
    // drop's position is taken once, so the point doesn't move with it. In other modes V is
    // ignored and the digits are still read.
    if (ObservedTeamMode() && Engine::Input::GetKeyDown(Engine::KeyCode::V)) {
        if (Airdrop* drop = _airdrop.Get(); drop && drop->gameObject().activeInHierarchy()) {
            _dummy->setPosition(drop->transform().position());
            _followPlayer = nullptr;
        }
        return;
    }
    GameSession* session = GameSession::Instance();
    if (!session) {
        return;
    }
    const auto& all = session->SessionPlayers().AllPlayers();
    for (std::size_t index = 0; index < ObserverDigits.size(); ++index) {
        // A digit whose player does not exist counts as not pressed.
        if (index < all.size() && Engine::Input::GetKeyDown(ObserverDigits[index])) {
            if (auto* player = dynamic_cast<Player*>(all[index])) {
                _followPlayer = player;
                return;
            }
        }
    }
}

void SpectatorCameraController::LateUpdate() {
    if (!_dummy) {
        return;
    }
    // Keys come before the move, so a newly chosen player is followed within the same frame.
    ReadKeys();
    Player* followed = _followPlayer.Get();
    if (!followed) {
        return;
    }
    // Done before the alive test, so the point stands where the dead player is when the search
    // below measures from it.
    _dummy->setPosition(followed->transform().position());
    if (followed->IsAlive()) {
        return;
    }
    // The followed player died: the alive one nearest on the ground plane, the earlier one on a tie.
    Player* nearest = nullptr;
    float best = 0;
    // Height is dropped on both sides. From the origin, a player at (3, 10, 0) scores 9 and one at
    // (0, 0, 4) scores 16, so the first wins although it is farther away in space. Squared
    // distances are enough for comparing.
    Engine::Vector3 here = _dummy->position();
    here.y = 0;
    if (GameSession* session = GameSession::Instance()) {
        for (SessionAvatar* avatar : session->SessionPlayers().AlivePlayers()) {
            auto* player = dynamic_cast<Player*>(avatar);
            if (!player) {
                continue;
            }
            Engine::Vector3 there = player->transform().position();
            there.y = 0;
            const float distance = (there - here).sqrMagnitude();
            // The first candidate is taken through the null test, so the starting value of best is
            // never compared.
            if (!nearest || distance < best) {
                nearest = player;
                best = distance;
            }
        }
    }
    // The point moves to the new player on the next LateUpdate, in one step and without a glide.
    // With nobody alive this becomes null and the point stays where it is.
    _followPlayer = nearest;
}

void SpectatorCanvasesController::Start() {
    StartCoroutine(ShowWhenRunning());
}

Engine::Task<> SpectatorCanvasesController::ShowWhenRunning() {
    Engine::WaitUntil running(ObservedMatchRunning);
    co_await running;
    co_await Engine::WaitForSeconds(START_DELAY);
    // Canvases are picked when the delay is over, so one that is inactive at that moment keeps its
    // alpha.
    ShowAll();
}

void SpectatorCanvasesController::ShowAll() {
    ShowCanvases(ActiveCanvases({&_leftCanvas, &_rightCanvas, &_bottomCanvas, &_topCanvas, &_ffaCanvas}));
}

void SpectatorCanvasesController::FadeAll() {
    FadeCanvases(ActiveCanvases({&_ffaCanvas, &_leftCanvas, &_rightCanvas, &_bottomCanvas, &_topCanvas}));
}

void SpectatorCanvasesController::FadeCanvases(const std::vector<Engine::CanvasGroup*>& canvases) {
    for (Engine::CanvasGroup* group : canvases) {
        group->setAlpha(0);
    }
}

void SpectatorCanvasesController::ShowCanvases(const std::vector<Engine::CanvasGroup*>& canvases) {
    for (Engine::CanvasGroup* group : canvases) {
        group->setAlpha(1);
    }
}

void SpectatorCanvasesController::RevertCanvasAlpha(const std::vector<Engine::CanvasGroup*>& canvases) {
    for (Engine::CanvasGroup* group : canvases) {
        // Each group flips by its own alpha: 1 becomes 0, while 0 or a value in between such as
        // 0.4 becomes 1. Groups that differ beforehand can therefore still differ afterwards.
        group->setAlpha(CommonExtensions::Approximately(group->alpha(), 1.0F) ? 0.0F : 1.0F);
    }
}

void SpectatorCanvasesController::Update() {
    // The two keys are tested separately, so both work in the same frame. The top canvas belongs
    // to neither.
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Equals)) {
        RevertCanvasAlpha(ActiveCanvases({&_leftCanvas, &_rightCanvas, &_ffaCanvas}));
    }
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Minus)) {
        RevertCanvasAlpha(ActiveCanvases({&_bottomCanvas}));
    }
}

} // namespace VT
