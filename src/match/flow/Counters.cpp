/*
 * Drives the HUD's counters by coroutines that wait for session state and by per-frame polling
 * that touches the labels only when a shown number changes. The kill counter and the ring timer
 * first wait until the session, the local player or the level is ready, and only then subscribe to
 * events. Afterwards Update compares live values with cached ones, and the cached value is what
 * the animations read back. The tutorial timer takes its ring system from a field instead of
 * waiting for it, the health pack arrow is recomputed each frame, and the ping meter samples once
 * a second into a ring buffer.
 */
#include "match/flow/Counters.h"

#include "core/net/NetworkPeers.h"
#include "data/balance/BalanceRecords.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/records/GameModeType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkConnection.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/SessionAvatar.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/LinkContainer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace VT {

// Start schedules Sample by its name, so the method has to be registered here under the same name.
VT_DESCRIBE(PingMeter) {
    VT_METHOD(Sample);
}

namespace {

using ::VT::Gameplay::Model::AgentOf;

// Collects the session avatars that really are Player objects; the cast drops empty references and
// other kinds of avatar.
std::vector<Player*> Avatars() {
    std::vector<Player*> avatars;
    for (const auto& [netId, avatar] : SessionAvatar::PlayersByNetIds()) {
        if (auto* player = dynamic_cast<Player*>(avatar.Get())) {
            avatars.push_back(player);
        }
    }
    return avatars;
}

} // namespace

void AliveAndKillsCounter::Start() {
    StartCoroutine(StartUp());
}

// Blanks the labels and lets Update poll at once, while Count runs as a separate coroutine beside
// this one. The panel itself is decided later: 4 seconds after the session has passed PreStart it
// either fades in over 1 second or, outside Deathmatch or without a local player, switches its
// whole object off.
Engine::Task<> AliveAndKillsCounter::StartUp() {
    for (const auto& label : {_alivePlayersText, _amuletText}) {
        if (label) {
            label->setText("");
        }
    }
    _active = true;
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
    // Every peer but a dedicated server runs a client (a host's starts after its HUD is built).
    if (!NetworkPeers::IsServerActive() || NetworkPeers::IsClientActive()) {
        StartCoroutine(Count());
    }
    Engine::WaitUntil started(
        [] { return GameSession::Instance() && GameSession::Instance()->State.Get() > GameSessionState::PreStart; });
    co_await started;
    co_await Engine::WaitForSeconds(4);
    // The session is looked up again because it may have gone away during the 4 seconds since the
    // wait ended.
    const GameSession* session = GameSession::Instance();
    if (!session || session->LocalGameModeType.Get() != GameModeType::Deathmatch || !Player::My()) {
        gameObject().SetActive(false);
        co_return;
    }
    if (_canvasGroup) {
        Engine::Tweens::FadeTo(*_canvasGroup, 1, 1);
    }
}

// Takes the starting numbers once the session has left Created and the local player exists. Only
// avatars alive at that moment are counted and subscribed to, so each later death takes away one
// that was counted here. An avatar that appears afterwards is not added.
Engine::Task<> AliveAndKillsCounter::Count() {
    Engine::WaitUntil ready([] {
        const GameSession* session = GameSession::Instance();
        return session && Player::My() && session->State.Get() != GameSessionState::Created;
    });
    co_await ready;
    int alive = 0;
    for (Player* avatar : Avatars()) {
        if (auto* agent = AgentOf(avatar); agent && agent->IsAlive()) {
            agent->OnDied.Subscribe({this, &AliveAndKillsCounter::DamageAgent_OnDied});
            ++alive;
        }
    }
    _alive = alive;
    const auto* mine = AgentOf(Player::My());
    _kills = mine ? mine->KillCount.Get() : 0;
    if (_alivePlayersText) {
        _alivePlayersText->setText(std::to_string(_alive));
    }
    if (_amuletText) {
        _amuletText->setText(std::to_string(_kills));
    }
}

