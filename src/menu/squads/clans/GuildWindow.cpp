/*
 * Builds the guild window under the menu canvas, with its three pages, tab buttons and close
 * button, and shows or hides it on request. AddGuildWindow assembles everything while the window
 * is inactive, links it to the home screen's presenter and the scene's installers, and activates
 * it last, so components wake with their fields already set. After that the window object stays
 * active but transparent, and GuildWindowView switches only the content inside it. The own clan's
 * page is filled by AddClanTab, which leaves behind a template function that makes squad rows
 * later, on demand.
 */
#include "menu/squads/clans/GuildWindow.h"

#include "core/scene/ExtendedButton.h"
#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/WindowAnalytics.h"
#include "menu/shell/WindowAnimators.h"
#include "menu/shell/home/CollectionsAndGuild.h"
#include "menu/shell/home/HomeScreen.h"
#include "menu/shell/widgets/ScrollRectChildrenVisibilityTrigger.h"
#include "menu/squads/chat/ChatPanel.h"
#include "menu/squads/clans/AllClansTabView.h"
#include "menu/squads/clans/ClanChatHandlers.h"
#include "menu/squads/clans/ClanCreationTab.h"
#include "menu/squads/clans/ClanHelpRequestMenu.h"
#include "menu/squads/clans/ClanInformationWindow.h"
#include "menu/squads/clans/ClanTabModels.h"
#include "menu/squads/clans/ClanTabView.h"

#include <array>
#include <string>
#include <vector>

namespace VT::MainMenu::Clans {

// Relies on the animator sitting on the same object as the view. AddGuildWindow adds it there
// before the window first becomes active.
void GuildWindowView::Awake() {
    _animator = gameObject().GetComponent<Shell::IWindowAnimator>();
}

// The content is switched on whether or not an animator was found. The pages' own active flags are
// left alone, so the tab chosen last is still the chosen one when the window comes back.
void GuildWindowView::ShowWindow() {
    if (_animator) {
        _animator->ShowWindow();
    }
    if (Engine::GameObject* content = _content.Get()) {
        content->SetActive(true);
    }
}

void GuildWindowView::HideWindow() {
    if (_animator) {
        _animator->HideWindow();
    }
    // The content goes off in the same call, right after the animator is told to hide, so code on
    // the pages cannot count on staying active during the transition.
    if (Engine::GameObject* content = _content.Get()) {
        content->SetActive(false);
    }
}

// Binds objects that already exist instead of letting the container create them. A missing part is
// skipped: without a home screen _guildWindowPresenter stays empty, and IGuildWindowPresenter is
// then not bound here.
void GuildUnitInstaller::InstallBindings() {
    if (auto* view = gameObject().GetComponent<GuildWindowView>()) {
        Container().Bind<Shell::IGuildWindowView>().FromInstance(*view);
    }
    if (Shell::GuildWindowPresenter* presenter = _guildWindowPresenter.Get()) {
        Container().Bind<Shell::IGuildWindowPresenter>().FromInstance(*presenter);
    }
}

namespace {

// The image sits on the button's own object and the text on a child. ShowHideTeams depends on
// this: it passes an empty label and has its icon swapped through that image.
Engine::Button& AddButton(Engine::GameObject& parent, std::string name, std::string label) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, std::move(name));
    object.AddComponent<Engine::Image>();
    auto* button = object.AddComponent<Engine::Button>();
    Engine::CreateUIChild(object, "Label").AddComponent<Engine::Text>()->setText(std::move(label));
    return *button;
}

namespace Chat = MainMenuClasses::View::ChatClasses;

void JoinRequestRow(Chat::ClanJoinRequestMessage& view, Engine::GameObject& row) {
    view._acceptButton = &Chat::NewButton(row, "Accept");
    view._rejectButton = &Chat::NewButton(row, "Reject");
}

// Serves both the own and the others' help request templates, so the two carry the same set of
// parts.
void HelpRequestRow(Chat::HelpRequestMessage& view, Engine::GameObject& row) {
    Engine::GameObject& donate = Engine::CreateUIChild(row, "Donate");
    donate.AddComponent<Engine::Image>();
    view._donateButton = donate.AddComponent<ExtendedButton>();
    view._cardView =
        Engine::CreateUIChild(row, "Card").AddComponent<MainMenuClasses::View::BaseItemClasses::ItemDataView>();
    view._collectedFillingBar = Engine::CreateUIChild(row, "Collected").AddComponent<Engine::Image>();
    view._collectedText = &Chat::Label(row, "CollectedText");
}

