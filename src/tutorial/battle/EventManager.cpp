/*
 * Passes named triggers from code and scene calls to the steps waiting for them. A fired name goes
 * through TriggerWaiting, which sets off every subscribed step whose trigger equals it. A
 * prolonged name that set off no step is stored, and Update tries it again until one takes it.
 * EventFireer only forwards to the live hub, and logs the name when there is none.
 */
#include "tutorial/battle/EventManager.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

#include <algorithm>

namespace VT::Tutorial {

Engine::PerWorld<Engine::Ref<EventManager>> EventManager::_instance =
    ResetUtility::Register<EventManager, Engine::Ref<EventManager>>("Instance");

VT_DESCRIBE(EventManager) {
    t.Field<&EventManager::_instance>("Instance").Private();
}

VT_DESCRIBE(EventFireer) {}

void EventManager::Awake() {
    if (EventManager* live = Instance(); live && live != this) {
        // One hub per scene: the steps keep using the first.
        Destroy(&gameObject());
        return;
    }
    *_instance = this;
}

void EventManager::OnDestroy() {
    // A second hub destroyed by Awake also ends up here, and must not clear the reference to the
    // first.
    if (Instance() == this) {
        *_instance = nullptr;
    }
}

bool EventManager::TriggerWaiting(std::string_view key) {
    bool triggered = false;
    for (IStep* step : SubscribedSteps) {
        if (step->hasTrigger() && step->ITrigger() == key) {
            step->TriggerStep();
            triggered = true;
        }
    }
    return triggered;
}

void EventManager::Fire(std::string_view key) {
    TriggerWaiting(key);
}

void EventManager::ProlongedFire(std::string_view key) {
    if (!TriggerWaiting(key)) {
        _prolongedKeys.emplace_back(key);
    }
}

void EventManager::Update() {
    if (_prolongedKeys.empty()) {
        return;
    }
    // Names that found a step are buffered, since erasing here would break the loop over the same
    // vector. A name held twice is buffered twice, and each copy erases one entry.
    for (const std::string& key : _prolongedKeys) {
        if (TriggerWaiting(key)) {
            _prolongedKeysRemoveBuffer.push_back(key);
        }
    }
    for (const std::string& key : _prolongedKeysRemoveBuffer) {
        if (auto held = std::find(_prolongedKeys.begin(), _prolongedKeys.end(), key); held != _prolongedKeys.end()) {
            _prolongedKeys.erase(held);
        }
    }
    _prolongedKeysRemoveBuffer.clear();
}

void EventFireer::Fire(std::string key) {
    if (EventManager* hub = EventManager::Instance()) {
        hub->Fire(key);
    } else {
        KLogger::LogError("[Tutorial] No trigger hub for \"" + key + "\"");
    }
}

void EventFireer::FireProlongated(std::string key) {
    if (EventManager* hub = EventManager::Instance()) {
        hub->ProlongedFire(key);
    } else {
        KLogger::LogError("[Tutorial] No trigger hub for \"" + key + "\"");
    }
}

} // namespace VT::Tutorial
