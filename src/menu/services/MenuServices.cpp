#include "menu/services/MenuServices.h"

#include "backend/client/ServiceManager.h"
#include "menu/services/MatchmakingPushService.h"

#include <memory>

namespace VT {

void InstallMenuServices() {
    ServiceManager::SetServiceFactory(ServiceSlot::Matchmaking,
                                      [] { return std::make_unique<Transport::MatchmakingService>(); });
}

} // namespace VT
