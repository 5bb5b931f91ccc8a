/*
 * Builds the card collection window and the copy-deck window in code, as children of the menu
 * canvas. Each window object is switched off first, given its parts and the references between
 * them, and switched on as the last step, so its components wake with their fields filled. Small
 * helpers make the labels, invisible buttons, tabs and grid sections that both builders share.
 * Button presses reach the components through guarded references, while cards, slots, titles and
 * deck tabs are tied together by direct pointers and events. Once built, the collection window
 * waits for its presenter, and the copy-deck window is filled and opened through OpenCopyDeck.
 */
#include "menu/cards/collection/CollectionUnit.h"

#include "data/localization/LocalizedText.h"
#include "data/records/CardServerData.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/collection/CardButtons.h"
#include "menu/cards/collection/CardGrid.h"
#include "menu/cards/collection/CardSelection.h"
#include "menu/cards/collection/CardTileStates.h"
#include "menu/cards/collection/CollectionsWindow.h"
#include "menu/cards/collection/DeckCopying.h"
#include "menu/cards/collection/Decks.h"
#include "menu/cards/collection/ShowAnimation.h"
#include "menu/cards/views/CardViewAnimations.h"
#include "menu/cards/views/CompactCardViews.h"
#include "menu/cards/views/EventSounds.h"
#include "menu/cards/views/ItemBinders.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/StateEventDispatcher.h"
#include "menu/shell/TutorialSystemAccess.h"
#include "menu/shell/WindowAnimators.h"
#include "menu/shell/home/CollectionsAndGuild.h"
#include "menu/shell/widgets/ScrollRectEx.h"

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace VT::MainMenu {

namespace {

// Sets both the slots of the collection's deck and the cards in the copy-deck row; the centring
// formulas below follow from it.
constexpr int DeckSize = 6;
constexpr int DeckCount = 5;
// Used for the grid sections, the width of the heading places and the row animation, which must
// agree on how many tiles make a row.
constexpr int ColumnCount = 4;
constexpr float TileWidth = 200.0F;
constexpr float TileHeight = 260.0F;
constexpr float TileSpacing = 20.0F;
constexpr float TitleHeight = 60.0F;
constexpr float ButtonWidth = 180.0F;
constexpr float ButtonHeight = 60.0F;
constexpr float ButtonSpacing = 10.0F;
constexpr float TabWidth = 200.0F;
constexpr float TabHeight = 56.0F;
// The show's slide of the first row (further rows by more), its fade step per row and its length.
constexpr float ShowSlide = 120.0F;
// This and ShowSlide are positive here and negated when they are handed to MakeController.
constexpr float ShowFade = 0.25F;
constexpr float ShowDuration = 0.5F;
constexpr const char* FoundCardsFormat = "{0}/{1}";
constexpr const char* UnlockedTitleKey = "UI_CARDS_COLLECTION_TXT_TITLE_FOUND";
constexpr const char* LockedTitleKey = "UI_CARDS_COLLECTION_TXT_TITLE_NOTFOUND";
constexpr const char* ComingSoonTitleKey = "UI_CARDS_COLLECTION_TXT_TITLE_SOON";
constexpr const char* UseButtonKey = "UI_CARDS_COLLECTION_BTN_USE";
constexpr const char* InfoButtonKey = "UI_CARDS_COLLECTION_BTN_INFO";
constexpr const char* CloseButtonKey = "UI_CARDS_COLLECTION_BTN_CLOSE";
constexpr std::string_view CardViewSettingsPath = "DataContainers/Application/Cards/CardViewSettings";

using MainMenuClasses::View::BaseItemClasses::CardsContainer;
using MainMenuClasses::View::BaseItemClasses::ItemMovingView;
using MainMenuClasses::View::BaseItemClasses::PlayOnEvent;

Engine::Text* AddText(Engine::GameObject& parent, const std::string& name) {
    // The text keeps its default raycast setting; AddLabel is the variant that switches it off.
    return Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
}

// A label that lets presses through to what lies under it.
Engine::Text* AddLabel(Engine::GameObject& parent, const std::string& name) {
    Engine::Text* text = AddText(parent, name);
    text->setRaycastTarget(false);
    return text;
}

// Stretched over the share of its parent between the two corners.
Engine::RectTransform& Stretch(Engine::GameObject& object, const Engine::Vector2& min, const Engine::Vector2& max) {
    Engine::RectTransform& rect = Engine::RectOf(object);
    rect.setAnchorMin(min);
    rect.setAnchorMax(max);
    // With no extra size and no offset, the edges lie exactly on the anchors: {0, 0.7} to {1, 1}
    // covers the top 30 percent of the parent at any screen size.
    rect.setSizeDelta({0, 0});
    rect.setAnchoredPosition({0, 0});
    return rect;
}

// A pressable area of the given size at the given place in its parent, running the action on a tap.
Engine::GameObject& AddButton(Engine::GameObject& parent, const std::string& name, const Engine::Vector2& size,
                              const Engine::Vector2& position, std::function<void()> action) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    Engine::RectOf(object).setSizeDelta(size);
    Engine::RectOf(object).setAnchoredPosition(position);
    // Alpha 0 makes the image invisible, yet it is still the graphic that receives the press, so
    // the button needs it.
    object.AddComponent<Engine::Image>()->setColor({1, 1, 1, 0});
    object.AddComponent<Engine::Button>()->onClick().AddListener(std::move(action));
    return object;
}

// A tab's image over the whole tab, letting its presses through to the tab.
Engine::GameObject& TabPart(Engine::GameObject& tab, const std::string& name, const Engine::Color& color) {
    Engine::GameObject& part = Engine::CreateUIChild(tab, name);
    Stretch(part, {0, 0}, {1, 1});
    auto* image = part.AddComponent<Engine::Image>();
    image->setColor(color);
    // Without this, the part covering the tab would be hit first instead of the tab's own image.
    image->setRaycastTarget(false);
    return part;
}

// The deck's number on its tab.
Engine::GameObject& TabLabel(Engine::GameObject& tab, const std::string& name, int index) {
    Engine::Text* label = AddLabel(tab, name);
    Stretch(label->gameObject(), {0, 0}, {1, 1});
    // Decks are counted from 0 in code and from 1 on screen, so index 0 reads "1".
    label->setText(std::to_string(index + 1));
    return label->gameObject();
}

// A section lays its cards out in rows and grows with them; the sections stack down the list.
CardsContainer* AddSection(Engine::GameObject& grid, const std::string& name) {
    Engine::GameObject& section = Engine::CreateUIChild(grid, name);
    auto* layout = section.AddComponent<Engine::GridLayoutGroup>();
    layout->setCellSize({TileWidth, TileHeight});
    layout->setSpacing({TileSpacing, TileSpacing});
    // The column count is fixed and the rows follow from the number of cards: nine cards make
    // three rows, 3 * 260 + 2 * 20 = 820 high.
    layout->setConstraint(Engine::GridLayoutGroup::Constraint::FixedColumnCount);
    layout->setConstraintCount(ColumnCount);
    // Centred on the screen, so the cards of the right columns open their stats on their left.
    layout->setChildAlignment(Engine::TextAnchor::UpperCenter);
    // The section takes its height from the grid's preferred size, so the column above can stack
    // the sections without knowing how many cards each one has.
    section.AddComponent<Engine::ContentSizeFitter>()->setVerticalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    return section.AddComponent<CardsContainer>();
}

} // namespace

