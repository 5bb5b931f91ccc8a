#pragma once

#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/perworld/PerWorld.h"

#include <cstdint>
#include <deque>

namespace VT {

// Where the avatar's quotes and pings go on the server once they pass its checks: the match's quick-chat
// relay installs itself per world, so the avatar needs nothing of the HUD's code.
class IChatRelay {
public:
    virtual ~IChatRelay() = default;
    virtual void RelayText(std::uint32_t quoteId, std::uint32_t playerId) = 0;
    virtual void RelayPing(std::uint32_t playerId, const Engine::Vector3& position) = 0;
    virtual void RelayPingPerPlayer(std::uint32_t playerId, std::uint32_t targetPlayerId) = 0;

    static IChatRelay* Instance() { return *_instance; }
    static void Install(IChatRelay* relay) { *_instance = relay; }
    // Clears the world's relay when it is still this one.
    static void Uninstall(const IChatRelay* relay);

private:
    static Engine::PerWorld<IChatRelay*> _instance;
};

// The avatar's relay of requests that concern the whole match: it carries its owner's commands to the server.
// The server takes a quote or ping only for the carrying avatar's own id, and only as often as the chat
// panel and the ping button can send them, with some slack; what exceeds that is dropped and counted.
class Commander : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(Commander);

public:
    // Quotes allowed in any window of QuoteWindow seconds (the panel sends three and then blocks 10 s).
    static constexpr int QuotesPerWindow = 4;
    static constexpr float QuoteWindow = 10.0F;
    // Seconds between two pings of either kind (the button's cooldown is 5 s).
    static constexpr float PingInterval = 4.5F;
    // Seconds between two answers to the health-pack state request, and to a lava's state request.
    static constexpr float HealthPackStateInterval = 1.0F;
    static constexpr float LavaStateInterval = 1.0F;
    // The developer cheat's zone attack: its ability name, and the damage of a suicide.
    static constexpr const char* CheatAbilityName = "200001";
    static constexpr std::int32_t SuicideDamage = 999999;
    // How far beyond the arena's radius (and above or below its ground) a ping point may lie, metres.
    static constexpr float PingSlack = 15.0F;

    // Client: asks the server for the available health packs.
    void CallCmdSyncHeatkPackState(std::uint32_t playerNetId);
    // Client: the quick-chat relay's requests, with the local avatar's id.
    void CallCmdSendText(std::uint32_t quoteId, std::uint32_t playerId);
    void CallCmdShowPingArrow(std::uint32_t playerId, const Engine::Vector3& position);
    void CallCmdShowPingArrowPerPlayer(std::uint32_t playerId, std::uint32_t targetPlayerId);
    // Client: a vertical lava's resend of its state, with the lava's own id.
    void CallCmdUpdateLavaState(std::uint32_t verticalLavaId);
    // Client: the developer cheats; honoured only where the server allows developer commands.
    void CallCmdAttackOther(std::uint32_t targetId, std::int32_t damage);
    void CallCmdSetIsGodlike(bool isGodlike);
    void SuicideOnClient();

    void CmdSyncHeatkPackState(std::uint32_t playerNetId);
    void CmdSendText(std::uint32_t quoteId, std::uint32_t playerId);
    void CmdShowPingArrow(std::uint32_t playerId, Engine::Vector3 position);
    void CmdShowPingArrowPerPlayer(std::uint32_t playerId, std::uint32_t targetPlayerId);
    void CmdUpdateLavaState(std::uint32_t verticalLavaId);
    void CmdAttackOther(std::uint32_t targetId, std::int32_t damage);
    void CmdSetIsGodlike(bool isGodlike);

    // Server: quotes and pings dropped for exceeding their rate.
    int DroppedForRate() const { return _droppedForRate; }

private:
    bool IsOwnId(std::uint32_t playerId, const char* what) const;
    bool QuoteAllowed(float now);
    bool PingAllowed(float now);
    static bool PingPointInArena(const Engine::Vector3& position);
    bool CheatsAllowed(const char* what) const;

    std::deque<float> _quoteTimes;
    float _lastPing = -1000.0F;
    float _lastHealthPackState = -1000.0F;
    float _lastLavaState = -1000.0F;
    int _droppedForRate = 0;
};

} // namespace VT
