/*
 * Runs tweens and sequences over time. Creating either one registers it with a per-world manager,
 * whose frame pass advances it through MoveTo; that moves the play head, calls the type's
 * RenderLoop and then fires callbacks. A sequence takes its children out of the manager's pass and
 * moves them itself, by mapping its own play head to child times. Killing only sets a flag, and
 * the manager's list is cleaned at the end of a pass, so callbacks may create or kill tweens while
 * the list is being walked. Loops and nested items must be settled before the first start.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/perworld/PerWorld.h"
#include "engine/time/LoopHook.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace Engine {

namespace {
// A warning of the library, unless it was told to write errors only.
void TweenWarning(const std::string& message);
} // namespace

// The manager: every tween that is not inside a sequence, updated once per frame after the behaviours'
// Update (so tasks waiting on a tween resume in the same frame it completes).
struct TweenAccess {
    // Per-world state: the list that keeps registered tweens alive, and the defaults copied into
    // new ones. Changing a default leaves existing tweens as they are.
    struct Manager {
        std::vector<TweenPtr> active;
        Detail::LoopHook hook;
        Ease defaultEase = Ease::OutQuad;
        AutoPlay defaultAutoPlay = AutoPlay::All;
        bool defaultAutoKill = true;
        bool recycleAllByDefault = false;
        bool useSafeMode = true;
        LogBehaviour logBehaviour = LogBehaviour::Default;
        Manager() = default;
        Manager(const Manager&) = delete;
        Manager& operator=(const Manager&) = delete;
        // The world ends: its tweens are dropped without callbacks.
        ~Manager() { Drop(); }
        void Drop() {
            for (const TweenPtr& old : active) {
                old->_killed = true;
            }
            active.clear();
        }
    };
    static Manager& Get() {
        static PerWorld<Manager> manager;
        return manager.Get();
    }
    // Takes the default switches and adds the tween to the running ones.
    static void Register(const TweenPtr& tween, AutoPlay playsWith) {
        Manager& m = Get();
        tween->_autoKill = m.defaultAutoKill;
        // The tween starts playing if its kind's bit is set in the default flags.
        tween->_playing = (static_cast<int>(m.defaultAutoPlay) & static_cast<int>(playsWith)) != 0;
        if (m.hook.Ensure(PlayerLoopPhase::Update, 500, &Pass)) {
            // A new frame loop: the tweens of the old one are dropped without callbacks.
            m.Drop();
        }
        // Added after the possible Drop above, which would otherwise kill the new tween as well.
        m.active.push_back(tween);
    }
    static void Pass() {
        Manager& m = Get();
        // Tweens made during this pass wait for the next one.
        const std::size_t count = m.active.size();
        // The second bound matters because a callback that registers a tween can reach Drop and
        // empty the list in the middle of the pass.
        for (std::size_t i = 0; i < count && i < m.active.size(); ++i) {
            // A copy of the pointer, since a callback may make the vector reallocate or clear it
            // while this tween is still running.
            const TweenPtr tween = m.active[i];
            if (tween->_killed || tween->_sequenced) {
                continue;
            }
            // Tested before the playing state, so a paused tween also ends when its linked object
            // is gone.
            if (tween->_linked && !tween->_link) {
                tween->Kill(false);
                continue;
            }
            if (!tween->_playing || tween->_complete) {
                continue;
            }
            const double dt = tween->_unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
            tween->MoveTo(tween->_time + dt, Tween::Mode::Update);
            // A callback inside MoveTo may already have killed it.
            if (tween->_complete && tween->_autoKill && !tween->_killed) {
                tween->Kill(false);
            }
        }
        // Removal waits until the walk is over so that indices stay valid. Sequenced tweens leave
        // too; their sequence holds them from then on.
        m.active.erase(std::remove_if(m.active.begin(), m.active.end(),
                                      [](const TweenPtr& t) { return t->_killed || t->_sequenced; }),
                       m.active.end());
    }
    // Visits a snapshot, so the visitor may create or kill tweens. The result counts the visits
    // that returned true; nested tweens are skipped and can only be reached through their
    // sequence.
    template <class F> static int ForEach(F&& visit) {
        int count = 0;
        const std::vector<TweenPtr> snapshot = Get().active;
        for (const TweenPtr& tween : snapshot) {
            if (!tween->_killed && !tween->_sequenced && visit(*tween)) {
                ++count;
            }
        }
        return count;
    }
};

namespace {
// Logs an exception and swallows it, so one failing callback does not stop the remaining tweens of
// the pass.
void Guard(const std::function<void()>& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween callback failed: ") + e.what());
    } catch (...) {
        Log::Error("Tween callback failed: unknown exception");
    }
}
} // namespace

// The wait ends on completion, but also when the tween is no longer active or was never given;
// otherwise a killed tween would hold its waiter forever.
bool TweenCompletionWait::keepWaiting() {
    return _tween && _tween->IsActive() && !_tween->IsComplete();
}

// Settings.

Tween& Tween::SetEase(Ease ease, float parameter, float period) {
    _ease = ease;
    _easeParameter = parameter;
    _easePeriod = period;
    _easeCurve.reset();
    _easeFunction = nullptr;
    return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
    _easeCurve = std::make_shared<AnimationCurve>(std::move(curve));
    _easeFunction = nullptr;
    return *this;
}

Tween& Tween::SetEase(std::function<float(float)> ease) {
    _easeFunction = std::move(ease);
    _easeCurve.reset();
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (_started) {
        TweenWarning("Tween.SetLoops: the tween has started; the loops stay as they are");
        return *this;
    }
    // Any negative count becomes -1, meaning endless, and 0 becomes 1.
    _loops = loops < 0 ? -1 : std::max(loops, 1);
    _loopType = type;
    // Sequences are exempt because their length may still be 0 here and grow as items are added.
    if (_loops < 0 && _duration <= 0 && !dynamic_cast<const Sequence*>(this)) {
        TweenWarning("Tween.SetLoops: a tween of no length cannot loop forever; it plays once");
        _loops = 1;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    _delay = std::max(0.0F, seconds);
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    _unscaled = unscaled;
    return *this;
}

Tween& Tween::SetId(std::string id) {
    _id = std::move(id);
    return *this;
}

// The pointer is only compared by address in the Tweens calls below.
Tween& Tween::SetTarget(const void* target) {
    _target = target;
    return *this;
}

Tween& Tween::SetLink(const Object& object) {
    _link = &object;
    // Remembers that a link was set, which lets the pass tell a vanished object from a tween that
    // never had a link.
    _linked = true;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    _autoKill = autoKill;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    _onStart = std::move(callback);
    return *this;
}
Tween& Tween::OnPlay(std::function<void()> callback) {
    _onPlay = std::move(callback);
    return *this;
}
Tween& Tween::OnPause(std::function<void()> callback) {
    _onPause = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    _onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> callback) {
    _onStepComplete = std::move(callback);
    return *this;
}
// Replaces every completion callback, including those from AddOnComplete; an empty function just
// clears them.
Tween& Tween::OnComplete(std::function<void()> callback) {
    _onComplete.clear();
    if (callback) {
        _onComplete.push_back(std::move(callback));
    }
    return *this;
}
Tween& Tween::AddOnComplete(std::function<void()> callback) {
    if (callback) {
        _onComplete.push_back(std::move(callback));
    }
    return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
    _onKill = std::move(callback);
    return *this;
}

// Time.

double Tween::FullDuration() const {
    if (_loops < 0) {
        return std::numeric_limits<double>::infinity();
    }
    return _delay + _duration * _loops;
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) {
        return static_cast<float>(_duration);
    }
    return _loops < 0 ? std::numeric_limits<float>::infinity() : static_cast<float>(_duration * _loops);
}

int Tween::CompletedLoops() const {
    const double t = _time - _delay;
    if (t < 0 || !_started) {
        return 0;
    }
    if (_duration <= 0) {
        // A tween of no length finishes all its loops at once.
        return _loops < 0 ? 0 : _loops;
    }
    // The small margin counts a loop as done when rounding leaves the quotient just below a whole
    // number, such as 2.9999999999.
    const int loops = static_cast<int>(std::floor(t / _duration + 1e-9));
    return _loops < 0 ? loops : std::min(loops, _loops);
}

float Tween::Elapsed(bool includeLoops) const {
    const double t = std::max(0.0, _time - _delay);
    if (includeLoops) {
        return static_cast<float>(t);
    }
    return static_cast<float>(std::min(_duration, t - CompletedLoops() * _duration));
}

float Tween::Eased(float linear) const {
    if (_easeFunction) {
        return _easeFunction(linear);
    }
    if (_easeCurve) {
        return _easeCurve->Evaluate(linear);
    }
    return EvaluateEase(_ease, linear, _easeParameter, _easePeriod);
}

// Odd yoyo loops mirror the linear progress before easing, so the way back retraces the same
// curve: position 0.5 of 2 in loop 1 gives 0.25, then 0.75. A tween of no length counts as
// finished, at 1.
float Tween::EasedAt(int loop, double position) const {
    float linear = _duration > 0 ? static_cast<float>(position / _duration) : 1.0F;
    if (_loopType == LoopType::Yoyo && loop % 2 == 1) {
        linear = 1.0F - linear;
    }
    return Eased(linear);
}

void Tween::Fire(const std::function<void()>& callback, Mode mode) const {
    if (callback && mode != Mode::Silent) {
        Guard(callback);
    }
}

// The single path by which the play head moves, forwards or backwards. Silent mode renders without
// callbacks and never starts a tween. The order is fixed: startup, rendering, update, step and
// completion callbacks.
void Tween::MoveTo(double time, Mode mode) {
    const double full = FullDuration();
    time = std::clamp(time, 0.0, full);
    const double previous = _time;
    const bool wasStarted = _started;
    // Must be read before _time changes, since CompletedLoops works from _time.
    const int loopsBefore = CompletedLoops();
    _time = time;
    if (!_started) {
        // Still within the delay, or silent: only the time is stored, and starting is left to a
        // later move.
        if (time < _delay || mode == Mode::Silent) {
            return;
        }
        _started = true;
        Startup();
        Fire(_onStart, mode);
        Fire(_onPlay, mode);
    }

    // Where the play head was and is: loop index and position within the loop.
    auto locate = [this, full](double at, int& loop, double& position) {
        const double t = at - _delay;
        if (t <= 0) {
            loop = 0;
            position = 0;
            return;
        }
        if (_duration <= 0) {
            loop = std::max(_loops, 1) - 1;
            position = 0;
            return;
        }
        loop = static_cast<int>(std::floor(t / _duration));
        position = t - loop * _duration;
        // The very end belongs to the last loop at full length, not to a loop beyond it. With
        // delay 1, duration 2 and 3 loops, time 4 is loop 1 at position 1, and time 7 is loop 2 at
        // position 2 instead of loop 3 at 0.
        if (_loops >= 0 && (loop >= _loops || at >= full)) {
            loop = _loops - 1;
            position = _duration;
        }
    };
    int fromLoop = 0;
    double fromPosition = 0;
    // A first render covers everything from loop 0, position 0, even if the frame overshot the
    // delay.
    if (wasStarted) {
        locate(previous, fromLoop, fromPosition);
    }
    int toLoop = 0;
    double toPosition = 0;
    locate(time, toLoop, toPosition);
    RenderLoop(fromLoop, fromPosition, toLoop, toPosition, mode);
    // Rendering runs user code that may kill this tween; no further callbacks follow then.
    if (_killed) {
        return;
    }

    Fire(_onUpdate, mode);
    if (time >= previous) {
        // One call for each loop finished in this move, so a long frame can fire several. Moving
        // back fires none.
        for (int i = loopsBefore; i < CompletedLoops(); ++i) {
            Fire(_onStepComplete, mode);
        }
    }
    if (time >= full) {
        if (!_complete) {
            // Set before the callbacks, so a call to Complete from inside one returns at once. The
            // list is copied because a callback may alter it.
            _complete = true;
            const std::vector<std::function<void()>> callbacks = _onComplete;
            for (const auto& callback : callbacks) {
                Fire(callback, mode);
            }
        }
    } else {
        // Moving back before the end lets the tween complete again later.
        _complete = false;
    }
}

// Control.

void Tween::Play() {
    if (_killed || _playing) {
        return;
    }
    _playing = true;
    // Before the start nothing fires here; MoveTo fires OnPlay when the tween starts.
    if (_started && !_complete) {
        Fire(_onPlay, Mode::Update);
    }
}

void Tween::Pause() {
    if (_killed || !_playing) {
        return;
    }
    _playing = false;
    Fire(_onPause, Mode::Update);
}

void Tween::TogglePause() {
    _playing ? Pause() : Play();
}

// Puts the values back silently and leaves the tween paused. _started stays true, so a later run
// neither repeats OnStart nor calls Startup again.
void Tween::Rewind(bool includeDelay) {
    if (_killed) {
        return;
    }
    if (_started) {
        MoveTo(0.0, Mode::Silent);
        if (auto* sequence = dynamic_cast<Sequence*>(this)) {
            sequence->_loopStartPending = true;
        }
    }
    // Written directly, so without the delay the next move begins right at the first loop.
    _time = includeDelay ? 0.0 : _delay;
    // Needed for tweens of no length, since moving them to 0 also reaches their end and marks them
    // complete.
    _complete = false;
    _playing = false;
}

void Tween::Restart(bool includeDelay) {
    if (_killed) {
        return;
    }
    Rewind(includeDelay);
    // Set directly, so a restart does not fire OnPlay.
    _playing = true;
}

void Tween::Complete(bool withCallbacks) {
    // Endless tweens have no end to move to.
    if (_killed || _complete || _loops < 0) {
        return;
    }
    if (_sequenced) {
        TweenWarning("Tween.Complete: the tween is inside a sequence; complete the sequence instead");
        return;
    }
    // Goto mode still fires this tween's own callbacks, but a sequence then leaves out the
    // callbacks placed on its timeline.
    MoveTo(FullDuration(), withCallbacks ? Mode::Update : Mode::Goto);
    if (_autoKill && !_killed) {
        Kill(false);
    }
}

void Tween::Kill(bool complete) {
    if (_killed) {
        return;
    }
    if (_sequenced) {
        TweenWarning("Tween.Kill: the tween is inside a sequence; kill the sequence instead");
        return;
    }
    if (complete && _loops >= 0 && !_complete) {
        MoveTo(FullDuration(), Mode::Goto);
    }
    // Callbacks of the move above may have killed the tween; checking again keeps OnKill from
    // firing twice.
    if (_killed) {
        return;
    }
    _killed = true;
    _playing = false;
    KillNested();
    Fire(_onKill, Mode::Update);
}

// Marks the children directly, because Kill refuses sequenced tweens. It recurses into nested
// sequences, and the children's OnKill callbacks do not fire.
void Tween::KillNested() {
    if (auto* sequence = dynamic_cast<Sequence*>(this)) {
        for (const auto& item : sequence->_items) {
            if (item.tween) {
                item.tween->_killed = true;
                item.tween->KillNested();
            }
        }
    }
}

void Tween::Goto(float time, bool andPlay) {
    if (_killed) {
        return;
    }
    if (_sequenced) {
        TweenWarning("Tween.Goto: the tween is inside a sequence");
        return;
    }
    // The time is counted from the end of the delay, and MoveTo limits it to the full duration.
    MoveTo(_delay + std::max(0.0F, time), Mode::Goto);
    // Changes the state without firing OnPlay or OnPause.
    _playing = andPlay;
}

// Tweener.

std::shared_ptr<Tweener> Tweener::Create(float duration, StartFn startup, ApplyFn apply) {
    std::shared_ptr<Tweener> tweener(new Tweener());
    tweener->_duration = std::max(0.0F, duration);
    tweener->_ease = TweenAccess::Get().defaultEase;
    tweener->_startupFn = std::move(startup);
    tweener->_applyFn = std::move(apply);
    TweenAccess::Register(tweener, AutoPlay::AutoPlayTweeners);
    return tweener;
}

// Runs on the first move that gets past the delay, so a startup function that reads current values
// sees them as they are then, not as they were at creation.
void Tweener::Startup() {
    if (_startupFn) {
        _startupFn();
    }
}

// The result depends only on the target position, so skipped loops need no replay. Only
// incremental looping passes the loop index on; other types pass 0.
void Tweener::RenderLoop(int /*fromLoop*/, double /*fromPosition*/, int toLoop, double toPosition, Mode /*mode*/) {
    if (_applyFn) {
        _applyFn(EasedAt(toLoop, toPosition), _loopType == LoopType::Incremental ? toLoop : 0);
    }
}

