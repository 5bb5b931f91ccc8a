/*
 * Registers the factories that build the ping and time services when a registry asks for them.
 */
#include "backend/push/PushServices.h"

#include "backend/client/ServiceManager.h"
#include "backend/push/BackendRequests.h"
#include "backend/push/PingService.h"
#include "backend/push/ServerTime.h"
#include "backend/push/WebSocketHandler.h"

#include <memory>

namespace VT {

void InstallPushServiceFactories() {
    // The handler is looked up when the factory runs, not here.
    ServiceManager::SetServiceFactory(ServiceSlot::Ping,
                                      [] { return std::make_unique<Push::PingService>(WebSocketHandler::Instance()); });
    // Passes the getter's address, so the manager is looked up at each send.
    ServiceManager::SetServiceFactory(ServiceSlot::Time, [] {
        return std::make_unique<Push::TimeService>(
            std::make_unique<RequestManagerTimeRequests>(&ServiceManager::GetRequestManager));
    });
}

} // namespace VT
