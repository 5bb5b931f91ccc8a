/*
 * Checks how the smaller models of a profile take in records: lists matched by position,
 * collections matched by key, a single optional part, and the customization, season, short profile
 * and league models. A test typically passes a record to an update method, then compares values,
 * the identity of the held models and what the events reported. Several tests update the same
 * model repeatedly, and each step builds on the state left by the one before. The short profile
 * and league tests stand on ProfileFixture; the others need no fixture.
 */
#include "profile/model/ChestModel.h"
#include "profile/model/CustomizationModels.h"
#include "profile/model/LeagueModel.h"
#include "profile/model/ModelUtils.h"
#include "profile/model/ObservableModel.h"
#include "profile/model/ObservableModelCollection.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ProfileSubModels.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/model/test/ProfileFixture.h"

#include "data/profile/ProfileCustomizationData.h"
#include "data/profile/ProfileData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::ProfileTest {
namespace {

using DataContainers::SeasonData;

std::vector<SeasonData> Seasons(std::vector<std::string> ids) {
    std::vector<SeasonData> seasons(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        seasons[i].Id = ids[i];
    }
    return seasons;
}

TEST(ModelUtils, UpdateListMatchesByPositionAndKeepsTheSurvivors) {
    std::vector<std::shared_ptr<SeasonModel>> models;
    const std::vector<SeasonData> three = Seasons({"a", "b", "c"});
    ModelUtils::UpdateList(models, DataContainers::ViewList<DataContainers::ISeasonData>(three));
    ASSERT_EQ(models.size(), 3u);
    // Holding the shared pointers keeps the old models alive, so a newly made model cannot take
    // over a freed address and pass for a survivor.
    const auto first = models[0];
    const auto second = models[1];

    // Neither x nor y matches an old id, yet the first two models are reused, because only the
    // position counts. Model 0 turns from a into x, so code that holds a model may find another
    // season in it after an update.
    const std::vector<SeasonData> two = Seasons({"x", "y"});
    ModelUtils::UpdateList(models, DataContainers::ViewList<DataContainers::ISeasonData>(two));
    ASSERT_EQ(models.size(), 2u) << "trimmed from the end";
    EXPECT_EQ(models[0], first);
    EXPECT_EQ(models[1], second);
    EXPECT_EQ(models[0]->Id, "x");
    EXPECT_EQ(models[1]->Id, "y");

    ModelUtils::UpdateList(models, DataContainers::ViewList<DataContainers::ISeasonData>());
    EXPECT_TRUE(models.empty()) << "no data list leaves an empty list";
}

TEST(ObservableModel, AnAbsentPartIsNoneAndAPresentOneIsUpdatedInPlace) {
    ObservableModel<SeasonModel, DataContainers::ISeasonData> holder;
    int changes = 0;
    // Counts changes of the held model itself: from none to a model makes 1, writing s2 into that
    // same model adds nothing, and going back to none makes 2.
    holder.OnChanged() += [&](auto, auto) { ++changes; };
    SeasonData season;
    season.Id = "s1";

    holder.UpdateFromData(&season);
    ASSERT_NE(holder.Value(), nullptr);
    // A second owner, so the first model outlives any replacement and the pointer comparison below
    // is reliable.
    const auto held = holder.Value();
    EXPECT_EQ(held->Id, "s1");
    season.Id = "s2";
    holder.UpdateFromData(&season);
    EXPECT_EQ(holder.Value(), held);
    EXPECT_EQ(held->Id, "s2");
    EXPECT_EQ(changes, 1) << "an update in place is no change of the held model";

    holder.UpdateFromData(nullptr);
    EXPECT_EQ(holder.Value(), nullptr);
    EXPECT_EQ(changes, 2);
}

// A profile update announces a changed skin id, then a changed weapon id, each as it is stored: the members
// after it still hold their old values.
TEST(ProfileCustomizationModel, AnnouncesEachChangedWornIdAsItIsStored) {
    Models::ProfileCustomizationModel model;
    std::vector<std::string> heard;
    // Reads the weapon id in the middle of the update. On the first update it is still empty,
    // although the record already says sword.
    model.OnSkinIdChanged += [&](std::string old, std::string now) {
        heard.push_back("skin " + old + ">" + now + " weapon " + model.WeaponId);
    };
    // RandomWeapon is stored after the weapon id: it is still false when sword is announced, and
    // true when axe is, because the first update had finished by then.
    model.OnWeaponIdChanged += [&](std::string old, std::string now) {
        heard.push_back("weapon " + old + ">" + now + (model.RandomWeapon ? " random" : ""));
    };
    DataContainers::ProfileCustomizationData record;
    record.SkinId = "knight";
    record.WeaponId = "sword";
    record.RandomWeapon = true;
    model.UpdateFrom(record);
    // The same record again changes neither id, so it must add nothing to what was heard.
    model.UpdateFrom(record);
    record.WeaponId = "axe";
    model.UpdateFrom(record);
    EXPECT_EQ(heard, (std::vector<std::string>{"skin >knight weapon ", "weapon >sword", "weapon sword>axe random"}));
}

// Models are kept by key: a reordered list updates every model in place and keeps the list's order; an
// emptied collection reports cleared, an empty one updated with nothing does not.
TEST(ObservableModelCollection, KeepsModelsByKeyAndReportsWhatCameAndWent) {
    using Chests = ObservableModelCollection<std::string, Models::ChestModel, DataContainers::IChestData>;
    // The collection gets two key readers, one for its models and one for incoming records. Both
    // must give the same key for the same chest, or an existing model would not be found again.
    Chests chests([](const Models::ChestModel& model) { return model.GUID; },
                  [](const DataContainers::IChestData& data) { return std::string(data.GetGUID()); });
    std::vector<std::string> events;
    chests.OnCollectionChanged() += [&](const auto& added, const auto& removed) {
        events.push_back("+" + std::to_string(added.size()) + " -" + std::to_string(removed.size()));
    };
    chests.OnCollectionCleared() += [&] { events.push_back("cleared"); };
    auto records = [](std::vector<std::string> guids, int level) {
        std::vector<DataContainers::ChestData> list(guids.size());
        for (std::size_t i = 0; i < guids.size(); ++i) {
            list[i].GUID = guids[i];
            // All records of a list share one level, so a model's level tells which update wrote
            // it last.
            list[i].Level = level;
        }
        return list;
    };
    using View = DataContainers::ViewList<DataContainers::IChestData>;

    chests.UpdateFromData(View());
    const auto ab = records({"a", "b"}, 1);
    chests.UpdateFromData(View(ab));
    // A copy of the list, not a view of it: it still holds a and b, in that order, after the
    // collection has dropped a.
    const auto first = chests.Value();
    const auto ba = records({"b", "a"}, 2);
    chests.UpdateFromData(View(ba));
    EXPECT_EQ(chests.Value(), first) << "the same models in the old order";
    // first[0] is a, which stands second in the new records. That it has level 2 shows it was
    // found by its key.
    EXPECT_EQ(first[0]->Level, 2);
    const auto bc = records({"b", "c"}, 3);
    chests.UpdateFromData(View(bc));
    ASSERT_EQ(chests.Value().size(), 2u);
    EXPECT_EQ(chests.Value()[0], first[1]) << "b stays, c is appended";
    EXPECT_EQ(chests.Value()[1]->GUID, "c");
    chests.UpdateFromData(View());
    EXPECT_TRUE(chests.Value().empty());
    // In order: nothing into an empty collection, a and b added, the two reordered, c in and a
    // out, then both out. A change is reported even when both counts are zero, and cleared comes
    // after the change that emptied the list.
    EXPECT_EQ(events, (std::vector<std::string>{"+0 -0", "+2 -0", "+0 -0", "+1 -1", "+0 -2", "cleared"}));
}

TEST(SeasonModelComparer, EqualSeasonsCompareAndHashEqual) {
    SeasonModel a;
    a.Id = "s1";
    // Two billion is close to 2147483647, the largest signed 32-bit number, and the other value is
    // negative, so the hash is tried where 32-bit multiplication would leave its range.
    a.LastAcquiredRewardRating = 2000000000;
    a.RatingAtEndOfSeason = -7;
    SeasonModel b = a;
    EXPECT_TRUE(SeasonModelComparer::Equals(a, b));
    EXPECT_EQ(SeasonModelComparer::GetHashCode(a), SeasonModelComparer::GetHashCode(b));

    // Each change touches a single member, so a member left out of the comparison or the hash
    // shows up. The unary plus turns the lambdas into plain function pointers, since a braced list
    // needs elements of one type.
    for (auto change : {+[](SeasonModel& s) { s.Id = "s2"; }, +[](SeasonModel& s) { ++s.LastAcquiredRewardRating; },
                        +[](SeasonModel& s) { ++s.RatingAtEndOfSeason; }}) {
        SeasonModel other = a;
        change(other);
        EXPECT_FALSE(SeasonModelComparer::Equals(a, other));
        // Hashes of unequal seasons may collide in general; this holds for the values chosen here.
        EXPECT_NE(SeasonModelComparer::GetHashCode(a), SeasonModelComparer::GetHashCode(other));
    }
}

struct SubModelTest : ProfileFixture {
    DataContainers::ProfileData data;
};

TEST_F(SubModelTest, AShortProfileOfARecordWithoutALeagueHasNoLeagueNumbers) {
    data.UserId = "u1";
    data.Nickname = "Ann";
    data.RealRating = 1234;
    data.Tutorial_Big_State = 3;
    data.UpdatedAt = "2024-01-02T03:04:05Z";
    ShortProfileModel summary;
    // A stale 9 goes in first, so that the zero below proves the update clears it when the record
    // has no league.
    summary.LeagueNumber = 9;
    summary.UpdateFrom(data);
    EXPECT_EQ(summary.LeagueNumber, 0);
    EXPECT_EQ(summary.LeagueNumberMax, 0);
    EXPECT_EQ(summary.LeagueStageId, 0);
    EXPECT_EQ(summary.LeagueStageIdMax, 0);
    EXPECT_EQ(summary.LastSeen, DateTime(2024, 1, 2, 3, 4, 5));
    EXPECT_EQ(summary.TutorialBigState, 3);

    auto& league = data.LeagueData.emplace();
    // Each current value differs from its maximum, so a mix-up of the two would show in the
    // comparison below.
    league.Number = 2;
    league.MaxLeagueNumber = 3;
    league.StageId = 1;
    league.MaxLeagueStageId = 2;
    summary.UpdateFrom(data);
    EXPECT_EQ((std::vector<int>{summary.LeagueNumber, summary.LeagueNumberMax, summary.LeagueStageId,
                                summary.LeagueStageIdMax}),
              (std::vector<int>{2, 3, 1, 2}));
}

TEST_F(SubModelTest, AShortProfileWithoutAnUpdateTimeWasLastSeenNow) {
    // Taken before the update as a lower bound, because the exact moment at which the model reads
    // the clock cannot be known. The record is left at its defaults, so neither time comes from
    // it.
    const DateTime before = DateTime::Now();
    ShortProfileModel summary;
    summary.UpdateFrom(data);
    EXPECT_GE(summary.LastSeen, before);
    EXPECT_GE(summary.CreatedAt, before);
}

TEST_F(SubModelTest, AShortProfileOfAModelHasTheModelsCurrentValues) {
    data.UserId = "u1";
    data.Nickname = "Bo";
    data.Level = 7;
    data.ClanId = "clan";
    data.TeamBattleUnlocked = true;
    data.UpdatedAt = "2024-02-03T00:00:00Z";
    data.GaveGiftsPerDay = std::vector<int>{1, 2};
    data.LeagueData.emplace().Number = 1;
    // The values travel from the record into a full model and from there into the summary, so a
    // member lost on either leg fails the checks below.
    ProfileModel model;
    model.UpdateFrom(data);

    ShortProfileModel summary = ShortProfileModel::FromProfileModel(model);
    EXPECT_EQ(summary.UserId, "u1");
    EXPECT_EQ(summary.Nickname, "Bo");
    EXPECT_EQ(summary.Level, 7);
    EXPECT_EQ(summary.ClanId, "clan");
    EXPECT_TRUE(summary.TeamBattleUnlocked);
    EXPECT_EQ(summary.LastSeen, DateTime(2024, 2, 3));
    EXPECT_EQ(summary.LeagueNumber, 1);
    EXPECT_EQ(summary.GaveGiftsPerDay, (std::vector<int>{1, 2}));
}

struct LeagueModelTest : ProfileFixture {
    LeagueModel league;

