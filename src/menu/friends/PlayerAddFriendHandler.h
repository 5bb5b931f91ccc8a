#pragma once

// The add-friend button of a short player card and of the match results' player bars: sends the shown player a
// friend request, or remembers one to a bot of the match, and shows whether one was sent, can be sent, or is not
// allowed by the player.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "menu/friends/FriendServices.h"
#include "menu/friends/ProfileItems.h"
#include "menu/shell/widgets/InfinityScrollViews.h"

#include <memory>
#include <optional>
#include <string>

namespace Engine {
class Image;
class Sprite;
} // namespace Engine

namespace VT {
class ExtendedButton;
}

namespace VT::MainMenu::Friend {

class IFakeFriendSystem;

class PlayerAddFriendHandler : public Engine::MonoBehaviour {
public:
    Engine::Ref<ExtendedButton> _addFriendRequestButton;
    Engine::Ref<Engine::Image> _addFriendImage;
    std::string _source = "SocialWindow";
    std::shared_ptr<Engine::Sprite> _addFriendSprite, _addFriendSentSprite, _addFriendLockedSprite;
    Engine::Color _disabledColor{1, 1, 1, 1};

    // The friends controller, its requests and the bots' requests the handler works with; the controller's own
    // (Friends::Instance and FakeFriendSystem::Instance, as they are when asked) when none are given.
    void Construct(IFriends& friends, IFriendRequestActions& requests, IFakeFriendSystem* fakeFriends);

    bool IsInvited() const;
    // The card's record, while the handler sits on a card; none on a results bar.
    void SetProfileData(std::optional<InfinityShortProfileData> record) { _profileData = std::move(record); }
    const std::optional<InfinityShortProfileData>& ProfileData() const { return _profileData; }

    void SetProfile(std::shared_ptr<ShortProfileModel> profile);
    void SetEmptyProfile();
    void SetFakeProfile(const std::string& nickname, const std::string& matchId);
    void SetInvited();
    void AddFriendRequest();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Watch(bool watch);
    void Show(bool shown);
    void Interactable(bool value);
    void Icon(const std::shared_ptr<Engine::Sprite>& sprite, bool disabled);
    bool IsFriend(const ShortProfileModel& profile) const;
    bool Shows(const std::string& userId) const { return _profile && _profile->UserId == userId; }
    void InviteAnswered(FriendInviteSentStatus status);
    void ShowWarning(const std::string& key) const;
    IFakeFriendSystem* FakeFriends() const;

    void MyRequestDeclined(const std::string& userId);
    void FriendAdded(const ShortProfile& profile);
    void FriendRemoved(const ShortProfile& profile, WhoBrokeFriendship who);
    void InvitationSent(const std::string& userId, const std::string& source);

    IFriends* _friends = nullptr;
    IFriendRequestActions* _requests = nullptr;
    IFakeFriendSystem* _fakeFriends = nullptr;
    std::unique_ptr<IFriends> _ownFriends;
    std::unique_ptr<IFriendRequestActions> _ownRequests;
    std::optional<InfinityShortProfileData> _profileData;
    std::shared_ptr<ShortProfileModel> _profile;
    bool _isInvited = false;
    bool _watching = false;
    std::string _nickname;
    std::string _matchId;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// Puts the menu's add-friend handler on each match results bar's add-friend button, which hands it the looks the
// results screens set and its clicks.
void InstallResultAddFriendHook();

} // namespace VT::MainMenu::Friend
