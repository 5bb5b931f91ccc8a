#include "menu/cards/collection/CardGrid.h"
#include "menu/cards/collection/test/CollectionTesting.h"

#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/views/ItemDataView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::MainMenuClasses::View::BaseItemClasses {
namespace {

// The grid's sections, filled with placeholders of the records written per case.
struct CardGridTest : CollectionTesting::CollectionFixture {
    Engine::GameObject& root = Engine::CreateUIObject("Grid");
    CardsListContainer* grid = root.AddComponent<CardsListContainer>();
    CardCreator* creator = root.AddComponent<CardCreator>();

    CardGridTest() {
        grid->_selectedCardForSwap = Engine::CreateUIChild(root, "Swap").AddComponent<CardsContainer>();
        grid->_unlockedCardsPage = Engine::CreateUIChild(root, "Unlocked").AddComponent<CardsContainer>();
        grid->_comingSoonCardsPage = Engine::CreateUIChild(root, "Soon").AddComponent<CardsContainer>();
        grid->_lockedCardsPage = Engine::CreateUIChild(root, "Locked").AddComponent<CardsContainer>();
    }
    CardUIModel* Locked(const std::string& id) { return creator->CreateCardModel(Record(id), *grid, CardMode::Locked); }
    std::vector<std::string> Order(SortMode mode, const std::vector<std::string>& ids) {
        for (const auto& id : ids) {
            Locked(id);
        }
        grid->LockedCardsPage()->Sort(mode, true, true);
        return Ids(*grid->LockedCardsPage());
    }
    static std::vector<std::string> Ids(const CardsContainer& section) {
        std::vector<std::string> ids;
        for (const CardUIModel* card : section.CardList()) {
            ids.push_back(card->Id());
        }
        return ids;
    }
};

TEST_F(CardGridTest, EachOrderSortsByItsCriteriaThenItsTieBreak) {
    // Category names as text: Control, Damage, Mobility, Sustain; aiming: Around, Conic, Direction, Ground,
    // Self, Unit. Ties of the first three orders are broken by the id in en-US collation.
    Weapon("b", 1, 2, R"("UnlockedInLeague": 1, "Category": 0, "AimingType": 0)");
    Weapon("a", 1, 5, R"("UnlockedInLeague": 2, "Category": 1, "AimingType": 1)");
    Weapon("C", 0, 2, R"("UnlockedInLeague": 2, "Category": 3, "AimingType": 2)");
    Weapon("d", 3, 1, R"("UnlockedInLeague": 0, "Category": 2, "AimingType": 5, "IsTutorialCard": true)");
    Weapon("e", 0, 1, R"("UnlockedInLeague": 0, "Category": 1, "AimingType": 3)");
    Localize(R"("NAME_b": "Bolt", "NAME_a": "Arc", "NAME_C": "Cinder", "NAME_d": "Dash", "NAME_e": "Echo")");
    const std::vector<std::string> ids{"a", "b", "C", "d", "e"};
    const struct {
        SortMode mode;
        std::vector<std::string> order;
    } cases[] = {
        {SortMode::Rarity, {"C", "e", "a", "b", "d"}},
        {SortMode::League, {"d", "e", "b", "a", "C"}},
        {SortMode::Mana, {"d", "e", "b", "C", "a"}},
        // Control: Echo (common) before Arc (rare); then Damage, Mobility, Sustain.
        {SortMode::Category, {"e", "a", "b", "C", "d"}},
        {SortMode::Aiming, {"C", "b", "d", "e", "a"}},
    };
    for (const auto& c : cases) {
        grid->LockedCardsPage()->Clear();
        EXPECT_EQ(Order(c.mode, ids), c.order) << static_cast<int>(c.mode);
    }
}

TEST_F(CardGridTest, IdsAndNamesCompareInEnUsCollation) {
    // Code points would put "B" before "a".
    EXPECT_LT(CultureCompare("a", "B"), 0);
    EXPECT_EQ(CultureCompare("same", "same"), 0);
    Weapon("B", 0, 1);
    Weapon("a", 0, 1);
    EXPECT_EQ(Order(SortMode::Rarity, {"B", "a"}), (std::vector<std::string>{"a", "B"}));
}

TEST_F(CardGridTest, CategoryAndAimingFollowTheLocalizedNameRarityLeagueAndManaDoNot) {
    Weapon("x", 0, 3, R"("Category": 1, "AimingType": 1)");
    Weapon("y", 0, 3, R"("Category": 1, "AimingType": 1)");
    Localize(R"("NAME_x": "Zeal", "NAME_y": "Aura")");
    EXPECT_EQ(Order(SortMode::Category, {"x", "y"}), (std::vector<std::string>{"y", "x"}));
    grid->LockedCardsPage()->Clear();
    Localize(R"("NAME_x": "Aura", "NAME_y": "Zeal")");
    EXPECT_EQ(Order(SortMode::Aiming, {"x", "y"}), (std::vector<std::string>{"x", "y"}));
    for (SortMode mode : {SortMode::Rarity, SortMode::League, SortMode::Mana}) {
        grid->LockedCardsPage()->Clear();
        EXPECT_EQ(Order(mode, {"y", "x"}), (std::vector<std::string>{"x", "y"}));
    }
}

TEST_F(CardGridTest, ComingSoonPutsAnEmptyTimeFirstAndEmptyCardsLastByRarityThenId) {
    Weapon("late", 0, 1, R"("IsComingSoon": true, "UnlockedTime": "2030-01-02T00:00:00.000Z")");
    Weapon("early", 0, 1, R"("IsComingSoon": true, "UnlockedTime": "2030-01-01T00:00:00.000Z")");
    Weapon("undated", 3, 1, R"("IsComingSoon": true)");
    Weapon("void2", 0, 1, R"("IsComingSoon": true, "IsEmptyCard": true)");
    Weapon("void1", 0, 1, R"("IsComingSoon": true, "IsEmptyCard": true)");
    Weapon("void0", 2, 1, R"("IsComingSoon": true, "IsEmptyCard": true)");
    for (const char* id : {"void0", "late", "void2", "early", "undated", "void1"}) {
        creator->CreateCardModel(Record(id), *grid, CardMode::ComingSoon);
    }
    grid->ComingSoonCardsPage()->SortComingSoon(true);
    EXPECT_EQ(Ids(*grid->ComingSoonCardsPage()),
              (std::vector<std::string>{"undated", "early", "late", "void1", "void2", "void0"}));
}

TEST_F(CardGridTest, AModeOutsideTheRangeKeepsTheOrder) {
    Weapon("b", 0, 1);
    Weapon("a", 0, 1);
    for (SortMode mode : {SortMode::START, SortMode::END}) {
        grid->LockedCardsPage()->Clear();
        EXPECT_EQ(Order(mode, {"b", "a"}), (std::vector<std::string>{"b", "a"}));
    }
}

TEST_F(CardGridTest, SectionsCountTheirCardsAndShowTheirObjectOnlyWhileHoldingOne) {
    Weapon("a", 0, 1);
    Weapon("b", 0, 1);
    CardsContainer& section = *grid->UnlockedCardsPage();
    Engine::GameObject& title = Engine::CreateUIChild(root, "Title");
    section._specificContainer = &title;
    std::vector<int> counts;
    section.OnCardsCountChanged += [&counts](int count) { counts.push_back(count); };

    // An unlocked placeholder goes into no section until its caller places it.
    CardUIModel* a = creator->CreateCardModel(Record("a"), *grid, CardMode::Unlocked);
    EXPECT_EQ(a->CurrentCardMode(), CardMode::Locked);
    EXPECT_TRUE(grid->LockedCardsPage()->CardList().empty());
    EXPECT_TRUE(section.CardList().empty());

    section.Add(a);
    EXPECT_TRUE(title.activeSelf());
    EXPECT_EQ(section.Pop("unknown"), nullptr);
    EXPECT_EQ(section.Pop(), a);
    EXPECT_FALSE(title.activeSelf());
    EXPECT_EQ(section.Pop(), nullptr);
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 0})) << "an unknown id reports the unchanged count; an empty pop nothing";
    section.Add(a);
    EXPECT_TRUE(title.activeSelf()) << "shown again with a card";
}

