/*
 * Builds the squad part of the menu in code: the squad manager, the squads window with its member
 * slots, tabs and chat, and the invitation pop-ups, then registers the installer that binds them.
 * AddSquadUnit runs the assembly and the helpers above it each build one piece, adding objects and
 * components and storing references in the views' fields. Buttons and content switches are wired
 * through listeners that hold weak references, so a press or a switch after the target has gone
 * does nothing. Friend rows and pop-ups are handed over as builder functions and made on demand.
 * Order matters, because the presenter takes over the finished slots and the installer must hold
 * its references before its bindings are made.
 */
#include "menu/squads/SquadUnit.h"

#include "data/meta/FriendGiftBalanceData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/math/Color.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/cards/collection/CollectionUnit.h"
#include "menu/cards/views/CompactCardViews.h"
#include "menu/friends/ShortPlayerCard.h"
#include "menu/league/play/PlayInterfaces.h"
#include "menu/league/trophyroad/TrophyRoadUnit.h"
#include "menu/league/trophyroad/UILeagueIcon.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/WindowAnimators.h"
#include "menu/shell/WindowRegisterUnit.h"
#include "menu/shell/home/HomeScreen.h"
#include "menu/shell/widgets/TimeViews.h"
#include "menu/squads/SquadCardsSets.h"
#include "menu/squads/SquadInvitations.h"
#include "menu/squads/SquadManager.h"
#include "menu/squads/SquadPanel.h"
#include "menu/squads/SquadsWindow.h"
#include "menu/squads/chat/ChatHandlers.h"
#include "menu/squads/chat/ChatPanel.h"
#include "menu/squads/chat/ChatView.h"
#include "profile/model/ShortProfileModel.h"

#include <string>
#include <utility>
#include <vector>

namespace VT::MainMenu::Squad::Installer {

// Two kinds of binding are mixed here. Presenters that exist once are bound as instances, while
// models and views are looked up on the object that asks for them.
void SquadUnitInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    // FromInstance needs a real object, so a reference that was not filled leaves its interface
    // unbound instead of being dereferenced as null. The other instance bindings below follow the
    // same rule.
    if (Presenter::SquadManagerPresenter* manager = _squadManagerPresenter.Get()) {
        c.Bind<Presenter::ISquadManagerPresenter>().FromInstance(*manager);
    }
    // The model is taken from the object of whoever asks, so it has to sit beside the manager.
    // AddSquadUnit puts both components on the same object for this reason.
    c.Bind<Model::ISquadManagerModel>().FromComponentOnAsker();
    if (Presenter::SquadPanelPresenter* panel = _squadPanelPresenter.Get()) {
        c.Bind<Presenter::ISquadPanelPresenter>().FromInstance(*panel);
    }
    c.Bind<Model::ISquadPanelModel>().FromComponentOnAsker();
    c.Bind<View::ISquadPanelView>().FromComponentOnAsker();
    // The ids are the ones that SquadPanelPresenter::Construct names in its parameters. Keep both
    // lists in step when a slot is added or renamed.
    const std::pair<const char*, Presenter::SquadCharacterPresenter*> slots[] = {
        {"SquadCharacterPresenter_0", _squadCharacterPresenter_0.Get()},
        {"SquadCharacterPresenter_1", _squadCharacterPresenter_1.Get()},
        {"SquadCharacterPresenter_2", _squadCharacterPresenter_2.Get()},
    };
    for (const auto& [id, slot] : slots) {
        // Tested slot by slot: if slot 1 is missing, slots 0 and 2 are still bound.
        if (slot) {
            // The same interface is bound up to three times, so the id is needed to tell the
            // bindings apart.
            c.Bind<Presenter::ISquadCharacterPresenter>().WithId(id).FromInstance(*slot);
        }
    }
    // A single binding serves the three slots, because each slot presenter gets the view found on
    // its own object. Binding one instance here would make the slots share a name plate.
    c.Bind<View::ISquadCharacterView>().FromComponentOnAsker();
    c.Bind<Model::ISquadCharacterModel>().FromComponentOnAsker();
    if (auto* window = _squadsWindowPresenter.Get()) {
        c.Bind<Shell::ISquadsWindowPresenter>().FromInstance(*window);
    }
}

} // namespace VT::MainMenu::Squad::Installer

