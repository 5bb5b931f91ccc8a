/*
 * Shows a knock-down in a duel and rewards the other side with amulets that fly to its row. An
 * enabled ResurrectTimer waits a second and raises OnTimerEnabled with a start point.
 * DuelFlyingAmuletsManager listens to both timers, decides how many amulets to launch and moves
 * each towards a DuelAmuletsIndicator, which gives out a slot position at launch and lights a slot
 * on arrival. The indicator and the manager each wait for the session's players before they take
 * account of a duel already under way.
 */
#include "match/flow/duel/DuelAmulets.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/flow/HudSound.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>
#include <string>

namespace VT {

namespace {

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool value) {
    if (Engine::GameObject* target = object.Get()) {
        target->SetActive(value);
    }
}

// Gives null for a null avatar, one that is no Player, or one without a DamageAgent of this type,
// so callers need a single test.
Gameplay::Model::DamageAgent* AgentOf(const SessionAvatar* avatar) {
    const auto* player = dynamic_cast<const Player*>(avatar);
    return player ? dynamic_cast<Gameplay::Model::DamageAgent*>(player->DamageAgent.Get()) : nullptr;
}

// The only alive enemy of the player when it has used its last chance.
bool LoneEnemyUsedLastChance(ISessionPlayers& players, const Player* player) {
    // The enemies are listed only when exactly one is alive; with none or two the answer is false
    // at once.
    if (players.GetAliveEnemiesCount(player) != 1) {
        return false;
    }
    const ISessionPlayers::Avatars enemies = players.GetAliveEnemies(player);
    const auto* agent = enemies.empty() ? nullptr : AgentOf(enemies.front());
    return agent && agent->HasUsedLastChance();
}

} // namespace

Engine::CanvasGroup* ResurrectTimer::Group() {
    if (!_canvasGroup) {
        _canvasGroup = GetComponent<Engine::CanvasGroup>();
    }
    return _canvasGroup.Get();
}

void ResurrectTimer::OnEnable() {
    if (Engine::CanvasGroup* group = Group()) {
        Engine::Tweens::FadeTo(*group, 1, 1);
    }
    SetActive(_timerGo, false);
    SetActive(_messageGo, true);
    SetActive(_amulet, true);
    // Update closes the object once this falls below 1, so a showing lasts about five seconds.
    _timer = 6;
    ++_timesEnabled;
    _activated = false;
    StartCoroutine(Fly());
}

void ResurrectTimer::OnDisable() {
    // Killed where they stand: the next showing starts from its own look.
    Engine::Tweens::Kill(&transform());
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        Engine::Tweens::Kill(group);
    }
}

Engine::Task<> ResurrectTimer::Fly() {
    co_await Engine::WaitForSeconds(1);
    Engine::Vector3 position = transform().position();
    // The amulet is hidden just before the event goes out, so a flying one can take over at the
    // same point. Without an amulet the timer's own position is the start.
    if (Engine::GameObject* amulet = _amulet.Get()) {
        position = amulet->transform().position();
        amulet->SetActive(false);
    }
    OnTimerEnabled.Invoke(position, this);
}

void ResurrectTimer::Update() {
    _timer -= Engine::Time::deltaTime();
    // Past _timerStart this block repeats each frame until the countdown starts, because the
    // number may appear only once the session is in progress. Setting _activated ends it;
    // otherwise it would put the alpha back to 0 under the countdown's fades.
    if (_timer < _timerStart && !_activated) {
        if (Engine::CanvasGroup* group = Group()) {
            group->setAlpha(0);
        }
        SetActive(_messageGo, false);
        const GameSession* session = GameSession::Instance();
        if (session && session->State.Get() == GameSessionState::InProgress) {
            SetActive(_timerGo, true);
        }
    }
    if (_timer < 1) {
        gameObject().SetActive(false);
        return;
    }
    const Engine::GameObject* countdown = _timerGo.Get();
    if (countdown && countdown->activeSelf() && !_activated && _timesEnabled == 1) {
        StartCoroutine(CountdownTask());
        _activated = true;
        // Fly reads the amulet's position as its start, so a later showing launches from where the
        // number stands.
        if (Engine::GameObject* amulet = _amulet.Get(); amulet && _timeText) {
            amulet->transform().setPosition(_timeText->transform().position());
        }
    }
}

// Each number takes 0.9 seconds: 0.6 with the fade-in and growth in the first 0.2, then 0.3 with
// the fade-out in the first 0.2. The four numbers make 3.6 seconds.
Engine::Task<> ResurrectTimer::CountdownTask() {
    for (int number = 4; number >= 1; --number) {
        if (_timeText) {
            _timeText->setText(std::to_string(number));
        }
        Engine::CanvasGroup* group = Group();
        if (group) {
            group->setAlpha(0);
        }
        transform().setLocalScale({0.9F, 0.9F, 0.9F});
        if (group) {
            Engine::Tweens::FadeTo(*group, 1, 0.2F);
        }
        Engine::Tweens::ScaleTo(transform(), 1, 0.2F);
        co_await Engine::WaitForSeconds(0.6);
        if (Engine::CanvasGroup* again = Group()) {
            Engine::Tweens::FadeTo(*again, 0, 0.2F);
        }
        co_await Engine::WaitForSeconds(0.3);
    }
}

