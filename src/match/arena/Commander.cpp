/*
 * Carries an owner's requests from client to server and screens them there. Each CallCmd method
 * only sends; the Cmd method of the same name runs on the server and makes the checks its request
 * needs, such as the sender's right, the values or the rate, before it acts. What passes goes on
 * to the chat relay, the health pack manager, a lava or the avatar's own damage agent. The rate
 * limits rest on times kept in this object, so they count per avatar.
 */
#include "match/arena/Commander.h"

#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/time/Time.h"
#include "match/arena/BaseLava.h"
#include "match/arena/HealthPackManager.h"
#include "match/arena/LevelConfigurator.h"
#include "match/session/NetworkRoles.h"
#include "match/session/Player.h"
#include "match/session/SessionServices.h"
#include "match/session/damage/DamageAgent.h"

#include <cmath>
#include <string>

namespace VT {

Engine::PerWorld<IChatRelay*> IChatRelay::_instance;

void IChatRelay::Uninstall(const IChatRelay* relay) {
    // A relay that is torn down after its successor has installed itself must not clear the
    // successor.
    if (*_instance == relay) {
        *_instance = nullptr;
    }
}

VT_NETWORK_DESCRIBE(Commander, Engine::NetworkBehaviour) {
    t.Command("CmdSendText", &Commander::CmdSendText);
    t.Command("CmdShowPingArrow", &Commander::CmdShowPingArrow);
    t.Command("CmdShowPingArrowPerPlayer", &Commander::CmdShowPingArrowPerPlayer);
    t.Command("CmdUpdateLavaState", &Commander::CmdUpdateLavaState);
    t.Command("CmdSyncHeatkPackState", &Commander::CmdSyncHeatkPackState);
    t.Command("CmdAttackOther", &Commander::CmdAttackOther);
    t.Command("CmdSetIsGodlike", &Commander::CmdSetIsGodlike);
}

void Commander::CallCmdSyncHeatkPackState(std::uint32_t playerNetId) {
    SendCommand(&Commander::CmdSyncHeatkPackState, playerNetId);
}

void Commander::CallCmdSendText(std::uint32_t quoteId, std::uint32_t playerId) {
    SendCommand(&Commander::CmdSendText, quoteId, playerId);
}

void Commander::CallCmdShowPingArrow(std::uint32_t playerId, const Engine::Vector3& position) {
    SendCommand(&Commander::CmdShowPingArrow, playerId, position);
}

void Commander::CallCmdShowPingArrowPerPlayer(std::uint32_t playerId, std::uint32_t targetPlayerId) {
    SendCommand(&Commander::CmdShowPingArrowPerPlayer, playerId, targetPlayerId);
}

void Commander::CallCmdUpdateLavaState(std::uint32_t verticalLavaId) {
    SendCommand(&Commander::CmdUpdateLavaState, verticalLavaId);
}

void Commander::CallCmdAttackOther(std::uint32_t targetId, std::int32_t damage) {
    SendCommand(&Commander::CmdAttackOther, targetId, damage);
}

void Commander::CallCmdSetIsGodlike(bool isGodlike) {
    SendCommand(&Commander::CmdSetIsGodlike, isGodlike);
}

// Sent as an ordinary attack on the avatar's own id, so the server's check for developer commands
// applies to it as well.
void Commander::SuicideOnClient() {
    if (const auto* own = GetComponent<Player>()) {
        CallCmdAttackOther(own->AsNetId(), SuicideDamage);
    }
}

bool Commander::CheatsAllowed(const char* what) const {
    // A host's own player passes; a remote client only where the server allows developer commands.
    if (HasClientAuthority(*this) || MatchServices::Current().AllowDeveloperCommands) {
        return true;
    }
    RefuseCommand("[Commander] " + std::string(what) + " refused: developer commands are off on this server", true);
    return false;
}

bool Commander::IsOwnId(std::uint32_t playerId, const char* what) const {
    // Only the asking connection's own player: another id would speak, ping or ask in another's name.
    const auto* own = GetComponent<Player>();
    // Without a Player component no id matches, not even 0; the 0 in the message below merely
    // fills the place of the owner's id.
    if (own && own->AsNetId() == playerId) {
        return true;
    }
    RefuseCommand("[Commander] " + std::string(what) + " for player " + std::to_string(playerId) + " by the owner of " +
                  std::to_string(own ? own->AsNetId() : 0));
    return false;
}

// A sliding window: times that are QuoteWindow old leave at the front, then the rest are counted.
// With quotes accepted at 0, 1, 2 and 3 s, one at 9 s finds four entries and is refused; at 10 s
// the first entry has left, three remain and the quote passes.
bool Commander::QuoteAllowed(float now) {
    while (!_quoteTimes.empty() && now - _quoteTimes.front() >= QuoteWindow) {
        _quoteTimes.pop_front();
    }
    if (static_cast<int>(_quoteTimes.size()) >= QuotesPerWindow) {
        ++_droppedForRate;
        RefuseCommand("[Commander] quote dropped: more than " + std::to_string(QuotesPerWindow) + " in " +
                      std::to_string(static_cast<int>(QuoteWindow)) + " s");
        return false;
    }
    // Only accepted quotes are recorded, so refused attempts do not prolong the wait.
    _quoteTimes.push_back(now);
    return true;
}

bool Commander::PingAllowed(float now) {
    // The stored time starts far below zero, so the first ping passes even at time 0. A refused
    // ping leaves it unchanged.
    if (now - _lastPing < PingInterval) {
        ++_droppedForRate;
        RefuseCommand("[Commander] ping dropped: the last one was " + std::to_string(now - _lastPing) + " s ago");
        return false;
    }
    _lastPing = now;
    return true;
}

bool Commander::PingPointInArena(const Engine::Vector3& position) {
    // Tested ahead of the level, because without a level every finite point is accepted.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
        return false;
    }
    const LevelConfigurator* level = LevelConfigurator::Instance();
    if (!level) {
        return true;
    }
    const Engine::Vector3 offset = position - level->LevelOffset;
    // The ground distance is compared in squares, which spares a root. With a radius of 20 the
    // reach is 35: an offset of 30 by 20 gives 1300 against 1225 and is refused, while 30 by 15
    // gives 1125 and passes.
    const float reach = level->Radius + PingSlack;
    return offset.x * offset.x + offset.z * offset.z <= reach * reach && std::fabs(offset.y) <= PingSlack;
}

