/*
 * Runs the countdown to the server's next midnight, the row that displays it, and the look of an
 * unlocked tome. The timer waits for an initialised server clock, takes the two dates from it once
 * and then counts by itself; an update from the clock, or reaching zero, throws the countdown away
 * and starts it again from fresh dates. The row listens to the timer's change event through the
 * singleton, so the timer must exist when the row is initialised. The tome has no clock of its
 * own: it copies values from the shared animation controller until it is stopped.
 */
#include "menu/quests/items/QuestTimer.h"

#include "backend/push/ServerTimeInformer.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/quests/items/QuestItem.h"
#include "menu/shell/GlobalAnimationController.h"

namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses {

// ---- timer ----

void QuestTimer::Awake() {
    // A duplicate destroys its own object and leaves the registered timer in the slot. It never
    // becomes the instance, so OnEnable turns it away as well.
    if (_instance->Get() && _instance->Get() != this) {
        KLogger::LogError("Duplicate instance of QuestTimer singleton!");
        Engine::Object::Destroy(&gameObject());
        return;
    }
    *_instance = this;
}

IServerTimeInformer* QuestTimer::Clock() const {
    return _serverClock ? _serverClock() : ServerTimeInformer::Instance();
}

void QuestTimer::OnEnable() {
    // The setup runs on the first enable alone; switching the object off and on later neither
    // restarts the countdown nor subscribes a second time.
    if (_isInitialized || _instance->Get() != this) {
        return;
    }
    Restart();
    if (IServerTimeInformer* clock = Clock()) {
        clock->OnServerTimeUpdated().Subscribe({this, &QuestTimer::RestartTimer});
        // Remembered so that OnDestroy can tell whether the clock it would unsubscribe from is
        // still the one in use.
        _subscribedClock = clock;
    }
    _isInitialized = true;
}

void QuestTimer::OnDestroy() {
    // A duplicate being destroyed must not empty the slot of the real instance.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
    Stop();
    // The remembered pointer is used only while Clock() still returns it; a clock that has been
    // replaced since is not touched through it.
    if (_subscribedClock && Clock() == _subscribedClock) {
        _subscribedClock->OnServerTimeUpdated().Unsubscribe({this, &QuestTimer::RestartTimer});
    }
    _subscribedClock = nullptr;
}

void QuestTimer::RestartTimer() {
    if (_isInitialized) {
        Restart();
    }
}

void QuestTimer::Restart() {
    Stop();
    // Changed on each start, so Countdown can see whether a time-over listener has already started
    // a successor.
    ++_generation;
    _routine = StartCoroutine(Countdown());
}

void QuestTimer::Stop() {
    if (_routine.IsRunning()) {
        StopCoroutine(_routine);
    }
    _routine = {};
}

Engine::Task<> QuestTimer::Countdown() {
    Engine::WaitUntil ready([this] {
        // Looked up anew on each check, because the clock may appear, or finish its
        // initialisation, after the countdown was started.
        IServerTimeInformer* clock = Clock();
        return clock && clock->IsInitialized();
    });
    co_await ready;
    IServerTimeInformer* clock = Clock();
    _tommorowTime = clock->Tomorrow();
    _nowDate = clock->Now();
    while (true) {
        // With 23:59:58 on the server the listeners get 2, 1 and 0 seconds, and the time-over
        // event follows the zero. Had the date already passed, the first value would be zero or
        // less and the event would come at once.
        const TimeSpan remaining = _tommorowTime - _nowDate;
        OnTimeChanged.Invoke(remaining);
        if (remaining <= TimeSpan::Zero()) {
            // This routine ends here; the next one reads the server time afresh.
            _routine = {};
            // If a listener restarts the timer, the generation goes from, say, 4 to 5, the
            // comparison below fails and no second countdown is started beside the new one.
            const int generation = _generation;
            OnTimeOver.Invoke();
            if (generation == _generation) {
                Restart();
            }
            co_return;
        }
        Engine::WaitForSeconds second(1.0);
        co_await second;
        _nowDate = _nowDate.AddSeconds(1);
    }
}

// ---- timer row ----

void QuestTimerItem::Init() {
    // Dropping an earlier subscription first lets Init be called repeatedly while the row still
    // hears each tick once.
    Stop();
    if (QuestTimer* timer = QuestTimer::Instance()) {
        timer->OnTimeChanged.Subscribe({this, &QuestTimerItem::OnTimeChanged});
        Activate = true;
    }
}

void QuestTimerItem::Stop() {
    if (QuestTimer* timer = QuestTimer::Instance()) {
        timer->OnTimeChanged.Unsubscribe({this, &QuestTimerItem::OnTimeChanged});
        Activate = false;
    }
}

void QuestTimerItem::OnTimeChanged(TimeSpan remaining) {
    if (Engine::Text* text = _timeText.Get()) {
        text->setText(CountdownText(remaining));
    }
}

void QuestTimerItem::SetAsLastSibling() {
    transform().SetAsLastSibling();
}

void QuestTimerItem::PlaySpawnAnimation(float delay, std::function<void()> onComplete) {
    if (QuestItemAnimator* animator = _questItemAnimator.Get()) {
        animator->PlaySpawnAnimation(delay, std::move(onComplete));
    }
    _spawned = true;
}

void QuestTimerItem::PlayDestroyAnimation(std::function<void()> onComplete) {
    if (!_spawned) {
        return;
    }
    if (QuestItemAnimator* animator = _questItemAnimator.Get()) {
        animator->PlayDestroyAnimation(std::move(onComplete));
    }
    // Cleared when the animation starts, not when it ends, so a second call in the meantime does
    // nothing.
    _spawned = false;
}

// ---- unlocked tome ----

void UnlockedAnimation::PlayAnimation() {
    // The resting height and glow alpha are saved before the handlers are attached, since those
    // overwrite both; StopAnimation puts the saved values back.
    if (Engine::RectTransform* image = _image.Get()) {
        _defaultTomeY = image->localPosition().y;
    }
    if (Engine::Image* glow = _unlockedGlowImage.Get()) {
        _defaultGlowAlpha = glow->color().a;
        glow->gameObject().SetActive(true);
    }
    if (Shell::GlobalAnimationController* shared = Shell::GlobalAnimationController::Instance()) {
        shared->OnUnlockedTomeYChanged.Subscribe({this, &UnlockedAnimation::OnTomeY});
        shared->FlushUnlockedTomeY({this, &UnlockedAnimation::OnTomeY});
        shared->OnUnlockedTomeGlowAlphaChanged.Subscribe({this, &UnlockedAnimation::OnGlowAlpha});
        shared->FlushUnlockedTomeGlowAlpha({this, &UnlockedAnimation::OnGlowAlpha});
        shared->OnUnlockedTomeGlowScaleChanged.Subscribe({this, &UnlockedAnimation::OnGlowScale});
        shared->FlushUnlockedTomeGlowScale({this, &UnlockedAnimation::OnGlowScale});
        _playing = true;
    }
    if (Engine::GameObject* particles = _particleContainer.Get()) {
        particles->SetActive(true);
    }
}

void UnlockedAnimation::StopAnimation() {
    // Without a preceding subscription there is nothing to take back, hence the check of the
    // playing flag.
    if (Shell::GlobalAnimationController* shared = Shell::GlobalAnimationController::Instance(); shared && _playing) {
        shared->OnUnlockedTomeYChanged.Unsubscribe({this, &UnlockedAnimation::OnTomeY});
        shared->OnUnlockedTomeGlowAlphaChanged.Unsubscribe({this, &UnlockedAnimation::OnGlowAlpha});
        shared->OnUnlockedTomeGlowScaleChanged.Unsubscribe({this, &UnlockedAnimation::OnGlowScale});
    }
    _playing = false;
    if (Engine::RectTransform* image = _image.Get()) {
        Engine::Vector3 position = image->localPosition();
        position.y = _defaultTomeY;
        image->setLocalPosition(position);
    }
    if (Engine::Image* glow = _unlockedGlowImage.Get()) {
        Engine::Color color = glow->color();
        color.a = _defaultGlowAlpha;
        glow->setColor(color);
        glow->gameObject().SetActive(false);
    }
    if (Engine::GameObject* particles = _particleContainer.Get()) {
        particles->SetActive(false);
    }
}

void UnlockedAnimation::OnTomeY(Shell::GlobalAnimationController*, float, float value) {
    if (Engine::RectTransform* image = _image.Get()) {
        Engine::Vector3 position = image->localPosition();
        // The shared value is scaled down for this image: with the default divider of 4, a value
        // of 20 gives a height of 5. The x and z of the position stay as they are.
        position.y = value / _yDivider;
        image->setLocalPosition(position);
    }
}

void UnlockedAnimation::OnGlowAlpha(Shell::GlobalAnimationController*, float, float value) {
    if (Engine::Image* glow = _unlockedGlowImage.Get()) {
        Engine::Color color = glow->color();
        color.a = value;
        glow->setColor(color);
    }
}

void UnlockedAnimation::OnGlowScale(Shell::GlobalAnimationController*, float, float value) {
    if (Engine::RectTransform* glow = _unlockedGlowTransform.Get()) {
        glow->setLocalScale({value, value, value});
    }
}

} // namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses
