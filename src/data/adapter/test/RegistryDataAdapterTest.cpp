/*
 * Checks the adapter against the registry it forwards to, using a fixture that builds a small set
 * of record assets in its constructor. Some tests compare the adapter's pointers with those of the
 * typed accessors, others check derived numbers against the fixture's values. Tests of missing or
 * changed data edit the assets, call Reload and then watch the captured log. The last ones cover
 * the life of the shared adapter, the refilling of the card meta array and the cached default
 * profile.
 */
#include "data/adapter/RegistryDataAdapter.h"
#include "data/adapter/ProfileRegistryData.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/DailyOfferServerData.h"
#include "data/meta/FriendGiftBalanceData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/SkinServerData.h"
#include "data/meta/SpecialOfferServerData.h"
#include "data/meta/StoreServerData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/meta/TutorialStepServerData.h"
#include "data/profile/ProfileData.h"
#include "data/records/CardServerData.h"
#include "data/records/CardUpgradeServerData.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "data/registry/RegistryData.h"
#include "engine/log/Log.h"
#include "testing/MetaFixture.h"
#include "testing/SoftReset.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::MetaTest {
namespace {

namespace DC = DataContainers;
using DC::TrophyRoad::League;

// Gives the member list of a league with a single stage 100 ratings wide, without the outer
// braces, as the other asset bodies are written. League3("master", 1, 1000) yields a stage from X1
// 1000 to X2 1099.
std::string League3(const std::string& guid, int number, int x1) {
    return R"("GUID": ")" + guid + R"(", "Number": )" + std::to_string(number) + R"(, "Stages": [{"X1": )" +
           std::to_string(x1) + R"(, "X2": )" + std::to_string(x1 + 99) + "}]";
}

// Every record the adapter reaches, built in.
struct RegistryDataAdapterTest : MetaFixture {
    // Made directly, not through Instance, so most tests leave the shared adapter alone.
    std::shared_ptr<RegistryDataAdapter> adapter = std::make_shared<RegistryDataAdapter>();