void AliveAndKillsCounter::Update() {
    if (!_active) {
        return;
    }
    const auto* mine = AgentOf(Player::My());
    if (mine && mine->AmuletsChange.Get() != _kills) {
        // Stored before the animation starts, because the label's new text is read from this field
        // when the punch peaks.
        _kills = mine->AmuletsChange.Get();
        AnimateKillsChanged();
    }
}

void AliveAndKillsCounter::DamageAgent_OnDied(const Gameplay::Model::DeathData& /*data*/) {
    if (!Player::IsPlayerMyOk()) {
        return;
    }
    --_alive;
    AnimateAliveCount();
}

// Scales the label up, changes its text at the peak, then scales it back to 1 after a pause. With
// the default settings that is 0.5 s up, 0.35 s of waiting and 0.5 s down. The text comes from a
// function called at the peak, so if the number changes again during the upswing the label shows
// the newest one.
void AliveAndKillsCounter::Punch(Engine::Text& label, std::function<std::string()> value) {
    Engine::Ref<Engine::Text> target(label);
    // Copied into locals because the completion callback may run after this counter is gone, and
    // so must not read its fields.
    const float duration = _duration;
    const float delay = _punchScaleDelay;
    Engine::Tweens::ScaleTo(label.transform(), _textPunchScale, _duration)
        ->OnComplete([target, value = std::move(value), duration, delay] {
            if (!target) {
                return;
            }
            target->setText(value());
            Engine::Tweens::ScaleTo(target->transform(), 1, duration)->SetDelay(delay);
        });
}

void AliveAndKillsCounter::AnimateKillsChanged() {
    if (_amuletText) {
        Engine::Ref<AliveAndKillsCounter> self(this);
        Punch(*_amuletText, [self] { return self ? std::to_string(self->_kills) : std::string(); });
    }
}

// Punches the number and, in parallel, flashes the text and icon to the second colour and back to
// the first. With the defaults the flash starts at 0.35 s, is fully coloured at 0.85 s and is back
// at 1.35 s, the moment the punch ends too.
void AliveAndKillsCounter::AnimateAliveCount() {
    Engine::Ref<AliveAndKillsCounter> self(this);
    if (_alivePlayersText) {
        Punch(*_alivePlayersText, [self] { return self ? std::to_string(self->_alive) : std::string(); });
    }
    auto flash = Engine::Tweens::NewSequence();
    flash->SetDelay(_punchScaleDelay);
    bool first = true;
    for (Engine::Graphic* graphic : {static_cast<Engine::Graphic*>(_alivePlayersText.Get()),
                                     static_cast<Engine::Graphic*>(_alivePlayersIcon.Get())}) {
        if (!graphic) {
            continue;
        }
        auto out = Engine::Tweens::ColorTo(*graphic, _alivePlayersColors[1], _duration);
        // The first graphic present opens a new step of the sequence and the next one plays
        // alongside it. Counting only present graphics keeps the step intact when just the icon is
        // assigned.
        first ? flash->Append(out) : flash->Join(out);
        first = false;
    }
    // Reset so that the return colour opens its own step after the flash instead of joining it.
    first = true;
    for (Engine::Graphic* graphic : {static_cast<Engine::Graphic*>(_alivePlayersText.Get()),
                                     static_cast<Engine::Graphic*>(_alivePlayersIcon.Get())}) {
        if (!graphic) {
            continue;
        }
        auto back = Engine::Tweens::ColorTo(*graphic, _alivePlayersColors[0], _duration);
        first ? flash->Append(back) : flash->Join(back);
        first = false;
    }
}

void TimerOfGroundFall::Start() {
    StartCoroutine(StartUp());
}

