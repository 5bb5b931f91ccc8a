#pragma once

// A row of the older social window's player lists: avatar, nickname, clan, level, rating, a status dot and line,
// and up to four buttons. An offline player's row asks for a fresh profile to tell how long ago they were seen.

#include "core/observables/ReadOnlyObservable.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "menu/friends/ProfileItems.h"
#include "menu/shell/home/MenuUnits.h"
#include "menu/shell/widgets/InfinityScrollViews.h"
#include "profile/service/IProfileService.h"

#include <cstdint>
#include <memory>

namespace Engine {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace VT {
class TimeSpanTextView;
namespace DataContainers {
class FriendItemViewData;
}
} // namespace VT

namespace VT::MainMenu::Friend {

class FriendItem : public InfinityItemToShortProfileData, public Engine::IInjectable {
    VT_INJECTABLE(FriendItem);

public:
    enum class Type : std::int32_t { NoButtons = 0, Request = 1, Friend = 2, Search = 3 };

    Engine::Ref<Engine::Image> _avatarImage;
    Engine::Ref<Engine::Text> _nicknameText;
    Engine::Ref<Engine::Text> _guildText;
    Engine::Ref<Engine::Text> _lastSeenText;
    Engine::Ref<Engine::Text> _levelText;
    Engine::Ref<Engine::Text> _inviteText;
    // The rating panel, a Shell::IRatingOverride.
    Engine::Ref<Engine::MonoBehaviour> _rating;
    Engine::Ref<Engine::RectTransform> _contextMenuAnchor;
    Engine::Ref<Engine::Button> _itemButton;
    Engine::Ref<Engine::Button> _sendInviteButton;
    Engine::Ref<Engine::Button> _removeFriendButton;
    Engine::Ref<Engine::Button> _acceptInviteButton;
    Engine::Ref<Engine::Button> _declineInviteButton;
    Engine::Ref<Engine::Image> _statusImage;
    Engine::Ref<Engine::Image> _backgroundText;
    Engine::Ref<TimeSpanTextView> _timeView;
    std::shared_ptr<const DataContainers::FriendItemViewData> _friendItemViewData;

    Engine::Event<void(FriendItem&)> OnItemPressed;
    Engine::Event<void(FriendItem&)> OnSendInviteButtonPressed;
    Engine::Event<void(FriendItem&)> OnRemoveFriendButtonPressed;
    Engine::Event<void(FriendItem&)> OnAcceptInviteButtonPressed;
    Engine::Event<void(FriendItem&)> OnDeclineInviteButtonPressed;

    void Construct(IProfileService& profileService, Shell::IProfileWindowManager& profileWindowManager,
                   IFriendRequestActions& friends) {
        _profileService = &profileService;
        _profileWindowManager = &profileWindowManager;
        _friends = &friends;
    }

    void Reload(List& list, int index, const InfinityShortProfileData* data) override;
    // Statuses above PlayingTeam are only stored.
    void SetStatus(DataContainers::PlayerStatus status) override;

    Type BtnType() const { return _type; }
    void BtnType(Type value);
    void RequestSent(bool value);
    void ItemInteractable(bool value);
    void RequestButtonsInteractable(bool value);
    Engine::RectTransform* ContextMenuAnchor() const { return _contextMenuAnchor.Get(); }
    ReadOnlyObservable<std::shared_ptr<ShortProfileModel>>& Profile() { return _profile; }
    void DeclineClickHandler();
    // The row button: the shown player's profile, unless the row has no buttons.
    void ItemClicked();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ProfileChangedHandler(std::shared_ptr<ShortProfileModel> oldValue, std::shared_ptr<ShortProfileModel> newValue);
    void FetchProfile();

    IProfileService* _profileService = nullptr;
    Shell::IProfileWindowManager* _profileWindowManager = nullptr;
    IFriendRequestActions* _friends = nullptr;
    ObservedObject<std::shared_ptr<ShortProfileModel>> _profile{nullptr};
    Type _type = Type::NoButtons;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace VT::MainMenu::Friend
