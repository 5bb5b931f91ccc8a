#pragma once

#include "core/util/DateTime.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/di/Inject.h"
#include "engine/di/MonoInstaller.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Delegate.h"
#include "engine/reflect/HandlerList.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Engine {
class Text;
}

namespace VT {

class ServerTimeInformer;

class ITimerPresenter {
public:
    virtual ~ITimerPresenter() = default;
    virtual void AddOnTimeChanged(Engine::Delegate<void(TimeSpan)> listener) = 0;
    virtual void RemoveOnTimeChanged(const Engine::Delegate<void(TimeSpan)>& listener) = 0;
    virtual void AddOnComplete(Engine::Delegate<void()> listener) = 0;
    virtual void RemoveOnComplete(const Engine::Delegate<void()>& listener) = 0;
    virtual void Run(TimeSpan duration) = 0;
    virtual void Stop() = 0;
};

// A once-a-second countdown: reports the duration at once, then each remaining whole second above zero,
// and completes when it runs out.
class TimerPresenter : public Engine::MonoBehaviour, public ITimerPresenter {
public:
    Engine::Event<void(TimeSpan)> OnTimeChanged;
    Engine::Event<void()> OnComplete;

    void AddOnTimeChanged(Engine::Delegate<void(TimeSpan)> listener) override { OnTimeChanged += std::move(listener); }
    void RemoveOnTimeChanged(const Engine::Delegate<void(TimeSpan)>& listener) override { OnTimeChanged -= listener; }
    void AddOnComplete(Engine::Delegate<void()> listener) override { OnComplete += std::move(listener); }
    void RemoveOnComplete(const Engine::Delegate<void()>& listener) override { OnComplete -= listener; }
    void Run(TimeSpan duration) override;
    void Stop() override { _running = false; }
    bool running() const { return _running; }

protected:
    void Update() override;

private:
    bool _running = false;
    TimeSpan _remaining;
    float _waited = 0.0F;
};

enum class RemainTimeState : int { None = 0, GreaterDay = 1, GreaterHour = 2, Less = 3 };

class IRemainTimeView {
public:
    virtual ~IRemainTimeView() = default;
    virtual void SetText(TimeSpan remainTime) = 0;
};

class IRemainTimePresenter {
public:
    virtual ~IRemainTimePresenter() = default;
    virtual void ForceUpdate(TimeSpan remainTime) = 0;
    virtual void UpdateRemainTime(TimeSpan remainTime) = 0;
    virtual RemainTimeState remainTimeState() const = 0;
};

// Re-renders a remaining time only when the part shown at its magnitude changes.
class RemainTimePresenter : public Engine::MonoBehaviour, public IRemainTimePresenter, public Engine::IInjectable {
    VT_INJECTABLE(RemainTimePresenter);

public:
    IRemainTimeView* _view = nullptr;

    void Construct(IRemainTimeView& view) { _view = &view; }

    void ForceUpdate(TimeSpan remainTime) override;
    void UpdateRemainTime(TimeSpan remainTime) override;
    RemainTimeState remainTimeState() const override { return _state; }

private:
    TimeSpan _prevRemainTime;
    RemainTimeState _state = RemainTimeState::None;
};

// A remaining time as text alone; re-rendered when the language changes.
class ChestRemainTimeView : public Engine::MonoBehaviour, public IRemainTimeView {
public:
    Engine::Ref<Engine::Text> _remainText;
    void SetText(TimeSpan remainTime) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Render();
    TimeSpan _remainTime;
    Engine::Delegate<void()> _onLanguageChange;
};

// A remaining time after a localized caption, through a two-argument format.
class RemainTimeView : public Engine::MonoBehaviour, public IRemainTimeView {
public:
    std::string _remainTextKey;
    std::string _remainTextFormat;
    Engine::Ref<Engine::Text> _remainText;
    void SetText(TimeSpan remainTime) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Render();
    TimeSpan _remainTime;
    Engine::Delegate<void()> _onLanguageChange;
};

// How long ago something happened, refreshed by the server clock's minute tick from the first SetTime until
// the view is destroyed.
class TimeSpanTextView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> _timeText;
    bool _skipDetailsIfMoreThanWeek = false;

    // createdAt: a server UTC time, shown in the server's local time; the prefix, when given, goes on its
    // own line above the lower-cased age.
    void SetTime(const DateTime& createdAt, std::string prefixPhrase);
    // Milliseconds since the Unix epoch, in the device's local time, without a prefix.
    void SetTime(std::int64_t unixMilliseconds);
    void Unsubscribe();
    // The text for an age: the week-or-more text past 7 days when details are skipped, else the relative
    // age, under the prefix when there is one.
    static std::string AgeText(TimeSpan age, bool skipDetailsIfMoreThanWeek, const std::string& prefixPhrase);

protected:
    void OnDestroy() override { Unsubscribe(); }

private:
    void StartShowing(const DateTime& createdAtLocal);
    void Render(DateTime now);

    DateTime _createdAt;
    std::string _prefixPhrase;
    Engine::Ref<ServerTimeInformer> _informer;
    Engine::Delegate<void(DateTime)> _onMinute{this, &TimeSpanTextView::Render};
};

// Lets an action through at most once per cooldown on the engine clock.
class CooldownTracker : public Engine::MonoBehaviour {
public:
    float _cooldownTime = 1.0F;
    std::function<void()> OnActionIsReady;
    std::string _notReadyText;

    bool IsReady() const;
    void ResetTimer();
    void TryAction();
    // The refusal text for the seconds still to wait: every "{0}" shows them with one decimal.
    std::string NotReadyMessage() const;
    // Shows a refusal as a toast; the menu shell sets it to its warning window, which may be absent at the
    // time (then nothing shows).
    static inline std::function<void(const std::string& text, const std::string& source)> ShowToast;

private:
    float _actionTime = 0.0F;
};

// Moves its element under another parent for a few seconds, following a holder's position there, and then
// puts it back where it was.
class TemporalDisplacer : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Transform> _destination;
    float _secondsToShow = 2.0F;
    Engine::Ref<Engine::Transform> _holder;

    // A further call while away only renews the time.
    void Displace();
    void ReturnHome();
    bool atHome() const { return _atHome; }

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Engine::Transform> _home;
    Engine::Vector3 _oldPosition;
    float _lastMesageIncomeTime = 0.0F;
    bool _atHome = true;
};

// Binds the timer, the remaining-time presenter and its view to the components of those kinds on the
// object being injected, so that each object with a remaining time has its own three.
class RemainTimeInstaller : public Engine::MonoInstaller {
public:
    void InstallBindings() override;
};

} // namespace VT
