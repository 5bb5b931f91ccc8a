/*
 * Holds small components that work independently of one another. Most do their work in Start or in
 * reaction to an event, while the counter's flight and the distance meter's wait for the player
 * run as coroutines over several frames. The scene data holder publishes itself through a
 * per-world instance that it sets on waking and clears on destruction.
 */
#include "match/hud/overlays/SmallWidgets.h"

#include "core/lifetime/ResetUtility.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"

#include <algorithm>
#include <charconv>

namespace VT::Hud {

std::string GeneralNumber(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    // to_chars writes no terminating zero, so the text is cut at the returned end. It gives the
    // shortest digits that read back as the same float: 12.5 becomes "12.5", or "12,5" under
    // ru-RU.
    std::string text(buffer, result.ptr);
    // Cultures that write a decimal comma.
    if (Localization::GetCulture() == "ru-RU") {
        std::replace(text.begin(), text.end(), '.', ',');
    }
    return text;
}

// --- Small screens

bool SmallHUDDetector::IsSmall(int width, int height, Engine::Vector2 minimum) {
    // One side at or under its minimum is enough: with 1334 x 750, a 1920 x 750 screen is small
    // and a 1920 x 1080 one is not.
    return static_cast<float>(width) <= minimum.x || static_cast<float>(height) <= minimum.y;
}

void SmallHUDDetector::Start() {
    // Checked once, so a later change of resolution raises nothing.
    if (IsSmall(Engine::Screen::width(), Engine::Screen::height(), _minScreenSize)) {
        OnSmallHUDDetected.Invoke();
    }
}

void SmallHUDDetector::SetScale(float value) {
    transform().setLocalScale({value, value, value});
}

void SceneScreenDimmingController::Start() {
    Engine::Screen::setSleepTimeout(Engine::SleepTimeout::NeverSleep);
}

// --- Counter flight

void CounterView::Start() {
    // A view assigned beforehand wins over the search through the parents.
    if (!_modifierView) {
        _modifierView = GetComponentInParent<Gameplay::Model::ModifiersBehaviour>();
    }
    if (_modifierView) {
        _modifierView->OnModifierSpecialEvent.Subscribe({this, &CounterView::PlayEffect});
    }
    // The flight is in world space, not carried along by the avatar.
    if (_particleSystem) {
        _particleSystem->transform().SetParent(nullptr, true);
    }
}

void CounterView::OnDestroy() {
    if (_modifierView) {
        _modifierView->OnModifierSpecialEvent.Unsubscribe({this, &CounterView::PlayEffect});
    }
}

void CounterView::PlayEffect(std::uint32_t sender, std::uint32_t /*receiver*/, std::string modifierId,
                             std::string eventId) {
    // The event carries all kinds of modifier news; only the counter's answer to an attack starts
    // a flight.
    if (modifierId != CounterId || eventId != EnemyAttacked || !_particleSystem) {
        return;
    }
    if (Player* attacker = Player::GetPlayerByNetID(sender)) {
        StartCoroutine(Fly(attacker));
    }
}

Engine::Task<> CounterView::Fly(Engine::Ref<Player> target) {
    _flying = true;
    _particleSystem->Play();
    // The start is fixed once while the target is read anew each frame, so the effect homes in on
    // a moving attacker. At 0.15 s of 0.3 s it is halfway. The loop ends early if the target or
    // the particles go away, and a _time of 0 skips it, and with it the division.
    const Engine::Vector3 from = transform().position();
    for (float elapsed = 0; elapsed < _time && target && _particleSystem;) {
        _particleSystem->transform().setPosition(
            Engine::Vector3::Lerp(from, target->transform().position(), elapsed / _time));
        elapsed += Engine::Time::deltaTime();
        co_await Engine::WaitForEndOfFrame();
    }
    _flying = false;
}

// --- Walked distance

void DistanceMeter::Start() {
    StartCoroutine(Bind());
}

Engine::Task<> DistanceMeter::Bind() {
    // The local avatar arrives a while after the HUD; until then the meter has nothing to count.
    while (!Player::My()) {
        co_await Engine::NextFrame();
    }
    _player = Player::My();
    // Starting from the avatar's present place keeps the way from the origin out of the sum.
    _prevPos = _player->transform().position();
}

void DistanceMeter::Update() {
    if (!_player) {
        return;
    }
    const Engine::Vector3 position = _player->transform().position();
    // The text is rewritten only after a move. Height counts too, as the distance is taken in
    // three dimensions.
    if (position != _prevPos) {
        _distance += Engine::Vector3::Distance(position, _prevPos);
        _prevPos = position;
        Write();
    }
}

void DistanceMeter::Write() {
    if (_text) {
        _text->setText(Prefix + GeneralNumber(_distance));
    }
}

void DistanceMeter::ResetDistanceCheat() {
    // _prevPos stays, so counting goes on from where the avatar stands.
    _distance = 0;
    Write();
}

// --- Scene data

Engine::PerWorld<Engine::Ref<CharacterSceneDataHolder>> CharacterSceneDataHolder::_instance =
    ResetUtility::Register<CharacterSceneDataHolder, Engine::Ref<CharacterSceneDataHolder>>("Instance");

VT_DESCRIBE(CharacterSceneDataHolder) {
    t.Field<&CharacterSceneDataHolder::_instance>("Instance").Private();
}

void CharacterSceneDataHolder::Awake() {
    *_instance = this;
}

void CharacterSceneDataHolder::OnDestroy() {
    // Another holder may have taken the slot since; clearing it unchecked would drop the newer
    // one.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

} // namespace VT::Hud
