#include "menu/friends/FriendsUnit.h"

#include "data/adapter/RegistryDataAdapter.h"
#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/ui/UiChild.h"
#include "menu/friends/FriendGifts.h"
#include "menu/friends/FriendOnlineService.h"
#include "menu/friends/FriendServices.h"
#include "menu/shell/ITopSystemAccess.h"
#include "profile/facade/PlayerClientDataAdapter.h"

namespace VT::MainMenu::Friend {

void FriendsUnitInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    c.Bind<IRegistryDataAdapter>().FromMethod([] { return RegistryDataAdapter::Instance().get(); });
    c.Bind<IPlayerClientDataAdapter>().FromMethod([] { return &PlayerClientDataAdapter::Instance(); });
    if (_friends) {
        c.Bind<IFriends>().FromInstance(*_friends);
    } else {
        c.Bind<IFriends>().To<FriendsControllerAccess>().AsSingle();
    }
    // The registry's services through one access object, unless a stand-in is given for one.
    const bool everyService =
        !_activityService || !_inboxService || !_globalGiftService || !_playerService || !_profileService;
    if (everyService) {
        c.Bind<RegistryServicesAccess>().AsSingle();
    }
    const auto registry = [&c] { return c.Resolve<RegistryServicesAccess>(); };
    if (_activityService) {
        c.Bind<IActivityService>().FromInstance(*_activityService);
    } else {
        c.Bind<IActivityService>().FromMethod([registry] { return registry(); });
    }
    if (_inboxService) {
        c.Bind<IInboxService>().FromInstance(*_inboxService);
    } else {
        c.Bind<IInboxService>().FromMethod([registry] { return registry(); });
    }
    if (_globalGiftService) {
        c.Bind<IGlobalGiftService>().FromInstance(*_globalGiftService);
    } else {
        c.Bind<IGlobalGiftService>().FromMethod([registry] { return registry(); });
    }
    if (_playerService) {
        c.Bind<IPlayerService>().FromInstance(*_playerService);
    } else {
        c.Bind<IPlayerService>().FromMethod([registry] { return registry(); });
    }
    if (_profileService) {
        c.Bind<IProfileService>().FromInstance(*_profileService);
    } else {
        c.Bind<IProfileService>().FromMethod([registry] { return registry(); });
    }
    if (_topSystemAccess) {
        c.Bind<ITopSystemAccess>().FromInstance(*_topSystemAccess);
    }
    if (FriendOnlineService* online = _friendOnlineService.Get()) {
        c.Bind<IFriendOnlineService>().FromInstance(*online);
    }
    if (FriendGiftSender* sender = _friendGiftSender.Get()) {
        c.Bind<IFriendGiftSender>().FromInstance(*sender);
    }
}

Engine::GameObject& AddFriends(Engine::GameObject& menuCanvas) {
    Engine::GameObject& unit = Engine::CreateUIChild(menuCanvas, "Friends");
    auto* installer = unit.AddComponent<FriendsUnitInstaller>();
    installer->_friendOnlineService = unit.AddComponent<FriendOnlineService>();
    // The menu's friend gifts: sending with the daily cooldown, claiming pushed ones, and the server gifts.
    installer->_friendGiftSender = unit.AddComponent<FriendGiftSender>();
    unit.AddComponent<FriendGiftSenderCheat>();
    unit.AddComponent<FriendGiftReciever>();
    unit.AddComponent<GiftsManagerModel>();
    unit.AddComponent<Engine::UnitContext>()->AddInstaller(*installer);
    return unit;
}

} // namespace VT::MainMenu::Friend
