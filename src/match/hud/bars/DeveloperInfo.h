#pragma once

// A developer read-out on an overhead health bar: a bot's mana, shown while the developer panel asks for the
// bots' read-outs.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/Task.h"

namespace Engine {
class Text;
}

namespace VT {
class Player;
}

namespace VT::Hud {

class DeveloperInfo : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> _manaText;
    // Shown and hidden with the mana; nothing writes it.
    Engine::Ref<Engine::Text> _agressionText;
    bool active = false;

    // The developer panel's switch for the bots' targets and read-outs, which the panel, above the match,
    // sets; off until it does.
    static bool& DisplayBotsTargets() { return *_displayBotsTargets; }

    VT::Player* BoundPlayer() const { return _player.Get(); }

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Task<> WaitForPlayer();
    void Show(bool shown);

    Engine::Ref<VT::Player> _player;
    static inline Engine::PerWorld<bool> _displayBotsTargets;
};

} // namespace VT::Hud
