/*
 * Holds completion handlers until the operation completes, runs later ones immediately, and logs
 * their exceptions so one failure cannot stop the rest.
 */
#include "engine/core/AsyncOperation.h"

#include "engine/core/CallbackList.h"

#include <exception>
#include <utility>

namespace Engine {
namespace {

void CallGuarded(const std::function<void(AsyncOperation&)>& handler, AsyncOperation& operation) {
    try {
        handler(operation);
    } catch (const std::exception& e) {
        Detail::LogHandlerFailure(e.what());
    } catch (...) {
        Detail::LogHandlerFailure("unknown exception");
    }
}

} // namespace

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> handler) {
    if (!handler) {
        return;
    }
    if (_done) {
        CallGuarded(handler, *this);
        return;
    }
    _completed.push_back(std::move(handler));
}

void AsyncOperation::Complete() {
    if (_done) {
        return;
    }
    // Set before any handler runs: a handler that adds another has it called at once, and a nested
    // Complete returns early.
    _done = true;
    std::vector<std::function<void(AsyncOperation&)>> handlers;
    handlers.swap(_completed);
    for (const auto& handler : handlers) {
        CallGuarded(handler, *this);
    }
}

} // namespace Engine
