#include "menu/services/MatchmakingPushService.h"

#include "backend/push/WebSocketHandler.h"
#include "core/util/KLogger.h"
#include "data/json/Envelopes.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/messages/MatchmakingTicketData.h"
#include "data/messages/TransportPayloads.h"
#include "data/records/GameModeType.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace VT::Transport {
namespace {

// The payload of a push frame; a frame that does not read is the dispatcher's error.
template <class T> T ReadPayload(const std::string& frame, std::string_view type) {
    VT::Packet<T> packet;
    if (!JsonSerializationExtension::TryDeserialize(frame, packet)) {
        throw std::runtime_error("[MatchmakingService] - a \"" + std::string(type) + "\" push does not read");
    }
    return std::move(packet.payload);
}

} // namespace

// The frames in the order their listeners are registered.
const std::array<MatchmakingService::FrameListener, 5>& MatchmakingService::Frames() {
    static const std::array<FrameListener, 5> frames{{
        {"matchFound", &MatchmakingService::MatchmakingFound},
        {"matchStarted", &MatchmakingService::MatchmakingStarted},
        {"matchFailed", &MatchmakingService::MatchmakingFailed},
        {"matchSearchStarted", &MatchmakingService::MatchmakingSearchStarted},
        {"matchSearchCancel", &MatchmakingService::MatchmakingSearchCancelled},
    }};
    return frames;
}

MatchmakingService::MatchmakingService() {
    WebSocketHandler* handler = WebSocketHandler::Instance();
    if (!handler) {
        KLogger::LogError("[MatchmakingService] - there is no push handler: search pushes are not heard");
        return;
    }
    for (const auto& [type, method] : Frames()) {
        handler->SubscribeListener(type, PushListener(this, method));
    }
}

MatchmakingService::~MatchmakingService() {
    if (WebSocketHandler* handler = WebSocketHandler::Instance()) {
        for (const auto& [type, method] : Frames()) {
            handler->UnsubscribeListener(type, PushListener(this, method));
        }
    }
}

void MatchmakingService::MatchmakingFound(const std::string& frame) {
    if (OnMatchmakingFound.Empty()) {
        return;
    }
    auto payload = ReadPayload<DataContainers::Transport::MatchmakingFoundResponsePayload>(frame, "matchFound");
    OnMatchmakingFound.Invoke(payload.ticketId, payload.selectedMap);
}

void MatchmakingService::MatchmakingStarted(const std::string& frame) {
    if (OnMatchmakingWaiting.Empty()) {
        return;
    }
    auto payload = ReadPayload<DataContainers::MatchmakingWaitingData>(frame, "matchStarted");
    MatchmakingWaitingModel match;
    match.UpdateFrom(payload);
    OnMatchmakingWaiting.Invoke(match);
}

void MatchmakingService::MatchmakingFailed(const std::string& frame) {
    if (OnMatchmakingFailed.Empty()) {
        return;
    }
    auto payload = ReadPayload<DataContainers::Transport::MatchmakingFailedResponsePayload>(frame, "matchFailed");
    OnMatchmakingFailed.Invoke(payload.ticketId);
}

void MatchmakingService::MatchmakingSearchStarted(const std::string& frame) {
    if (OnMatchmakingStarted.Empty()) {
        return;
    }
    auto payload =
        ReadPayload<DataContainers::Transport::MatchmakingStartedResponsePayload>(frame, "matchSearchStarted");
    OnMatchmakingStarted.Invoke(payload.ticketId, GameModeType::FromServices(payload.matchType));
}

void MatchmakingService::MatchmakingSearchCancelled(const std::string& frame) {
    if (OnMatchmakingCancel.Empty()) {
        return;
    }
    auto payload = ReadPayload<DataContainers::Transport::MatchmakingCancelResponsePayload>(frame, "matchSearchCancel");
    OnMatchmakingCancel.Invoke(payload.ticketId, payload.successful);
}

} // namespace VT::Transport
