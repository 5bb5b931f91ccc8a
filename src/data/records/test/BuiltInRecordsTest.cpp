/*
 * Writes a handful of JSON assets into a temporary directory, points the engine's resource root at
 * it and soft-resets, so that the registry fills itself from those files. The tests then query the
 * result by identifier through RegistryData and by fixed accessor through RecordsRegistryData.
 * Resource root and registry are process-wide state, which is why the fixture clears the root
 * again when it ends.
 */
#include "data/profile/ProfileData.h"
#include "data/records/ArenaRecords.h"
#include "data/records/CardServerData.h"
#include "data/records/ModifierServerData.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/registry/RegistryData.h"
#include "engine/resources/Resources.h"
#include "testing/SoftReset.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace VT::DataContainers {
namespace {

// The members text is pasted straight after the quoted type name, so it must bring its own leading
// comma: `,"Id":"drop"` gives an object with $type followed by Id.
std::string Asset(const char* type, const std::string& members) {
    return std::string("{\"$type\": \"VT.DataContainers.") + type + ", VT.DataContainer\"" + members + "}";
}

// Built-in records in the asset form, loaded the registry's way.
struct BuiltInRecordsTest : ::testing::Test {
    Engine::Testing::TempDir root;

    BuiltInRecordsTest() {
        root.Write("DataContainers/Server/Modifiers/Slow.json", Asset("ModifierServerData", R"(,"Id":"300001","Buffs":[
                       {"$type":"VT.DataContainers.MoveSpeedBuffData, VT.DataContainer","MoveSpeed":[0.5],
                        "LifeTimeDynamic":{"keys":[{"time":0,"value":0.5,"inTangent":0,"outTangent":0}]}}])"));
        // The $ref names the modifier's file by its path under the root, without the .json ending.
        // The value 4 in _optionalModules switches the modifier module on; without it
        // GetDataModule would answer null.
        root.Write("DataContainers/Server/Cards/Frost.json",
                   Asset("WeaponCardServerData", R"(,"Id":"200002","_ignoreAstralShift":true,"_optionalModules":4,
                       "_modifierModule":{"_modifier":{"$ref":"DataContainers/Server/Modifiers/Slow"}},
                       "_aggressiveLeapModule":{"_leapHeight":5})"));
        // Both airdrop files share the Id "drop" and differ in CountLimit, so only a lookup by
        // path can tell them apart.
        root.Write("DataContainers/Server/AirdropData.json", Asset("AirdropData", R"(,"Id":"drop","CountLimit":2)"));
        root.Write("DataContainers/Server/AirdropDataLocA.json",
                   Asset("AirdropData", R"(,"Id":"drop","CountLimit":3)"));
        root.Write("DataContainers/Server/Cards/Meta/Frost.json", Asset("CardMetaData", R"(,"Id":"200002")"));
        Engine::Resources::SetRoot(root.Path().string());
        RegistryData::Holder();
        VT::Testing::SimulateSoftReset();
    }
    // The body runs before the root member is destroyed, so the engine lets go of the directory
    // first.
    ~BuiltInRecordsTest() override { Engine::Resources::SetRoot({}); }
};

TEST_F(BuiltInRecordsTest, TheAssetFormCarriesWhatTheBackendsJsonCannot) {
    auto card = RegistryData::GetDataById<CardServerData>("200002");
    auto frost = std::dynamic_pointer_cast<WeaponCardServerData>(card);
    ASSERT_TRUE(frost);
    EXPECT_TRUE(frost->IgnoreAstralShift());

    const ModifierDataModule* module = frost->GetDataModule<ModifierDataModule>();
    ASSERT_NE(module, nullptr);
    auto slow = RegistryData::GetDataById<ModifierServerData>("300001");
    EXPECT_EQ(module->Modifier(), slow) << "the very built-in record";
    ASSERT_EQ(slow->Buffs.size(), 1U);
    auto speed = std::dynamic_pointer_cast<MoveSpeedBuffData>(slow->Buffs[0]);
    ASSERT_TRUE(speed);
    // With a single key the curve is flat, so time 0.7 still gives the key's 0.5.
    EXPECT_FLOAT_EQ(speed->LifeTimeDynamic.Evaluate(0.7F), 0.5F);
}

TEST_F(BuiltInRecordsTest, AccessorsReadTheirOwnPaths) {
    auto locA = RecordsRegistryData::AirdropDataLocA();
    auto main = RecordsRegistryData::AirdropData();
    ASSERT_TRUE(locA && main);
    EXPECT_EQ(locA->CountLimit, 3);
    EXPECT_EQ(main->CountLimit, 2);
    EXPECT_EQ(RecordsRegistryData::AirdropData(), main);
    EXPECT_EQ(RecordsRegistryData::SunRayData(), nullptr);
    EXPECT_TRUE(RecordsRegistryData::GetCardMetaDataById("200002"));
    EXPECT_FALSE(RecordsRegistryData::GetCardMetaDataById("200003"));
    EXPECT_TRUE(RecordsRegistryData::CardBattleMetaData().empty());
}

// A profile document shows its rating through the built-in hero balance's curve, and the real rating
// while there is none.
TEST_F(BuiltInRecordsTest, ProfilesShowTheirRatingThroughTheHeroBalance) {
    ProfileData profile;
    profile.RealRating = 3000;
    EXPECT_EQ(profile.GetRating(), 3000) << "no hero balance in these resources";

    // The same profile object is asked again after the reload, so the rating has to be worked out
    // from the current balance on each call.
    root.Write("DataContainers/Server/PlayerServerBalance.json",
               Asset("PlayerServerData", R"(,"FictitiousRatingCoefK":[0.5],"FictitiousRatingMax":[2000])"));
    Engine::Resources::SetRoot(root.Path().string());
    VT::Testing::SimulateSoftReset();
    const auto hero = RecordsRegistryData::PlayerServerData();
    ASSERT_TRUE(hero);
    EXPECT_EQ(profile.GetRating(), hero->GetFictitiousRating(3000));
    // Up to 2000 the rating counts in full and the remaining 1000 at slope 0.5: 2000 + 500 = 2500.
    EXPECT_EQ(profile.GetRating(), 2500);
}

} // namespace
} // namespace VT::DataContainers