void DuelAmuletsIndicator::Init(Player* player) {
    _player = player;
    StartCoroutine(WaitForSessionPlayers());
}

Engine::Task<> DuelAmuletsIndicator::WaitForSessionPlayers() {
    Engine::WaitUntil ready(
        [] { return GameSession::Instance() && GameSession::Instance()->SessionPlayers().IsReady(); });
    co_await ready;
    // Both are fetched after the wait, since either may have gone while the coroutine was
    // suspended.
    GameSession* session = GameSession::Instance();
    const Player* player = _player.Get();
    if (!session || !player) {
        co_return;
    }
    ISessionPlayers& players = session->SessionPlayers();
    const std::int32_t enemies = players.GetAliveEnemiesCount(player);
    if (LoneEnemyUsedLastChance(players, player)) {
        if (!_amulets.empty() && _amulets.front()) {
            _amulets.front()->gameObject().SetActive(true);
        }
        // The first slot is already lit, so the next flight is given the second one, at index 1.
        _currentAmuletIndex = 1;
    } else if (enemies == 0) {
        for (const auto& amulet : _amulets) {
            if (amulet) {
                amulet->gameObject().SetActive(true);
            }
        }
    }
    if (session->IsDuelResurrectSuddenDeath()) {
        SetActive(_lastAmulet, false);
        SetActive(_lastAmuletSlot, false);
    }
}

void DuelAmuletsIndicator::OnSuddenDeath() {
    SetActive(_lastAmulet, false);
    SetActive(_lastAmuletSlot, false);
    SetActive(_standardBackground, false);
    SetActive(_suddenDeathBackground, true);
}

// Every call uses up a slot, so a flight must ask once only. With three slots and a start at 0,
// the calls give slots 0, 1 and 2, then the row's own position.
Engine::Vector3 DuelAmuletsIndicator::GetNextPositionForAmulet() {
    const auto index = static_cast<std::size_t>(_currentAmuletIndex++);
    // More amulets than slots: they land on the row itself.
    if (index >= _amulets.size() || !_amulets[index]) {
        return transform().position();
    }
    return _amulets[index]->transform().position();
}

// Lights the first dark slot, whatever position is passed, so two amulets in flight may land in
// either order and the row still fills from the front. With all slots lit nothing changes.
void DuelAmuletsIndicator::OnAmuletReachedPosition(Engine::Vector3 /*position*/) {
    for (std::size_t i = 0; i < _amulets.size(); ++i) {
        Engine::Image* amulet = _amulets[i].Get();
        if (!amulet || amulet->gameObject().activeSelf()) {
            continue;
        }
        amulet->gameObject().SetActive(true);
        if (i < _sparkles.size() && _sparkles[i]) {
            StartCoroutine(Sparkle(_sparkles[i]));
        }
        return;
    }
}

std::vector<bool> DuelAmuletsIndicator::Lit() const {
    std::vector<bool> lit;
    for (const auto& amulet : _amulets) {
        lit.push_back(amulet && amulet->gameObject().activeSelf());
    }
    return lit;
}

Engine::Task<> DuelAmuletsIndicator::Sparkle(Engine::Ref<Engine::Image> sparkle) {
    if (!sparkle) {
        co_return;
    }
    sparkle->gameObject().SetActive(true);
    float elapsed = 0;
    while (elapsed < _sparkleAnimationDuration) {
        elapsed += Engine::Time::deltaTime();
        // With a target scale of 2, half way through p is 0.5: the scale is 1 * 2 = 2 and the
        // alpha 0.5.
        const float p = elapsed / _sparkleAnimationDuration;
        // The target scale counts twice, as it always has: with the defaults the sparkle grows to 4.
        const float s = Engine::Mathf::Lerp(0, _sparkleTargetScale, p) * _sparkleTargetScale;
        // Tested again in each pass because the image may be destroyed between frames.
        if (!sparkle) {
            co_return;
        }
        sparkle->transform().setLocalScale({s, s, 1});
        Engine::Color color = sparkle->color();
        color.a = 1 - p;
        sparkle->setColor(color);
        co_await Engine::NextFrame();
    }
    if (sparkle) {
        sparkle->gameObject().SetActive(false);
    }
}

