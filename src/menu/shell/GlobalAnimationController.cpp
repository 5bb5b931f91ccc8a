/*
 * Drives the controller's six values with four endless tweens built in Start. Every tween step
 * goes through the public property setters, so the change events fire just as they do for a value
 * set by hand. Two tweens swing back and forth, while the two glow pulses restart from their low
 * values. OnDestroy has to kill all four, since none ends by itself.
 */
#include "menu/shell/GlobalAnimationController.h"

#include "core/util/KLogger.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace VT::Shell {

namespace {

// A float tween that writes each step through the controller's property.
template <class Get, class Set>
std::shared_ptr<Engine::Tweener> ValueTo(GlobalAnimationController& owner, Get get, Set set, float end,
                                         float duration) {
    // The lambdas hold a Ref instead of the raw pointer because a tween may still step once the
    // controller is gone: the getter then yields 0 and the setter does nothing.
    Engine::Ref<GlobalAnimationController> self(&owner);
    return Engine::Tweens::To(
        [self, get] {
            const GlobalAnimationController* live = self.Get();
            return live ? (live->*get)() : 0.0F;
        },
        [self, set](float value) {
            if (GlobalAnimationController* live = self.Get()) {
                (live->*set)(value);
            }
        },
        end, duration);
}

} // namespace

void GlobalAnimationController::Awake() {
    // The first controller keeps the slot and a later one only logs. OnDestroy clears the slot
    // only for its holder, so destroying a duplicate leaves the first in place.
    if (_instance->Get()) {
        KLogger::LogError("Duplicate instance of GlobalAnimationController singleton!");
        return;
    }
    _instance = this;
}

void GlobalAnimationController::Start() {
    using G = GlobalAnimationController;
    using Getter = float (G::*)() const;
    using Setter = void (G::*)(float);

    _readyToGameSequence = Engine::Tweens::NewSequence();
    _readyToGameSequence->Append(ValueTo(*this, static_cast<Getter>(&G::ReadyToGameAlpha),
                                         static_cast<Setter>(&G::ReadyToGameAlpha), _readyToGameTargetAlpha,
                                         _readyToGameDuration));
    _readyToGameSequence->SetLoops(-1, Engine::LoopType::Yoyo);
    _readyToGameSequence->SetEase(Engine::Ease::Linear);

    // With the defaults the value goes from its initial 0 to 35 in 1.0 and back in another 1.0.
    _tomeMoveTween = ValueTo(*this, static_cast<Getter>(&G::UnlockedTomeY), static_cast<Setter>(&G::UnlockedTomeY),
                             _unlockedTomeYTo, _unlockedTomeYDuration);
    _tomeMoveTween->SetLoops(-1, Engine::LoopType::Yoyo);

    // Each cycle starts from the low values: the sequence's first step sets them, then alpha and scale rise
    // together, alpha falls once both are up, and a pause ends the cycle.
    auto pulse = [this](Getter alphaGet, Setter alphaSet, Getter scaleGet, Setter scaleSet, float alphaFrom,
                        float alphaTo, float rise, float fall, float scaleFrom, float scaleTo, float grow) {
        (this->*alphaSet)(alphaFrom);
        (this->*scaleSet)(scaleFrom);
        // With the tome defaults, alpha goes 0 to 1 and scale 0.6 to 1 over 0.6, alpha falls over
        // 0.2, and the pause adds 0.5: a cycle of 1.3.
        auto sequence = Engine::Tweens::NewSequence();
        // No tween brings the scale back down, so this step does it at the start of each cycle,
        // when the fall has already returned alpha to its low value.
        sequence->AppendCallback([self = Engine::Ref<G>(this), alphaSet, scaleSet, alphaFrom, scaleFrom] {
            if (G* live = self.Get()) {
                (live->*alphaSet)(alphaFrom);
                (live->*scaleSet)(scaleFrom);
            }
        });
        sequence->Append(ValueTo(*this, alphaGet, alphaSet, alphaTo, rise));
        // Join starts the scale together with the alpha rise; Append here would hold it back until
        // the rise had ended.
        sequence->Join(ValueTo(*this, scaleGet, scaleSet, scaleTo, grow));
        sequence->Append(ValueTo(*this, alphaGet, alphaSet, alphaFrom, fall));
        sequence->AppendInterval(0.5F);
        sequence->SetLoops(-1, Engine::LoopType::Restart);
        return sequence;
    };
    _unlockedTomeAnimation =
        pulse(&G::UnlockedTomeGlowAlpha, &G::UnlockedTomeGlowAlpha, &G::UnlockedTomeGlowScale,
              &G::UnlockedTomeGlowScale, _unlockedTomeGlowAlphaFrom, _unlockedTomeGlowAlphaTo,
              _unlockedTomeGlowDuration, _unlockedTomeGlowReverseDuration, _unlockedTomeGlowScaleFrom,
              _unlockedTomeGlowScaleTo, _unlockedTomeGlowScaleDuration);
    _questButtonAnimation = pulse(&G::QuestButtonGlowAlpha, &G::QuestButtonGlowAlpha, &G::QuestButtonGlowScale,
                                  &G::QuestButtonGlowScale, _questButtonGlowAlphaFrom, _questButtonGlowAlphaTo,
                                  _questButtonGlowDuration, _questButtonGlowReverseDuration, _questButtonGlowScaleFrom,
                                  _questButtonGlowScaleTo, _questButtonGlowScaleDuration);
}

void GlobalAnimationController::OnDestroy() {
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
    // The pointers are still null if the object is destroyed before Start ran.
    for (const auto& sequence : {_readyToGameSequence, _unlockedTomeAnimation, _questButtonAnimation}) {
        if (sequence) {
            sequence->Kill();
        }
    }
    if (_tomeMoveTween) {
        _tomeMoveTween->Kill();
    }
}

} // namespace VT::Shell
