/*
 * Checks how customization records are loaded, looked up and changed, using JSON records
 * registered through the fixture as well as objects built in memory. The helper tests depend on
 * order: records go in first, the first lookup builds the tables, and a soft reset is needed
 * before changed records show up. The provider test instead edits the shared customization record
 * in place and reads it back through static calls.
 */
#include "data/meta/CustomizationContentProvider.h"
#include "data/meta/CustomizationServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/SkinServerData.h"
#include "engine/log/Log.h"
#include "testing/MetaFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VT::MetaTest {
namespace {

using namespace DataContainers::Customization;

constexpr const char* SkinClass = "VT.DataContainers.Customization.SkinServerData";

// Slot 0 marks a body skin and slot 1 does not, which is why "sword" later counts as unknown here.
// A body skin without a BaseSkinId is its own base, while "knight_red" maps to "knight".
TEST_F(MetaFixture, RecoloursMapToTheirBaseSkins) {
    Asset("DataContainers/Server/Customization/Skins/Knight", SkinClass, R"("Id": "knight", "Slot": 0)");
    Asset("DataContainers/Server/Customization/Skins/KnightRed", SkinClass,
          R"("Id": "knight_red", "Slot": 0, "BaseSkinId": "knight")");
    Asset("DataContainers/Server/Customization/Skins/Sword", SkinClass, R"("Id": "sword", "Slot": 1)");
    // Repeats the identifier "knight" with a different base. The entry without a base has to win,
    // so the lookup below gives "knight" and not "other", and the clash is logged as an error.
    Asset("DataContainers/Server/Customization/Skins/KnightCopy", SkinClass,
          R"("Id": "knight", "Slot": 0, "BaseSkinId": "other")");
    // The capture must exist before the first lookup, because that lookup builds the tables and
    // reports the duplicate.
    Engine::LogCapture log;
    EXPECT_TRUE(CustomizationHelper::IsBaseSkin("knight"));
    EXPECT_EQ(CustomizationHelper::GetBaseSkinId("knight"), "knight");
    EXPECT_FALSE(CustomizationHelper::IsBaseSkin("knight_red"));
    EXPECT_EQ(CustomizationHelper::GetBaseSkinId("knight_red"), "knight");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Two body skins have the identifier \"knight\""));

    // Clearing drops the duplicate report, so the count of 2 below comes from the two failed
    // "sword" lookups, one error each.
    log.Clear();
    EXPECT_FALSE(CustomizationHelper::IsBaseSkin("sword"));
    EXPECT_EQ(CustomizationHelper::GetBaseSkinId("sword"), "");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2U);

    // The soft reset drops the tables; the next use builds them from the records then loaded.
    Asset("DataContainers/Server/Customization/Skins/KnightCopy", SkinClass, R"("Id": "mage", "Slot": 0)");
    Testing::SimulateSoftReset();
    EXPECT_TRUE(CustomizationHelper::IsBaseSkin("mage"));
}

// Needs no fixture, since the list is filled by hand. An empty list has a null default; after that
// the first skin added is the default, and identifiers keep the order of adding.
TEST(SkinAssetTest, ListsSkinsAndChangesInMemory) {
    SkinAsset asset;
    EXPECT_EQ(asset.GetDefault(), nullptr);
    auto a = std::make_shared<SkinServerData>();
    a->Id = "a";
    auto b = std::make_shared<SkinServerData>();
    b->Id = "b";
    b->BaseSkinId = "a";
    asset.Add(a);
    asset.Add(b);
    EXPECT_EQ(asset.GetDefault(), a);
    EXPECT_EQ(asset.Get("b"), b);
    EXPECT_EQ(asset.Get("c"), nullptr);
    EXPECT_EQ(asset.GetIds(), (std::vector<std::string>{"a", "b"}));
    asset.Remove("unknown");
    EXPECT_EQ(asset.GetList().size(), 2U);
    // Remove takes either an identifier or the skin pointer; both forms are used to empty the
    // list.
    asset.Remove("a");
    asset.Remove(b);
    EXPECT_TRUE(asset.GetList().empty());
    // Being a base skin depends on the skin's own BaseSkinId, so the answer holds even after both
    // have left the list.
    EXPECT_TRUE(a->IsBaseSkin());
    EXPECT_FALSE(b->IsBaseSkin());
}