// Sequence.

std::shared_ptr<Sequence> Sequence::Create() {
    std::shared_ptr<Sequence> sequence(new Sequence());
    // Ignores the default ease, which would otherwise warp the time of every child.
    sequence->_ease = Ease::Linear;
    TweenAccess::Register(sequence, AutoPlay::AutoPlaySequences);
    return sequence;
}

// Checks a tween and, on success, claims it: the flag makes the manager's pass skip and release
// it. It must therefore be called only when the item is really added next.
bool Sequence::Accept(const TweenPtr& tween) {
    if (_started || _killed) {
        Log::Error("Sequence: items cannot be added once the sequence has started or was killed");
        return false;
    }
    if (!tween || tween.get() == this || tween->_sequenced || tween->_started || tween->_killed) {
        Log::Error("Sequence: the tween is missing, already in a sequence, started or killed; not added");
        return false;
    }
    // An endless child would make the sequence's own length infinite.
    if (tween->_loops < 0) {
        TweenWarning("Sequence: a nested tween cannot loop forever; it plays its loop once");
        tween->_loops = 1;
    }
    tween->_sequenced = true;
    return true;
}

void Sequence::Shift(double by) {
    for (Item& item : _items) {
        item.start += by;
    }
}

Sequence& Sequence::Append(const TweenPtr& tween) {
    if (Accept(tween)) {
        // The child's length, delay and loops included, is read now, so these should be set before
        // adding it. _lastStart is the position a following Join uses: after appending 2 seconds
        // and joining 3, both start at 0 and the next Append starts at 3.
        _items.push_back({_duration, tween, nullptr});
        _lastStart = _duration;
        _duration += tween->FullDuration();
    }
    return *this;
}

