/*
 * Exercises the registry against real JSON files in a temporary folder. Each test gets a fresh
 * fixture, which writes the records, points the resources at them and resets the registry, so
 * caches start empty. The tests then compare the ways to reach a record (by identifier, by type,
 * by path, by folder), change files or records between calls to show what is cached, and check the
 * soft reset and its registration.
 */
#include "data/registry/RegistryData.h"
#include "data/registry/test/RegistryTestTypes.h"
#include "engine/resources/Paths.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "testing/SoftReset.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace VT::RegistryTest {
namespace {

// The members follow the type name directly, so a non-empty text must begin with a comma:
// `,"Damage":5` gives `{"$type": "VT.RegistryTest.SunRayData, VT.DataContainer","Damage":5}`. An
// empty text leaves every field at its default.
std::string Asset(const char* type, const std::string& members) {
    return std::string("{\"$type\": \"VT.RegistryTest.") + type + ", VT.DataContainer\"" + members + "}";
}

// The records overlap on purpose: two airdrops share the identifier "drop", and a card and its
// plain meta asset share "fireball".
struct RegistryDataTest : ::testing::Test {
    Engine::Testing::TempDir root;

    RegistryDataTest() {
        root.Write("DataContainers/Server/Cards/Fireball.json",
                   Asset("CardServerData", R"(,"Id":"fireball","Mana":3)"));
        root.Write("DataContainers/Server/Cards/Axe.json", Asset("WeaponCardServerData", R"(,"Id":"axe","Damage":9)"));
        root.Write("DataContainers/Server/Chests/Gold.json", Asset("ChestServerData", R"(,"Id":"gold","Slots":4)"));
        root.Write("DataContainers/Server/AirdropData.json", Asset("AirdropData", R"(,"Id":"drop","Delay":1)"));
        root.Write("DataContainers/Server/AirdropDataLocA.json", Asset("AirdropData", R"(,"Id":"drop","Delay":2)"));
        root.Write("DataContainers/Server/SunRayData.json", Asset("SunRayData", R"(,"Damage":5)"));
        root.Write("DataContainers/Server/Cards/Meta/Fireball.json",
                   Asset("CardMetaData", R"(,"Id":"fireball","Order":1)"));
        root.Write("DataContainers/Notes.txt", "not an asset");
        Engine::Resources::SetRoot(root.Path().string());
        // The holder registers with the soft reset on first access, so it is touched before the
        // reset; otherwise the first reset in the process would not know of it. The root is set
        // earlier still, so whatever loads after the reset comes from this test's folder.
        RegistryData::Holder();
        Testing::SimulateSoftReset();
    }
    // The body runs before the member root is destroyed, so the resources leave the folder first.
    ~RegistryDataTest() override { Engine::Resources::SetRoot({}); }
};

TEST_F(RegistryDataTest, TheFirstLookUpLoadsEveryKeyedRecordOnce) {
    EXPECT_FALSE(RegistryData::Holder().Objects);
    auto fireball = RegistryData::GetDataById<CardServerData>("fireball");
    ASSERT_TRUE(fireball);
    EXPECT_EQ(fireball->Mana, 3);
    ASSERT_TRUE(RegistryData::Holder().Objects);
    // Identified records only, in resource-path order; the plain assets and other files are not among them.
    std::vector<std::string> ids;
    for (const auto& record : *RegistryData::Holder().Objects) {
        ids.push_back(record->Id);
    }
    // Both "drop" records are listed, as duplicates are not merged. "fireball" appears once
    // because its meta asset does not derive from Identified.
    EXPECT_EQ(ids, (std::vector<std::string>{"drop", "drop", "axe", "fireball", "gold"}));

    // No second load: a record added now is not seen until the next bulk load.
    root.Write("DataContainers/Server/Chests/Silver.json", Asset("ChestServerData", R"(,"Id":"silver")"));
    EXPECT_FALSE(RegistryData::GetDataById<ChestServerData>("silver"));
    // Lists every Identified record again, not only menu ones: the silver chest derives from
    // Identified directly and is still found.
    RegistryData::LoadOnlyMenuObjects();
    EXPECT_TRUE(RegistryData::GetDataById<ChestServerData>("silver"));
}

TEST_F(RegistryDataTest, LooksUpByTypeAndIdentifier) {
    // Asking for the base card type yields the derived object, so the cast below succeeds.
    auto axe = RegistryData::GetDataById<CardServerData>("axe");
    ASSERT_TRUE(axe);
    EXPECT_TRUE(std::dynamic_pointer_cast<WeaponCardServerData>(axe));
    // The identifier matches but the cast to a chest fails, so the search runs on to the end and
    // gives null.
    EXPECT_FALSE(RegistryData::GetDataById<ChestServerData>("axe"));
    EXPECT_TRUE(RegistryData::GetDataById<Identified>("gold"));
    EXPECT_FALSE(RegistryData::GetDataById<Identified>("Gold")); // ordinal

    auto cards = RegistryData::GetDataList<CardServerData>();
    ASSERT_EQ(cards.size(), 2U);
    EXPECT_EQ(cards[0]->Id, "axe");
    cards.clear(); // a new list on every call
    EXPECT_EQ(RegistryData::GetDataList<BattleIdentified>().size(), 2U);

    // The destroyed record stays in the loaded list; look-ups skip it by its alive check, without
    // a reload.
    axe->Destroy();
    EXPECT_FALSE(RegistryData::GetDataById<CardServerData>("axe"));
    EXPECT_EQ(RegistryData::GetDataList<CardServerData>().size(), 1U);
}

TEST_F(RegistryDataTest, ARecordIsOneObjectWhicheverAccessorReachesIt) {
    auto viaId = RegistryData::GetDataById<CardServerData>("fireball");
    auto viaAccessor = RegistryData::GetOrLoad<CardServerData>("DataContainers/Server/Cards/Fireball");
    // Copies the list but shares the records. The subfolder Meta is searched too, yet its asset is
    // no CardServerData, which leaves Axe at 0 and Fireball at 1.
    auto viaFolder = RegistryData::GetOrLoadList<CardServerData>("DataContainers/Server/Cards");
    ASSERT_TRUE(viaId);
    EXPECT_EQ(viaAccessor, viaId);
    ASSERT_EQ(viaFolder.size(), 2U);
    EXPECT_EQ(viaFolder[1], viaId);
    viaAccessor->Mana = 7; // the overlay changes records in place
    EXPECT_EQ(RegistryData::GetDataById<CardServerData>("fireball")->Mana, 7);

    auto meta = RegistryData::GetOrLoadArray<CardMetaData>("DataContainers/Server/Cards/Meta");
    // FindById needs only an `Id` member, so it serves plain assets that GetDataById refuses at
    // compile time.
    EXPECT_EQ(RegistryData::FindById(meta, "fireball")->Order, 1);
    EXPECT_FALSE(RegistryData::FindById(meta, "axe"));
}

TEST_F(RegistryDataTest, SingleRecordsAreCachedPerPath) {
    // Both files hold the same type and the same identifier, so only the path tells them apart;
    // GetDataById would always give the first.
    auto locA = RegistryData::GetOrLoad<AirdropData>("DataContainers/Server/AirdropDataLocA");
    auto main = RegistryData::GetOrLoad<AirdropData>("DataContainers/Server/AirdropData");
    ASSERT_TRUE(locA && main);
    EXPECT_NE(locA, main);
    EXPECT_EQ(locA->Delay, 2.0F);
    EXPECT_EQ(main->Delay, 1.0F);
    EXPECT_EQ(RegistryData::GetOrLoad<SunRayData>("DataContainers/Server/SunRayData")->Damage, 5.0F);

    // A missing record is looked for again; a destroyed one is loaded again.
    EXPECT_FALSE(RegistryData::GetOrLoad<SunRayData>("DataContainers/Server/Missing"));
    root.Write("DataContainers/Server/Missing.json", Asset("SunRayData", ""));
    EXPECT_TRUE(RegistryData::GetOrLoad<SunRayData>("DataContainers/Server/Missing"));
    // Destroying the record makes its slot stale, and unloading drops the object the resources
    // hold. The variable main still owns the old object, so the new one cannot reuse its address
    // and the comparison below is sound.
    main->Destroy();
    Engine::Resources::UnloadAll();
    auto reloaded = RegistryData::GetOrLoad<AirdropData>("DataContainers/Server/AirdropData");
    ASSERT_TRUE(reloaded);
    EXPECT_NE(reloaded, main);
}

TEST_F(RegistryDataTest, FolderListsReloadWhileEmptyAndArraysDoNot) {
    // The list and the array of one folder occupy separate slots. An empty list counts as not
    // loaded, while an empty array is a filled slot, so only the list sees the files written next.
    EXPECT_TRUE(RegistryData::GetOrLoadList<ChestServerData>("DataContainers/Server/Steps").empty());
    EXPECT_TRUE(RegistryData::GetOrLoadArray<CardMetaData>("DataContainers/Server/Steps").empty());
    root.Write("DataContainers/Server/Steps/One.json", Asset("ChestServerData", R"(,"Id":"one")"));
    root.Write("DataContainers/Server/Steps/Meta.json", Asset("CardMetaData", R"(,"Id":"m")"));
    EXPECT_EQ(RegistryData::GetOrLoadList<ChestServerData>("DataContainers/Server/Steps").size(), 1U);
    EXPECT_TRUE(RegistryData::GetOrLoadArray<CardMetaData>("DataContainers/Server/Steps").empty());

    // The list is the cache itself.
    auto& list = RegistryData::GetOrLoadList<ChestServerData>("DataContainers/Server/Steps");
    // The list already holds one record, so the next call returns it without loading: one from the
    // file plus this one makes 2.
    list.push_back(std::make_shared<ChestServerData>());
    EXPECT_EQ(RegistryData::GetOrLoadList<ChestServerData>("DataContainers/Server/Steps").size(), 2U);
}

TEST_F(RegistryDataTest, ASoftResetServesFreshBuiltInValues) {
    auto before = RegistryData::GetDataById<CardServerData>("fireball");
    auto single = RegistryData::GetOrLoad<SunRayData>("DataContainers/Server/SunRayData");
    ASSERT_TRUE(before && single);
    // Both kinds of cache are dirtied, the keyed list and a path slot, since a reset has to clear
    // the two alike.
    before->Mana = 99;
    single->Damage = 99;

    Testing::SimulateSoftReset();
    EXPECT_FALSE(RegistryData::Holder().Objects);
    auto after = RegistryData::GetDataById<CardServerData>("fireball");
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->Mana, 3);
    EXPECT_EQ(RegistryData::GetOrLoad<SunRayData>("DataContainers/Server/SunRayData")->Damage, 5.0F);
    // After the reset the path accessor and the identifier look-up share one new object again.
    EXPECT_EQ(RegistryData::GetOrLoad<CardServerData>("DataContainers/Server/Cards/Fireball"), after);
}

