#pragma once

// The friend unit's parts that run without its windows: the friend list with statuses, the friend gifts and
// the server gifts, and the activity feed with its requests and quick gifts. Built under the menu's canvas with
// a container of its own below the scene's.

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"
#include "profile/model/ShortProfileModel.h"

namespace Engine {
class GameObject;
}

namespace VT {
class IPlayerService;
class IProfileService;
} // namespace VT

namespace VT::MainMenu {
class ITopSystemAccess;
}

namespace VT::MainMenu::Friend {

class FriendGiftReciever;
class FriendGiftSender;
class FriendOnlineService;
class GiftsManagerModel;
class QuickGiftManagerModel;
class ShareHelper;
class IActivityService;
class IFriends;
class IGlobalGiftService;
class IInboxService;

class FriendsUnitInstaller : public Engine::MonoInstaller {
public:
    // In place of the friends controller, the registry's services and the menu's top ranks, when set.
    IFriends* _friends = nullptr;
    IActivityService* _activityService = nullptr;
    IInboxService* _inboxService = nullptr;
    IGlobalGiftService* _globalGiftService = nullptr;
    IPlayerService* _playerService = nullptr;
    IProfileService* _profileService = nullptr;
    ITopSystemAccess* _topSystemAccess = nullptr;
    Engine::Ref<FriendOnlineService> _friendOnlineService;
    Engine::Ref<FriendGiftSender> _friendGiftSender;
    Engine::Ref<ShareHelper> _shareHelper;
    Engine::Ref<QuickGiftManagerModel> _quickGiftManagerModel;

    void InstallBindings() override;

private:
    ShortProfileModel _nobody;
};

struct FriendTemplates {
    static constexpr const char* ActivityRow = "Prefabs/UI/Friends/ActivityRow";
};

void RegisterFriendTemplates();

// Builds the unit under the menu's canvas. Returns its root ("Friends").
Engine::GameObject& AddFriends(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu::Friend
