#pragma once

#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object;
class Sequence;
class Tween;
using TweenPtr = std::shared_ptr<Tween>;

enum class LoopType : int { Restart = 0, Yoyo = 1, Incremental = 2 };

// Waits until the tween has completed or was killed. `co_await tween->WaitForCompletion();`
class TweenCompletionWait : public CustomYieldInstruction {
public:
    explicit TweenCompletionWait(TweenPtr tween) : _tween(std::move(tween)) {}
    bool keepWaiting() override;

private:
    TweenPtr _tween;
};

// A value animation on the engine clock: after an optional delay it runs its duration once per loop,
// advanced once per frame (after the behaviours' Update) by game time, or by real time when unscaled.
// A tween starts playing at the first frame's tween update after it was created (Pause it right away to
// create it paused); when it completes it is killed unless auto-kill is off. Killed tweens stay valid
// objects whose IsActive is false, so holders may keep them.
//
// Callbacks of one update run in this order: OnStart (the first time the tween plays, after its delay),
// the value is applied, OnUpdate, OnStepComplete (each loop that ended), OnComplete, OnKill. Inside a
// sequence, the nested tweens' callbacks run before the sequence's own. A throwing callback is logged.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings; each returns the tween for chaining. They may be changed until the tween starts.
    Tween& SetEase(Ease ease, float parameter = -1.0F, float period = 0.0F);
    // The curve maps 0..1 to the eased value.
    Tween& SetEase(AnimationCurve curve);
    Tween& SetEase(std::function<float(float)> ease);
    // loops -1: forever. Inside a sequence a tween cannot loop forever (counted as one loop, logged).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // True: real time, running at time scale 0.
    Tween& SetUpdate(bool unscaled);
    Tween& SetId(std::string id);
    Tween& SetTarget(const void* target);
    // Killed (OnKill runs) at the first update after the object is destroyed.
    Tween& SetLink(const Object& object);
    Tween& SetAutoKill(bool autoKill);

    Tween& OnStart(std::function<void()> callback);
    Tween& OnPlay(std::function<void()> callback);
    Tween& OnPause(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnStepComplete(std::function<void()> callback);
    // Replaces the completion callback; AddOnComplete adds another after the ones already there.
    Tween& OnComplete(std::function<void()> callback);
    Tween& AddOnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    void Play();
    void Pause();
    void TogglePause();
    // Back to the start (values included) and playing; with includeDelay false the delay is skipped.
    void Restart(bool includeDelay = true);
    // Back to the start and paused.
    void Rewind(bool includeDelay = true);
    // Jumps to the end: the values land there and OnComplete runs. A sequence's own callbacks are run only
    // withCallbacks. A tween that loops forever cannot complete (nothing happens).
    void Complete(bool withCallbacks = false);
    // Stops where it is (or, with complete, at its end), runs OnKill and leaves the tween inactive.
    void Kill(bool complete = false);
    // To the time (seconds after the delay, loops included), without internal callbacks.
    void Goto(float time, bool andPlay = false);

    bool IsActive() const { return !_killed; }
    bool IsPlaying() const { return !_killed && _playing && !_complete; }
    bool IsComplete() const { return _complete; }
    bool IsSequenced() const { return _sequenced; }
    bool autoKill() const { return _autoKill; }
    float delay() const { return static_cast<float>(_delay); }
    // One loop, or every loop (infinite for endless loops).
    float Duration(bool includeLoops = true) const;
    // Seconds played after the delay, all loops or the current one.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    int loops() const { return _loops; }
    const std::string& id() const { return _id; }
    const void* target() const { return _target; }

    TweenCompletionWait WaitForCompletion() { return TweenCompletionWait(shared_from_this()); }

protected:
    friend class Sequence;
    friend struct TweenAccess;
    enum class Mode : int { Update = 0, Goto = 1, Silent = 2 };

    Tween() = default;
    float Eased(float linear) const;
    double FullDuration() const;
    void Fire(const std::function<void()>& callback, Mode mode) const;
    // Moves the play head to the time (delay included, clamped to the full duration).
    void MoveTo(double time, Mode mode);

    // Captures start values the first time the tween plays.
    virtual void Startup() {}
    // Shows the move of the play head from one (loop, position in the loop) to another.
    virtual void RenderLoop(int fromLoop, double fromPosition, int toLoop, double toPosition, Mode mode) = 0;
    // The eased fraction shown at a position of a loop (yoyo loops run backwards on odd loops).
    float EasedAt(int loop, double position) const;
    void KillNested();

    double _duration = 0;
    double _delay = 0;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    bool _unscaled = false;
    bool _autoKill = true;
    std::string _id;
    const void* _target = nullptr;
    Ref<const Object> _link;
    bool _linked = false;

    Ease _ease = Ease::OutQuad;
    float _easeParameter = -1.0F;
    float _easePeriod = 0.0F;
    std::shared_ptr<AnimationCurve> _easeCurve;
    std::function<float(float)> _easeFunction;

    std::function<void()> _onStart;
    std::function<void()> _onPlay;
    std::function<void()> _onPause;
    std::function<void()> _onUpdate;
    std::function<void()> _onStepComplete;
    std::vector<std::function<void()>> _onComplete;
    std::function<void()> _onKill;

    double _time = 0;
    bool _started = false;
    bool _playing = true;
    bool _complete = false;
    bool _killed = false;
    bool _sequenced = false;
};

