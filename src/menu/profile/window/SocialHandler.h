#pragma once

// The profile window's friend buttons: a request to another player who is no friend, or the removal of a
// friend after a confirmation. The request button's look tells whether a request can go, is pending, or the
// player takes none through the profile.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "menu/services/FriendService.h"

#include <memory>
#include <string>

namespace Engine {
class Button;
class Image;
class Sprite;
} // namespace Engine

namespace VT {
class ProfileModel;
}

namespace VT::MainMenuClasses::View::ProfileWindowClasses {

class ProfileWindow;

class SocialHandler : public Engine::MonoBehaviour {
public:
    static constexpr const char* ToastSource = "SocialWindow";
    static constexpr const char* InviteSource = "Profile";
    static constexpr const char* RemoveDialogType = "RemoveFriend";

    enum class Look { CanAdd, Sent, Locked };

    Engine::Ref<Engine::Button> _addFriendRequestButton;
    Engine::Ref<Engine::Button> _removeFriendRequestButton;
    Engine::Ref<Engine::Image> _addFriendImage;
    std::shared_ptr<Engine::Sprite> _addFriendSprite;
    std::shared_ptr<Engine::Sprite> _addFriendSentSprite;
    std::shared_ptr<Engine::Sprite> _addFriendLockedSprite;
    Engine::Color _disabledColor = Engine::Color::white;

    void AddFriendRequest();
    void RemoveFriendRequest();

    bool RequestSent() const { return _requestSent; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    using SentStatus = Transport::FriendService::FriendInviteSentStatus;

    void OnOpen(const std::string& userId);
    void OnClose();
    void OnOtherPlayerChanged(ProfileWindow* sender, bool oldValue, bool newValue);
    void OnProfileChanged(const std::shared_ptr<ProfileModel>& profile);
    void OnMyRequestDeclined(const std::string& userId);
    void OnInviteSent(SentStatus status);
    void SetLook(Look look);
    void SetLockedSprite();
    void UnsubscribeDeclines();
    Transport::FriendService* Service() const;

    Engine::Ref<ProfileWindow> _profileWindow;
    std::string _userId;
    bool _requestSent = false;
};

} // namespace VT::MainMenuClasses::View::ProfileWindowClasses
