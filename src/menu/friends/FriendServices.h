#pragma once

// The friend unit's view of what lives outside it: the friends controller and the backend services of the
// registry. Each is reached through an access object that the unit's container holds: it answers for the
// controller or the service that is current when it is asked, relays their events for as long as it lives,
// and fails a call cleanly (its callback told so) while there is none. So the unit's parts hold no pointer
// into the registry, which a soft reset replaces.

#include "backend/client/ServiceManager.h"
#include "engine/reflect/HandlerList.h"
#include "menu/services/ActivityService.h"
#include "menu/services/FriendService.h"
#include "menu/services/Friends.h"
#include "menu/services/InboxService.h"
#include "menu/services/TopService.h"
#include "profile/service/IProfileService.h"
#include "profile/service/PlayerService.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::MainMenu::Friend {

using ShortProfile = std::shared_ptr<ShortProfileModel>;
using ShortProfiles = std::vector<ShortProfile>;
using FacebookFriendMap = std::map<Sdk::UserData, ShortProfile>;

// The registry's service of that class, looked up without the registry's missing-service log.
template <class T> T* RegistryService() {
    if (!ServiceManager::IsReady()) {
        return nullptr;
    }
    for (const auto& candidate : ServiceManager::Instance()->Services()) {
        if (auto* found = dynamic_cast<T*>(candidate.get())) {
            return found;
        }
    }
    return nullptr;
}

// The friends controller (Friends) as the unit reads it.
class IFriends {
public:
    using FriendsReceived = Transport::FriendService::FriendsReceived;
    virtual ~IFriends() = default;
    virtual const ShortProfiles& FriendsList() const = 0;
    virtual const FacebookFriendMap& FacebookFriends() const = 0;
    // The game friend of that id (exact), or none.
    virtual ShortProfile GetFriend(const std::string& userId) const = 0;
    virtual bool EligibleToGetFacebookFriends() const = 0;
    virtual void GetFriends(FriendsReceived callback) = 0;
    virtual void GetFacebookFriends() = 0;
    virtual void GetFriendRequests() = 0;
    virtual Engine::Event<void(const ShortProfile&)>& OnFriendAdded() = 0;
    virtual Engine::Event<void(const ShortProfile&, WhoBrokeFriendship)>& OnFriendRemoved() = 0;
    virtual Engine::Event<void(const ShortProfiles&)>& OnFriendListReceived() = 0;
    virtual Engine::Event<void()>& OnFacebookFriendsReceived() = 0;
    virtual Engine::Event<void(const ShortProfile&, const std::string& source)>& FriendInvitationAdded() = 0;
    virtual Engine::Event<void(const std::string& userId, const std::string& source)>& FriendInvitationRemoved() = 0;
    virtual Engine::Event<void(const std::string& userId, bool isAccepted, bool sharelink)>&
    FriendInviteAcceptHandler() = 0;
};

// The friend service's requests as the unit's parts read them.
class IFriendService {
public:
    using InviteCollection = Transport::FriendService::InviteCollection;
    using InvitesReceived = std::function<void(bool success, const InviteCollection& invites)>;
    virtual ~IFriendService() = default;
    // The player's open invitations, those sent and those received; always answered.
    virtual void GetInvites(InvitesReceived callback) = 0;
};

class IActivityService {
public:
    using Activities = Transport::ActivityService::Activities;
    using FriendActivityReceived = Transport::ActivityService::FriendActivityReceived;
    virtual ~IActivityService() = default;
    virtual void FetchFriendActivity(std::optional<int> count, std::optional<int> skip, FriendActivityReceived callback,
                                     const std::string& specificPlayer = {}) = 0;
    virtual Engine::Event<void(const Models::FriendActivityModel&)>& OnDynamicActivityReceived() = 0;
};

