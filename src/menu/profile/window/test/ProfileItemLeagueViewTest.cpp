/*
 * Feeds league and stage pairs into a row's league view, then top ranks, and reads back the
 * emblem's stage and the text of its place. The fixture points the resource loader at the source
 * tree, so the emblem is built from real data.
 */
#include "menu/profile/window/ProfileItemLeagueView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/league/trophyroad/UILeagueIcon.h"
#include "profile/model/ShortProfileModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::MainMenuClasses::View::ProfileWindowClasses {
namespace {

// A row's league view as the friends unit's rows get it, over the game data of the build.
struct ProfileItemLeagueViewTest : ::testing::Test {
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    ProfileItemLeagueView* view = nullptr;

    ProfileItemLeagueViewTest() { Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources"); }
    ~ProfileItemLeagueViewTest() override {
        // Loaded resources are dropped before the root is reset, so nothing from this fixture
        // carries over into the next test.
        Engine::Resources::UnloadAll();
        Engine::Resources::SetRoot({});
    }
    void SetUp() override { view = &AddProfileItemLeagueView(Engine::CreateUIObject("Row")); }
    void Show(std::int32_t league, std::int32_t stage) {
        ShortProfileModel row;
        row.LeagueNumber = league;
        row.LeagueStageId = stage;
        view->SetData(row);
    }
    // The returned text belongs to the emblem, so an assertion reads its current state.
    Engine::Text& Rank() const { return *view->_leagueIcon->_rankDisplay; }
};

TEST_F(ProfileItemLeagueViewTest, TheRowsLeagueAndStageGoToTheEmblemAndThePlaceShowsOnlyInTheLegendaryLeague) {
    ASSERT_TRUE(view->_leagueIcon);
    Show(1, 1);
    EXPECT_EQ(view->_leagueIcon->StageID, 1);
    view->SetTopRank(4);
    EXPECT_FALSE(Rank().gameObject().activeSelf()) << "no place outside the legendary league";

    // League 10 is the one where the place may show; league 1 above hides it even with a rank set.
    Show(10, 0);
    struct Case {
        std::int32_t Rank;
        std::string Shown;
    };
    // Ranks count from zero and are shown from one, so 4 reads "5" and 0 reads "1". The negative
    // rank -1 reads as a dash.
    for (const Case& c : std::vector<Case>{{4, "5"}, {0, "1"}, {-1, "-"}}) {
        view->SetTopRank(c.Rank);
        EXPECT_TRUE(Rank().gameObject().activeSelf()) << c.Rank;
        EXPECT_EQ(Rank().text(), c.Shown) << c.Rank;
    }
}

} // namespace
} // namespace VT::MainMenuClasses::View::ProfileWindowClasses
