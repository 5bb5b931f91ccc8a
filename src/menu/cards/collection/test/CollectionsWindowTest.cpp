/*
 * Opens the whole collection window on a menu canvas over a handful of cards and checks what the
 * player would find there. A case fills the owned cards and the deck first, because Open builds
 * the window from the profile as it stands. It then acts through the window's methods or changes
 * the profile, and reads the slots, the grid's sections, the badges and the headings. Swaps and
 * sort orders go out as profile operations that run on the spot, so the saved record can be
 * compared with the screen. Flights, fades and scrolls advance on a manual clock, so such cases
 * run a set number of frames before they look.
 */
#include "engine/ui/UiChild.h"
#include "menu/cards/collection/CollectionsWindow.h"
#include "menu/shell/AnimatedPointer.h"
#include "menu/cards/collection/CollectionUnit.h"
#include "menu/cards/collection/Decks.h"
#include "menu/cards/collection/test/CollectionTesting.h"

#include "app/Telemetry.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/cards/collection/CardSelection.h"
#include "menu/cards/collection/CardTileStates.h"
#include "menu/cards/collection/Focus.h"
#include "menu/cards/collection/ShowAnimation.h"
#include "menu/cards/views/CardViewAnimations.h"
#include "menu/cards/views/CompactCardViews.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/TutorialSystemAccess.h"
#include "menu/shell/home/CollectionsAndGuild.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "profile/operations/CardOperations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace VT::MainMenu {
namespace {

using MainMenuClasses::View::BaseItemClasses::CardsContainer;
using MainMenuClasses::View::BaseItemClasses::CardUIModel;

// The internet probe the environment's telemetry follows, switched by the case.
class SwitchedInternet final : public IInternetConnectionProbe {
public:
    ObservableValue<ITelemetryService*>& TelemetryService() override { return _service; }
    IReadOnlyObservable<std::shared_ptr<const AggregateException>>& LastProbeErrors() override { return _errors; }
    IReadOnlyObservable<bool>& IsProbingNow() override { return _probing; }
    // Does nothing: the status changes only when a case assigns it.
    void Probe() override {}
    IReadOnlyObservable<ConnectionStatus>& Status() override { return StatusValue; }
    // Starts connected. A case plays an outage by setting another status and then Yes again.
    ObservableConnectionStatus StatusValue{ConnectionStatus::Yes};

private:
    ObservableValue<ITelemetryService*> _service{nullptr};
    ObservableAggregateException _errors{nullptr};
    ObservableBoolean _probing{false};
};

// Keeps the requests handed to the tutorial without running them, so a case can see what was put
// off.
struct RecordingTutorial : ITutorialSystemAccess {
    std::vector<std::shared_ptr<Requests::AUpdateProfileOperation>> requests;
    void AddRequest(std::shared_ptr<Requests::AUpdateProfileOperation> request) override {
        requests.push_back(std::move(request));
    }
};

// The collection window as the client builds it on the menu canvas, over cards written per case.
struct CollectionsWindowTest : CollectionTesting::CollectionFixture {
    Engine::GameObject& canvas = Engine::CreateUIObject("MenuCanvas");
    Shell::MenuNotificationSystem* badges =
        Engine::CreateUIChild(canvas, "Badges").AddComponent<Shell::MenuNotificationSystem>();
    // Null until Open. A case that destroys the window and opens another finds the new one here,
    // so pointers taken from the old one must not be used again.
    CollectionsWindow* window = nullptr;