// The looks all squad rows share: a free slot, and a member's frame, ready or not.
struct SquadRowLooks {
    // The sprites are created when the struct is built. Copies share them through the pointers, so
    // rows made from one set of looks add no sprites of their own.
    std::shared_ptr<Engine::Sprite> Empty = Engine::Sprite::Create("SquadEmptyMember", {96.0F, 96.0F});
    std::shared_ptr<Engine::Sprite> Common = Engine::Sprite::Create("SquadMemberFrame", {96.0F, 96.0F});
    std::shared_ptr<Engine::Sprite> Ready = Engine::Sprite::Create("SquadReadyFrame", {96.0F, 96.0F});
};

// The own clan's page: its header and the clan chat it hosts, with the chat's clan business.
MainMenuClasses::View::SocialWindowClasses::SquadItem* SquadRow(Engine::RectTransform& holder,
                                                                const SquadRowLooks& looks) {
    using MainMenuClasses::View::SocialWindowClasses::SquadItem;
    // Runs once for each call of the tab's _squadItemTemplate and builds a complete new row under
    // the holder.
    Engine::GameObject& row = Engine::CreateUIChild(holder.gameObject(), "Squad");
    row.AddComponent<Engine::Image>();
    auto* item = row.AddComponent<SquadItem>();
    item->_emptyMemberSprite = looks.Empty;
    item->_commonFrameSprite = looks.Common;
    item->_readyFrameSprite = looks.Ready;
    Engine::GameObject& slots = Engine::CreateUIChild(row, "Members");
    slots.AddComponent<Engine::HorizontalLayoutGroup>();
    // One slot for each possible member, pushed in order, so index i of _teamMemberArray is the
    // i-th slot from the layout group. The slot's own image is the avatar, and the frame is a
    // child stretched over it.
    for (std::size_t i = 0; i < SquadModel::MAX_PLAYER_COUNT; ++i) {
        Engine::GameObject& slot = Engine::CreateUIChild(slots, "Member");
        Engine::GameObject& frame = Engine::StretchOverParent(Engine::CreateUIChild(slot, "Frame"));
        item->_teamMemberArray.push_back({slot.AddComponent<Engine::Image>(), frame.AddComponent<Engine::Image>()});
    }
    item->_squadTitleText = &Chat::Label(row, "Title");
    // The bare placeholder adds no words around the value put into it.
    item->_squadTitleTextFormat = "{0}";
    Engine::Button& join = AddButton(row, "Join", "UI_SOCIAL_BTN_JOIN");
    item->_joinButton = &join;
    // AddButton returns only the button, so its label is found again among the children.
    item->_joinBtnText = join.gameObject().GetComponentInChildren<Engine::Text>();
    Engine::GameObject& loading = Engine::CreateUIChild(join.gameObject(), "Loading");
    loading.AddComponent<Engine::Image>();
    // A new row has no join under way, so the indicator starts hidden.
    loading.SetActive(false);
    item->_loading = &loading;
    return item;
}

