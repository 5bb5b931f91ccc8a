#pragma once

#include "engine/core/Application.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Delegate.h"
#include "engine/tasks/Task.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace DesignPatterns::NextObservables {

// The one persistent scene object that drives the polled observables: every polled field or collection
// with a subscriber registers its poll operation here, and the iterator calls them all one after another
// in passes, one pass every Period seconds of game time. A long pass is spread over frames: after each call
// it checks a monotonic stopwatch (the frame loop's clock), and once SlicingPeriodMilliseconds have gone by
// in this frame it yields to the next frame with a fresh budget. A poll operation that throws is logged and
// the pass goes on with the next one.
//
// Its scene object survives scene loads. It is not registered with the soft-reset registry, so a soft reset
// leaves the iterator and its registrations in place.
class ObservableIterator final : public Engine::MonoBehaviour {
public:
    using IterationListenerDelegate = Engine::Delegate<void()>;

    // Pause between the end of one pass and the start of the next, in seconds; a change takes effect from
    // the wait after the current pass.
    float Period = 0.1F;
    // Time budget of a pass in one frame, in whole milliseconds.
    std::int32_t SlicingPeriodMilliseconds = 1;

    // Set when the application quits; from then on no iterator is handed out or made. The engine's flag
    // (Engine::Application::isQuitting) under this name.
    static inline bool& IsQuit = Engine::Application::isQuitting;

    // The current iterator: an active one found in the loaded scenes, else a new object "ObservableIterator";
    // either is kept across scene loads. Null once the application quits.
    static ObservableIterator* GetOrCreateIterator();

    // Appends the listener unless an equal one (same method on the same object) is listed. `keepAlive` is
    // held while the listener is registered, so an observable dropped by its registry (a soft reset) is
    // still polled and never called after it is gone.
    void AddListener(IterationListenerDelegate listener, std::shared_ptr<const void> keepAlive = nullptr);
    // Removes the equal listener; nothing when none is listed.
    void RemoveListener(const IterationListenerDelegate& listener);

    std::size_t ListenerCount() const { return _iterationListeners.size(); }
    bool HasListener(const IterationListenerDelegate& listener) const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    struct Listener {
        IterationListenerDelegate Call;
        std::shared_ptr<const void> KeepAlive;
    };

    Engine::Task<> Poll();

    std::vector<Listener> _iterationListeners;
    static inline Engine::PerWorld<Engine::Ref<ObservableIterator>> _instance;
};

} // namespace DesignPatterns::NextObservables
