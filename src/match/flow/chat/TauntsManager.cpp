/*
 * Carries quick-chat quotes and map pings from the local player to the server and on to the
 * clients entitled to them. SendText and ShowPingArrow hand a request to the avatar's Commander;
 * on the server the Relay methods check it, raise the server events and send through ToAudience,
 * which picks one team's connections or everyone's. Quotes given to CallSendTextMessage join at
 * SendQuote and skip the unlock check. The Rpc methods run on the receiving client, which looks up
 * the avatars again and makes its own team test.
 */
#include "match/flow/chat/TauntsManager.h"

#include "core/util/KLogger.h"
#include "data/records/BotRecords.h"
#include "data/records/GameModeType.h"
#include "data/records/ViewRecords.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "match/flow/MessagesController.h"
#include "match/flow/chat/ChatPanel.h"
#include "match/flow/chat/PingArrow.h"
#include "match/flow/chat/PingArrowIndicator.h"
#include "match/flow/chat/PlayerBaloonsController.h"
#include "match/session/GameSession.h"
#include "match/session/KnownPlayer.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageParts.h"
#include "profile/model/CustomizationModels.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>

namespace VT {

Engine::PerWorld<Engine::Ref<TauntsManager>> TauntsManager::_instance;

namespace {

bool SameTeam(const Player* a, const Player* b) {
    return a && b && Team::Same(a, b);
}

} // namespace

VT_NETWORK_DESCRIBE(TauntsManager, Engine::NetworkBehaviour) {
    // Sent connection by connection (a call to a team must reach no one else); the frames and ids are those
    // of calls to all clients.
    t.TargetRpc("RpcSendTextMessage", &TauntsManager::RpcSendTextMessage);
    t.TargetRpc("RpcShowPingArrow", &TauntsManager::RpcShowPingArrow);
    t.TargetRpc("RpcShowPingArrowPerPlayer", &TauntsManager::RpcShowPingArrowPerPlayer);
}

TauntsManager::~TauntsManager() {
    IChatRelay::Uninstall(this);
    // Cleared only while the slot still holds this relay: if another service has been installed
    // meanwhile, destroying this one leaves the newer one in place.
    if (IBotTauntService::Instance() == this) {
        IBotTauntService::Install(nullptr);
    }
}

void TauntsManager::SendText(std::uint32_t quoteId) {
    if (!Player::IsPlayerMyOk()) {
        return;
    }
    Player* my = Player::My();
    if (auto* commander = my->GetComponent<Commander>()) {
        commander->CallCmdSendText(quoteId, my->AsNetId());
    }
}

// Pings an avatar: only the two ids are sent, so each client places the marker from its own copy
// of the target. The other overload sends a fixed point.
void TauntsManager::ShowPingArrow(std::uint32_t targetPlayerId) {
    if (!Player::IsPlayerMyOk()) {
        return;
    }
    Player* my = Player::My();
    if (auto* commander = my->GetComponent<Commander>()) {
        commander->CallCmdShowPingArrowPerPlayer(my->AsNetId(), targetPlayerId);
    }
}

void TauntsManager::ShowPingArrow(const Engine::Vector3& position) {
    if (!Player::IsPlayerMyOk()) {
        return;
    }
    Player* my = Player::My();
    if (auto* commander = my->GetComponent<Commander>()) {
        commander->CallCmdShowPingArrow(my->AsNetId(), position);
    }
}

// The local player is tested before the friendly check, so it gets its own colour and not the
// ally's. With no local avatar, every id gets the enemy colour.
std::string TauntsManager::GetColor(std::uint32_t playerId) const {
    const Player* my = Player::My();
    if (my && my->AsNetId() == playerId) {
        return _selfColor;
    }
    return my && Gameplay::Model::DamageAgent::IsFriendly(my->AsNetId(), playerId) ? _allyColor : _enemyColor;
}

void TauntsManager::ToggleMute() {
    if (MessagesController* feed = _messageController.Get()) {
        feed->Muted = !feed->Muted;
    }
}

// Entry for quotes that do not come from a client's command, such as a bot's. It applies the
// match-over test but not Unlocked, and a quote stopped here is dropped without Refuse. An id with
// no avatar skips the match-over test and goes on to SendQuote.
void TauntsManager::CallSendTextMessage(DataContainers::QuoteId quote, std::uint32_t avatarNetId, bool automatic) {
    if (!isServer()) {
        KLogger::LogError("[TauntsManager] a quote to all clients asked where no match server runs");
        return;
    }
    const Player* sender = Player::GetPlayerByNetID(avatarNetId);
    if (sender && GameOverFor(*sender)) {
        return;
    }
    SendQuote(static_cast<std::uint32_t>(quote), avatarNetId, automatic);
}

// None means the quote has no record. The view owns no text, so it is good only as long as the
// record's text is.
std::optional<std::string_view> TauntsManager::QuoteAnimation(DataContainers::QuoteId quote) const {
    const auto* record = ChatPanel::GetQuoteProperties(static_cast<std::uint32_t>(quote));
    if (!record) {
        return std::nullopt;
    }
    return record->AnimationId;
}

// A dead player with a life left may go on talking: dead with LifesLeft 1 gives false, dead with 0
// gives true. The session test relies on the order of GameSessionState, as it takes in Finished
// and whatever follows it.
bool TauntsManager::GameOverFor(const Player& avatar) {
    const GameSession* session = GameSession::Instance();
    if (session && session->State.Get() >= GameSessionState::Finished) {
        return true;
    }
    // Out for good: dead with no life left to come back with.
    return !avatar.IsAlive() && avatar.DamageAgent && avatar.DamageAgent->LifesLeft() < 1;
}

// The default quotes are tested first, so they pass even when no profile is found. Without a
// session the non-team defaults apply and no profile can be looked up, so nothing else passes.
bool TauntsManager::Unlocked(const Player& avatar, std::uint32_t quoteId) {
    const GameSession* session = GameSession::Instance();
    const bool team = session && session->LocalGameModeType.Get() == GameModeType::Team;
    for (const DataContainers::QuoteId quote : ChatPanel::DefaultQuotes(team)) {
        if (static_cast<std::uint32_t>(quote) == quoteId) {
            return true;
        }
    }
    std::shared_ptr<ProfileModel> profile;
    if (session) {
        for (const auto& known : session->GetKnownPlayers()) {
            if (known && known->UserId == avatar.UserId()) {
                profile = known->Profile();
                break;
            }
        }
    }
    if (!profile) {
        return false;
    }
    // Emotes are turned into quotes and compared by number; an absent list, or an emote that maps
    // to no quote, matches nothing.
    const auto says = [quoteId](const DataContainers::NullableList<std::string>& emotes) {
        return emotes && std::any_of(emotes->begin(), emotes->end(), [quoteId](const std::string& emote) {
                   const auto quote = ChatPanel::QuoteOfEmote(emote);
                   return quote && static_cast<std::uint32_t>(*quote) == quoteId;
               });
    };
    // SkinList counts in both modes, the wheel list only in its own: an emote found on the team
    // wheel alone does not unlock its quote outside a team match.
    const auto customization = profile->Customization().Value();
    return says(profile->SkinList) ||
           (customization && says(team ? customization->EmotesTeam : customization->EmotesFFA));
}

void TauntsManager::Refuse(const Player& sender, const std::string& why) {
    sender.RefuseCommand("[TauntsManager] " + why + " (player " + std::to_string(sender.AsNetId()) + ")", true);
}

void TauntsManager::Everyone(std::vector<std::shared_ptr<Engine::NetworkConnection>>& ready) const {
    const Engine::NetworkServer* server = netIdentity() ? netIdentity()->server() : nullptr;
    if (!server) {
        return;
    }
    for (const auto& connection : server->Connections()) {
        if (connection && connection->IsConnected() && connection->IsReady()) {
            ready.push_back(connection);
        }
    }
}

// An id that is on no team adds nothing, so a team-only send then reaches no one rather than
// everyone.
void TauntsManager::TeamOf(std::uint32_t playerId, std::vector<std::shared_ptr<Engine::NetworkConnection>>& ready) {
    for (const auto& team : Team::Teams()) {
        if (!team || !team->Contains(playerId)) {
            continue;
        }
        for (const std::uint32_t member : team->PlayersIds) {
            const Player* avatar = Player::GetPlayerByNetID(member);
            Engine::NetworkIdentity* identity = avatar ? avatar->netIdentity() : nullptr;
            const std::shared_ptr<Engine::NetworkConnection>& owner =
                identity ? identity->clientAuthorityOwner() : nullptr;
            // Avatars with no owning connection are passed over. The search in ready keeps a
            // connection that owns two avatars of the team from getting the same call twice.
            if (owner && owner->IsConnected() && owner->IsReady() &&
                std::find(ready.begin(), ready.end(), owner) == ready.end()) {
                ready.push_back(owner);
            }
        }
        break;
    }
}

template <class Send> void TauntsManager::ToAudience(bool teamOnly, std::uint32_t playerId, Send send) {
    // The room is taken for the sends: one that a send sets off gets a room of its own.
    std::vector<std::shared_ptr<Engine::NetworkConnection>> audience = std::move(_audience);
    audience.clear();
    if (teamOnly) {
        TeamOf(playerId, audience);
    } else {
        Everyone(audience);
    }
    for (const auto& connection : audience) {
        send(connection);
    }
    // Clearing releases the shared connections, so the idle member keeps none of them alive, while
    // the vector keeps its capacity for the next send. If a nested send has stored its own buffer
    // meanwhile, this one replaces it.
    audience.clear();
    _audience = std::move(audience);
}

// Server listeners hear of the quote before the audience is chosen, whatever its type. Only a
// Message in a team match is narrowed to the sender's team; an id with no record goes to everyone.
void TauntsManager::SendQuote(std::uint32_t quoteId, std::uint32_t playerId, bool automatic) {
    OnChatMessageServer.Invoke(quoteId, playerId);
    const auto* quote = ChatPanel::GetQuoteProperties(quoteId);
    const GameSession* session = GameSession::Instance();
    const bool teamOnly = quote && quote->QuoteType == DataContainers::QuoteType::Message && session &&
                          session->LocalGameModeType.Get() == GameModeType::Team;
    ToAudience(teamOnly, playerId, [&](const std::shared_ptr<Engine::NetworkConnection>& connection) {
        SendTargetRpc(connection, &TauntsManager::RpcSendTextMessage, quoteId, playerId, automatic);
    });
}

// A sender without an avatar is ignored with no refusal, as Refuse needs a player to act on.
void TauntsManager::RelayText(std::uint32_t quoteId, std::uint32_t playerId) {
    const Player* sender = Player::GetPlayerByNetID(playerId);
    if (!sender) {
        return;
    }
    if (GameOverFor(*sender)) {
        Refuse(*sender, "quote " + std::to_string(quoteId) + " refused: the player's match is over");
        return;
    }
    if (!Unlocked(*sender, quoteId)) {
        Refuse(*sender, "quote " + std::to_string(quoteId) + " refused: not unlocked");
        return;
    }
    SendQuote(quoteId, playerId, false);
}

// Pings pass true to ToAudience in every mode, so team membership alone decides who gets them. The
// server event fires first, even when no connection turns out to be ready.
void TauntsManager::RelayPing(std::uint32_t playerId, const Engine::Vector3& position) {
    const Player* sender = Player::GetPlayerByNetID(playerId);
    if (!sender) {
        return;
    }
    if (GameOverFor(*sender)) {
        Refuse(*sender, "ping refused: the player's match is over");
        return;
    }
    OnPingMessageServer.Invoke(position, playerId);
    ToAudience(true, playerId, [&](const std::shared_ptr<Engine::NetworkConnection>& connection) {
        SendTargetRpc(connection, &TauntsManager::RpcShowPingArrow, playerId, position);
    });
}

void TauntsManager::RelayPingPerPlayer(std::uint32_t playerId, std::uint32_t targetPlayerId) {
    const Player* sender = Player::GetPlayerByNetID(playerId);
    if (!sender) {
        return;
    }
    if (GameOverFor(*sender)) {
        Refuse(*sender, "player ping refused: the player's match is over");
        return;
    }
    // What the sender's own client hides (stealth, a bush) it cannot point out to its team.
    const Player* target = Player::GetPlayerByNetID(targetPlayerId);
    const auto* status =
        target ? dynamic_cast<const Gameplay::Model::IDamageStatus*>(target->ModifiersBehaviour.Get()) : nullptr;
    // A target whose modifiers offer no IDamageStatus counts as visible. A target with no avatar
    // is refused in the same words as a hidden one, so the reason does not tell the two apart.
    if (!target || (status && !status->VisibleFor(playerId))) {
        Refuse(*sender, "ping on player " + std::to_string(targetPlayerId) + " refused: not in the player's sight");
        return;
    }
    const Engine::Transform& model =
        target->PlayerModelMover ? target->PlayerModelMover->transform() : target->transform();
    OnPingMessageServer.Invoke(model.position(), playerId);
    ToAudience(true, playerId, [&](const std::shared_ptr<Engine::NetworkConnection>& connection) {
        SendTargetRpc(connection, &TauntsManager::RpcShowPingArrowPerPlayer, playerId, targetPlayerId);
    });
}

// An enemy's Message in a team match is dropped before OnChatMessage fires. Without a local avatar
// that test is skipped: listeners still get the quote, but no balloon is shown.
void TauntsManager::RpcSendTextMessage(std::uint32_t quoteId, std::uint32_t playerId, bool automatic) {
    const auto* quote = ChatPanel::GetQuoteProperties(quoteId);
    const GameSession* session = GameSession::Instance();
    const Player* my = Player::My();
    const bool message = quote && quote->QuoteType == DataContainers::QuoteType::Message;
    if (session && session->LocalGameModeType.Get() == GameModeType::Team && my && message &&
        !Gameplay::Model::DamageAgent::IsFriendly(my->AsNetId(), playerId)) {
        return;
    }
    OnChatMessage.Invoke(quoteId, playerId);
    const Player* sender = Player::GetPlayerByNetID(playerId);
    // The event above needs only ids, while a balloon needs a quote record and a living sender, so
    // a dead player's quote stops at the listeners.
    if (!quote || !my || !sender || !sender->IsAlive()) {
        return;
    }
    if (PlayerBaloonsController* balloons = PlayerBaloonsController::Instance()) {
        balloons->Say(playerId, *quote, automatic);
    }
}

std::optional<std::int32_t> TauntsManager::TeamColorOf(std::uint32_t senderId) const {
    const Player* sender = Player::GetPlayerByNetID(senderId);
    if (!SameTeam(sender, Player::My())) {
        return std::nullopt;
    }
    return sender->ColorIndex.Get();
}

template <class Marker>
Marker* TauntsManager::ByColor(const std::vector<Engine::Ref<Marker>>& markers, std::int32_t color) {
    // The empty case must leave first: last would be -1, and clamp requires its upper bound not to
    // be below the lower.
    if (markers.empty()) {
        return nullptr;
    }
    // A colour index past the markers takes the last one.
    const auto last = static_cast<std::int32_t>(markers.size()) - 1;
    // With three markers last is 2, so colour 5 takes index 2 and colour -1 takes index 0.
    // Clamping comes before the cast because a negative number cast to size_t becomes a huge
    // index.
    return markers[static_cast<std::size_t>(std::clamp<std::int32_t>(color, 0, last))].Get();
}

void TauntsManager::RpcShowPingArrow(std::uint32_t playerId, Engine::Vector3 position) {
    const std::optional<std::int32_t> color = TeamColorOf(playerId);
    if (!color) {
        return;
    }
    // Arrow and indicator are looked up separately, so a missing one does not hold back the other.
    if (PingArrow* arrow = ByColor(_pingArrows, *color)) {
        arrow->Show(position);
    }
    if (PingArrowIndicator* indicator = ByColor(_pingArrowsIndicators, *color)) {
        indicator->Show(position);
    }
}

void TauntsManager::RpcShowPingArrowPerPlayer(std::uint32_t playerId, std::uint32_t targetPlayerId) {
    Player* target = Player::GetPlayerByNetID(targetPlayerId);
    const std::optional<std::int32_t> color = TeamColorOf(playerId);
    if (!target || !color) {
        return;
    }
    // The avatar's model, which moves smoothly on a client.
    Engine::Transform& followed =
        target->PlayerModelMover ? target->PlayerModelMover->transform() : target->transform();
    // Hands over the transform itself, not its position at this moment as RpcShowPingArrow does.
    if (PingArrow* arrow = ByColor(_pingArrows, *color)) {
        arrow->Show(followed);
    }
    if (PingArrowIndicator* indicator = ByColor(_pingArrowsIndicators, *color)) {
        indicator->Show(followed);
    }
}

} // namespace VT
