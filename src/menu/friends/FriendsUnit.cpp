#include "menu/friends/FriendsUnit.h"

#include "data/adapter/RegistryDataAdapter.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/cards/views/ItemBinders.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/friends/ActivityFeed.h"
#include "menu/friends/ActivityFeedList.h"
#include "menu/friends/CollectAllButton.h"
#include "menu/friends/FakeFriendSystem.h"
#include "menu/friends/FriendGifts.h"
#include "menu/friends/FriendOnlineService.h"
#include "menu/friends/FriendRequests.h"
#include "menu/friends/FriendServices.h"
#include "menu/friends/QuickGifts.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/ITopSystemAccess.h"
#include "menu/shell/home/ItemPresenter.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "menu/shell/widgets/TimeViews.h"
#include "profile/facade/PlayerClientDataAdapter.h"

namespace VT::MainMenu::Friend {

namespace {

namespace Items = MainMenuClasses::View::BaseItemClasses;

constexpr float RowHeight = 160.0F;
constexpr int RowPool = 8;

Engine::Text* AddText(Engine::GameObject& parent, const std::string& name) {
    return Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
}

// A block's scene events: its content shows and hides with them.
template <class View> Engine::GameObject& AddBlockContent(Engine::GameObject& block, View& view) {
    Engine::GameObject& content = Engine::StretchOverParent(Engine::CreateUIChild(block, "Content"));
    const Engine::Ref<Engine::GameObject> shown = &content;
    view._onShowContent += [shown] {
        if (Engine::GameObject* live = shown.Get()) {
            live->SetActive(true);
        }
    };
    view._onHideContent += [shown] {
        if (Engine::GameObject* live = shown.Get()) {
            live->SetActive(false);
        }
    };
    content.SetActive(false);
    return content;
}

// One block of a feed row: its handler and view, and the presenter of its player's widgets.
Engine::GameObject& AddBlock(Engine::GameObject& items, const std::string& name) {
    Engine::GameObject& block = Engine::StretchOverParent(Engine::CreateUIChild(items, name));
    block.AddComponent<Shell::ItemPresenter<ShortProfileModel>>();
    return block;
}

void BuildActivityBlock(Engine::GameObject& items) {
    Engine::GameObject& block = AddBlock(items, "ActivityBlock");
    auto* view = block.AddComponent<ActivityView>();
    block.AddComponent<ActivityHandler>();
    Engine::GameObject& content = AddBlockContent(block, *view);
    view->_avatarImage = Engine::CreateUIChild(content, "Avatar").AddComponent<Engine::Image>();
    view->_nicknameText = AddText(content, "Nickname");
    view->_messageText = AddText(content, "Message");
    Engine::GameObject& card = Engine::CreateUIChild(content, "Card");
    view->_cardIcon = card.AddComponent<Items::ItemDataView>();
    card.AddComponent<Items::CardIconView>()->_icon = Engine::CreateUIChild(card, "Icon").AddComponent<Engine::Image>();
    card.SetActive(false);
    Engine::GameObject& time = Engine::CreateUIChild(content, "Time");
    auto* age = time.AddComponent<TimeSpanTextView>();
    age->_timeText = time.AddComponent<Engine::Text>();
    view->_timeSpanTextView = age;
}

void BuildGiftBlock(Engine::GameObject& items) {
    Engine::GameObject& block = AddBlock(items, "GiftBlock");
    auto* view = block.AddComponent<QuickGiftView>();
    block.AddComponent<QuickGiftHandler>();
    Engine::GameObject& content = AddBlockContent(block, *view);
    view->_messageText = AddText(content, "Message");
    Engine::GameObject& time = Engine::CreateUIChild(content, "Time");
    auto* age = time.AddComponent<TimeSpanTextView>();
    age->_timeText = time.AddComponent<Engine::Text>();
    view->_timeSpanTextView = age;
    Engine::GameObject& claim = Engine::CreateUIChild(content, "Claim");
    claim.AddComponent<Engine::Image>();
    auto* button = claim.AddComponent<Engine::Button>();
    button->onClick().AddListener([view = Engine::Ref<QuickGiftView>(view)] {
        if (QuickGiftView* live = view.Get()) {
            live->ClaimClicked();
        }
    });
    view->_claimButton = button;
}

void BuildInviteBlock(Engine::GameObject& items) {
    Engine::GameObject& block = AddBlock(items, "InviteBlock");
    auto* view = block.AddComponent<InviteView>();
    block.AddComponent<InviteHandler>();
    Engine::GameObject& content = AddBlockContent(block, *view);
    AddText(content, "Caption")->setText("UI_SOCIAL_FRIENDS_REQUEST_TXT_TITLE");
}

// A feed row: the blocks of its kinds over one group, the loading block over another.
void BuildActivityRow(Engine::GameObject& row) {
    Engine::RectOf(row).setSizeDelta({900.0F, RowHeight});
    auto* view = row.AddComponent<ActivityItemView>();
    row.AddComponent<ActivityItemPresenter>();
    Engine::GameObject& items = Engine::StretchOverParent(Engine::CreateUIChild(row, "Items"));
    view->_activityCanvasGroup = items.AddComponent<Engine::CanvasGroup>();
    BuildActivityBlock(items);
    BuildGiftBlock(items);
    BuildInviteBlock(items);
    Engine::GameObject& loading = Engine::StretchOverParent(Engine::CreateUIChild(row, "Loading"));
    view->_loadingCanvasGroup = loading.AddComponent<Engine::CanvasGroup>();
    Engine::GameObject& spinner = Engine::CreateUIChild(loading, "Spinner");
    spinner.AddComponent<Engine::Image>();
    auto* animation = spinner.AddComponent<Shell::LoadingAnimation>();
    animation->_loadingImage = &Engine::RectOf(spinner);
    view->_loadingAnimation = animation;
}

// The feed: its sources, the presenter that merges them, its view with the spinner, and the recycled list.
QuickGiftManagerModel& AddActivityFeed(Engine::GameObject& unit) {
    Engine::GameObject& feed = Engine::StretchOverParent(Engine::CreateUIChild(unit, "ActivityFeed"));
    // The sources in their fetch order: achievements, quick gifts, friend requests.
    feed.AddComponent<ActivityFetchModel>();
    feed.AddComponent<ActivityFetchPresenter>();
    auto* gifts = feed.AddComponent<QuickGiftManagerModel>();
    feed.AddComponent<QuickGiftFetchPresenter>();
    feed.AddComponent<InviteFetchModel>();
    feed.AddComponent<InviteFetchPresenter>();
    auto* view = feed.AddComponent<ActivityFeedView>();
    feed.AddComponent<ActivityFeedPresenter>();
    Engine::GameObject& list = Engine::StretchOverParent(Engine::CreateUIChild(feed, "Activities"));
    view->_activitiesCanvasGroup = list.AddComponent<Engine::CanvasGroup>();
    auto* scroll = list.AddComponent<ScrollRectEx>();
    scroll->setHorizontal(false);
    Engine::GameObject& viewport = Engine::StretchOverParent(Engine::CreateUIChild(list, "Viewport"));
    scroll->setViewport(&Engine::RectOf(viewport));
    Engine::GameObject& content = Engine::CreateUIChild(viewport, "Content");
    scroll->setContent(&Engine::RectOf(content));
    auto* rows = list.AddComponent<ActivityScrollView>();
    rows->_rowTemplate = FriendTemplates::ActivityRow;
    rows->setPoolSize(RowPool);
    rows->setRowSize(RowHeight);
    list.AddComponent<ActivityScrollPresenter>();
    Engine::GameObject& spinner = Engine::CreateUIChild(feed, "Loading");
    spinner.AddComponent<Engine::Image>();
    auto* loading = spinner.AddComponent<Shell::LoadingAnimation>();
    loading->_loadingImage = &Engine::RectOf(spinner);
    view->_loadingAnimation = loading;
    return *gifts;
}

// The collect-all button: every ungifted friend gets a quick gift, then every received one is claimed.
void AddCollectAllButton(Engine::GameObject& unit) {
    Engine::GameObject& object = Engine::CreateUIChild(unit, "CollectAllButton");
    object.AddComponent<Engine::Image>();
    auto* button = object.AddComponent<Engine::Button>();
    auto* view = object.AddComponent<CollectAllButtonView>();
    view->_button = button;
    view->_disabledImage = Engine::CreateUIChild(object, "Disabled").AddComponent<Engine::Image>();
    button->onClick().AddListener([view = Engine::Ref<CollectAllButtonView>(view)] {
        if (CollectAllButtonView* live = view.Get()) {
            live->Clicked();
        }
    });
    object.AddComponent<CollectAllButtonPresenter>();
}

} // namespace

void RegisterFriendTemplates() {
    Engine::ObjectTemplates::Register(FriendTemplates::ActivityRow, [](Engine::GameObject& root) {
        if (!root.GetComponent<Engine::RectTransform>()) {
            root.AddComponent<Engine::RectTransform>();
        }
        BuildActivityRow(root);
    });
}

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
    if (ShareHelper* share = _shareHelper.Get()) {
        c.Bind<IShareHelper>().FromInstance(*share);
    }
    if (FriendGiftSender* sender = _friendGiftSender.Get()) {
        c.Bind<IFriendGiftSender>().FromInstance(*sender);
    }
    c.Bind<IFakeFriendSystem>().FromMethod([] { return FakeFriendSystem::Instance(); });
    // The feed's parts find each other on their objects; the rows' parts on theirs.
    c.Bind<IActivityFetchModel>().To<ActivityFetchModel>().FromComponentOnAsker();
    c.Bind<IActivityFeedView>().To<ActivityFeedView>().FromComponentOnAsker();
    c.Bind<IFetchPresenter>().FromComponentsOnAsker();
    c.Bind<IActivityScrollPresenter>().To<ActivityScrollPresenter>().FromComponentInChildren();
    c.Bind<IActivityScrollView>().To<ActivityScrollView>().FromComponentOnAsker();
    c.Bind<IActivityItemView>().To<ActivityItemView>().FromComponentOnAsker();
    c.Bind<IActivityView>().To<ActivityView>().FromComponentOnAsker();
    c.Bind<IInviteFetchModel>().To<InviteFetchModel>().FromComponentOnAsker();
    c.Bind<IInviteView>().To<InviteView>().FromComponentOnAsker();
    if (QuickGiftManagerModel* gifts = _quickGiftManagerModel.Get()) {
        c.Bind<IQuickGiftManagerModel>().FromInstance(*gifts);
    }
    c.Bind<IQuickGiftView>().To<QuickGiftView>().FromComponentOnAsker();
    c.Bind<ICollectAllButtonView>().To<CollectAllButtonView>().FromComponentOnAsker();
    c.Bind<ShortProfilePresenter>().To<Shell::ItemPresenter<ShortProfileModel>>().FromComponentOnAsker();
    // The rows' player presenters start with nobody: each row gets its player as it is bound.
    c.Bind<ShortProfileModel>().FromInstance(_nobody);
}

