#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "match/arena/Commander.h"
#include "match/bots/decisions/BotCommunication.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class NetworkConnection;
class Transform;
} // namespace Engine

namespace VT {

class MessagesController;
class Player;
class PingArrow;
class PingArrowIndicator;

// The match's relay of quick chat and map pings, a scene object the server owns. On a client it sends the
// local player's quotes and pings through the local avatar's Commander; on the server it calls the clients
// with what passed the avatar's checks (and the bots' quotes); on a client it filters what arrives: in a team
// match an enemy's message is dropped, and a ping shows only to its sender's team.
//
// What only a team may read (a team match's messages, every ping) the server sends to the connections of
// that team's avatars alone, so that no other client ever receives it. It also refuses, as a fault of the
// asking connection, a quote the player has not unlocked, a ping on an avatar the player cannot see, and
// anything from a player whose match is over.
class TauntsManager : public Engine::NetworkBehaviour, public IChatRelay, public IBotTauntService {
    VT_NETWORK_CLASS(TauntsManager);

public:
    // The match's event feed, muted and unmuted from here.
    Engine::Ref<MessagesController> _messageController;
    // One world marker per player colour index, in colour-index order.
    std::vector<Engine::Ref<PingArrow>> _pingArrows;
    // The screen-edge indicators, in the same order.
    std::vector<Engine::Ref<PingArrowIndicator>> _pingArrowsIndicators;
    std::string _selfColor = "#4cff4c";
    std::string _allyColor = "#4cb4ff";
    std::string _enemyColor = "#ff4c4c";
    // Every quote that reaches this client and passes the team filter, with its sender's avatar id.
    Engine::Event<void(std::uint32_t quoteId, std::uint32_t playerId)> OnChatMessage;
    // Server: every quote it relays (a player's, a bot's or an automatic one) and every ping, with the
    // sender's avatar id; a ping on an avatar gives the avatar's model position.
    Engine::Event<void(std::uint32_t quoteId, std::uint32_t playerId)> OnChatMessageServer;
    Engine::Event<void(Engine::Vector3 point, std::uint32_t playerId)> OnPingMessageServer;

    static TauntsManager* Instance() { return _instance->Get(); }
    // Set by the scene when it builds the relay, before any avatar.
    static void Instance(TauntsManager* relay) { *_instance = relay; }

    ~TauntsManager() override;

    // Client, for the local player; nothing is sent without a local avatar.
    void SendText(std::uint32_t quoteId);
    void ShowPingArrow(std::uint32_t targetPlayerId);
    void ShowPingArrow(const Engine::Vector3& position);
    std::string GetColor(std::uint32_t playerId) const;
    void ToggleMute();

    // Server.
    void CallSendTextMessage(DataContainers::QuoteId quote, std::uint32_t avatarNetId, bool automatic) override;
    std::optional<std::string_view> QuoteAnimation(DataContainers::QuoteId quote) const override;
    void RelayText(std::uint32_t quoteId, std::uint32_t playerId) override;
    void RelayPing(std::uint32_t playerId, const Engine::Vector3& position) override;
    void RelayPingPerPlayer(std::uint32_t playerId, std::uint32_t targetPlayerId) override;

    // Server: whether the player's match is over (finally out, or the match finished): nothing more of it
    // is relayed.
    static bool GameOverFor(const Player& avatar);
    // Server: the quotes the player may say, from the profile the server was given: the mode's default
    // wheel and the quotes of the emotes the profile owns or has on the mode's wheel.
    static bool Unlocked(const Player& avatar, std::uint32_t quoteId);

    // Calls to the clients, each sent to one connection.
    void RpcSendTextMessage(std::uint32_t quoteId, std::uint32_t playerId, bool automatic);
    void RpcShowPingArrow(std::uint32_t playerId, Engine::Vector3 position);
    void RpcShowPingArrowPerPlayer(std::uint32_t playerId, std::uint32_t targetPlayerId);

private:
    // Server: the quote to its audience: in a team match a message to the sender's team only, anything else
    // to every ready client.
    void SendQuote(std::uint32_t quoteId, std::uint32_t playerId, bool automatic);
    // Server: a command's refusal, counted against the sender's connection.
    static void Refuse(const Player& sender, const std::string& why);
    // Server: the ready connections of every client, or of the human avatars on the player's team, added to
    // ready.
    void Everyone(std::vector<std::shared_ptr<Engine::NetworkConnection>>& ready) const;
    static void TeamOf(std::uint32_t playerId, std::vector<std::shared_ptr<Engine::NetworkConnection>>& ready);
    // Calls send with each connection of that audience (the team's, else everyone's).
    template <class Send> void ToAudience(bool teamOnly, std::uint32_t playerId, Send send);

    // The colour index of a sender on the local avatar's team; none for anyone else.
    std::optional<std::int32_t> TeamColorOf(std::uint32_t senderId) const;
    template <class Marker> static Marker* ByColor(const std::vector<Engine::Ref<Marker>>& markers, std::int32_t color);

    static Engine::PerWorld<Engine::Ref<TauntsManager>> _instance;
    // The room of an audience, kept empty between sends so that a quote or a ping allocates nothing.
    std::vector<std::shared_ptr<Engine::NetworkConnection>> _audience;
};

} // namespace VT