Sequence& Sequence::Join(const TweenPtr& tween) {
    if (Accept(tween)) {
        _items.push_back({_lastStart, tween, nullptr});
        // A joined tween lengthens the sequence only if it ends later than everything before it.
        _duration = std::max(_duration, _lastStart + tween->FullDuration());
    }
    return *this;
}

Sequence& Sequence::Insert(float atPosition, const TweenPtr& tween) {
    if (Accept(tween)) {
        const double at = std::max(0.0F, atPosition);
        _items.push_back({at, tween, nullptr});
        _lastStart = at;
        _duration = std::max(_duration, at + tween->FullDuration());
    }
    return *this;
}

Sequence& Sequence::Prepend(const TweenPtr& tween) {
    if (Accept(tween)) {
        const double length = tween->FullDuration();
        // Everything already placed moves back by the new tween's length to make room at 0.
        Shift(length);
        _items.insert(_items.begin(), Item{0, tween, nullptr});
        _lastStart = 0;
        _duration += length;
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float interval) {
    if (!_started) {
        // Only the length grows and no item is stored, so a Join after the interval still pairs
        // with the tween before it.
        _duration += std::max(0.0F, interval);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float interval) {
    if (!_started) {
        const double length = std::max(0.0F, interval);
        Shift(length);
        _duration += length;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(static_cast<float>(_duration), std::move(callback));
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> callback) {
    if (_started || !callback) {
        return *this;
    }
    const double at = std::max(0.0F, atPosition);
    _items.push_back({at, nullptr, std::move(callback)});
    // A callback past the end extends the sequence to its position. _lastStart is left alone, so
    // Join still refers to the last tween.
    _duration = std::max(_duration, at);
    return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> callback) {
    if (_started || !callback) {
        return *this;
    }
    // Nothing shifts, as a callback takes no time. Being first in the list, it runs before other
    // items at 0.
    _items.insert(_items.begin(), Item{0, nullptr, std::move(callback)});
    return *this;
}

void Sequence::Startup() {
    // Stable, so items with equal starts keep their list order, which RenderSpan follows.
    std::stable_sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
    _loopStartPending = true;
}

// Applies the sequence's ease to the time within a loop. A length of 0 would mean dividing by
// zero, so the time passes through.
double Sequence::EaseLocal(double local) const {
    if (_duration <= 0) {
        return local;
    }
    return static_cast<double>(Eased(static_cast<float>(local / _duration))) * _duration;
}

// Odd yoyo loops count down: in loop 1 of a 2 second sequence, position 0.5 is local time 1.5.
// RenderSpan then gets a target before its start and plays backwards.
double Sequence::LocalTime(int loop, double position) const {
    return _loopType == LoopType::Yoyo && loop % 2 == 1 ? _duration - position : position;
}

// Moves the children and fires the timeline callbacks between two local times. Callbacks fire only
// in Update mode.
void Sequence::RenderSpan(double from, double to, bool includeFrom, Mode mode) {
    if (to >= from) {
        for (std::size_t i = 0; i < _items.size(); ++i) {
            // The copy holds the callback and the child while user code runs.
            const Item item = _items[i];
            if (item.callback) {
                // The start of the span is left out so that a callback on the border of two frames
                // fires once: one at 0.5 fires in the span 0 to 0.5 and not in 0.5 to 1.
                // includeFrom covers items at the very start of a loop.
                if (mode == Mode::Update &&
                    ((item.start > from && item.start <= to) || (includeFrom && item.start == from))) {
                    Guard(item.callback);
                }
                continue;
            }
            Tween& child = *item.tween;
            const double length = child.FullDuration();
            if (to < item.start || from > item.start + length) {
                continue;
            }
            // A child that ended exactly where this span begins is not rendered again, so it
            // cannot overwrite a later child that drives the same value.
            if (from == item.start + length && child._started && child._time >= length && !includeFrom) {
                continue;
            }
            // Capped at the child's length, so a long frame still brings it to its end.
            child.MoveTo(std::min(to - item.start, length), mode);
        }
        return;
    }
    // Walks in reverse so that when several children drive one value, the earliest has the last
    // word. Callbacks include the target and exclude the origin, the mirror of the forward case.
    for (std::size_t i = _items.size(); i-- > 0;) {
        const Item item = _items[i];
        if (item.callback) {
            if (mode == Mode::Update && item.start >= to && item.start < from) {
                Guard(item.callback);
            }
            continue;
        }
        Tween& child = *item.tween;
        const double length = child.FullDuration();
        // A child that never started has nothing to undo.
        if (!child._started || from < item.start || to > item.start + length) {
            continue;
        }
        child.MoveTo(std::max(to - item.start, 0.0), mode);
        if (mode == Mode::Silent && to <= item.start) {
            // Back at its start: it completes again when the play head next reaches its end.
            child._complete = false;
        }
    }
}

void Sequence::RenderLoop(int fromLoop, double fromPosition, int toLoop, double toPosition, Mode mode) {
    // Items at time 0 need one span that includes its start. Silent moves neither use nor clear
    // this flag, so it waits for the next audible one.
    const bool includeStart = _loopStartPending && mode != Mode::Silent;
    if (mode != Mode::Silent) {
        _loopStartPending = false;
    }
    const bool backwards = toLoop < fromLoop || (toLoop == fromLoop && toPosition < fromPosition);
    if (backwards) {
        // A rewind or a jump back: every started child returns to its start, then the timeline is played
        // forward to the target again.
        RenderSpan(_duration, 0.0, false, Mode::Silent);
        if (toLoop > 0 || toPosition > 0) {
            _loopStartPending = true;
            // Recurses once at most: the new origin is 0, so the second call can no longer run
            // backwards.
            RenderLoop(0, 0.0, toLoop, toPosition, mode);
        } else {
            _loopStartPending = true;
        }
        return;
    }
    if (toLoop == fromLoop) {
        RenderSpan(EaseLocal(LocalTime(fromLoop, fromPosition)), EaseLocal(LocalTime(toLoop, toPosition)), includeStart,
                   mode);
        return;
    }
    // Crossing loops finishes the old one first. With length 2, going from loop 0 at 1.5 to loop 2
    // at 0.5 renders 1.5 to 2, then 0 to 2, then 0 to 0.5. Yoyo loops carry on from the end they
    // reached.
    RenderSpan(EaseLocal(LocalTime(fromLoop, fromPosition)), EaseLocal(LocalTime(fromLoop, _duration)), includeStart,
               mode);
    for (int loop = fromLoop + 1; loop <= toLoop; ++loop) {
        if (_loopType != LoopType::Yoyo) {
            // A restarting loop begins with every child back at its start.
            RenderSpan(_duration, 0.0, false, Mode::Silent);
        }
        const double end = loop == toLoop ? toPosition : _duration;
        RenderSpan(EaseLocal(LocalTime(loop, 0.0)), EaseLocal(LocalTime(loop, end)), true, mode);
    }
}

// Global control.

int Tweens::Kill(const void* target, bool complete) {
    return TweenAccess::ForEach([&](Tween& t) {
        if (t.target() != target) {
            return false;
        }
        t.Kill(complete);
        return true;
    });
}

int Tweens::KillById(std::string_view id, bool complete) {
    return TweenAccess::ForEach([&](Tween& t) {
        if (t.id() != id) {
            return false;
        }
        t.Kill(complete);
        return true;
    });
}

int Tweens::KillAll(bool complete) {
    return TweenAccess::ForEach([&](Tween& t) {
        t.Kill(complete);
        return true;
    });
}

// Counts the tweens that match, including endless ones, which Complete leaves untouched.
int Tweens::Complete(const void* target) {
    return TweenAccess::ForEach([&](Tween& t) {
        if (t.target() != target) {
            return false;
        }
        t.Complete();
        return true;
    });
}

int Tweens::Pause(const void* target) {
    // Tweens that are already paused are left out, so the count gives real changes.
    return TweenAccess::ForEach([&](Tween& t) {
        if (t.target() != target || !t.IsPlaying()) {
            return false;
        }
        t.Pause();
        return true;
    });
}

int Tweens::Play(const void* target) {
    return TweenAccess::ForEach([&](Tween& t) {
        // Completed tweens are left out because the pass would not advance them anyway.
        if (t.target() != target || t.IsPlaying() || t.IsComplete()) {
            return false;
        }
        t.Play();
        return true;
    });
}

// Paused tweens count unless onlyPlaying is set; completed ones never do.
bool Tweens::IsTweening(const void* target, bool onlyPlaying) {
    return TweenAccess::ForEach([&](Tween& t) {
               return t.target() == target && !t.IsComplete() && (!onlyPlaying || t.IsPlaying());
           }) > 0;
}

// Includes paused tweens and completed ones not yet killed. A sequence counts as one, whatever it
// holds.
int Tweens::ActiveCount() {
    return TweenAccess::ForEach([](Tween& /*t*/) { return true; });
}

Ease Tweens::DefaultEase() {
    return TweenAccess::Get().defaultEase;
}

// Affects tweeners created afterwards; sequences start with a linear ease.
void Tweens::SetDefaultEase(Ease ease) {
    TweenAccess::Get().defaultEase = ease;
}

AutoPlay Tweens::DefaultAutoPlay() {
    return TweenAccess::Get().defaultAutoPlay;
}

void Tweens::SetDefaultAutoPlay(AutoPlay autoPlay) {
    TweenAccess::Get().defaultAutoPlay = autoPlay;
}

bool Tweens::DefaultAutoKill() {
    return TweenAccess::Get().defaultAutoKill;
}

void Tweens::SetDefaultAutoKill(bool autoKill) {
    TweenAccess::Get().defaultAutoKill = autoKill;
}

void Tweens::Init(bool recycleAllByDefault, bool useSafeMode, Engine::LogBehaviour logBehaviour) {
    auto& manager = TweenAccess::Get();
    manager.recycleAllByDefault = recycleAllByDefault;
    manager.useSafeMode = useSafeMode;
    manager.logBehaviour = logBehaviour;
}

bool Tweens::RecycleAllByDefault() {
    return TweenAccess::Get().recycleAllByDefault;
}

bool Tweens::UseSafeMode() {
    return TweenAccess::Get().useSafeMode;
}

LogBehaviour Tweens::GetLogBehaviour() {
    return TweenAccess::Get().logBehaviour;
}

namespace {
// Reads the setting on each call, so a change through Init applies at once. Errors go straight to
// the log and are not filtered here.
void TweenWarning(const std::string& message) {
    if (Tweens::GetLogBehaviour() != LogBehaviour::ErrorsOnly) {
        Log::Warning(message);
    }
}
} // namespace

} // namespace Engine
