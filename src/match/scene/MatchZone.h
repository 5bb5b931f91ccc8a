#pragma once

#include "engine/core/MonoBehaviour.h"

namespace VT::MatchScene {

// Server: spawns the arena's closing zone once the match leaves Created, so that its ring clock sees the
// pre-start and keeps its start wait; the zone ends the match.
class MatchZone : public Engine::MonoBehaviour {
protected:
    void Update() override;

private:
    bool _spawned = false;
};

} // namespace VT::MatchScene