// Expects a page that is not yet active in the scene. Most fields are assigned after their
// component is added, and on a live page the components could wake with those fields still empty.
void AddClanTab(Engine::GameObject& page) {
    page.AddComponent<ClanTabModel>();
    auto* tab = page.AddComponent<MainMenuClasses::View::SocialWindowClasses::ClanTabView>();
    Engine::GameObject& header = Engine::CreateUIChild(page, "Header");
    tab->_clanInfoPanelCanvasGroup = header.AddComponent<Engine::CanvasGroup>();
    tab->_guildBannerImage = Engine::CreateUIChild(header, "Banner").AddComponent<Engine::Image>();
    tab->_clanNameText = &Chat::Label(header, "Name");
    tab->_clanRatingText = &Chat::Label(header, "Rating");
    tab->_clanDescriptionText = &Chat::Label(header, "Description");
    tab->_infoClanButton = &AddButton(header, "Info", "UI_SOCIAL_BTN_INFO");
    tab->_openClanInfo = [](const Models::ClanInfoModel& info) {
        // The window is looked up at the moment of the press, so it may be created after this tab.
        // Without one the press does nothing.
        if (ClanInformationWindow* window = ClanInformationWindow::Instance()) {
            window->Open(info);
        }
    };

    // The squads clan members formed, refreshed while the tab is open, and a way to form one.
    Engine::GameObject& teams = Engine::CreateUIChild(page, "Teams");
    tab->_activeTeamsText = &Chat::Label(teams, "ActiveTeams");
    tab->_activeTeamsTextFormat = "{0}";
    tab->_createTeamButton = &AddButton(teams, "CreateTeam", "UI_SOCIAL_BTN_CREATE_TEAM");
    tab->_teamsPanelRectTransform = &Engine::RectOf(teams);
    tab->_teamsPanelShowedTop = 480.0F;
    tab->_plusImage = Engine::Sprite::Create("TeamsPlus", {64.0F, 64.0F});
    tab->_minusImage = Engine::Sprite::Create("TeamsMinus", {64.0F, 64.0F});
    Engine::Button& showHide = AddButton(teams, "ShowHideTeams", "");
    tab->_buttonImage = showHide.gameObject().GetComponent<Engine::Image>();
    // The panel starts folded, so the button starts with the plus, in step with the scroll being
    // disabled below. Changing one starting state means changing the other.
    tab->_buttonImage.Get()->setSprite(tab->_plusImage);
    showHide.onClick().AddListener({tab, &MainMenuClasses::View::SocialWindowClasses::ClanTabView::ShowHideTeams});
    Engine::GameObject& list = Engine::CreateUIChild(teams, "SquadsScroll");
    auto* scroll = list.AddComponent<Engine::ScrollRect>();
    scroll->setVertical(true);
    // Folded, the list shows what fits and does not scroll.
    scroll->setEnabled(false);
    tab->_squadsScrollRect = scroll;
    // This one object is the scroll's content, the vertical layout and the holder handed to the
    // row template, so a new row lands in the scrolled column without further placing.
    Engine::GameObject& squads = Engine::CreateUIChild(list, "Squads");
    scroll->setContent(&Engine::RectOf(squads));
    squads.AddComponent<Engine::VerticalLayoutGroup>();
    tab->_squadItemsHolder = &Engine::RectOf(squads);
    tab->_squadItemsHolderCanvasGroup = squads.AddComponent<Engine::CanvasGroup>();
    // The looks are created once, when this function is assigned, and kept in the capture.
    // Building them inside the body would make three new sprites for each row.
    tab->_squadItemTemplate = [looks = SquadRowLooks{}](Engine::RectTransform& holder) {
        return SquadRow(holder, looks);
    };
    // Each row learns when it scrolls into and out of the list's view.
    list.AddComponent<ScrollRectChildrenVisibilityTrigger>()->_scrollRect = scroll;

    Engine::GameObject& chatTab = Engine::CreateUIChild(page, "Chat");
    // The chat panel has to come first, since the templates below are made with its Content and
    // the join requests use the same object as their holder.
    const Chat::ChatPanelParts panel = Chat::AddChatPanel(page, chatTab, Chat::ChatType::Clan);
    page.AddComponent<Chat::SystemMessageHandler>()->_template =
        Chat::Template<Chat::ChatMessage>(panel.Content, "Notice");
    auto* requests = page.AddComponent<Chat::ClanJoinRequestMessageHandler>();
    requests->_template = Chat::Template<Chat::ClanJoinRequestMessage>(panel.Content, "JoinRequest", JoinRequestRow);
    requests->_messagesHolder = &Engine::RectOf(panel.Content);
    auto* help = page.AddComponent<Chat::HelpRequestMessageHandler>();
    help->_ownTemplate = Chat::Template<Chat::HelpRequestMessage>(panel.Content, "OwnHelpRequest", HelpRequestRow);
    help->_othersTemplate = Chat::Template<Chat::HelpRequestMessage>(panel.Content, "HelpRequest", HelpRequestRow);
    auto* ask = page.AddComponent<Chat::SendHelpRequestHandler>();
    ask->_openRequestMenu = [] {
        if (ClanHelpRequestMenuWindow* menu = ClanHelpRequestMenuWindow::Instance()) {
            menu->Open();
        }
    };
    AddButton(chatTab, "AskHelp", "UI_SOCIAL_GUILD_BTN_ASK_HELP")
        .onClick()
        .AddListener([handler = Engine::Ref<Chat::SendHelpRequestHandler>(ask)] {
            // The button keeps a Ref instead of a plain pointer, so a press after the handler is
            // gone is ignored.
            if (Chat::SendHelpRequestHandler* live = handler.Get()) {
                live->OnSendHelpRequestButtonPressed();
            }
        });
}

} // namespace

