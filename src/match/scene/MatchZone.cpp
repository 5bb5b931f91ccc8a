#include "match/scene/MatchZone.h"

#include "core/net/NetworkPeers.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/net/NetworkServer.h"
#include "match/arena/ArenaZone.h"
#include "match/session/GameSession.h"

namespace VT::MatchScene {

void MatchZone::Update() {
    // The cheap tests first: the server is a search of the world, and this runs every frame.
    if (_spawned) {
        return;
    }
    GameSession* session = GameSession::Instance();
    if (!session || session->State.Get() == GameSessionState::Created) {
        return;
    }
    Engine::NetworkServer* server = NetworkPeers::Server();
    if (!server) {
        return;
    }
    _spawned = true;
    Engine::GameObject* zone = Engine::Object::Instantiate(ArenaZone::Template);
    if (!zone) {
        KLogger::LogError("[MatchScene] The arena has no closing zone; the match ends only with its time");
        return;
    }
    server->Spawn(*zone);
}

} // namespace VT::MatchScene
