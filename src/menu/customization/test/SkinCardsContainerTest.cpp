/*
 * Drives the body and weapon card grids inside a real customization window: filling, sorting,
 * selecting, using, swapping skins and hiding. The fixture registers skins, grants some to the
 * player, builds the window without its own presenter and records what the grids report. Tests
 * call Fill first, then act through the creator, a grid or a simulated click, and read the result
 * from the cards' order, their marks and the recorded events. Sorting has a part that ends with
 * the frame and a part that takes time, so those tests also advance the runtime.
 */
#include "menu/customization/SkinCardsContainer.h"

#include "menu/customization/test/CustomizationMenu.h"

#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/di/MonoInstaller.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/customization/CustomizationUnit.h"
#include "menu/customization/CustomizationWindow.h"
#include "menu/customization/SkinCardViews.h"
#include "menu/customization/SkinCardsCreatorPresenter.h"
#include "menu/services/CustomizationHelper.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "profile/operations/CustomizationOperations.h"
#include "testing/MetaFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace VT::MainMenuClasses::Customization {
namespace {

using DataContainers::Customization::SkinRarity;
using DataContainers::Customization::SlotType;
using Model::SortMode;
using Presenter::SkinCardsContainerPresenter;

using namespace Testing;

// The customization window as the menu assembles it, on a canvas with the menu's helper and badges, filled
// through its card creator as the window's presenter fills it.
struct SkinCardGridTest : MenuFixture {
    Engine::GameObject* canvas = nullptr;
    SkinCardsContainerPresenter* body = nullptr;
    SkinCardsContainerPresenter* weapon = nullptr;
    Presenter::SkinCardsCreatorPresenter* creator = nullptr;
    // Both grids write to these three logs, so a test reads the events of either grid in the order
    // they came.
    std::vector<std::string> pressed;
    std::vector<std::string> usePressed;
    std::vector<std::string> infoPressed;

    SkinCardGridTest() {
        Skin("knight", SlotType::Body, "", SkinRarity::Epic, "Knight");
        Skin("knight_red", SlotType::Body, "knight", SkinRarity::Common, "Red knight");
        Skin("knight_blue", SlotType::Body, "knight", SkinRarity::Common, "Blue knight");
        Skin("mage", SlotType::Body, "", SkinRarity::Rare, "Mage");
        // This tint is Legendary while its base is only Rare, which lets the sort test tell whose
        // rarity is used.
        Skin("mage_green", SlotType::Body, "mage", SkinRarity::Legendary, "Green mage");
        Skin("pirate", SlotType::Body, "", SkinRarity::Legendary, "Pirate");
        Skin("skin_01_03_01", SlotType::Body, "", SkinRarity::Basic, "Random");
        // The mixed case of the weapon names is deliberate input for the name sort: comparing raw
        // characters would put "Wand" ahead of "bow".
        Skin("sword", SlotType::Weapon, "", SkinRarity::Rare, "sword");
        Skin("axe", SlotType::Weapon, "", SkinRarity::Rare, "Axe");
        Skin("bow", SlotType::Weapon, "", SkinRarity::Common, "bow");
        Skin("wand", SlotType::Weapon, "", SkinRarity::Legendary, "Wand");
        Skin("weapon_035", SlotType::Weapon, "", SkinRarity::Basic, "Random");
        LocalizeNames(
            "\"UI_CUSTOMIZATION_SORT_BTN_TXT_RARE\": \"Rarity\", "
            "\"UI_CUSTOMIZATION_SORT_BTN_TXT_NAME\": \"Name\", \"UI_CUSTOMIZATION_SORT_BTN_TXT_DATE\": \"Date\"");
        // The wand is left out, so one weapon card shows an item the player lacks. The knight's
        // own flag is off while its tint's is on, which separates a skin that is new itself from
        // one that is new through a tint.
        player.Own({{"knight", false},
                    {"knight_red", true},
                    {"mage", true},
                    {"mage_green", false},
                    {"pirate", false},
                    {"sword", false},
                    {"axe", true},
                    {"bow", false}});
        // Own takes no time, so the times are written into the entries afterwards. Axe and bow
        // share 10 to force the tie-break by id, and the body items keep the time Own gave them.
        for (const auto& [id, at] :
             std::vector<std::pair<std::string, std::int64_t>>{{"sword", 5}, {"axe", 10}, {"bow", 10}}) {
            for (const auto& entry : player.Items.Value()) {
                if (entry->ItemId == id) {
                    entry->UnlockedAt = at;
                }
            }
        }

        canvas = &MenuCanvas();
        Engine::GameObject& window = AddCustomizationWindow(*canvas);
        // These cases fill the grids through the creator themselves, so the window's own filling stays out.
        Engine::Object::DestroyImmediate(window.GetComponent<Presenter::CustomizationWindowPresenter>());
        // The canvas is activated once the window's presenter is gone, so that presenter cannot
        // fill the grids on activation.
        canvas->SetActive(true);
        Frames(1, 0.02);
        body = Grid(window, "BodyCardsContainer");
        weapon = Grid(window, "WeaponCardsContainer");
        creator = window.GetComponent<Presenter::SkinCardsCreatorPresenter>();
        for (auto* grid : {body, weapon}) {
            grid->OnSkinCardPressedEvent().Subscribe([this](const SkinItem& item) { pressed.push_back(Id(item)); });
            grid->OnUsePressedEvent().Subscribe([this](const SkinItem& item) { usePressed.push_back(Id(item)); });
            grid->OnInfoPressedEvent().Subscribe([this](const SkinItem& item, const SkinItem& used, SortMode mode) {
                // An entry reads item, used item and sort mode as a number, for example
                // "bow|sword|1".
                infoPressed.push_back(Id(item) + "|" + Id(used) + "|" + std::to_string(static_cast<int>(mode)));
            });
        }
    }

