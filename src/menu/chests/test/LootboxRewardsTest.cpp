/*
 * Checks the numbers shown for a chest's contents, from the data down to the text. One path
 * estimates: a chest kind and a level go through a presenter to a model that works out gold and
 * cards, and the view shows them. The other path takes a real chest and counts the cards rolled
 * for it. Two views are built, one that hides an empty line and one that fades it, so the tests
 * compare both the text and how the line is displayed.
 */
#include "menu/chests/test/ChestsTesting.h"

#include "data/adapter/RegistryDataAdapter.h"
#include "data/meta/ChestServerData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/chests/LootboxRewards.h"

#include <cmath>

namespace VT::MainMenu::Lootbox::Testing {
namespace {

using R = DataContainers::CardRarity;

// A rewards view with a line for every rarity and the gold, dimmed or hidden as its kind does.
struct LootboxRewardsTest : ChestsFixture {
    ApproximateLootboxRewardsModel* approximate = nullptr;
    ApproximateLootboxRewardsPresenter* presenter = nullptr;
    StackedLootboxRewardsView* stacked = nullptr;
    // Not connected to the approximate presenter; the exact preview test binds its own presenter
    // to this view.
    LootboxRewardsView* dimming = nullptr;

    LootboxRewardsTest() {
        Engine::GameObject& object = Engine::CreateUIObject("Rewards");
        approximate = object.AddComponent<ApproximateLootboxRewardsModel>();
        approximate->Construct(PlayerClientDataAdapter::Instance());
        stacked = object.AddComponent<StackedLootboxRewardsView>();
        stacked->_short = true;
        // Lines are pushed in rarity order because Line and Shown index _cards with the enum
        // value. Another order would read the wrong line.
        for (R rarity : {R::Common, R::Rare, R::Epic, R::Legendary}) {
            Engine::GameObject& line = Engine::CreateUIChild(object, "Line");
            stacked->_cards.push_back({rarity, line.AddComponent<Engine::Text>(), &line});
        }
        Engine::GameObject& gold = Engine::CreateUIChild(object, "Gold");
        stacked->_goldText = gold.AddComponent<Engine::Text>();
        stacked->_goldContainer = &gold;
        presenter = object.AddComponent<ApproximateLootboxRewardsPresenter>();
        presenter->Construct(*approximate, *stacked);

        Engine::GameObject& other = Engine::CreateUIObject("Dimmed");
        dimming = other.AddComponent<LootboxRewardsView>();
        for (R rarity : {R::Common, R::Rare, R::Epic, R::Legendary}) {
            Engine::GameObject& line = Engine::CreateUIChild(other, "Line");
            // This view takes a CanvasGroup where the stacked one takes the object itself, so an
            // empty line is faded through its alpha and stays active.
            dimming->_cards.push_back(
                {rarity, line.AddComponent<Engine::Text>(), line.AddComponent<Engine::CanvasGroup>()});
        }
        Engine::GameObject& coins = Engine::CreateUIChild(other, "Gold");
        dimming->_goldText = coins.AddComponent<Engine::Text>();
        dimming->_goldCanvasGroup = coins.AddComponent<Engine::CanvasGroup>();
    }
    // Builds a kind with one card level and a gold spread of 20 percent plus 5. The distribution
    // lists the expected cards from Common to Legendary; an empty one still leaves that one level
    // in place.
    static std::shared_ptr<DataContainers::ChestServerData> Kind(std::vector<std::int32_t> gold,
                                                                 std::vector<float> distribution) {
        auto kind = std::make_shared<DataContainers::ChestServerData>();
        kind->SoftCurrencyAmountPerLevel = std::move(gold);
        kind->SoftCurrencyAmountDeviationPercentage = 0.2F;
        kind->SoftCurrencyAmountDeviationCount = 5;
        DataContainers::CardsAcquiringParameters level;
        level.PackedRarityProbabilityDistibution = std::move(distribution);
        kind->CardsAquiringParametersPerLevel.emplace().push_back(std::move(level));
        return kind;
    }
    std::string Line(R rarity) const { return stacked->_cards[static_cast<int>(rarity)].Text.Get()->text(); }
    bool Shown(R rarity) const { return stacked->_cards[static_cast<int>(rarity)].Container.Get()->activeSelf(); }
};

// Level 5 lies past the two-entry list, so the last amount, 200, is used. The spread adds 20
// percent, giving 240, and then the fixed 5, giving 245.
TEST_F(LootboxRewardsTest, TheGoldShowsTheTopOfItsRangeUnlessAskedWithoutTheSpread) {
    for (const auto& [spread, gold] : {std::pair{true, 245}, std::pair{false, 200}}) {
        EXPECT_EQ(ApproximateLootboxRewardsModel::GoldCount(*Kind({100, 200}, {}), 5, spread), gold);
        presenter->SetData(Kind({100, 200}, {}), 5, spread);
        EXPECT_EQ(stacked->_goldText.Get()->text(), std::to_string(gold));
        EXPECT_TRUE(stacked->_goldContainer.Get()->activeSelf());
    }
    // An empty list has no last amount to fall back on, so the count is 0 and the container is
    // hidden.
    presenter->SetData(Kind({}, {}), 5);
    EXPECT_EQ(stacked->_goldText.Get()->text(), "0");
    EXPECT_FALSE(stacked->_goldContainer.Get()->activeSelf()) << "no gold list";
}

TEST_F(LootboxRewardsTest, CardsShowAsCountsAndLegendaryAsAChanceUnlessExact) {
    // 3.4 rounds to 3, and 0.3 drops to 0, which hides its line. 0.125 is exact in binary, so 12.5
    // percent is a true tie and the result depends on the rounding rule alone.
    presenter->SetData(Kind({100}, {3.4F, 1.0F, 0.3F, 0.125F}), 0);
    EXPECT_EQ(Line(R::Common), "3");
    EXPECT_EQ(Line(R::Rare), "1");
    EXPECT_EQ(Line(R::Epic), "0");
    EXPECT_FALSE(Shown(R::Epic));
    EXPECT_EQ(Line(R::Legendary), "12%") << "12.5 rounds to even";
    EXPECT_TRUE(Shown(R::Legendary));

    presenter->SetData(Kind({100}, {3.4F, 1.0F, 0.3F, 0.0F}), 0);
    EXPECT_EQ(Line(R::Legendary), "0%");
    EXPECT_FALSE(Shown(R::Legendary)) << "no chance at all";

    // Shown as a count, 0.125 becomes 0 like any other small expectation, so the line that
    // displayed a chance before is now hidden.
    presenter->_legendaryExact = true;
    presenter->SetData(Kind({100}, {3.4F, 1.0F, 0.3F, 0.125F}), 0);
    EXPECT_EQ(Line(R::Legendary), "0");
    EXPECT_FALSE(Shown(R::Legendary));

    auto noLevels = Kind({100}, {});
    // Clearing leaves a list without levels, unlike an empty distribution, where one level exists.
    // Both lookups must then return an empty result, as there is no entry to fall back on.
    noLevels->CardsAquiringParametersPerLevel->clear();
    EXPECT_TRUE(ApproximateLootboxRewardsModel::CardsChance(*noLevels, 0).empty());
    EXPECT_TRUE(ApproximateLootboxRewardsModel::CardsCount(*noLevels, 2).empty());
}

// Below 3 the fraction is dropped, so 2.99 gives 2. From 3 up the value goes to the nearest whole
// with ties to even, so 3.5 and 4.5 both give 4. The nextafter cases sit one float step either
// side of 1, 2 and 3, where a tolerance in the comparison would change the answer.
TEST_F(LootboxRewardsTest, ExpectedCountsBetweenWholesShowTheLowerAndOthersRound) {
    const struct {
        float expected;
        std::int32_t count;
    } cases[] = {{0.99F, 0}, {std::nextafter(1.0F, 0.0F), 0},
                 {1.0F, 1},  {std::nextafter(1.0F, 2.0F), 1},
                 {1.99F, 1}, {std::nextafter(2.0F, 0.0F), 1},
                 {2.0F, 2},  {std::nextafter(2.0F, 3.0F), 2},
                 {2.99F, 2}, {std::nextafter(3.0F, 0.0F), 2},
                 {3.0F, 3},  {std::nextafter(3.0F, 4.0F), 3},
                 {3.5F, 4},  {4.5F, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(ApproximateLootboxRewardsModel::CardCount(c.expected), c.count) << c.expected;
    }
}

TEST_F(LootboxRewardsTest, TheExactPreviewCountsTheRolledCardsByRarity) {
    // Card "203" is rolled twice with a count of 1 each, and the two add up to 2 on the Epic line.
    // The four copies of "999" appear on no line.
    AddSlotChest(Chest("c1", 0, 70, {{"203", 1}, {"203", 1}, {"999", 4}}));
    Engine::GameObject& object = Engine::CreateUIObject("Exact");
    auto* model = object.AddComponent<ExactLootboxRewardsModel>();
    model->Construct(*RegistryDataAdapter::Instance());
    auto* exact = object.AddComponent<ExactLootboxRewardsPresenter>();
    exact->Construct(*model, *dimming);
    exact->SetData(ProfileChest("c1"));
    const std::pair<R, const char*> lines[] = {{R::Common, "0"}, {R::Rare, "0"}, {R::Epic, "2"}, {R::Legendary, "0"}};
    for (const auto& [rarity, text] : lines) {
        const auto& line = dimming->_cards[static_cast<int>(rarity)];
        EXPECT_EQ(line.Text.Get()->text(), text) << static_cast<int>(rarity);
        // A count of 0 fades the line to half, which here applies to each rarity but Epic.
        EXPECT_FLOAT_EQ(line.CanvasGroup.Get()->alpha(), rarity == R::Epic ? 1.0F : 0.5F);
    }
    EXPECT_EQ(dimming->_goldText.Get()->text(), "70");
    EXPECT_FLOAT_EQ(dimming->_goldCanvasGroup.Get()->alpha(), 1.0F);

    // No chest: nothing at all, dimmed.
    exact->SetData(nullptr);
    // The view still held 70 gold and 2 Epic cards from the chest above, so the zeros prove that a
    // null chest overwrites old values.
    EXPECT_EQ(dimming->_goldText.Get()->text(), "0");
    EXPECT_FLOAT_EQ(dimming->_goldCanvasGroup.Get()->alpha(), 0.5F);
    EXPECT_EQ(dimming->_cards[static_cast<int>(R::Epic)].Text.Get()->text(), "0");
}

} // namespace
} // namespace VT::MainMenu::Lootbox::Testing