void Commander::CmdSyncHeatkPackState(std::uint32_t playerNetId) {
    if (!IsOwnId(playerNetId, "health pack state asked")) {
        return;
    }
    const float now = Engine::Time::time();
    if (now - _lastHealthPackState < HealthPackStateInterval) {
        ++_droppedForRate;
        return;
    }
    // Stamped before the manager is looked up, so a request uses up its interval even when there
    // is no manager to answer it.
    _lastHealthPackState = now;
    if (HealthPackManager* manager = HealthPackManager::Instance()) {
        manager->SyncState(playerNetId);
    }
}

void Commander::CmdUpdateLavaState(std::uint32_t verticalLavaId) {
    const float now = Engine::Time::time();
    if (now - _lastLavaState < LavaStateInterval) {
        ++_droppedForRate;
        return;
    }
    // An id the server cannot resolve to a lava is ignored.
    Engine::NetworkServer* server = netIdentity() ? netIdentity()->server() : nullptr;
    Engine::GameObject* object = server ? server->FindLocalObject(verticalLavaId) : nullptr;
    BaseLava* lava = object ? object->GetComponent<BaseLava>() : nullptr;
    if (!lava) {
        return;
    }
    // Stamped only once a lava is found, so an id that leads to none does not delay the next valid
    // request.
    _lastLavaState = now;
    lava->UpdateStateOnServer();
}

void Commander::CmdAttackOther(std::uint32_t targetId, std::int32_t damage) {
    if (!CheatsAllowed("attack")) {
        return;
    }
    // Zero damage passes; only negative values are refused.
    if (damage < 0) {
        RefuseCommand("[Commander] attack refused: negative damage " + std::to_string(damage));
        return;
    }
    auto* agent = GetComponent<Gameplay::Model::DamageAgent>();
    if (!agent) {
        return;
    }
    // The avatar's own agent deals the blow, even when the target is the avatar itself, as with
    // SuicideOnClient.
    agent->AttackOther(targetId, damage, std::string(), DamageReason::DamageZone, CheatAbilityName,
                       transform().position(), 0, Engine::Vector3::up * 500.0F, true, false);
}

void Commander::CmdSetIsGodlike(bool isGodlike) {
    if (!CheatsAllowed("godlike switch")) {
        return;
    }
    if (auto* agent = GetComponent<Gameplay::Model::DamageAgent>()) {
        agent->IsGodlike.Set(isGodlike);
    }
}

void Commander::CmdSendText(std::uint32_t quoteId, std::uint32_t playerId) {
    // The id is tested first: the rate check records the quote, so a request in another's name
    // must not reach it and take up a place in the window.
    if (!IsOwnId(playerId, "quote") || !QuoteAllowed(Engine::Time::time())) {
        return;
    }
    if (IChatRelay* relay = IChatRelay::Instance()) {
        relay->RelayText(quoteId, playerId);
    }
}

void Commander::CmdShowPingArrow(std::uint32_t playerId, Engine::Vector3 position) {
    if (!IsOwnId(playerId, "ping")) {
        return;
    }
    // The point is tested before the rate, so a ping refused for its position does not start the
    // interval.
    if (!PingPointInArena(position)) {
        RefuseCommand("[Commander] ping refused: its point lies outside the arena");
        return;
    }
    if (!PingAllowed(Engine::Time::time())) {
        return;
    }
    if (IChatRelay* relay = IChatRelay::Instance()) {
        relay->RelayPing(playerId, position);
    }
}

void Commander::CmdShowPingArrowPerPlayer(std::uint32_t playerId, std::uint32_t targetPlayerId) {
    // Both kinds of ping share one stored time: an arrow ping at 10 s holds back a player ping
    // until 14.5 s.
    if (!IsOwnId(playerId, "player ping") || !PingAllowed(Engine::Time::time())) {
        return;
    }
    if (IChatRelay* relay = IChatRelay::Instance()) {
        relay->RelayPingPerPlayer(playerId, targetPlayerId);
    }
}

} // namespace VT