    CollectionsWindowTest() {
        // The counts are indexed by the level to reach: a common card needs 2 copies for level 1
        // and 4 for level 2, its last. Epic and legendary cards end at level 1.
        Asset("DataContainers/Server/UpgradeCardBalance", "VT.DataContainers.CardUpgradeServerData",
              R"("CommonCount": [0, 2, 4], "RareCount": [0, 2, 4], "EpicCount": [0, 2], "LegendaryCount": [0, 2])");
        // The cards c1 to c8 are common and cost 1 to 8 mana, so a card's number is also its mana.
        for (int i = 1; i <= 8; ++i) {
            Weapon("c" + std::to_string(i), 0, i);
        }
    }
    void Open() {
        window = &AddCollectionsWindow(canvas);
        Frames(2);
    }
    // The window over two owned cards, one in the deck, with its headings settled on their targets.
    TitlePanelsController* OpenWithTwoSections() {
        Own({{"c1", 1, 0}, {"c2", 1, 0}});
        Decks({{"c1"}});
        Open();
        Frames(1);
        return window->GetComponent<TitlePanelsController>();
    }
    std::vector<std::string> SlotIds() const { return window->Slots()->GetCardIds(); }
    // Sorted, so a comparison tells which cards a section holds and not in what order. The cases
    // about order walk the card list themselves.
    static std::vector<std::string> Ids(const CardsContainer* section) {
        std::vector<std::string> ids;
        for (const CardUIModel* card : section->CardList()) {
            ids.push_back(card->Id());
        }
        std::ranges::sort(ids);
        return ids;
    }
    std::vector<std::string> SavedDeck() const { return data.ActiveCardsIds.value_or(std::vector<std::string>{}); }
    // Takes an unlocked card for use, as the use button does.
    void Use(const std::string& id) {
        // The card leaves the unlocked section first and then becomes the one the next Swap puts
        // into a slot, so the id has to name a card of that section.
        CardUIModel* card = window->PopFromUnlockedCards(id);
        window->AddCardToForSwap(card);
        window->UsedCard = card;
    }
    int CollectionBadges() const { return static_cast<int>(badges->Count()); }
};

TEST_F(CollectionsWindowTest, EveryTileCarriesItsManaAndTypeElementsAndDimsThemWhileNotOwned) {
    Weapon("empty", 0, 1, R"("IsComingSoon": true, "IsEmptyCard": true)");
    Own({{"c1", 1, 0}});
    Decks({{"c1"}});
    Open();
    using MainMenuClasses::View::BaseItemClasses::CardModeView;
    const auto tile = [this](const std::string& id) {
        return window->Creator()->GetCardModelView(id)->View->GetComponent<CardModeView>();
    };
    // The value part of HSV is the largest channel, so tinted images can be compared by brightness
    // whatever their hue: a tint of (1, 0.5, 0.2) has the value 1.
    const auto brightness = [](const Engine::Ref<Engine::Image>& image) {
        float h = 0;
        float s = 0;
        float v = 0;
        Engine::Color::RGBToHSV(image->color(), h, s, v);
        return v;
    };
    CardModeView* empty = tile("empty");
    for (const auto* image : {&empty->_manaIcon, &empty->_typeIcon, &empty->_typeBackground}) {
        // Asserted before the image is used: the elements have to exist on the tile and be
        // switched off, not be missing.
        ASSERT_TRUE(*image);
        EXPECT_FALSE((*image)->gameObject().activeSelf());
    }
    EXPECT_NE(empty->_resources, nullptr);
    for (const auto& [id, value] : {std::pair{"c1", 1.0F}, std::pair{"c2", 0.5F}}) {
        CardModeView* mode = tile(id);
        EXPECT_NEAR(brightness(mode->_manaIcon), value, 1e-3) << id;
        EXPECT_NEAR(brightness(mode->_background), value, 1e-3) << id;
        EXPECT_TRUE(mode->_league) << id;
    }
}

TEST_F(CollectionsWindowTest, InitSortsEveryCardIntoItsSectionOrSlotAndCountsTheFoundOnes) {
    // This card is owned as well, so its absence below is due to the flag alone. A coming-soon
    // card with the same flag still gets its tile.
    Weapon("hidden", 0, 1, R"("Hide": true)");
    Weapon("soon", 0, 1, R"("IsComingSoon": true)");
    Weapon("hiddenSoon", 0, 1, R"("IsComingSoon": true, "Hide": true)");
    Own({{"c1", 1, 0},
         {"c2", 1, 0},
         {"c3", 1, 0},
         {"c4", 1, 0},
         {"c5", 1, 0},
         {"c6", 1, 0},
         {"c7", 1, 0},
         {"hidden", 1, 0}});
    // A seventh deck card has no slot: it stays in the grid.
    Decks({{"c1", "c2", "c3", "c4", "c5", "c6", "c7"}});
    Open();
    EXPECT_TRUE(window->Initialized());
    EXPECT_EQ(SlotIds(), (std::vector<std::string>{"c1", "c2", "c3", "c4", "c5", "c6"}));
    auto* grid = window->CardsListTable();
    EXPECT_EQ(Ids(grid->UnlockedCardsPage()), (std::vector<std::string>{"c7"}));
    EXPECT_EQ(Ids(grid->LockedCardsPage()), (std::vector<std::string>{"c8"}));
    EXPECT_EQ(Ids(grid->ComingSoonCardsPage()), (std::vector<std::string>{"hiddenSoon", "soon"}));
    EXPECT_FALSE(window->Creator()->GetCardModelView("hidden")) << "a hidden card is never shown";
    // Seven of the eight cards c1 to c8 are owned. The owned hidden card would make it 8/9 if it
    // counted.
    EXPECT_EQ(window->_foundCardText->text(), "7/8") << "hidden and coming-soon cards count in neither number";
}

TEST_F(CollectionsWindowTest, InitReplacesAComingSoonDeckCardOnlyWhenAnOwnedCardIsLeftOutsideTheDeck) {
    Weapon("soon", 0, 1, R"("IsComingSoon": true)");
    // In the first row c2 is owned and outside the deck, so it takes the place of the coming-soon
    // card. In the second, c1 is the only owned card and already in the deck.
    const struct {
        std::vector<std::tuple<std::string, int, int>> owned;
        std::vector<std::string> saved;
    } cases[] = {
        {{{"c1", 1, 0}, {"c2", 1, 0}}, {"c1", "c2"}},
        // Nothing to put in its place: the card stays and no request names an empty card.
        {{{"c1", 1, 0}}, {"c1", "soon"}},
    };
    for (const auto& c : cases) {
        Own(c.owned);
        Decks({{"c1", "soon"}});
        // Emptied after the set-up, so the loop below sees only what opening the window requests.
        queue.ran.clear();
        Open();
        EXPECT_EQ(SavedDeck(), c.saved);
        for (const auto& operation : queue.ran) {
            if (auto* change = dynamic_cast<Requests::CollectionChangeActiveCardRequest*>(operation.get())) {
                EXPECT_FALSE(change->ToId.empty());
            }
        }
        // Destroyed at once, so that this row's window does not hear the next row's profile.
        Engine::Object::DestroyImmediate(&window->gameObject());
    }
}

TEST_F(CollectionsWindowTest, TheBadgeCountsEachUpgradableCardOnceAndNoneAtTheMaximumLevel) {
    // Common: 2 copies take level 0 to 1, 4 take it to 2, the last level.
    Own({{"c1", 1, 0}, {"c2", 2, 0}, {"c3", 9, 2}});
    Decks({{"c1"}});
    Open();
    EXPECT_EQ(CollectionBadges(), 1) << "c2 only; c3 is at its maximum level";
    // The open window hears the new counts: c1 reaches its 2 copies and joins c2, whose third copy
    // must not be counted again.
    Own({{"c1", 2, 0}, {"c2", 3, 0}, {"c3", 9, 2}});
    EXPECT_EQ(CollectionBadges(), 2) << "more copies of c2 add nothing";
    Own({{"c1", 2, 0}, {"c2", 3, 2}, {"c3", 9, 2}});
    EXPECT_EQ(CollectionBadges(), 1) << "c2 reached its maximum level";
    // With a single copy again c1 can no longer be upgraded, so its badge has to go too.
    Own({{"c1", 1, 0}, {"c2", 3, 2}, {"c3", 9, 2}});
    EXPECT_EQ(CollectionBadges(), 0);
}

// A card the profile no longer owns goes back to the locked section, from the unlocked section or out of its deck
// slot, and its copies are no longer heard.
TEST_F(CollectionsWindowTest, ACardNoLongerOwnedGoesBackToTheLockedSectionFromWhereverItIsAndIsNoLongerHeard) {
    const struct {
        std::string removed;
        std::vector<std::string> slots;
        std::vector<std::string> unlocked;
    } cases[] = {
        {"c3", {"c1", "c2"}, {}}, // from the unlocked section
        {"c2", {"c1"}, {"c3"}},   // out of the second slot, past a slot holding another card
        {"c1", {"c2"}, {"c3"}},   // out of the first slot
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        std::vector<std::tuple<std::string, int, int>> owned = {{"c1", 1, 0}, {"c2", 1, 0}, {"c3", 1, 0}};
        Own(owned);
        Decks({{"c1", "c2"}});
        Open();
        // Taken while the card is still owned, so its model can be changed after the profile has
        // dropped it.
        const std::shared_ptr<Models::CardModel> gone = profile->GetCard(c.removed);
        ASSERT_NE(gone, nullptr);
        std::erase_if(owned, [&](const auto& card) { return std::get<0>(card) == c.removed; });
        Own(owned);
        EXPECT_EQ(SlotIds(), c.slots);
        auto* grid = window->CardsListTable();
        EXPECT_EQ(Ids(grid->UnlockedCardsPage()), c.unlocked);
        // The cards c4 to c8 were never owned; the removed card joins them.
        std::vector<std::string> locked = {c.removed, "c4", "c5", "c6", "c7", "c8"};
        std::ranges::sort(locked);
        EXPECT_EQ(Ids(grid->LockedCardsPage()), locked);
        // Enough copies for an upgrade would badge an owned card; the removed one no longer counts.
        const int badges = CollectionBadges();
        // The kept model is changed directly and not through the profile, so only a listener left
        // on it could move the badge count. Three copies are more than the 2 an upgrade takes.
        DataContainers::CardData more;
        more.Id = c.removed;
        more.Count = 3;
        gone->UpdateFrom(more);
        EXPECT_EQ(CollectionBadges(), badges);
        Engine::Object::DestroyImmediate(&window->gameObject());
    }
}

// The slots' cards, empty slots skipped, are compared with the saved deck position by position: past an emptied
// slot the saved card of its position goes into it, and a saved card that already sits in a slot stays there.
TEST_F(CollectionsWindowTest, ResynchronisingPastAnEmptySlotFillsItWithTheSavedCard) {
    Own({{"c1", 1, 0}, {"c2", 1, 0}, {"c3", 1, 0}, {"c4", 1, 0}});
    Decks({{"c1", "c2", "c3"}});
    Open();
    // c2 goes, and leaves its slot empty; the saved deck meanwhile holds c4 there.
    Own({{"c1", 1, 0}, {"c3", 1, 0}, {"c4", 1, 0}});
    ASSERT_EQ(SlotIds(), (std::vector<std::string>{"c1", "c3"}));
    // Changing the saved deck does not move the slots by itself, so the window is asked to
    // resynchronise afterwards.
    Decks({{"c1", "c4", "c3"}});
    window->ResyncSlots();
    // The filled slots read c1, c3 against the saved c1, c4, c3. The first difference is at
    // position 1, where c4 goes into the empty slot, while c3 keeps its own slot and is not placed
    // twice.
    EXPECT_EQ(SlotIds(), (std::vector<std::string>{"c1", "c4", "c3"}));
    EXPECT_TRUE(Ids(window->CardsListTable()->UnlockedCardsPage()).empty());
}

TEST_F(CollectionsWindowTest, ASwapSavesTheSlotsOldCardAsFromAndNoneForAnEmptySlot) {
    Own({{"c1", 1, 0}, {"c2", 1, 0}, {"c3", 1, 0}});
    Decks({{"c1"}});
    Open();
    Use("c2");
    window->Swap(window->Slots()->GetSlotByIndex(1));
    EXPECT_EQ(SlotIds(), (std::vector<std::string>{"c1", "c2"}));
    EXPECT_EQ(SavedDeck(), (std::vector<std::string>{"c1", "c2"}));
    // The swap's request is the last one run, since the queue runs operations as they come.
    auto* empty = dynamic_cast<Requests::CollectionChangeActiveCardRequest*>(queue.ran.back().get());
    ASSERT_NE(empty, nullptr);
    // An empty slot is told by the absence of an id, not by an empty one.
    EXPECT_FALSE(empty->FromId.has_value());

    Use("c3");
    // Slot 0 holds c1, which the request has to name as the card replaced and which goes back to
    // the unlocked section.
    window->Swap(window->Slots()->GetSlotByIndex(0));
    EXPECT_EQ(SlotIds(), (std::vector<std::string>{"c3", "c2"}));
    EXPECT_EQ(SavedDeck(), (std::vector<std::string>{"c3", "c2"}));
    auto* filled = dynamic_cast<Requests::CollectionChangeActiveCardRequest*>(queue.ran.back().get());
    EXPECT_EQ(filled->FromId, "c1");
    EXPECT_EQ(Ids(window->CardsListTable()->UnlockedCardsPage()), (std::vector<std::string>{"c1"}));
    // The swap lets go of the card once it is placed, so a later swap cannot place it again.
    EXPECT_EQ(window->UsedCard, nullptr);
}

TEST_F(CollectionsWindowTest, ARefusedSwapPutsTheSlotsBackToTheSavedDeck) {
    Own({{"c1", 1, 0}, {"c2", 1, 0}, {"c3", 1, 0}});
    Decks({{"c1", "c2"}});
    Open();
    // A refused operation leaves the saved deck as it was but still reports back, and on that
    // report the window has to undo what the slots already show.
    queue.refuse = true;
    Use("c3");
    window->Swap(window->Slots()->GetSlotByIndex(0));
    Frames(2);
    EXPECT_EQ(SavedDeck(), (std::vector<std::string>{"c1", "c2"}));
    EXPECT_EQ(SlotIds(), SavedDeck());
    EXPECT_EQ(Ids(window->CardsListTable()->UnlockedCardsPage()), (std::vector<std::string>{"c3"}));

    Use("c3");
    // Slot 2 was empty before the swap, so here the undo has to clear a slot and has no old card
    // to put back.
    window->Swap(window->Slots()->GetSlotByIndex(2));
    Frames(2);
    EXPECT_EQ(SlotIds(), SavedDeck()) << "a refused swap into an empty slot is taken back too";
}

TEST_F(CollectionsWindowTest, DuringTheHardTutorialASwapChangesTheSlotsAndItsRequestWaitsForTheTutorial) {
    RecordingTutorial tutorial;
    Own({{"c1", 1, 0}, {"c2", 1, 0}});
    Decks({{"c1"}});
    // Stage 1 is part of the hard tutorial. It is applied before Open, so the window starts out in
    // it.
    data.Tutorial_Big_State = 1;
    Apply();
    Open();
    window->_tutorialSystem = &tutorial;
    // Whatever opening the window queued is dropped, so the check below concerns the swap alone.
    queue.ran.clear();
    Use("c2");
    window->Swap(window->Slots()->GetSlotByIndex(0));
    EXPECT_EQ(SlotIds(), (std::vector<std::string>{"c2"}));
    EXPECT_TRUE(queue.ran.empty());
    ASSERT_EQ(tutorial.requests.size(), 1U);
    // The cast to a reference throws if the request is of another type, so the case fails instead
    // of reading a null pointer.
    EXPECT_EQ(dynamic_cast<Requests::CollectionChangeActiveCardRequest&>(*tutorial.requests[0]).ToId, "c2");
}

TEST_F(CollectionsWindowTest, OpeningScrollsToTheTopExceptDuringTheHardTutorial) {
    // All eight cards are owned so that the list is tall enough to scroll.
    Own({{"c1", 1, 0}, {"c2", 1, 0}, {"c3", 1, 0}, {"c4", 1, 0}, {"c5", 1, 0}, {"c6", 1, 0}, {"c7", 1, 0},
         {"c8", 1, 0}});
    Decks({{"c1"}});
    Open();
    ScrollRectEx* scroll = window->ScrollRect();
    ASSERT_NE(scroll, nullptr);
    // Big tutorial stages 0 and 1 are the hard tutorial.
    for (const int stage : {0, 1, 2}) {
        SCOPED_TRACE(stage);
        data.Tutorial_Big_State = stage;
        Apply();
        // The position runs from 0 at the bottom to 1 at the top, so 0.25 tells a list left alone
        // from one sent to the top.
        scroll->setVerticalNormalizedPosition(0.25F);
        ASSERT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.25F);
        window->Opened(true);
        EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), stage <= 1 ? 0.25F : 1.0F);
        // Closed again, so that the next stage begins with a real opening.
        window->Opened(false);
    }
}

