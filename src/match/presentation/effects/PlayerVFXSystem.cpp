/*
 * Indexes the listed events by id once, on waking, so that Invoke is a lookup that runs the found
 * event's actions in list order; an unknown id does nothing.
 */
#include "match/presentation/effects/PlayerVFXSystem.h"

#include "core/util/KLogger.h"

namespace VT {

void PlayerVFXSystem::Awake() {
    for (const VFXEvent& event : _events) {
        // emplace leaves an existing entry alone, so the first record of a repeated id wins.
        if (!_eventLookUp.emplace(event.Id, event).second) {
            KLogger::LogError(std::string(DuplicateKeyError) + event.Id);
        }
    }
}

void PlayerVFXSystem::Invoke(std::string id) {
    const auto found = _eventLookUp.find(id);
    if (found == _eventLookUp.end()) {
        return;
    }
    for (const std::function<void()>& action : found->second.Events) {
        if (action) {
            action();
        }
    }
}

} // namespace VT
