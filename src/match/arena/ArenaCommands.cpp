#include "match/arena/ArenaCommands.h"

#include "match/arena/RingHexSystemModel.h"
#include "match/session/NetworkRoles.h"
#include "match/session/SessionServices.h"

namespace VT {

VT_NETWORK_DESCRIBE(ArenaCommands, Engine::NetworkBehaviour) {
    t.Command("CmdToggleRingHex", &ArenaCommands::CmdToggleRingHex);
}

void ArenaCommands::ToggleRingHex() {
    SendCommand(&ArenaCommands::CmdToggleRingHex);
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

} // namespace VT
