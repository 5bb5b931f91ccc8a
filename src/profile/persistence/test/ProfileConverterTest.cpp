/*
 * Checks the conversion from a profile model back to a profile record, and the generic object
 * conversion on two small types. The main test sends one JSON record through a model and back,
 * then repeats the trip with a fresh model and compares both results as JSON. The last test
 * converts Source to Target directly, so what happens to unfilled members can be checked without
 * the large profile types. Log captures stand around the conversions because leftover members show
 * up only as an error line.
 */
#include "profile/persistence/ProfileConverter.h"

#include "data/json/JsonSerializationExtension.h"
#include "data/profile/ProfileData.h"
#include "engine/log/Log.h"
#include "profile/model/ProfileModel.h"

#include <gtest/gtest.h>

#include <string>

namespace VT {
namespace {

using DataContainers::ProfileData;

// A failed serialization marks the test as failed but returns an empty text, so the comparison
// that called it can still run.
std::string Json(const ProfileData& data) {
    auto written = JsonSerializationExtension::Serialize(data);
    EXPECT_TRUE(written);
    return written ? written.Value() : std::string();
}

// A record read into a model converts back to what the model holds, through renamed members (marked
// convertible), dates held as dates by the model, observables, keyed element models and nested records; a
// second round changes nothing.
TEST(ProfileConverter, AModelFilledFromARecordConvertsBackToTheSameRecord) {
    ProfileData data;
    // The rest of the test reads from this record, so a parse failure stops the test here.
    ASSERT_TRUE(JsonSerializationExtension::TryDeserialize(R"({
        "UserId": "u1", "CommitId": 7, "Nickname": "Ann", "RealRating": 1234, "Monet": 50, "Gems": 3,
        "Notification_Requested": true, "TomeNotificated": true, "GettedTomesCount": 4,
        "HighterPlaceInGlobalTop": 9, "LastBattleDataTime": "2024-05-06T07:08:09Z",
        "UpdatedAt": "2024-01-02T03:04:05Z", "CreatedAt": "2023-01-02T03:04:05Z",
        "WinCountDateTime": "2024-02-03T04:05:06Z", "LastThreeDuelResults": [true, false, true],
        "ActiveCardsIds": ["a", "b"],
        "CardsIds": [{"Id": "a", "Count": 3, "Level": 2}, {"Id": "b", "Count": 1, "Level": 0}],
        "Chests": [{"GUID": "g1", "Id": "400004", "Level": 2}],
        "OpeningChest": {"ChestGUID": "g1", "ChestType": 1},
        "LeagueData": {"Number": 2, "StageId": 1}
    })",
                                                           data));
    ProfileModel model;
    model.UpdateFrom(data);

    // Has to exist before the conversion runs, or the error line about unfilled members would not
    // be captured.
    Engine::LogCapture log;
    ProfileData converted = ProfileConverter::ConvertProfile(model);
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "[PersistenceManager]"));
    ProfileModel again;
    again.UpdateFrom(converted);
    // Comparing the JSON covers each serialized member, including those without an expectation of
    // their own below.
    EXPECT_EQ(Json(ProfileConverter::ConvertProfile(again)), Json(converted));
    EXPECT_EQ(converted.UserId, "u1");
    EXPECT_EQ(converted.CommitId, 7);
    EXPECT_EQ(converted.RealRating, 1234);
    EXPECT_EQ(converted.Monet, 50);
    EXPECT_EQ(converted.GettedTomesCount, 4);
    EXPECT_EQ(converted.HighterPlaceInGlobalTop, 9);
    EXPECT_EQ(converted.UpdatedAt, "2024-01-02T03:04:05Z");
    EXPECT_EQ(converted.WinCountDateTime, "2024-02-03T04:05:06Z");
    EXPECT_EQ(converted.LastThreeDuelResults, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(converted.ActiveCardsIds, (std::vector<std::string>{"a", "b"}));
    // The list is optional, so its presence and size are asserted before the elements are read.
    ASSERT_TRUE(converted.CardsIds);
    ASSERT_EQ(converted.CardsIds->size(), 2u);
    EXPECT_EQ((*converted.CardsIds)[0].Count, 3);
    EXPECT_EQ((*converted.CardsIds)[0].Level, 2);
    ASSERT_EQ(converted.Chests.size(), 1u);
    EXPECT_EQ(converted.Chests[0].GUID, "g1");
    EXPECT_EQ(converted.Chests[0].Level, 2);
    // The JSON names this member "ChestGUID", while the record holds it as GUID.
    EXPECT_EQ(converted.OpeningChest.GUID, "g1");
    ASSERT_TRUE(converted.LeagueData);
    EXPECT_EQ(converted.LeagueData->Number, 2);
    EXPECT_TRUE(converted.Notification_Requested) << "found by its convertible name";
    EXPECT_EQ(converted.LastBattleDataTime, "2024-05-06T07:08:09Z") << "a date written as server time text";
}

TEST(ProfileConverter, AModelWithoutACommitNumberGivesARecordWithoutOne) {
    ProfileModel model;
    // A default record has no commit number; it must come back as absent and not as a number such
    // as 0.
    model.UpdateFrom(ProfileData{});
    EXPECT_FALSE(ProfileConverter::ConvertProfile(model).CommitId.has_value());
}

// Members of the target that nothing fills keep their values and are named in one error line.
struct Source {
    VT_REFLECTABLE(Source);

public:
    std::string Name;
};
// Each member stands for one case: Name has a partner in Source, Count and Label have none, and
// Skipped has none but is opted out.
struct Target {
    VT_REFLECTABLE(Target);

public:
    std::string Name;
    // Neither this value nor "kept" is what an empty value would be, so a conversion that
    // overwrote them with blanks would show.
    int Count = 5;
    std::string Label = "kept";
    std::string Skipped;
};

} // namespace
} // namespace VT

#include "engine/reflect/TypeBuilder.h"

namespace VT {
namespace {
// The unnamed namespace is reopened in the same translation unit, so these are the same Source and
// Target as above.
VT_DESCRIBE(Source) {
    VT_FIELD(Name);
}
VT_DESCRIBE(Target) {
    VT_FIELD(Name);
    VT_FIELD(Count);
    VT_FIELD(Label);
    VT_FIELD(Skipped).ConvertibleIgnore();
}

// Of Target's four members Name is filled and Skipped is opted out, which leaves 4 - 1 - 1 = 2 for
// the error line: Count and Label, in the order they are described.
TEST(ProfileConverter, LeftOverMembersKeepTheirValuesAndAreLoggedOnce) {
    Source source;
    source.Name = "n";
    Target target;
    Engine::LogCapture log;
    ProfileConverter::ConvertObject(Engine::ObjectRef::Of(source), Engine::ObjectRef::Of(target));
    EXPECT_EQ(target.Name, "n");
    EXPECT_EQ(target.Count, 5);
    EXPECT_EQ(target.Label, "kept");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "[PersistenceManager] Converted Object <Source> has 2 left over editable elements which "
                             "were not populated. Use [Convertible] attribute if you need to make an explicit mapping "
                             "or you want to ignore the attribute altogether.\nUnpopulated members: Count, Label"));
}

} // namespace
} // namespace VT
