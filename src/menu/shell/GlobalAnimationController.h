/*
 * Holds six shared float values, the settings of the tweens that move them and the handles to
 * those tweens. One macro generates the same members for each value, so an edit to it changes all
 * six. A setter stores the new value before it invokes the change event, so a handler that reads
 * the property back sees the new value. Flush and Fake call a single handler directly and leave
 * the stored value alone. The settings are read in Start, so later edits to them do not reach the
 * running tweens.
 */
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"

#include <memory>

namespace Engine {
// Held only through shared_ptr here, so these declarations are enough and the tween headers stay
// in the .cpp.
class Sequence;
class Tween;
} // namespace Engine

namespace VT::Shell {

class GlobalAnimationController;

// One shared value: read, written (a change tells the subscribers), subscribed to, flushed and faked.
#define VT_GLOBAL_ANIMATION_VALUE(X)                                                                                   \
public:                                                                                                                \
    using X##ChangedDelegate =                                                                                         \
        Engine::Delegate<void(GlobalAnimationController * sender, float oldValue, float newValue)>;                    \
    Engine::Event<void(GlobalAnimationController*, float, float)> On##X##Changed;                                      \
    float X() const {                                                                                                  \
        return _##X;                                                                                                   \
    }                                                                                                                  \
    void X(float value) {                                                                                              \
        const float old = _##X;                                                                                        \
        _##X = value;                                                                                                  \
        if (old != value) {                                                                                            \
            On##X##Changed.Invoke(this, old, value);                                                                   \
        }                                                                                                              \
    }                                                                                                                  \
    GlobalAnimationController& Subscribe##X(X##ChangedDelegate handler) {                                              \
        On##X##Changed.Subscribe(std::move(handler));                                                                  \
        return *this;                                                                                                  \
    }                                                                                                                  \
    GlobalAnimationController& Unsubscribe##X(const X##ChangedDelegate& handler) {                                     \
        On##X##Changed.Unsubscribe(handler);                                                                           \
        return *this;                                                                                                  \
    }                                                                                                                  \
    GlobalAnimationController& Flush##X(const X##ChangedDelegate& handler) {                                           \
        if (handler) {                                                                                                 \
            handler(this, _##X, _##X);                                                                                 \
        }                                                                                                              \
        return *this;                                                                                                  \
    }                                                                                                                  \
    GlobalAnimationController& Fake##X(const X##ChangedDelegate& handler, float fakeValue) {                           \
        if (handler) {                                                                                                 \
            handler(this, _##X, fakeValue);                                                                            \
        }                                                                                                              \
        return *this;                                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    float _##X = 0.0F;

// Runs the menu's shared pulses once and publishes their values, so every view showing one pulses in step.
class GlobalAnimationController : public Engine::MonoBehaviour {
    // UnlockedTomeY, for example, yields the getter and setter UnlockedTomeY, the event
    // OnUnlockedTomeYChanged, SubscribeUnlockedTomeY and the field _UnlockedTomeY. Subscribing
    // sends nothing by itself, and writing 0.5 over 0.5 stays silent, so a new view should also
    // call Flush to receive the current value, passed as both old and new. The calls return the
    // controller and can be chained. Each expansion ends in a private section, hence the access
    // label after the last one.
    VT_GLOBAL_ANIMATION_VALUE(UnlockedTomeGlowAlpha)
    VT_GLOBAL_ANIMATION_VALUE(UnlockedTomeGlowScale)
    VT_GLOBAL_ANIMATION_VALUE(UnlockedTomeY)
    VT_GLOBAL_ANIMATION_VALUE(QuestButtonGlowAlpha)
    VT_GLOBAL_ANIMATION_VALUE(QuestButtonGlowScale)
    VT_GLOBAL_ANIMATION_VALUE(ReadyToGameAlpha)

public:
    // The swing starts from the alpha's initial 0, so with the default target of 0 it has nowhere
    // to go; a target must be set before Start.
    float _readyToGameTargetAlpha = 0.0F;
    float _readyToGameDuration = 0.0F;
    // Both the value each cycle starts from and the one the fall returns to.
    float _unlockedTomeGlowAlphaFrom = 0.0F;
    float _unlockedTomeGlowAlphaTo = 1.0F;
    float _unlockedTomeGlowDuration = 0.6F;
    float _unlockedTomeGlowReverseDuration = 0.2F;
    float _unlockedTomeGlowScaleFrom = 0.6F;
    float _unlockedTomeGlowScaleTo = 1.0F;
    // Runs alongside the alpha rise, and the fall waits for the longer of the two: 0.9 here would
    // delay the fall from 0.6 to 0.9.
    float _unlockedTomeGlowScaleDuration = 0.6F;
    // There is no matching start setting: the movement begins at the value's own initial 0.
    float _unlockedTomeYTo = 35.0F;
    // The time for one direction; a full up and down takes twice as long.
    float _unlockedTomeYDuration = 1.0F;
    float _questButtonGlowAlphaFrom = 0.0F;
    float _questButtonGlowAlphaTo = 1.0F;
    float _questButtonGlowDuration = 0.6F;
    float _questButtonGlowReverseDuration = 0.2F;
    float _questButtonGlowScaleFrom = 1.0F;
    float _questButtonGlowScaleTo = 1.3F;
    // Shorter than the alpha rise of 0.6, so the scale reaches 1.3 early and stays there through
    // the rest of the rise, the fall and the pause, until the next cycle resets it.
    float _questButtonGlowScaleDuration = 0.2F;

    // Null before the first Awake and again after that controller's OnDestroy, so callers must
    // check it, also when they unsubscribe.
    static GlobalAnimationController* Instance() { return _instance->Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Null until Start builds them; kept so that OnDestroy can kill them.
    std::shared_ptr<Engine::Sequence> _readyToGameSequence;
    std::shared_ptr<Engine::Sequence> _unlockedTomeAnimation;
    std::shared_ptr<Engine::Sequence> _questButtonAnimation;
    // A single tween, not a sequence; the base type is enough because only Kill is called on it
    // later.
    std::shared_ptr<Engine::Tween> _tomeMoveTween;
    static inline Engine::PerWorld<Engine::Ref<GlobalAnimationController>> _instance;
};

#undef VT_GLOBAL_ANIMATION_VALUE

} // namespace VT::Shell
