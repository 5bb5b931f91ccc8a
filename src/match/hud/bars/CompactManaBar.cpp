/*
 * Binds a mana bar to one avatar and animates it from that avatar's mana. Start, a changed index
 * or a new local avatar starts the WaitForPlayer coroutine, which drops the old binding, waits
 * until the avatar is in the session's list and subscribes to its events. Those events reach
 * SetValue, which only stores a target. Update then passes the target to
 * CompactManaBarFrame::Step, which moves the fill and handle and switches the full-mana pulse. The
 * other components here animate on their own, apart from the cost glow, which its callers switch
 * on and off.
 */
#include "match/hud/bars/CompactManaBar.h"

#include "core/util/KLogger.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/arena/ManaBehaviour.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"

#include <algorithm>
#include <cmath>

namespace VT::Hud {

namespace Buffs = Gameplay::Model::Modifiers::Experimental;

namespace {
// Wraps t into the range from 0 up to length: Repeat(2.25, 1) gives 0.25, and because of the floor
// a negative t wraps upwards, so -0.25 gives 0.75. A length of zero or less gives 0 instead of
// dividing by it.
float Repeat(float t, float length) {
    return length > 0 ? t - std::floor(t / length) * length : 0.0F;
}
} // namespace

// Ready-made texts for 0 to 12, indexed by the mana value itself, so the order matters. SetValue
// builds a string for values outside the table.
const std::array<std::string, 13> CompactManaBar::HardOptimizedToString = {"0", "1", "2", "3",  "4",  "5", "6",
                                                                           "7", "8", "9", "10", "11", "12"};

void FullManaShower::SetAlpha(float alpha) {
    for (const Engine::Ref<Engine::CanvasGroup>& group : _groups) {
        if (group) {
            group->setAlpha(alpha);
        }
    }
}

void FullManaShower::OnEnable() {
    _timer = 0;
}

// Update no longer runs once the component is disabled, so without this the groups would stay at
// whatever alpha the pulse had reached.
void FullManaShower::OnDisable() {
    SetAlpha(0);
}

// The curve is read over 0 to 1 whatever the Duration: with a Duration of 2 and a timer of 5,
// Repeat gives 1 and the curve is read at 0.5. A Duration of zero or less leaves the alpha as it
// is.
void FullManaShower::Update() {
    _timer += Engine::Time::deltaTime();
    if (Duration > 0) {
        SetAlpha(AlphaCurve.Evaluate(Repeat(_timer, Duration) / Duration));
    }
}

// Looks the group up on first use and keeps it. The result can be null, so both callers test it.
Engine::CanvasGroup* CostShower::Group() {
    if (!_group) {
        _group = GetComponent<Engine::CanvasGroup>();
    }
    return _group.Get();
}

// Sizes the glow for a cost. With the default fields, a cost of 4 gives 477 * 4 / 12 - 19 = 140
// for the width. Calling it again while shown resizes the glow and restarts the pulse.
void CostShower::Enable(std::int32_t cost) {
    if (Engine::CanvasGroup* group = Group()) {
        group->setAlpha(1);
    }
    active = true;
    _timer = 0;
    const float width = _maxOffset * static_cast<float>(cost) / static_cast<float>(_maxMana) - _offset;
    if (_glowBody) {
        _glowBody->setSizeDelta({width, _glowBody->sizeDelta().y});
        // The end cap sits at the body's own x plus the new width, so it can only be placed when
        // there is a body.
        if (_glowEnd) {
            _glowEnd->setAnchoredPosition({width + _glowBody->anchoredPosition().x, _glowEnd->anchoredPosition().y});
        }
    }
}

void CostShower::Disable() {
    if (Engine::CanvasGroup* group = Group()) {
        group->setAlpha(0);
    }
    active = false;
}

void CostShower::Update() {
    if (!active) {
        return;
    }
    _timer += Engine::Time::deltaTime();
    // Works on a copy, so buffer keeps its own alpha and supplies just the red, green and blue.
    Engine::Color color = buffer;
    color.a = FadeCurve.Evaluate(Engine::EvaluateEase(_ease, Repeat(_timer, Duration)));
    for (const Engine::Ref<Engine::Image>& image : _images) {
        if (image) {
            image->setColor(color);
        }
    }
}

void CompactManaBar::Start() {
    _started = true;
    PlayerChangedHandler();
}

void CompactManaBar::PlayerIndex(std::int32_t value) {
    // Cleared before the equality test, so choosing the index already shown also stops the bar
    // from following the local avatar. Before Start the value is just stored, and Start does the
    // binding.
    FollowsLocalPlayer = false;
    if (value == _internalPlayerIndex) {
        return;
    }
    _internalPlayerIndex = value;
    if (_started) {
        PlayerChangedHandler();
    }
}

void CompactManaBar::PlayerChangedHandler() {
    // At most one WaitForPlayer may be pending. Two of them would both bind and subscribe the
    // handlers twice.
    StopAllCoroutines();
    StartCoroutine(WaitForPlayer());
}

// Mirrors the subscriptions made in WaitForPlayer; a handler added there must be removed here too.
// It can be called with nothing bound, because each part is guarded and the references are cleared
// at the end.
void CompactManaBar::Unbind() {
    if (_manaBehaviour) {
        _manaBehaviour->SetManaBarValue.Unsubscribe({this, &CompactManaBar::SetValue});
        _manaBehaviour->OnManaChange.Unsubscribe({this, &CompactManaBar::AnimateManaTextIncreasing});
    }
    if (_statusReporter) {
        _statusReporter->Status.OnActivate.RemoveListener<Buffs::IMysteryFFA>(
            {this, &CompactManaBar::ActivateMysteria});
        _statusReporter->Status.OnDeactivate.RemoveListener<Buffs::IMysteryFFA>(
            {this, &CompactManaBar::DeactivateMysteria});
    }
    _manaBehaviour = nullptr;
    _statusReporter = nullptr;
    _player = nullptr;
}

std::int32_t CompactManaBar::LocalPlayerIndex() {
    GameSession* session = GameSession::Instance();
    const VT::Player* my = VT::Player::My();
    if (!session || !my) {
        return -1;
    }
    const auto& all = session->SessionPlayers().AllPlayers();
    const auto at = std::find(all.begin(), all.end(), static_cast<const SessionAvatar*>(my));
    return at == all.end() ? -1 : static_cast<std::int32_t>(at - all.begin());
}

Engine::Task<> CompactManaBar::WaitForPlayer() {
    Unbind();
    _waiting = true;
    for (;;) {
        // Looked up again each frame, since the local avatar may join the list late or at another
        // place. -1 keeps the loop waiting.
        if (FollowsLocalPlayer) {
            _internalPlayerIndex = LocalPlayerIndex();
        }
        GameSession* session = GameSession::Instance();
        if (session && _internalPlayerIndex >= 0 &&
            static_cast<std::size_t>(_internalPlayerIndex) < session->SessionPlayers().AllPlayers().size()) {
            break;
        }
        co_await Engine::NextFrame();
    }
    _waiting = false;
    GameSession* session = GameSession::Instance();
    // Nothing suspends between the size check that ended the loop and this access, so the index is
    // still in range.
    auto* player = dynamic_cast<VT::Player*>(
        session->SessionPlayers().AllPlayers()[static_cast<std::size_t>(_internalPlayerIndex)]);
    auto* mana = player ? dynamic_cast<ManaBehaviour*>(player->ManaBehaviour.Get()) : nullptr;
    // Stored even when the avatar has no mana component. Otherwise Update would see a difference
    // from the local avatar and restart the binding every frame.
    _player = player;
    if (!mana) {
        co_return;
    }
    _manaBehaviour = mana;
    // The player is not null here, because mana was obtained through it. The reporter may be null,
    // and then the bar works without the highlight.
    _statusReporter = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(player->ModifiersBehaviour.Get());
    mana->SetManaBarValue.Subscribe({this, &CompactManaBar::SetValue});
    mana->OnManaChange.Subscribe({this, &CompactManaBar::AnimateManaTextIncreasing});
    // Every value up to the maximum needs its position, and the one past it bounds the last step.
    if (_manaBarFrontiers.size() < static_cast<std::size_t>(mana->MaxMana) + 2) {
        // A maximum of 12 needs 14 entries, for 0 to 13. Binding goes on after the message, as
        // Frontier clamps its index.
        KLogger::LogError("CompactManaBar: " + std::to_string(_manaBarFrontiers.size()) + " frontiers for " +
                          std::to_string(mana->MaxMana) + " mana; at least " + std::to_string(mana->MaxMana + 2) +
                          " are needed");
    }
    // Shows the present mana without waiting for an event; an availability of 0 puts the target
    // exactly on that value's frontier.
    SetValue(mana->CurrentMana(), 0);
    if (_costShower) {
        _costShower->Disable();
    }
    if (_statusReporter) {
        _statusReporter->Status.OnActivate.AddListener<Buffs::IMysteryFFA>({this, &CompactManaBar::ActivateMysteria});
        _statusReporter->Status.OnDeactivate.AddListener<Buffs::IMysteryFFA>(
            {this, &CompactManaBar::DeactivateMysteria});
    }
    // The flag keeps a later rebind from adding a second set. With an end position of 480 and 12
    // mana the step is 40, so 11 dividers stand from x = -200 to 200, centred on the frame.
    if (!_dividersInitialized && _frame && DividerTemplate && mana->MaxMana > 0) {
        _dividersInitialized = true;
        const float step = _sliderEndPosition / static_cast<float>(mana->MaxMana);
        for (std::int32_t i = 1; i < mana->MaxMana; ++i) {
            Engine::GameObject& divider = DividerTemplate(*_frame);
            Engine::Vector3 at = divider.transform().localPosition();
            at.x = step * static_cast<float>(i) - _sliderEndPosition * 0.5F;
            divider.transform().setLocalPosition(at);
        }
    }
}

float CompactManaBar::Frontier(std::int32_t mana) const {
    if (_manaBarFrontiers.empty()) {
        return 0;
    }
    const auto last = static_cast<std::int32_t>(_manaBarFrontiers.size()) - 1;
    return _manaBarFrontiers[static_cast<std::size_t>(std::clamp(mana, 0, last))];
}

void CompactManaBar::SetValue(std::int32_t mana, float availability) {
    if (mana != oldValueMana && _manaText) {
        const bool prepared = mana >= 0 && mana < static_cast<std::int32_t>(HardOptimizedToString.size());
        _manaText->setText(prepared ? HardOptimizedToString[static_cast<std::size_t>(mana)] : std::to_string(mana));
    }
    const float a = std::clamp(availability, 0.0F, 1.0F);
    const float from = Frontier(mana);
    _targetMana = from + a * (Frontier(mana + 1) - from);
    oldValueMana = mana;
}

void CompactManaBar::AnimateManaTextIncreasing(std::int32_t oldMana, std::int32_t newMana, bool /*fromSphere*/) {
    // Spending mana triggers nothing: 3 to 5 pulses once, 5 to 3 not at all.
    if (oldMana < newMana) {
        AnimateMana();
    }
}

void CompactManaBar::AnimateMana() {
    if (_manaTextAnimator) {
        _manaTextAnimator->SetTrigger(AnimateTrigger);
    }
}

void CompactManaBar::ActivateMysteria() {
    for (const Engine::Ref<Engine::CanvasGroup>& group : _mysteriaGroups) {
        if (group) {
            group->setAlpha(1);
        }
    }
}

void CompactManaBar::DeactivateMysteria() {
    for (const Engine::Ref<Engine::CanvasGroup>& group : _mysteriaGroups) {
        if (group) {
            group->setAlpha(0);
        }
    }
}

void CompactManaBarFrame::Step(float target, float deltaTime, float& current, float& timer) const {
    timer += deltaTime;
    // The curve is read at the signed distance, so rising and falling can have different speeds,
    // and abs keeps the step positive. From 0.2 towards 0.5 with a curve value of 0.6 and 0.02
    // seconds, current becomes 0.212. The max and min stop it from overshooting the target.
    const float step = std::abs(Speed.Evaluate(current - target)) * deltaTime;
    current = current > target ? std::max(target, current - step) : std::min(target, current + step);
    if (Mana) {
        const bool full =
            Mana->MaxMana > 0 && static_cast<float>(Mana->CurrentMana()) / static_cast<float>(Mana->MaxMana) > 0.99F;
        if (FullShower) {
            FullShower->setEnabled(full);
        }
        if (full && current >= 1) {
            timer = 0;
        }
    }
    // The fill jumps to the target; the eased value drives the handle only.
    if (Slider) {
        Slider->setAnchoredPosition({SliderEndPosition * target, 0});
    }
    if (Handle) {
        const float t = current >= 1 ? Repeat(timer, 1) : 0.0F;
        Handle->setAnchoredPosition({HandlePosition.Evaluate(t), Handle->anchoredPosition().y});
    }
}

void CompactManaBar::Update() {
    // A new local avatar (the player came back) takes the bar over.
    if (FollowsLocalPlayer && _started && !_waiting && _player.Get() != VT::Player::My()) {
        PlayerChangedHandler();
    }
    // The frame object lives for this call only; _currentMana and _timer go in by reference and
    // carry the state to the next frame. While nothing is bound, Mana is null and the value still
    // eases towards the last target.
    CompactManaBarFrame{
        _manaBehaviour.Get(), _sliderTransform.Get(), _manaSliderHandler.Get(), _fullManaShower.Get(), _barSpeed,
        _handlePosition,      _sliderEndPosition}
        .Step(_targetMana, Engine::Time::deltaTime(), _currentMana, _timer);
}

// The events hold handlers with this object's pointer, so they must be removed before it goes
// away.
void CompactManaBar::OnDestroy() {
    Unbind();
}

void ManabarGlow::Update() {
    // Driven by absolute game time, so all the images share one phase. At the default speed of 3
    // the sine repeats about every 2.1 seconds.
    const float alpha = std::sin(Engine::Time::time() * _speed);
    for (const Engine::Ref<Engine::Image>& image : _images) {
        if (image) {
            Engine::Color color = image->color();
            color.a = alpha;
            image->setColor(color);
        }
    }
}

void ManaVignette::Awake() {
    setEnabled(false);
    if (_baseVignette) {
        _baseVignette->gameObject().SetActive(false);
    }
    if (_manaVignette) {
        _manaVignette->gameObject().SetActive(false);
    }
}

} // namespace VT::Hud
