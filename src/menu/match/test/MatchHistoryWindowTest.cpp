// The match history window on stored matches, headless: the fill, the team sides from the outcome, and a
// match without the local player.
#include "menu/match/MatchHistoryWindow.h"

#include "testing/MetaFixture.h"

#include "data/messages/MatchHistoryData.h"
#include "data/profile/ProfileData.h"
#include "data/records/GameModeType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransform.h"
#include "match/results/views/GameOverResultWindow.h"
#include "match/results/views/ResultDataViews.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace VT {
namespace {

// The presenter is built with a profile whose user id is "me", which is how the window tells the
// local player's line from the others. The raw pointer is owned by the canvas object it was added
// to.
struct MatchHistoryWindowTest : MetaTest::MetaFixture {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    MatchHistoryWindowPresenter* presenter = nullptr;

    MatchHistoryWindowTest() {
        DataContainers::ProfileData data;
        data.UserId = "me";
        auto profile = std::make_shared<ProfileModel>();
        profile->UpdateFrom(data);
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
        presenter = &MainMenu::AddMatchHistoryWindow(Engine::CreateUIObject("MenuCanvas"));
    }
    static std::shared_ptr<DataContainers::MatchHistoryData>
    Team(const std::vector<std::pair<std::string, int>>& places) {
        auto record = std::make_shared<DataContainers::MatchHistoryData>();
        record->GUID = "g";
        record->Type = GameModeType::ToServices(GameModeType::Team);
        // ResultData is optional and is created with the first player, so an empty list of places
        // would leave it unset rather than empty.
        for (const auto& [id, place] : places) {
            DataContainers::PlayerReportData report;
            report.PlayerId = id;
            report.Place = place;
            if (!record->ResultData) {
                record->ResultData.emplace();
            }
            record->ResultData->push_back(report);
        }
        return record;
    }
    MatchHistoryWindowView& View() const { return *presenter->gameObject().GetComponent<MatchHistoryWindowView>(); }
};

TEST_F(MatchHistoryWindowTest, ALostTeamMatchFillsTheTeamBarsWithTheLocalSideAsAlliesAndWithoutProfiles) {
    // The place doubles as the side: "a" at 0 won, while "me" and "b" at 1 lost together. The
    // expected tuples are user id, own team and the local player's team, so the last number is 1
    // on every line.
    presenter->SetData(Team({{"a", 0}, {"me", 1}, {"b", 1}}));
    EXPECT_TRUE(presenter->Opened());
    EXPECT_FALSE(View().Loading()) << "no profile service: the match shows without profiles";
    EXPECT_TRUE(View()._teamBattleContent->activeSelf());
    EXPECT_FALSE(View()._freeForAllContent->activeSelf());
    std::vector<std::tuple<std::string, int, int>> sides;
    for (const auto& bar : presenter->_teamBattlePlayerBars) {
        if (bar && bar->HasData()) {
            const auto line = bar->_dataView->Data();
            sides.emplace_back(line->UserId, line->TeamIndex, line->MyTeamIndex);
        }
    }
    EXPECT_EQ(sides, (std::vector<std::tuple<std::string, int, int>>{{"a", 0, 1}, {"me", 1, 1}, {"b", 1, 1}}));
    EXPECT_TRUE(presenter->_playerResultDataView->Data()->Me);

    // A smaller match on the same presenter: three bars were filled before and two must be now.
    // Visible content is counted, so a bar left over from the first match would make it three.
    presenter->SetData(Team({{"me", 0}, {"c", 1}}));
    int filled = 0;
    for (const auto& bar : presenter->_teamBattlePlayerBars) {
        filled += bar && bar->_content->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(filled, 2) << "a new match hides the bars of the last one first";
    presenter->HideWindow();
    EXPECT_FALSE(presenter->Opened());
}

TEST_F(MatchHistoryWindowTest, AMatchWithoutTheLocalPlayerStaysLoadingUntilClosed) {
    // The capture has to exist before SetData, which logs the error this test looks for.
    Engine::LogCapture log;
    presenter->SetData(Team({{"a", 0}, {"b", 1}}));
    EXPECT_TRUE(log.Contains("Cannot find a local player in the match result"));
    // Neither "a" nor "b" is the local player, so the fill stops and the loading state stays up.
    // Close must clear it, or the next opening would begin with it.
    EXPECT_TRUE(View().Loading());
    presenter->Close();
    EXPECT_FALSE(View().Loading());
}

} // namespace
} // namespace VT
