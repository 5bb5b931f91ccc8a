#pragma once

// The countdown to the server's next midnight that the quest views show, the timer row of the daily quests
// window, and the bobbing look of an unlocked tome.

#include "core/util/DateTime.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <functional>

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace VT {
class IServerTimeInformer;
namespace Shell {
class GlobalAnimationController;
}
} // namespace VT

namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses {

class QuestItemAnimator;

// Once a second, the time left until the server's next midnight; at zero, the time-over event and a fresh
// countdown from the server time. Between resynchronisations it goes on by exactly a second per tick.
class QuestTimer : public Engine::MonoBehaviour {
public:
    static QuestTimer* Instance() { return _instance->Get(); }

    Engine::Event<void()> OnTimeOver;
    Engine::Event<void(TimeSpan remaining)> OnTimeChanged;
    // The server clock; the running informer when not set.
    std::function<IServerTimeInformer*()> _serverClock;

    // On every resynchronisation, once the timer has started.
    void RestartTimer();
    void ForceRestartTimer() { Restart(); }
    void Stop();
    void StopTimer() { Stop(); }
    bool Running() const { return _routine.IsRunning(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    IServerTimeInformer* Clock() const;
    void Restart();
    Engine::Task<> Countdown();

    Engine::TaskHandle _routine;
    DateTime _tommorowTime;
    DateTime _nowDate;
    bool _isInitialized = false;
    // Counts the countdowns started, so a time-over listener that restarts the timer is not doubled.
    int _generation = 0;
    IServerTimeInformer* _subscribedClock = nullptr;
    static inline Engine::PerWorld<Engine::Ref<QuestTimer>> _instance;
};

// The row that shows the countdown while fewer than three standard quests exist.
class QuestTimerItem : public Engine::MonoBehaviour {
public:
    Engine::Ref<QuestItemAnimator> _questItemAnimator;
    Engine::Ref<Engine::Text> _timeText;
    bool Activate = false;

    void Init();
    void Stop();
    void SetAsLastSibling();
    void PlaySpawnAnimation(float delay, std::function<void()> onComplete);
    // Only while shown; otherwise nothing runs.
    void PlayDestroyAnimation(std::function<void()> onComplete);
    bool Spawned() const { return _spawned; }

protected:
    void OnDestroy() override { Stop(); }

private:
    void OnTimeChanged(TimeSpan remaining);

    bool _spawned = false;
};

// Makes an unlocked tome bob and glow with the menu's shared animation values.
class UnlockedAnimation : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::RectTransform> _image;
    Engine::Ref<Engine::Image> _unlockedGlowImage;
    Engine::Ref<Engine::RectTransform> _unlockedGlowTransform;
    float _yDivider = 4.0F;
    Engine::Ref<Engine::GameObject> _particleContainer;

    void PlayAnimation();
    void StopAnimation();

protected:
    void OnDestroy() override { StopAnimation(); }

private:
    void OnTomeY(Shell::GlobalAnimationController*, float, float value);
    void OnGlowAlpha(Shell::GlobalAnimationController*, float, float value);
    void OnGlowScale(Shell::GlobalAnimationController*, float, float value);

    float _defaultTomeY = 0.0F;
    float _defaultGlowAlpha = 0.0F;
    bool _playing = false;
};

} // namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses
