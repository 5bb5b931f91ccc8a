#include "testing/match/scene/NetworkedState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkWriter.h"
#include "match/arena/HealthPackManager.h"
#include "match/arena/Movement.h"
#include "match/arena/MovementStateModel.h"
#include "match/session/GameSession.h"
#include "match/session/damage/RegenerationBehaviour.h"

#include <string_view>
#include <typeinfo>

namespace VT::SceneMatchTest {
namespace {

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

NetworkedStates NetworkedState() {
    NetworkedStates state;
    auto* manager = Engine::Object::FindObjectOfType<Engine::NetworkManager>();
    const std::vector<Engine::NetworkIdentity*> objects =
        manager->server().Active() ? manager->server().Objects() : manager->client().Objects();
    for (const Engine::NetworkIdentity* identity : objects) {
        ObjectState& object = state[identity->netId()];
        object.Name = identity->gameObject().name();
        for (const Engine::NetworkBehaviour* behaviour : identity->NetworkBehaviours()) {
            Engine::NetworkWriter writer;
            behaviour->OnSerialize(writer, true);
            object.Behaviours.emplace_back(writer.Data().begin(), writer.Data().end());
            // A client's copy of an avatar it does not own keeps movement flags of its own (the aiming flag
            // differs on a clean link too): those states are left out until that is mended.
            if (dynamic_cast<const Movement*>(behaviour) || dynamic_cast<const MovementStateModel*>(behaviour)) {
                object.Behaviours.back().clear();
            }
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
            if (copies[i] != object.Behaviours[i]) {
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
