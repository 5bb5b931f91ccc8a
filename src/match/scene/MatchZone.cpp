/*
 * Polls each frame until two independent one-time jobs are done: handing the ring model to its
 * readers, and spawning the zone where a server runs.
 */
#include "match/scene/MatchZone.h"

#include "core/net/NetworkPeers.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/net/NetworkServer.h"
#include "match/arena/ArenaZone.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/bots/behaviours/WorldReferences.h"
#include "match/session/GameSession.h"
#include "match/spells/LinkContainer.h"

namespace VT::MatchScene {

void MatchZone::Link() {
    RingHexSystemModel* rings = RingHexSystemModel::Instance();
    if (!rings) {
        return;
    }
    _linked = true;
    if (Gameplay::LinkContainer* links = Gameplay::LinkContainer::Instance()) {
        links->RingHexSystemModel = rings;
    }
    if (WorldReferences* world = WorldReferences::Instance()) {
        world->RingHexSystemModel = rings;
    }
}

// A peer without a server never sets _spawned, so it keeps polling here but does no more than
// link.
void MatchZone::Update() {
    if (!_linked) {
        Link();
    }
    // The cheap tests first: the server is a search of the world, and this runs every frame.
    if (_spawned) {
        return;
    }
    GameSession* session = GameSession::Instance();
    // Created is the only state that holds the spawn back; a session first seen in a later state
    // still gets its zone.
    if (!session || session->State.Get() == GameSessionState::Created) {
        return;
    }
    Engine::NetworkServer* server = NetworkPeers::Server();
    if (!server) {
        return;
    }
    // Set before the instantiation, so a missing template is logged once and not retried every
    // frame.
    _spawned = true;
    Engine::GameObject* zone = Engine::Object::Instantiate(ArenaZone::Template);
    if (!zone) {
        KLogger::LogError("[MatchScene] The arena has no closing zone; the match ends only with its time");
        return;
    }
    server->Spawn(*zone);
}

} // namespace VT::MatchScene
