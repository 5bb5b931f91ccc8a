#include "profile/model/ModelUtils.h"
#include "profile/model/ObservableModel.h"
#include "profile/model/ProfileSubModels.h"

#include "data/profile/LeagueData.h"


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
    const auto first = models[0];
    const auto second = models[1];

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
    holder.OnChanged() += [&](auto, auto) { ++changes; };
    SeasonData season;
    season.Id = "s1";

    holder.UpdateFromData(&season);
    ASSERT_NE(holder.Value(), nullptr);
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

} // namespace
} // namespace VT::ProfileTest
