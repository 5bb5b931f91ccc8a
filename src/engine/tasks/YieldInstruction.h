#pragma once

#include <cstdint>

namespace Engine {

// What a suspended task waits for. Custom is a CustomYieldInstruction; the others are built-in waits.
enum class WaitKind : std::uint8_t {
    NextFrame = 0,   // the next frame's TaskResume phase
    ScaledTime = 1,  // game time (Time::time), frozen at time scale 0
    RealTime = 2,    // unscaled real time
    FixedUpdate = 3, // after the next fixed step's FixedUpdate systems
    EndOfFrame = 4,  // the EndOfFrame phase of the current frame
    Custom = 5,
};

// A built-in wait. Immutable: one object may be awaited by many tasks, any number of times; the moment a
// wait starts is taken when it is awaited, never stored in the object.
class YieldInstruction {
public:
    virtual ~YieldInstruction() = default;

    WaitKind Kind() const noexcept { return _kind; }
    // The duration of a timed wait, 0 for the others.
    double Seconds() const noexcept { return _seconds; }

protected:
    explicit YieldInstruction(WaitKind kind, double seconds = 0) noexcept : _kind(kind), _seconds(seconds) {}
    YieldInstruction(const YieldInstruction&) = default;
    YieldInstruction& operator=(const YieldInstruction&) = default;

private:
    WaitKind _kind;
    double _seconds;
};

class WaitForNextFrame : public YieldInstruction {
public:
    WaitForNextFrame() noexcept : YieldInstruction(WaitKind::NextFrame) {}
};

// `co_await NextFrame();` resumes the task in the next frame.
inline WaitForNextFrame NextFrame() noexcept {
    return {};
}

// Resumes in the first frame whose game time is at least the time of the await plus the duration. A
// duration of zero or less waits one frame; NaN is refused (logged) and waits one frame.
class WaitForSeconds : public YieldInstruction {
public:
    explicit WaitForSeconds(double seconds);
};

// Like WaitForSeconds on unscaled real time, so it runs on at time scale 0.
class WaitForSecondsRealtime : public YieldInstruction {
public:
    explicit WaitForSecondsRealtime(double seconds);
};

class WaitForFixedUpdate : public YieldInstruction {
public:
    WaitForFixedUpdate() noexcept : YieldInstruction(WaitKind::FixedUpdate) {}
};

// Awaited before the frame's EndOfFrame phase, resumes in it; awaited during that phase, in the next one.
class WaitForEndOfFrame : public YieldInstruction {
public:
    WaitForEndOfFrame() noexcept : YieldInstruction(WaitKind::EndOfFrame) {}
};

// A wait with its own condition. keepWaiting is asked when the wait is awaited (false: the task goes on at
// once) and then once per frame in the TaskResume phase until it gives false. The object must outlive the
// tasks waiting on it; awaiting a temporary (`co_await tween->WaitForCompletion()`) keeps it alive for the
// wait. A wait that tests a predicate its caller passes in derives from PredicateWait.
class CustomYieldInstruction {
public:
    virtual ~CustomYieldInstruction() = default;
    virtual bool keepWaiting() = 0;

protected:
    CustomYieldInstruction() = default;
    CustomYieldInstruction(const CustomYieldInstruction&) = default;
    CustomYieldInstruction& operator=(const CustomYieldInstruction&) = default;
};

// A custom wait around a predicate its caller passes in (WaitUntil, WaitWhile). A task awaits it by name
// only, so the predicate is never a temporary built inside co_await (g++ 12 destroys what such a temporary
// owns twice): `WaitUntil ready([this] { return _ready; }); co_await ready;`. Awaiting a temporary one
// does not compile.
class PredicateWait : public CustomYieldInstruction {
protected:
    PredicateWait() = default;
    PredicateWait(const PredicateWait&) = default;
    PredicateWait& operator=(const PredicateWait&) = default;
};

} // namespace Engine