// Registrations last for the whole process, while the fixture resets before every test. The count
// stays 1 because the reset puts a new holder in place, and Holder registers only when it finds
// none.
TEST_F(RegistryDataTest, RegistersItsHolderWithTheSoftReset) {
    int holders = 0;
    for (const auto& registration : SoftResetHook::Registrations()) {
        if (registration.Type == &Engine::TypeOf<RegistryData>() && registration.Member == "_dataHolder") {
            ++holders;
        }
    }
    EXPECT_EQ(holders, 1);

    std::vector<std::string> seen;
    // Install replays the stored entries before it returns, so seen is filled at once.
    SoftResetHook::Install({[&](const SoftResetHook::Registration& r) { seen.push_back(r.Member); },
                            [&](const SoftResetHook::Initializer& i) { seen.push_back(i.Method); }});
    EXPECT_NE(std::find(seen.begin(), seen.end(), "_dataHolder"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "DropLoadedAssets"), seen.end());
    // The callbacks refer to the local seen, so they are replaced before it goes out of scope. The
    // checks above do not return on failure, so this line is reached.
    SoftResetHook::Install({});
}

TEST_F(RegistryDataTest, ReadsTheAcceptedPolicyVersion) {
    Engine::Testing::TempDir data;
    Engine::Paths::SetPersistentDataPath(data.Path().string());
    EXPECT_EQ(RegistryData::GetAcceptedPptosVersion(), 0);
    // The key is spelled out, so a change to the registry's constant fails here instead of
    // silently losing stored acceptances.
    Engine::PlayerPrefs::SetInt("PPToSAccepted", 3);
    EXPECT_EQ(RegistryData::GetAcceptedPptosVersion(), 3);
    // Preferences are cleared while the path still names the temporary folder, and only then is
    // the path reset.
    Engine::PlayerPrefs::DeleteAll();
    Engine::Paths::SetPersistentDataPath({});
}

} // namespace
} // namespace VT::RegistryTest
