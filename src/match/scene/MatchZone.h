#pragma once

#include "engine/core/MonoBehaviour.h"

namespace VT::MatchScene {

// Server: spawns the arena's closing zone once the match leaves Created, so that its ring clock sees the
// pre-start and keeps its start wait; the zone ends the match. On every peer, the zone's ring clock joins the
// scene's links and the bots' view once it exists there.
class MatchZone : public Engine::MonoBehaviour {
protected:
    void Update() override;

private:
    void Link();

    bool _spawned = false;
    bool _linked = false;
};

} // namespace VT::MatchScene
