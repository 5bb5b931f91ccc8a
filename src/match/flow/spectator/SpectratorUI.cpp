/*
 * Turns the keys of a watching client into the player it follows, keeps that player's panel
 * filled, and runs the button with which a fallen player in a team battle looks at living allies.
 * A digit key becomes a player index, which goes to the panel, while the player found under it
 * goes to the spectator. The panel looks the player up again by itself, and only once the match is
 * in progress. Session state is polled: coroutines wait for it and the frame updates compare it
 * with what they saw before. The button instead learns of the local player's death through a
 * subscription, which it drops when destroyed.
 */
#include "match/flow/spectator/SpectratorUI.h"

#include "app/NetworkManager.h"
#include "data/records/GameModeType.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/flow/spectator/ObserverPanels.h"
#include "match/flow/TeamPanels.h"
#include "match/flow/spectator/Spectator.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/PlayerParts.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/ACameraOperator.h"

#include <array>

namespace VT {

VT_DESCRIBE(SpectratorPlayerInfo) {
    // Start hands this name to InvokeRepeating as a string, so a rename has to change both places.
    VT_METHOD(FillAbilities);
}

namespace {

void Toggle(const Engine::Ref<Engine::GameObject>& panel) {
    if (Engine::GameObject* object = panel.Get()) {
        object->SetActive(!object->activeInHierarchy());
    }
}

} // namespace

void SpectratorPlayerInfo::Start() {
    // Refills once a second, so cards that change while the same player stays selected appear
    // without a new selection.
    InvokeRepeating("FillAbilities", 0, 1);
}

void SpectratorPlayerInfo::OnEnable() {
    SetPlayer();
}

void SpectratorPlayerInfo::PlayerIndex(int value) {
    // The index begins at 0, so setting 0 first returns here; the wait that OnEnable started
    // already covers it.
    if (value == _internalPlayerIndex) {
        return;
    }
    _internalPlayerIndex = value;
    SetPlayer();
}

// Replaces a running wait instead of adding a second one. The coroutine reads the index after the
// wait, so a change from 1 to 3 before the match runs fills the panel once, for 3.
void SpectratorPlayerInfo::SetPlayer() {
    if (_waiting.IsRunning()) {
        StopCoroutine(_waiting);
    }
    _waiting = StartCoroutine(WaitForPlayer());
}

Engine::Task<> SpectratorPlayerInfo::WaitForPlayer() {
    // A null session keeps the wait going. InProgress alone ends it, whereas the wait in
    // SpectratorUI accepts later states too.
    Engine::WaitUntil running([] {
        const GameSession* session = GameSession::Instance();
        return session && session->State.Get() == GameSessionState::InProgress;
    });
    co_await running;
    Player* player = ObservedPlayerAt(_internalPlayerIndex);
    if (Engine::GameObject* rows = _blueTeamHealths.Get()) {
        Engine::Transform& parent = rows->transform();
        for (int i = 0; i < parent.childCount(); ++i) {
            // Leaves on the row of the chosen index: with six rows, index 2 hides rows 0, 1, 3, 4
            // and 5. An index past the last row hides them all.
            parent.GetChild(i)->gameObject().SetActive(i == _internalPlayerIndex);
        }
    }
    if (PlayersPanelManager* panel = _playersPanel.Get()) {
        panel->ShowIndex = _internalPlayerIndex;
    }
    _shown = player;
    // An index naming no player shows empty cards.
    _abilities = player ? player->AbilitiesBehaviour.Get() : nullptr;
    // Fills at once; otherwise the previous player's cards would stay until the next repeat, up to
    // a second later.
    FillAbilities();
}

void SpectratorPlayerInfo::FillAbilities() {
    const auto* abilities = dynamic_cast<const Gameplay::Model::AbilitiesBehaviour*>(_abilities.Get());
    // Cleared before the cast result is checked, so a missing player leaves an empty list and not
    // the cards of the one before.
    _shownAbilities.clear();
    if (!abilities) {
        return;
    }
    for (std::size_t i = 0; i < abilities->Abilities.Count(); ++i) {
        _shownAbilities.push_back(abilities->Abilities[i]);
    }
}

void SpectratorUI::Awake() {
    // On a client that is no spectator the object switches itself off and leaves the canvases as
    // they were.
    if (!PlayerController::Spectator()) {
        gameObject().SetActive(false);
        return;
    }
    for (const auto& group : _canvases) {
        if (group) {
            group->setInteractable(false);
            group->setAlpha(0);
        }
    }
}

void SpectratorUI::Start() {
    StartCoroutine(EnableWhenRunning());
}

Engine::Task<> SpectratorUI::EnableWhenRunning() {
    // Later states count as well, so a client that arrives after InProgress has passed is let
    // through too.
    Engine::WaitUntil running([] {
        const GameSession* session = GameSession::Instance();
        return session && session->State.Get() >= GameSessionState::InProgress;
    });
    co_await running;
    EnableModels();
}

void SpectratorUI::Update() {
    ReadKeys();
    if (const GameSession* session = GameSession::Instance()) {
        // Acts on the change between two polls. _prevState begins as Created, so a client whose
        // first poll already shows InProgress takes neither branch and relies on EnableWhenRunning
        // for its models.
        const GameSessionState state = session->State.Get();
        if (state == GameSessionState::Finished && _prevState == GameSessionState::PreFinished) {
            _showResultEvent.Invoke();
        } else if (state == GameSessionState::InProgress && _prevState == GameSessionState::PreStart) {
            EnableModels();
        }
        _prevState = state;
    }
}

// Keys are tried in a fixed order: 1 to 6, then 0, minus, equals, Escape and 9. With 3 and Escape
// pressed in the same frame, only 3 acts, and it selects index 2.
bool SpectratorUI::ReadKeys() {
    static constexpr std::array<Engine::KeyCode, 6> Digits = {Engine::KeyCode::Alpha1, Engine::KeyCode::Alpha2,
                                                              Engine::KeyCode::Alpha3, Engine::KeyCode::Alpha4,
                                                              Engine::KeyCode::Alpha5, Engine::KeyCode::Alpha6};
    for (std::size_t index = 0; index < Digits.size(); ++index) {
        if (!Engine::Input::GetKeyDown(Digits[index])) {
            continue;
        }
        // A key naming no player changes nothing.
        Player* player = ObservedPlayerAt(static_cast<int>(index));
        if (!player) {
            return true;
        }
        if (_playerInfo) {
            _playerInfo->PlayerIndex(static_cast<int>(index));
        }
        Follow = true;
        if (_spectrator) {
            _spectrator->Follow(player);
        }
        return true;
    }
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Alpha0)) {
        // The panel returns to its default index while the spectator follows nobody.
        if (_playerInfo) {
            _playerInfo->PlayerIndex(0);
        }
        Follow = false;
        if (_spectrator) {
            _spectrator->Follow(nullptr);
        }
        return true;
    }
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Minus)) {
        Toggle(_leftPanel);
        return true;
    }
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Equals)) {
        Toggle(_bottomPanel);
        return true;
    }
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) {
        if (NetworkManager* manager = NetworkManager::singleton()) {
            // Set before the stop, so that StopClient already finds the scene in place.
            manager->offlineScene = OfflineScene;
            manager->StopClient();
        }
        return true;
    }
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Alpha9)) {
        EnableModels();
        return true;
    }
    return false;
}