ProfileCardView* AddProfileCard(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    // The state is remembered so that the object ends as it was created, instead of being forced
    // on.
    const bool active = object.activeSelf();
    // The parts are in place before the card wakes.
    object.SetActive(false);
    auto* card = object.AddComponent<ProfileCardView>();
    // The resources are set before the object is switched back on, like the images and labels, so
    // the card can use them as soon as it wakes.
    card->_resources = MainMenuClasses::View::BaseItemClasses::SharedCardViewResources();
    card->_border = Engine::CreateUIChild(object, "Border").AddComponent<Engine::Image>();
    card->_icon = Engine::CreateUIChild(object, "Icon").AddComponent<Engine::Image>();
    card->_manaText = AddLabel(object, "Mana");
    card->_nameText = AddLabel(object, "Name");
    card->_levelText = AddLabel(object, "Level");
    object.SetActive(active);
    return card;
}

CardInfoPanel& AddCardInfoPanel(Engine::GameObject& parent) {
    Engine::GameObject& panelObject = Engine::CreateUIChild(parent, "CardInfoPanel");
    // The collection window is still inactive when it calls this, so the components added here do
    // not wake before their fields are set.
    auto* panel = panelObject.AddComponent<CardInfoPanel>();
    // The shown card's binders draw the panel's texts and kind icons.
    {
        using namespace MainMenuClasses::View::BaseItemClasses;
        // The name, description and kind views sit on the same object as this ItemDataView, which
        // the panel keeps as its _cardView.
        panel->_cardView = panelObject.AddComponent<ItemDataView>();
        panelObject.AddComponent<CardNameView>()->_nameText = AddText(panelObject, "Name");
        panelObject.AddComponent<CardDescriptionView>()->_descriptionText = AddText(panelObject, "Description");
        auto* kinds = panelObject.AddComponent<CardACRView>();
        kinds->_resources = MainMenuClasses::View::BaseItemClasses::SharedCardViewResources();
        Engine::GameObject& row = Engine::CreateUIChild(panelObject, "InfoRow");
        row.AddComponent<Engine::HorizontalLayoutGroup>();
        panel->_infoRow = &Engine::RectOf(row);
        // Each tuple holds the addresses of two fields of the kinds view and a cell name. The
        // first pass makes the "Rarity" cell and stores its icon and text in _rarityImage and
        // _rarityText. The order of the tuples is also the order of the cells in the row.
        for (auto [image, text, name] : {std::tuple{&kinds->_rarityImage, &kinds->_rarityText, "Rarity"},
                                         std::tuple{&kinds->_categoryImage, &kinds->_categoryText, "Category"},
                                         std::tuple{&kinds->_aimingImage, &kinds->_aimingText, "Aiming"}}) {
            Engine::GameObject& cell = Engine::CreateUIChild(row, name);
            *image = Engine::CreateUIChild(cell, "Icon").AddComponent<Engine::Image>();
            *text = AddText(cell, "Text");
        }
    }
    // The panel has its own switch, so it stays hidden when the window around it is activated.
    panelObject.SetActive(false);
    return *panel;
}

