/*
 * Builds the two predicate waits; an empty predicate is only logged here, because keepWaiting
 * checks for it again and gives false, so the awaiting task goes straight on.
 */
#include "engine/tasks/WaitUntil.h"

#include "engine/log/Log.h"

#include <utility>

namespace Engine {

WaitUntil::WaitUntil(std::function<bool()> predicate) : _predicate(std::move(predicate)) {
    if (!_predicate) {
        Log::Error("WaitUntil: the predicate is empty; the wait ends at once");
    }
}

WaitWhile::WaitWhile(std::function<bool()> predicate) : _predicate(std::move(predicate)) {
    if (!_predicate) {
        Log::Error("WaitWhile: the predicate is empty; the wait ends at once");
    }
}

} // namespace Engine
