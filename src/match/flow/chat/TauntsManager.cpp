#include "match/flow/chat/TauntsManager.h"

#include "core/util/KLogger.h"
#include "data/records/BotRecords.h"
#include "data/records/GameModeType.h"
#include "data/records/ViewRecords.h"
#include "engine/core/Transform.h"
#include "match/flow/MessagesController.h"
#include "match/flow/chat/ChatPanel.h"
#include "match/flow/chat/PingArrow.h"
#include "match/flow/chat/PingArrowIndicator.h"
#include "match/flow/chat/PlayerBaloonsController.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>

namespace VT {

Engine::PerWorld<Engine::Ref<TauntsManager>> TauntsManager::_instance;

namespace {


bool SameTeam(const Player* a, const Player* b) {
    return a && b && Team::Same(a, b);
}

} // namespace

VT_NETWORK_DESCRIBE(TauntsManager, Engine::NetworkBehaviour) {
    t.ClientRpc("RpcSendTextMessage", &TauntsManager::RpcSendTextMessage);
    t.ClientRpc("RpcShowPingArrow", &TauntsManager::RpcShowPingArrow);
    t.ClientRpc("RpcShowPingArrowPerPlayer", &TauntsManager::RpcShowPingArrowPerPlayer);
}

TauntsManager::~TauntsManager() {
    IChatRelay::Uninstall(this);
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

void TauntsManager::CallSendTextMessage(DataContainers::QuoteId quote, std::uint32_t avatarNetId, bool automatic) {
    if (!isServer()) {
        KLogger::LogError("[TauntsManager] a quote to all clients asked where no match server runs");
        return;
    }
    OnChatMessageServer.Invoke(static_cast<std::uint32_t>(quote), avatarNetId);
    SendRpc(&TauntsManager::RpcSendTextMessage, static_cast<std::uint32_t>(quote), avatarNetId, automatic);
}

std::optional<std::string> TauntsManager::QuoteAnimation(DataContainers::QuoteId quote) const {
    const auto* record = ChatPanel::GetQuoteProperties(static_cast<std::uint32_t>(quote));
    if (!record) {
        return std::nullopt;
    }
    return record->AnimationId;
}

void TauntsManager::RelayText(std::uint32_t quoteId, std::uint32_t playerId) {
    OnChatMessageServer.Invoke(quoteId, playerId);
    SendRpc(&TauntsManager::RpcSendTextMessage, quoteId, playerId, false);
}

void TauntsManager::RelayPing(std::uint32_t playerId, const Engine::Vector3& position) {
    OnPingMessageServer.Invoke(position, playerId);
    SendRpc(&TauntsManager::RpcShowPingArrow, playerId, position);
}

void TauntsManager::RelayPingPerPlayer(std::uint32_t playerId, std::uint32_t targetPlayerId) {
    if (const Player* target = Player::GetPlayerByNetID(targetPlayerId)) {
        const Engine::Transform& model =
            target->PlayerModelMover ? target->PlayerModelMover->transform() : target->transform();
        OnPingMessageServer.Invoke(model.position(), playerId);
    }
    SendRpc(&TauntsManager::RpcShowPingArrowPerPlayer, playerId, targetPlayerId);
}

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
    if (markers.empty()) {
        return nullptr;
    }
    // A colour index past the markers takes the last one.
    const auto last = static_cast<std::int32_t>(markers.size()) - 1;
    return markers[static_cast<std::size_t>(std::clamp<std::int32_t>(color, 0, last))].Get();
}

void TauntsManager::RpcShowPingArrow(std::uint32_t playerId, Engine::Vector3 position) {
    const std::optional<std::int32_t> color = TeamColorOf(playerId);
    if (!color) {
        return;
    }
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
    if (PingArrow* arrow = ByColor(_pingArrows, *color)) {
        arrow->Show(followed);
    }
    if (PingArrowIndicator* indicator = ByColor(_pingArrowsIndicators, *color)) {
        indicator->Show(followed);
    }
}

} // namespace VT