CollectionsWindow& AddCollectionsWindow(Engine::GameObject& menuCanvas) {
    Engine::GameObject& object = Engine::CreateUIObject("CollectionsWindow", &menuCanvas.transform());
    // Built whole before it wakes: the window hooks its scroll rect and slots when it does.
    object.SetActive(false);
    auto* group = object.AddComponent<Engine::CanvasGroup>();
    // The window object becomes active at the end of the build but is not open yet: alpha 0 hides
    // it, and with raycasts off its full-screen image does not catch presses meant for the menu.
    group->setAlpha(0);
    group->setBlocksRaycasts(false);
    object.AddComponent<Shell::FullScreenWindowAnimator>()->_window = group;
    // The end of the show tells the home screen's presenter, whose tip then highlights a card or shows its toast.
    object.AddComponent<Shell::StateEventDispatcher>()->AddOnStateExitEvent(std::string(Shell::ShowWindowState), [] {
        // The presenter is looked up each time the show ends, inactive objects included, so it
        // need not exist while the window is being built. If there is none, nothing happens.
        if (auto* presenter = Engine::Object::FindObjectOfType<Shell::CollectionsWindowPresenter>(true)) {
            presenter->WindowShown();
        }
    });

    Stretch(object, {0, 0}, {1, 1});
    // A press on the window outside the cards and slots puts everything back to the default state.
    object.AddComponent<Engine::Image>()->setColor({0, 0, 0, 0});

    // The grid below, the deck above it.
    Engine::GameObject& scrollObject = Engine::CreateUIChild(object, "Scroll");
    // The list takes the lower 70 percent of the window and the deck the rest; the deck's area,
    // the sort button and the found-cards text use the same 0.7 line and must move with it.
    Stretch(scrollObject, {0, 0}, {1, 0.7F}).setPivot({0.5F, 1});
    auto* scroll = scrollObject.AddComponent<ScrollRectEx>();
    Engine::GameObject& content = Engine::CreateUIChild(scrollObject, "Content");
    // Both anchors lie on the top edge and the pivot is at the top, so the content grows downwards
    // as cards are added and its first row stays in place.
    Engine::RectTransform& contentRect = Stretch(content, {0, 1}, {1, 1});
    contentRect.setPivot({0.5F, 1});
    auto* column = content.AddComponent<Engine::VerticalLayoutGroup>();
    column->setSpacing(TileSpacing);
    // The sections set their own heights through their size fitters. If the column controlled or
    // expanded the heights as well, the two would work against each other.
    column->setChildControlHeight(false);
    column->setChildForceExpandHeight(false);
    content.AddComponent<Engine::ContentSizeFitter>()->setVerticalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    scroll->setContent(&contentRect);
    scroll->setHorizontal(false);
    auto* grid = content.AddComponent<CardsListContainer>();
    // Each section under the place of its heading.
    const auto titleTarget = [&content](const std::string& name) {
        Engine::RectTransform& rect = Engine::RectOf(Engine::CreateUIChild(content, name));
        // An empty rectangle that only reserves room in the column, 4 * (200 + 20) = 880 wide and
        // 60 high. The visible heading is a separate panel outside the scrolled content, paired
        // with this place further down.
        rect.setSizeDelta({ColumnCount * (TileWidth + TileSpacing), TitleHeight});
        return &rect;
    };
    // The column stacks its children in the order they are created: the card picked for a swap,
    // then the unlocked, coming-soon and locked sections. Moving these lines changes the screen.
    grid->_selectedCardForSwap = AddSection(content, "SelectedCardForSwap");
    Engine::RectTransform* unlockedTitle = titleTarget("UnlockedTitle");
    grid->_unlockedCardsPage = AddSection(content, "UnlockedCards");
    Engine::RectTransform* comingSoonTitle = titleTarget("ComingSoonTitle");
    grid->_comingSoonCardsPage = AddSection(content, "ComingSoonCards");
    Engine::RectTransform* lockedTitle = titleTarget("LockedTitle");
    grid->_lockedCardsPage = AddSection(content, "LockedCards");
    // Created after the scroll view and outside its content, so what is placed here is drawn over
    // the list. The card creator, the window and the show animation are all given this same
    // transform.
    Engine::GameObject& views = Engine::CreateUIChild(object, "CardViews");
    Stretch(views, {0, 0}, {1, 1});
    const auto titlePanel = [&views](const std::string& name, const std::string& key) {
        Engine::GameObject& panel = Engine::CreateUIChild(views, name);
        Engine::GameObject& label = Engine::CreateUIChild(panel, "Label");
        label.AddComponent<Engine::Text>()->setRaycastTarget(false);
        // The heading's text comes from its localization key; no literal text is set here.
        label.AddComponent<LocalizedText>(key);
        panel.AddComponent<ItemMovingView>();
        return panel.AddComponent<TitlePanelView>();
    };

    Engine::GameObject& deck = Engine::CreateUIChild(object, "Deck");
    Stretch(deck, {0, 0.7F}, {1, 1});
    // The holder sits on the deck object, and the slots are added to it from left to right, so a
    // slot's place in the list is its place in the row.
    auto* slots = deck.AddComponent<SlotsHolder>();
    for (int i = 0; i < DeckSize; ++i) {
        Engine::GameObject& slotObject = Engine::CreateUIChild(deck, "Slot" + std::to_string(i));
        Engine::RectTransform& slotRect = Engine::RectOf(slotObject);
        slotRect.setSizeDelta({TileWidth, TileHeight});
        // Centres the row: i - 2.5 times 220 puts the first slot at -550 and the last at 550.
        // Dividing by 2.0F matters, because whole-number division would give 2 and shift the row
        // by half a step, 110.
        slotRect.setAnchoredPosition({(static_cast<float>(i) - (DeckSize - 1) / 2.0F) * (TileWidth + TileSpacing), 0});
        // The slot's touch area, under its card.
        slotObject.AddComponent<Engine::Image>()->setColor({1, 1, 1, 0});
        auto* slot = slotObject.AddComponent<CardSlot>();
        Engine::GameObject& holder = Engine::CreateUIChild(slotObject, "CardHolder");
        // The holder fills the slot, so it has the tile's size without repeating the numbers.
        Stretch(holder, {0, 0}, {1, 1});
        slot->_cardHolder = &holder.transform();
        Engine::GameObject& light = Engine::CreateUIChild(slotObject, "Illumination");
        // Switched off before the loop component and its parts are added, so the light neither
        // shows nor wakes until something turns it on.
        light.SetActive(false);
        auto* loop = light.AddComponent<CardIllumination>();
        loop->_illumination = &Engine::CreateUIChild(light, "Glow");
        Engine::GameObject& pulse = Engine::CreateUIChild(light, "Pulse");
        loop->_animatedIllumination = &pulse;
        loop->_animatedGroup = pulse.AddComponent<Engine::CanvasGroup>();
        // The slot gets the parent object, so one switch covers both the glow and the pulse.
        slot->_illumination = &light;
        Engine::GameObject& shadow = Engine::CreateUIChild(slotObject, "Shadow");
        shadow.SetActive(false);
        slot->_shadow = &shadow;
        slot->_shadowImage = shadow.AddComponent<Engine::Image>();
        // The shadow lies above the slot's touch area and would otherwise take its presses.
        slot->_shadowImage->setRaycastTarget(false);
        slots->_selectedCardSlots.push_back(slot);
    }
    slots->_cardViewSettings = Engine::Resources::Load<DataContainers::CardViewSettings>(CardViewSettingsPath);
    // Called after the loop and the settings, when all six slots are listed.
    slots->Bind();

    auto* creator = object.AddComponent<CardCreator>();
    creator->_cardListViewTransform = &views.transform();
    creator->_scrollRectEx = scroll;
    // Loaded from the same path as the slots' settings, so cards in the grid and in the deck are
    // set up from one source.
    creator->_cardViewSettings = Engine::Resources::Load<DataContainers::CardViewSettings>(CardViewSettingsPath);
    auto* window = object.AddComponent<CollectionsWindow>();
    // The window's moments, heard through their ids in the client's sound table.
    PlayOnEvent(window->_onSortCardsEvent, "collection_sort");
    PlayOnEvent(window->_onCardSwappedEvent, "collection_card_swap");
    PlayOnEvent(window->_onCardPutBack, "collection_card_put_back");
    PlayOnEvent(window->_onSelectLockedCard, "collection_card_locked");
    // Over everything, taking every press while a hard press shows a card's stats.
    Engine::GameObject& blockerObject = Engine::CreateUIChild(object, "Blocker");
    Stretch(blockerObject, {0, 0}, {1, 1});
    blockerObject.AddComponent<Engine::Image>()->setColor({0, 0, 0, 0});
    auto* blocker = blockerObject.AddComponent<Engine::CanvasGroup>();
    // Off at the start, since an invisible image over the whole window would otherwise swallow
    // taps from the first moment.
    blocker->setBlocksRaycasts(false);
    window->_blocker = blocker;
    window->_windowGroup = group;
    window->_scrollRect = scroll;
    // From here the window knows the list, the slots and the card layer; the controllers created
    // below are handed the window in turn.
    window->_cardsListTable = grid;
    window->_slotsHolder = slots;
    window->_cardListView = &views.transform();
    // Right of the grid, at the top of the list.
    Engine::GameObject& sortButton =
        AddButton(object, "SortButton", {240, 70}, {0, 0}, [target = Engine::Ref<CollectionsWindow>(window)] {
            // The listener holds a Ref and checks it on each press, so a press that comes after
            // the window is gone does nothing.
            if (CollectionsWindow* live = target.Get()) {
                live->Sort();
            }
        });
    // AddButton has placed the button with the default anchors. The anchors now move to the right
    // edge at the top of the list, and the position is set again because it is measured from them:
    // 160 in from the edge and 60 down.
    Engine::RectTransform& sortRect = Engine::RectOf(sortButton);
    sortRect.setAnchorMin({1, 0.7F});
    sortRect.setAnchorMax({1, 0.7F});
    sortRect.setAnchoredPosition({-160, -60});
    window->_sortModeText = AddLabel(sortButton, "SortButtonLabel");
    window->_foundCardText = AddLabel(object, "FoundCards");
    Engine::RectTransform& foundRect = Engine::RectOf(window->_foundCardText->gameObject());
    foundRect.setAnchorMin({1, 0.7F});
    foundRect.setAnchorMax({1, 0.7F});
    // Seventy below the sort button's centre, which is the button's own height, so the text sits
    // under it in the same column.
    foundRect.setAnchoredPosition({-160, -130});
    window->_foundCardTextFormat = FoundCardsFormat;
    // The tutorial is optional: if the canvas has no such component, the window's field keeps its
    // default.
    if (auto* tutorial = menuCanvas.GetComponent<TutorialSystemAccess>()) {
        window->_tutorialSystem = tutorial;
    }

    auto* focus = object.AddComponent<FocusingToCardController>();
    focus->_scrollRect = scroll;
    focus->_scrollRectTransform = &Engine::RectOf(scrollObject);
    // Measured down from the view's top edge: a card is in view while its centre is half a tile inside.
    focus->_topBound = -TileHeight / 2;
    // With a tile height of 260 the two bounds are -130 at the top and 130 at the bottom. They are
    // derived from the tile size, so they follow if it changes.
    focus->_deltaFromBottomBound = TileHeight / 2;
    focus->_scrollRectContentTransform = &Engine::RectOf(content);
    window->_focusingToCardController = focus;

    CardInfoPanel* panel = &AddCardInfoPanel(object);

    auto* user = object.AddComponent<CardUser>();
    auto* titles = object.AddComponent<TitlePanelsController>();
    titles->_cardUser = user;
    titles->_scrollRect = scroll;
    titles->_grid = grid;
    // Each entry joins a visible heading panel with the empty place reserved for it in the list.
    // The pairing is made within the entry; the places on screen come from the column's order, not
    // from the order here.
    titles->_entries = {
        {.Panel = titlePanel("UnlockedTitlePanel", UnlockedTitleKey), .Target = unlockedTitle, .Additional = {}},
        {.Panel = titlePanel("LockedTitlePanel", LockedTitleKey), .Target = lockedTitle, .Additional = {}},
        {.Panel = titlePanel("ComingSoonTitlePanel", ComingSoonTitleKey), .Target = comingSoonTitle, .Additional = {}}};
    auto* selector = object.AddComponent<CardSelectorController>();
    selector->_collectionsWindow = window;
    selector->_cardUser = user;
    selector->_cardInfoPanel = panel;
    // The window, the selector and the card user refer to one another. All three are therefore
    // created first and connected afterwards, while the object is still inactive.
    user->_collectionsWindow = window;
    user->_cardSelectorController = selector;
    window->_cardSelectorController = selector;
    // The creator gets callbacks, not the selector itself. They capture a plain pointer, which
    // works because creator and selector are components of the same object and go away with it.
    creator->_cardSelectorController = {
        .Selecting = [selector](ItemDataView* view) { selector->Selecting(view); },
        .Selecting3d = [selector](ItemDataView* view) { selector->Selecting3d(view); },
        .Unselecting3d = [selector] { selector->Unselecting3d(); },
    };
    Engine::GameObject& buttonsObject = Engine::CreateUIChild(object, "CardButtons");
    // On the window, awake while its buttons are hidden.
    auto* buttons = object.AddComponent<CardButtonsController>();
    buttons->_cardSelectorController = selector;
    buttons->_buttonsHolder = &buttonsObject;
    // Under the card: use it, then read or upgrade it (both through its information window).
    const auto showInfo = [target = Engine::Ref<CardButtonsController>(buttons)] {
        // One handler serves both the information and the upgrade button; the guarded reference
        // makes a late press harmless.
        if (CardButtonsController* live = target.Get()) {
            live->ShowCardInfo();
        }
    };
    buttons->_useButton = &AddButton(buttonsObject, "UseButton", {ButtonWidth, ButtonHeight}, {0, -ButtonHeight / 2},
                                     [target = Engine::Ref<CardUser>(user)] {
                                         if (CardUser* live = target.Get()) {
                                             live->UseCard();
                                         }
                                     });
    AddLabel(*buttons->_useButton, "Label")->gameObject().AddComponent<LocalizedText>(UseButtonKey);
    // The use button is centred at -30 and is 60 high. This place is 60 * 1.5 + 10 = 100 down,
    // which leaves a gap of 10 between them. The information and upgrade buttons both take it.
    const Engine::Vector2 second{0, -ButtonHeight * 1.5F - ButtonSpacing};
    buttons->_infoButton = &AddButton(buttonsObject, "InfoButton", {ButtonWidth, ButtonHeight}, second, showInfo);
    AddLabel(*buttons->_infoButton, "Label")->gameObject().AddComponent<LocalizedText>(InfoButtonKey);
    buttons->_upgradeButton = &AddButton(buttonsObject, "UpgradeButton", {ButtonWidth, ButtonHeight}, second, showInfo);
    buttons->_upgradeBtnText = AddLabel(*buttons->_upgradeButton, "Price");
    // A localization key, stored as the price text's format instead of being given to a
    // LocalizedText as on the other two buttons, because the label needs a price filled in.
    buttons->_upgradeBtnTextFormat = "UI_CARDS_INFO_BTN_UPGRADE";
    // Only the holder of the buttons is switched off; the controller sits on the window object and
    // is not affected.
    buttonsObject.SetActive(false);
    // The use button calls the card user, and these two subscriptions carry its outcome, used or
    // cancelled, on to the deck slots.
    user->OnUsed += {slots, &SlotsHolder::CardUsed};
    user->OnCanceled += {slots, &SlotsHolder::UseCancelled};
    // The window, the selector and the user can each ask for the list to focus on a card, and one
    // focusing controller serves all three. The casts give the braced list a single element type.
    for (IFocusable* focusable :
         {static_cast<IFocusable*>(window), static_cast<IFocusable*>(selector), static_cast<IFocusable*>(user)}) {
        focus->Serve(*focusable);
    }

    Engine::GameObject& nameObject = Engine::CreateUIChild(deck, "DeckName");
    // Left of the slots, with its confirm button under it.
    Engine::RectOf(nameObject).setSizeDelta({260, 60});
    // The slot row ends at -550 - 100 = -650. A field 260 wide centred at -810 reaches from -940
    // to -680, which leaves 30 between them.
    Engine::RectOf(nameObject).setAnchoredPosition({-810, 40});
    // The input field needs a graphic to receive presses, because its text label lets them
    // through.
    nameObject.AddComponent<Engine::Image>()->setColor({0, 0, 0, 0});
    auto* field = nameObject.AddComponent<Engine::InputField>();
    field->setTextComponent(AddLabel(nameObject, "Text"));
    auto* names = nameObject.AddComponent<CardSetNameController>();
    names->_field = field;
    // Deck names follow the nickname rules.
    using MainMenuClasses::Model::ChangeNameWindowClasses::ChangeNameFilter;
    names->_nameFilter = nameObject.AddComponent<ChangeNameFilter>();
    Engine::GameObject& confirm = Engine::CreateUIChild(nameObject, "Confirm");
    Engine::RectOf(confirm).setSizeDelta({60, 60});
    // Measured from the name field's centre, so the button stays under the field wherever that is
    // moved.
    Engine::RectOf(confirm).setAnchoredPosition({0, -80});
    names->_confirmButton = &confirm;
    names->_confirmImage = confirm.AddComponent<Engine::Image>();
    confirm.AddComponent<Engine::Button>();

    // The tabs are children of the deck area, so their positions are measured from the same centre
    // as the slots.
    Engine::GameObject& tabsObject = Engine::CreateUIChild(deck, "DeckTabs");
    auto* tabs = tabsObject.AddComponent<CardsSetsController>();
    PlayOnEvent(tabs->_onPlaySound, "collection_deck_tab");
    tabs->_slotsHolder = slots;
    tabs->_collectionsWindow = window;
    // Changing the deck concerns the slots, the window and the name field, so the tab controller
    // is given all three.
    tabs->_cardSetNameController = names;
    // The tabs run downwards: (2 - i) * 60 puts the first at 120 and the last at -120, with 4
    // between tabs 56 high.
    for (int i = 0; i < DeckCount; ++i) {
        // A column right of the slots.
        Engine::GameObject& tab =
            AddButton(tabsObject, "Tab" + std::to_string(i), {TabWidth, TabHeight},
                      {810, (static_cast<float>(DeckCount - 1) / 2.0F - static_cast<float>(i)) * (TabHeight + 4)},
                      [target = Engine::Ref<CardsSetsController>(tabs), i] {
                          // The index is captured by value, so each tab keeps its own deck number
                          // after the loop has ended.
                          if (CardsSetsController* live = target.Get()) {
                              live->SetCardSet(i);
                          }
                      });
        // Entries are added in the order of i, so an entry's place in the array matches the number
        // its tab passes to SetCardSet. All the parts are created switched on; the choice between
        // on, off and locked is not made here.
        tabs->_cardSetObjectsArray.push_back({
            .OffImage = &TabPart(tab, "OffImage", {0.2F, 0.2F, 0.3F, 1}),
            .OnImage = &TabPart(tab, "OnImage", {0.9F, 0.75F, 0.3F, 1}),
            .OffText = &TabLabel(tab, "OffText", i),
            .OnText = &TabLabel(tab, "OnText", i),
            .LockedImage = &TabPart(tab, "LockedImage", {0.1F, 0.1F, 0.1F, 1}),
        });
    }

    Engine::GameObject& manaObject = Engine::CreateUIChild(deck, "ManaAverage");
    auto* mana = manaObject.AddComponent<ManaAverageView>();
    mana->_averageText = AddLabel(manaObject, "Average");
    mana->_fill = Engine::CreateUIChild(manaObject, "Fill").AddComponent<Engine::Image>();
    // The average listens to two sources, the window and the deck tabs, since the deck can change
    // through either one.
    mana->Listen(*window);
    mana->Listen(*tabs);

    // The grid's show: the rows slide in and fade up as the window opens.
    auto* showAnimator = object.AddComponent<Engine::Animator>();
    // The slide and the fade step go in negated, as -120 and -0.25; the length of half a second
    // stays positive.
    showAnimator->setRuntimeAnimatorController(
        ShowAnimationHelper::MakeController(-ShowSlide, -ShowFade, ShowDuration));
    auto* show = object.AddComponent<ShowAnimationHelper>();
    show->_cardsListContainer = grid;
    show->_cardCreator = creator;
    // Has to equal the grid's column count, or the helper would split the cards into rows that
    // differ from those on screen.
    show->_columnCount = ColumnCount;
    show->_viewCardsContainer = &views.transform();
    show->_viewActiveCardsContainer = &deck.transform();
    show->_animator = showAnimator;
    // Left disabled after the wiring; the animation is started by the state event below.
    show->setEnabled(false);
    // The same dispatcher that was added near the start. Entering the show state starts the row
    // animation, and leaving it tells the presenter that the window is shown.
    if (auto* dispatcher = object.GetComponent<Shell::StateEventDispatcher>()) {
        dispatcher->AddOnStateEnterEvent(std::string(Shell::ShowWindowState),
                                         [target = Engine::Ref<ShowAnimationHelper>(show)] {
                                             if (ShowAnimationHelper* live = target.Get()) {
                                                 live->StartAnimation();
                                             }
                                         });
    }

    // The registered window the home screen's collection presenter opens; on the window stack while open.
    object.AddComponent<Shell::CollectionsWindowView>()->_window = window;
    Engine::GameObject& registration = Engine::CreateUIChild(object, "Registration");
    // Switched off before the registering component is added, so it does not wake together with
    // the window. The window keeps the object and can switch it on its own.
    registration.SetActive(false);
    registration.AddComponent<Shell::RegisteringWindow>()->_parent = &object;
    window->_registration = &registration;
    // Must stay the last step: switching the object on wakes the components added above, and they
    // expect their references to be set.
    object.SetActive(true);
    return *window;
}