namespace VT::MainMenu {

namespace {

using MainMenuClasses::Model::SquadsWindowClasses::FriendModel;
using MainMenuClasses::Model::SquadsWindowClasses::SquadPlayerModel;
using MainMenuClasses::Model::SquadsWindowClasses::SquadsWindowModel;
using MainMenuClasses::SquadsWindow::FriendPresenter;
using MainMenuClasses::SquadsWindow::FriendView;
using MainMenuClasses::SquadsWindow::FullSquadPlayerView;
using MainMenuClasses::SquadsWindow::SquadInviteMessagePopupPresenter;
using MainMenuClasses::SquadsWindow::SquadPlayerPresenter;
using MainMenuClasses::SquadsWindow::SquadPlayerView;
using MainMenuClasses::SquadsWindow::SquadsWindowPresenter;
using MainMenuClasses::SquadsWindow::SquadsWindowView;

using MainMenuClasses::View::ChatClasses::Label;
using MainMenuClasses::View::ChatClasses::NewButton;

// A button that calls the presenter while it lives.
void Bind(Engine::Button& button, SquadsWindowPresenter& presenter, void (SquadsWindowPresenter::*action)()) {
    // The listener belongs to the button and can outlast the presenter, so it captures a Ref and
    // not the raw pointer or reference. The member pointer is copied into the lambda; it is a
    // plain value and has no lifetime of its own.
    button.onClick().AddListener([self = Engine::Ref<SquadsWindowPresenter>(&presenter), action] {
        if (SquadsWindowPresenter* live = self.Get()) {
            (live->*action)();
        }
    });
}

// A content switch that shows and hides its object.
void Switch(MainMenuClasses::BoolEvent& event, Engine::GameObject& object) {
    // Registers a listener and changes nothing yet. Until the event is raised for the first time,
    // the object keeps the active state it was created with.
    event.AddListener([target = Engine::Ref<Engine::GameObject>(&object)](bool shown) {
        if (Engine::GameObject* live = target.Get()) {
            live->SetActive(shown);
        }
    });
}

// The colours of the squad's places in a full squad, the leader's first: the frames and the nicknames.
const std::vector<Engine::Color> PlaceFrameColors = {
    {0.98F, 0.78F, 0.25F, 1.0F}, {0.35F, 0.78F, 0.98F, 1.0F}, {0.78F, 0.45F, 0.98F, 1.0F}};
// Runs parallel to the frame colours, so both lists need the same length and order. The second
// place, for example, has the frame colour (0.35, 0.78, 0.98) and the lighter nickname colour
// (0.55, 0.86, 1.0).
const std::vector<Engine::Color> PlaceNicknameColors = {
    {1.0F, 0.86F, 0.45F, 1.0F}, {0.55F, 0.86F, 1.0F, 1.0F}, {0.86F, 0.62F, 1.0F, 1.0F}};

// Used for member slots and for chat lines, so a member has the same colours in both. Returns the
// component so that a caller can fill in parts that not every user has, such as the level frame of
// a slot.
FullSquadPlayerView& AddPlaceLook(Engine::GameObject& object, Engine::Image& frame, Engine::Text& nickname) {
    auto* look = object.AddComponent<FullSquadPlayerView>();
    look->_frameImages.emplace_back(&frame);
    look->_frameColors = PlaceFrameColors;
    look->_nicknameText = &nickname;
    look->_nicknameColors = PlaceNicknameColors;
    return *look;
}

// The look of a friend's status line, as the friends' own lists show it.
constexpr std::string_view FriendItemViewDataPath = "DataContainers/Application/Friends/FriendItemViewData";

// The places of a member's deck on its card.
constexpr int DeckPlaces = 8;
// The player's saved decks, one set button each.
constexpr int CardSets = 5;

// The deck-set buttons of the window, on the window beside its presenter.
void AddCardSetButtons(Engine::GameObject& window) {
    // Added to the window itself and not to the holder, so it shares an object with the window's
    // presenter. The holder carries just the buttons.
    auto* sets = window.AddComponent<MainMenuClasses::SquadsWindow::SquadCardsSetController>();
    Engine::GameObject& holder = Engine::CreateUIChild(window, "CardSets");
    for (int i = 0; i < CardSets; ++i) {
        Engine::Button& button = NewButton(holder, "Set" + std::to_string(i));
        Engine::Text& text = Label(button.gameObject(), "Text");
        // The label counts from one and the index from zero: the third button is named Set2, shows
        // 3 and calls SetCardSet(2).
        text.setText(std::to_string(i + 1));
        // Entries are added in index order, so position i in the array belongs to the button that
        // calls SetCardSet(i). Inserting a button elsewhere would break that match.
        sets->_cardSetObjectsArray.push_back({
            .OnImage = &Engine::CreateUIChild(button.gameObject(), "On"),
            .TextObject = &text.gameObject(),
            .LockedImage = &Engine::CreateUIChild(button.gameObject(), "Locked"),
        });
        // The index is captured by value, as the loop variable is gone by the time of a press. The
        // controller is captured as a Ref and checked again on each press.
        button.onClick().AddListener(
            [target = Engine::Ref<MainMenuClasses::SquadsWindow::SquadCardsSetController>(sets), i] {
                if (auto* live = target.Get()) {
                    live->SetCardSet(i);
                }
            });
    }
}

// Builds one member's card, for the squads window and for the invitation pop-up alike, so a change
// here shows in both. The place goes into the object's name and nothing else; the order of the
// squad comes from the order in which the caller stores the returned presenters.
SquadPlayerPresenter& AddMemberSlot(Engine::GameObject& parent, int place) {
    Engine::GameObject& slot = Engine::CreateUIChild(parent, "Member" + std::to_string(place));
    auto* view = slot.AddComponent<SquadPlayerView>();
    Engine::GameObject& player = Engine::CreateUIChild(slot, "Player");
    // _playerView points to the Stats child and not to the Player child. Player holds the name,
    // avatar and marks, and is shown and hidden through _playerContent further down.
    view->_playerView = &Engine::CreateUIChild(slot, "Stats");
    view->_deckView = &Engine::CreateUIChild(slot, "Deck");
    view->_playerViewCanvasGroup = player.AddComponent<Engine::CanvasGroup>();
    view->_playerNameText = &Label(player, "Nickname");
    view->_playerLevelText = &Label(player, "Level");
    view->_playerRatingText = &Label(player, "Rating");
    view->_playerRatingText->gameObject().AddComponent<MainMenuClasses::SquadsWindow::ShowTeamRating>();
    view->_playerAvatarImage = Engine::CreateUIChild(player, "Avatar").AddComponent<Engine::Image>();
    // The button sits on the same object as the avatar's image, so the picture itself is the tap
    // area.
    view->_avatarButton = view->_playerAvatarImage->gameObject().AddComponent<Engine::Button>();
    view->_kickPlayerButton = &NewButton(player, "Kick");
    view->_readyText = &Label(player, "Ready");
    view->_notReadyText = &Label(player, "NotReady");
    auto* deck = view->_deckView->AddComponent<MainMenuClasses::SquadsWindow::SquadPlayerCardsView>();
    deck->_deckNameText = &Label(*view->_deckView, "DeckName");
    deck->_avgManaCount = &Label(*view->_deckView, "AverageMana");
    // Creates the full set of eight places up front, Card0 to Card7, and the order in the list is
    // the order of the deck's places.
    for (int i = 0; i < DeckPlaces; ++i) {
        deck->_cards.emplace_back(AddProfileCard(*view->_deckView, "Card" + std::to_string(i)));
    }
    view->_playerCards = deck;
    view->_leagueIcon = AddLeagueIcon(Engine::CreateUIChild(player, "League"));
    Engine::GameObject& empty = Engine::CreateUIChild(slot, "Empty");
    Engine::GameObject& loading = Engine::CreateUIChild(slot, "Loading");
    auto* spinner = loading.AddComponent<Shell::LoadingAnimation>();
    spinner->_loadingImage = &Engine::RectOf(Engine::CreateUIChild(loading, "Spinner"));
    view->_loadingAnim = spinner;
    Engine::GameObject& leader = Engine::CreateUIChild(player, "Leader");
    Engine::GameObject& disconnected = Engine::CreateUIChild(player, "Disconnected");
    // From here on the view's content events are tied to the objects built above. An event without
    // a Switch would be raised with nothing on screen following it.
    Switch(view->_emptyContent, empty);
    Switch(view->_playerContent, player);
    Switch(view->_loadingContent, loading);
    Switch(view->_leaderContent, leader);
    // The ready label is reached in two ways: as a text through _readyText, and as an object to
    // show or hide through this event. The not-ready label works the same way.
    Switch(view->_readyContent, view->_readyText->gameObject());
    Switch(view->_notReadyContent, view->_notReadyText->gameObject());
    Switch(view->_disconnectedContent, disconnected);
    Engine::Image& frame = *Engine::CreateUIChild(player, "Frame").AddComponent<Engine::Image>();
    // The frame and the nickname label exist by now, as AddPlaceLook takes them by reference. The
    // level frame is set on the returned component because chat lines, the other user of this
    // look, have none.
    AddPlaceLook(slot, frame, *view->_playerNameText)._levelButtonImage =
        Engine::CreateUIChild(player, "LevelFrame").AddComponent<Engine::Image>();
    slot.AddComponent<SquadPlayerModel>();
    // The presenter is added last, when the view is filled in and the model is already on the
    // object.
    return *slot.AddComponent<SquadPlayerPresenter>();
}

// Handed to the window's view as its friend template, so this runs when a row is wanted and not
// while the window is being built. It must therefore depend on nothing but the holder it is given.
FriendPresenter* AddFriendEntry(Engine::Transform& holder) {
    Engine::GameObject& row = Engine::CreateUIChild(holder.gameObject(), "Friend");
    auto* view = row.AddComponent<FriendView>();
    view->_playerNameText = &Label(row, "Nickname");
    view->_playerLevelText = &Label(row, "Level");
    view->_playerRatingText = &Label(row, "Rating");
    Engine::Text& status = Label(row, "Status");
    // The same label is given to the time view here and to the status component below. The two
    // write to one text, so whichever wrote last is what the player sees.
    auto* seen = status.gameObject().AddComponent<TimeSpanTextView>();
    seen->_timeText = &status;
    auto* line = row.AddComponent<Friend::Card::PlayerStatus>();
    line->_statusText = &status;
    line->_timeView = seen;
    // A shared data asset loaded by path, giving a row here the wording and look used elsewhere
    // for friends. The path has to match the asset's place in the resources.
    line->_friendItemViewData = Engine::Resources::Load<DataContainers::FriendItemViewData>(FriendItemViewDataPath);
    view->_statusView = line;
    view->_playerAvatarImage = Engine::CreateUIChild(row, "Avatar").AddComponent<Engine::Image>();
    view->_avatarButton = view->_playerAvatarImage->gameObject().AddComponent<Engine::Button>();
    view->_addPlayerButton = &NewButton(row, "Invite");
    view->_recommendedPlayerButton = &NewButton(row, "Recommend");
    row.AddComponent<FriendModel>();
    return row.AddComponent<FriendPresenter>();
}

// An invitation pops up from a little smaller.
std::shared_ptr<const Shell::WindowAnimatorParams> InvitePopupAnimation() {
    auto params = std::make_shared<Shell::WindowAnimatorParams>();
    // The scale runs from 0.8 to 1.0 over a duration of 0.2. The fade range starts and ends at
    // 1.0, so the pop-up is fully opaque from its first frame and the growth is the whole effect.
    params->ScaleDuration = 0.2F;
    params->ScaleRange = {0.8F, 1.0F};
    params->FadeRange = {1.0F, 1.0F};
    return params;
}

// Used as the queue's template, so a call builds one complete pop-up under the holder. The result
// comes back inactive, and whoever asked for it has to open it.
SquadInviteMessagePopupPresenter* AddInvitePopup(Engine::Transform& holder) {
    Engine::GameObject& popup = Engine::CreateUIChild(holder.gameObject(), "SquadInvitePopup");
    // Hidden until the queue opens it; shown, it is a registered pop-up window.
    popup.SetActive(false);
    // Marked as a pop-up on the registering component, so the menu's window handling treats it as
    // one and not as a full window.
    popup.AddComponent<Shell::RegisteringWindow>()->_isPopupWindow = true;
    auto* animator = popup.AddComponent<Shell::PopupWindowAnimator>();
    animator->_window = &popup.transform();
    animator->_canvasGroup = popup.AddComponent<Engine::CanvasGroup>();
    animator->_params = InvitePopupAnimation();
    auto* presenter = popup.AddComponent<SquadInviteMessagePopupPresenter>();
    Engine::GameObject& members = Engine::CreateUIChild(popup, "Members");
    // One entry for each possible member, built in advance whatever the size of the inviting
    // squad. The count is cast to int to match the signed loop variable.
    for (int place = 0; place < static_cast<int>(SquadModel::MAX_PLAYER_COUNT); ++place) {
        SquadPlayerPresenter& entry = AddMemberSlot(members, place);
        // Captures nothing, so it holds no reference that could go stale. The windows are looked
        // up at the moment of the press, and a press does nothing if they are not there or if the
        // entry has no profile yet.
        entry.OnAvatarBtnPressed.Subscribe({[](const MainMenuClasses::SquadsWindow::ShortProfilePtr& profile) {
            Shell::UnbuiltMenuWindows* windows = Shell::UnbuiltMenuWindows::Instance();
            if (windows && profile) {
                windows->ProfileWindow.Open(profile->UserId);
            }
        }});
        presenter->_squadPlayers.emplace_back(&entry);
    }
    presenter->_acceptButton = &NewButton(popup, "Accept");
    presenter->_declineButton = &NewButton(popup, "Decline");
    presenter->_timersImage.emplace_back(Engine::CreateUIChild(popup, "Timer").AddComponent<Engine::Image>());
    return presenter;
}

using MainMenuClasses::View::ChatClasses::AddFriendMessageHandler;
using MainMenuClasses::View::ChatClasses::ChatMessage;
using MainMenuClasses::View::ChatClasses::ChatType;
using MainMenuClasses::View::ChatClasses::PostDeckMessageHandler;
using MainMenuClasses::View::ChatClasses::PostMessage;
using MainMenuClasses::View::ChatClasses::ProhibitedLatencyMessageHandler;
using MainMenuClasses::View::ChatClasses::SystemMessageHandler;

using MainMenuClasses::View::ChatClasses::Template;

// A line in a full squad's chat is coloured by its sender's place.
void WithPlaceLook(ChatMessage& view, Engine::GameObject& row) {
    // Dereferences the sender's label without a test, so the chat line must have its name text
    // before this runs.
    AddPlaceLook(row, *Engine::CreateUIChild(row, "Frame").AddComponent<Engine::Image>(), *view._senderNameText.Get());
}

void WithButton(ChatMessage& view, Engine::GameObject& row) {
    // Stored in the chat line's general _button field. It is passed below for the Recommended
    // template and not for the notices, whose lines get no button here.
    view._button = &NewButton(row, "Invite");
}

// Fills one posted-deck line. It serves both the player's own posts and those of others, so the
// two templates differ in their names and in how the handler uses them, not in their parts.
void DeckPost(PostMessage& view, Engine::GameObject& row) {
    view._titleText = &Label(row, "Title");
    view._deckNameText = &Label(row, "DeckName");
    view._avgManaCountText = &Label(row, "AverageMana");
    view._likeCountText = &Label(row, "Likes");
    view._likeButton = &NewButton(row, "Like");
    Engine::GameObject& cards = Engine::CreateUIChild(row, "Cards");
    // Drawn only for the positions the posted deck fills.
    for (int i = 0; i < DeckPlaces; ++i) {
        ProfileCardView* card = AddProfileCard(cards, "Card" + std::to_string(i));
        // Hidden at once, because a template has no deck yet. A post with five cards, for example,
        // leaves the last three places hidden.
        card->Hide();
        view._cardsView.emplace_back(card);
    }
}

// The squad chat on the squad window (its host): the panel, its unread marker and its message handlers, with
// the message list, input and buttons under the chat tab.
void AddSquadChat(Engine::GameObject& window, Engine::GameObject& chatTab) {
    // The panel comes first because its content object is the parent for the message templates
    // below.
    const MainMenuClasses::View::ChatClasses::ChatPanelParts panel =
        MainMenuClasses::View::ChatClasses::AddChatPanel(window, chatTab, ChatType::Squad, WithPlaceLook);
    Engine::GameObject& content = panel.Content;
    Engine::Button& shareDeck = NewButton(chatTab, "ShareDeck");
    auto* decks = window.AddComponent<PostDeckMessageHandler>();
    // Own posts and other members' posts have separate templates, though both are built by
    // DeckPost. Posted lines go under the same content object as the rest of the chat.
    decks->_ownTemplate = Template<PostMessage>(content, "OwnDeck", DeckPost);
    decks->_othersTemplate = Template<PostMessage>(content, "Deck", DeckPost);
    decks->_messagesHolder = &Engine::RectOf(content);
    window.AddComponent<AddFriendMessageHandler>()->_template =
        Template<ChatMessage>(content, "Recommended", WithButton);
    // Latency warnings and system notices use the plain chat line, with no extra builder.
    window.AddComponent<ProhibitedLatencyMessageHandler>()->_template = Template<ChatMessage>(content, "Latency");
    window.AddComponent<SystemMessageHandler>()->_template = Template<ChatMessage>(content, "Notice");
    // The share button lives on the chat tab while the handler lives on the window. The listener
    // therefore checks that the handler is still there before sending.
    shareDeck.onClick().AddListener([handler = Engine::Ref<PostDeckMessageHandler>(decks)] {
        if (PostDeckMessageHandler* live = handler.Get()) {
            live->SendDecks();
        }
    });
}

} // namespace

void AddSquadUnit(Engine::GameObject& menuCanvas) {
    // The squad manager and the window both need the play area's mode chooser, so without it
    // nothing of the unit is built. The chooser has to be in the menu before this function is
    // called.
    if (!menuCanvas.GetComponentInChildren<IGameModePopupPresenter>(true)) {
        return;
    }

    Engine::GameObject& managerObject = Engine::CreateUIChild(menuCanvas, "SquadManager");
    // The menu's container gives the manager its model and the play area's mode chooser.
    managerObject.AddComponent<Squad::Model::SquadManagerModel>();
    auto* manager = managerObject.AddComponent<Squad::Presenter::SquadManagerPresenter>();

    Engine::GameObject& window = Engine::StretchOverParent(Engine::CreateUIChild(menuCanvas, "SquadsWindow"));
    auto* group = window.AddComponent<Engine::CanvasGroup>();
    // The window stays active but unseen until its animator shows it. The alpha alone would not
    // do: it covers the whole parent, and an invisible group that still blocks raycasts would
    // swallow the taps meant for the menu.
    group->setAlpha(0);
    group->setBlocksRaycasts(false);
    group->setInteractable(false);
    window.AddComponent<Shell::FullScreenWindowAnimator>()->_window = group;
    window.AddComponent<SquadsWindowModel>();
    auto* view = window.AddComponent<SquadsWindowView>();
    window.AddComponent<MainMenuClasses::SquadsWindow::FriendsControllerSource>();

    Engine::GameObject& members = Engine::CreateUIChild(window, "Members");
    std::vector<Engine::Ref<SquadPlayerPresenter>> slots;
    // The slots are collected in order of place, and that order is what the presenter later
    // receives. They are kept as Refs, so a slot that has been destroyed reads as empty.
    for (int place = 0; place < static_cast<int>(SquadModel::MAX_PLAYER_COUNT); ++place) {
        slots.emplace_back(&AddMemberSlot(members, place));
    }

    Engine::GameObject& friendsTab = Engine::CreateUIChild(window, "FriendsTab");
    view->_friendsPanel.PanelCanvasGroup = friendsTab.AddComponent<Engine::CanvasGroup>();
    view->_friendsPanel.SelectedTabObject = &Engine::CreateUIChild(friendsTab, "Selected");
    view->_friendsHolder = &Engine::CreateUIChild(friendsTab, "Friends").transform();
    // The function itself is assigned and no row is created here. The view calls it with a holder
    // when it needs a friend entry.
    view->_friendTemplate = AddFriendEntry;
    view->_onlineFriendsCountText.emplace_back(&Label(friendsTab, "OnlineCount"));
    Engine::GameObject& chatTab = Engine::CreateUIChild(window, "ChatTab");
    chatTab.AddComponent<MainMenuClasses::SquadsWindow::SquadsWindowChat>();
    view->_chatPanel.PanelCanvasGroup = chatTab.AddComponent<Engine::CanvasGroup>();
    view->_chatPanel.SelectedTabObject = &Engine::CreateUIChild(chatTab, "Selected");
    view->_playerAvatarImage = Engine::CreateUIChild(window, "PlayerAvatar").AddComponent<Engine::Image>();

    Engine::GameObject& summary = Engine::CreateUIChild(window, "CardsCategory");
    view->_cardsCategoryView = &summary;
    view->_notTeamView = &Engine::CreateUIChild(window, "NotTeam");
    view->_damageSummText = &Label(summary, "Damage");
    view->_controlSummText = &Label(summary, "Control");
    view->_sustainSummText = &Label(summary, "Sustain");
    view->_mobilitySummText = &Label(summary, "Mobility");

    Engine::GameObject& buttons = Engine::CreateUIChild(window, "Buttons");
    view->_buttonsHolder = buttons.AddComponent<Engine::CanvasGroup>();
    Engine::Button& ready = NewButton(buttons, "Ready");
    Engine::Button& notReady = NewButton(buttons, "NotReady");
    Engine::Button& leave = NewButton(buttons, "Leave");
    Engine::Button& close = NewButton(window, "Close");
    Engine::Button& showDeck = NewButton(window, "ShowDeck");
    Engine::Button& friendsButton = NewButton(window, "FriendsTabButton");
    Engine::Button& chatButton = NewButton(window, "ChatTabButton");
    // The leave button is known to the view and also bound to the presenter below: the view
    // controls how it looks, the presenter what a press does.
    view->_leaveButton = &leave;
    view->_windowTitle = &Label(window, "Title");
    view->_creatingSquadText = &Label(window, "CreatingSquad");
    view->_creatingSquadText->gameObject().SetActive(false);
    // Both labels sit on the one ready button and are stored as objects, not as texts, so that the
    // view can show either wording by switching objects.
    view->_readyText = &Label(ready.gameObject(), "ReadyText").gameObject();
    view->_startMatchText = &Label(ready.gameObject(), "StartMatchText").gameObject();
    view->_waitingForPlayersText = &Label(buttons, "WaitingForPlayers").gameObject();
    view->_waitingForLeaderText = &Label(buttons, "WaitingForLeader").gameObject();
    view->_deckView = &Engine::CreateUIChild(showDeck.gameObject(), "Deck");
    view->_statsView = &Engine::CreateUIChild(showDeck.gameObject(), "Stats");
    // Ready shows in the start and waiting states, not ready and cancel while everybody is ready or searching.
    Switch(view->_startMatch, ready.gameObject());
    Switch(view->_cancelMatch, notReady.gameObject());
    // This switches a child named Waiting, separate from the two waiting labels set above. The
    // event controls the group state, while the view chooses between those labels on its own.
    Switch(view->_waitingForPlayers, Engine::CreateUIChild(buttons, "Waiting"));
    Switch(view->_matchFound, Engine::CreateUIChild(buttons, "MatchFound"));

    // The menu's container gives the window the manager, the ranks and the play area's mode chooser.
    auto* presenter = window.AddComponent<SquadsWindowPresenter>();
    // The slots are moved, so the local vector must not be used after this line. The member slots
    // have to be complete by now, as none are added later.
    presenter->_squadPlayers = std::move(slots);
    // Each button gets its own presenter method, and the text on a button plays no part in it. A
    // new button needs a line here as well as its creation above.
    Bind(ready, *presenter, &SquadsWindowPresenter::ReadyButtonPressed);
    Bind(notReady, *presenter, &SquadsWindowPresenter::NotReadyButtonPressed);
    Bind(leave, *presenter, &SquadsWindowPresenter::LeaveSquadFromButton);
    Bind(close, *presenter, &SquadsWindowPresenter::CloseFromButton);
    Bind(showDeck, *presenter, &SquadsWindowPresenter::ShowDeckButtonPressed);
    Bind(friendsButton, *presenter, &SquadsWindowPresenter::SelectFriends);
    Bind(chatButton, *presenter, &SquadsWindowPresenter::SelectChat);
    AddCardSetButtons(window);
    // The squad's chat hangs on the window, its host.
    AddSquadChat(window, chatTab);
    // Selects the starting tab through the view directly, without going through the presenter. It
    // has to come after both tab panels have their canvas groups and selected marks, since a
    // selection concerns the two tabs together.
    view->SelectFriends();

    // The invitations' pop-ups, over the menu's windows.
    Engine::GameObject& invites = Engine::StretchOverParent(Engine::CreateUIChild(menuCanvas, "SquadInvites"));
    // The model and the queue's presenter share this object, and the pop-ups are built beneath it.
    invites.AddComponent<MainMenuClasses::SquadsWindow::SquadInviteMessageModel>();
    auto* queue = invites.AddComponent<MainMenuClasses::SquadsWindow::SquadInviteMessagePresenter>();
    queue->_popupHolder = &invites.transform();
    // Stored as a builder, so no queued pop-up exists until an invitation needs one. The holder
    // set just before is the parent it is meant to be called with.
    queue->_popupTemplate = AddInvitePopup;
    // The self-answering pop-up, for whoever shows one invitation on its own; hidden until then.
    Engine::GameObject& quick = Engine::CreateUIChild(invites, "QuickInvite");
    quick.SetActive(false);
    // Unlike the queue's pop-ups, this one is built once, and shows a line of text in place of
    // member slots. Its parts are set while the object is inactive, before it is first shown.
    auto* single = quick.AddComponent<MainMenuClasses::SquadsWindow::SquadInviteMessagePopup>();
    single->_acceptButton = &NewButton(quick, "Accept");
    single->_declineButton = &NewButton(quick, "Decline");
    single->_timersImage.emplace_back(Engine::CreateUIChild(quick, "Timer").AddComponent<Engine::Image>());
    single->_inviteMessageText = &Label(quick, "Message");

    // The unit's bindings join the menu's container, so the home screen's squad button opens this window
    // rather than the stand-in; the home screen binds before the unit wakes.
    auto* installer = managerObject.AddComponent<Squad::Installer::SquadUnitInstaller>();
    // Set before the installer is registered, because InstallBindings skips a reference that is
    // empty. The panel's presenter and the three character slots are not filled in here, so their
    // bindings depend on being set before the installer runs.
    installer->_squadManagerPresenter = manager;
    installer->_squadsWindowPresenter = presenter;
    // Without a scene context the objects above still exist, but their bindings do not join a
    // container from here.
    if (auto* context = menuCanvas.GetComponent<Engine::SceneContext>()) {
        context->AddInstaller(*installer);
        // The home screen is told about the unit inside this branch, so it is not given an
        // installer that has not been registered with a context.
        if (auto* home = menuCanvas.GetComponentInChildren<Shell::HomeScreenInstaller>(true)) {
            home->SetSquadUnit(*installer);
        }
    }
}

} // namespace VT::MainMenu