void DuelFlyingAmuletsManager::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> DuelFlyingAmuletsManager::StartUp() {
    for (const auto& timer : {_selfTimer, _enemyTimer}) {
        if (ResurrectTimer* live = timer.Get()) {
            _timesEnabledForTimer[live] = 0;
            // Subscribed before the waits below, so a showing that happens during them still
            // launches its amulet.
            live->OnTimerEnabled.Subscribe({this, &DuelFlyingAmuletsManager::TimerEnabled});
        }
    }
    Engine::WaitUntil my([] { return Player::My() != nullptr; });
    co_await my;
    Engine::WaitUntil ready(
        [] { return GameSession::Instance() && GameSession::Instance()->SessionPlayers().IsReady(); });
    co_await ready;
    const Player* mine = Player::My();
    GameSession* session = GameSession::Instance();
    if (!mine || !session) {
        co_return;
    }
    // A screen that starts in a running duel counts the knock-downs already shown.
    if (const auto* agent = AgentOf(mine); agent && agent->HasUsedLastChance() && _selfTimer) {
        // A count of 1 makes the next showing act as the second: Fly raises it to 2, and outside
        // sudden death TimerEnabled then sends two amulets.
        _timesEnabledForTimer[_selfTimer.Get()] = 1;
    }
    if (LoneEnemyUsedLastChance(session->SessionPlayers(), mine) && _enemyTimer) {
        _timesEnabledForTimer[_enemyTimer.Get()] = 1;
    }
}

int DuelFlyingAmuletsManager::TimesEnabled(const ResurrectTimer* timer) const {
    const auto found = _timesEnabledForTimer.find(timer);
    return found == _timesEnabledForTimer.end() ? 0 : found->second;
}

void DuelFlyingAmuletsManager::TimerEnabled(Engine::Vector3 position, ResurrectTimer* timer) {
    Fly(position, timer, FirstOffset);
    // Read after the first Fly, which has already counted itself. The count is of launches, not
    // showings: outside sudden death the first showing leaves 1, and the second reads 2, launches
    // again and leaves 3. In sudden death the first showing reads 1 and launches its second amulet
    // at once.
    const int times = TimesEnabled(timer);
    const GameSession* session = GameSession::Instance();
    const bool sudden = session && session->IsDuelResurrectSuddenDeath();
    if (!sudden && times == 2) {
        Fly(position, timer, SecondOffset);
    } else if (sudden && times == 1) {
        Fly(position, timer, FirstOffset);
    }
}

void DuelFlyingAmuletsManager::Fly(Engine::Vector3 start, ResurrectTimer* timer, float offset) {
    const auto index = static_cast<std::size_t>(_currentAmuletIndex);
    // Counted before the test for a free amulet, so the choice in TimerEnabled stays the same when
    // the amulets have run out.
    ++_timesEnabledForTimer[timer];
    ++_currentAmuletIndex;
    if (index >= _amulets.size() || !_amulets[index]) {
        return;
    }
    Engine::GameObject& amulet = *_amulets[index];
    amulet.transform().setPosition(start);
    amulet.SetActive(true);
    // The duellist who stayed up earns it.
    const Engine::Ref<DuelAmuletsIndicator>& target =
        timer == _selfTimer.Get() ? _enemyAmuletsIndicator : _selfAmuletsIndicator;
    HudSound::PlayOneShot(_flySoundPath, start);
    StartCoroutine(Move(Engine::Ref<Engine::GameObject>(amulet), target, offset));
}

Engine::Task<> DuelFlyingAmuletsManager::Move(Engine::Ref<Engine::GameObject> amulet,
                                              Engine::Ref<DuelAmuletsIndicator> target, float offset) {
    if (!amulet || !target) {
        co_return;
    }
    // The slot is claimed at launch, not on arrival, so two amulets in the air head for different
    // slots.
    const Engine::Vector3 destination = target->GetNextPositionForAmulet();
    const Engine::Vector3 start = amulet->transform().position();
    const Engine::Vector3 towards = (destination - start).normalized();
    const float distance = Engine::Vector3::Distance(start, destination);
    // LookRotation makes the forward axis point at the destination, so (0, 1, -1) means up and
    // back towards the start, and the arc bends that way.
    const Engine::Vector3 side =
        Engine::Quaternion::LookRotation(towards, Engine::Vector3::up) * Engine::Vector3{0, 1, -1}.normalized();
    const Engine::Vector3 control = start + towards * (distance / 2) + side * offset;
    const float duration = _flyDuration;
    float elapsed = 0;
    // A duration of zero skips the loop, so t never divides by zero and the amulet arrives at
    // once.
    while (elapsed < duration) {
        if (!amulet) {
            co_return;
        }
        const float t = elapsed / duration;
        // The nested lerps trace a quadratic Bezier curve from start to destination, pulled
        // towards control. At t 0.5 the point is the middle of the straight line plus half of side
        // * offset.
        amulet->transform().setPosition(Engine::Vector3::Lerp(Engine::Vector3::Lerp(start, control, t),
                                                              Engine::Vector3::Lerp(control, destination, t), t));
        elapsed += Engine::Time::deltaTime();
        amulet->transform().setLocalScale(
            Engine::Vector3::Lerp(Engine::Vector3{1, 1, 1}, _targetScale, elapsed / duration));
        co_await Engine::NextFrame();
    }
    if (amulet) {
        amulet->SetActive(false);
    }
    HudSound::PlayOneShot(_hitSoundPath, destination);
    // The row is tested again because it may have been destroyed during the flight.
    if (target) {
        target->OnAmuletReachedPosition(destination);
    }
}

} // namespace VT
