#pragma once

#include "core/lifetime/MonoSingleton.h"
#include "core/util/DateTime.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "menu/services/FriendService.h"
#include "profile/model/ShortProfileModel.h"
#include "sdk/signin/SignIn.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
}

namespace VT {

class ProfileModel;
class ProfileService;
class ServiceManager;

enum class WhoBrokeFriendship : std::int32_t { ByMe = 0, ByThem = 1 };
VT_ENUM(WhoBrokeFriendship, ByMe, ByThem);

// The menu's one source of truth about the player's game friends and the friend requests sent to the player:
// filled from the friend service and the players' short profiles, kept current by the friendship push, with
// events for the screens that show them; a reset of the player's progress removes them on the backend. On the
// application object of the client.
class Friends : public MonoSingleton<Friends> {
    VT_REFLECTABLE(Friends);

public:
    using Profile = std::shared_ptr<ShortProfileModel>;
    using Service = Transport::FriendService;

    // Adds the controller to the application object.
    static void AddComponent(Engine::GameObject& root);

    // In arrival order.
    const std::vector<Profile>& FriendsList() const { return _friends; }
    const std::vector<Profile>& TheirFriendshipRequests() const { return _requests; }
    // The player's social-network friends who play, by their network user.
    const std::map<Sdk::UserData, Profile>& FacebookFriends() const { return _facebookFriends; }
    std::size_t GameFriendsCount() const { return _friends.size(); }
    std::size_t FacebookFriendsCount() const { return _facebookFriends.size(); }
    // The player last signed in with the social network.
    bool EligibleToGetFacebookFriends() const;
    // A social-network friend of that user id, letter case ignored.
    bool IsFacebookFriend(const std::string& userId) const;
    bool LoadingFriends() const { return _loadingFriends; }
    bool LoadingFriendRequests() const { return _loadingRequests; }

    Engine::Event<void(const Profile& profile)> OnFriendAdded;
    Engine::Event<void(const Profile& profile, WhoBrokeFriendship who)> OnFriendRemoved;
    Engine::Event<void(const std::vector<Profile>& friends)> OnFriendListReceived;
    // The social-network friends were refreshed or cleared, or their fetch ended without a result.
    Engine::Event<void()> OnFacebookFriendsReceived;
    Engine::Event<void(const std::string& userId)> OnMyRequestDeclined;
    Engine::Event<void(const std::string& userId)> OnMyRequestAccepted;
    Engine::Event<void(const std::string& userId, const std::string& source)> OnInvitationSent;
    Engine::Event<void(const std::string& userId, bool isAccepted, bool sharelink)> FriendInviteAcceptHandler;
    Engine::Event<void(const Profile& profile, const std::string& source)> FriendInvitationAdded;
    Engine::Event<void(const std::string& userId, const std::string& source)> FriendInvitationRemoved;

    // A full fetch of the game friends; the callback gets what the friend list answer delivered, before the
    // profiles arrive.
    void GetFriends(Service::FriendsReceived callback = nullptr);
    // A refresh of the social-network friends through their game profiles.
    void GetFacebookFriends();
    // A full fetch of the open requests sent to the player.
    void GetFriendRequests();
    void SendInvite(const std::string& userId, const std::string& source,
                    Service::InviteStatus<Service::FriendInviteSentStatus> callback);
    void AcceptFriendship(const std::string& friendId,
                          Service::InviteStatus<Service::FriendInviteAcceptedStatus> callback);
    void DeclineFriendship(const std::string& friendId, Service::FriendResult callback);
    // Local only: every request of that id (letter case ignored) goes, with its event.
    void DeleteTheirInvitation(const std::string& toDeleteId);
    // Local only: every friend of that id (letter case ignored) leaves the list; no event.
    void RemoveFromFriendsList(const std::string& userId);
    // Exact ids.
    bool ThisPlayerHasAlreadySentRequest(const std::string& userId) const;
    ShortProfileModel* GetFriend(const std::string& userId) const;
    void OnFriendAddedInvoker(const Profile& profile);
    // A request the player accepted: the profile listed (once by user id, letter case ignored), then
    // OnFriendAddedInvoker.
    void AddAcceptedFriend(const Profile& profile);
    void OnFriendRemovedInvoker(const Profile& profile, WhoBrokeFriendship who);
    // Removes every friend and declines every request on the backend; the local lists stay.
    void ResetFriends();
    // The player's invite link: the services data's format with the selected language's first two letters
    // (lower case) and the player's id; empty without the data.
    std::string GetCorrectLink() const;
    // The format's "{0}" and "{1}" filled; the id percent-encoded, so it stays one part of the link.
    static std::string FormatInviteLink(std::string_view format, std::string_view language, std::string_view userId);
    // Raises OnApplicationShared; the share sheet is the caller's.
    void Share();
    Engine::Event<void()> OnApplicationShared;
    // An invite link was taken: raises FriendInviteAcceptHandler (id, true, true).
    void AcceptInviteSharelink(const std::string& friendId);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    Service* LiveService() const;
    void FriendsReceivedHandler(const std::vector<Profile>& profiles);
    void FriendsPendingReceivedHandler(const std::vector<Profile>& profiles);
    void OnFriendshipStatusChanged(const std::string& playerId, FriendshipStatusChangeType status);
    void FacebookLoggedInHandler(bool loggedIn);
    void OnProgressReset(bool success, std::shared_ptr<ProfileModel> model, DateTime createdAt);

    std::vector<Profile> _friends;
    std::vector<Profile> _requests;
    std::map<Sdk::UserData, Profile> _facebookFriends;
    std::shared_ptr<Sdk::Facebook> _facebook;
    bool _loadingFriends = false;
    bool _loadingRequests = false;
    Engine::Ref<ServiceManager> _registry;
    Service* _friendService = nullptr;
    ProfileService* _profileService = nullptr;
    // Answers may come after the controller went.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// Turns an incoming invite into a friendship once the main menu is reached: the install attribution's click
// label when its tracker is "InviteFriends", and the code after "inviteId" in the URL the application was
// opened with, looked at again at each regained focus. Each label and each URL adds its friend once.
class InviteFriendSharelink : public Engine::MonoBehaviour {
public:
    static void AddComponent(Engine::GameObject& root);

    // The application's stage is the main menu; tests stand in for the stage machine.
    std::function<bool()> IsInMainMenu;

protected:
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    Engine::Task<> WaitForMainMenu();
    void CheckAttribution();
    void CheckOpeningUrl();
    void AddFriend(const std::string& friendId);

    bool _inMenu = false;
    std::vector<std::string> _handled;
};

} // namespace VT