TEST_F(MetaFixture, ComponentsRigsAndTheCustomizationRecordLoad) {
    Asset("DataContainers/Server/Customization/Rigs/Universal", "VT.DataContainers.Customization.RigData",
          R"("Rig": "Prefabs/Rigs/Universal")");
    Asset("DataContainers/Server/Customization/Rigs", "VT.DataContainers.Customization.RigsAsset",
          R"("Rigs": [{"Id": "universal", "Value": {"$ref": "DataContainers/Server/Customization/Rigs/Universal"}}])");
    // RigId is left out on purpose: the "universal" expected further down is the member's default,
    // not a loaded value.
    Asset(
        "DataContainers/Server/Customization/Components/Helmet", "VT.DataContainers.Customization.ComponentMeta",
        R"("Id": "helmet", "InGameLOD": "Prefabs/Helmet", "LODVFX": [{"Id": 1, "Value": [{"Root": "head", "VFX": "Prefabs/Glow"}]}])");
    Asset("DataContainers/Server/Customization/CustomizationServerData",
          "VT.DataContainers.Customization.CustomizationServerData",
          R"("RigsAsset": {"$ref": "DataContainers/Server/Customization/Rigs"}, "RandomSkinId": "random",
             "SkinPackPresets": [{"Id": "pack", "Value": ["a", "b"]}])");
    const auto customization = MetaRegistryData::CustomizationServerData();
    ASSERT_TRUE(customization && customization->RigsAsset);
    EXPECT_EQ(customization->RandomSkinId, "random");
    EXPECT_EQ(customization->SkinPackPresets->at(0).Value->size(), 2U);
    const auto rig = customization->RigsAsset->Get("universal");
    ASSERT_TRUE(rig);
    EXPECT_EQ(rig->Rig, "Prefabs/Rigs/Universal");
    // The integer overload goes by position. With one rig, 0 finds it and 1 is past the end, which
    // gives null instead of failing.
    EXPECT_EQ(customization->RigsAsset->Get(0), rig);
    EXPECT_EQ(customization->RigsAsset->Get(1), nullptr);
    EXPECT_EQ(customization->RigsAsset->GetIdList(), (std::vector<std::string>{"universal"}));

    const auto helmet = Engine::Resources::Load<ComponentMeta>("DataContainers/Server/Customization/Components/Helmet");
    ASSERT_TRUE(helmet);
    EXPECT_EQ(helmet->RigId, "universal");
    EXPECT_EQ(helmet->InGameLOD, "Prefabs/Helmet");
    // The argument is matched against the entry's Id, not its position: the sole entry sits at
    // index 0 but has Id 1, so 1 finds it and 0 gives null.
    ASSERT_TRUE(helmet->GetLODVFX(1));
    EXPECT_EQ((*helmet->GetLODVFX(1))->at(0).VFX, "Prefabs/Glow");
    EXPECT_EQ(helmet->GetLODVFX(0), nullptr);
    EXPECT_EQ(helmet->GetMaterial("none"), nullptr);
}

TEST_F(MetaFixture, TheContentProviderPicksTheBodyOrStuffList) {
    using Customization::CustomizationContentProvider;
    Asset("DataContainers/Server/Customization/CustomizationServerData",
          "VT.DataContainers.Customization.CustomizationServerData", R"("RandomSkinId": "random")");
    // This is the same object the provider's static calls read, so lists assigned to it here are
    // visible to them without a reload.
    const auto asset = CustomizationContentProvider::Asset();
    ASSERT_TRUE(asset);
    asset->BodiesAsset = std::make_shared<SkinAsset>();
    asset->StuffAsset = std::make_shared<SkinAsset>();
    auto skin = [](const std::string& id) {
        auto made = std::make_shared<SkinServerData>();
        made->Id = id;
        return made;
    };
    const auto knight = skin("knight");
    const auto mage = skin("mage");
    const auto sword = skin("sword");
    asset->BodiesAsset->Add(knight);
    asset->BodiesAsset->Add(mage);
    asset->StuffAsset->Add(sword);

    EXPECT_EQ(CustomizationContentProvider::GetSkinList("Body").size(), 2U);
    EXPECT_TRUE(CustomizationContentProvider::GetSkinList("Hat").empty());
    EXPECT_EQ(CustomizationContentProvider::Get("Body", "mage"), mage);
    // Fallback applies when the category is known but the identifier is not. An unknown category
    // such as "Hat" has no list to fall back on and gives null, as does a lookup by identifier
    // alone that misses both lists.
    EXPECT_EQ(CustomizationContentProvider::Get("Body", "unknown"), knight) << "the list's first stands in";
    EXPECT_EQ(CustomizationContentProvider::Get("Hat", "mage"), nullptr);
    EXPECT_EQ(CustomizationContentProvider::Get("sword"), sword) << "the stuff list after the body list";
    EXPECT_EQ(CustomizationContentProvider::Get("unknown"), nullptr);
    CustomizationContentProvider::Remove("Stuff", "sword");
    // "knight" exists among the bodies, but an unknown category must not reach it, so the body
    // list still holds 2 skins at the end.
    CustomizationContentProvider::Remove("Hat", "knight");
    EXPECT_TRUE(CustomizationContentProvider::GetSkinList("Stuff").empty());
    EXPECT_EQ(CustomizationContentProvider::GetSkinList("Body").size(), 2U);
}

} // namespace
} // namespace VT::MetaTest
