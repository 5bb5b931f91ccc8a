/*
 * Runs the registered poll listeners one after another, in repeated passes from a single coroutine
 * on a shared scene object. GetOrCreateIterator finds or makes that object and remembers it in
 * _instance until OnDestroy empties it. Start launches Poll, which walks the same vector that
 * AddListener and RemoveListener change, so registrations may shift during a pass or while it is
 * suspended between frames.
 */
#include "core/observables/ObservableIterator.h"

#include "core/util/CommonExtensions.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Clock.h"
#include "engine/time/PlayerLoop.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace DesignPatterns::NextObservables {

namespace {

// The wait of a pass: Period counted in whole milliseconds, as the shared fixed-delay waits count it.
Engine::WaitForSeconds PeriodWait(float period) {
    // The cast drops the fraction: 0.0125 s becomes 12 ms, and a period under 1 ms becomes a wait
    // of zero.
    const auto milliseconds = static_cast<std::int32_t>(period * 1000.0F);
    return Engine::WaitForSeconds(milliseconds / 1000.0);
}

} // namespace

ObservableIterator* ObservableIterator::GetOrCreateIterator() {
    if (IsQuit) {
        return nullptr;
    }
    if (!*_instance) {
        ObservableIterator* iterator = Engine::Object::FindObjectOfType<ObservableIterator>();
        if (!iterator) {
            Engine::GameObject& holder = Engine::GameObject::Create("ObservableIterator");
            iterator = holder.AddComponent<ObservableIterator>();
            if (!iterator) {
                return nullptr;
            }
        }
        Engine::Object::DontDestroyOnLoad(&iterator->gameObject());
        _instance = iterator;
    }
    return _instance->Get();
}

void ObservableIterator::AddListener(IterationListenerDelegate listener, std::shared_ptr<const void> keepAlive) {
    // For a listener already listed, the new keepAlive is dropped and the one stored first stays.
    if (!listener || HasListener(listener)) {
        return;
    }
    _iterationListeners.push_back({std::move(listener), std::move(keepAlive)});
}

void ObservableIterator::RemoveListener(const IterationListenerDelegate& listener) {
    auto found = std::find_if(_iterationListeners.begin(), _iterationListeners.end(),
                              [&](const Listener& entry) { return entry.Call == listener; });
    if (found != _iterationListeners.end()) {
        // Later entries move down one place. If B in [A, B, C] removes itself during its call, C
        // takes index 1 while Poll goes on to 2, so C waits for the next pass.
        _iterationListeners.erase(found);
    }
}

bool ObservableIterator::HasListener(const IterationListenerDelegate& listener) const {
    return std::any_of(_iterationListeners.begin(), _iterationListeners.end(),
                       [&](const Listener& entry) { return entry.Call == listener; });
}

void ObservableIterator::Start() {
    StartCoroutine(Poll());
}

void ObservableIterator::OnDestroy() {
    // A second iterator being destroyed must not clear a reference to the one in use.
    if (!*_instance || _instance->Get() == this) {
        _instance = nullptr;
    }
}

Engine::Task<> ObservableIterator::Poll() {
    Engine::PlayerLoop* loop = Engine::PlayerLoop::Current();
    if (!loop) {
        co_return;
    }
    const Engine::IClock& clock = loop->Clock();
    const double started = clock.Now();
    // Whole milliseconds since the routine began; the nudge keeps exact decimal steps of a manual clock exact.
    auto elapsed = [&clock, started] {
        return static_cast<std::int64_t>(std::floor((clock.Now() - started) * 1000.0 + 1e-6));
    };
    float periodInUse = Period;
    Engine::WaitForSeconds wait = PeriodWait(periodInUse);
    for (;;) {
        co_await wait;
        std::int64_t sliceStart = elapsed();
        // The list and its count are read anew before every call: a call may add or remove listeners.
        for (std::size_t index = 0; index < _iterationListeners.size(); ++index) {
            // A copy, since the call may erase this entry or reallocate the vector; it also holds
            // KeepAlive until the call has returned.
            const Listener listener = _iterationListeners[index];
            try {
                listener.Call();
            } catch (...) {
                VT::KLogger::LogException(std::current_exception());
            }
            // Checked after the call, so every slice runs at least one listener. Both readings are
            // floored: a slice from 10.9 ms to 11.0 ms already counts as 1.
            if (elapsed() - sliceStart >= SlicingPeriodMilliseconds) {
                co_await Engine::NextFrame();
                sliceStart = elapsed();
            }
        }
        if (!VT::CommonExtensions::Approximately(Period, periodInUse)) {
            periodInUse = Period;
            wait = PeriodWait(periodInUse);
        }
    }
}

} // namespace DesignPatterns::NextObservables
