#include "match/arena/ArenaCommands.h"

#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/time/Time.h"
#include "match/arena/BaseLava.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/session/NetworkRoles.h"
#include "match/session/SessionServices.h"

namespace VT {

VT_NETWORK_DESCRIBE(ArenaCommands, Engine::NetworkBehaviour) {
    t.Command("CmdToggleRingHex", &ArenaCommands::CmdToggleRingHex);
    t.Command("CmdUpdateLavaState", &ArenaCommands::CmdUpdateLavaState);
}

void ArenaCommands::ToggleRingHex() {
    SendCommand(&ArenaCommands::CmdToggleRingHex);
}

void ArenaCommands::UpdateLavaState(std::uint32_t lavaNetId) {
    SendCommand(&ArenaCommands::CmdUpdateLavaState, lavaNetId);
}

void ArenaCommands::CmdToggleRingHex() {
    if (!HasClientAuthority(*this) && !MatchServices::Current().AllowDeveloperCommands) {
        RefuseCommand("ArenaCommands: refused a ring toggle: developer commands are off on this server", true);
        return;
    }
    if (RingHexSystemModel* rings = RingHexSystemModel::Instance()) {
        rings->ToggleHexSystem();
    }
}

void ArenaCommands::CmdUpdateLavaState(std::uint32_t lavaNetId) {
    const float now = Engine::Time::time();
    if (now - _lastLavaStateAnswer < LavaStateInterval) {
        return;
    }
    // An id the server cannot resolve to a zone is ignored.
    Engine::NetworkServer* server = netIdentity() ? netIdentity()->server() : nullptr;
    Engine::GameObject* object = server ? server->FindLocalObject(lavaNetId) : nullptr;
    BaseLava* lava = object ? object->GetComponent<BaseLava>() : nullptr;
    if (!lava) {
        return;
    }
    _lastLavaStateAnswer = now;
    lava->UpdateStateOnServer();
}

} // namespace VT