    RegistryDataAdapterTest() {
        Asset("DataContainers/Server/DailyOffer/DailyOfferServerData", "VT.DataContainers.DailyOfferServerData", "");
        UpgradeCounts("[1]", "[1]", "[1]", "[1]");
        Asset("DataContainers/Server/Customization/CustomizationServerData",
              "VT.DataContainers.Customization.CustomizationServerData", "");
        // A count other than 0 lets a test tell the value read from the record apart from the 0
        // given when the record is missing.
        Asset("DataContainers/Server/ChestControllerData", "VT.DataContainers.ChestControllerData",
              R"("KillsNeedCount": 7)");
        Avatars(2);
        Asset("DataContainers/Server/PlayerServerBalance", "VT.DataContainers.PlayerServerData", "");
        Asset("DataContainers/Server/TutorialSteps/Steps/One", "VT.DataContainers.TutorialStepServerDataNew",
              R"("Id": "one")");
        Asset("DataContainers/Server/TutorialSteps/Steps/Two", "VT.DataContainers.TutorialStepServerDataNew",
              R"("Id": "two")");
        Asset("DataContainers/Server/Currencies/GiftForFriend", "VT.DataContainers.FriendGiftBalanceData", "");
        Asset("DataContainers/Application/PlayerApplicationData", "VT.DataContainers.PlayerApplicationData", "");
        // The three leagues leave gaps between their stages: 0 to 99, 1000 to 1099 and 2000 to
        // 2099. Ratings used in the tests fall inside a stage.
        Asset("DataContainers/Server/TrophyRoad/Leagues/Bronze", "VT.DataContainers.TrophyRoad.NewLeagueServerData",
              League3("bronze", 0, 0));
        Asset("DataContainers/Server/TrophyRoad/Leagues/Master", "VT.DataContainers.TrophyRoad.NewLeagueServerData",
              League3("master", 1, 1000));
        Asset("DataContainers/Server/TrophyRoad/Leagues/Legend", "VT.DataContainers.TrophyRoad.NewLeagueServerData",
              League3("legend", 2, 2000));
        // Refers to the league assets by path and splits them into one standard league and two
        // master leagues. The order within MasterLeagues matters to the tests, which expect 1000
        // as the start of the master leagues and 2000 as the legend rating.
        Asset("DataContainers/Server/TrophyRoad/TrophyRoadServerData",
              "VT.DataContainers.TrophyRoad.TrophyRoadServerData",
              R"("StandartLeagues": [{"$ref": "DataContainers/Server/TrophyRoad/Leagues/Bronze"}],
                 "MasterLeagues": [{"$ref": "DataContainers/Server/TrophyRoad/Leagues/Master"},
                                   {"$ref": "DataContainers/Server/TrophyRoad/Leagues/Legend"}])");
        Asset("DataContainers/Server/TrophyRoad/Meta/Bronze", "VT.DataContainers.TrophyRoad.LeagueMetaData",
              R"("Id": "bronze")");
        Asset("DataContainers/Server/SpecialOffers/Starter", "VT.DataContainers.SpecialOfferServerData",
              R"("Id": "starter")");
        Asset("DataContainers/Server/SpecialOffers/Cell", "VT.DataContainers.SpecialOfferCellServerData",
              R"("Id": "cell")");
        Asset("DataContainers/Server/Store/StoreServerData", "VT.DataContainers.New.StoreServerData", "");
        Asset("DataContainers/Server/Customization/Skins/Knight", "VT.DataContainers.Customization.SkinServerData",
              R"("Id": "knight")");
        // The hidden skin separates the two ways of reading skins: the list must omit it, the
        // look-up by identifier must return it.
        Asset("DataContainers/Server/Customization/Skins/Ghost", "VT.DataContainers.Customization.SkinServerData",
              R"("Id": "ghost", "Hide": true)");
        Asset("DataContainers/Server/Customization/Skins/Meta/Knight", "VT.DataContainers.Customization.SkinMeta",
              R"("Id": "knight")");
        // The card and its meta record below share the identifier 100001, so a look-up has to go
        // by kind as well as by identifier.
        Card("100001", 0);
        Asset("DataContainers/Server/Cards/Meta/Card", "VT.DataContainers.CardMetaData", R"("Id": "100001")");
    }
};

// Compares shared pointers, not contents: the adapter must return the very record the registry
// holds, and an equal copy would fail.
TEST_F(RegistryDataAdapterTest, ForwardsToTheRegistrysOwnRecords) {
    // Comes first because two null pointers are equal too; without loaded records the comparisons
    // below could pass while proving nothing.
    ASSERT_NE(MetaRegistryData::DailyOfferServerData(), nullptr) << "the fixture's records load";
    EXPECT_EQ(adapter->DailyOfferServerData(), MetaRegistryData::DailyOfferServerData());
    EXPECT_EQ(adapter->CardUpgradeBalance(), RecordsRegistryData::CardUpgradeBalance());
    EXPECT_EQ(adapter->CustomizationServerData(), MetaRegistryData::CustomizationServerData());
    EXPECT_EQ(adapter->GetChestControllerData(), MetaRegistryData::ChestControllerData());
    EXPECT_EQ(adapter->AvatarList(), RecordsRegistryData::AvatarList());
    EXPECT_EQ(adapter->PlayerServerData(), RecordsRegistryData::PlayerServerData());
    EXPECT_EQ(adapter->FriendGiftData(), MetaRegistryData::FriendGiftData());
    EXPECT_EQ(adapter->TrophyRoadServerData(), MetaRegistryData::TrophyRoadServerData());
    EXPECT_EQ(adapter->PlayerApplicationData(), RecordsRegistryData::PlayerApplicationData());
    EXPECT_EQ(adapter->GetStoreServerData(), MetaRegistryData::GetStoreServerData());
    EXPECT_EQ(adapter->GetSkinMetaData("knight"), MetaRegistryData::GetSkinCardMetaById("knight"));
    // Checks the content as well, since the line above would also hold if both sides were null.
    EXPECT_EQ(adapter->GetSkinMetaData("knight")->GetId(), "knight");
    EXPECT_EQ(adapter->GetCardMetaDataById("100001"), RecordsRegistryData::GetCardMetaDataById("100001"));
    EXPECT_NE(adapter->GetCardMetaDataById("100001"), nullptr);
    EXPECT_EQ(adapter->GetLeagueMetaDataById("bronze"), MetaRegistryData::GetLeagueMetaDataById("bronze"));
    EXPECT_NE(adapter->GetLeagueMetaDataById("bronze"), nullptr);
    // An unknown identifier gives null and does not throw.
    EXPECT_EQ(adapter->GetLeagueMetaDataById("none"), nullptr);

    // Lists are copies holding the registry's records.
    auto offers = adapter->GetSpecialOfferServerDataList();
    // Vector equality compares the shared pointers one by one, so both size and order must match.
    EXPECT_EQ(offers, MetaRegistryData::SpecialOfferServerData());
    // Clearing the returned list must not reach the registry, whose own list still has its one
    // offer on the next line.
    offers.clear();
    EXPECT_EQ(MetaRegistryData::SpecialOfferServerData().size(), 1u);
    EXPECT_EQ(adapter->GetSpecialOfferItemServerDataList(), MetaRegistryData::SpecialOfferItemServerData());
    const auto steps = adapter->TutorialStepServerData();
    ASSERT_EQ(steps.size(), 2u);
    // The registry's element is converted to the interface pointer first, because the adapter's
    // list holds interface pointers and the registry's need not.
    EXPECT_EQ(steps[0], std::shared_ptr<DC::ITutorialStepServerData>(MetaRegistryData::TutorialStepServerData()[0]));
    EXPECT_EQ(steps[0]->GetId(), "one");
    EXPECT_EQ(steps[1]->GetId(), "two");
}

// Covers the answers that are worked out from records. 7 is the chest controller's KillsNeedCount,
// 1000 the X1 of the first master league's stage and 2000 that of the legend league.
TEST_F(RegistryDataAdapterTest, AnswersFromTheRecordsValues) {
    EXPECT_EQ(adapter->NeedAmuletCountForUnlock(), 7);
    EXPECT_EQ(adapter->MasterLeagueRatingStart(), 1000);
    EXPECT_EQ(adapter->MasterLeagueLegendRating(), 2000);
    // Rating 50 lies in bronze's stage of 0 to 99, which gives number 0 and stage 0. Rating 2050
    // lies in 2000 to 2099, which gives number 2 and stage 0.
    EXPECT_EQ(adapter->GetLeagueByRating(50), (League{0, 0}));
    EXPECT_EQ(adapter->GetLeagueByRating(2050), (League{2, 0}));
    // Stops the test on null, since the next line reads through the pointer.
    ASSERT_NE(adapter->GetLeagueServerData(1), nullptr);
    EXPECT_EQ(adapter->GetLeagueServerData(1)->GUID, "master");

    const auto skins = adapter->GetAllSkinServerData();
    // Two skins are built in and one of them is hidden, so a single one remains.
    ASSERT_EQ(skins.size(), 1u) << "hidden skins are left out";
    EXPECT_EQ(skins[0]->GetId(), "knight");
    ASSERT_NE(adapter->GetSkinServerData("ghost"), nullptr) << "a look-up by identifier finds hidden skins too";
    EXPECT_EQ(adapter->GetSkinServerData("ghost")->GetId(), "ghost");
    EXPECT_EQ(adapter->GetSkinServerData("none"), nullptr);
}

// Uses the templated look-ups that the adapter's header brings in from its interface with using
// declarations; without those, the overrides of the same name would hide them.
TEST_F(RegistryDataAdapterTest, LooksUpRecordsByKindAndIdentifierAsTheRegistryDoes) {
    EXPECT_EQ(adapter->GetDataById<DC::CardServerData>("100001"),
              RegistryData::GetDataById<DC::CardServerData>("100001"));
    EXPECT_NE(adapter->GetDataById<DC::CardServerData>("100001"), nullptr);
    // The identifier exists but belongs to a card, so asking for a chest must give null and not a
    // pointer of the wrong type.
    EXPECT_EQ(adapter->GetDataById<DC::ChestServerData>("100001"), nullptr) << "a record of another kind";
    // Asking for the base type accepts a record whatever its kind.
    EXPECT_NE(adapter->GetDataById<Identified>("knight"), nullptr) << "any keyed record";
    EXPECT_EQ(adapter->GetDataList<DC::Customization::SkinServerData>(),
              RegistryData::GetDataList<DC::Customization::SkinServerData>());
    EXPECT_EQ(adapter->GetDataList<DC::TutorialStepServerDataNew>().size(), 2u);
    // A kind with no records gives an empty list.
    EXPECT_TRUE(adapter->GetDataList<DC::ChestServerData>().empty());
}

// Each of the five calls made before the count must return its zero, empty or null answer and log
// one error.
TEST_F(RegistryDataAdapterTest, MissingRecordsGiveDefinedAnswersAndLoggedErrors) {
    RemoveAsset("DataContainers/Server/ChestControllerData");
    RemoveAsset("DataContainers/Server/TrophyRoad/TrophyRoadServerData");
    // Needed after the assets are removed, so that the calls below meet a registry without those
    // two records.
    Reload();
    // Starts after the reload, so the count below covers just the adapter's calls.
    Engine::LogCapture log;
    EXPECT_EQ(adapter->NeedAmuletCountForUnlock(), 0);
    EXPECT_EQ(adapter->MasterLeagueRatingStart(), 0);
    EXPECT_EQ(adapter->MasterLeagueLegendRating(), 0);
    EXPECT_EQ(adapter->GetLeagueByRating(50), League{});
    EXPECT_EQ(adapter->GetLeagueServerData(1), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 5u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "No ChestControllerData"));
    // Asked after the errors are counted, so whatever this call logs cannot disturb the expected
    // five.
    EXPECT_EQ(adapter->GetChestControllerData(), nullptr);
}