// The collection is a full-screen window without a close button of its own: the menu's window stack is its way
// out, through the back key and the closing of every window.
TEST_F(CollectionsWindowTest, TheOpenWindowIsOnTheMenusWindowStackAndClosingEveryWindowClosesIt) {
    auto* windows = Engine::CreateUIChild(canvas, "Windows").AddComponent<Shell::RegisteringPanelController>();
    Own({{"c1", 1, 0}});
    Decks({{"c1"}});
    Open();
    auto* view = window->gameObject().GetComponent<Shell::CollectionsWindowView>();
    EXPECT_TRUE(windows->OpenedWindowsList().empty()) << "not on the stack while shut";
    // Both ways of showing, animated and immediate, have to put the window on the stack, and
    // closing has to take it off before the next round.
    for (const bool immediately : {false, true}) {
        SCOPED_TRACE(immediately);
        immediately ? view->ShowWindowImmediately() : view->ShowWindow();
        Frames(1);
        ASSERT_TRUE(window->Opened());
        // The stack hands out the interface, so the view is cast to it and both sides compare the
        // same kind of pointer.
        EXPECT_EQ(windows->CurrentWindow(), static_cast<Shell::IRegisteringWindow*>(view));
        EXPECT_TRUE(windows->CurrentWindow()->CanBeHided()) << "the back key may close it";
        windows->CloseAllWindows();
        EXPECT_FALSE(window->Opened());
        EXPECT_TRUE(windows->OpenedWindowsList().empty());
    }
}