Engine::GameObject& AddFriends(Engine::GameObject& menuCanvas) {
    RegisterFriendTemplates();
    Engine::GameObject& unit = Engine::StretchOverParent(Engine::CreateUIChild(menuCanvas, "Friends"));
    // The feed and the collect-all button run before any window shows them: unseen, they let touches through to
    // the menu beneath.
    auto* unseen = unit.AddComponent<Engine::CanvasGroup>();
    unseen->setAlpha(0.0F);
    unseen->setInteractable(false);
    unseen->setBlocksRaycasts(false);
    auto* installer = unit.AddComponent<FriendsUnitInstaller>();
    installer->_friendOnlineService = unit.AddComponent<FriendOnlineService>();
    // The menu's friend gifts: sending with the daily cooldown, claiming pushed ones, and the server gifts.
    installer->_friendGiftSender = unit.AddComponent<FriendGiftSender>();
    unit.AddComponent<FriendGiftSenderCheat>();
    unit.AddComponent<FriendGiftReciever>();
    unit.AddComponent<GiftsManagerModel>();
    installer->_quickGiftManagerModel = &AddActivityFeed(unit);
    AddCollectAllButton(unit);
    // Friend requests to the bots of a match, remembered on the device.
    unit.AddComponent<FakeFriendSystem>();
    // The friends window's invite-link sharing.
    installer->_shareHelper = unit.AddComponent<ShareHelper>();
    unit.AddComponent<Engine::UnitContext>()->AddInstaller(*installer);
    return unit;
}

} // namespace VT::MainMenu::Friend