    // A null item is a normal value here: the used item is null until a card is marked used.
    static std::string Id(const SkinItem& item) { return item ? item->GetId() : "<none>"; }
    // Both grids have the same component type, so the object's name tells them apart. The search
    // takes in inactive children, and an unknown name gives null.
    static SkinCardsContainerPresenter* Grid(Engine::GameObject& window, std::string_view name) {
        for (auto* grid : window.GetComponentsInChildren<SkinCardsContainerPresenter>(true)) {
            if (grid->gameObject().name() == name) {
                return grid;
            }
        }
        return nullptr;
    }
    SkinItem Get(std::string_view id) { return registry.GetSkinServerData(id); }
    std::vector<SkinItem> Items(const std::vector<std::string>& ids) {
        std::vector<SkinItem> items;
        for (const std::string& id : ids) {
            items.push_back(Get(id));
        }
        return items;
    }
    // The window's start-up filling, as its presenter does it.
    void Fill() {
        // Initialize comes before the cards, as in the window's start-up. The body list includes
        // the tint knight_red on purpose: the creator has to pass it over. The random cards are
        // created after the others and stay last until a sort.
        creator->Initialize();
        creator->CreateBodyCards(Items({"knight", "knight_red", "mage", "pirate"}));
        creator->CreateRandomBodyCard(Get("skin_01_03_01"));
        creator->CreateWeaponCards(Items({"sword", "axe", "bow", "wand"}));
        creator->CreateRandomWeaponCard(Get("weapon_035"));
        // Whatever the filling reported is dropped, so tests compare with the events they cause
        // themselves.
        pressed.clear();
    }
    // Card ids in the order the grid lays them out.
    static std::vector<std::string> Shown(SkinCardsContainerPresenter& grid) {
        std::vector<std::string> ids;
        Engine::Transform& holder = *grid._cardsHolder.Get();
        // Reads the holder's children in sibling order, which is the order of layout. Children
        // that are not cards are skipped.
        for (int i = 0; i < holder.childCount(); ++i) {
            if (auto* card = holder.GetChild(i)->gameObject().GetComponent<ISkinCard>()) {
                ids.push_back(Id(card->GetData()));
            }
        }
        return ids;
    }
    static Engine::GameObject& CardObject(SkinCardsContainerPresenter& grid, std::string_view id) {
        // GetCard does not return the random card, so it serves as the fallback. Hence an id that
        // no card shows also leads to the random card here, and a test must pass ids it knows to
        // be in the grid.
        ISkinCard* card = grid.GetCard(id) ? grid.GetCard(id) : grid.GetRandomCard();
        return card->GetTransform().gameObject();
    }
    static Engine::GameObject& Content(SkinCardsContainerPresenter& grid, std::string_view id) {
        // The content is a separate object under the card. It carries the marks and the opacity,
        // and a sort can move it away from its card for a while, so it is reached through the
        // selector view and not by searching the children.
        return *CardObject(grid, id).GetComponent<View::SkinCardContentSelectorView>()->_contentHolder.Get();
    }
    static bool Mark(SkinCardsContainerPresenter& grid, std::string_view id, std::string_view mark) {
        // The marks are children of the content named "New", "Selected" and "Used". The lookup is
        // not checked, so the name has to match one of them.
        return Content(grid, id).transform().Find(mark)->gameObject().activeSelf();
    }
    static float Alpha(SkinCardsContainerPresenter& grid, std::string_view id) {
        return Content(grid, id).GetComponent<Engine::CanvasGroup>()->alpha();
    }
    static View::SkinCardButtons& Buttons(SkinCardsContainerPresenter& grid) { return *grid._cardButtons.Get(); }
    static void Tap(SkinCardsContainerPresenter& grid, std::string_view id) {
        // Invokes the button's click event directly, so no pointer position, layout or
        // interactable state is involved.
        CardObject(grid, id).GetComponent<View::SkinCardButtonView>()->_button.Get()->onClick().Invoke();
    }
    std::vector<std::string> Cleared() const {
        std::vector<std::string> ids;
        for (const auto& operation : queue.Executed) {
            // The queue can hold other operations too. The cast keeps the requests that clear a
            // new flag, in the order they were queued.
            if (auto* clearing = dynamic_cast<Requests::PlayerSetInventoryItemIsNewRequest*>(operation.get())) {
                ids.push_back(clearing->ItemId);
            }
        }
        return ids;
    }
    void Frames(int count, double dt) { runtime.RunFrames(count, dt); }
    // In frames short enough that none is cut to the longest frame time.
    void Seconds(double seconds) {
        constexpr double Step = 0.05;
        // 0.12 s runs as two frames of 0.05 s and one of about 0.02 s. The strict comparison
        // leaves the last piece, up to a full step, to the frame after the loop.
        for (; seconds > Step; seconds -= Step) {
            Frames(1, Step);
        }
        Frames(1, seconds);
    }
};

TEST_F(SkinCardGridTest, TheCreatorFillsBaseBodiesAndWeaponsWithARandomCardAheadAndMarksNewItems) {
    Fill();
    // Four items went in and three body cards came out, with the random card at the end because
    // nothing has been sorted yet.
    EXPECT_EQ(Shown(*body), (std::vector<std::string>{"knight", "mage", "pirate", "skin_01_03_01"})) << "no tint card";
    EXPECT_EQ(body->GetCardsCount(), 3) << "the random card is not counted";
    EXPECT_TRUE(body->ContainsCard("skin_01_03_01"));
    EXPECT_EQ(body->GetCard("skin_01_03_01"), nullptr) << "the random card is not one of the cards";
    // The body grid marks a base skin new with its tints, the weapon grid each item alone.
    EXPECT_TRUE(Mark(*body, "knight", "New")) << "its tint is new";
    EXPECT_TRUE(Mark(*body, "mage", "New"));
    EXPECT_FALSE(Mark(*body, "pirate", "New"));
    EXPECT_TRUE(Mark(*weapon, "axe", "New"));
    EXPECT_FALSE(Mark(*weapon, "sword", "New"));
    EXPECT_FALSE(Mark(*body, "skin_01_03_01", "New"));

    // Sorts both grids with one call, which is when the random card moves from last to first.
    creator->SortContainers();
    EXPECT_EQ(Shown(*body).front(), "skin_01_03_01") << "a sort puts the random card first";
    EXPECT_EQ(Shown(*weapon).front(), "weapon_035");

    // The creator passes on both grids' taps, uses and information requests.
    std::vector<std::string> relayed;
    creator->OnCardSelectedEvent().Subscribe([&](const SkinItem& item) { relayed.push_back("tap " + Id(item)); });
    creator->OnCardUsePressedEvent().Subscribe([&](const SkinItem& item) { relayed.push_back("use " + Id(item)); });
    creator->OnCardInfoPressedEvent().Subscribe(
        [&](const SkinItem& item, const SkinItem&, SortMode) { relayed.push_back("info " + Id(item)); });
    Frames(1, 0.5);
    Tap(*body, "pirate");
    Buttons(*body)._useButton.Get()->onClick().Invoke();
    Tap(*weapon, "bow");
    Buttons(*weapon)._infoButton.Get()->onClick().Invoke();
    // One list collects the three kinds of event from both grids, so this checks their order as
    // well as that nothing was passed on twice.
    EXPECT_EQ(relayed, (std::vector<std::string>{"tap pirate", "use pirate", "tap bow", "info bow"}));
}

TEST_F(SkinCardGridTest, EachSortModeOrdersTheCardsWithItsTieBreak) {
    Fill();
    // Puts tints on two of the base cards, so the sorts below have to work from the item a card
    // shows now. The card is found under the tint's id from here on.
    creator->SetBodyChosenRecolors(Items({"knight_red", "mage_green"}));
    ASSERT_EQ(Id(body->GetCard("knight_red")->GetData()), "knight_red");
    // By rarity, pirate is Legendary, knight_red counts as Epic through the knight and mage_green
    // as Rare through the mage; its own Legendary would have put it first. By name the bodies read
    // Green mage, Pirate, Red knight. By date the sword's 5 precedes the tie at 10, where axe
    // comes before bow, and the wand, not owned, is last.
    const struct {
        SortMode Mode;
        const char* Label;
        std::vector<std::string> Bodies;
        std::vector<std::string> Weapons;
    } cases[] = {
        // A tint sorts with its base's rarity; equal rarity by id.
        {SortMode::Rarity, "Rarity", {"pirate", "knight_red", "mage_green"}, {"wand", "axe", "sword", "bow"}},
        // Names in the culture's order, whatever their case.
        {SortMode::Name, "Name", {"mage_green", "pirate", "knight_red"}, {"axe", "bow", "sword", "wand"}},
        // Earliest first, ties by id, what the player lacks last.
        {SortMode::UnlockedAt, "Date", {"knight_red", "mage_green", "pirate"}, {"sword", "axe", "bow", "wand"}},
        {SortMode::Rarity, "Rarity", {"pirate", "knight_red", "mage_green"}, {"wand", "axe", "sword", "bow"}},
    };
    // Each pass sorts once more, so the rows must follow the order of the mode cycle. The fourth
    // row returns to Rarity and shows that the result does not depend on the order left by the
    // date sort.
    for (const auto& c : cases) {
        creator->SortContainers();
        auto bodies = Shown(*body);
        // After a sort the random card is first whatever the mode, so it is taken off before
        // comparing.
        bodies.erase(bodies.begin());
        auto weapons = Shown(*weapon);
        weapons.erase(weapons.begin());
        EXPECT_EQ(bodies, c.Bodies) << c.Label;
        EXPECT_EQ(weapons, c.Weapons) << c.Label;
        auto* view = body->gameObject().GetComponent<View::SkinCardsContainerView>();
        EXPECT_EQ(view->_sortModeText.Get()->text(), c.Label);
    }
    auto* view = body->gameObject().GetComponent<View::SkinCardsContainerView>();
    // Four sorts have left the grid in Rarity mode. The wrong text makes sure that the language
    // event writes the label, rather than the label simply still being right.
    view->_sortModeText.Get()->setText("stale");
    Localization::OnLanguageChange().Invoke();
    EXPECT_EQ(view->_sortModeText.Get()->text(), "Rarity") << "a language change rewrites the label";
}

TEST_F(SkinCardGridTest, ACardWithoutAPresentationRecordSortsLastByName) {
    Fill();
    // Goes to the registry directly instead of through Skin, so the item has a rarity but no name
    // to sort by.
    registry.Add("club", SlotType::Weapon, "", SkinRarity::Common);
    creator->CreateWeaponCard(Get("club"));
    // The first sort is by rarity and the second by name. Going by its id, "club" would stand
    // between bow and sword; without a record it goes to the end.
    for (int sort = 0; sort < 2; ++sort) {
        weapon->Sort();
    }
    auto weapons = Shown(*weapon);
    EXPECT_EQ(weapons.back(), "club");
}

TEST_F(SkinCardGridTest, TheReshuffleParksTheContentsAndGlidesThemBackAfterTheFrameAndTheReturnTime) {
    Fill();
    auto* view = weapon->gameObject().GetComponent<View::SkinCardsContainerView>();
    Engine::CanvasGroup& scroll = *view->_scrollViewCanvasGroup.Get();
    // Counts the four weapons' contents that currently hang under the grid's shared content holder
    // instead of under their own cards.
    const auto parked = [&] {
        int count = 0;
        for (const char* id : {"sword", "axe", "bow", "wand"}) {
            count += Content(*weapon, id).transform().parent() == weapon->_cardsContentHolder.Get() ? 1 : 0;
        }
        return count;
    };
    weapon->Sort();
    EXPECT_EQ(parked(), 4) << "every content waits where it was";
    EXPECT_FALSE(scroll.interactable());
    // A frame without elapsed time separates the two stages: the end of the frame gives the
    // contents back to their cards, while the glide has not advanced and scrolling stays blocked.
    Frames(1, 0.0);
    EXPECT_EQ(parked(), 0) << "back under their cards at the frame's end";
    EXPECT_FALSE(scroll.interactable()) << "still gliding";
    // Stops 0.01 s short of the end, so the next sort interrupts a return that is almost finished.
    Seconds(SkinCardsContainerPresenter::ReturnSeconds - 0.01);
    EXPECT_FALSE(scroll.interactable());

    // A second sort before the return is over starts afresh.
    weapon->Sort();
    Frames(1, 0.0);
    // Counted from the first sort the return time is well past, but the second has 0.01 s to go.
    // If the first return still ran to its end, it would unblock scrolling too early; the further
    // 0.02 s completes the second.
    Seconds(SkinCardsContainerPresenter::ReturnSeconds - 0.01);
    EXPECT_FALSE(scroll.interactable()) << "the first return's end does not count";
    Seconds(0.02);
    EXPECT_TRUE(scroll.interactable());
    for (const char* id : {"sword", "axe", "bow", "wand"}) {
        // The comparison is exact, so the glide has to finish on zero itself and not merely near
        // it.
        EXPECT_EQ(Content(*weapon, id).transform().localPosition(), (Engine::Vector3{0.0F, 0.0F, 0.0F})) << id;
        EXPECT_EQ(Content(*weapon, id).transform().parent(), &CardObject(*weapon, id).transform()) << id;
    }
}

TEST_F(SkinCardGridTest, ASortOfAnInactiveGridOrOfOneCardReturnsAtOnce) {
    Fill();
    auto* view = weapon->gameObject().GetComponent<View::SkinCardsContainerView>();
    // No frame is run before the checks. The contents must be back under their cards and scrolling
    // allowed when Sort returns, as the grid is not active to carry a return over later frames.
    weapon->gameObject().SetActive(false);
    weapon->Sort();
    EXPECT_TRUE(view->_scrollViewCanvasGroup.Get()->interactable());
    EXPECT_EQ(Content(*weapon, "sword").transform().parent(), &CardObject(*weapon, "sword").transform());
    EXPECT_EQ(Content(*weapon, "sword").transform().localPosition(), (Engine::Vector3{0.0F, 0.0F, 0.0F}));
    weapon->gameObject().SetActive(true);

    // Removes the random card along with the counted ones, so it has to be created again below.
    weapon->RemoveCards();
    Frames(1, 0.02);
    EXPECT_EQ(weapon->GetCardsCount(), 0);
    EXPECT_FALSE(weapon->ContainsCard("weapon_035"));
    creator->CreateWeaponCard(Get("sword"));
    creator->CreateRandomWeaponCard(Get("weapon_035"));
    // One weapon plus the random card still counts as a single card, so the glide is skipped. The
    // order is applied nonetheless: the random card was created last and now stands first.
    weapon->Sort();
    EXPECT_TRUE(view->_scrollViewCanvasGroup.Get()->interactable()) << "one card: nothing to reshuffle";
    EXPECT_EQ(Shown(*weapon), (std::vector<std::string>{"weapon_035", "sword"}));
}

TEST_F(SkinCardGridTest, SelectingDimsTheOthersFloatsTheButtonsAndClearsANewItemOnce) {
    Fill();
    // Taken before the three badges are added, so the expected value further down is before + 3 -
    // 1, whatever the menu already held.
    const int before = static_cast<int>(badges->Count());
    for (int i = 0; i < 3; ++i) {
        badges->Add(Shell::MenuNotificationKey::CUSTOMIZATION_WEAPONS, Shell::MenuNotificationType::Express);
    }
    // The axe is owned and flagged new, so this one tap selects it, queues the clearing of its
    // flag, removes one badge and hides its mark.
    Tap(*weapon, "axe");
    EXPECT_EQ(pressed, (std::vector<std::string>{"axe"}));
    EXPECT_TRUE(Mark(*weapon, "axe", "Selected"));
    EXPECT_EQ(Alpha(*weapon, "axe"), 1.0F);
    EXPECT_LT(Alpha(*weapon, "sword"), 1.0F);
    EXPECT_LT(Alpha(*weapon, "weapon_035"), 1.0F) << "the random card dims too";
    EXPECT_EQ(Cleared(), (std::vector<std::string>{"axe"}));
    EXPECT_EQ(static_cast<int>(badges->Count()), before + 2) << "one badge for the new item";
    EXPECT_FALSE(Mark(*weapon, "axe", "New"));
    EXPECT_EQ(Buttons(*weapon)._buttonsCanvasGroup.Get()->alpha(), 1.0F);
    EXPECT_TRUE(Buttons(*weapon)._infoButton.Get()->gameObject().activeSelf());

    // Selecting the selected card again is ignored. Without that, a second tap would report the
    // card once more.
    Tap(*weapon, "axe");
    EXPECT_EQ(pressed.size(), 1U) << "the selected card again changes nothing";

    // Moving to the random card hides the information button, and the next ordinary card has to
    // bring it back.
    Tap(*weapon, "weapon_035");
    EXPECT_FALSE(Mark(*weapon, "axe", "Selected"));
    EXPECT_FALSE(Buttons(*weapon)._infoButton.Get()->gameObject().activeSelf()) << "no information on the random card";
    Tap(*weapon, "sword");
    EXPECT_TRUE(Buttons(*weapon)._infoButton.Get()->gameObject().activeSelf());
    EXPECT_EQ(Cleared().size(), 1U) << "old items clear nothing";

    // A body card new only through its tint keeps its marker and its badge.
    Tap(*body, "knight");
    EXPECT_TRUE(Mark(*body, "knight", "New"));
    Tap(*body, "mage");
    EXPECT_FALSE(Mark(*body, "mage", "New"));
    EXPECT_EQ(Cleared(), (std::vector<std::string>{"axe", "mage"}));
}

TEST_F(SkinCardGridTest, UseMarksTheSelectedCardUsedAndInfoReportsItWithTheUsedOneAndTheSortMode) {
    Fill();
    Tap(*weapon, "sword");
    // Using a card ends its selection: the buttons fade to 0 and the dimmed cards return to full
    // opacity. It is reported as a use, not as another press.
    Buttons(*weapon)._useButton.Get()->onClick().Invoke();
    EXPECT_EQ(usePressed, (std::vector<std::string>{"sword"}));
    EXPECT_EQ(pressed, (std::vector<std::string>{"sword"})) << "only the tap";
    EXPECT_TRUE(Mark(*weapon, "sword", "Used"));
    EXPECT_FALSE(Mark(*weapon, "sword", "Selected")) << "the selection is cleared";
    EXPECT_EQ(Buttons(*weapon)._buttonsCanvasGroup.Get()->alpha(), 0.0F);
    EXPECT_EQ(Alpha(*weapon, "bow"), 1.0F);

    Tap(*weapon, "bow");
    Buttons(*weapon)._infoButton.Get()->onClick().Invoke();
    // The used card is still the sword from the step before, although bow is the one selected. The
    // final 1 is the numeric value of SortMode::Name.
    EXPECT_EQ(infoPressed, (std::vector<std::string>{"bow|sword|1"})) << "Name before the first sort";
    EXPECT_EQ(usePressed.size(), 1U);
    // Asking for information ends the selection just as using does, but leaves the used card as it
    // was.
    EXPECT_FALSE(Mark(*weapon, "bow", "Selected"));

    Tap(*weapon, "axe");
    Engine::PointerEventData drag;
    // The drag event is raised by hand with blank pointer data, so the selection is cleared
    // because a drag begins, not because of where it goes.
    weapon->gameObject().GetComponent<View::SkinCardsContainerView>()->_scrollRect.Get()->BeginDragAnyDirection.Invoke(
        drag);
    EXPECT_FALSE(Mark(*weapon, "axe", "Selected")) << "a drag clears the selection";
    EXPECT_EQ(Buttons(*weapon)._buttonsCanvasGroup.Get()->alpha(), 0.0F);
}

TEST_F(SkinCardGridTest, TheUsedCardMovesAndTellsUnlessItIsTheSelectedOne) {
    Fill();
    // Marking a card used also reports it as pressed, unless that same card is the selected one.
    // Here nothing is selected, so it is reported.
    creator->SetUsedWeaponCard(Get("sword"));
    EXPECT_EQ(pressed, (std::vector<std::string>{"sword"})) << "nothing selected";
    Tap(*weapon, "axe");
    pressed.clear();
    creator->SetUsedWeaponCard(Get("bow"));
    EXPECT_EQ(pressed, (std::vector<std::string>{"bow"})) << "another card selected";
    EXPECT_FALSE(Mark(*weapon, "sword", "Used"));
    EXPECT_TRUE(Mark(*weapon, "bow", "Used"));
    pressed.clear();
    // The axe has stayed selected while sword and bow were used, since marking a card used does
    // not move the selection. The card to be used is now the selected one, so nothing is reported.
    weapon->SetUsedCard("axe");
    EXPECT_TRUE(pressed.empty()) << "the selected card itself";
    // The old mark is removed even when no card matches the new id, so an unknown id ends with no
    // used card.
    weapon->SetUsedCard("club");
    EXPECT_FALSE(Mark(*weapon, "axe", "Used")) << "an unknown id leaves no card used";
    creator->SetUsedWeaponCard(nullptr);
    weapon->SetUsedCard("weapon_035");
    EXPECT_TRUE(Mark(*weapon, "weapon_035", "Used")) << "the random card can be used";

    // Hiding the grid with another card selected shows the used one again.
    pressed.clear();
    // The axe is selected and the random card used. As they differ, hiding reports the used card,
    // so a listener goes back to showing what is in use.
    weapon->OnHided();
    EXPECT_EQ(pressed, (std::vector<std::string>{"weapon_035"}));
    Tap(*weapon, "weapon_035");
    pressed.clear();
    weapon->OnHided();
    EXPECT_TRUE(pressed.empty()) << "the used card is the selected one";
}

TEST_F(SkinCardGridTest, ABaseSkinsCardSwitchesBetweenItsSkins) {
    Fill();
    struct Step {
        const char* Item;
        bool UsedBody; // through SetUsedBodyCard, else ReplaceCardData
        std::vector<std::string> Cards;
        const char* Used;
    };
    // The steps build on one another, as the grid keeps its state between them. Giving a card
    // another skin also marks that card used, even through ReplaceCardData, as the knight_blue
    // step shows. Where the card already shows the item, nothing changes: the first step leaves no
    // card used, and the second-to-last leaves the knight's mark alone.
    const Step steps[] = {
        // Already the base: nothing, no card used.
        {"knight", false, {"knight", "mage", "pirate"}, nullptr},
        // A tint no card shows takes its base's card, and another tint the card showing the first.
        {"knight_red", true, {"knight_red", "mage", "pirate"}, "knight_red"},
        {"knight_blue", false, {"knight_blue", "mage", "pirate"}, "knight_blue"},
        {"knight_red", false, {"knight_red", "mage", "pirate"}, "knight_red"},
        // The base back on the card showing its tint; again, unchanged and the used marker stays.
        {"knight", true, {"knight", "mage", "pirate"}, "knight"},
        {"knight", false, {"knight", "mage", "pirate"}, "knight"},
        {"mage_green", false, {"knight", "mage_green", "pirate"}, "mage_green"},
    };
    for (const Step& step : steps) {
        if (step.UsedBody) {
            creator->SetUsedBodyCard(Get(step.Item));
        } else {
            body->ReplaceCardData(Get(step.Item));
        }
        std::vector<std::string> cards = Shown(*body);
        cards.pop_back(); // the random card, last until a sort
        EXPECT_EQ(cards, step.Cards) << step.Item;
        for (const std::string& id : cards) {
            // Checks the mark on each card, so one left behind on the former card fails as well.
            // The null test comes first because a string must not be compared with a null pointer.
            EXPECT_EQ(Mark(*body, id, "Used"), step.Used && id == step.Used) << step.Item << " " << id;
        }
    }
}

TEST_F(SkinCardGridTest, SelectingByCodeClicksTheCardAndCountsShowOwnedOverTotal) {
    Fill();
    body->SelectCard("pirate");
    EXPECT_EQ(pressed, (std::vector<std::string>{"pirate"}));
    body->SelectCard("skin_01_03_01");
    // The tint belongs to the knight, but the knight's card shows the base at this point, and
    // SelectCard looks for the id a card shows.
    body->SelectCard("knight_red");
    EXPECT_EQ(pressed.size(), 1U) << "neither the random card nor an id no card shows";
    // The wand is a real item, but its card is in the other grid. The body grid finds no match and
    // keeps the pirate selected instead of clearing the selection.
    body->SetSelectedCard(Get("wand"));
    EXPECT_TRUE(Mark(*body, "pirate", "Selected")) << "an item no card carries leaves the selection";

    // The first number is the owned count and the second the total, which gives "12/40". They are
    // shown as passed in and not counted from the three cards in the grid.
    creator->SetSkinCardsCount(12, 40);
    auto* view = body->gameObject().GetComponent<View::SkinCardsContainerView>();
    EXPECT_EQ(view->_unlockedCardsCountText.Get()->text(), "12/40");
}

} // namespace
} // namespace VT::MainMenuClasses::Customization
