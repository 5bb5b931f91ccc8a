#include "match/arena/ArenaZone.h"

#include "engine/core/GameObject.h"
#include "engine/net/NetworkIdentity.h"
#include "match/arena/BaseLava.h"
#include "match/arena/LavaBehaviourServer.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/LavaFlowingController.h"
#include "match/arena/RingHexSystemModel.h"

namespace VT {

void ArenaZone::RegisterTemplate() const {
    Engine::RegisterNetworkTemplate(Template, [zone = *this](Engine::GameObject& root) {
        // The ring clock first: the zone height finds it when it starts.
        root.AddComponent<RingHexSystemModel>();
        // The lava surface's flow layer, moved by the ring falls.
        root.AddComponent<LavaFlowingController>();
        if (zone.Blizzard) {
            root.AddComponent<JustLava>();
        } else {
            root.AddComponent<VerticalLava>();
        }
        auto* checker = root.AddComponent<LavaChecker>();
        checker->_heightToRadius = zone.HeightToRadius;
        checker->_centerPosition = zone.Center;
        // The zone's damage, which leaves the clients' copies at once.
        root.AddComponent<LavaBehaviourServer>();
    });
}

} // namespace VT
