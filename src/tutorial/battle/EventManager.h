#pragma once

// The tutorial battle's trigger hub: code and scene calls fire named triggers, and every step waiting for that
// name goes on. A prolonged trigger nobody waits for is held until a step starts waiting for it.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"

#include <string>
#include <string_view>
#include <vector>

namespace VT::Tutorial {

// A step as the hub sees it while it waits.
class IStep {
public:
    virtual ~IStep() = default;
    virtual const std::string& ITrigger() const = 0;
    virtual bool hasTrigger() const = 0;
    virtual void TriggerStep() = 0;
};

class EventManager : public Engine::MonoBehaviour {
    VT_REFLECTABLE(EventManager);

public:
    static EventManager* Instance() { return _instance->Get(); }

    // Triggers the waiting steps of that name now; a name no step waits for is lost.
    void Fire(std::string_view key);
    // The same; when it triggered no step, the name is held for the first step that waits for it.
    void ProlongedFire(std::string_view key);

    // The steps now waiting, in the order they started waiting. Triggering only sets their flag: each leaves
    // the list on its own.
    std::vector<IStep*> SubscribedSteps;
    const std::vector<std::string>& ProlongedKeys() const { return _prolongedKeys; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Whether it triggered at least one step.
    bool TriggerWaiting(std::string_view key);

    std::vector<std::string> _prolongedKeys;
    std::vector<std::string> _prolongedKeysRemoveBuffer;

    static Engine::PerWorld<Engine::Ref<EventManager>> _instance;
};

// Lets the scene's bound calls fire triggers.
class EventFireer : public Engine::MonoBehaviour {
    VT_REFLECTABLE(EventFireer);

public:
    void Fire(std::string key);
    void FireProlongated(std::string key);
};

} // namespace VT::Tutorial