// Repeated calls do no harm, since enabled is only ever set to true. Avatars that are no Player,
// or have no model mover, are passed over.
void SpectratorUI::EnableModels() {
    GameSession* session = GameSession::Instance();
    if (!session || session->State.Get() <= GameSessionState::PreStart) {
        return;
    }
    for (SessionAvatar* avatar : session->SessionPlayers().AlivePlayers()) {
        if (auto* player = dynamic_cast<Player*>(avatar); player && player->PlayerModelMover) {
            player->PlayerModelMover->setEnabled(true);
        }
    }
}

void NextPlayerSpectatorButton::Start() {
    Show(false);
    StartCoroutine(StartUp());
}

Engine::Task<> NextPlayerSpectatorButton::StartUp() {
    Engine::WaitUntil my([] { return Player::My() != nullptr && GameSession::Instance() != nullptr; });
    co_await my;
    // The session needs no null check here, because the wait ends only once it exists. Outside
    // team mode nothing is subscribed and the button stays hidden.
    if (GameSession::Instance()->LocalGameModeType.Get() != GameModeType::Team) {
        co_return;
    }
    Player* mine = Player::My();
    if (auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(mine->DamageAgent.Get())) {
        agent->OnDied.Subscribe({this, &NextPlayerSpectatorButton::OnDied});
        // Set only after subscribing, so OnDestroy unsubscribes just where a subscription was
        // made.
        _watched = mine;
    }
}

// The handler refers to this object; left subscribed, it would be called on a destroyed button at
// a later death.
void NextPlayerSpectatorButton::OnDestroy() {
    if (Player* watched = _watched.Get()) {
        if (auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(watched->DamageAgent.Get())) {
            agent->OnDied.Unsubscribe({this, &NextPlayerSpectatorButton::OnDied});
        }
    }
}

void NextPlayerSpectatorButton::OnDied(const Gameplay::Model::DeathData& /*data*/) {
    // Without a living ally there is nobody to look at, so the button stays hidden.
    if (GameSession* session = GameSession::Instance(); session && !session->SessionPlayers().MyAliveAllies().empty()) {
        Show(true);
    }
}

// The canvas group is the only record of visibility. Without a group the button counts as hidden
// and Update returns at once.
bool NextPlayerSpectatorButton::Shown() const {
    return _canvasGroup && _canvasGroup->interactable();
}

// The three settings change together: with alpha 0 alone, the invisible group would still catch
// clicks.
void NextPlayerSpectatorButton::Show(bool value) {
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setAlpha(value ? 1.0F : 0.0F);
        group->setInteractable(value);
        group->setBlocksRaycasts(value);
    }
}

void NextPlayerSpectatorButton::TurnOff() {
    Show(false);
}

void NextPlayerSpectatorButton::Update() {
    if (!Shown()) {
        return;
    }
    GameSession* session = GameSession::Instance();
    if (!session || session->State.Get() > GameSessionState::InProgress) {
        TurnOff();
    }
    // Allies can fall after the button appeared; the last one's death brings the count to 0 and
    // hides it. A second TurnOff in the same frame changes nothing more.
    if (session && session->SessionPlayers().GetAliveAlliesCount(Player::My()) == 0) {
        TurnOff();
    }
}

void NextPlayerSpectatorButton::OnNextPlayerClicked() {
    ACameraOperator* camera = ACameraOperator::Instance();
    GameSession* session = GameSession::Instance();
    if (!camera || !session) {
        return;
    }
    const Engine::Transform* watched = camera->target();
    for (SessionAvatar* avatar : session->SessionPlayers().MyAliveAllies()) {
        const auto* player = dynamic_cast<Player*>(avatar);
        // Null for an avatar without a model mover, which the check below then skips.
        Engine::Transform* model =
            player && player->PlayerModelMover ? &player->PlayerModelMover->transform() : nullptr;
        if (model && model != watched) {
            camera->setTarget(model);
        }
    }
}

} // namespace VT
