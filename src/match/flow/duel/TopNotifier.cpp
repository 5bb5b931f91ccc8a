/*
 * Drives the duel's banners and its closing number view from session, clock, mana and damage
 * events. TopNotifier first runs a start-up task that waits for the session, the local player, the
 * end of PreStart and a living avatar, hooking handlers as it goes; from then on the events call
 * the Show methods. The slot is _currentNotify: whatever takes it switches off the holder before.
 * Countdown is one such holder, receives its numbers through ShowCountdown and watches the session
 * state itself to know when to go dark.
 */
#include "match/flow/duel/TopNotifier.h"

#include "data/records/GameModeType.h"
#include "engine/animation/Animator.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "match/arena/GameplayManaManager.h"
#include "match/flow/HudSound.h"
#include "match/flow/duel/DuelTimer.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

#include <string>

namespace VT {

void Countdown::Start() {
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
}

// A value outside 1 to 10 returns before anything changes, so the previous number stays on screen.
void Countdown::SetTime(int seconds) {
    if (seconds < 1 || seconds > 10) {
        return;
    }
    // Replays the state layer 0 is in from its beginning; an animator without layers has no such
    // state to ask for.
    if (_animator && _animator->layerCount() > 0) {
        _animator->Play(_animator->GetCurrentAnimatorStateInfo(0).fullPathHash, 0, 0);
    }
    if (_text) {
        _text->setText(std::to_string(seconds));
        // With three colours, 3 takes entry 2, while 4 has no entry and keeps the colour the text
        // already has.
        if (static_cast<std::size_t>(seconds) <= _colors.size()) {
            _text->setColor(_colors[static_cast<std::size_t>(seconds - 1)]);
        }
    }
    // The view may be put up and set in the same frame, before it has started.
    if (!_canvasGroup) {
        _canvasGroup = GetComponent<Engine::CanvasGroup>();
    }
    // No number follows 1, so the view fades itself out: the fade starts after 1 s and takes 0.3
    // s, ending 1.3 s after the number appears. Older tweens on the group are killed first so that
    // they don't write alpha against this one.
    if (seconds == 1 && _canvasGroup) {
        Engine::Tweens::Kill(_canvasGroup.Get());
        Engine::Tweens::FadeTo(*_canvasGroup, 0, 0.3F)->SetDelay(1);
    }
}

void Countdown::Update() {
    const GameSession* session = GameSession::Instance();
    // The comparison relies on the order of GameSessionState: PreFinished and whatever ranks after
    // it count as the end.
    if (!session || session->State.Get() < GameSessionState::PreFinished) {
        return;
    }
    // Disabling the component ends these per-frame checks, so the alpha is cleared once.
    setEnabled(false);
    if (_canvasGroup) {
        _canvasGroup->setAlpha(0);
    }
}

void TopNotifier::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> TopNotifier::StartUp() {
    Engine::WaitUntil session([] { return GameSession::Instance() != nullptr; });
    co_await session;
    Engine::WaitUntil my([] { return Player::My() != nullptr; });
    co_await my;
    GameSession* current = GameSession::Instance();
    // Outside a duel the task ends here, before a single handler has been hooked.
    if (!current || !GameModeType::IsDuel(current->LocalGameModeType.Get())) {
        setEnabled(false);
        co_return;
    }
    _gameSession = current;
    // Hooked ahead of the two waits below, so a sudden death raised during them still reaches the
    // handler.
    current->OnDuelResurrectSuddenDeath.Subscribe({this, &TopNotifier::OnDuelResurrectSuddenDeath});
    // This wait and the next also end when the session has gone; otherwise the task would hang on
    // a state that can't come.
    Engine::WaitUntil started(
        [] { return !GameSession::Instance() || GameSession::Instance()->State.Get() > GameSessionState::PreStart; });
    co_await started;
    Engine::WaitUntil someoneAlive([] {
        GameSession* s = GameSession::Instance();
        return !s || !s->SessionPlayers().AlivePlayers().empty();
    });
    co_await someoneAlive;
    // Fetched again because the session may have gone while the task was suspended.
    current = GameSession::Instance();
    if (!current) {
        co_return;
    }
    // Only those alive now: a later arrival is not watched.
    for (SessionAvatar* avatar : current->SessionPlayers().AlivePlayers()) {
        const auto* player = dynamic_cast<Player*>(avatar);
        if (auto* agent = player ? dynamic_cast<Gameplay::Model::DamageAgent*>(player->DamageAgent.Get()) : nullptr) {
            // A knock-down and a final death share one handler, so either of them sets the respawn
            // banners.
            agent->OnKnockDown.Subscribe({this, &TopNotifier::OnDiedFirstTime});
            agent->OnDied.Subscribe({this, &TopNotifier::OnDiedFirstTime});
        }
    }
    if (DuelTimer* clock = _duelTimer.Get()) {
        clock->On60SecondsLeft.Subscribe({this, &TopNotifier::Show60LeftTime});
        clock->On30SecondsLeft.Subscribe({this, &TopNotifier::Show30LeftTime});
        clock->OnLess10SecondsLeft.Subscribe({this, &TopNotifier::ShowCountdown});
        // OnDestroy reads this flag, so a notifier destroyed during the waits doesn't unhook what
        // it never hooked.
        _clockAttached = true;
    }
    if (GameplayManaManager* mana = GameplayManaManager::Instance()) {
        _manaManager = mana;
        mana->OnManaRegenChange.Subscribe({this, &TopNotifier::ShowManaBoost});
    }
    const Player* mine = Player::My();
    // The call to fight is for a player's first connection; on a later one the task is done at
    // this point.
    if (!mine || !mine->IsFirstConnection()) {
        co_return;
    }
    co_await Engine::WaitForSeconds(5);
    if (_fight) {
        Show(*_fight);
    }
}

void TopNotifier::OnDestroy() {
    if (DuelTimer* clock = _duelTimer.Get(); clock && _clockAttached) {
        clock->On60SecondsLeft.Unsubscribe({this, &TopNotifier::Show60LeftTime});
        clock->On30SecondsLeft.Unsubscribe({this, &TopNotifier::Show30LeftTime});
        clock->OnLess10SecondsLeft.Unsubscribe({this, &TopNotifier::ShowCountdown});
    }
    if (GameplayManaManager* mana = _manaManager.Get()) {
        mana->OnManaRegenChange.Unsubscribe({this, &TopNotifier::ShowManaBoost});
    }
}

// The old banner goes off before the new one comes on, so showing the current banner again
// switches it off and on and leaves it active.
void TopNotifier::Show(Engine::GameObject& notify) {
    if (Engine::GameObject* current = _currentNotify.Get()) {
        current->SetActive(false);
    }
    _currentNotify = &notify;
    notify.SetActive(true);
    HudSound::PlaySound(FlashSound);
}

void TopNotifier::Show60LeftTime() {
    if (_60sLeftTime) {
        Show(*_60sLeftTime);
    }
}

void TopNotifier::Show30LeftTime() {
    if (_30sLeftTime) {
        Show(*_30sLeftTime);
    }
}

// Takes the slot itself instead of calling Show, so the numbers play no flash sound. If 10 comes
// first, it replaces the current banner; 9 then finds the view already in the slot and just
// changes the text.
void TopNotifier::ShowCountdown(int value) {
    Countdown* countdown = _countdown.Get();
    if (!countdown) {
        return;
    }
    Engine::GameObject& view = countdown->gameObject();
    if (_currentNotify.Get() != &view) {
        if (Engine::GameObject* current = _currentNotify.Get()) {
            current->SetActive(false);
        }
        _currentNotify = &view;
        view.SetActive(true);
    }
    countdown->SetTime(value);
}

// Leaves _currentNotify alone, so the boost can be up together with a clock or fight banner. A
// banner without a CanvasGroup isn't shown at all.
void TopNotifier::ShowManaBoost(float /*rate*/) {
    Engine::GameObject* banner = _manaBoost.Get();
    Engine::CanvasGroup* group = banner ? banner->GetComponent<Engine::CanvasGroup>() : nullptr;
    if (!group) {
        return;
    }
    banner->SetActive(true);
    // The closing callback runs long after this method has returned, so it holds a Ref and tests
    // it before use.
    Engine::Ref<Engine::GameObject> target(banner);
    auto sequence = Engine::Tweens::NewSequence();
    auto grow = Engine::Tweens::ScaleTo(banner->transform(), Engine::Vector3{1, 1, 1}, 1);
    grow->SetEase(Engine::Ease::InOutQuart);
    // Append continues after the previous step and Join runs beside it: growth fills 0 to 1 s with
    // the fade in its first half, the second fade runs to 1.5 s, the pause to 3 s, and then the
    // banner is switched off.
    sequence->Append(grow);
    sequence->Join(Engine::Tweens::FadeTo(*group, 1, 0.5F));
    sequence->Append(Engine::Tweens::FadeTo(*group, 1, 0.5F));
    sequence->AppendInterval(1.5F);
    sequence->AppendCallback([target] {
        if (target) {
            target->SetActive(false);
        }
    });
}

void TopNotifier::OnDiedFirstTime(const Gameplay::Model::DeathData& data) {
    const Player* mine = Player::My();
    // Without a local player the victim counts as the enemy.
    const bool self = mine && data.TargetId == mine->AsNetId();
    Engine::GameObject* hidden = (self ? _enemyRespawn : _playerRespawn).Get();
    Engine::GameObject* shown = (self ? _playerRespawn : _enemyRespawn).Get();
    if (hidden) {
        hidden->SetActive(false);
    }
    if (shown) {
        shown->SetActive(true);
    }
}

void TopNotifier::OnDuelResurrectSuddenDeath() {
    // Unhooked before the chain starts, so a repeated event can't start a second chain.
    if (GameSession* session = _gameSession.Get()) {
        session->OnDuelResurrectSuddenDeath.Unsubscribe({this, &TopNotifier::OnDuelResurrectSuddenDeath});
    }
    StartCoroutine(ShowSeddenDeathInfo());
}

// Sudden death shows at 0 s, overtime at 0.5 + 3.183 = 3.683 s and the last banner at 5.683 s,
// each pushing out the one before. The chain stops at 0.5 s if fewer than two avatars are alive by
// then. An unset banner is skipped but its wait still runs.
Engine::Task<> TopNotifier::ShowSeddenDeathInfo() {
    if (_suddenDeath) {
        Show(*_suddenDeath);
    }
    co_await Engine::WaitForSeconds(0.5);
    GameSession* session = GameSession::Instance();
    if (!session || session->SessionPlayers().AlivePlayers().size() < 2) {
        co_return;
    }
    co_await Engine::WaitForSeconds(3.183);
    if (_overTime) {
        Show(*_overTime);
    }
    co_await Engine::WaitForSeconds(2);
    if (_90sAdded) {
        Show(*_90sAdded);
    }
}

} // namespace VT
