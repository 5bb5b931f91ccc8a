#pragma once

#include "engine/reflect/HandlerList.h"

#include <string>
#include <vector>

namespace VT {

// One broadcast heard on the local network: the sender's address and port as the transport reports them,
// and the decoded text. The text is outside input: the receiver decides what it accepts.
struct BroadcastResult {
    std::string Address;
    int Port = 0;
    std::string Message;
};

// Local-network discovery as the application uses it: a host broadcasts a text message, a searching
// device hears the broadcasts of the same application and build. The component on the application object
// implements it.
class IDiscovery {
public:
    using BroadcastReceivedEvent = Engine::Event<void(const std::vector<BroadcastResult>& results)>;

    virtual ~IDiscovery() = default;
    virtual const std::string& BroadcastingMessage() const = 0;
    // Refused (logged) unless stopped.
    virtual void BroadcastingMessage(std::string message) = 0;
    virtual void Search() = 0;
    virtual void Broadcast() = 0;
    virtual void Stop() = 0;
    virtual bool IsSearching() const = 0;
    virtual bool IsBroadcasting() const = 0;
    // Raised at most once a frame while searching, with every broadcast of the frame in arrival order.
    virtual BroadcastReceivedEvent& BroadcastReceived() = 0;
};

} // namespace VT
