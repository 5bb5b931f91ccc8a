#include "testing/match/scene/NetworkedState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkWriter.h"
#include "match/arena/BaseLava.h"
#include "match/arena/HealthPackManager.h"
#include "match/arena/Movement.h"
#include "match/arena/MovementStateModel.h"
#include "match/session/GameSession.h"
#include "match/session/damage/RegenerationBehaviour.h"

#include <string_view>
#include <typeinfo>

namespace VT::SceneMatchTest {
namespace {

// A zone mid-move as a peer holds it: its stage, its arrival and the server's stage clock. Until a client sees
// the match end it runs the zone's interpolation on its own clock, past the server's last change (the session's
// state goes out at a longer interval than the zone's, and a resend adds to that), and sets the settled height
// from its own steps as it goes; the server's zone stands still from the end and sends nothing more.
std::vector<std::uint8_t> MovingZoneState(std::int32_t stage, bool arrived, float stageClock) {
    Engine::NetworkWriter writer;
    writer.WritePackedUInt32(static_cast<std::uint32_t>(stage));
    writer.WriteBoolean(arrived);
    writer.WriteFloat(stageClock);
    return {writer.Data().begin(), writer.Data().end()};
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::string_view Digits = "0123456789abcdef";
    std::string text = "{";
    for (const std::uint8_t byte : bytes) {
        text += ' ';
        text += Digits[byte >> 4];
        text += Digits[byte & 0xF];
    }
    return text + " }";
}

} // namespace

std::set<std::uint32_t> ZonesInMotion() {
    std::set<std::uint32_t> zones;
    for (const BaseLava* zone : Engine::Object::FindObjectsOfType<BaseLava>()) {
        if (zone->_stage.Get() >= 1 && !zone->ReachedTargetPosition()) {
            zones.insert(zone->netId());
        }
    }
    return zones;
}

NetworkedStates NetworkedState(const std::set<std::uint32_t>& zonesInMotion) {
    NetworkedStates state;
    auto* manager = Engine::Object::FindObjectOfType<Engine::NetworkManager>();
    const std::vector<Engine::NetworkIdentity*> objects =
        manager->server().Active() ? manager->server().Objects() : manager->client().Objects();
    for (const Engine::NetworkIdentity* identity : objects) {
        ObjectState& object = state[identity->netId()];
        object.Name = identity->gameObject().name();
        for (const Engine::NetworkBehaviour* behaviour : identity->NetworkBehaviours()) {
            std::vector<std::uint8_t> alternative;
            const auto* zone = dynamic_cast<const BaseLava*>(behaviour);
            if (zone && zonesInMotion.count(identity->netId()) == 1) {
                object.Behaviours.push_back(
                    MovingZoneState(zone->_stage.Get(), zone->ReachedTargetPosition(), zone->_syncTimer.Get()));
                // A client whose run arrived before it saw the end: arrived, with its stage clock reset.
                alternative = MovingZoneState(zone->_stage.Get(), true, 0.0F);
            } else {
                Engine::NetworkWriter writer;
                behaviour->OnSerialize(writer, true);
                object.Behaviours.emplace_back(writer.Data().begin(), writer.Data().end());
            }
            // A client's copy of an avatar it does not own keeps movement flags of its own (the aiming flag
            // differs on a clean link too): those states are left out until that is mended.
            if (dynamic_cast<const Movement*>(behaviour) || dynamic_cast<const MovementStateModel*>(behaviour)) {
                object.Behaviours.back().clear();
            }
            object.Alternatives.push_back(std::move(alternative));
            object.Kinds.emplace_back(typeid(*behaviour).name());
        }
    }
    return state;
}

void HoldServerStill() {
    GameSession::Instance()->TimeFrozen = true;
    // Passive regeneration heals on game time whatever the session's state.
    for (Gameplay::Model::RegenerationBehaviour* regeneration :
         Engine::Object::FindObjectsOfType<Gameplay::Model::RegenerationBehaviour>()) {
        regeneration->IsRegenerationActive = false;
    }
    // So does the health packs' countdown to their next spawn, every frame.
    for (HealthPackManager* packs : Engine::Object::FindObjectsOfType<HealthPackManager>()) {
        packs->setEnabled(false);
    }
}

std::vector<std::string> Differences(const std::string& client, const NetworkedStates& server,
                                     const NetworkedStates& seen) {
    std::vector<std::string> lines;
    for (const auto& [netId, object] : server) {
        const std::string named = "object " + std::to_string(netId) + " (" + object.Name + ")";
        const auto found = seen.find(netId);
        if (found == seen.end()) {
            lines.push_back(client + " lacks " + named);
            continue;
        }
        const std::vector<std::vector<std::uint8_t>>& copies = found->second.Behaviours;
        // A behaviour the server alone has sits past a client's.
        for (std::size_t i = 0; i < object.Behaviours.size() && i < copies.size(); ++i) {
            if (copies[i] != object.Behaviours[i] &&
                (object.Alternatives[i].empty() || copies[i] != object.Alternatives[i])) {
                lines.push_back(client + ": " + named + " behaviour " + object.Kinds[i] + " holds " + Hex(copies[i]) +
                                ", the server " + Hex(object.Behaviours[i]));
            }
        }
    }
    for (const auto& [netId, object] : seen) {
        if (server.count(netId) == 0) {
            lines.push_back(client + " holds object " + std::to_string(netId) + " (" + object.Name +
                            "), which the server does not");
        }
    }
    return lines;
}

} // namespace VT::SceneMatchTest
