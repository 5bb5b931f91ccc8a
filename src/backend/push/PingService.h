#pragma once

#include "backend/client/AService.h"
#include "core/util/DateTime.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"

#include <string>

namespace VT {

class WebSocketHandler;

namespace Push {

// The registry's PingService (made through the factory of PushServices.h, as the client library cannot see
// the push handler): turns the timestamps of "ping" pushes into an event. Frames are read only while
// someone listens. Without a push handler (logged) it never hears a ping.
class PingService : public AService {
    VT_REFLECTABLE(PingService);

public:
    static constexpr const char* PingType = "ping";

    explicit PingService(WebSocketHandler* handler);
    ~PingService();
    PingService(const PingService&) = delete;
    PingService& operator=(const PingService&) = delete;

    Engine::Event<void(DateTime utc)> OnServerTimestampReceived;

    void OnPing(const std::string& frame);

private:
    // Either may be destroyed first (a soft reset destroys both objects in any order).
    Engine::Ref<WebSocketHandler> _handler;
};

} // namespace Push

} // namespace VT
