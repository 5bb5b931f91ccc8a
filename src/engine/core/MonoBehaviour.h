#pragma once

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// The base of game behaviours. Besides the Component lifecycle it gets Start (once, before its first
// Update, FixedUpdate or LateUpdate, and only while enabled on an active object), and then Update,
// FixedUpdate and LateUpdate every frame or fixed step while enabled on an active object.
//
// Coroutines are tasks owned by the behaviour: they stop when its object is deactivated or the behaviour
// is destroyed (not when it is only disabled). Invoke calls a method registered with the reflection
// registry by name, after a delay in game time; invokes go on while the behaviour is disabled or
// inactive and stop when it is destroyed.
//
// Application events (Application) reach it on an active object whether it is enabled or not:
// OnApplicationFocus and OnApplicationPause when the platform reports a change, OnApplicationQuit once
// the application begins to quit, before its objects are destroyed.
class MonoBehaviour : public Behaviour {
public:
    // Refused (logged, empty handle) on an inactive object or without a current TaskScheduler.
    TaskHandle StartCoroutine(Task<> task);
    // Starts the coroutine that the method registered under the name (returning Task<>) makes; with a
    // value, from its overload taking the value's type, as for SendMessage. A name the registry does not
    // know for this behaviour's type, or a method that makes no task, is refused (logged, empty handle).
    TaskHandle StartCoroutine(std::string_view methodName);
    TaskHandle StartCoroutine(std::string_view methodName, const Any& value);
    void StopCoroutine(const TaskHandle& handle);
    // Stops every coroutine of this behaviour that was started by that name.
    void StopCoroutine(std::string_view methodName);
    void StopAllCoroutines();

    // Calls the method once, `time` seconds from now; with time 0, in this frame's invoke pass when the
    // call comes before it (after Update), else in the next frame's. A method name the registry does not
    // know for this behaviour's type is logged when the call falls due.
    void Invoke(std::string_view methodName, float time);
    // Then every repeatRate seconds; a repeat rate that is not positive is refused (logged).
    void InvokeRepeating(std::string_view methodName, float time, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view methodName);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view methodName) const;

protected:
    MonoBehaviour() = default;

    virtual void Start() {}
    // Held, the behaviour leaves the Update pass; let go, it joins it again at its own place: for one whose
    // Update has nothing to do for now. Either way Update is called only while enabled on an active object.
    void HoldUpdates(bool held);
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*pauseStatus*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Detail::World;

    // The frame passes. Most behaviours override one or none of them; the base bodies note which the
    // behaviour left alone, and the world stops calling those, so a frame costs a call only where there is
    // work. They are private so no override can call them as its base (which would note a pass it has).
    enum Pass : std::uint8_t { FixedUpdatePass = 1, UpdatePass = 2, LateUpdatePass = 4 };
    virtual void Update() { Inherited(UpdatePass); }
    virtual void FixedUpdate() { Inherited(FixedUpdatePass); }
    virtual void LateUpdate() { Inherited(LateUpdatePass); }
    // Notes the pass, for the world to drop the behaviour from it: the pass learns so from the world rather
    // than from the behaviour it called.
    void Inherited(Pass pass);

    TaskHandle StartNamedCoroutine(std::string_view methodName, std::span<const Any> arguments);

    bool _started = false;
    bool _startQueued = false;
    std::uint8_t _inheritedPasses = 0;
    std::uint8_t _heldPasses = 0;
    std::uint8_t _listedPasses = 0; // the passes whose lists of the world hold it now
    std::uint64_t _passOrder = 0;   // its place in every pass: the order the world's behaviours were added in
    std::vector<std::pair<std::string, TaskHandle>> _namedCoroutines; // running ones, in start order
};

} // namespace Engine
