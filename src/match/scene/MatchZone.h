#pragma once

#include "engine/core/MonoBehaviour.h"

namespace VT::MatchScene {

// Server: spawns the arena's closing zone once the fight begins; the zone ends the match.
class MatchZone : public Engine::MonoBehaviour {
protected:
    void Update() override;

private:
    bool _spawned = false;
};

} // namespace VT::MatchScene
