#pragma once

// The class-wide events of the taunt animation, with the taunting avatar: when its taunt begins, and once the
// opening that locks it has played. The avatar's animation raises them; the card controls, which cannot see
// the animation, follow them here.

#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"

namespace VT {

class Player;

class TauntEvents {
    VT_REFLECTABLE(TauntEvents);

public:
    static Engine::Event<void(Player* player)>& OnTauntBegin() { return *_onTauntBegin; }
    static Engine::Event<void(Player* player)>& OnTauntBeginEnded() { return *_onTauntBeginEnded; }

private:
    static Engine::PerWorld<Engine::Event<void(Player*)>> _onTauntBegin;
    static Engine::PerWorld<Engine::Event<void(Player*)>> _onTauntBeginEnded;
};

} // namespace VT