// The player's own activities as the friends' feeds receive them, and the player's place in the global top.
// Posts are not awaited.
class IActivityPoster {
public:
    using RankReceived = std::function<void(bool success, std::int32_t rank)>;
    virtual ~IActivityPoster() = default;
    virtual void PostActivityFacebookLinked(const std::string& playerName, int avatarId) = 0;
    virtual void PostActivityCardMaxUpgrade(const std::string& cardId) = 0;
    virtual void PostActivityReachedMaxLevel() = 0;
    virtual void PostActivityLegendaryCardOpen(const std::string& cardId) = 0;
    virtual void PostActivityReachedNewLeague(int leagueId, int leagueStageId) = 0;
    virtual void PostActivityEnteredGlobalTop100(int place) = 0;
    virtual void PostActivityEnteredGlobalTop50(int place) = 0;
    virtual void PostActivityEnteredGlobalTop10(int place) = 0;
    virtual void PostActivityEnteredGlobalTop1(int place) = 0;
    // The 0-based rank in the global free-for-all top.
    virtual void GetPlayerRankInTop(RankReceived callback) = 0;
};

class IInboxService {
public:
    using GiftMessages = Transport::InboxService::MessageList<Models::GiftMessageModel>;
    using GiftsReceived = Transport::InboxService::MessagesReceived<Models::GiftMessageModel>;
    using Done = std::function<void(bool success)>;
    virtual ~IInboxService() = default;
    virtual void GetQuickGifts(GiftsReceived callback) = 0;
    virtual void GetSupportGifts(GiftsReceived callback) = 0;
    // A callback may be empty.
    virtual void DeleteMessage(const std::string& messageId, Done callback) = 0;
    virtual void DeleteMessages(const std::vector<std::string>& messageIds, Done callback) = 0;
    virtual Engine::Event<void(const Models::MessageModel&)>& OnDynamicFriendGiftReceived() = 0;
    virtual Engine::Event<void(const Models::GiftMessageModel&)>& OnDynamicSupportGiftReceived() = 0;
};

class IGlobalGiftService {
public:
    using GiftList = Transport::GlobalGiftService::GiftList;
    virtual ~IGlobalGiftService() = default;
    virtual void GetGlobalGifts(const std::string& deviceData, std::function<void(bool, GiftList)> callback) = 0;
    virtual void DeleteGlobalGift(const std::string& giftId,
                                  std::function<void(bool, const std::string&)> callback) = 0;
};

// ---- the access objects the unit's container makes ----

// Friends::Instance, followed from the moment the access is made.
class FriendsControllerAccess final : public IFriends {
public:
    FriendsControllerAccess();
    ~FriendsControllerAccess() override;
    const ShortProfiles& FriendsList() const override;
    const FacebookFriendMap& FacebookFriends() const override;
    ShortProfile GetFriend(const std::string& userId) const override;
    bool EligibleToGetFacebookFriends() const override;
    void GetFriends(FriendsReceived callback) override;
    void GetFacebookFriends() override;
    void GetFriendRequests() override;
    Engine::Event<void(const ShortProfile&)>& OnFriendAdded() override { return _added; }
    Engine::Event<void(const ShortProfile&, WhoBrokeFriendship)>& OnFriendRemoved() override { return _removed; }
    Engine::Event<void(const ShortProfiles&)>& OnFriendListReceived() override { return _listReceived; }
    Engine::Event<void()>& OnFacebookFriendsReceived() override { return _facebookReceived; }
    Engine::Event<void(const ShortProfile&, const std::string&)>& FriendInvitationAdded() override {
        return _invitationAdded;
    }
    Engine::Event<void(const std::string&, const std::string&)>& FriendInvitationRemoved() override {
        return _invitationRemoved;
    }
    Engine::Event<void(const std::string&, bool, bool)>& FriendInviteAcceptHandler() override { return _accepted; }

private:
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    Engine::Event<void(const ShortProfile&)> _added;
    Engine::Event<void(const ShortProfile&, WhoBrokeFriendship)> _removed;
    Engine::Event<void(const ShortProfiles&)> _listReceived;
    Engine::Event<void()> _facebookReceived;
    Engine::Event<void(const ShortProfile&, const std::string&)> _invitationAdded;
    Engine::Event<void(const std::string&, const std::string&)> _invitationRemoved;
    Engine::Event<void(const std::string&, bool, bool)> _accepted;
};

