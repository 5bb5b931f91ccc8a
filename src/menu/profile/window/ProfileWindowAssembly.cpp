/*
 * Builds the profile windows in code: object trees, views, buttons and tabs, with the references a
 * window needs set before it wakes. AddProfileWindows looks up the units it links to under the
 * menu's canvas, builds the manager and has AddWindow make each window of its chain. AddWindow
 * creates a sleeping holder with the logic and a child Window with the visuals, fills the panels
 * in tab order and activates the holder at the end. The units have to stand under the canvas
 * before this runs, since they are looked up once. The lambdas hold an Engine::Ref and check it
 * when called.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/collection/CollectionUnit.h"
#include "menu/cards/views/CompactCardViews.h"
#include "menu/friends/ActivitiesTab.h"
#include "menu/friends/FriendsUnit.h"
#include "menu/league/leagues/TopSystem.h"
#include "menu/league/trophyroad/LeagueInfo.h"
#include "menu/league/trophyroad/TrophyRoadUnit.h"
#include "menu/league/trophyroad/UILeagueIcon.h"
#include "menu/profile/ChangeNameWindow.h"
#include "menu/profile/SettingTab.h"
#include "menu/profile/window/InboxPanel.h"
#include "menu/profile/window/MatchHistoryList.h"
#include "menu/profile/window/ProfileTipPresenter.h"
#include "menu/profile/window/ProfileViews.h"
#include "menu/profile/window/ProfileWindow.h"
#include "menu/profile/window/SocialHandler.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/WindowAnimators.h"
#include "profile/model/ProfileModel.h"

#include <string>
#include <utility>
#include <vector>

namespace VT::MainMenuClasses::View::ProfileWindowClasses {

namespace {

// The slots of the deck strip: the longest deck a profile holds.
constexpr int DeckSlots = 8;
// The second window takes a profile opened from inside the first. Each has its own full set of
// views, so the chain's length sets how many times AddWindow runs.
constexpr int ChainLength = 2;

Engine::Text& AddLabel(Engine::GameObject& parent, const char* name) {
    return *Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
}

// T is deduced from both the target and the handler, so the two have to name the same class: a
// handler inherited from a base class would give a different T and fail to compile. The Image goes
// on the same object as the Button, and AddWindow relies on that when it fetches the friend
// button's picture.
template <class T>
Engine::Button& AddButton(Engine::GameObject& parent, const char* name, T* target, void (T::*handler)()) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    object.AddComponent<Engine::Image>();
    auto* button = object.AddComponent<Engine::Button>();
    button->onClick().AddListener({target, handler});
    return *button;
}

Engine::CanvasGroup* AddContent(Engine::GameObject& parent, const char* name) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    return object.AddComponent<Engine::CanvasGroup>();
}

// A tab after the first, with its panel hidden until the tab is chosen; `shownFor` lists the tab's button with the
// objects that show only for some profiles.
std::pair<SettingsWindowClasses::SettingTab*, Engine::CanvasGroup*>
AddHiddenTab(Engine::GameObject& window, ProfileWindow& profileWindow, const char* name, ProfilePanelType type,
             std::vector<Engine::Ref<Engine::GameObject>>& shownFor) {
    Engine::GameObject& tabObject = Engine::CreateUIChild(window, std::string(name) + "Tab");
    tabObject.AddComponent<Engine::Image>();
    auto* tab = tabObject.AddComponent<SettingsWindowClasses::SettingTab>();
    tab->_button = tabObject.AddComponent<Engine::Button>();
    Engine::CanvasGroup* panel = AddContent(window, (std::string(name) + "Panel").c_str());
    // Zero alpha only makes the panel invisible; with raycasts still on, it would take the touches
    // meant for the panel shown in the same window.
    panel->setAlpha(0.0F);
    panel->setBlocksRaycasts(false);
    // The order of these calls decides the panel's index: Profile is 0, History 1, Inbox 2 and
    // ActivityFeed 3, the same numbers as in ProfilePanelType. Adding a tab in between would shift
    // the later ones and break that match.
    profileWindow._panels.push_back({.Tab = tab, .Type = type, .CanvasGroup = panel});
    shownFor.push_back(&tabObject);
    return {tab, panel};
}

// The third tab: the own profile's inbox. Entering it loads the list and shows its top; leaving it, or closing
// the window on it, marks the newest message read, after the player has seen the list.
void AddInboxTab(Engine::GameObject& window, ProfileWindow& profileWindow) {
    auto [tab, panel] =
        AddHiddenTab(window, profileWindow, "Inbox", ProfilePanelType::Inbox, profileWindow._localPlayerObjects);
    const Engine::Ref<InboxPanel> inbox = &AddInboxPanel(panel->gameObject());
    // The tab may be selected when no profile is shown, so ShownProfile() is checked before its
    // UserId is read.
    tab->OnSelectTabEvent.AddListener([inbox, shown = Engine::Ref<ProfileWindow>(&profileWindow)] {
        InboxPanel* live = inbox.Get();
        const ProfileWindow* owner = shown.Get();
        // Only the player's own messages can be read.
        if (live && owner && owner->ShownProfile() &&
            ProfileWindowManager::IsCurrentPlayerId(owner->ShownProfile()->UserId)) {
            live->Enable(owner->ShownProfile());
            live->ScrollToStart();
        }
    });
    // One closure serves both events, and the window's OnClose comes whichever tab is open.
    // Leaving the tab and then closing the window therefore runs it twice, and closing without a
    // visit to the inbox runs it once, so ReadMessages and Disable have to bear both cases.
    auto leave = [inbox] {
        if (InboxPanel* live = inbox.Get()) {
            live->ReadMessages();
            live->Disable();
        }
    };
    tab->OnDeselectTabEvent.AddListener(leave);
    profileWindow.OnClose.Subscribe(leave);
}

// The last tab: a friend's activities, which the friends unit serves; only a friend's profile offers it.
void AddActivityFeedTab(Engine::GameObject& window, ProfileWindow& profileWindow, Engine::GameObject& friends) {
    Engine::CanvasGroup* panel = AddHiddenTab(window, profileWindow, "ActivityFeed", ProfilePanelType::ActivityFeed,
                                              profileWindow._friendsPlayerObjects)
                                     .second;
    profileWindow._activityFeed = &MainMenu::Friend::AddFriendFeed(panel->gameObject(), friends);
}

// Makes one window of the chain. A null friends leaves out the activity tab, while top and league
// are passed on as found, null included. The steps run in a fixed order: the holder is put to
// sleep, the components get their references, the tabs join _panels, and the holder wakes last.
ProfileWindow& AddWindow(Engine::GameObject& menuCanvas, MainMenu::ITopSystemAccess* top,
                         MainMenu::ILeagueInfoWindowPresenter* league, Engine::GameObject* friends) {
    Engine::GameObject& holder = Engine::CreateUIChild(menuCanvas, "ProfileWindow");
    // Built whole before it wakes: the window takes its animator and tabs when it does.
    holder.SetActive(false);
    // The holder carries the logic and the Window child the visuals, so the visuals can be
    // switched off while the holder's components stay awake.
    Engine::GameObject& window = Engine::CreateUIChild(holder, "Window");
    window.SetActive(false);
    auto* animator = holder.AddComponent<Shell::PopupWindowAnimator>();
    animator->_window = &window.transform();
    animator->_canvasGroup = window.AddComponent<Engine::CanvasGroup>();
    auto* registration = window.AddComponent<Shell::RegisteringWindow>();
    registration->_parent = &holder;
    auto* profileWindow = holder.AddComponent<ProfileWindow>();
    profileWindow->_topSystemAccess = top;
    profileWindow->_leagueWindow = league;
    profileWindow->_window = &window;

    // The one tab: the profile itself.
    Engine::GameObject& tabObject = Engine::CreateUIChild(window, "ProfileTab");
    tabObject.AddComponent<Engine::Image>();
    auto* tab = tabObject.AddComponent<SettingsWindowClasses::SettingTab>();
    tab->_button = tabObject.AddComponent<Engine::Button>();
    Engine::CanvasGroup* panel = AddContent(window, "ProfilePanel");
    profileWindow->_panels.push_back({.Tab = tab, .Type = ProfilePanelType::Profile, .CanvasGroup = panel});
    Engine::GameObject& content = panel->gameObject();

    // The info, rating, statistics and deck views are components of the one content object, each
    // with its children under a CanvasGroup of its own, so that one section can be hidden without
    // the others.
    auto* info = content.AddComponent<ProfileInfoView>();
    info->_contentCanvasGroup = AddContent(content, "Info");
    Engine::GameObject& infoObject = info->_contentCanvasGroup->gameObject();
    info->_avatarImage = Engine::CreateUIChild(infoObject, "Avatar").AddComponent<Engine::Image>();
    info->_nicknameText = &AddLabel(infoObject, "Nickname");
    info->_playerIdText = &AddLabel(infoObject, "PlayerId");
    info->_experienceFillImage = Engine::CreateUIChild(infoObject, "Experience").AddComponent<Engine::Image>();
    info->_levelText = &AddLabel(infoObject, "Level");
    info->_healthCountText = &AddLabel(infoObject, "Health");
    info->_attackCountText = &AddLabel(infoObject, "Attack");
    profileWindow->_profileInfoView = info;

    auto* ratingView = content.AddComponent<ProfileRatingView>();
    ratingView->_contentCanvasGroup = AddContent(content, "Rating");
    Engine::GameObject& ratingObject = ratingView->_contentCanvasGroup->gameObject();
    ratingView->_profileRating = &AddRating(ratingObject);
    profileWindow->_profileRatingView = ratingView;

    auto* statistics = content.AddComponent<ProfileStatistics>();
    statistics->_contentCanvasGroup = AddContent(content, "Statistics");
    Engine::GameObject& statisticsObject = statistics->_contentCanvasGroup->gameObject();
    statistics->_totalWinsCountText = &AddLabel(statisticsObject, "Wins");
    statistics->_totalPlaytimeText = &AddLabel(statisticsObject, "PlayTime");
    statistics->_totalDuelsWinsCountText = &AddLabel(statisticsObject, "DuelWins");
    statistics->_cardsUnlockedCountText = &AddLabel(statisticsObject, "CardsUnlocked");
    statistics->_totalKillsCountText = &AddLabel(statisticsObject, "Kills");
    statistics->_goldGivenCountText = &AddLabel(statisticsObject, "GoldGiven");
    statistics->_favouriteSpellNameText = &AddLabel(statisticsObject, "FavouriteSpell");
    statistics->_questCompletedCountText = &AddLabel(statisticsObject, "QuestsCompleted");
    profileWindow->_profileStatistics = statistics;

    auto* deck = content.AddComponent<ProfileBattleDeck>();
    deck->_contentCanvasGroup = AddContent(content, "Deck");
    Engine::GameObject& deckObject = deck->_contentCanvasGroup->gameObject();
    // The cards are named Card0 to Card7 and stored in that order, so a card's place in the vector
    // is its slot. A deck of CopyableDeckSize, 6, can still be copied and leaves two slots over.
    for (int i = 0; i < DeckSlots; ++i) {
        deck->cards.emplace_back(MainMenu::AddProfileCard(deckObject, "Card" + std::to_string(i)));
    }
    deck->_avgManaCount = &AddLabel(deckObject, "AverageMana");
    deck->_titleText = &AddLabel(deckObject, "Title");
    deck->_profileWindow = profileWindow;
    profileWindow->_profileBattleDeck = deck;

    // The own clan's card, which no screen shows: built whole and left asleep.
    Engine::GameObject& clanObject = Engine::CreateUIChild(content, "Clan");
    clanObject.SetActive(false);
    auto* clan = clanObject.AddComponent<ProfileClanView>();
    clan->_contentCanvasGroup = AddContent(clanObject, "Content");
    Engine::GameObject& clanContent = clan->_contentCanvasGroup->gameObject();
    clan->_clanIconImage = Engine::CreateUIChild(clanContent, "Banner").AddComponent<Engine::Image>();
    clan->_clanNameText = &AddLabel(clanContent, "Name");
    clan->_clanLeaderNameText = &AddLabel(clanContent, "Leader");
    clan->_clanMembersCountText = &AddLabel(clanContent, "Members");
    clan->__viewGuildButton =
        &AddButton(clanContent, "ViewGuildButton", clan, &ProfileClanView::OnViewGuildPressed).gameObject();
    clan->_loading = &AddPanelSpinner(clanObject, "Loading");

    profileWindow->_changeAvatarBtn =
        &AddButton(content, "AvatarButton", profileWindow, &ProfileWindow::OpenAvatarWindow);
    Engine::Button& rename = AddButton(content, "RenameButton", profileWindow, &ProfileWindow::OpenChangeNameWindow);
    // This assignment replaces the whole list, so it has to come before the History and Inbox tabs
    // append their buttons; placed after them, it would drop those and leave only the rename
    // button.
    profileWindow->_localPlayerObjects = {&rename.gameObject()};
    profileWindow->_leagueBtn = &AddButton(content, "LeagueButton", profileWindow, &ProfileWindow::HandleLeagueClick);
    AddButton(content, "PlayerIdButton", profileWindow, &ProfileWindow::CopyUserId);
    Engine::Button& copy = AddButton(content, "CopyDeckButton", profileWindow, &ProfileWindow::CopyDeckBtnPressed);
    profileWindow->_otherPlayerObjects = {&copy.gameObject()};
    profileWindow->_bCopyDeck = Engine::CreateUIChild(copy.gameObject(), "Dim").AddComponent<Engine::Image>();

    // The friend buttons, which only another player's profile shows.
    auto* social = holder.AddComponent<SocialHandler>();
    social->_addFriendRequestButton = &AddButton(content, "AddFriendButton", social, &SocialHandler::AddFriendRequest);
    social->_removeFriendRequestButton =
        &AddButton(content, "RemoveFriendButton", social, &SocialHandler::RemoveFriendRequest);
    social->_addFriendImage = social->_addFriendRequestButton->gameObject().GetComponent<Engine::Image>();
    static const Engine::Vector2 friendIconSize{96.0F, 96.0F};
    social->_addFriendSprite = Engine::Sprite::Create("friend_add", friendIconSize);
    social->_addFriendSentSprite = Engine::Sprite::Create("friend_add_sent", friendIconSize);
    social->_addFriendLockedSprite = Engine::Sprite::Create("friend_add_locked", friendIconSize);
    social->_disabledColor = Engine::Color{0.6F, 0.6F, 0.6F, 1.0F};
    // These two buttons are in none of the window's object lists, so switching those lists by
    // player does not touch them; they start hidden.
    social->_addFriendRequestButton->gameObject().SetActive(false);
    social->_removeFriendRequestButton->gameObject().SetActive(false);
    // The second tab: the own profile's match history.
    Engine::GameObject& historyTabObject = Engine::CreateUIChild(window, "HistoryTab");
    historyTabObject.AddComponent<Engine::Image>();
    auto* historyTab = historyTabObject.AddComponent<SettingsWindowClasses::SettingTab>();
    historyTab->_button = historyTabObject.AddComponent<Engine::Button>();
    Engine::CanvasGroup* historyPanel = AddContent(window, "HistoryPanel");
    profileWindow->_panels.push_back(
        {.Tab = historyTab, .Type = ProfilePanelType::History, .CanvasGroup = historyPanel});
    profileWindow->_matchHistory = &AddMatchHistoryList(historyPanel->gameObject());
    // Entering the tab shows the newest matches first.
    historyTab->OnSelectTabEvent.AddListener([history = profileWindow->_matchHistory] {
        if (ProfileMatchHistory* live = history.Get()) {
            live->ScrollToStart();
        }
    });
    profileWindow->_localPlayerObjects.push_back(&historyTabObject);
    AddInboxTab(window, *profileWindow);
    // Without a friends unit the window has three panels and _activityFeed stays empty, so code
    // that uses the feed must check it first.
    if (friends) {
        AddActivityFeedTab(window, *profileWindow, *friends);
    }

    // The close button and the spinner hang from the window and not from a panel, so they stay in
    // place whichever tab is chosen.
    AddButton(window, "CloseButton", profileWindow, static_cast<void (ProfileWindow::*)()>(&ProfileWindow::HideWindow));
    profileWindow->_loading = &AddPanelSpinner(window, "Loading");
    // Activating the holder wakes its components with their references and tabs complete. The
    // Window child remains inactive, so nothing is visible yet.
    holder.SetActive(true);
    return *profileWindow;
}

} // namespace

// Builds the league icon and the rating texts as children of the given object and puts the Rating
// on the object itself. It stands outside the unnamed namespace, so other files can link to it.
Rating& AddRating(Engine::GameObject& object) {
    auto* rating = object.AddComponent<Rating>();
    rating->_leagueIcon = MainMenu::AddLeagueIcon(Engine::CreateUIChild(object, "LeagueIcon"));
    rating->_currentLeagueText = &AddLabel(object, "League");
    rating->_teamRatingText = &AddLabel(object, "TeamRating");
    rating->_ffaRatingText = &AddLabel(object, "FfaRating");
    rating->_maxLeagueText = &AddLabel(object, "MaxLeague");
    return *rating;
}

// Has to run after the top system, the league window, the friends unit and the nickname window are
// under the canvas: each search is made once, and one that finds nothing leaves that link out.
ProfileWindowManager& AddProfileWindows(Engine::GameObject& menuCanvas) {
    auto* top = menuCanvas.GetComponentInChildren<MainMenu::TopSystemAccess>(true);
    auto* league = menuCanvas.GetComponentInChildren<MainMenu::LeagueInfoWindowPresenter>(true);
    // The friends unit, when built before the windows, serves their activity feeds.
    auto* friendsUnit = menuCanvas.GetComponentInChildren<MainMenu::Friend::FriendsUnitInstaller>(true);
    Engine::GameObject* friends = friendsUnit ? &friendsUnit->gameObject() : nullptr;
    Engine::GameObject& object = Engine::CreateUIChild(menuCanvas, "ProfileWindowManager");
    auto* manager = object.AddComponent<ProfileWindowManager>();
    // The list's order is the order in which the windows are added to the canvas: index 0 is the
    // first window and index 1 the one for a profile opened from it.
    for (int i = 0; i < ChainLength; ++i) {
        manager->_profileWindows.emplace_back(&AddWindow(menuCanvas, top, league, friends));
    }
    object.AddComponent<ProfileTipPresenter>()->_windowManager = manager;
    // Leaving the nickname window for the store's gems also closes the profile window behind it.
    if (auto* names = menuCanvas.GetComponentInChildren<Controller::ChangeNameWindowClasses::ChangeNameWindow>(true)) {
        // The nickname window's callback holds a Ref to the manager and not a plain pointer, so
        // once the manager is gone the call does nothing.
        names->_closeCurrentProfileWindow = [live = Engine::Ref<ProfileWindowManager>(manager)] {
            if (ProfileWindowManager* windows = live.Get()) {
                windows->CloseCurrentProfileWindow();
            }
        };
    }
    // The unread count behind the inbox badge lives as long as the menu.
    object.AddComponent<InboxUnreadCounter>();
    return *manager;
}

} // namespace VT::MainMenuClasses::View::ProfileWindowClasses