TEST_F(CollectionsWindowTest, TheSortButtonCyclesFiveOrdersAndSavesEach) {
    Localize(R"("UI_CARDS_COLLECTION_BTN_SORTRARITY": "Rarity", "UI_CARDS_COLLECTION_BTN_SORTLEAGUE": "League",)"
             R"( "UI_CARDS_COLLECTION_BTN_SORTMANA": "Mana", "UI_CARDS_COLLECTION_BTN_SORTCATEGORY": "Category",)"
             R"( "UI_CARDS_COLLECTION_BTN_SORTAIMING": "Aiming")");
    Own({{"c1", 1, 0}});
    Decks({{"c1"}});
    // Order 3 is Category, so the first press gives 4 and the second wraps round to 0.
    data.CollectionSortModeId = 3;
    Apply();
    Open();
    EXPECT_EQ(window->_sortModeText->text(), "Category");
    std::vector<int> saved;
    std::vector<std::string> labels;
    // One press more than there are orders: the sixth gives the same order as the first, which
    // closes the cycle.
    for (int i = 0; i < 6; ++i) {
        window->Sort();
        saved.push_back(data.CollectionSortModeId);
        labels.push_back(window->_sortModeText->text());
    }
    EXPECT_EQ(saved, (std::vector<int>{4, 0, 1, 2, 3, 4}));
    EXPECT_EQ(labels, (std::vector<std::string>{"Aiming", "Rarity", "League", "Mana", "Category", "Aiming"}));

    // From START, below it or at END, the next order is Rarity; an order outside the range has no label of its own.
    for (const int start : {-1, -2, 5}) {
        // Each start gets a window of its own, which takes the order from the profile as it opens.
        Engine::Object::DestroyImmediate(&window->gameObject());
        data.CollectionSortModeId = start;
        Apply();
        Open();
        EXPECT_EQ(window->_sortModeText->text(), "UNKNOWNSORTMODE") << start;
        window->Sort();
        EXPECT_EQ(data.CollectionSortModeId, 0) << start;
        EXPECT_EQ(window->_sortModeText->text(), "Rarity") << start;
    }
}

TEST_F(CollectionsWindowTest, ALanguageChangeResortsOnlyTheOrdersEndingOnTheName) {
    // Both cards agree in rarity, mana and category, so the name is left to decide where an order
    // ends on it.
    Weapon("x", 0, 1, R"("Category": 1)");
    Weapon("y", 0, 1, R"("Category": 1)");
    // The second language turns the names round: x is Apple at first and Zebra afterwards, y the
    // reverse. An order that ends on the name therefore has to put y first after the change.
    root.Write("Localization/Russian.json", R"({"Culture": "en-US", "NAME_x": "Zebra", "NAME_y": "Apple"})");
    Localize(R"("NAME_x": "Apple", "NAME_y": "Zebra")");
    Localization::SetLanguage("English");
    // Orders 3 and 4, Category and Aiming, are expected to sort again; order 2, Mana, keeps the
    // old sequence although the names have changed.
    const struct {
        int mode;
        std::vector<std::string> after;
    } cases[] = {{3, {"y", "x"}}, {4, {"y", "x"}}, {2, {"x", "y"}}};
    for (const auto& c : cases) {
        Own({{"x", 1, 0}, {"y", 1, 0}});
        // The active deck holds no cards, so both stay in the unlocked section, where their order
        // can be read.
        Decks({{}});
        data.CollectionSortModeId = c.mode;
        Apply();
        Open();
        Localization::SetLanguage("Russian");
        std::vector<std::string> order;
        for (const CardUIModel* card : window->CardsListTable()->UnlockedCardsPage()->CardList()) {
            order.push_back(card->Id());
        }
        EXPECT_EQ(order, c.after) << c.mode;
        Engine::Object::DestroyImmediate(&window->gameObject());
        // Set back once the window is gone, so that the next row opens in the first language
        // again.
        Localization::SetLanguage("English");
    }
}

TEST_F(CollectionsWindowTest, FiveSecondsAfterTheConnectionIsBackTheSlotsShowTheSavedDeckAgain) {
    SwitchedInternet internet;
    // Gone before the probe it follows.
    const struct Environment {
        Engine::GameObject& object = Engine::GameObject::Create("Environment");
        ~Environment() { Engine::Object::DestroyImmediate(&object); }
    } environment;
    environment.object.AddComponent<Telemetry>()->InternetConnectionProbe.Value(&internet);
    environment.object.AddComponent<EnvironmentSingleton>();
    Own({{"c1", 1, 0}, {"c2", 1, 0}, {"c3", 1, 0}});
    Decks({{"c1", "c2"}});
    Open();
    // The wait is five seconds and a frame lasts 0.05: 4.95 is one frame short of it and 5.05 one
    // frame past. The last row shows that coming back from Checking starts the wait just as coming
    // back from No does.
    const struct {
        ConnectionStatus from;
        double seconds;
        std::vector<std::string> slots;
    } cases[] = {
        {ConnectionStatus::No, 4.95, {"c1", "c2"}},
        {ConnectionStatus::No, 5.05, {"c3", "c2"}},
        {ConnectionStatus::Checking, 5.05, {"c3", "c2"}},
    };
    for (const auto& c : cases) {
        // The slots show c1 while the profile holds c3 in its place (saved elsewhere).
        Decks({{"c1", "c2"}});
        // The row before may have left c3 in the first slot, so the slots are brought to c1, c2
        // before the saved deck moves away from them.
        window->ResyncSlots();
        Decks({{"c3", "c2"}});
        ASSERT_EQ(SlotIds(), (std::vector<std::string>{"c1", "c2"}));
        // The status has to leave Yes first, because setting Yes over Yes would be no return of
        // the connection.
        internet.StatusValue.Value(c.from);
        internet.StatusValue.Value(ConnectionStatus::Yes);
        // Turns seconds into frames: 4.95 gives 99 and 5.05 gives 101. The added half rounds to
        // the nearest, since the cast alone would cut a quotient just under 99 to 98.
        Frames(static_cast<int>(c.seconds / 0.05 + 0.5));
        EXPECT_EQ(SlotIds(), c.slots) << static_cast<int>(c.from) << " " << c.seconds;
        // Half a second more lets the wait of the first row, stopped short at 4.95 seconds, run
        // out here and not in the middle of the next row.
        Frames(10);
    }
}

TEST_F(CollectionsWindowTest, AHighlightBouncesTheCardOnceItsFocusSucceedsAndNeverAfterAFailedOne) {
    Own({{"c1", 1, 0}, {"c2", 3, 0}});
    Decks({{"c1"}});
    Open();
    MainMenu::AnimatedPointer::AnimatedPointerPresenter& pointer = MainMenu::AnimatedPointer::AddMenuPointer(canvas);
    // Looks among inactive children too, so the pointer's target is found even while it is
    // switched off.
    const auto placeOf = [this](const std::string& id) {
        return window->Creator()->GetCardModelView(id)->View->gameObject().GetComponentInChildren<
            MainMenu::AnimatedPointer::PointerTarget>(true);
    };
    auto* focus = canvas.GetComponentInChildren<FocusingToCardController>(true);
    // Returns a live count of the bounces started on the card's view. The count is shared with the
    // listener, which goes on counting after this call has returned.
    auto bounces = [this](const std::string& id) {
        auto* view = window->Creator()->GetCardModelView(id)->View;
        auto counter = std::make_shared<int>(0);
        if (auto* bounce = view->GetComponent<Shell::StoreItemBouncingAnimation>()) {
            bounce->_onStartAnimation.AddListener([counter] { ++*counter; });
        } else {
            // Records the failure and goes on with a count that stays at 0, so the later checks
            // still run.
            ADD_FAILURE() << id << " has no bounce";
        }
        return counter;
    };
    const auto c2 = bounces("c2");
    const auto c3 = bounces("c3");
    // The view is taken by id whatever its case; an unknown id does nothing.
    window->HighlightUpgradeableCard("C2");
    window->HighlightUpgradeableCard("nothing");
    // Three seconds on the manual clock, for the focus to arrive and the bounce to start; the
    // count below shows that it started just once.
    Frames(60);
    EXPECT_EQ(*c2, 1);
    // The tutorial's pointer points at the focused card.
    ASSERT_NE(placeOf("c2"), nullptr);
    EXPECT_EQ(pointer.Target(), placeOf("c2"));
    EXPECT_TRUE(pointer.IsShown());
    // Kept to show later that a broken-off focus does not move the pointer.
    const float pointedX = pointer._view.Get()->_pointerHolder.Get()->position().x;
    EXPECT_EQ(pointedX, placeOf("c2")->Position().x);

    // Far below the view: the scroll runs, and a drag ends it before the card is reached.
    window->Creator()->GetCardModelView("c3")->View->transform().setPosition({0, -100000, 0});
    window->HighlightUpgradeableCard("c3");
    // One frame gets the scroll under way. Without the check that follows, the drag might have
    // nothing to end and the case would still pass.
    Frames(1);
    ASSERT_TRUE(focus->Scrolling());
    window->FocusBeginDrag();
    Frames(60);
    EXPECT_EQ(*c3, 0);
    // The count of c2 is checked again, so the broken-off focus must not bounce the card focused
    // before either.
    EXPECT_EQ(*c2, 1);
    // Prepared for the card sought, never moved there.
    EXPECT_EQ(pointer.Target(), placeOf("c3"));
    EXPECT_EQ(pointer._view.Get()->_pointerHolder.Get()->position().x, pointedX);
}