// A tween of one value between its value when the tween starts and an end value.
class Tweener : public Tween {
public:
    using StartFn = std::function<void()>;
    using ApplyFn = std::function<void(float eased, int loop)>;

    // startup captures the start value; apply shows the eased fraction (beyond 0..1 for overshooting eases).
    static std::shared_ptr<Tweener> Create(float duration, StartFn startup, ApplyFn apply);

protected:
    void Startup() override;
    void RenderLoop(int fromLoop, double fromPosition, int toLoop, double toPosition, Mode mode) override;

private:
    StartFn _startupFn;
    ApplyFn _applyFn;
};

// Tweens, intervals and callbacks placed on one timeline and controlled as one tween. Append places after
// everything so far; Join starts with the tween placed last; Insert at a time; Prepend before everything.
// Items at the same time run in the order they were added; a nested tween takes its start value when the
// play head reaches it. Tweens are taken over by the sequence (they no longer update on their own, and
// Kill/Complete on them is refused) and must not have started. A restarting loop puts every nested tween
// back at its start; a yoyo loop plays the timeline backwards; incremental loops restart. The sequence's own
// ease is linear unless set. Items can be added until the sequence starts.
class Sequence : public Tween {
public:
    static std::shared_ptr<Sequence> Create();

    Sequence& Append(const TweenPtr& tween);
    Sequence& Join(const TweenPtr& tween);
    Sequence& Insert(float atPosition, const TweenPtr& tween);
    Sequence& Prepend(const TweenPtr& tween);
    Sequence& AppendInterval(float interval);
    Sequence& PrependInterval(float interval);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atPosition, std::function<void()> callback);
    Sequence& PrependCallback(std::function<void()> callback);

protected:
    void Startup() override;
    void RenderLoop(int fromLoop, double fromPosition, int toLoop, double toPosition, Mode mode) override;

private:
    friend class Tween;
    struct Item {
        double start = 0;
        TweenPtr tween;
        std::function<void()> callback;
    };
    bool Accept(const TweenPtr& tween);
    void Shift(double by);
    double LocalTime(int loop, double position) const;
    void RenderSpan(double from, double to, bool includeFrom, Mode mode);

    double EaseLocal(double local) const;

    std::vector<Item> _items;
    double _lastStart = 0;
    bool _loopStartPending = false;
};

} // namespace Engine
