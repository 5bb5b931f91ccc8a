/*
 * Looks up each long-lived object at the moment its action runs and passes it to the subscriber
 * printers in EventUtils. Most actions go through the Print helper, which drops null targets; the
 * profile model instead goes through two reflective checks, and the service manager walks a range
 * of its slots. Nothing is kept between calls, so the actions can run in any order.
 */
#include "devtools/menu/SubscriptionChecker.h"

#include "app/Application.h"
#include "app/ApplicationStageController.h"
#include "app/Matchmaking.h"
#include "app/Squad.h"
#include "app/StageTransitions.h"
#include "app/Telemetry.h"
#include "backend/client/AService.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/ServerTimeInformer.h"
#include "backend/push/WebSocketHandler.h"
#include "core/util/EventUtils.h"
#include "menu/services/ClanService.h"
#include "menu/services/Friends.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <cstddef>

namespace VT::DevTools {

namespace {

// Takes a pointer so that callers can pass an Instance() result or a getter's result unchecked;
// only the holder in between needs its own check.
template <class T> void Print(T* target) {
    if (target) {
        EventUtils::PrintSubscribersOfObject(*target);
    }
}

} // namespace

void SubscriptionChecker::CheckApplicationStageController() {
    if (auto* holder = ApplicationStageControllerSingleton::Instance()) {
        Print(holder->ApplicationStageController());
    }
}

void SubscriptionChecker::CheckClan() {
    Print(Clan::Instance());
}

void SubscriptionChecker::CheckEnvironment() {
    if (auto* environment = EnvironmentSingleton::Instance()) {
        Print(environment);
        Print(environment->Telemetry());
    }
}

void SubscriptionChecker::CheckFriends() {
    Print(Friends::Instance());
}

void SubscriptionChecker::CheckMatchmaking() {
    if (auto* application = ApplicationSingleton::Instance()) {
        Print(application->Matchmaking());
    }
}

void SubscriptionChecker::CheckProfileModel() {
    // Holds the current profile for the whole block, so the object reference made from it stays
    // valid during both checks.
    if (auto profile = Profile::Current()) {
        const Engine::ObjectRef object = Engine::ObjectRef::Of(*profile);
        EventUtils::CheckObservableSubscriptions(object);
        EventUtils::CheckCollectionSubscribers(object);
    }
}

void SubscriptionChecker::CheckServerTimeInformer() {
    Print(ServerTimeInformer::Instance());
}

void SubscriptionChecker::CheckServiceManager() {
    ServiceManager* registry = ServiceManager::Instance();
    if (!registry) {
        return;
    }
    // Activity to ban: the slots before the login rewards.
    const auto& services = registry->Services();
    // Ban itself is included, hence the <= below. The size check also ends the walk early if the
    // registry holds fewer slots, and an empty slot is skipped by Print.
    const std::size_t last = static_cast<std::size_t>(ServiceSlot::Ban);
    for (std::size_t slot = 0; slot <= last && slot < services.size(); ++slot) {
        Print(services[slot].get());
    }
}

void SubscriptionChecker::CheckSquad() {
    Print(Squad::Instance());
}

void SubscriptionChecker::CheckWebSocketClient() {
    if (auto* handler = WebSocketHandler::Instance()) {
        Print(handler->Client());
    }
}

} // namespace VT::DevTools