TEST_F(CollectionsWindowTest, ADeckCardAboveTheGridBouncesAtOnceAndTheGridStaysWhereItIs) {
    // The single copy of c3 is too few for an upgrade; c1 in the deck and c2 in the grid have more
    // than the 2 copies needed.
    Own({{"c1", 3, 0}, {"c2", 3, 0}, {"c3", 1, 0}});
    Decks({{"c1"}});
    Open();
    auto* focus = canvas.GetComponentInChildren<FocusingToCardController>(true);
    auto* content = window->ScrollRect()->content();
    const auto bounces = [this](const std::string& id) {
        auto counter = std::make_shared<int>(0);
        window->Creator()
            ->GetCardModelView(id)
            ->View->GetComponent<Shell::StoreItemBouncingAnimation>()
            ->_onStartAnimation.AddListener([counter] { ++*counter; });
        return counter;
    };
    const auto c1 = bounces("c1");
    const auto c2 = bounces("c2");
    // Kept by value, so any movement of the grid during the highlight shows as a difference.
    const Engine::Vector2 before = content->anchoredPosition();
    window->HighlightUpgradeableCard("C1");
    EXPECT_FALSE(focus->Scrolling());
    // The bounce's first step runs in the next frame.
    Frames(1);
    EXPECT_EQ(*c1, 1) << "in view already, above the grid";
    Frames(30);
    // Thirty more frames bring no second bounce for one highlight.
    EXPECT_EQ(*c1, 1);
    EXPECT_EQ(content->anchoredPosition(), before) << "the grid does not move for a deck card";

    // A grid card far below is being scrolled to; the deck card asked next is the one sought.
    window->Creator()->GetCardModelView("c2")->View->transform().setPosition({0, -100000, 0});
    window->HighlightUpgradeableCard("c2");
    Frames(1);
    ASSERT_TRUE(focus->Scrolling());
    window->HighlightUpgradeableCard("c1");
    EXPECT_FALSE(focus->Scrolling()) << "the grid's scroll ends";
    Frames(30);
    // The second highlight of c1 brings its count to 2. The focus on c2 was given up before it
    // arrived, so c2 must not bounce even after its scroll has ended.
    EXPECT_EQ(*c1, 2);
    EXPECT_EQ(*c2, 0);
    EXPECT_FALSE(focus->Scrolling());
}

using MainMenuClasses::View::BaseItemClasses::CardLegendaryAnimation;
using MainMenuClasses::View::BaseItemClasses::CardReadyForUpgradeAnimation;
using MainMenuClasses::View::BaseItemClasses::CardSelectedView;
using MainMenuClasses::View::BaseItemClasses::ItemMovingView;

TEST_F(CollectionsWindowTest, TileViewsFollowTheirPlaceholdersAndFlyToTheirNewPlacesAfterAResort) {
    // Rarity 0 and 9 mana: of the same rarity as the c cards but dearer than all of them, so a
    // sort by mana sends it to the end.
    Weapon("a", 0, 9);
    Own({{"a", 1, 0}, {"c1", 1, 0}, {"c2", 1, 0}, {"c3", 1, 0}, {"c4", 1, 0}});
    Decks({{}});
    Open();
    // Each card has a placeholder that the grid lays out and a view that is drawn. This is the
    // distance between the two, near 0 while the view rests in its place.
    const auto apart = [this](const std::string& id) {
        const auto pair = *window->Creator()->GetCardModelView(id);
        return (pair.View->transform().position() - pair.Model->transform().position()).magnitude();
    };
    // This sort and the one by mana further down differ in the third argument: with true the views
    // are in place a frame later, with false they fly.
    window->Sort(SortMode::Rarity, true, true, false);
    Frames(1);
    EXPECT_LT(apart("a"), 0.05F);
    // The list scrolls: the views stay on their placeholders.
    auto* content = window->ScrollRect()->content();
    content->setAnchoredPosition(content->anchoredPosition() + Engine::Vector2{0, 300});
    Frames(1);
    EXPECT_LT(apart("a"), 0.05F);
    EXPECT_LT(apart("c4"), 0.05F);

    // By mana "a" goes from the first place to the last: it flies there at its speed.
    window->Sort(SortMode::Mana, true, false, false);
    auto* flight = window->Creator()->GetCardModelView("a")->View->GetComponent<ItemMovingView>();
    ASSERT_NE(flight, nullptr);
    // A step of 0.01 seconds, finer than the usual 0.05, catches the flight before it lands.
    Frames(1, 0.01);
    EXPECT_TRUE(flight->IsMoving());
    EXPECT_GT(apart("a"), 0.05F);
    // Another 0.2 seconds, within which the flight has to end on the placeholder.
    Frames(20, 0.01);
    EXPECT_FALSE(flight->IsMoving());
    EXPECT_LT(apart("a"), 0.05F);
    content->setAnchoredPosition(content->anchoredPosition() + Engine::Vector2{0, 300});
    Frames(1);
    EXPECT_LT(apart("a"), 0.05F) << "the landed view follows the list again";
}

