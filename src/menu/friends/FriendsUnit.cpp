#include "menu/friends/FriendsUnit.h"

#include "app/Squad.h"
#include "app/TweenController.h"
#include "app/audio/UISound.h"
#include "core/scene/ExtendedButton.h"
#include "core/util/KLogger.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/localization/LocalizedText.h"
#include "data/meta/FriendGiftBalanceData.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/cards/views/ItemBinders.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/friends/ActivitiesTab.h"
#include "menu/friends/ActivityFeed.h"
#include "menu/friends/ActivityFeedList.h"
#include "menu/friends/CollectAllButton.h"
#include "menu/friends/FakeFriendSystem.h"
#include "menu/friends/FriendGifts.h"
#include "menu/friends/FriendItem.h"
#include "menu/friends/FriendListRow.h"
#include "menu/friends/FriendOnlineService.h"
#include "menu/friends/FriendRequests.h"
#include "menu/friends/FriendSearch.h"
#include "menu/friends/FriendServices.h"
#include "menu/friends/FriendsList.h"
#include "menu/friends/FriendsTab.h"
#include "menu/friends/FriendsWindow.h"
#include "menu/friends/PlayerActivitySender.h"
#include "menu/friends/PlayerCollectGiftButton.h"
#include "menu/friends/ProfileInfoPanel.h"
#include "menu/friends/ProfileItems.h"
#include "menu/friends/QuickGifts.h"
#include "menu/friends/ShortPlayerCard.h"
#include "menu/friends/SquadInvite.h"
#include "menu/friends/TrayNotification.h"
#include "menu/league/play/PlayInterfaces.h"
#include "menu/services/SquadService.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/ITopSystemAccess.h"
#include "menu/shell/WindowAnimators.h"
#include "menu/shell/WindowRegisterUnit.h"
#include "menu/shell/home/HomeScreen.h"
#include "menu/shell/home/HomeScreenTips.h"
#include "menu/shell/home/ItemPresenter.h"
#include "menu/shell/play/PlayViews.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "menu/shell/widgets/TimeViews.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace VT::MainMenu::Friend {

namespace {

namespace Items = MainMenuClasses::View::BaseItemClasses;

constexpr float RowHeight = 160.0F;
constexpr int RowPool = 8;
constexpr float FriendRowHeight = 180.0F;
constexpr int FriendRowPool = 9;
constexpr std::string_view FriendItemViewDataPath = "DataContainers/Application/Friends/FriendItemViewData";
constexpr std::string_view FriendsSearchSettingsPath = "DataContainers/Application/Friends/FriendsSearchSettings";
constexpr float SearchRowHeight = 180.0F;
// The invite window's list always has room for its placeholders.
constexpr int InviteRowPool = static_cast<int>(FriendInviteScrollPresenter::COUNT_WITH_PLACEHOLDERS) + 2;
constexpr int SearchRowPool = 9;

// Answers for the friend search until its window is set on the installer.
class UnbuiltFriendSearchWindow final : public IFriendSearchWindowPresenter {
public:
    void Show() override { KLogger::LogWarning("The friend search window is not built"); }
    void Hide() override {}
};

// A row's top-league place: the place badge, shown for a ranked friend only.
class FriendItemTopRankView : public Engine::MonoBehaviour, public IProfileItemLeagueView {
public:
    Engine::Ref<FriendOnlinePlaceView> _place;
    void SetTopRank(std::int32_t rank) override {
        if (FriendOnlinePlaceView* place = _place.Get()) {
            place->gameObject().SetActive(rank >= 0);
            if (rank >= 0) {
                place->SetPlace(rank);
            }
        }
    }
};

template <class View>
Engine::Button& AddButton(Engine::GameObject& parent, const std::string& name, View& view, void (View::*clicked)()) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    object.AddComponent<Engine::Image>();
    auto* button = object.AddComponent<Engine::Button>();
    button->onClick().AddListener([live = Engine::Ref<View>(&view), clicked] {
        if (View* target = live.Get()) {
            (target->*clicked)();
        }
    });
    return *button;
}

Engine::Text* AddText(Engine::GameObject& parent, const std::string& name) {
    return Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
}