// Waits in turn for the game mode, the ring system and the configured level, since each is needed
// by what follows. Update does nothing until _active is set near the end, so a duel, or a ring
// system of another type, leaves the timer idle.
Engine::Task<> TimerOfGroundFall::StartUp() {
    Engine::WaitUntil modeSent(
        [] { return GameSession::Instance() && GameSession::Instance()->IsGameModeTypeSend.Get(); });
    co_await modeSent;
    const std::int32_t mode = GameSession::Instance()->LocalGameModeType.Get();
    if (GameModeType::IsDuel(mode)) {
        gameObject().SetActive(false);
        co_return;
    }
    // Read before the two waits below, so it tells whether the match was still ahead when the mode
    // arrived. A player who joins a running match gets an empty label instead of the first ring's
    // full time.
    const bool notStarted = GameSession::Instance()->State.Get() < GameSessionState::InProgress;
    Engine::WaitUntil rings(
        [] { return Gameplay::LinkContainer::Instance() && Gameplay::LinkContainer::Instance()->RingHexSystemModel; });
    co_await rings;
    Engine::WaitUntil configured([] {
        const auto* level = Engine::Object::FindObjectOfType<LevelConfigurator>();
        return level && level->IsConfigurated();
    });
    co_await configured;
    _ringHexSystemModel =
        dynamic_cast<RingHexSystemModel*>(Gameplay::LinkContainer::Instance()->RingHexSystemModel.Get());
    if (!_ringHexSystemModel) {
        co_return;
    }
    _ringHexSystemModel->OnPlayZoneFall.Subscribe({this, &TimerOfGroundFall::OnPlayZoneFall});
    _ringHexSystemModel->OnStopZoneFall.Subscribe({this, &TimerOfGroundFall::OnStopZoneFall});
    _active = true;
    if (mode == GameModeType::LocalTutorial || !_timerText) {
        co_return;
    }
    const std::vector<float>& times = _ringHexSystemModel->GroundFallTime();
    if (notStarted && !times.empty()) {
        // The cast cuts off the fraction: 30.7 is shown as 30.
        _timerText->setText(std::to_string(static_cast<int>(times.front())));
    } else {
        _timerText->setText("");
    }
}

// Undoes the subscriptions of StartUp. If that coroutine never got as far as the ring system, the
// reference is empty and there is nothing to undo.
void TimerOfGroundFall::OnDestroy() {
    if (_ringHexSystemModel) {
        _ringHexSystemModel->OnPlayZoneFall.Unsubscribe({this, &TimerOfGroundFall::OnPlayZoneFall});
        _ringHexSystemModel->OnStopZoneFall.Unsubscribe({this, &TimerOfGroundFall::OnStopZoneFall});
    }
}

void TimerOfGroundFall::OnPlayZoneFall() {
    if (_timerText) {
        Engine::Tweens::ColorTo(*_timerText, FallingColor, _redDuration);
    }
}

void TimerOfGroundFall::OnStopZoneFall() {
    if (_timerText) {
        Engine::Tweens::ColorTo(*_timerText, Engine::Color{1, 1, 1, 1}, _redDuration);
    }
}

// Rewrites the label only when the rounded-up second changes, so 9.2 counts as 10 until the time
// reaches 9. A remaining time of -1, compared with a tolerance because it is a float, leaves the
// label and the cached second as they are.
void TimerOfGroundFall::Update() {
    if (!_active || !_ringHexSystemModel || std::fabs(_ringHexSystemModel->RemainTime() + 1) < 0.001F) {
        return;
    }
    _timerValue = _ringHexSystemModel->RemainTime();
    const int ceiled = static_cast<int>(std::ceil(_timerValue));
    if (ceiled == _ceilTime) {
        return;
    }
    // The test is on the previous second, not the new one. Starting from -1, a first reading of 10
    // is only remembered and the next, 9, is written; the step from 1 to 0 is still written.
    if (_ceilTime >= 1 && _timerText) {
        _timerText->setText(std::to_string(ceiled));
    }
    _ceilTime = ceiled;
}

void TutorialTimerOfGroundFall::OnEnable() {
    Apply();
    if (_ringHexSystemModel) {
        _ringHexSystemModel->EventOnTimerGroundFallSetValue.Subscribe(
            {this, &TutorialTimerOfGroundFall::OnTimerGroundFallSetValue});
        // Remembered separately because the public field can be pointed at another ring system
        // while this is enabled, and OnDisable must unsubscribe from the one that holds the
        // handler.
        _subscribed = _ringHexSystemModel;
    }
}

