#pragma once

#include "core/util/DateTime.h"
#include "engine/reflect/HandlerList.h"

#include <string>

namespace VT {

class WebSocketHandler;

// The registry's PingService is still a stub in the client library, which cannot see the push handler:
// the operations live here until it can.
namespace Push {

// Turns the timestamps of "ping" pushes into an event. Frames are read only while someone listens.
class PingService {
public:
    static constexpr const char* PingType = "ping";

    explicit PingService(WebSocketHandler& handler);
    ~PingService();
    PingService(const PingService&) = delete;
    PingService& operator=(const PingService&) = delete;

    Engine::Event<void(DateTime utc)> OnServerTimestampReceived;

    void OnPing(const std::string& frame);

private:
    WebSocketHandler& _handler;
};

} // namespace Push

} // namespace VT
