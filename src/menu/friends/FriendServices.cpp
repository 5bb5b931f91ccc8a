#include "menu/friends/FriendServices.h"

#include "backend/client/ServiceManager.h"
#include "menu/services/ActivityService.h"
#include "profile/service/ProfileService.h"

#include <utility>

namespace VT::MainMenu::Friend {

namespace {

const ShortProfiles& NoProfiles() {
    static const ShortProfiles none;
    return none;
}

const FacebookFriendMap& NoFacebookFriends() {
    static const FacebookFriendMap none;
    return none;
}

} // namespace

FriendsControllerAccess::FriendsControllerAccess() {
    // The controller lives on the application object for the whole run; its events are followed once.
    Friends* friends = Friends::Instance();
    if (!friends) {
        return;
    }
    friends->OnFriendAdded += [this, alive = _alive](const ShortProfile& profile) {
        if (*alive) {
            _added.Invoke(profile);
        }
    };
    friends->OnFriendRemoved += [this, alive = _alive](const ShortProfile& profile, WhoBrokeFriendship who) {
        if (*alive) {
            _removed.Invoke(profile, who);
        }
    };
    friends->OnFriendListReceived += [this, alive = _alive](const ShortProfiles& list) {
        if (*alive) {
            _listReceived.Invoke(list);
        }
    };
    friends->OnFacebookFriendsReceived += [this, alive = _alive] {
        if (*alive) {
            _facebookReceived.Invoke();
        }
    };
    friends->FriendInvitationAdded += [this, alive = _alive](const ShortProfile& profile, const std::string& source) {
        if (*alive) {
            _invitationAdded.Invoke(profile, source);
        }
    };
    friends->FriendInvitationRemoved += [this, alive = _alive](const std::string& id, const std::string& source) {
        if (*alive) {
            _invitationRemoved.Invoke(id, source);
        }
    };
    friends->FriendInviteAcceptHandler += [this, alive = _alive](const std::string& id, bool accepted, bool link) {
        if (*alive) {
            _accepted.Invoke(id, accepted, link);
        }
    };
}

FriendsControllerAccess::~FriendsControllerAccess() {
    *_alive = false;
}

const ShortProfiles& FriendsControllerAccess::FriendsList() const {
    const Friends* friends = Friends::Instance();
    return friends ? friends->FriendsList() : NoProfiles();
}

const FacebookFriendMap& FriendsControllerAccess::FacebookFriends() const {
    const Friends* friends = Friends::Instance();
    return friends ? friends->FacebookFriends() : NoFacebookFriends();
}

ShortProfile FriendsControllerAccess::GetFriend(const std::string& userId) const {
    for (const ShortProfile& entry : FriendsList()) {
        if (entry && entry->UserId == userId) {
            return entry;
        }
    }
    return nullptr;
}

bool FriendsControllerAccess::EligibleToGetFacebookFriends() const {
    const Friends* friends = Friends::Instance();
    return friends && friends->EligibleToGetFacebookFriends();
}

void FriendsControllerAccess::GetFriends(FriendsReceived callback) {
    if (Friends* friends = Friends::Instance()) {
        friends->GetFriends(std::move(callback));
    } else if (callback) {
        callback(false, -1, -1, nullptr);
    }
}

void FriendsControllerAccess::GetFacebookFriends() {
    if (Friends* friends = Friends::Instance()) {
        friends->GetFacebookFriends();
    }
}

void FriendsControllerAccess::GetFriendRequests() {
    if (Friends* friends = Friends::Instance()) {
        friends->GetFriendRequests();
    }
}

RegistryServicesAccess::RegistryServicesAccess() {
    Follow();
}

RegistryServicesAccess::~RegistryServicesAccess() {
    *_alive = false;
}

void RegistryServicesAccess::Follow() {
    if (auto* activity = RegistryService<Transport::ActivityService>(); activity && activity != _activity) {
        _activity = activity;
        activity->OnDynamicActivityReceived += [this, alive = _alive](const Models::FriendActivityModel& model) {
            if (*alive) {
                _activityReceived.Invoke(model);
            }
        };
    }
    if (auto* inbox = RegistryService<Transport::InboxService>(); inbox && inbox != _inbox) {
        _inbox = inbox;
        inbox->OnDynamicFriendGiftReceived += [this, alive = _alive](const Models::MessageModel& message) {
            if (*alive) {
                _friendGiftReceived.Invoke(message);
            }
        };
        inbox->OnDynamicSupportGiftReceived += [this, alive = _alive](const Models::GiftMessageModel& message) {
            if (*alive) {
                _supportGiftReceived.Invoke(message);
            }
        };
    }
    if (auto* players = RegistryService<PlayerService>(); players && players != _players) {
        _players = players;
        players->OnPlayerStatusReceived +=
            [this, alive = _alive](DataContainers::PlayerStatus status, const std::string& id) {
                if (*alive) {
                    _statusReceived.Invoke(status, id);
                }
            };
    }
}

void RegistryServicesAccess::FetchFriendActivity(std::optional<int> count, std::optional<int> skip,
                                                 FriendActivityReceived callback, const std::string& specificPlayer) {
    if (auto* service = RegistryService<Transport::ActivityService>()) {
        service->FetchFriendActivity(count, skip, std::move(callback), specificPlayer);
    } else if (callback) {
        callback(false, nullptr);
    }
}

Engine::Event<void(const Models::FriendActivityModel&)>& RegistryServicesAccess::OnDynamicActivityReceived() {
    Follow();
    return _activityReceived;
}

namespace {

// Without the activity service a post is dropped, as a failed one would be.
template <class Post> void PostThroughRegistry(Post post) {
    if (auto* service = RegistryService<Transport::ActivityService>()) {
        post(*service);
    }
}

} // namespace

void RegistryServicesAccess::PostActivityFacebookLinked(const std::string& playerName, int avatarId) {
    PostThroughRegistry([&](Transport::ActivityService& s) { s.PostActivityFacebookLinked(playerName, avatarId); });
}

void RegistryServicesAccess::PostActivityCardMaxUpgrade(const std::string& cardId) {
    PostThroughRegistry([&](Transport::ActivityService& s) { s.PostActivityCardMaxUpgrade(cardId); });
}

void RegistryServicesAccess::PostActivityReachedMaxLevel() {
    PostThroughRegistry([](Transport::ActivityService& s) { s.PostActivityReachedMaxLevel(); });
}

void RegistryServicesAccess::PostActivityLegendaryCardOpen(const std::string& cardId) {
    PostThroughRegistry([&](Transport::ActivityService& s) { s.PostActivityLegendaryCardOpen(cardId); });
}

void RegistryServicesAccess::PostActivityReachedNewLeague(int leagueId, int leagueStageId) {
    PostThroughRegistry(
        [&](Transport::ActivityService& s) { s.PostActivityReachedNewLeague(leagueId, leagueStageId); });
}

void RegistryServicesAccess::PostActivityEnteredGlobalTop100(int place) {
    PostThroughRegistry([&](Transport::ActivityService& s) { s.PostActivityEnteredGlobalTop100(place); });
}

void RegistryServicesAccess::PostActivityEnteredGlobalTop50(int place) {
    PostThroughRegistry([&](Transport::ActivityService& s) { s.PostActivityEnteredGlobalTop50(place); });
}

void RegistryServicesAccess::PostActivityEnteredGlobalTop10(int place) {
    PostThroughRegistry([&](Transport::ActivityService& s) { s.PostActivityEnteredGlobalTop10(place); });
}

void RegistryServicesAccess::PostActivityEnteredGlobalTop1(int place) {
    PostThroughRegistry([&](Transport::ActivityService& s) { s.PostActivityEnteredGlobalTop1(place); });
}

void RegistryServicesAccess::GetPlayerRankInTop(RankReceived callback) {
    if (auto* service = RegistryService<Transport::TopService>()) {
        service->GetPlayerRankInTop(std::move(callback));
    } else if (callback) {
        callback(false, -1);
    }
}

void RegistryServicesAccess::GetInvites(InvitesReceived callback) {
    if (auto* service = RegistryService<Transport::FriendService>()) {
        service->GetInvites(std::move(callback));
    } else if (callback) {
        callback(false, nullptr);
    }
}

void RegistryServicesAccess::GetQuickGifts(GiftsReceived callback) {
    if (auto* service = RegistryService<Transport::InboxService>()) {
        service->GetQuickGifts(std::move(callback));
    } else if (callback) {
        callback(false, {});
    }
}

void RegistryServicesAccess::GetSupportGifts(GiftsReceived callback) {
    if (auto* service = RegistryService<Transport::InboxService>()) {
        service->GetSupportGifts(std::move(callback));
    } else if (callback) {
        callback(false, {});
    }
}

void RegistryServicesAccess::DeleteMessage(const std::string& messageId, Done callback) {
    if (auto* service = RegistryService<Transport::InboxService>()) {
        service->DeleteMessage(messageId, std::move(callback));
    } else if (callback) {
        callback(false);
    }
}

void RegistryServicesAccess::DeleteMessages(const std::vector<std::string>& messageIds, Done callback) {
    if (auto* service = RegistryService<Transport::InboxService>()) {
        service->DeleteMessages(messageIds, std::move(callback));
    } else if (callback) {
        callback(false);
    }
}

Engine::Event<void(const Models::MessageModel&)>& RegistryServicesAccess::OnDynamicFriendGiftReceived() {
    Follow();
    return _friendGiftReceived;
}

Engine::Event<void(const Models::GiftMessageModel&)>& RegistryServicesAccess::OnDynamicSupportGiftReceived() {
    Follow();
    return _supportGiftReceived;
}

void RegistryServicesAccess::GetGlobalGifts(const std::string& deviceData,
                                            std::function<void(bool, GiftList)> callback) {
    if (auto* service = RegistryService<Transport::GlobalGiftService>()) {
        service->GetGlobalGifts(deviceData, std::move(callback));
    } else if (callback) {
        callback(false, nullptr);
    }
}

void RegistryServicesAccess::DeleteGlobalGift(const std::string& giftId,
                                              std::function<void(bool, const std::string&)> callback) {
    if (auto* service = RegistryService<Transport::GlobalGiftService>()) {
        service->DeleteGlobalGift(giftId, std::move(callback));
    } else if (callback) {
        callback(false, giftId);
    }
}

void RegistryServicesAccess::AddOnPlayerStatusReceived(PlayerStatusReceivedDelegate handler) {
    Follow();
    _statusReceived += std::move(handler);
}

void RegistryServicesAccess::RemoveOnPlayerStatusReceived(const PlayerStatusReceivedDelegate& handler) {
    _statusReceived -= handler;
}

std::shared_ptr<AsyncOperation<IPlayerService::StatusMap>>
RegistryServicesAccess::GetPlayerStatuses(const std::vector<std::string>& playerIds, PlayersStatusesCallback callback) {
    if (auto* service = RegistryService<PlayerService>()) {
        return service->GetPlayerStatuses(playerIds, std::move(callback));
    }
    if (callback) {
        callback(false, {});
    }
    return nullptr;
}

std::shared_ptr<AsyncOperation<IProfileService::ShortProfileList>> RegistryServicesAccess::ProfileSearch(
    const std::string& textOrId, bool byId, std::optional<std::pair<std::int32_t, std::int32_t>> ratingRange,
    std::int32_t count, std::int32_t page, std::optional<bool> allowsFind, const std::optional<std::string>& ignoredId,
    ProfileUsernameSearchResult callback) {
    if (auto* service = RegistryService<ProfileService>()) {
        return service->ProfileSearch(textOrId, byId, ratingRange, count, page, allowsFind, ignoredId,
                                      std::move(callback));
    }
    if (callback) {
        callback(false, std::nullopt);
    }
    return nullptr;
}

std::shared_ptr<AsyncOperation<IProfileService::ShortProfileList>>
RegistryServicesAccess::GetShortProfiles(const std::vector<std::string>& ids, ShortProfilesReceived callback) {
    if (auto* service = RegistryService<ProfileService>()) {
        return service->GetShortProfiles(ids, std::move(callback));
    }
    if (callback) {
        callback(false, std::nullopt);
    }
    return nullptr;
}

} // namespace VT::MainMenu::Friend