void TutorialTimerOfGroundFall::OnDisable() {
    if (_subscribed) {
        _subscribed->EventOnTimerGroundFallSetValue.Unsubscribe(
            {this, &TutorialTimerOfGroundFall::OnTimerGroundFallSetValue});
    }
    _subscribed = nullptr;
}

void TutorialTimerOfGroundFall::Apply() {
    if (_ringHexSystemModel) {
        OnTimerGroundFallSetValue(_ringHexSystemModel->RemainTime());
    }
}

void TutorialTimerOfGroundFall::OnTimerGroundFallSetValue(float value) {
    _timerValue = value;
    if (_ringHexSystemModel) {
        // The pause is taken off the full time, so the bar covers only what remains after it. A
        // countdown of 20 with the default pause of 3 gives 17, and Update keeps the timer object
        // hidden until less than 17 remains.
        _fullTimerValue = _ringHexSystemModel->CurrentMaxTime() - static_cast<float>(_timerPauseValue);
    }
    // Only the second is recorded here; the number is written by Update at the next change of
    // second.
    _ceilTime = static_cast<int>(std::ceil(_timerValue));
    if (_fillBar) {
        _fillBar->setColor(_startColor);
        _fillBar->setFillAmount(1);
    }
}

void TutorialTimerOfGroundFall::Update() {
    if (!_ringHexSystemModel || !_ringHexSystemModel->isActiveAndEnabled()) {
        if (_timerObject) {
            _timerObject->SetActive(false);
        }
        return;
    }
    _timerValue = _ringHexSystemModel->RemainTime();
    const int ceiled = static_cast<int>(std::ceil(_timerValue));
    if (ceiled != _ceilTime) {
        _ceilTime = ceiled;
        if (_timerText) {
            _timerText->setText(std::to_string(ceiled));
        }
    }
    if (_timerObject) {
        _timerObject->SetActive(_timerValue > 0 && _timerValue < _fullTimerValue);
    }
    if (!_fillBar) {
        return;
    }
    // A countdown shorter than the pause has no bar to drain.
    const float fill = _fullTimerValue > 0 ? _timerValue / _fullTimerValue : 0.0F;
    _fillBar->setFillAmount(fill);
    if (fill < 0.5F) {
        // Over the lower half the mix runs from the start colour to the end colour. With a full
        // value of 10 and 2.5 left, the fill is 0.25 and the mix 2.5 / 5 = 0.5, halfway between
        // the two.
        _fillBar->setColor(Engine::Color::Lerp(_endColor, _startColor, _timerValue / (_fullTimerValue * 0.5F)));
    } else if (_fillBar->color() != _startColor) {
        _fillBar->setColor(_startColor);
    }
}

// Finds the nearest pack, hides the arrow when it is close, and otherwise places and turns the
// arrow around the local avatar. Without a living local player it returns early and leaves the
// arrow as it was.
void HealthPackIndicator::LateUpdate() {
    Player* my = Player::My();
    if (!my || !my->DamageAgent || !my->DamageAgent->IsAlive() || !_content) {
        return;
    }
    if (!_camera) {
        _camera = Engine::Camera::main();
    }
    const Engine::Vector3 position = my->transform().position();
    Engine::Vector3 nearest{0, 0, 0};
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (const auto& pack : _healthPacks) {
        if (!pack) {
            continue;
        }
        // Squared distances rank the packs in the same order as real ones and spare a square root
        // for each; the threshold check below uses the real length.
        const float distance = (pack->position() - position).sqrMagnitude();
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = pack->position();
        }
    }
    if ((nearest - position).magnitude() < _minShowIndicatorDistance) {
        _content->gameObject().SetActive(false);
        return;
    }
    _content->gameObject().SetActive(true);
    const Engine::Transform* model = my->PlayerModelMover ? &my->PlayerModelMover->transform() : &my->transform();
    Engine::Vector3 direction = nearest - model->position();
    // Dropping the height before normalizing keeps the arrow's offset the same length however high
    // the pack lies. World x and z then serve as screen x and y.
    direction.y = 0;
    direction = direction.normalized();
    if (_camera && _canvasTransform) {
        const Engine::Vector3 viewport = _camera->WorldToViewportPoint(model->position());
        const Engine::Vector2 size = _canvasTransform->rect().size();
        // Viewport coordinates are fractions of the screen, so 0.5 on a canvas 1920 wide gives
        // 960, to which the offset towards the pack is added.
        _content->setAnchoredPosition(
            {viewport.x * size.x + direction.x * _unitOffset, viewport.y * size.y + direction.z * _unitOffset});
    }
    if (_indicator) {
        // The factor turns radians into degrees: a pack along +x gives 0, one along +z gives 90.
        _indicator->setLocalEulerAngles({0, 0, std::atan2(direction.z, direction.x) * 57.29578F});
    }
}