    // Moves the league to a number and stage, both counted from 0. The GUID is the player's own
    // and differs from the league GUIDs such as bronze, so an answer that mixed up the two would
    // be noticed.
    void At(int number, int stage) {
        DataContainers::LeagueData data;
        data.GUID = "player-league";
        data.Number = number;
        data.StageId = stage;
        league.UpdateFrom(data);
    }
};

TEST_F(LeagueModelTest, UpdatesItsMembersInOrderThenAnnounces) {
    std::string seen;
    // When the stage is announced, the GUID and number already hold their new values, so a stage
    // handler may rely on both. OnChanged follows once for the whole update.
    league.StageId().OnChanged() +=
        [&](int, int) { seen = league.GUID + " " + std::to_string(league.Number().Value()); };
    int changes = 0;
    league.OnChanged += [&] { ++changes; };
    At(2, 1);
    EXPECT_EQ(seen, "player-league 2");
    EXPECT_EQ(changes, 1);
}

TEST_F(LeagueModelTest, AnswersFromTheTrophyRoad) {
    ThreeLeagues();
    // The expected numbers fit three stages in league 0, each 100 points wide. Stage 2 of league 1
    // is then 3 + 2 = 5 counted over all leagues, and it covers 500 to 599.
    At(1, 2);
    EXPECT_EQ(league.GetLeagueGUID(), "bronze");
    EXPECT_EQ(league.GetNextLeagueGUID(), "silver");
    EXPECT_EQ(league.GetGlobalStageId(), 5);
    EXPECT_EQ(league.GetStageRange(), std::make_pair(500, 599));
    EXPECT_EQ(league.GetLeagueNameId(), "bronze_name");

    At(2, 0);
    EXPECT_EQ(league.GetNextLeagueGUID(), "silver") << "the top league answers itself";
    // Stage 7 falls back to the last stage of league 0, which is 2 and covers 200 to 299. Below,
    // -3 is raised to stage 0.
    At(0, 7);
    EXPECT_EQ(league.GetStageRange(), std::make_pair(200, 299)) << "the stage is clamped to the league's stages";
    At(0, -3);
    EXPECT_EQ(league.GetStageRange(), std::make_pair(0, 99));
}

} // namespace
} // namespace VT::ProfileTest