// The registry's services, each looked up when asked; events relayed from every service met.
class RegistryServicesAccess final : public IFriendService,
                                     public IActivityService,
                                     public IActivityPoster,
                                     public IInboxService,
                                     public IGlobalGiftService,
                                     public IPlayerService,
                                     public IProfileService {
public:
    RegistryServicesAccess();
    ~RegistryServicesAccess() override;

    void GetInvites(InvitesReceived callback) override;

    void FetchFriendActivity(std::optional<int> count, std::optional<int> skip, FriendActivityReceived callback,
                             const std::string& specificPlayer) override;
    Engine::Event<void(const Models::FriendActivityModel&)>& OnDynamicActivityReceived() override;

    void PostActivityFacebookLinked(const std::string& playerName, int avatarId) override;
    void PostActivityCardMaxUpgrade(const std::string& cardId) override;
    void PostActivityReachedMaxLevel() override;
    void PostActivityLegendaryCardOpen(const std::string& cardId) override;
    void PostActivityReachedNewLeague(int leagueId, int leagueStageId) override;
    void PostActivityEnteredGlobalTop100(int place) override;
    void PostActivityEnteredGlobalTop50(int place) override;
    void PostActivityEnteredGlobalTop10(int place) override;
    void PostActivityEnteredGlobalTop1(int place) override;
    void GetPlayerRankInTop(RankReceived callback) override;

    void GetQuickGifts(GiftsReceived callback) override;
    void GetSupportGifts(GiftsReceived callback) override;
    void DeleteMessage(const std::string& messageId, Done callback) override;
    void DeleteMessages(const std::vector<std::string>& messageIds, Done callback) override;
    Engine::Event<void(const Models::MessageModel&)>& OnDynamicFriendGiftReceived() override;
    Engine::Event<void(const Models::GiftMessageModel&)>& OnDynamicSupportGiftReceived() override;

    void GetGlobalGifts(const std::string& deviceData, std::function<void(bool, GiftList)> callback) override;
    void DeleteGlobalGift(const std::string& giftId, std::function<void(bool, const std::string&)> callback) override;

    void AddOnPlayerStatusReceived(PlayerStatusReceivedDelegate handler) override;
    void RemoveOnPlayerStatusReceived(const PlayerStatusReceivedDelegate& handler) override;
    std::shared_ptr<AsyncOperation<StatusMap>> GetPlayerStatuses(const std::vector<std::string>& playerIds,
                                                                 PlayersStatusesCallback callback) override;

    std::shared_ptr<AsyncOperation<ShortProfileList>>
    ProfileSearch(const std::string& textOrId, bool byId,
                  std::optional<std::pair<std::int32_t, std::int32_t>> ratingRange, std::int32_t count,
                  std::int32_t page, std::optional<bool> allowsFind, const std::optional<std::string>& ignoredId,
                  ProfileUsernameSearchResult callback) override;
    std::shared_ptr<AsyncOperation<ShortProfileList>> GetShortProfiles(const std::vector<std::string>& ids,
                                                                       ShortProfilesReceived callback) override;

private:
    // Subscribes the relays to the registry's services not met before.
    void Follow();

    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    const void* _activity = nullptr;
    const void* _inbox = nullptr;
    const void* _players = nullptr;
    Engine::Event<void(const Models::FriendActivityModel&)> _activityReceived;
    Engine::Event<void(const Models::MessageModel&)> _friendGiftReceived;
    Engine::Event<void(const Models::GiftMessageModel&)> _supportGiftReceived;
    Engine::Event<void(DataContainers::PlayerStatus, const std::string&)> _statusReceived;
};

} // namespace VT::MainMenu::Friend
