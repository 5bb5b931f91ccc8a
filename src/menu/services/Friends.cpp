/*
 * Keeps the player's friends, the requests awaiting an answer and the Facebook friends in memory,
 * and announces changes through events. Friends starts with a coroutine that waits for the
 * services, subscribes to pushes, progress resets and Facebook logins, and loads the friend list
 * once a profile exists. Lists load in two steps, ids from the friend service and then short
 * profiles from the profile service; the answers test a shared _alive flag before they touch the
 * component. InviteFriendSharelink waits for the main menu, reads invite codes from the install
 * attribution and the opening link, and passes them to the friend service and to Friends.
 */
#include "menu/services/Friends.h"

#include "app/Application.h"
#include "app/ApplicationStageController.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/Subscriptions.h"
#include "core/util/KLogger.h"
#include "core/util/ParameterizedUrlBuilder.h"
#include "core/util/StringExtensions.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/balance/ServicesData.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "profile/login/AuthMethodProvider.h"
#include "profile/login/SocialNetworks.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/service/ProfileService.h"
#include "sdk/attribution/InstallAttribution.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace VT {
namespace {

// The subscriptions of friends are noted, added and removed under this one name; the three uses
// must agree for a removal to match what was added.
constexpr const char* PlayerStatus = "playerStatus";

// Empty as long as no profile is loaded.
std::string OwnUserId() {
    VT::Profile* profile = VT::Profile::Instance();
    return profile && profile->CurrentProfile() ? profile->CurrentProfile()->UserId : std::string();
}

// Looks the service up on each call and gives null once the registry is gone, so an answer that
// comes late does not depend on a pointer kept from earlier.
ProfileService* Profiles() {
    return ServiceManager::Instance() ? ServiceManager::GetService<ProfileService>().Get() : nullptr;
}

// Compares exactly, letter case included, unlike FindIgnoringCase below: "aB" does not match "Ab"
// here.
bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The entry of that id, letter case ignored.
Friends::Profile* FindIgnoringCase(std::vector<Friends::Profile>& list, const std::string& userId) {
    // The result points into the vector itself, so it holds only until an entry is added or
    // erased.
    for (Friends::Profile& entry : list) {
        if (StringExtensions::strcmpic(entry->UserId, userId)) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

VT_DESCRIBE(Friends) {
    VT_FIELD(OnFriendAdded);
    VT_FIELD(OnFriendRemoved);
    VT_FIELD(OnFriendListReceived);
    VT_FIELD(OnFacebookFriendsReceived);
    VT_FIELD(OnMyRequestDeclined);
    VT_FIELD(OnMyRequestAccepted);
    VT_FIELD(OnInvitationSent);
    VT_FIELD(FriendInviteAcceptHandler);
    VT_FIELD(FriendInvitationAdded);
    VT_FIELD(FriendInvitationRemoved);
    VT_FIELD(OnApplicationShared);
}

void Friends::AddComponent(Engine::GameObject& root) {
    root.AddComponent<Friends>();
}

// The start-up has to wait for other parts of the game, so it runs as a coroutine and Start
// returns at once.
void Friends::Start() {
    StartCoroutine(StartUp());
}

// The flag is cleared first: callbacks of requests still under way share it and then return
// without touching this object. The subscriptions are taken off afterwards, because they hold a
// pointer to this component.
void Friends::OnDestroy() {
    *_alive = false;
    if (Service* service = LiveService()) {
        service->OnFriendshipStatusChanged.Unsubscribe({this, &Friends::OnFriendshipStatusChanged});
    }
    // The kept pointer is used only while the registry it came from is still there; after that
    // there is nothing left to unsubscribe from.
    if (ProfileService* profiles = _registry.Get() ? _profileService : nullptr) {
        profiles->OnProfileProgressReset.Unsubscribe({this, &Friends::OnProgressReset});
    }
    if (_facebook) {
        _facebook->OnLoggedInChanged.Unsubscribe({this, &Friends::FacebookLoggedInHandler});
    }
    MonoSingleton<Friends>::OnDestroy();
}

// Null before StartUp has found the registry, after the registry is gone, and when the friend slot
// holds a service of another type. Callers have to test the result each time rather than keep it.
Friends::Service* Friends::LiveService() const {
    return _registry.Get() ? _friendService : nullptr;
}

// The order matters: the services must be ready before anything is looked up or subscribed to, and
// the friend list is asked for only when the profile is there, since the player's own id is needed
// for noting the subscriptions.
Engine::Task<> Friends::StartUp() {
    Engine::WaitUntil servicesReady([] { return ServiceManager::IsReady(); });
    co_await servicesReady;
    _registry = ServiceManager::Instance();
    // The slot is typed by the base class. If another implementation sits in it, the cast gives
    // null and LiveService reports no service.
    _friendService = dynamic_cast<Service*>(ServiceManager::GetService<FriendService>().Get());
    if (Service* service = LiveService()) {
        service->OnFriendshipStatusChanged.Subscribe({this, &Friends::OnFriendshipStatusChanged});
    }
    // Looked up without the registry's missing-service log: a registry may have none.
    for (const auto& candidate : ServiceManager::Instance()->Services()) {
        if (auto* profiles = dynamic_cast<ProfileService*>(candidate.get())) {
            _profileService = profiles;
            profiles->OnProfileProgressReset.Subscribe({this, &Friends::OnProgressReset});
            break;
        }
    }
    _facebook = SignInServices::Facebook();
    if (_facebook) {
        _facebook->OnLoggedInChanged.Subscribe({this, &Friends::FacebookLoggedInHandler});
        // The event tells of changes, so the current login state is taken in by hand once.
        FacebookLoggedInHandler(_facebook->IsLoggedInEnvironment());
    }
    Engine::WaitUntil profileReady([] { return VT::Profile::Instance() && VT::Profile::Instance()->CurrentProfile(); });
    co_await profileReady;
    // The backend already holds the friends' status subscriptions: they are only noted here.
    GetFriends([this, alive = _alive](bool success, int, int, const Service::FriendIds& ids) {
        // The flag is tested before gameObject() is called, as the component may be gone when the
        // answer arrives.
        Subscriptions* subscriptions = *alive ? gameObject().GetComponent<Subscriptions>() : nullptr;
        if (success && ids && subscriptions) {
            subscriptions->AddLocally(OwnUserId(), PlayerStatus, *ids);
        }
    });
}

// Fetches all ids, drops the friends that are no longer listed and then asks for the short
// profiles. The callback follows the ids and does not wait for the profiles: new friends may still
// be missing from _friends when it runs, and OnFriendListReceived tells when they are in. Without
// a service the callback hears a failure at once.
void Friends::GetFriends(Service::FriendsReceived callback) {
    Service* service = LiveService();
    if (!service) {
        if (callback) {
            callback(false, -1, -1, nullptr);
        }
        return;
    }
    _loadingFriends = true;
    service->FetchFriends(
        std::nullopt, std::nullopt,
        [this, alive = _alive, callback = std::move(callback)](bool success, int count, int skip,
                                                               const Service::FriendIds& ids) {
            if (!*alive) {
                return;
            }
            if (!success) {
                _loadingFriends = false;
            } else {
                const std::vector<std::string> kept = ids ? *ids : std::vector<std::string>{};
                // Done before the profiles are asked for, so a removed friend goes even if that
                // second request fails. With A, B and C held and the ids A and C received, B is
                // dropped here, without a removal event.
                std::erase_if(_friends, [&](const Profile& entry) { return !Contains(kept, entry->UserId); });
                ProfileService* profiles = Profiles();
                if (!kept.empty() && profiles) {
                    profiles->GetShortProfiles(
                        kept, [this, alive](bool found, const IProfileService::ShortProfileList& list) {
                            if (!*alive) {
                                return;
                            }
                            if (found && list) {
                                FriendsReceivedHandler(*list);
                            }
                            // The loading flag stays set through both requests and is cleared
                            // whether or not the profiles were found.
                            _loadingFriends = false;
                        });
                } else {
                    _loadingFriends = false;
                }
            }
            if (callback) {
                callback(success, count, skip, ids);
            }
        });
}

// Being logged in to Facebook is not enough: the player's previous sign-in to the game must have
// been by a Facebook token.
bool Friends::EligibleToGetFacebookFriends() const {
    Application* application = Application::Instance();
    return application && application->PreviousAuthTokenType == "Facebook";
}

// Compares the game's user id in the stored profile, not the Facebook id in the map's key. Entries
// without a profile are passed over.
bool Friends::IsFacebookFriend(const std::string& userId) const {
    return std::any_of(_facebookFriends.begin(), _facebookFriends.end(), [&](const auto& entry) {
        return entry.second && StringExtensions::strcmpic(entry.second->UserId, userId);
    });
}

// A login that is not eligible is treated like a logout: the list is emptied and listeners are
// told.
void Friends::FacebookLoggedInHandler(bool loggedIn) {
    if (loggedIn && EligibleToGetFacebookFriends()) {
        GetFacebookFriends();
        return;
    }
    _facebookFriends.clear();
    OnFacebookFriendsReceived.Invoke();
}

// Two lookups in a row: the Facebook friends of the account, then the game profiles that belong to
// their ids. Each way out raises OnFacebookFriendsReceived, except when the component was
// destroyed in the meantime, so a listener can take the event as the end of the attempt.
void Friends::GetFacebookFriends() {
    if (!_facebook || !_facebook->IsLoggedInEnvironment()) {
        _facebookFriends.clear();
        OnFacebookFriendsReceived.Invoke();
        return;
    }
    Social::Facebook::Instance().GetFriendList([this, alive = _alive](bool success,
                                                                       const std::vector<Sdk::UserData>& users) {
        if (!*alive) {
            return;
        }
        ProfileService* profiles = Profiles();
        if (!success || users.empty() || !profiles) {
            OnFacebookFriendsReceived.Invoke();
            return;
        }
        std::vector<std::string> ids;
        for (const Sdk::UserData& user : users) {
            ids.push_back(user.Id);
        }
        // The users are captured by copy, because the reference given to the outer callback need
        // not outlive it and they are needed again as keys for the map.
        profiles->GetFacebookFriends(ids, std::nullopt, std::nullopt,
                                     [this, alive, users](bool found, const ProfileService::FacebookFriends& byId) {
                                         if (!*alive) {
                                             return;
                                         }
                                         if (found && byId) {
                                             _facebookFriends.clear();
                                             for (const Sdk::UserData& user : users) {
                                                 // Facebook friends without a game profile are left
                                                 // out: for the users f1 and f2 and an answer that
                                                 // holds only f2, the map ends up with f2 alone.
                                                 if (auto entry = byId->find(user.Id); entry != byId->end()) {
                                                     _facebookFriends[user] = entry->second;
                                                 }
                                             }
                                         }
                                         OnFacebookFriendsReceived.Invoke();
                                     });
    });
}

// Brings _friends in line with the received profiles: absent friends go, known ones are refreshed
// and new ones are appended. With A and B held and b and C received, A is dropped, B is
// overwritten in its place and C is added, unless C is a Facebook friend. The event comes last, so
// listeners get the finished list.
void Friends::FriendsReceivedHandler(const std::vector<Profile>& profiles) {
    std::erase_if(_friends, [&](const Profile& entry) {
        return std::none_of(profiles.begin(), profiles.end(), [&](const Profile& received) {
            return StringExtensions::strcmpic(received->UserId, entry->UserId);
        });
    });
    for (const Profile& received : profiles) {
        // A known friend's model is overwritten rather than exchanged, so a pointer handed out by
        // GetFriend still leads to the current data.
        if (Profile* entry = FindIgnoringCase(_friends, received->UserId)) {
            **entry = *received;
        } else if (!IsFacebookFriend(received->UserId)) {
            // Shown already among the social-network friends.
            _friends.push_back(received);
        }
    }
    OnFriendListReceived.Invoke(_friends);
}

// Only the invitations awaiting this player are used; the ones the player sent are not kept here.
// Requests that have gone are removed as soon as the ids are known, and the rest is merged once
// their profiles arrive.
void Friends::GetFriendRequests() {
    Service* service = LiveService();
    if (!service) {
        return;
    }
    _loadingRequests = true;
    service->GetInvites([this, alive = _alive](bool success, const Service::InviteCollection& invites) {
        if (!*alive) {
            return;
        }
        if (!success || !invites) {
            _loadingRequests = false;
            return;
        }
        const std::vector<std::string>& awaiting = invites->UserAwaitingInvites();
        // Runs from the back because an erase shifts only the entries behind it. With A, B and C
        // held and only B awaiting, i = 3 removes C, i = 2 keeps B and i = 1 removes A, with no
        // entry skipped.
        for (std::size_t i = _requests.size(); i > 0; --i) {
            if (!Contains(awaiting, _requests[i - 1]->UserId)) {
                // Copied before the erase, since the event is raised only after the entry has left
                // the list.
                const std::string gone = _requests[i - 1]->UserId;
                _requests.erase(_requests.begin() + static_cast<std::ptrdiff_t>(i - 1));
                FriendInvitationRemoved.Invoke(gone, "");
            }
        }
        ProfileService* profiles = Profiles();
        if (awaiting.empty() || !profiles) {
            _loadingRequests = false;
            return;
        }
        profiles->GetShortProfiles(awaiting, [this, alive](bool found, const IProfileService::ShortProfileList& list) {
            if (!*alive) {
                return;
            }
            if (found && list) {
                FriendsPendingReceivedHandler(*list);
            }
            _loadingRequests = false;
        });
    });
}

// Merges like FriendsReceivedHandler but reports entry by entry. A request without a received
// profile is dropped and announced as removed. FriendInvitationAdded is raised for refreshed
// requests as well as new ones, so a listener must expect it more than once for the same player.
void Friends::FriendsPendingReceivedHandler(const std::vector<Profile>& profiles) {
    for (std::size_t i = _requests.size(); i > 0; --i) {
        const std::string id = _requests[i - 1]->UserId;
        const bool received = std::any_of(profiles.begin(), profiles.end(), [&](const Profile& profile) {
            return StringExtensions::strcmpic(profile->UserId, id);
        });
        if (!received) {
            _requests.erase(_requests.begin() + static_cast<std::ptrdiff_t>(i - 1));
            FriendInvitationRemoved.Invoke(id, "");
        }
    }
    for (const Profile& received : profiles) {
        if (Profile* entry = FindIgnoringCase(_requests, received->UserId)) {
            **entry = *received;
            FriendInvitationAdded.Invoke(*entry, "");
        } else {
            _requests.push_back(received);
            FriendInvitationAdded.Invoke(received, "");
        }
    }
}

// The event follows the call at once and does not wait for the answer, so it says nothing about
// how the invitation was received; that is for the callback's status. The source goes only to the
// event.
void Friends::SendInvite(const std::string& userId, const std::string& source,
                         Service::InviteStatus<Service::FriendInviteSentStatus> callback) {
    if (Service* service = LiveService()) {
        service->SendInvite(userId, std::move(callback));
    }
    OnInvitationSent.Invoke(userId, source);
}

// Changes no list itself; a listener of the event or the caller has to do that, for instance
// through AddAcceptedFriend and DeleteTheirInvitation. Without a service nothing happens and the
// callback is not called.
void Friends::AcceptFriendship(const std::string& friendId,
                               Service::InviteStatus<Service::FriendInviteAcceptedStatus> callback) {
    Service* service = LiveService();
    if (!service) {
        return;
    }
    service->AcceptInvite(friendId, [this, alive = _alive, callback = std::move(callback)](
                                        Service::FriendInviteAcceptedStatus status, const std::string& id) {
        // Only the event depends on the component being alive. The caller's callback runs in
        // either case, so it has to guard its own captures.
        if (*alive && status == Service::FriendInviteAcceptedStatus::OK) {
            FriendInviteAcceptHandler.Invoke(id, true, false);
        }
        if (callback) {
            callback(status, id);
        }
    });
}

void Friends::DeclineFriendship(const std::string& friendId, Service::FriendResult callback) {
    Service* service = LiveService();
    if (!service) {
        return;
    }
    service->DeclineInvite(
        friendId, [this, alive = _alive, callback = std::move(callback)](bool declined, const std::string& id) {
            if (*alive) {
                FriendInviteAcceptHandler.Invoke(id, false, false);
            }
            if (callback) {
                callback(declined, id);
            }
        });
}

// Works on the list in memory only and sends nothing to the backend. The matches are collected
// first and announced after the erase, so listeners find the list already without them and may
// change it without disturbing the pass over it.
void Friends::DeleteTheirInvitation(const std::string& toDeleteId) {
    std::vector<Profile> removed;
    std::erase_if(_requests, [&](const Profile& entry) {
        const bool match = StringExtensions::strcmpic(entry->UserId, toDeleteId);
        if (match) {
            removed.push_back(entry);
        }
        return match;
    });
    for (const Profile& entry : removed) {
        FriendInvitationRemoved.Invoke(entry->UserId, "");
    }
}

// Silent: no event is raised, no status subscription is dropped and the backend is not told.
void Friends::RemoveFromFriendsList(const std::string& userId) {
    std::erase_if(_friends, [&](const Profile& entry) { return StringExtensions::strcmpic(entry->UserId, userId); });
}

// Looks among the requests awaiting this player, so true means that the other player has asked.
// The id must match exactly, letter case included.
bool Friends::ThisPlayerHasAlreadySentRequest(const std::string& userId) const {
    return std::any_of(_requests.begin(), _requests.end(),
                       [&](const Profile& entry) { return entry->UserId == userId; });
}

// Null for an unknown id, which is compared with letter case. The model belongs to the entry in
// the list, so the caller must not delete it or keep it beyond that entry.
ShortProfileModel* Friends::GetFriend(const std::string& userId) const {
    for (const Profile& entry : _friends) {
        if (entry->UserId == userId) {
            return entry.get();
        }
    }
    return nullptr;
}

// Does not touch _friends: both callers put the friend there first, so a listener already finds
// the entry. The subscription is made with Add and not with the AddLocally of StartUp, because a
// new friend's is not yet held by the backend.
void Friends::OnFriendAddedInvoker(const Profile& profile) {
    OnFriendAdded.Invoke(profile);
    if (Subscriptions* subscriptions = gameObject().GetComponent<Subscriptions>()) {
        subscriptions->Add(OwnUserId(), PlayerStatus, profile->UserId);
    }
}

// A friend already in the list is not entered twice, but the event and the subscription follow all
// the same. A null profile is ignored.
void Friends::AddAcceptedFriend(const Profile& profile) {
    if (!profile) {
        return;
    }
    if (std::none_of(_friends.begin(), _friends.end(),
                     [&](const Profile& entry) { return StringExtensions::strcmpic(entry->UserId, profile->UserId); })) {
        _friends.push_back(profile);
    }
    OnFriendAddedInvoker(profile);
}

// Announces the removal and ends the status subscription, but leaves the entry in _friends; taking
// it out is up to the caller.
void Friends::OnFriendRemovedInvoker(const Profile& profile, WhoBrokeFriendship who) {
    OnFriendRemoved.Invoke(profile, who);
    if (Subscriptions* subscriptions = gameObject().GetComponent<Subscriptions>()) {
        subscriptions->Remove(OwnUserId(), PlayerStatus, profile->UserId);
    }
}

// Works from the lists held in memory, so it reaches only friends and requests loaded so far. The
// ids are gathered before anything is sent, and an empty list sends no request. The lists
// themselves are not cleared here.
void Friends::ResetFriends() {
    Service* service = LiveService();
    if (!service) {
        return;
    }
    std::vector<std::string> friendIds;
    for (const Profile& entry : _friends) {
        friendIds.push_back(entry->UserId);
    }
    std::vector<std::string> requestIds;
    for (const Profile& entry : _requests) {
        requestIds.push_back(entry->UserId);
    }
    service->RemoveFriends(friendIds, nullptr);
    service->DeclineInvites(requestIds, nullptr);
}

// Replaces {0} by the first two letters of the language in lower case and {1} by the escaped user
// id. The format "x/{0}?i={1}" with "EN-us" and "a/b" gives "x/en?i=a%2Fb". A placeholder may
// occur several times or not at all, and inserted text is not scanned again.
std::string Friends::FormatInviteLink(std::string_view format, std::string_view language, std::string_view userId) {
    std::string code(language.substr(0, 2));
    // The parameter is an unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string id = ParameterizedUrlBuilder::EscapeDataString(userId);
    std::string link;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format.substr(i).starts_with("{0}")) {
            link += code;
            // Together with the loop's own step this passes the three characters of the
            // placeholder.
            i += 2;
        } else if (format.substr(i).starts_with("{1}")) {
            link += id;
            i += 2;
        } else {
            link += format[i];
        }
    }
    return link;
}

// Empty as long as the balance data has no services entry.
std::string Friends::GetCorrectLink() const {
    std::shared_ptr<DataContainers::ServicesData> services = BalanceRegistryData::ServicesData();
    return services ? FormatInviteLink(services->InviteLinkProd, Localization::SelectedLanguage(), OwnUserId())
                    : std::string();
}

// A failed reset leaves the friends and the requests alone.
void Friends::OnProgressReset(bool success, std::shared_ptr<ProfileModel>, DateTime) {
    if (success) {
        ResetFriends();
    }
}

void Friends::Share() {
    OnApplicationShared.Invoke();
}

// The last argument is true only here; AcceptFriendship and DeclineFriendship pass false, so a
// listener can tell an invite link from an answered request.
void Friends::AcceptInviteSharelink(const std::string& friendId) {
    FriendInviteAcceptHandler.Invoke(friendId, true, true);
}

// Takes the pushes that the friend service passes on and brings the lists and the events up to
// date. The id is that of the other player.
void Friends::OnFriendshipStatusChanged(const std::string& playerId, FriendshipStatusChangeType status) {
    switch (status) {
    case FriendshipStatusChangeType::RequestExpired:
        // The push does not say whose request expired. If the other player's request is held here,
        // it is removed; otherwise it must have been this player's own, which is reported like a
        // declined one.
        if (ThisPlayerHasAlreadySentRequest(playerId)) {
            DeleteTheirInvitation(playerId);
        } else {
            OnMyRequestDeclined.Invoke(playerId);
        }
        return;
    case FriendshipStatusChangeType::RequestDeclined:
        OnMyRequestDeclined.Invoke(playerId);
        return;
    case FriendshipStatusChangeType::FriendRemoved:
        for (std::size_t i = _friends.size(); i > 0; --i) {
            if (StringExtensions::strcmpic(_friends[i - 1]->UserId, playerId)) {
                const Profile entry = _friends[i - 1];
                // Announced before the erase, so GetFriend can still find the friend while the
                // listeners run.
                OnFriendRemovedInvoker(entry, WhoBrokeFriendship::ByThem);
                _friends.erase(_friends.begin() + static_cast<std::ptrdiff_t>(i - 1));
                return;
            }
        }
        return;
    // The push carries only an id, while the lists hold profiles. Both cases therefore fetch the
    // profile first and differ in the list and the event that follow.
    case FriendshipStatusChangeType::RequestAdded:
    case FriendshipStatusChangeType::FriendAdded: {
        const bool request = status == FriendshipStatusChangeType::RequestAdded;
        if (request) {
            OnMyRequestAccepted.Invoke(playerId);
        }
        ProfileService* profiles = Profiles();
        if (!profiles) {
            return;
        }
        profiles->GetShortProfiles(
            {playerId}, [this, alive = _alive, request](bool found, const IProfileService::ShortProfileList& list) {
                // If the profile cannot be had, neither list changes. The null test has to come
                // before the list is asked whether it is empty.
                if (!*alive || !found || !list || list->empty()) {
                    return;
                }
                const Profile& profile = list->front();
                if (request) {
                    _requests.push_back(profile);
                    FriendInvitationAdded.Invoke(profile, "");
                } else {
                    _friends.push_back(profile);
                    OnFriendAddedInvoker(profile);
                }
            });
        return;
    }
    // The friend service drops unknown statuses before it raises the event; the case keeps the
    // switch complete.
    case FriendshipStatusChangeType::Unknown:
        return;
    }
}

// ---- invite links ----

void InviteFriendSharelink::AddComponent(Engine::GameObject& root) {
    root.AddComponent<InviteFriendSharelink>();
}

// The menu check is filled in only if none was set before, so a caller can supply another one
// ahead of Start.
void InviteFriendSharelink::Start() {
    if (!IsInMainMenu) {
        IsInMainMenu = [] {
            ApplicationStageController* stages = ApplicationStageController::Current();
            return stages && stages->Stage() == ApplicationStage::MainMenu;
        };
    }
    StartCoroutine(WaitForMainMenu());
}

// _inMenu is set before the checks and stays set, which lets later focus changes look at the
// opening link. The attribution is looked at only this once.
Engine::Task<> InviteFriendSharelink::WaitForMainMenu() {
    Engine::WaitUntil inMenu([this] { return IsInMainMenu(); });
    co_await inMenu;
    _inMenu = true;
    CheckAttribution();
    CheckOpeningUrl();
}

// Coming back to the app may bring a new opening link. Before the menu is reached nothing is done,
// as WaitForMainMenu reads the link then.
void InviteFriendSharelink::OnApplicationFocus(bool hasFocus) {
    if (hasFocus && _inMenu) {
        CheckOpeningUrl();
    }
}

void InviteFriendSharelink::CheckAttribution() {
    if (Sdk::InstallAttribution::DeepLinkUrl().empty()) {
        return;
    }
    const Sdk::AttributionRecord attribution = Sdk::InstallAttribution::Attribution();
    // std::all_of is true for an empty range, so an empty label counts as blank just like one of
    // spaces.
    const bool blank = std::all_of(attribution.clickLabel.begin(), attribution.clickLabel.end(),
                                   [](unsigned char c) { return std::isspace(c) != 0; });
    if (attribution.trackerName != "InviteFriends" || blank) {
        return;
    }
    // Labels and links share the _handled list; the prefixes keep a label from being taken for a
    // link of the same text.
    const std::string key = "label:" + attribution.clickLabel;
    if (!Contains(_handled, key)) {
        _handled.push_back(key);
        AddFriend(attribution.clickLabel);
    }
}

void InviteFriendSharelink::CheckOpeningUrl() {
    const std::string url = Sdk::InstallAttribution::OpeningUrl();
    const std::size_t at = url.find("inviteId");
    // A link already handled is passed over, since the same one can be read again on each focus.
    // At position 0 there would be no link in front of the word, so that is not taken either.
    if (at == std::string::npos || at == 0 || Contains(_handled, "url:" + url)) {
        return;
    }
    // Noted before the length check, so a link with too short a code is logged once and not on
    // each focus.
    _handled.push_back("url:" + url);
    // The code is the six characters after "inviteId" and its one separator.
    const std::size_t start = at + 9;
    if (url.size() < start + 6) {
        KLogger::LogWarning("[InviteFriendSharelink] - the invite link's code is shorter than six characters: " + url);
        return;
    }
    AddFriend(url.substr(start, 6));
}

// Asks for the forced add and does not wait for its answer: the event in Friends is raised
// straight after. Either part is left out if its object does not exist.
void InviteFriendSharelink::AddFriend(const std::string& friendId) {
    if (ServiceManager::Instance()) {
        if (auto* service =
                dynamic_cast<Transport::FriendService*>(ServiceManager::GetService<FriendService>().Get())) {
            service->AddFriend(friendId, nullptr);
        }
    }
    if (Friends* friends = Friends::Instance()) {
        friends->AcceptInviteSharelink(friendId);
    }
}

} // namespace VT
