/*
 * Checks the answers the card grid's model gives about sort mode, unlock dates, new flags and
 * owned tints, and the profile operation it queues to clear a flag. The fixture registers one skin
 * with a tint and one weapon without, then constructs a helper and the model on a bare object.
 * Tests decide ownership themselves, since the model reads the player's items when asked.
 */
#include "menu/customization/SkinCardsContainerModel.h"

#include "menu/customization/test/CustomizationTesting.h"

#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "menu/services/CustomizationHelper.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/CustomizationOperations.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VT::MainMenuClasses::Customization::Model {
namespace {

using DataContainers::Customization::SlotType;

using namespace Testing;

struct SkinCardsContainerModelTest : ProfileFixture {
    // Borrowed: the component belongs to the grid object created in the constructor.
    SkinCardsContainerModel* model = nullptr;

    SkinCardsContainerModelTest() {
        registry.Add("knight", SlotType::Body);
        registry.Add("knight_red", SlotType::Body, "knight");
        registry.Add("sword", SlotType::Weapon);
        Engine::GameObject& grid = Engine::GameObject::Create("Cards");
        auto* helper = grid.AddComponent<VT::Customization::CustomizationHelper>();
        // The helper is constructed first because the model is handed a reference to it.
        helper->Construct(player, registry);
        model = grid.AddComponent<SkinCardsContainerModel>();
        model->Construct(player, *helper);
    }

    // Relies on Own appending: the entry just added is the last one, and its time is set there.
    // Calling this twice with one id leaves two entries, which the date test uses.
    void OwnAt(const std::string& id, std::int64_t unlockedAt, bool isNew = false) {
        player.Own({{id, isNew}});
        player.Items.Value().back()->UnlockedAt = unlockedAt;
    }
};

TEST_F(SkinCardsContainerModelTest, SortingCyclesRarityNameUnlockedAtAndReadsNameBeforeTheFirstSort) {
    EXPECT_EQ(model->GetSortMode(), SortMode::Name) << "START reads as Name";
    // Seven sorts go twice round the three modes and begin a third round. The wrap leads from
    // UnlockedAt to Rarity, so the START state is not entered again.
    const std::vector<SortMode> cycle = {SortMode::Rarity, SortMode::Name, SortMode::UnlockedAt,
                                         SortMode::Rarity, SortMode::Name, SortMode::UnlockedAt, SortMode::Rarity};
    for (std::size_t step = 0; step < cycle.size(); ++step) {
        model->Sort();
        EXPECT_EQ(model->GetSortMode(), cycle[step]) << "after sort " << step + 1;
    }
}

TEST_F(SkinCardsContainerModelTest, UnlockedDateIsTheFirstMatchingEntrysAndTheLatestPossibleWhenNotOwned) {
    // The knight is owned twice. The first entry's 50 is expected although the later entry has the
    // earlier date 10, so list order decides and not the smallest value.
    OwnAt("knight", 50);
    OwnAt("sword", 20);
    OwnAt("knight", 10);
    // The capital letter keeps this entry from matching "knight_red", which therefore counts as
    // not owned. Ids are compared with case, as the "KNIGHT" row shows from the other side.
    OwnAt("Knight_red", 5);
    struct Case {
        const char* Id;
        std::int64_t Expected;
    };
    const Case cases[] = {
        {"knight", 50},
        {"sword", 20},
        {"knight_red", SkinCardsContainerModel::NotOwnedDate},
        {"KNIGHT", SkinCardsContainerModel::NotOwnedDate},
        {"", SkinCardsContainerModel::NotOwnedDate},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(model->GetCardUnlockedDate(c.Id), c.Expected) << c.Id;
    }
    // The largest 64-bit value puts items the player lacks at the end of an ascending sort by date
    // without a special case.
    EXPECT_EQ(SkinCardsContainerModel::NotOwnedDate, INT64_C(9223372036854775807));
}

TEST_F(SkinCardsContainerModelTest, NewFlagsAndTintsAnswerFromTheOwnedItems) {
    player.Own({{"knight", false}, {"knight_red", true}, {"sword", true}});
    // The second argument decides whether tints count. The knight's own flag is off and its tint's
    // is on, so the same id answers false and then true.
    EXPECT_FALSE(model->IsNewItem("knight", false));
    EXPECT_TRUE(model->IsNewItem("knight", true)) << "an owned tint's flag counts with tints";
    EXPECT_TRUE(model->IsNewItem("sword", false));
    EXPECT_TRUE(model->PlayerHasTintsOf("knight"));
    // The sword is owned but has no tint registered, so owning the base is not enough for a yes.
    EXPECT_FALSE(model->PlayerHasTintsOf("sword"));
}

TEST_F(SkinCardsContainerModelTest, ClearingAnItemsStatusQueuesItsIsNewOperation) {
    // The player owns nothing in this test, and the operation is queued all the same: the model
    // passes the id on without looking for the item.
    model->SetItemStatus("knight_red");
    // Stops the test on a wrong count, because the next line reads the first element.
    ASSERT_EQ(queue.Executed.size(), 1U);
    auto* operation = dynamic_cast<Requests::PlayerSetInventoryItemIsNewRequest*>(queue.Executed[0].get());
    ASSERT_NE(operation, nullptr);
    EXPECT_EQ(operation->ItemId, "knight_red");
}

} // namespace
} // namespace VT::MainMenuClasses::Customization::Model
