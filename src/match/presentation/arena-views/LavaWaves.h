#pragma once

#include "engine/core/MonoBehaviour.h"

namespace VT {

// The lava's waves: the scene starts them when it wants the lava to surge.
class LavaWaves : public Engine::MonoBehaviour {
public:
    // Starts every particle system on this object and beneath it.
    void Play();
};

} // namespace VT
