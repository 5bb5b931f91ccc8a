#pragma once

// A tutorial step's handle on a set of HUD pieces: blocking hides and locks exactly the masked pieces through
// the HUD switchboard, unblocking shows and frees them. The arena, indicators and camera are left alone.

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>

namespace VT::Tutorial {

class HUDControl : public Engine::MonoBehaviour {
    VT_REFLECTABLE(HUDControl);

public:
    enum HUD : std::int32_t {
        Movement = 1,
        Abilities = 2,
        Melee = 4,
        Mana = 8,
        Timer = 16,
        Sounds = 32,
        PlayersPanel = 128,
        Chat = 256,
    };

    std::int32_t HUDMask = 511;

    void BlockAll() { Switch(false); }
    void UnblockAll() { Switch(true); }
    bool HasMask(std::int32_t mask) const { return (HUDMask & mask) != 0; }

private:
    void Switch(bool active);
};

} // namespace VT::Tutorial