CopyDeckWindow& AddCopyDeckWindow(Engine::GameObject& menuCanvas) {
    Engine::GameObject& object = Engine::CreateUIObject("CopyDeckWindow", &menuCanvas.transform());
    // Built while inactive for the same reason as the collection window.
    object.SetActive(false);
    Stretch(object, {0, 0}, {1, 1});
    // A dimmed backdrop that keeps presses off the menu under the window.
    object.AddComponent<Engine::Image>()->setColor({0, 0, 0, 0.6F});
    auto* group = object.AddComponent<Engine::CanvasGroup>();
    // Hidden and open to presses behind it until it is opened, although the object itself is
    // active after the build.
    group->setAlpha(0);
    group->setBlocksRaycasts(false);
    auto* animator = object.AddComponent<Shell::PopupWindowAnimator>();
    // The popup animator is given the transform as well as the canvas group; the full-screen
    // animator of the collection window gets the group alone.
    animator->_window = &object.transform();
    animator->_canvasGroup = group;
    auto* window = object.AddComponent<CopyDeckWindow>();
    window->_windowGroup = group;
    window->_nicknameText = AddLabel(object, "Owner");
    Engine::RectOf(window->_nicknameText->gameObject()).setAnchoredPosition({0, 360});
    Engine::RectOf(window->_nicknameText->gameObject()).setSizeDelta({1200, 80});
    // The deck in a row, with its mana average under it.
    for (int i = 0; i < DeckSize; ++i) {
        ProfileCardView* card = AddProfileCard(object, "Card" + std::to_string(i));
        Engine::RectTransform& rect = Engine::RectOf(card->gameObject());
        rect.setSizeDelta({TileWidth, TileHeight});
        // The same centring as the deck slots, from -550 to 550, raised by 140 to leave room for
        // the average and the buttons below.
        rect.setAnchoredPosition({(static_cast<float>(i) - (DeckSize - 1) / 2.0F) * (TileWidth + TileSpacing), 140});
        // The cards are stored from left to right, so a card's index is its position in the row.
        window->_cards.push_back(card);
    }
    Engine::GameObject& manaObject = Engine::CreateUIChild(object, "ManaAverage");
    Engine::RectOf(manaObject).setAnchoredPosition({0, -40});
    auto* mana = manaObject.AddComponent<ManaAverageView>();
    mana->_averageText = AddLabel(manaObject, "Average");
    auto* fill = Engine::CreateUIChild(manaObject, "Fill").AddComponent<Engine::Image>();
    fill->setRaycastTarget(false);
    mana->_fill = fill;
    // The average follows this window's own deck, so it has one source here instead of two.
    mana->Listen(*window);
    // One button per deck slot, its lock marker on it.
    for (int i = 0; i < DeckCount; ++i) {
        // The buttons are twice as high as a tab and stand in a centred row: (i - 2) * 220 runs
        // from -440 to 440.
        Engine::GameObject& slot =
            AddButton(object, "Slot" + std::to_string(i), {TabWidth, TabHeight * 2},
                      {(static_cast<float>(i) - (DeckCount - 1) / 2.0F) * (TabWidth + TileSpacing), -200},
                      [target = Engine::Ref<CopyDeckWindow>(window), i] {
                          // The press passes on the deck number i, the same index used for the
                          // number label and the lock marker.
                          if (CopyDeckWindow* live = target.Get()) {
                              live->CopyButtonPressed(i);
                          }
                      });
        TabLabel(slot, "Number", i);
        // Created after the number, so the dark marker is drawn over it; at alpha 0.8 the number
        // still shows through faintly.
        Engine::GameObject& marker = TabPart(slot, "Lock", {0.1F, 0.1F, 0.1F, 0.8F});
        marker.SetActive(false);
        // Every deck adds one marker, visible or not, so the index in this list stays equal to the
        // deck number.
        window->_lockedContent.emplace_back(&marker);
    }
    Engine::GameObject& close = AddButton(object, "CloseButton", {ButtonWidth, ButtonHeight}, {0, -360},
                                          [target = Engine::Ref<CopyDeckWindow>(window)] {
                                              if (CopyDeckWindow* live = target.Get()) {
                                                  live->HideWindow();
                                              }
                                          });
    AddLabel(close, "Label")->gameObject().AddComponent<LocalizedText>(CloseButtonKey);
    // In the menu's window stack while open, so the back key closes it.
    Engine::GameObject& registration = Engine::CreateUIChild(object, "Registration");
    registration.SetActive(false);
    auto* registering = registration.AddComponent<Shell::RegisteringWindow>();
    registering->_parent = &object;
    // Marks this window as a popup for the registration; the collection window leaves the flag at
    // its default.
    registering->_isPopupWindow = true;
    window->_registration = &registration;
    object.SetActive(true);
    return *window;
}

void AddCollectionUnit(Engine::GameObject& menuCanvas) {
    AddCollectionsWindow(menuCanvas);
    // Created second, so the copy-deck window lies after the collection window under the canvas
    // and is drawn over it.
    AddCopyDeckWindow(menuCanvas);
}

bool OpenCopyDeck(const std::vector<std::string>& deck, const std::string& ownerName, const std::string& source,
                  const std::string& copyFrom) {
    CopyDeckWindow* window = CopyDeckWindow::Instance();
    // Without a copy-deck window nothing is opened, and the caller learns it from the false
    // result.
    if (!window) {
        return false;
    }
    // The deck is set before the window opens, so it does not appear with the cards of an earlier
    // deck.
    window->SetDeckView(deck, ownerName, source, copyFrom);
    window->Open();
    return true;
}

} // namespace VT::MainMenu