// Walks through two incomplete set-ups in turn: a trophy road whose master list is empty, then one
// whose only master league has no stages. Both must give 0 and log a message of their own.
TEST_F(RegistryDataAdapterTest, MasterLeaguesWithoutStagesGiveZero) {
    Asset("DataContainers/Server/TrophyRoad/TrophyRoadServerData", "VT.DataContainers.TrophyRoad.TrophyRoadServerData",
          R"("MasterLeagues": [])");
    // Built in here but not referred to until the second set-up below, so the first still has no
    // master leagues.
    Asset("DataContainers/Server/TrophyRoad/Leagues/Empty", "VT.DataContainers.TrophyRoad.NewLeagueServerData",
          R"("GUID": "empty", "Number": 3, "Stages": [])");
    Reload();
    Engine::LogCapture log;
    EXPECT_EQ(adapter->MasterLeagueRatingStart(), 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no master leagues"));

    // Replaces the trophy road asset at the same path; the list now has an entry, but that league
    // offers no stage to take a rating from.
    Asset("DataContainers/Server/TrophyRoad/TrophyRoadServerData", "VT.DataContainers.TrophyRoad.TrophyRoadServerData",
          R"("MasterLeagues": [{"$ref": "DataContainers/Server/TrophyRoad/Leagues/Empty"}])");
    Reload();
    EXPECT_EQ(adapter->MasterLeagueLegendRating(), 0);
    // The same capture spans both set-ups, which works because the two messages differ.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "has no stages"));
}

// Overrides one answer with 42, which differs from the fixture's 7, so a test can tell which
// adapter replied. Everything else still forwards to the registry.
struct SubstituteAdapter : RegistryDataAdapter {
    std::int32_t NeedAmuletCountForUnlock() override { return 42; }
};

// Follows the shared adapter through its life: made on the first read, replaced, disposed of, made
// again, and dropped by a soft reset.
TEST_F(RegistryDataAdapterTest, InstanceIsSharedReplaceableAndMadeAfreshAfterDispose) {
    const auto first = RegistryDataAdapter::Instance();
    ASSERT_NE(first, nullptr);
    // A second read must return the same object, not make another.
    EXPECT_EQ(RegistryDataAdapter::Instance(), first);
    EXPECT_EQ(first->NeedAmuletCountForUnlock(), 7) << "the made adapter forwards to the registry";

    auto substitute = std::make_shared<SubstituteAdapter>();
    RegistryDataAdapter::SetInstance(substitute);
    EXPECT_EQ(RegistryDataAdapter::Instance(), substitute);
    EXPECT_EQ(RegistryDataAdapter::Instance()->NeedAmuletCountForUnlock(), 42);

    // Dispose empties the shared pointer and does not destroy the object it is called on. The
    // local pointer keeps the substitute alive, which is why it can be installed again below.
    substitute->Dispose();
    const auto fresh = RegistryDataAdapter::Instance();
    EXPECT_NE(fresh, substitute);
    // The test still holds the first adapter, so its address cannot be reused and a different
    // pointer really means a new object.
    EXPECT_NE(fresh, first);
    EXPECT_EQ(fresh->NeedAmuletCountForUnlock(), 7);

    // Puts the substitute back so that the reset has something to drop.
    RegistryDataAdapter::SetInstance(substitute);
    Testing::SimulateSoftReset();
    EXPECT_NE(RegistryDataAdapter::Instance(), substitute) << "a soft reset drops a substitute";
}

// Separates two caches: the registry's keyed records and the array of card meta records. An asset
// added late stays unseen until the records are loaded anew.
TEST_F(RegistryDataAdapterTest, TheBulkLoadRefillsTheCardMetaArray) {
    ASSERT_EQ(RecordsRegistryData::CardMetaData().size(), 1u);
    Asset("DataContainers/Server/Cards/Meta/Second", "VT.DataContainers.CardMetaData", R"("Id": "100002")");
    // The array was already loaded with one entry by the first line of the test, so the new asset
    // does not show yet.
    EXPECT_EQ(RecordsRegistryData::CardMetaData().size(), 1u) << "the array accessor loads once";

    // Loading the menu objects by itself does not renew the array, so the second card meta is
    // still not found.
    RegistryData::LoadOnlyMenuObjects();
    EXPECT_EQ(RecordsRegistryData::GetCardMetaDataById("100002"), nullptr) << "filling the records only";

    // Drops the loaded records, so the look-up on the next line has to load them again. That
    // look-up must precede the size check, which expects the array to have been refilled with both
    // entries.
    RegistryData::Holder().Objects.reset();
    EXPECT_NE(RegistryData::GetDataById<DC::CardServerData>("100001"), nullptr);
    EXPECT_EQ(RecordsRegistryData::CardMetaData().size(), 2u);
    EXPECT_NE(RecordsRegistryData::GetCardMetaDataById("100002"), nullptr);
    // Compares pointers, so the adapter and the typed accessor must agree on one object and not
    // hold separate copies.
    EXPECT_EQ(adapter->GetCardMetaDataById("100001"), RecordsRegistryData::GetCardMetaDataById("100001"))
        << "the same record object after the refill";
}

// The first read happens before the asset exists and gives null. That result must not be
// remembered, or the read after the asset is added would still find nothing.
TEST_F(RegistryDataAdapterTest, TheDefaultPlayerProfileIsOneCachedRecord) {
    EXPECT_EQ(ProfileRegistryData::DefaultPlayerProfile(), nullptr);
    Asset("DataContainers/Client/DefaultPlayerClientData", "VT.DataContainers.DefaultPlayerProfile",
          R"("_profile": {"Nickname": "Hero"})");
    const auto profile = ProfileRegistryData::DefaultPlayerProfile();
    ASSERT_NE(profile, nullptr) << "a missing asset is looked for again";
    EXPECT_EQ(profile->GetProfileData().Nickname, "Hero");
    // Once found, the profile is kept: a further read returns the same object, not a newly read
    // one.
    EXPECT_EQ(ProfileRegistryData::DefaultPlayerProfile(), profile);
}

} // namespace
} // namespace VT::MetaTest