// The menu canvas should already hold the home screen, and its SceneContext if it has one: both
// are looked up once here and not tried again.
GuildWindowView& AddGuildWindow(Engine::GameObject& menuCanvas) {
    Engine::GameObject& window = Engine::StretchOverParent(Engine::CreateUIChild(menuCanvas, "GuildWindow"));
    // The installer and the views find one another before any of them wakes.
    window.SetActive(false);
    auto* group = window.AddComponent<Engine::CanvasGroup>();
    // The window object is active from the end of this function on, long before it is first shown.
    // Until then it has to be invisible and let presses through to the menu beneath it.
    group->setAlpha(0);
    group->setBlocksRaycasts(false);
    group->setInteractable(false);
    // The animator is given the same group that was just made transparent, so showing the window
    // acts on these starting values.
    window.AddComponent<Shell::FullScreenWindowAnimator>()->_window = group;
    auto* view = window.AddComponent<GuildWindowView>();

    Engine::GameObject& content = Engine::StretchOverParent(Engine::CreateUIChild(window, "Content"));
    // Stays off when the window is activated below. The components on the pages therefore wait for
    // the first ShowWindow, and those of the two pages switched off further down wait for their
    // tab to be chosen.
    content.SetActive(false);
    // The window registers through its pages: each switch to a page is a users-flow step of its own.
    Shell::AddWindowAnalytics(content);
    auto* holder = content.AddComponent<Shell::RegisteringPanelsHolder>();
    holder->_registerParent = true;
    view->_content = &content;

    // One page at a time: the clan search first, the creation form and the own clan behind their tabs.
    Engine::GameObject& pages = Engine::StretchOverParent(Engine::CreateUIChild(content, "Pages"));
    Engine::GameObject& search = Engine::StretchOverParent(Engine::CreateUIChild(pages, "AllClansTab"));
    AddAllClansTab(search);
    Engine::GameObject& creation = Engine::StretchOverParent(Engine::CreateUIChild(pages, "ClanCreationTab"));
    AddClanCreationTab(creation);
    Engine::GameObject& own = Engine::StretchOverParent(Engine::CreateUIChild(pages, "ClanTab"));
    AddClanTab(own);
    // A page's switch is told by a child of it, so the step names the page.
    for (Engine::GameObject* page : {&search, &creation, &own}) {
        holder->_penels.emplace_back(Engine::CreateUIChild(*page, "Panel").AddComponent<Shell::RegisteringPanel>());
    }
    // Only the search page keeps its active flag, which makes it the page seen on the first show.
    creation.SetActive(false);
    own.SetActive(false);

    Engine::GameObject& tabs = Engine::CreateUIChild(content, "Tabs");
    const std::array<std::pair<const char*, Engine::GameObject*>, 3> rows{{{"UI_SOCIAL_TAB_ALL_GUILDS", &search},
                                                                           {"UI_SOCIAL_TAB_CREATE_GUILD", &creation},
                                                                           {"UI_SOCIAL_TAB_GUILD", &own}}};
    // Filled completely before the first listener is made, because each listener copies the list.
    // In a single loop the first button would know only the search page and would leave the other
    // two showing.
    std::vector<Engine::Ref<Engine::GameObject>> all;
    for (const auto& [label, page] : rows) {
        all.emplace_back(page);
    }
    for (const auto& [label, page] : rows) {
        // The button is named after its page: "ClanTab" gives "ClanTabButton".
        AddButton(tabs, page->name() + "Button", label)
            .onClick()
            .AddListener([all, chosen = Engine::Ref<Engine::GameObject>(page)] {
                for (const Engine::Ref<Engine::GameObject>& each : all) {
                    // The chosen page is passed over, so pressing the tab already open does not
                    // switch its page off and on again. The others go off before the chosen one
                    // goes on, so two pages are not active together: going from the own clan to
                    // the search, "ClanTab" goes off first and "AllClansTab" then comes on.
                    if (Engine::GameObject* object = each.Get(); object && object != chosen.Get()) {
                        object->SetActive(false);
                    }
                }
                if (Engine::GameObject* object = chosen.Get()) {
                    object->SetActive(true);
                }
            });
    }

    auto* installer = window.AddComponent<GuildUnitInstaller>();
    // The true argument includes inactive objects, so a home screen that is hidden at this moment
    // is still found.
    if (auto* home = menuCanvas.GetComponentInChildren<Shell::HomeScreenInstaller>(true)) {
        // Both sides are linked here: the window's installer takes over the home screen's
        // presenter, and the home screen receives the installer. The close button below copies
        // this presenter, so it has to be created afterwards.
        installer->_guildWindowPresenter = home->_guildWindowPresenter;
        home->SetGuildWindow(*installer);
    }
    AddButton(content, "Close", "UI_SOCIAL_BTN_CLOSE")
        .onClick()
        .AddListener([presenter = installer->_guildWindowPresenter] {
            // Closing goes through the presenter and not straight to HideWindow. Without a home
            // screen the reference is empty and the press does nothing.
            if (Shell::GuildWindowPresenter* live = presenter.Get()) {
                live->Close();
            }
        });
    if (auto* context = menuCanvas.GetComponent<Engine::SceneContext>()) {
        context->AddInstaller(*installer);
    }
    // Comes last on purpose: the view's Awake looks for the animator now, and the installer
    // already has its presenter.
    window.SetActive(true);
    return *view;
}

} // namespace VT::MainMenu::Clans
