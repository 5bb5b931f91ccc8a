/*
 * Checks the recorded table of projectile spell choices against the cards stored as JSON, so a
 * difference between the two fails here. The resource root is set first, then the cards folder is
 * loaded into a map by Id, and each choice is looked up there and compared with its card's spell
 * template, first projectile template and physics module. The lookup runs from table to cards, so
 * a card without a choice goes unreported.
 */
#include "match/spells/projectiles/ProjectileSpellTemplates.h"
#include "data/records/CardServerData.h"
#include "data/records/SpellDataModules.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace VT::ProjectileTest {
namespace {

namespace Ab = Gameplay::Abilities;
namespace DC = DataContainers;

// The built-in cards by Id.
std::map<std::string, std::shared_ptr<DC::WeaponCardServerData>> BuiltInCards() {
    std::map<std::string, std::shared_ptr<DC::WeaponCardServerData>> cards;
    const std::filesystem::path folder = std::filesystem::path(VT_SOURCE_DIR) / "resources/DataContainers/Server/Cards";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        // Load takes a path below the resource root without the extension: 200039_Swap.json
        // becomes DataContainers/Server/Cards/200039_Swap. SetRoot therefore has to run before
        // this function.
        auto card = Engine::Resources::Load<DC::WeaponCardServerData>("DataContainers/Server/Cards/" +
                                                                      entry.path().stem().string());
        if (card) {
            cards[card->Id] = card;
        }
    }
    return cards;
}

TEST(ProjectileSpellTemplates, EveryRecordedChoiceIsTheBuiltInCardsOwnTemplatesAndItsFlyingShotsHavePhysics) {
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    const auto cards = BuiltInCards();
    for (const Ab::ProjectileSpellChoice& choice : Ab::ProjectileSpellChoices()) {
        SCOPED_TRACE(choice.CardId);
        const auto found = cards.find(choice.CardId);
        ASSERT_NE(found, cards.end());
        const DC::WeaponCardServerData& card = *found->second;
        EXPECT_EQ(card.AbilityBehaviourPrefabPath(), choice.SpellTemplate);
        const auto* projectile = card.GetDataModule<DC::ProjectileDataModule>();
        // These two stop the test on failure, since the next lines dereference the module and read
        // entry 0.
        ASSERT_NE(projectile, nullptr);
        ASSERT_FALSE(choice.ProjectileTemplates.empty());
        EXPECT_EQ(projectile->ProjectilePrefabPath(), choice.ProjectileTemplates[0]);
        EXPECT_EQ(choice.ProjectileClass, choice.ProjectileClasses[0]);
        EXPECT_NE(card.GetDataModule<DC::PhysicsDataModule>(), nullptr) << "every flying projectile needs its speed";
        if (choice.SpellClass == "GlobalProjectileAbility") {
            EXPECT_EQ(choice.ProjectileClass, "GlobalProjectileModel");
        }
    }
    Engine::Resources::UnloadAll();
    Engine::Resources::SetRoot({});
}

} // namespace
} // namespace VT::ProjectileTest
