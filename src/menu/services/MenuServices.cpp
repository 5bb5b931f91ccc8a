/*
 * Connects the menu's services and controllers to the rest of the client without constructing a
 * network service itself. The install step hands over functions that run later, when a registry,
 * the profile upgrade or the gift code asks for a fresh object, so it has to come before whatever
 * would ask. The second step attaches the controllers to one application object; the squad
 * controller, for example, then finds its service through the registry and follows it when the
 * registry changes.
 */
#include "menu/services/MenuServices.h"

#include "backend/client/ServiceManager.h"
#include "backend/push/BackendRequests.h"
#include "menu/services/ActivityService.h"
#include "menu/services/ChatService.h"
#include "menu/services/ClanService.h"
#include "menu/services/FriendService.h"
#include "menu/services/Friends.h"
#include "menu/services/GiftOperations.h"
#include "menu/services/IAPService.h"
#include "menu/services/InboxService.h"
#include "menu/services/Matchmaking.h"
#include "menu/services/MatchmakingPushService.h"
#include "menu/services/NewsService.h"
#include "menu/services/Squad.h"
#include "menu/services/SquadService.h"
#include "menu/services/TopService.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/operations/CustomizationOperations.h"
#include "profile/operations/ProfileUpgrade.h"
#include "profile/services/GiftAcceptance.h"

#include <memory>

namespace VT {

void InstallMenuServices() {
    // A factory captures nothing and returns a new unique_ptr, so the registry that runs it owns
    // the service, and a second registry gets separate instances with their own event handlers.
    ServiceManager::SetServiceFactory(ServiceSlot::Matchmaking,
                                      [] { return std::make_unique<Transport::MatchmakingService>(); });
    ServiceManager::SetServiceFactory(ServiceSlot::Squad, [] { return std::make_unique<Transport::SquadService>(); });
    ServiceManager::SetServiceFactory(ServiceSlot::Friend, [] { return std::make_unique<Transport::FriendService>(); });
    ServiceManager::SetServiceFactory(ServiceSlot::Activity,
                                      [] { return std::make_unique<Transport::ActivityService>(); });
    ServiceManager::SetServiceFactory(ServiceSlot::IAP, [] { return std::make_unique<Transport::IAPService>(); });
    ServiceManager::SetServiceFactory(ServiceSlot::Inbox, [] { return std::make_unique<Transport::InboxService>(); });
    ServiceManager::SetServiceFactory(ServiceSlot::Clan, [] { return std::make_unique<Transport::ClanService>(); });
    ServiceManager::SetServiceFactory(ServiceSlot::Chat, [] { return std::make_unique<Transport::ChatService>(); });
    ServiceManager::SetServiceFactory(ServiceSlot::GlobalGift,
                                      [] { return std::make_unique<Transport::GlobalGiftService>(); });
    ServiceManager::SetServiceFactory(ServiceSlot::News, [] { return std::make_unique<Transport::NewsService>(); });
    ServiceManager::SetServiceFactory(ServiceSlot::Top, [] { return std::make_unique<Transport::TopService>(); });
    Transport::InstallInboxSeams();
    // Unlike the slots above, this takes one shared object made here and now, not a factory.
    Services::GiftAcceptance::Install(std::make_shared<Requests::GiftAcceptanceOperation>());
    Requests::ProfileUpgradeSteps::SetWeeklyGiftsStats(
        [] { return std::make_shared<Requests::PlayerUpdateWeeklyGiftsStats>(); });
    // Two builders are handed over: the first makes a request that names one sender, the second a
    // request that carries the whole sender list. Both return the request unsent; starting it is
    // left to the caller.
    PlayerClientDataAdapter::SetGiftAcceptance(
        [](const DataContainers::FriendGiftBalanceData& gift, const std::vector<std::string>& senders,
           std::function<void(bool)> onResult) {
            auto accept = std::make_shared<Requests::PlayerAcceptGift>();
            accept->GiftBalanceData = gift;
            accept->FriendGift = true;
            // Only the first sender counts here: the list "a", "b" gives "a". An empty list gives
            // an empty id, since calling front() on an empty vector is undefined.
            accept->SenderId = senders.empty() ? std::string() : senders.front();
            // The callback arrives by value, so it can be moved into the request without touching
            // the caller's copy.
            accept->OnResult = std::move(onResult);
            return accept;
        },
        [](const DataContainers::FriendGiftBalanceData& gift, const std::vector<std::string>& senders,
           std::function<void(bool)> onResult) {
            auto accept = std::make_shared<Requests::PlayerAcceptFriendsGifts>();
            accept->GiftBalanceData = gift;
            accept->SenderIds = senders;
            accept->OnResult = std::move(onResult);
            return accept;
        });
    // A gifted skin joins the inventory as a bought one does.
    Requests::GiftSteps::SetSkinUnlock(
        [](const std::string& itemId) { return std::make_shared<Requests::PlayerUnlockInventoryItemRequest>(itemId); });
}

void AddApplicationControllers(Engine::GameObject& root) {
    Model::Matchmaking::AddComponent(root);
    Model::Squad::AddComponent(root);
    // The friends keep their status subscriptions in the book beside them.
    AddSubscriptions(root);
    Friends::AddComponent(root);
    InviteFriendSharelink::AddComponent(root);
    root.AddComponent<Clan>();
}

} // namespace VT