// A label showing the text of a localization key, kept in step with the selected language.
Engine::Text* AddCaption(Engine::GameObject& parent, const std::string& name, const std::string& key) {
    Engine::Text* text = AddText(parent, name);
    text->gameObject().AddComponent<LocalizedText>(key);
    return text;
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

// A player card's avatar, name, level and rating, filled from the card's player.
void AddPlayerLines(Engine::GameObject& card, Engine::GameObject& content, Engine::GameObject& avatar) {
    card.AddComponent<ProfileItemAvatarView>()->_avatarImage = avatar.GetComponent<Engine::Image>();
    card.AddComponent<ProfileItemNicknameView>()->_nicknameText = AddText(content, "Nickname");
    card.AddComponent<ProfileItemLevelView>()->_levelText = AddText(content, "Level");
    card.AddComponent<ProfileItemRatingView>()->_ratingText = AddText(content, "Rating");
}

// One block of a feed row: its handler and view, and the presenter of its player's widgets.
Engine::GameObject& AddBlock(Engine::GameObject& items, const std::string& name) {
    Engine::GameObject& block = Engine::StretchOverParent(Engine::CreateUIChild(items, name));
    block.AddComponent<ProfileItemPresenter>();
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
    AddCaption(content, "Caption", "UI_SOCIAL_FRIENDS_REQUEST_TXT_TITLE");
    // The requester's card: its gifts of the week, its profile behind the avatar, and the answer buttons.
    block.AddComponent<ProfileItemGiftAmountView>()->_text = AddText(content, "GiftsOfTheWeek");
    block.AddComponent<ProfileItemGiftAmountPresenter>();
    auto* open = block.AddComponent<ProfileItemOpenView>();
    Engine::Button& avatar = AddButton(content, "Avatar", *open, &ProfileItemOpenView::OpenClicked);
    AddPlayerLines(block, content, avatar.gameObject());
    block.AddComponent<ProfileItemOpenPresenter>();
    auto* answer = block.AddComponent<ProfileItemInviteView>();
    answer->_acceptButton = &AddButton(content, "Accept", *answer, &ProfileItemInviteView::AcceptClicked);
    answer->_declineButton = &AddButton(content, "Decline", *answer, &ProfileItemInviteView::DeclineClicked);
    block.AddComponent<ProfileItemInviteHandler>();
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

// A vertical recycled list over a scroll rect on the object, its rows made from the template.
template <class Rows>
Rows& AddRecycledRows(Engine::GameObject& list, const char* rowTemplate, int pool, float rowSize) {
    auto* scroll = list.AddComponent<ScrollRectEx>();
    scroll->setHorizontal(false);
    Engine::GameObject& viewport = Engine::StretchOverParent(Engine::CreateUIChild(list, "Viewport"));
    scroll->setViewport(&Engine::RectOf(viewport));
    Engine::GameObject& content = Engine::CreateUIChild(viewport, "Content");
    scroll->setContent(&Engine::RectOf(content));
    auto* rows = list.AddComponent<Rows>();
    rows->_rowTemplate = rowTemplate;
    rows->setPoolSize(pool);
    rows->setRowSize(rowSize);
    return *rows;
}

Shell::LoadingAnimation& AddSpinner(Engine::GameObject& parent) {
    Engine::GameObject& spinner = Engine::CreateUIChild(parent, "Loading");
    spinner.AddComponent<Engine::Image>();
    auto* animation = spinner.AddComponent<Shell::LoadingAnimation>();
    animation->_loadingImage = &Engine::RectOf(spinner);
    return *animation;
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
    AddRecycledRows<ActivityScrollView>(list, FriendTemplates::ActivityRow, RowPool, RowHeight);
    list.AddComponent<ActivityScrollPresenter>();
    view->_loadingAnimation = &AddSpinner(feed);
    return *gifts;
}

std::shared_ptr<const DataContainers::FriendItemViewData> LoadFriendItemViewData() {
    return Engine::Resources::Load<DataContainers::FriendItemViewData>(FriendItemViewDataPath);
}

Engine::Text& AddCardText(Engine::GameObject& card, const char* name) {
    return *Engine::CreateUIChild(card, name).AddComponent<Engine::Text>();
}

TimeSpanTextView& AddCardTime(Engine::GameObject& card, const char* name) {
    Engine::Text& text = AddCardText(card, name);
    auto* time = text.gameObject().AddComponent<TimeSpanTextView>();
    time->_timeText = &text;
    return *time;
}

// A short player card's pieces beside its data holder on the card object.
Card::InfinityShortProfileDataView&
BuildShortPlayerCard(Engine::GameObject& card,
                     const std::shared_ptr<const DataContainers::FriendItemViewData>& viewData) {
    auto* holder = card.AddComponent<Card::InfinityShortProfileDataView>();
    Engine::GameObject& avatar = Engine::CreateUIChild(card, "Avatar");
    card.AddComponent<Card::PlayerAvatar>()->_avatarImage = avatar.AddComponent<Engine::Image>();
    card.AddComponent<Card::PlayerLevel>()->_levelText = &AddCardText(card, "Level");
    card.AddComponent<Card::PlayerRating>()->_ratingText = &AddCardText(card, "Rating");
    auto* status = card.AddComponent<Card::PlayerStatus>();
    TimeSpanTextView& lastSeen = AddCardTime(card, "Status");
    status->_statusText = lastSeen._timeText;
    status->_timeView = &lastSeen;
    status->_friendItemViewData = viewData;
    card.AddComponent<Card::NotificationTime>()->_timeView = &AddCardTime(card, "ActivityTime");
    auto* line = card.AddComponent<Card::NotificationText>();
    line->_textLong = &AddCardText(card, "ActivityLong");
    line->_textShort = &AddCardText(card, "ActivityShort");
    Engine::GameObject& rating = Engine::CreateUIChild(card, "PlayerRating");
    rating.SetActive(false);
    line->_playerRating = &rating;
    card.AddComponent<Card::PlayerButtonsInteractable>();
    return *holder;
}

// A gift row's collect button, over its background, shown only on gift rows.
void AddCollectGiftButton(Engine::GameObject& card) {
    Engine::GameObject& background = Engine::CreateUIChild(card, "CollectGiftBackground");
    background.AddComponent<Engine::Image>();
    Engine::GameObject& object = Engine::CreateUIChild(card, "CollectGift");
    object.AddComponent<Engine::Image>();
    auto* collect = card.AddComponent<PlayerCollectGiftButton>();
    collect->_collectGiftButton = object.AddComponent<ExtendedButton>();
    collect->_collectGiftButtonBG = &background;
}

// A short player card's row, with the collect button of a gift row.
Engine::GameObject& BuildShortProfileRow(Engine::RectTransform& content) {
    Engine::GameObject& row = Engine::CreateUIObject("ShortProfileRow", &content.transform());
    row.AddComponent<InfinityItemToShortProfileData>()->_shortProfileDataView =
        &BuildShortPlayerCard(row, LoadFriendItemViewData());
    AddCollectGiftButton(row);
    return row;
}

// A row of the list tab of players: the player's widgets and rating panel, the status dot and line with the
// last-seen time, and the four buttons. Built asleep: the row wires its buttons as it wakes, when first shown.
Engine::GameObject& BuildFriendListRow(Engine::RectTransform& content, const RatingPanelMaker& ratingPanel) {
    Engine::GameObject& row = Engine::CreateUIObject("FriendListRow", &content.transform());
    row.SetActive(false);
    Engine::RectOf(row).setSizeDelta({900.0F, RowHeight});
    auto* background = row.AddComponent<Engine::Image>();
    auto* button = row.AddComponent<Engine::Button>();
    auto* item = row.AddComponent<FriendItem>();
    item->_friendItemViewData = LoadFriendItemViewData();
    item->_backgroundText = background;
    item->_itemButton = button;
    item->_avatarImage = Engine::CreateUIChild(row, "Avatar").AddComponent<Engine::Image>();
    item->_nicknameText = AddText(row, "Nickname");
    item->_guildText = AddText(row, "Clan");
    item->_levelText = AddText(row, "Level");
    item->_inviteText = AddText(row, "InviteCaption");
    item->_statusImage = Engine::CreateUIChild(row, "Status").AddComponent<Engine::Image>();
    Engine::GameObject& line = Engine::CreateUIChild(row, "StatusLine");
    item->_lastSeenText = line.AddComponent<Engine::Text>();
    auto* time = line.AddComponent<TimeSpanTextView>();
    time->_timeText = item->_lastSeenText;
    item->_timeView = time;
    item->_contextMenuAnchor = &Engine::RectOf(Engine::CreateUIChild(row, "ContextMenuAnchor"));
    const auto action = [&row](const char* name) {
        Engine::GameObject& object = Engine::CreateUIChild(row, name);
        object.AddComponent<Engine::Image>();
        return object.AddComponent<Engine::Button>();
    };
    item->_sendInviteButton = action("SendInvite");
    item->_removeFriendButton = action("RemoveFriend");
    item->_acceptInviteButton = action("AcceptInvite");
    item->_declineInviteButton = action("DeclineInvite");
    if (ratingPanel) {
        item->_rating = &ratingPanel(Engine::CreateUIChild(row, "Rating"));
    }
    return row;
}

// A social tab's parts on its object: the canvas group, spinner and empty placeholder, and the recycled list of
// short profiles whose rows keep their records. Starts hidden, waiting for its opener.
ScrollRectEx&
BuildSocialTab(Engine::GameObject& tab, FriendsTabView& view,
               std::function<Engine::GameObject&(Engine::RectTransform&)> rowFactory = BuildShortProfileRow) {
    view._canvasGroup = tab.AddComponent<Engine::CanvasGroup>();
    Engine::GameObject& list = Engine::StretchOverParent(Engine::CreateUIChild(tab, "Rows"));
    view._itemsHolderCanvasGroup = list.AddComponent<Engine::CanvasGroup>();
    auto* scroll = list.AddComponent<ScrollRectEx>();
    scroll->setHorizontal(false);
    Engine::GameObject& viewport = Engine::StretchOverParent(Engine::CreateUIChild(list, "Viewport"));
    scroll->setViewport(&Engine::RectOf(viewport));
    scroll->setContent(&Engine::RectOf(Engine::CreateUIChild(viewport, "Content")));
    view._scrollRect = scroll;
    auto* rows = list.AddComponent<InfinityShortProfileScrollView>();
    rows->setPoolSize(RowPool);
    rows->setRowSize(RowHeight);
    rows->setRowFactory(std::move(rowFactory));
    view._infinityShortProfileScrollView = rows;
    view._loadingSpinner = &AddSpinner(tab).gameObject();
    view._loadingSpinner->SetActive(false);
    Engine::GameObject& placeholder = Engine::CreateUIChild(tab, "NoFriends");
    placeholder.AddComponent<Engine::Text>();
    placeholder.SetActive(false);
    view._noFriendsPlaceholder = &placeholder;
    view.Hide();
    return *scroll;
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

// A row's league view: the maker's when given, else the top-league place badge, hidden until the row has a ranked
// player.
void AddTopRank(Engine::GameObject& row, const std::shared_ptr<const DataContainers::FriendItemViewData>& viewData,
                const LeagueViewMaker& leagueView) {
    if (leagueView) {
        leagueView(row);
        return;
    }
    Engine::GameObject& placeObject = Engine::CreateUIChild(row, "TopRank");
    auto* place = placeObject.AddComponent<FriendOnlinePlaceView>();
    place->_placeIcon = Engine::CreateUIChild(placeObject, "Icon").AddComponent<Engine::Image>();
    place->_placeText = AddText(placeObject, "Place");
    place->_friendItemDataView = viewData;
    placeObject.SetActive(false);
    row.AddComponent<FriendItemTopRankView>()->_place = place;
}

// A friends-list row: the friend's widgets, the status or last-seen line, the Facebook name, the squad invite and
// recommend buttons and the action button, each part on the row's object so the row's container finds it.
void BuildFriendRow(Engine::GameObject& row, const LeagueViewMaker& leagueView) {
    Engine::RectOf(row).setSizeDelta({900.0F, FriendRowHeight});
    const auto viewData = Engine::Resources::Load<DataContainers::FriendItemViewData>(FriendItemViewDataPath);
    row.AddComponent<ProfileItemPresenter>();
    AddTopRank(row, viewData, leagueView);
    auto* status = row.AddComponent<FriendItemStatusView>();
    status->_statusText = AddText(row, "Status");
    status->_friendItemViewData = viewData;
    auto* lastSeen = row.AddComponent<FriendItemLastSeenView>();
    lastSeen->_timeText = AddText(row, "LastSeen");
    lastSeen->_friendItemViewData = viewData;
    auto* facebook = row.AddComponent<FriendItemFacebookView>();
    Engine::GameObject& icon = Engine::CreateUIChild(row, "FacebookIcon");
    icon.AddComponent<Engine::Image>();
    icon.SetActive(false);
    facebook->_icon = &icon;
    facebook->_nameText = AddText(row, "FacebookName");
    auto* invite = row.AddComponent<FriendItemSquadInviteView>();
    invite->_inviteButton = &AddButton(row, "SquadInvite", *invite, &FriendItemSquadInviteView::InviteClicked);
    invite->_recommendButton = &AddButton(row, "SquadRecommend", *invite, &FriendItemSquadInviteView::RecommendClicked);
    auto* button = row.AddComponent<FriendItemButtonView>();
    button->_button = &AddButton(row, "Action", *button, &FriendItemButtonView::ButtonClicked);
    Engine::GameObject& action = button->_button->gameObject();
    Engine::GameObject& inviteGroup = Engine::CreateUIChild(action, "Invite");
    button->_inviteGroup = &inviteGroup;
    button->_inviteToSquadImage = inviteGroup.AddComponent<Engine::Image>();
    Engine::GameObject& giftGroup = Engine::CreateUIChild(action, "Gift");
    button->_giftGroup = &giftGroup;
    button->_giftBgImage = giftGroup.AddComponent<Engine::Image>();
    button->_giftIconImage = Engine::CreateUIChild(giftGroup, "Icon").AddComponent<Engine::Image>();
    Engine::GameObject& checkmark = Engine::CreateUIChild(giftGroup, "Checkmark");
    checkmark.AddComponent<Engine::Image>();
    checkmark.SetActive(false);
    button->_checkmark = &checkmark;
    button->_disabledColor = Engine::Color32{128, 128, 128, 255};
    AddButton(row, "Avatar", *button, &FriendItemButtonView::AvatarClicked);
    // The record handlers, in the order the row's item presenter hands them the record.
    row.AddComponent<FriendItemStatusPresenter>();
    row.AddComponent<FriendItemFacebookPresenter>();
    row.AddComponent<FriendItemSquadInvitePresenter>();
    row.AddComponent<Shell::ItemPresenter<FriendData>>();
    row.AddComponent<FriendItemButtonPresenter>();
    row.AddComponent<FriendOnlineItemPresenter>();
    // Each row its own container: the container that makes the row sets it up as the row's parent.
    row.AddComponent<Engine::UnitContext>()->AddInstaller(*row.AddComponent<FriendItemInstaller>());
}

// The friends list: the recycled rows under a scroll rect, the all-friends title in the gap after the online
// section, the spinner and the no-friends panel.
void AddFriendsList(Engine::GameObject& window, FriendOnlineCountView& counter) {
    Engine::GameObject& list = Engine::StretchOverParent(Engine::CreateUIChild(window, "FriendsList"));
    auto* rows =
        &AddRecycledRows<FriendOnlineScrollView>(list, FriendTemplates::FriendRow, FriendRowPool, FriendRowHeight);
    Engine::GameObject& content = rows->scrollRect()->content()->gameObject();
    Engine::Text* title = AddCaption(content, "AllFriendsTitle", "UI_SOCIAL_FRIENDS_TABFRIENDS");
    title->gameObject().SetActive(false);
    rows->_allFriendsTitle = &Engine::RectOf(title->gameObject());
    Engine::GameObject& spinner = AddSpinner(list).gameObject();
    spinner.SetActive(false);
    rows->_loadingSpinner = &spinner;
    Engine::GameObject& none = Engine::CreateUIChild(list, "NoFriends");
    AddCaption(none, "Caption", "UI_SOCIAL_FRIENDS_TABFRIENDS");
    none.SetActive(false);
    rows->_noFriendsContent = &none;
    rows->OnScrollViewUpdated += [live = Engine::Ref<FriendOnlineCountView>(&counter)] {
        if (FriendOnlineCountView* view = live.Get()) {
            view->ScrollViewUpdatedHandler();
        }
    };
}

// A window over the unit, unseen and letting touches through until shown, yet live, so its lists keep current.
std::pair<Engine::GameObject&, Engine::CanvasGroup*> AddLiveWindow(Engine::GameObject& unit, const std::string& name) {
    Engine::GameObject& window = Engine::StretchOverParent(Engine::CreateUIChild(unit, name));
    auto* group = window.AddComponent<Engine::CanvasGroup>();
    group->setAlpha(0.0F);
    group->setInteractable(false);
    group->setBlocksRaycasts(false);
    return {window, group};
}

// The window: hidden until shown, yet live, so the list and the feed keep themselves current behind it.
// The player's own panel: nickname, avatar, level and the experience bar with its figures.
void AddProfileInfoPanel(Engine::GameObject& window) {
    Engine::GameObject& panel = Engine::CreateUIChild(window, "ProfileInfoPanel");
    auto* view = panel.AddComponent<ProfileInfoPanelView>();
    view->_avatarImage = Engine::CreateUIChild(panel, "Avatar").AddComponent<Engine::Image>();
    view->_nicknameText = AddText(panel, "Nickname");
    view->_levelText = AddText(panel, "Level");
    Engine::GameObject& bar = Engine::CreateUIChild(panel, "Experience");
    auto* fill = bar.AddComponent<Engine::Image>();
    fill->setType(Engine::Image::Type::Filled);
    fill->setFillMethod(Engine::Image::FillMethod::Horizontal);
    view->_experienceProgressImage = fill;
    view->_experienceText = AddText(bar, "Figures");
    panel.AddComponent<ProfileInfoPanelModel>();
    panel.AddComponent<ProfileInfoPanelPresenter>();
}

FriendsWindowPresenter& AddFriendsWindow(Engine::GameObject& unit) {
    auto [window, group] = AddLiveWindow(unit, "FriendsWindow");
    window.AddComponent<Shell::FullScreenWindowAnimator>()->_window = group;
    auto* view = window.AddComponent<FriendsWindowView>();
    auto* presenter = window.AddComponent<FriendsWindowPresenter>();
    window.AddComponent<FriendOnlineListModel>();
    auto* counter = window.AddComponent<FriendOnlineCountView>();
    counter->_text = AddText(window, "FriendsTab");
    window.AddComponent<FriendOnlineListPresenter>();
    AddButton(window, "Close", *view, &FriendsWindowView::CloseClicked);
    AddButton(window, "Search", *view, &FriendsWindowView::FriendSearchClicked);
    AddButton(window, "InviteFriends", *view, &FriendsWindowView::InviteFriendsClicked);
    AddProfileInfoPanel(window);
    AddFriendsList(window, *counter);
    return *presenter;
}

// A card's add-friend button: its pictures by state, the request's model and presenter, all on the card's object
// so its item presenter hands them the player.
void AddFriendInviteItem(Engine::GameObject& card, const std::string& source) {
    auto* view = card.AddComponent<ProfileItemFriendInviteView>();
    Engine::Button& button = AddButton(card, "AddFriend", *view, &ProfileItemFriendInviteView::InviteClicked);
    const auto picture = [&button](const char* name) {
        Engine::GameObject& object = Engine::CreateUIChild(button.gameObject(), name);
        object.AddComponent<Engine::Image>();
        object.SetActive(false);
        return &object;
    };
    view->_inviteButton = &button;
    view->_cannotInvite = picture("CannotInvite");
    view->_canInvite = picture("CanInvite");
    view->_inviteSent = picture("InviteSent");
    card.AddComponent<ProfileItemFriendInviteModel>();
    card.AddComponent<ProfileItemFriendInvitePresenter>()->_source = source;
}

// A search result row: the player's card with its place badge and add-friend button over one group, the
// spinner of a loading row over another.
void BuildSearchRow(Engine::GameObject& row, const LeagueViewMaker& leagueView) {
    Engine::RectOf(row).setSizeDelta({900.0F, SearchRowHeight});
    auto* view = row.AddComponent<FriendSearchItemView>();
    Engine::GameObject& profile = Engine::StretchOverParent(Engine::CreateUIChild(row, "Profile"));
    view->_profileGroup = profile.AddComponent<Engine::CanvasGroup>();
    Engine::GameObject& loading = Engine::StretchOverParent(Engine::CreateUIChild(row, "Loading"));
    view->_loadingGroup = loading.AddComponent<Engine::CanvasGroup>();
    view->_loadingAnimation = &AddSpinner(loading);
    AddTopRank(row, Engine::Resources::Load<DataContainers::FriendItemViewData>(FriendItemViewDataPath), leagueView);
    AddFriendInviteItem(row, "FriendSearch");
    auto* open = row.AddComponent<ProfileItemOpenView>();
    Engine::Button& avatar = AddButton(profile, "Avatar", *open, &ProfileItemOpenView::OpenClicked);
    row.AddComponent<ProfileItemOpenPresenter>();
    AddPlayerLines(row, profile, avatar.gameObject());
    // After the card's handlers, so it finds them as it wakes.
    row.AddComponent<ProfileItemPresenter>();
    row.AddComponent<FriendSearchItemPresenter>();
}

// The search window over the friends window: the text field, the rating arrows, the result count and the paged
// result list with its spinner and empty placeholder.
FriendSearchWindowPresenter& AddFriendSearchWindow(Engine::GameObject& unit) {
    auto [window, group] = AddLiveWindow(unit, "FriendSearchWindow");
    window.AddComponent<Shell::FullScreenWindowAnimator>()->_window = group;
    auto* view = window.AddComponent<FriendSearchWindowView>();
    window.AddComponent<FriendSearchWindowModel>()->SetFriendsSearchSettings(
        Engine::Resources::Load<DataContainers::FriendsSearchSettings>(FriendsSearchSettingsPath));
    Engine::GameObject& field = Engine::CreateUIChild(window, "SearchField");
    field.AddComponent<Engine::Image>();
    auto* input = field.AddComponent<Engine::InputField>();
    input->setTextComponent(AddText(field, "Text"));
    input->onValueChanged().AddListener([live = Engine::Ref<FriendSearchWindowView>(view)](const std::string& text) {
        if (FriendSearchWindowView* target = live.Get()) {
            target->TextChanged(text);
        }
    });
    AddButton(window, "Close", *view, &FriendSearchWindowView::CloseClicked);
    AddButton(window, "Search", *view, &FriendSearchWindowView::SearchClicked);
    AddButton(window, "RatingLeft", *view, &FriendSearchWindowView::RatingLeftClicked);
    AddButton(window, "RatingRight", *view, &FriendSearchWindowView::RatingRightClicked);
    view->_ratingText = AddText(window, "Rating");
    view->_resultCountText = AddText(window, "ResultCount");
    Engine::GameObject& list = Engine::StretchOverParent(Engine::CreateUIChild(window, "Results"));
    view->_resultList = list.AddComponent<Engine::CanvasGroup>();
    auto& rows =
        AddRecycledRows<FriendSearchScrollView>(list, FriendTemplates::SearchRow, SearchRowPool, SearchRowHeight);
    Engine::GameObject& empty = Engine::CreateUIChild(list, "Empty");
    empty.SetActive(false);
    rows._emptyItem = &empty;
    list.AddComponent<FriendSearchScrollPresenter>();
    Shell::LoadingAnimation& spinner = AddSpinner(window);
    spinner.gameObject().SetActive(false);
    view->_loadingAnimation = &spinner;
    return *window.AddComponent<FriendSearchWindowPresenter>();
}

// A squad invite row: the friends window's row, whose squad invite button sends the invitation, under one
// content object, beside the empty placeholder, with the place number and icon.
void BuildInviteRow(Engine::GameObject& row, const LeagueViewMaker& leagueView) {
    BuildFriendRow(row, leagueView);
    Engine::GameObject& content = Engine::StretchOverParent(Engine::CreateUIChild(row, "Content"));
    for (int index = row.transform().childCount() - 1; index >= 0; --index) {
        Engine::Transform* child = row.transform().GetChild(index);
        if (child && child != &content.transform()) {
            child->SetParent(&content.transform(), false);
        }
    }
    auto* view = row.AddComponent<FriendInviteItemView>();
    view->_content = &content;
    Engine::GameObject& empty = Engine::StretchOverParent(Engine::CreateUIChild(row, "Empty"));
    empty.AddComponent<Engine::Image>();
    empty.SetActive(false);
    view->_emptyContent = &empty;
    view->_placeText = AddText(content, "InvitePlace");
    view->_placeImage = Engine::CreateUIChild(content, "InvitePlaceIcon").AddComponent<Engine::Image>();
    view->_friendItemViewData = Engine::Resources::Load<DataContainers::FriendItemViewData>(FriendItemViewDataPath);
    row.AddComponent<FriendInviteItemPresenter>();
}

// The squad invite window: the online friends' list or the empty content, the close button and the button on
// to the friends window.
FriendInviteWindowPresenter& AddFriendInviteWindow(Engine::GameObject& unit) {
    auto [window, group] = AddLiveWindow(unit, "FriendInviteWindow");
    auto* animator = window.AddComponent<Shell::PopupWindowAnimator>();
    animator->_window = &window.transform();
    animator->_canvasGroup = group;
    auto* view = window.AddComponent<FriendInviteWindowView>();
    window.AddComponent<FriendInviteWindowModel>();
    AddButton(window, "Close", *view, &FriendInviteWindowView::CloseClicked);
    AddButton(window, "FriendList", *view, &FriendInviteWindowView::FriendListClicked);
    Engine::GameObject& empty = Engine::CreateUIChild(window, "EmptyContent");
    AddCaption(empty, "Caption", "UI_SOCIAL_FRIENDS_TABFRIENDS");
    empty.SetActive(false);
    view->_emptyContent = &empty;
    Engine::GameObject& list = Engine::StretchOverParent(Engine::CreateUIChild(window, "Friends"));
    view->_friendsContent = &list;
    AddRecycledRows<FriendInviteScrollView>(list, FriendTemplates::InviteRow, InviteRowPool, FriendRowHeight);
    list.AddComponent<FriendInviteScrollPresenter>();
    return *window.AddComponent<FriendInviteWindowPresenter>();
}

// The squad invite button beside the play button, its two places and the suggested friend's tooltip, with a
// container of its own: it lives in the play area, away from the unit's objects.
void AddFriendInviteButton(Engine::GameObject& playArea, FriendInviteWindowPresenter& window,
                           const LeagueViewMaker& leagueView) {
    Engine::GameObject& left = Engine::CreateUIChild(playArea, "FriendInviteLeft");
    Engine::RectOf(left).setAnchoredPosition({-300.0F, -300.0F});
    Engine::GameObject& right = Engine::CreateUIChild(playArea, "FriendInviteRight");
    Engine::RectOf(right).setAnchoredPosition({300.0F, -300.0F});
    Engine::GameObject& control = Engine::CreateUIChild(playArea, "FriendInviteButton");
    auto* view = control.AddComponent<FriendInviteButtonView>();
    view->_leftAnchor = &left.transform();
    view->_rightAnchor = &right.transform();
    view->_controlGroup = control.AddComponent<Engine::CanvasGroup>();
    view->_controlGroup->setAlpha(0.0F);
    view->TakeTaps(false);
    control.transform().setLocalScale({0.0F, 0.0F, 0.0F});
    Engine::Button& button = AddButton(control, "Button", *view, &FriendInviteButtonView::InviteClicked);
    view->_buttonGroup = button.gameObject().AddComponent<Engine::CanvasGroup>();
    Engine::GameObject& tooltip = Engine::CreateUIChild(control, "Tooltip");
    view->_tooltipGroup = tooltip.AddComponent<Engine::CanvasGroup>();
    view->_tooltipGroup->setAlpha(0.0F);
    tooltip.transform().setLocalScale({0.0F, 0.0F, 0.0F});
    AddCaption(tooltip, "Caption", "UI_SOCIAL_FRIENDS_TABFRIENDS");
    // The tooltip's card: the suggested friend's place badge.
    AddTopRank(tooltip, Engine::Resources::Load<DataContainers::FriendItemViewData>(FriendItemViewDataPath),
               leagueView);
    tooltip.AddComponent<ProfileItemPresenter>();
    control.AddComponent<FriendInviteButtonModel>();
    control.AddComponent<FriendInviteButtonPresenter>();
    auto* installer = control.AddComponent<FriendInviteButtonInstaller>();
    installer->_window = &window;
    control.AddComponent<Engine::UnitContext>()->AddInstaller(*installer);
}

} // namespace

FriendsTabView& AddFriendsTab(Engine::GameObject& parent, RatingPanelMaker ratingPanel) {
    Engine::GameObject& tab = Engine::StretchOverParent(Engine::CreateUIChild(parent, "SocialFriendsTab"));
    auto* view = tab.AddComponent<FriendsTabView>();
    BuildSocialTab(tab, *view,
                   [ratingPanel = std::move(ratingPanel)](Engine::RectTransform& content) -> Engine::GameObject& {
                       return BuildFriendListRow(content, ratingPanel);
                   });
    // The rows now, so that the unit's container injects them with the rest of the unit.
    view->_infinityShortProfileScrollView->Init();
    return *view;
}

TrayNotification& AddTrayNotification(Engine::GameObject& parent) {
    Engine::GameObject& tray = Engine::CreateUIChild(parent, "TrayNotification");
    BuildShortPlayerCard(tray, LoadFriendItemViewData());
    // The card's pieces only show who the pop-up is about, and they stand over the menu while it is hidden: its one
    // tap target is the window's.
    for (Engine::Graphic* graphic : tray.GetComponentsInChildren<Engine::Graphic>(true)) {
        graphic->setRaycastTarget(false);
    }
    tray.AddComponent<UISoundPlayer>();
    auto* tweens = tray.AddComponent<TweenController>();
    auto* notification = tray.AddComponent<TrayNotification>();
    Engine::GameObject& window = Engine::CreateUIChild(tray, "Window");
    auto* fade = window.AddComponent<Engine::CanvasGroup>();
    window.SetActive(false);
    notification->_window = &Engine::RectOf(window);
    notification->_avatarPosition = &Engine::RectOf(tray.transform().Find("Avatar")->gameObject());
    Engine::GameObject& tap = Engine::CreateUIChild(window, "Tap");
    tap.AddComponent<Engine::Image>();
    notification->_button = tap.AddComponent<Engine::Button>();
    Engine::GameObject& star = Engine::CreateUIChild(window, "Star");
    notification->_starAnimation = star.AddComponent<Engine::Image>();
    notification->_starAnimation->setColor(Engine::Color(1.0F, 1.0F, 1.0F, 0.0F));
    // Fades the window in, swells the star while it shows, and fades the window out.
    auto fadeWindow = [&](const char* id, float alpha) {
        TweenControllerClasses::TweenAnimation& animation = tweens->Add(id);
        animation.m_Type = TweenControllerClasses::TweenAnimationType::CanvasGroupFade;
        animation.m_CanvasGroupTarget = fade;
        animation.m_FloatTargetValue = alpha;
        animation.m_DurationValue = 0.25F;
    };
    fadeWindow("Show", 1.0F);
    TweenControllerClasses::TweenAnimation& shining = tweens->Add("Shining");
    shining.m_Type = TweenControllerClasses::TweenAnimationType::TransformScale;
    shining.m_TransformTarget = &star.transform();
    shining.m_FloatTargetValue = 1.2F;
    shining.m_DurationValue = 0.5F;
    fadeWindow("Hide", 0.0F);
    return *notification;
}

namespace {

ActivitiesTabView& BuildActivitiesTab(Engine::GameObject& parent, bool opensFullFeed) {
    Engine::GameObject& tab = Engine::StretchOverParent(Engine::CreateUIChild(parent, "SocialActivitiesTab"));
    auto* view = tab.AddComponent<ActivitiesTabView>();
    auto* handler = tab.AddComponent<FriendsActivityHandler>();
    handler->_infinityScrollRect = &BuildSocialTab(tab, *view);
    handler->_opensFullFeed = opensFullFeed;
    Engine::GameObject& noFriends = Engine::CreateUIChild(tab, "NoFriendsAtAll");
    noFriends.AddComponent<Engine::Text>();
    noFriends.SetActive(false);
    view->_realNoFriendsPlaceHolder = &noFriends;
    return *view;
}

} // namespace

ActivitiesTabView& AddActivitiesTab(Engine::GameObject& parent) {
    return BuildActivitiesTab(parent, true);
}

ActivitiesTabView& AddFriendFeed(Engine::GameObject& parent, Engine::GameObject& unit) {
    ActivitiesTabView& view = BuildActivitiesTab(parent, false);
    auto* installer = view.gameObject().AddComponent<ForeignFeedInstaller>();
    installer->_unit = unit.GetComponent<FriendsUnitInstaller>();
    view.gameObject().AddComponent<Engine::UnitContext>()->AddInstaller(*installer);
    return view;
}

void RegisterFriendTemplates(const LeagueViewMaker& leagueView) {
    Engine::ObjectTemplates::Register(FriendTemplates::FriendRow, [leagueView](Engine::GameObject& root) {
        if (!root.GetComponent<Engine::RectTransform>()) {
            root.AddComponent<Engine::RectTransform>();
        }
        BuildFriendRow(root, leagueView);
    });
    Engine::ObjectTemplates::Register(FriendTemplates::InviteRow, [leagueView](Engine::GameObject& root) {
        if (!root.GetComponent<Engine::RectTransform>()) {
            root.AddComponent<Engine::RectTransform>();
        }
        BuildInviteRow(root, leagueView);
    });
    Engine::ObjectTemplates::Register(FriendTemplates::SearchRow, [leagueView](Engine::GameObject& root) {
        if (!root.GetComponent<Engine::RectTransform>()) {
            root.AddComponent<Engine::RectTransform>();
        }
        BuildSearchRow(root, leagueView);
    });
    Engine::ObjectTemplates::Register(FriendTemplates::ActivityRow, [](Engine::GameObject& root) {
        if (!root.GetComponent<Engine::RectTransform>()) {
            root.AddComponent<Engine::RectTransform>();
        }
        BuildActivityRow(root);
    });
}

namespace {

// A service of the registry, or the stand-in given for it.
template <class T> void BindService(Engine::DiContainer& c, T* standIn) {
    if (standIn) {
        c.Bind<T>().FromInstance(*standIn);
    } else {
        c.Bind<T>().FromMethod([&c] { return c.Resolve<RegistryServicesAccess>(); });
    }
}

} // namespace

void FriendsUnitInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    _unitContainer = &c;
    c.Bind<IRegistryDataAdapter>().FromMethod([] { return RegistryDataAdapter::Instance().get(); });
    c.Bind<IPlayerClientDataAdapter>().FromMethod([] { return &PlayerClientDataAdapter::Instance(); });
    // The registry's services through one access object, unless a stand-in is given for one.
    const bool everyService = !_activityService || !_activityPoster || !_inboxService || !_globalGiftService ||
                              !_playerService || !_profileService || !_friendService;
    if (everyService) {
        c.Bind<RegistryServicesAccess>().AsSingle();
    }
    BindService(c, _activityPoster);
    BindService(c, _globalGiftService);
    BindService(c, _friendService);
    if (_topSystemAccess) {
        c.Bind<ITopSystemAccess>().FromInstance(*_topSystemAccess);
    }
    c.Bind<IFriendRequestActions>().To<FriendRequestActionsAccess>().AsSingle();
    c.Bind<IServerTimeInformer>().To<ServerTimeAccess>().AsSingle();
    // The cards start with nobody: each gets its player as its row is bound.
    c.Bind<ShortProfileModel>().FromInstance(_nobody);
    // The squad state and service every row, the invite window and its model follow: one each for the unit.
    if (_squad) {
        c.Bind<ISquad>().FromInstance(*_squad);
    } else {
        c.Bind<ISquad>().To<SquadAccess>().AsSingle();
    }
    if (_squadService) {
        c.Bind<Transport::ISquadService>().FromInstance(*_squadService);
    } else {
        c.Bind<Transport::ISquadService>().To<SquadServiceAccess>().AsSingle();
    }
    // The menu's own, unless a stand-in is given.
    if (_gameModePopupPresenter) {
        c.Bind<IGameModePopupPresenter>().FromInstance(*_gameModePopupPresenter);
    }
    if (_profileWindowManager) {
        c.Bind<Shell::IProfileWindowManager>().FromInstance(*_profileWindowManager);
    }
    if (_homeScreenTipPresenter) {
        c.Bind<Shell::IHomeScreenTipPresenter>().FromInstance(*_homeScreenTipPresenter);
    }
}

void ProfileInfoPanelInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    if (ProfileInfoPanelPresenter* presenter = _presenter.Get()) {
        c.Bind<IProfileInfoPanelPresenter>().FromInstance(*presenter);
    }
    c.Bind<IProfileInfoPanelView>().FromComponentOnAsker();
    c.Bind<IProfileInfoPanelModel>().FromComponentOnAsker();
}

void ProfileItemInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    // On every card of the unit's rows, whichever views the card's maker put there.
    c.Bind<IProfileItemFriendInviteModel>().FromComponentOnAsker();
    c.Bind<IProfileItemOpenView>().FromComponentOnAsker();
    c.Bind<IProfileItemFriendInviteView>().FromComponentOnAsker();
    c.Bind<IProfileItemInviteView>().FromComponentOnAsker();
    c.Bind<IProfileItemGiftAmountView>().FromComponentOnAsker();
    c.Bind<IProfileItemLeagueView>().FromComponentOnAsker();
}

void FriendInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    if (IFriends* friends = StandIn(&FriendsUnitInstaller::_friends)) {
        c.Bind<IFriends>().FromInstance(*friends);
    } else {
        c.Bind<IFriends>().To<FriendsControllerAccess>().AsSingle();
    }
    BindService(c, StandIn(&FriendsUnitInstaller::_playerService));
    c.Bind<Shell::IFriendTipPresenter>().To<FriendTipPresenter>().AsSingle();
}

void FriendsWindowInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    c.Bind<IFriendsWindowView>().To<FriendsWindowView>().FromComponentOnAsker();
    if (FriendsWindowPresenter* window = _friendsWindow.Get()) {
        c.Bind<Shell::IFriendsWindowPresenter>().FromInstance(*window);
    }
    if (ShareHelper* share = _shareHelper.Get()) {
        c.Bind<IShareHelper>().FromInstance(*share);
    }
    c.Bind<IFriendOnlineListPresenter>().To<FriendOnlineListPresenter>().FromComponentOnAsker();
    c.Bind<IFriendOnlineListModel>().To<FriendOnlineListModel>().FromComponentOnAsker();
    c.Bind<IFriendOnlineListView>().To<FriendOnlineScrollView>().FromComponentInChildren();
    c.Bind<IFriendOnlineCountView>().To<FriendOnlineCountView>().FromComponentOnAsker();
    if (FriendOnlineService* online = _friendOnlineService.Get()) {
        c.Bind<IFriendOnlineService>().FromInstance(*online);
    }
    c.Bind<IRefreshIntervalPresenter>().FromMethod(
        [this] { return _refreshers.emplace_back(std::make_shared<FriendRefreshIntervalPresenter>()).get(); });
    c.Bind<ShortProfilePresenter>().To<Shell::ItemPresenter<ShortProfileModel>>().FromComponentOnAsker();
}

void FriendItemInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    // A row's parts find each other on the row.
    c.Bind<IFriendItemStatusView>().To<FriendItemStatusView>().FromComponentOnAsker();
    c.Bind<IFriendItemSquadInviteView>().To<FriendItemSquadInviteView>().FromComponentOnAsker();
    c.Bind<IFriendItemFacebookView>().To<FriendItemFacebookView>().FromComponentOnAsker();
    c.Bind<IFriendItemLastSeenView>().To<FriendItemLastSeenView>().FromComponentOnAsker();
    c.Bind<IFriendItemButtonView>().To<FriendItemButtonView>().FromComponentOnAsker();
    c.Bind<FriendItemPresenter>().To<Shell::ItemPresenter<FriendData>>().FromComponentOnAsker();
    c.Bind<IFriendItemButtonPresenter>().To<FriendItemButtonPresenter>().FromComponentOnAsker();
    // The row's friend presenter starts with nobody.
    c.Bind<FriendData>().FromInstance(_noFriend);
    // The squad objects are the unit's singletons, whatever container made the row: the row's template knows
    // nothing of the unit.
    if (Engine::DiContainer* enclosing = c.Parent()) {
        if (ISquad* squad = enclosing->Resolve<ISquad>()) {
            c.Bind<ISquad>().FromInstance(*squad);
        }
        if (auto* squads = enclosing->Resolve<Transport::ISquadService>()) {
            c.Bind<Transport::ISquadService>().FromInstance(*squads);
        }
    }
}

void FriendSearchWindowInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    // The search window's parts find each other on its objects; a result row's on the row.
    c.Bind<IFriendSearchWindowModel>().To<FriendSearchWindowModel>().FromComponentOnAsker();
    c.Bind<IFriendSearchWindowView>().To<FriendSearchWindowView>().FromComponentOnAsker();
    c.Bind<IFriendSearchScrollView>().To<FriendSearchScrollView>().FromComponentOnAsker();
    c.Bind<IFriendSearchItemView>().To<FriendSearchItemView>().FromComponentOnAsker();
    if (_friendSearchOwner.Get()) {
        c.Bind<IFriendSearchWindowPresenter>().FromInstance(*_friendSearchWindow);
    } else {
        c.Bind<IFriendSearchWindowPresenter>().To<UnbuiltFriendSearchWindow>().AsSingle();
    }
    c.Bind<IFriendSearchScrollPresenter>().To<FriendSearchScrollPresenter>().FromComponentInChildren();
    c.Bind<Shell::IItemPresenter<ShortProfileModel>>()
        .WithId("FriendSearchItemProfile")
        .To<Shell::ItemPresenter<ShortProfileModel>>()
        .FromComponentOnAsker();
    BindService(c, StandIn(&FriendsUnitInstaller::_profileService));
}

void FriendInviteWindowInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    // The squad invite window's parts, likewise.
    c.Bind<IFriendInviteWindowModel>().To<FriendInviteWindowModel>().FromComponentOnAsker();
    c.Bind<IFriendInviteWindowView>().To<FriendInviteWindowView>().FromComponentOnAsker();
    c.Bind<IFriendInviteScrollView>().To<FriendInviteScrollView>().FromComponentOnAsker();
    c.Bind<IFriendInviteItemView>().To<FriendInviteItemView>().FromComponentOnAsker();
    c.Bind<IFriendInviteScrollPresenter>().To<FriendInviteScrollPresenter>().FromComponentInChildren();
    c.Bind<Shell::IItemPresenter<FriendEntry>>()
        .WithId("FriendInviteItemFriend")
        .To<Shell::ItemPresenter<FriendData>>()
        .FromComponentOnAsker();
    c.Bind<Shell::IItemPresenter<ShortProfileModel>>()
        .WithId("FriendInviteItemProfile")
        .To<Shell::ItemPresenter<ShortProfileModel>>()
        .FromComponentOnAsker();
    if (FriendInviteWindowPresenter* invite = _friendInviteWindow.Get()) {
        c.Bind<IFriendInviteWindowPresenter>().FromInstance(*invite);
    }
}

void ActivityFeedInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    // The feed's parts find each other on their objects; the rows' parts on theirs.
    c.Bind<IActivityFetchModel>().To<ActivityFetchModel>().FromComponentOnAsker();
    c.Bind<IInviteFetchModel>().To<InviteFetchModel>().FromComponentOnAsker();
    if (QuickGiftManagerModel* gifts = _quickGiftManagerModel.Get()) {
        c.Bind<IQuickGiftManagerModel>().FromInstance(*gifts);
    }
    c.Bind<IActivityFeedView>().To<ActivityFeedView>().FromComponentOnAsker();
    c.Bind<IActivityScrollView>().To<ActivityScrollView>().FromComponentOnAsker();
    c.Bind<IActivityItemView>().To<ActivityItemView>().FromComponentOnAsker();
    c.Bind<IActivityView>().To<ActivityView>().FromComponentOnAsker();
    c.Bind<IQuickGiftView>().To<QuickGiftView>().FromComponentOnAsker();
    c.Bind<IInviteView>().To<InviteView>().FromComponentOnAsker();
    c.Bind<ICollectAllButtonView>().To<CollectAllButtonView>().FromComponentOnAsker();
    c.Bind<IActivityFeedPresenter>().To<ActivityFeedPresenter>().FromComponentInChildren();
    c.Bind<IActivityScrollPresenter>().To<ActivityScrollPresenter>().FromComponentInChildren();
    c.Bind<IFetchPresenter>().FromComponentsOnAsker();
    // A feed row's blocks ask for their card by name.
    for (const std::string_view id :
         {ActivityProfilePresenter::IdText, QuickGiftProfilePresenter::IdText, RequestProfilePresenter::IdText}) {
        c.Bind<ShortProfilePresenter>()
            .WithId(std::string(id))
            .To<Shell::ItemPresenter<ShortProfileModel>>()
            .FromComponentOnAsker();
    }
    BindService(c, StandIn(&FriendsUnitInstaller::_activityService));
    BindService(c, StandIn(&FriendsUnitInstaller::_inboxService));
    if (FriendGiftSender* sender = _friendGiftSender.Get()) {
        c.Bind<IFriendGiftSender>().FromInstance(*sender);
    }
}

void FakeFriendSystemInstaller::InstallBindings() {
    Container().Bind<IFakeFriendSystem>().FromMethod([] { return FakeFriendSystem::Instance(); });
}

void FriendInviteButtonInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    c.Bind<IFriends>().To<FriendsControllerAccess>().AsSingle();
    c.Bind<RegistryServicesAccess>().AsSingle();
    c.Bind<IPlayerService>().FromMethod([&c] { return c.Resolve<RegistryServicesAccess>(); });
    c.Bind<ISquad>().To<SquadAccess>().AsSingle();
    c.Bind<IPlayerClientDataAdapter>().FromMethod([] { return &PlayerClientDataAdapter::Instance(); });
    if (FriendInviteWindowPresenter* window = _window.Get()) {
        c.Bind<IFriendInviteWindowPresenter>().FromInstance(*window);
    }
    c.Bind<IFriendInviteButtonModel>().To<FriendInviteButtonModel>().FromComponentOnAsker();
    c.Bind<IFriendInviteButtonView>().To<FriendInviteButtonView>().FromComponentOnAsker();
    c.Bind<Shell::IItemPresenter<ShortProfileModel>>()
        .WithId("InviteButtonProfile")
        .To<Shell::ItemPresenter<ShortProfileModel>>()
        .FromComponentInChildren();
    // The tooltip's card starts with nobody.
    c.Bind<ShortProfileModel>().FromInstance(_nobody);
}

Shell::IFriendTipPresenter* FriendsUnitInstaller::FriendTips() const {
    Engine::DiContainer* container = UnitContainer();
    return container ? container->Resolve<Shell::IFriendTipPresenter>() : nullptr;
}

Engine::DiContainer* FriendsUnitInstaller::UnitContainer() const {
    return _unitContainer && !_unitContainer->IsDisposed() ? _unitContainer : nullptr;
}

namespace {

template <class T> void BindFromUnit(Engine::DiContainer& c, const Engine::Ref<FriendsUnitInstaller>& unit) {
    c.Bind<T>().FromMethod([unit]() -> T* {
        const FriendsUnitInstaller* live = unit.Get();
        Engine::DiContainer* container = live ? live->UnitContainer() : nullptr;
        return container ? container->Resolve<T>() : nullptr;
    });
}

} // namespace

void ForeignFeedInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    // What the tab and its feed handler take.
    BindFromUnit<IFriends>(c, _unit);
    BindFromUnit<IActivityService>(c, _unit);
    BindFromUnit<IInboxService>(c, _unit);
    BindFromUnit<IProfileService>(c, _unit);
}

Engine::GameObject& AddFriends(Engine::GameObject& menuCanvas, RatingPanelMaker ratingPanel,
                               const LeagueViewMaker& leagueView) {
    RegisterFriendTemplates(leagueView);
    Engine::GameObject& unit = Engine::StretchOverParent(Engine::CreateUIChild(menuCanvas, "Friends"));
    auto* installer = unit.AddComponent<FriendsUnitInstaller>();
    auto* context = unit.AddComponent<Engine::UnitContext>();
    context->AddInstaller(*installer);
    const auto part = [&installer, context]<class T>(Engine::GameObject& object, std::type_identity<T>) -> T& {
        auto* made = object.AddComponent<T>();
        made->_unit = installer;
        context->AddInstaller(*made);
        return *made;
    };
    part(unit, std::type_identity<FriendInstaller>{});
    part(unit, std::type_identity<FakeFriendSystemInstaller>{});
    auto* online = unit.AddComponent<FriendOnlineService>();
    // The menu's friend gifts: sending with the daily cooldown, claiming pushed ones, and the server gifts.
    auto* giftSender = unit.AddComponent<FriendGiftSender>();
    unit.AddComponent<FriendGiftSenderCheat>();
    unit.AddComponent<FriendGiftReciever>();
    unit.AddComponent<GiftsManagerModel>();
    // The window with the friends list, and beside it the feed and the collect-all button, which run before the
    // window first shows them.
    FriendsWindowPresenter& window = AddFriendsWindow(unit);
    // The player cards' parts on every row of the unit, and the player's own panel on the window.
    context->AddInstaller(*unit.AddComponent<ProfileItemInstaller>());
    auto* panel = unit.AddComponent<ProfileInfoPanelInstaller>();
    panel->_presenter = window.gameObject().GetComponentInChildren<ProfileInfoPanelPresenter>(true);
    context->AddInstaller(*panel);
    auto& windowParts = part(window.gameObject(), std::type_identity<FriendsWindowInstaller>{});
    windowParts._friendsWindow = &window;
    windowParts._friendOnlineService = online;
    QuickGiftManagerModel& quickGifts = AddActivityFeed(window.gameObject());
    auto& feedParts = part(quickGifts.gameObject(), std::type_identity<ActivityFeedInstaller>{});
    feedParts._quickGiftManagerModel = &quickGifts;
    feedParts._friendGiftSender = giftSender;
    AddCollectAllButton(window.gameObject());
    FriendSearchWindowPresenter& search = AddFriendSearchWindow(unit);
    part(search.gameObject(), std::type_identity<FriendSearchWindowInstaller>{}).SetFriendSearchWindow(search, search);
    // The squad invite window over the menu, and its button beside the play button, which the unit's container
    // injects too.
    FriendInviteWindowPresenter& invite = AddFriendInviteWindow(unit);
    part(invite.gameObject(), std::type_identity<FriendInviteWindowInstaller>{})._friendInviteWindow = &invite;
    if (auto* play = menuCanvas.GetComponentInChildren<PlayButtonView>(true)) {
        AddFriendInviteButton(play->gameObject(), invite, leagueView);
    }
    // The pushed statuses' relay, before the social tabs that follow it start: the list tab of players and the
    // activity tab.
    unit.AddComponent<FriendsTabModel>();
    AddFriendsTab(unit, std::move(ratingPanel));
    AddActivitiesTab(unit);
    // The tray pop-up about friends coming online, their pushed activities and accepted gifts.
    AddTrayNotification(unit);
    auto* access = unit.AddComponent<FriendsAccess>();
    // The player's own achievements, posted to the friends' feeds.
    unit.AddComponent<PlayerActivitySender>();
    // Friend requests to the bots of a match, remembered on the device.
    unit.AddComponent<FakeFriendSystem>();
    // The friends window's invite-link sharing.
    windowParts._shareHelper = unit.AddComponent<ShareHelper>();
    // The hub's friends button and the menu's other units reach the window through the shell's installers, which
    // bind before the unit wakes; the quests' tips look the friend tips up in the menu's container.
    if (auto* home = menuCanvas.GetComponentInChildren<Shell::HomeScreenInstaller>(true)) {
        home->SetFriendsWindow(window, window);
    }
    if (auto* menu = menuCanvas.GetComponent<Shell::MainMenuInstaller>()) {
        menu->SetFriendsAccess(*access, *access);
        menu->Publish(*installer, [live = Engine::Ref<FriendsUnitInstaller>(installer)](Engine::DiContainer& c) {
            c.Bind<Shell::IFriendTipPresenter>().FromMethod([live]() -> Shell::IFriendTipPresenter* {
                const FriendsUnitInstaller* unitInstaller = live.Get();
                return unitInstaller ? unitInstaller->FriendTips() : nullptr;
            });
        });
    }
    return unit;
}

} // namespace VT::MainMenu::Friend