// Up to 150 is level 3, 151 to 350 is level 2, and 351 or more is level 1.
int PingMeter::Level(int milliseconds) {
    if (milliseconds < 151) {
        return 3;
    }
    return milliseconds <= 350 ? 2 : 1;
}

// Each sample's weight falls exponentially with its distance above the minimum, so one spike moves
// the result little. For 50 and 150 with a coefficient of 100 the weights are 1 and about 0.37,
// which gives 76 where a plain mean gives 100. The list must not be empty and the coefficient must
// not be 0; Sample checks both before calling.
int PingMeter::Smooth(const std::vector<float>& pings, float coefficient) {
    const float minimum = *std::ranges::min_element(pings);
    double weighted = 0;
    double weights = 0;
    for (const float ping : pings) {
        const double weight = 1.0 / std::exp((ping - minimum) / coefficient);
        weighted += weight * ping;
        weights += weight;
    }
    return static_cast<int>(std::trunc(weighted / weights));
}

void PingMeter::Start() {
    if (const auto data = BalanceRegistryData::StartMatchData()) {
        _pingCount = data->PingAttemptsCount;
        _pingCoefficient = data->PingMinMeanCoefficient;
    }
    // A negative count becomes an empty buffer, which Sample answers with the no-measurement
    // display.
    _pings.assign(static_cast<std::size_t>(std::max(_pingCount, 0)), 0.0F);
    if (_pingText) {
        _pingText->setText("");
    }
    if (NetworkPeers::Client()) {
        // Nothing is measured yet.
        Show("0", 0);
        InvokeRepeating("Sample", 1, 1);
    }
}

void PingMeter::Sample() {
    const Engine::NetworkClient* client = NetworkPeers::Client();
    const auto& connection = client ? client->Connection() : nullptr;
    const std::optional<int> roundTrip = connection ? connection->RoundTripTime() : std::nullopt;
    // An unknown round trip is no sample: it would pull the mean towards 0 as if the link were perfect.
    if (!roundTrip || _pings.empty() || !(_pingCoefficient > 0)) {
        Show("0", 0);
        return;
    }
    // The counter wraps around the buffer, so with 5 slots the sixth sample overwrites the first.
    _pings[static_cast<std::size_t>(_pingCounter) % _pings.size()] = static_cast<float>(*roundTrip);
    ++_pingCounter;
    const int smoothed = Smooth(_pings, _pingCoefficient);
    // A result of 0 here was measured, so it gets the best level, unlike the level 0 shown when
    // there is no sample.
    if (smoothed <= 0) {
        Show("0", 3);
        return;
    }
    Show(std::to_string(smoothed), Level(smoothed));
}

// The level indexes the four colours and sprites directly, so it must stay within 0 to 3.
void PingMeter::Show(const std::string& text, int level) {
    _level = level;
    if (_pingText) {
        _pingText->setText(text);
        _pingText->setColor(_pingColors[static_cast<std::size_t>(level)]);
    }
    if (_pingIcon) {
        _pingIcon->setSprite(_pingSprites[static_cast<std::size_t>(level)]);
    }
}

} // namespace VT