TEST_F(CollectionsWindowTest, TilesFadeWithTheSelectionAndPlayTheirLegendaryAndReadyLoops) {
    Asset("DataContainers/Application/Cards/CardViewSettings", "VT.DataContainers.CardViewSettings",
          R"("SelectedAlpha": 1.0, "UnselectedAlpha": 0.45, "SetAlphaDuration": 0.15)");
    // Rarity 3 is legendary. With one copy the card is not ready for an upgrade, so its loop can
    // be told apart from the ready one.
    Weapon("legend", 3, 1);
    // Common: 2 copies take level 0 to 1.
    Own({{"c1", 1, 0}, {"c2", 2, 0}, {"c3", 3, 0}, {"legend", 1, 0}});
    Decks({{"c1"}});
    Open();
    const auto view = [this](const std::string& id) { return window->Creator()->GetCardModelView(id)->View; };
    // What the tile draws with: the view's own group, which follows its placeholder's.
    const auto alpha = [&view](const std::string& id) {
        return view(id)->GetComponent<Engine::CanvasGroup>()->alpha();
    };
    window->FadingAllCards();
    // Four frames make 0.2 seconds, longer than the 0.15 the fade takes, so the final alpha is
    // read and not one on the way.
    Frames(4);
    EXPECT_FLOAT_EQ(alpha("c2"), 0.45F);
    EXPECT_FLOAT_EQ(alpha("c1"), 0.45F) << "the deck's cards dim too";
    window->AppearAllCards();
    Frames(4);
    EXPECT_FLOAT_EQ(alpha("c2"), 1.0F);
    // The placeholder's alpha set from outside the fade reaches the view at the list's next update.
    window->Creator()->GetCardModelView("c2")->Model->SetAlpha(0.3F);
    // The view still has its old alpha here, because the placeholder's value is carried over by
    // the update and not by the setter.
    EXPECT_FLOAT_EQ(alpha("c2"), 1.0F);
    Frames(1);
    EXPECT_FLOAT_EQ(alpha("c2"), 0.3F);
    auto* placeholderGroup = window->Creator()->GetCardModelView("c2")->Model->GetComponent<Engine::CanvasGroup>();
    // Written to the group directly, past the placeholder's own setter, and still expected to
    // arrive a frame later.
    placeholderGroup->setAlpha(0.6F);
    Frames(1);
    EXPECT_FLOAT_EQ(alpha("c2"), 0.6F) << "the view follows its placeholder's group";

    const struct {
        const char* id;
        bool legendary;
        bool ready;
    } cases[] = {
        {"c1", false, false}, {"c2", false, true}, {"c3", false, true}, {"legend", true, false}, {"c4", false, false}};
    // The shown upgrade arrows under a tile.
    const std::function<int(const Engine::Transform&)> arrows = [&arrows](const Engine::Transform& node) {
        int shown = 0;
        for (int i = 0; i < node.childCount(); ++i) {
            const Engine::Transform& child = *node.GetChild(i);
            const std::string& name = child.gameObject().name();
            shown += child.gameObject().activeInHierarchy() && name.ends_with("Arrow") ? 1 : 0;
            shown += arrows(child);
        }
        return shown;
    };
    // The first four rows are owned and c4 is not. Of the common cards only c2 and c3 have the 2
    // copies needed, and the legendary loop depends on rarity, not on copies.
    for (const auto& c : cases) {
        const auto* legendary = view(c.id)->GetComponent<CardLegendaryAnimation>();
        const auto* title = view(c.id)->GetComponent<CardUpgradableTitleView>();
        ASSERT_TRUE(legendary && title) << c.id;
        EXPECT_EQ(legendary->IsPlaying(), c.legendary) << c.id;
        EXPECT_EQ(title->IsPlaying(), c.ready) << c.id;
        EXPECT_EQ(arrows(view(c.id)->transform()), c.ready ? 1 : 0) << c.id << ": one arrow while it can be upgraded";
        const auto* ready = view(c.id)->GetComponent<CardReadyForUpgradeAnimation>();
        ASSERT_NE(ready, nullptr) << c.id;
        EXPECT_EQ(ready->IsPlaying(), c.ready) << c.id;
        EXPECT_EQ(ready->_fillGlow.Get()->gameObject().activeSelf(), c.ready) << c.id << ": the fill's glow";
    }
}

TEST_F(CollectionsWindowTest, AReadyTilesFillGlowPulsesWithItsOneArrowAndHidesWithItWhileTheTileIsSelected) {
    // Common: 2 copies take level 0 to 1.
    Own({{"c1", 1, 0}, {"c2", 2, 0}});
    Decks({{"c1"}});
    Open();
    auto* tile = window->Creator()->GetCardModelView("c2")->View;
    const auto* ready = tile->GetComponent<CardReadyForUpgradeAnimation>();
    const auto* title = tile->GetComponent<CardUpgradableTitleView>();
    ASSERT_TRUE(ready && title);
    // Two components move the arrow, so they have to hold the same object for the comparison below
    // to mean anything.
    ASSERT_EQ(ready->_upgradeArrow.Get(), title->_upgradeArrow.Get()) << "one arrow on the tile";
    const Engine::RectTransform& arrow = *title->_upgradeArrow.Get();
    const Engine::Image& glow = *ready->_fillGlow.Get();
    // The offset divides the arrow's rise below, so it must not be 0.
    ASSERT_GT(title->_upgradeArrowOffset, 0.0F);
    // Over a bob the arrow's height and the glow agree: both bobs put the arrow at one height each frame.
    for (int frame = 0; frame < 12; ++frame) {
        // Twelve steps of 0.09 seconds look at the bob at different heights over about a second.
        Frames(1, 0.09);
        SCOPED_TRACE(frame);
        // The rise as a share of the full offset: 0 at the resting height, 1 at the top. Halfway
        // up the glow's alpha has to be 0.5.
        const float rise = (arrow.anchoredPosition().y - title->_upgradeArrowStartY) / title->_upgradeArrowOffset;
        EXPECT_NEAR(glow.color().a, rise, 1e-4F);
    }
    auto* mark = tile->GetComponent<CardSelectedView>();
    ASSERT_NE(mark, nullptr);
    // Selecting and unselecting act at once, so no frame is run before the checks.
    mark->Select();
    EXPECT_FALSE(arrow.gameObject().activeSelf());
    EXPECT_FALSE(glow.gameObject().activeSelf()) << "the glow hides with the arrow";
    mark->Unselected();
    EXPECT_TRUE(arrow.gameObject().activeSelf());
    EXPECT_TRUE(glow.gameObject().activeSelf());
    // The tile hidden with its window and shown again: both go on.
    window->gameObject().SetActive(false);
    window->gameObject().SetActive(true);
    Frames(1);
    EXPECT_TRUE(title->IsPlaying());
    EXPECT_TRUE(ready->IsPlaying());
    EXPECT_TRUE(arrow.gameObject().activeSelf());
    EXPECT_TRUE(glow.gameObject().activeSelf()) << "the glow pulses again with the arrow";
}

TEST_F(CollectionsWindowTest, EachSectionHeadingShowsWhileItsSectionHoldsACardAndFliesBackAfterASwap) {
    Own({{"c1", 1, 0}, {"c2", 1, 0}});
    Decks({{"c1"}});
    Open();
    auto* titles = window->GetComponent<TitlePanelsController>();
    ASSERT_NE(titles, nullptr);
    // The entries stand in the order unlocked, locked, coming soon, and the indices used below
    // rest on it.
    ASSERT_EQ(titles->_entries.size(), 3U);
    // Reads the panels afresh at every call, so the same check serves before and after the swap.
    const auto shown = [titles] {
        std::vector<bool> panels;
        for (const auto& entry : titles->_entries) {
            panels.push_back(entry.Panel->gameObject().activeSelf());
        }
        return panels;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false})) << "unlocked, locked, coming soon";
    TitlePanelView* unlocked = titles->_entries[0].Panel.Get();
    TitlePanelView* locked = titles->_entries[1].Panel.Get();
    Frames(1);
    EXPECT_LT((locked->transform().position() - locked->Target()->position()).magnitude(), 0.05F);

    // As c2 is the only card in the unlocked section, moving it into a slot leaves that section
    // empty.
    Use("c2");
    window->Swap(window->Slots()->GetSlotByIndex(1));
    // Read before any frame has run, so the headings have to be switched off within the swap
    // itself.
    EXPECT_FALSE(locked->enabled()) << "off while the grid changes";
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false})) << "the unlocked section is empty";
    Frames(1, 0.01);
    // Together with the frame before this makes 0.61 seconds, in which the heading has to reach
    // its target and switch itself on again.
    Frames(60, 0.01);
    EXPECT_TRUE(locked->enabled()) << "on again once it landed";
    EXPECT_LT((locked->transform().position() - locked->Target()->position()).magnitude(), 0.05F);
    EXPECT_FALSE(unlocked->gameObject().activeSelf());
}

