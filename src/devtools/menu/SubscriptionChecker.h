#pragma once

#include "engine/core/MonoBehaviour.h"

namespace VT::DevTools {

// Writes the subscribers of the long-lived services and models to the log, to find subscriptions that
// outlive their owners. One action per target; an absent target writes nothing.
class SubscriptionChecker : public Engine::MonoBehaviour {
public:
    void CheckApplicationStageController();
    void CheckClan();
    void CheckEnvironment();
    void CheckFriends();
    void CheckMatchmaking();
    void CheckProfileModel();
    void CheckServerTimeInformer();
    // The backend services from activity to ban, in the registry's order.
    void CheckServiceManager();
    void CheckSquad();
    void CheckWebSocketClient();
};

} // namespace VT::DevTools
