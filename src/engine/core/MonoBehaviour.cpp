/*
 * Runs a behaviour's coroutines and delayed calls through its world, and tells that world which
 * frame passes it needs. A coroutine started by name is first made by calling the registered
 * method, then started like one passed in directly, and its handle is noted in _namedCoroutines so
 * that it can be stopped by name. That list may hold finished entries until the next named start
 * prunes it.
 */
#include "engine/core/MonoBehaviour.h"

#include "engine/core/detail/ObjectWorld.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeInfo.h"

#include <exception>
#include <memory>

namespace Engine {

void MonoBehaviour::Inherited(Pass pass) {
    _inheritedPasses |= pass;
    Detail::World::Of(*this).InheritedCall();
}

void MonoBehaviour::HoldUpdates(bool held) {
    // Only the Update bit changes: with _heldPasses 0, holding gives 2 and letting go gives 0
    // again. Repeating a call changes nothing and does not reach the world.
    const auto heldPasses = static_cast<std::uint8_t>(held ? _heldPasses | UpdatePass : _heldPasses & ~UpdatePass);
    if (heldPasses != _heldPasses) {
        _heldPasses = heldPasses;
        Detail::World::Of(*this).PassesChanged(*this);
    }
}

TaskHandle MonoBehaviour::StartCoroutine(Task<> task) {
    return Detail::World::Of(*this).StartCoroutine(*this, std::move(task));
}

TaskHandle MonoBehaviour::StartCoroutine(std::string_view methodName) {
    return StartNamedCoroutine(methodName, {});
}

TaskHandle MonoBehaviour::StartCoroutine(std::string_view methodName, const Any& value) {
    return StartNamedCoroutine(methodName, {&value, 1});
}

TaskHandle MonoBehaviour::StartNamedCoroutine(std::string_view methodName, std::span<const Any> arguments) {
    const std::string failure = "StartCoroutine: coroutine '" + std::string(methodName) + "' of " +
                                Detail::TypeName(*this) + " on '" + name() + "' couldn't be started";
    Any made;
    try {
        if (!Detail::CallByName(*this, methodName, arguments, made)) {
            Log::Error(failure + ": no such method is registered");
            return {};
        }
    } catch (const std::exception& e) {
        Log::Write(LogLevel::Exception, failure + ": " + e.what());
        return {};
    }
    // Null when the Any holds another type; a null shared_ptr is refused too, before the task is
    // moved out of it below.
    auto* task = made.As<std::shared_ptr<Task<>>>();
    if (!task || !*task) {
        Log::Error(failure + ": the method makes no Task<>");
        return {};
    }
    TaskHandle handle = StartCoroutine(std::move(**task));
    std::erase_if(_namedCoroutines, [](const auto& entry) { return !entry.second.IsRunning(); });
    if (handle.IsRunning()) {
        _namedCoroutines.emplace_back(std::string(methodName), handle);
    }
    return handle;
}

void MonoBehaviour::StopCoroutine(const TaskHandle& handle) {
    if (TaskScheduler* scheduler = Detail::World::Of(*this).Scheduler()) {
        scheduler->Stop(handle);
    }
}

void MonoBehaviour::StopCoroutine(std::string_view methodName) {
    // Taken out first: a stopped task may start others by name while it unwinds.
    std::vector<TaskHandle> stopping;
    // With entries A, B, A, stopping A collects both A handles in start order and leaves B in the
    // list.
    std::erase_if(_namedCoroutines, [&](const auto& entry) {
        if (entry.first != methodName) {
            return false;
        }
        stopping.push_back(entry.second);
        return true;
    });
    for (const TaskHandle& handle : stopping) {
        StopCoroutine(handle);
    }
}

void MonoBehaviour::StopAllCoroutines() {
    if (TaskScheduler* scheduler = Detail::World::Of(*this).Scheduler()) {
        // Instance ids are never reused, so this owner cannot match the tasks of another
        // behaviour, even a destroyed one.
        scheduler->StopOwner(static_cast<TaskOwner>(GetInstanceID()));
    }
}

void MonoBehaviour::Invoke(std::string_view methodName, float time) {
    // The rate of -1 marks a single call; InvokeRepeating lets only positive rates through, so the
    // two cannot be confused.
    Detail::World::Of(*this).AddInvoke(*this, methodName, time, -1.0F);
}

void MonoBehaviour::InvokeRepeating(std::string_view methodName, float time, float repeatRate) {
    // Written as a negated test so that NaN is refused too: NaN <= 0 is false and would let it
    // pass.
    if (!(repeatRate > 0.0F)) {
        Log::Error("InvokeRepeating: the repeat rate of " + std::string(methodName) + " must be positive, got " +
                   std::to_string(repeatRate));
        return;
    }
    Detail::World::Of(*this).AddInvoke(*this, methodName, time, repeatRate);
}

void MonoBehaviour::CancelInvoke() {
    // The flag asks for every pending call, whatever its method; the overload below passes false
    // to go by name.
    Detail::World::Of(*this).CancelInvoke(*this, {}, true);
}

void MonoBehaviour::CancelInvoke(std::string_view methodName) {
    Detail::World::Of(*this).CancelInvoke(*this, methodName, false);
}

bool MonoBehaviour::IsInvoking() const {
    return Detail::World::Of(*this).IsInvoking(*this, {}, true);
}

bool MonoBehaviour::IsInvoking(std::string_view methodName) const {
    return Detail::World::Of(*this).IsInvoking(*this, methodName, false);
}

} // namespace Engine