TEST_F(CollectionsWindowTest, AHeadingFollowsItsTargetsSizeOnlyWhenAWholePixelOfItChanges) {
    TitlePanelView* locked = OpenWithTwoSections()->_entries[1].Panel.Get();
    Engine::RectTransform& target = *locked->Target();
    auto& own = dynamic_cast<Engine::RectTransform&>(locked->transform());
    // With both anchors on one point the size delta is the size itself and does not depend on the
    // parent, so the sizes in the table can be set directly.
    target.setAnchorMin({0.5F, 0.5F});
    target.setAnchorMax({0.5F, 0.5F});
    // The whole parts are compared: 100.9 against 100 changes nothing, 101 does. With 99.99 the
    // whole part falls to 99, so the heading follows and takes the exact 99.99, not a rounded
    // value. The last three rows repeat this for the height.
    const struct {
        Engine::Vector2 target;
        Engine::Vector2 shown;
    } cases[] = {{{100.9F, 50}, {100, 50}},   {{101, 50}, {101, 50}},   {{99.99F, 50}, {99.99F, 50}},
                 {{100, 50.7F}, {100, 50}},   {{100, 51}, {100, 51}},   {{100, 49.9F}, {100, 49.9F}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.target.x << " x " << c.target.y);
        // Put back to 100 x 50 before each row, so a size taken over earlier does not decide the
        // next comparison.
        own.setSizeDelta({100, 50});
        target.setSizeDelta(c.target);
        // Called directly, so the size is compared without a frame and without any other update in
        // between.
        locked->UpdateView();
        EXPECT_FLOAT_EQ(own.sizeDelta().x, c.shown.x);
        EXPECT_FLOAT_EQ(own.sizeDelta().y, c.shown.y);
    }
}

TEST_F(CollectionsWindowTest, AHeadingSwitchedOffStaysWhereItIsUntilSwitchedOnAgain) {
    TitlePanelsController* titles = OpenWithTwoSections();
    TitlePanelView* locked = titles->_entries[1].Panel.Get();
    const Engine::Vector3 before = locked->transform().position();
    titles->SetAllTitlesEnabled(false);
    // The target moves 300 units away, far beyond the tolerance used at the end, so a heading that
    // followed it would be noticed.
    locked->Target()->setPosition(before + Engine::Vector3{0, 300, 0});
    locked->UpdateView();
    EXPECT_EQ(locked->transform().position(), before);
    // Once on, the heading goes to where its target is now, not to where it was when it was
    // switched off.
    titles->SetAllTitlesEnabled(true);
    locked->UpdateView();
    EXPECT_LT((locked->transform().position() - locked->Target()->position()).magnitude(), 0.05F);
}

} // namespace
} // namespace VT::MainMenu