TEST_F(CardGridTest, TheCreatorRefusesASecondViewOfACardAndKnowsNoUnknownId) {
    Weapon("a", 0, 1);
    CardUIModel* first = Locked("a");
    ItemDataView* view = creator->CreateCardView(*first);
    ASSERT_NE(view, nullptr);
    first->Init();
    EXPECT_EQ(view->ItemData(), Record("a"));
    EXPECT_EQ(creator->CreateCardView(*Locked("a")), nullptr);
    EXPECT_TRUE(log.Contains("the card a is in the grid already"));
    EXPECT_EQ(creator->GetCardModelView("a")->View, view);
    EXPECT_FALSE(creator->GetCardModelView("unknown"));
}

TEST_F(CardGridTest, SortingInTheNextFrameWaitsForTheEndOfTheFrame) {
    Weapon("b", 0, 2);
    Weapon("a", 0, 1);
    Locked("b");
    Locked("a");
    grid->Sort(SortMode::Mana, true, true, true);
    EXPECT_EQ(Ids(*grid->LockedCardsPage()), (std::vector<std::string>{"b", "a"}));
    Frames(1);
    EXPECT_EQ(Ids(*grid->LockedCardsPage()), (std::vector<std::string>{"a", "b"}));
}

} // namespace
} // namespace VT::MainMenuClasses::View::BaseItemClasses
