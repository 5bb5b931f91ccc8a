/*
 * Listens for ping frames on the push handler and raises OnServerTimestampReceived with the time
 * each valid one carries. The constructor subscribes, the destructor unsubscribes, and OnPing does
 * the reading and checking in between.
 */
#include "backend/push/PingService.h"

#include "backend/push/WebSocketHandler.h"
#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/messages/TransportPayloads.h"
#include "engine/reflect/TypeBuilder.h"

#include <cstdint>

namespace VT {

namespace Push {
VT_DESCRIBE(PingService) {
    VT_FIELD(OnServerTimestampReceived);
}
} // namespace Push

Push::PingService::PingService(WebSocketHandler* handler) : _handler(handler) {
    if (!handler) {
        KLogger::LogError("[PingService] - there is no push handler: server pings are not received");
        return;
    }
    handler->SubscribeListener(PingType, PushListener(this, &Push::PingService::OnPing));
}

Push::PingService::~PingService() {
    // The Ref yields null once the handler is gone, and then there is nothing to unsubscribe from.
    if (WebSocketHandler* handler = _handler.Get()) {
        // Must name the same object and method as the constructor did, as that pair identifies the
        // listener.
        handler->UnsubscribeListener(PingType, PushListener(this, &Push::PingService::OnPing));
    }
}

void Push::PingService::OnPing(const std::string& frame) {
    if (OnServerTimestampReceived.Empty()) {
        return;
    }
    auto payload = JsonSerializationExtension::Deserialize<DataContainers::Transport::PingReceivedPayload>(frame);
    if (!payload) {
        return; // logged by the reader
    }
    const std::int64_t milliseconds = payload.Value().timestamp;
    // The limits are in seconds and the timestamp in milliseconds, hence the factor of 1000; the
    // check comes before the conversion to DateTime.
    if (milliseconds < TimeUtils::MIN_TIME * 1000 || milliseconds > TimeUtils::MAX_TIME * 1000) {
        KLogger::LogError("[PingService] - a ping's timestamp is outside the calendar");
        return;
    }
    OnServerTimestampReceived.Invoke(DateTime::UnixEpoch().AddMilliseconds(static_cast<double>(milliseconds)));
}

} // namespace VT