namespace VT::MainMenu {
namespace {

using MainMenuClasses::View::BaseItemClasses::CardModeView;
using MainMenuClasses::View::BaseItemClasses::ItemDataView;

TEST_F(CollectionsWindowTest, ATileDrawsItsFaceAndShowsTheUpgradeTitleInPlaceOfTheCountWhileItCanBeUpgraded) {
    // Common: 2 copies take level 0 to 1.
    Own({{"c1", 1, 0}, {"c2", 2, 0}, {"c3", 1, 2}});
    Decks({{"c1"}});
    Open();
    const struct {
        const char* id;
        const char* mana;
        bool title;
        bool count;
    } cases[] = {
        {"c1", "1", false, true},
        {"c2", "2", true, false},
        {"c3", "3", false, true},
        // Not owned: neither the count nor the title.
        {"c4", "4", false, false},
    };
    // The title and the count share one place: at most one of them shows on a tile, and on a card
    // that is not owned neither does.
    for (const auto& c : cases) {
        ItemDataView* view = window->Creator()->GetCardModelView(c.id)->View;
        const auto* mode = view->GetComponent<CardModeView>();
        const auto* title = view->GetComponent<CardUpgradableTitleView>();
        ASSERT_TRUE(mode && title) << c.id;
        EXPECT_EQ(mode->_manaCount->text(), c.mana) << c.id;
        EXPECT_EQ(title->IsPlaying(), c.title) << c.id;
        EXPECT_EQ(mode->_count->gameObject().activeSelf(), c.count) << c.id;
        EXPECT_EQ(view->transform().Find("UpgradableTitle")->gameObject().activeSelf(), c.title) << c.id;
    }
    const auto level = [this](const std::string& id) {
        return window->Creator()->GetCardModelView(id)->View->GetComponent<CardModeView>()->_level->text();
    };
    // No texts are written in this case, so a label shows its key and the key tells which label
    // was chosen.
    EXPECT_EQ(level("c1"), "UI_CARDS_COLLECTION_TXT_CARDVIEW_LEVEL");
    EXPECT_EQ(level("c3"), "UI_CARDS_COLLECTION_TXT_MAXLEVEL") << "each tile shows its own card's level";
}

TEST_F(CollectionsWindowTest, ANewCardsLabelAndBadgeShowUntilTheCardIsSelected) {
    Own({{"c1", 1, 0}, {"c2", 1, 0}});
    (*data.CardsIds)[1].IsNew = true;
    // Own writes cards without the new mark, so it is set on the record afterwards and needs a
    // further Apply to reach the model.
    Apply();
    Decks({{"c1"}});
    Open();
    const auto label = [this](const std::string& id) {
        return window->Creator()->GetCardModelView(id)->View->transform().Find("NewLabel")->gameObject().activeSelf();
    };
    EXPECT_TRUE(label("c2"));
    EXPECT_FALSE(label("c1"));
    // One copy is too few for an upgrade, so this badge can only come from the card being new.
    EXPECT_EQ(CollectionBadges(), 1);
    window->gameObject().GetComponent<CardSelectorController>()->Selecting(
        window->Creator()->GetCardModelView("c2")->View);
    Frames(2);
    EXPECT_FALSE(label("c2")) << "selecting a new card marks it seen";
    EXPECT_EQ(CollectionBadges(), 0);
}

TEST_F(CollectionsWindowTest, TheShowStepsEachGridChildByItsRowAndLeavesChildrenItDidNotMeasure) {
    Own({{"c1", 1, 0}, {"c2", 1, 0}});
    Decks({{"c1"}});
    Open();
    // A helper of its own over three grid children and one deck child, driven by hand.
    Engine::GameObject& root = Engine::CreateUIChild(canvas, "ShowProbe");
    Engine::GameObject& cards = Engine::CreateUIChild(root, "Cards");
    Engine::GameObject& deck = Engine::CreateUIChild(root, "Deck");
    for (int i = 0; i < 3; ++i) {
        // Each child has a group of its own, through which the show sets its alpha.
        Engine::CreateUIChild(cards, "Card" + std::to_string(i)).AddComponent<Engine::CanvasGroup>();
    }
    Engine::CreateUIChild(deck, "Slot").AddComponent<Engine::CanvasGroup>();
    auto* show = root.AddComponent<ShowAnimationHelper>();
    // Kept off while it is wired by hand, so that it does not run with half its fields set.
    show->setEnabled(false);
    show->_viewCardsContainer = &cards.transform();
    show->_viewActiveCardsContainer = &deck.transform();
    // Nothing to order without the grid and the card creator: the trigger alone.
    show->StartAnimation();
    const auto x = [](Engine::GameObject& layer, int i) { return layer.transform().GetChild(i)->localPosition().x; };
    const auto alpha = [](Engine::GameObject& layer, int i) {
        return layer.transform().GetChild(i)->gameObject().GetComponent<Engine::CanvasGroup>()->alpha();
    };
    // Rows are counted from 2: child i stands in row i / columns + 2, so with two columns the
    // children get 2, 2 and 3. Column counts of 0 and -1 behave like a single column, which keeps
    // the division valid.
    const struct {
        int columns;
        std::vector<int> rows;
    } cases[] = {{0, {2, 3, 4}}, {1, {2, 3, 4}}, {2, {2, 2, 3}}, {-1, {2, 3, 4}}};
    for (const auto& c : cases) {
        show->_columnCount = c.columns;
        // Switching on begins a new show, whose first frame measures the children present.
        show->setEnabled(true);
        show->SetOffsetX(-10);
        show->SetStartAlpha(0.5F);
        show->SetAlphaOffset(-0.1F);
        Frames(1);
        for (int i = 0; i < 3; ++i) {
            const auto row = static_cast<float>(c.rows[static_cast<std::size_t>(i)]);
            // The step grows with the row: with two columns child 2 is in row 3 and stands at -30,
            // while its neighbours in row 2 stand at -20.
            EXPECT_FLOAT_EQ(x(cards, i), -10 * row) << c.columns << " columns, child " << i;
            // An alpha offset of -0.1 gives 0.8 in row 2, 0.7 in row 3 and 0.6 in row 4.
            EXPECT_FLOAT_EQ(alpha(cards, i), -0.1F * row + 1) << c.columns << " columns, child " << i;
        }
        // The deck is a single row and moves by one step, whatever the column count.
        EXPECT_FLOAT_EQ(x(deck, 0), -10);
        EXPECT_FLOAT_EQ(alpha(deck, 0), 0.6F) << "the deck's alpha is the start less the offset";
        show->setEnabled(false);
        for (Engine::GameObject* layer : {&cards, &deck}) {
            // Back to the origin while the helper is off, so the next column count measures from 0
            // and not from the offsets just set.
            for (int i = 0; i < layer->transform().childCount(); ++i) {
                layer->transform().GetChild(i)->setLocalPosition({0, 0, 0});
            }
        }
    }
    // Children that come after the first frame of a show stay where they are.
    show->_columnCount = 1;
    show->setEnabled(true);
    show->SetOffsetX(-10);
    Frames(1);
    // An alpha of 0.25 matches no value the show would set here, so a child it touched by mistake
    // would show it.
    Engine::CreateUIChild(cards, "Late").AddComponent<Engine::CanvasGroup>()->setAlpha(0.25F);
    Engine::CreateUIChild(deck, "LateSlot").AddComponent<Engine::CanvasGroup>()->setAlpha(0.25F);
    Frames(1);
    EXPECT_FLOAT_EQ(x(cards, 3), 0);
    EXPECT_FLOAT_EQ(alpha(cards, 3), 0.25F);
    EXPECT_FLOAT_EQ(x(deck, 1), 0);
    EXPECT_FLOAT_EQ(alpha(deck, 1), 0.25F);
    // With one column child 2 is in row 4, hence four steps of -10.
    EXPECT_FLOAT_EQ(x(cards, 2), -40) << "the measured ones go on";
    // Measured children that leave: the rest go on, and no child past the end is asked for.
    Engine::Object::DestroyImmediate(&cards.transform().GetChild(0)->gameObject());
    Engine::Object::DestroyImmediate(&cards.transform().GetChild(0)->gameObject());
    Engine::Object::DestroyImmediate(&deck.transform().GetChild(0)->gameObject());
    Engine::Object::DestroyImmediate(&deck.transform().GetChild(0)->gameObject());
    Frames(1);
    EXPECT_EQ(cards.transform().childCount(), 2);
    EXPECT_EQ(deck.transform().childCount(), 0);
    // The card measured third is now child 0, so it takes the offset of row 2, not that of the row
    // it was measured in.
    EXPECT_FLOAT_EQ(x(cards, 0), -20) << "the last measured card now first, at the first row's place";
    EXPECT_FALSE(log.Contains("out of range"));
    show->setEnabled(false);

    // Ordering needs both the grid and a creator that knows its placeholders' views.
    show->_cardsListContainer = window->CardsListTable();
    // The grid is set but the creator is still missing, so this call has to leave the order alone.
    show->StartAnimation();
    // A creator of the helper's own, not the window's: it has not built any of the views on the
    // window's layer.
    auto* stranger = root.AddComponent<MainMenuClasses::View::BaseItemClasses::CardCreator>();
    show->_cardCreator = stranger;
    Engine::Transform& views = *window->_cardListView.Get();
    std::vector<std::string> order;
    for (int i = 0; i < views.childCount(); ++i) {
        order.push_back(views.GetChild(i)->gameObject().name());
    }
    show->StartAnimation();
    for (int i = 0; i < views.childCount(); ++i) {
        // The names stand in the same sequence as before, so a creator that knows none of the
        // cards must not reorder the layer.
        EXPECT_EQ(views.GetChild(i)->gameObject().name(), order[static_cast<std::size_t>(i)]) << i;
    }
}

TEST_F(CollectionsWindowTest, TheWindowsShowSlidesTheRowsInTheLowerTheFurtherAndEndsAtRest) {
    Own({{"c1", 1, 0},
         {"c2", 1, 0},
         {"c3", 1, 0},
         {"c4", 1, 0},
         {"c5", 1, 0},
         {"c6", 1, 0},
         {"c7", 1, 0},
         {"c8", 1, 0}});
    Decks({{"c1"}});
    Open();
    auto* show = window->gameObject().GetComponent<ShowAnimationHelper>();
    ASSERT_NE(show, nullptr);
    EXPECT_FALSE(show->enabled()) << "at rest until the window shows";
    Engine::Transform& layer = *window->_cardListView.Get();
    const auto x = [&layer](int i) { return layer.GetChild(i)->localPosition().x; };
    const auto alpha = [&layer](int i) {
        return layer.GetChild(i)->gameObject().GetComponent<Engine::CanvasGroup>()->alpha();
    };
    std::vector<float> rest;
    // The order of the views is checked right after this call, with no frame between, so it has to
    // be settled before the rows begin to move.
    window->gameObject().GetComponent<Shell::CollectionsWindowView>()->ShowWindow();
    // The views take their placeholders' order first.
    for (CardUIModel* card : window->CardsListTable()->UnlockedCardsPage()->CardList()) {
        EXPECT_EQ(window->Creator()->GetCardModelView(card->Id())->View->transform().GetSiblingIndex(),
                  card->transform().GetSiblingIndex())
            << card->Id();
    }
    for (int i = 0; i < layer.childCount(); ++i) {
        // Read before the first frame of the show, while the views still stand in their final
        // places.
        rest.push_back(x(i));
    }
    // Just 0.04 seconds, so the rows are still on their way when they are measured.
    Frames(2, 0.02);
    ASSERT_TRUE(show->enabled());
    // Four columns: child 0 is in the first row, child 4 in the second.
    const float first = x(0) - rest[0];
    const float second = x(4) - rest[4];
    EXPECT_LT(first, 0) << "the rows come in from the left";
    // Rows count from 2, so the first row slides by two steps and the second by three, a ratio of
    // 1.5 at any moment. The check before has made sure that the divisor is not 0.
    EXPECT_NEAR(second / first, 3.0F / 2.0F, 1e-3) << "a row further down slides by one step more";
    EXPECT_LT(alpha(4), alpha(0));
    // A further 0.8 seconds, after which the helper has to have finished and switched itself off.
    Frames(40, 0.02);
    EXPECT_FALSE(show->enabled());
    for (int i = 0; i < layer.childCount(); ++i) {
        // The offsets must leave nothing behind: each child ends exactly where it stood before the
        // show.
        EXPECT_FLOAT_EQ(x(i), rest[static_cast<std::size_t>(i)]) << i;
        // The section headings ride on the layer too, without a group.
        if (layer.GetChild(i)->gameObject().GetComponent<Engine::CanvasGroup>()) {
            EXPECT_FLOAT_EQ(alpha(i), 1.0F) << i;
        }
    }
}

} // namespace
} // namespace VT::MainMenu
