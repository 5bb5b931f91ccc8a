// The damage pipeline's card look-up over the built-in cards.
#include "match/session/damage/DamageCardLookup.h"

#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::Gameplay::Model {
namespace {

// The registry holds these built-in cards, and a second card named like the boulder after it.
struct DamageCardLookupTest : ::testing::Test {
    // Fills the shared registry from resource files on disk, so the root has to be set before the
    // first load.
    DamageCardLookupTest() {
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
        std::vector<std::shared_ptr<Identified>> cards;
        // Order matters here: the boulder stands third and the card to be renamed stands last, so
        // a look-up by their shared name has an earlier and a later match to choose between.
        for (const char* file : {"200001_Voidtide", "200003_Net", "200032_Boulder", "200038_Trap",
                                 "200069_StunArcProjectile", "200002_Fireball"}) {
            cards.push_back(Engine::Resources::Load<DataContainers::WeaponCardServerData>(
                std::string("DataContainers/Server/Cards/") + file));
        }
        // The vector holds base pointers, so the last card is cast back to its own type to reach
        // SetNameId. A name search that returned this card instead of 200032 would fail the
        // boulder row below.
        std::static_pointer_cast<DataContainers::WeaponCardServerData>(cards.back())->SetNameId("CAST_NAME_BOULDER");
        RegistryData::Holder().Objects = std::move(cards);
    }
    // The registry and the resource root outlive the fixture, so both are reset here; the registry
    // drops its cards before the resources are unloaded.
    ~DamageCardLookupTest() override {
        RegistryData::Holder().Objects.reset();
        Engine::Resources::UnloadAll();
        Engine::Resources::SetRoot({});
    }
};

TEST_F(DamageCardLookupTest, FindsByIdentifierElseByNameAndReadsTheModifierAndKnockBack) {
    // An Id of nullopt means that no card is expected, and the fields after it then go unread.
    struct Case {
        const char* Name;
        std::string DataId, AbilityName;
        std::optional<std::string> Id;
        std::string ModifierId;
        bool HasRagDoll;
        float RageMultiplier;
    };
    const Case cases[] = {
        {"modifier and knock-back", "200069", "", "200069", "300085", true, 1.2F},
        {"modifier, no knock-back", "200038", "", "200038", "300032", false, 1},
        {"knock-back, no modifier", "200032", "", "200032", "", true, 1},
        {"neither module", "200001", "", "200001", "", false, 1},
        {"by name when the identifier is unknown: the first so named", "nope", "CAST_NAME_BOULDER", "200032", "", true,
         1},
        {"by name without an identifier", "", "CAST_NAME_NET", "200003", "300008", false, 1},
        {"the identifier wins over the name", "200003", "CAST_NAME_BOULDER", "200003", "300008", false, 1},
        {"neither found", "nope", "CAST_NAME_NOPE", std::nullopt, "", false, 1},
        {"an empty name matches no card", "", "", std::nullopt, "", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<DamageCard> card = DamageCardFromRegistry(c.DataId, c.AbilityName);
        // Presence is compared first: a mismatch ends the whole test, so past this point a found
        // card guarantees that Id holds a value to dereference.
        ASSERT_EQ(card.has_value(), c.Id.has_value());
        if (!card) {
            continue;
        }
        EXPECT_EQ(card->Id, *c.Id);
        EXPECT_EQ(card->ModifierId, c.ModifierId);
        EXPECT_EQ(card->HasRagDoll, c.HasRagDoll);
        EXPECT_FLOAT_EQ(card->RageMultiplier, c.RageMultiplier);
    }
}

} // namespace
} // namespace VT::Gameplay::Model
