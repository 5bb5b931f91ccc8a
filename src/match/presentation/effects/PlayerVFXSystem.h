#pragma once

// Presentation-only effects addressed by string ids: an avatar's effects object maps an id to the actions set
// up for it (play a particle system, switch an object on, start a sound), and whatever wants the effect fires
// the id. The trigger handler carries the ids that the model's animation and object events send.

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/HandlerList.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace VT {

struct VFXEvent {
    std::string Id;
    // Empty entries are skipped.
    std::vector<std::function<void()>> Events;
};

class PlayerVFXSystem : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view DuplicateKeyError =
        "[VFX] PlayerVFXSystem: event key is already exist: key id = ";

    // Read once, on creation.
    std::vector<VFXEvent> _events;

    void Invoke(std::string id);
    bool Has(std::string_view id) const { return _eventLookUp.find(std::string(id)) != _eventLookUp.end(); }

protected:
    void Awake() override;

private:
    std::map<std::string, VFXEvent> _eventLookUp;
};

class ViewTriggerHandler : public Engine::MonoBehaviour {
public:
    Engine::Event<void(std::string id)> OnTriggerActivate;

    void Send(const std::string& id) { OnTriggerActivate.Invoke(id); }
};

} // namespace VT
