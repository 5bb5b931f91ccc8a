/*
 * Starts the whole client against a test matchmaker that holds one unprocessed report and checks
 * that the report moves two daily quests exactly once. SetUp writes the quest data and then
 * installs the client; the test stores the profile, adds the report and creates the first scene,
 * in that order, so the start-up check finds both. Progress is read back twice, from the stored
 * document through StoredProgress and from the live profile, and the two must agree.
 */
#include "menu/match/MatchReportProcessor.h"
#include "profile/model/DailyQuestModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "testbackend/MatchmakerRoutes.h"
#include "testing/client/ClientStartupFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

// The client as its executable starts it, against the test backend with a matchmaker that holds a finished
// match's report the client has not processed yet.
struct MatchReportQuestsStartupTest : Testing::ClientStartupFixture {
    MatchReportQuestsStartupTest() : ClientStartupFixture("player-1", 0.02) {}
    std::unique_ptr<MatchmakerRoutes> matchmaker;

    void SetUp() override {
        ClientStartupFixture::SetUp();
        matchmaker = std::make_unique<MatchmakerRoutes>(backend);
        WriteAsset("DataContainers/Server/DailyQuests/Difficulties/easy", "DailyQuestDifficultyServerData",
                   R"("Id": "easy", "Difficulty": 1)");
        for (const char* trigger : {"PLAY_FFA", "TOP1_FFA"}) {
            WriteAsset(std::string("DataContainers/Server/DailyQuests/Quests/") + trigger, "DailyQuestServerData",
                       R"("Id": ")" + std::string(trigger) + R"(", "Type": 2, "TriggerName": ")" + trigger +
                           R"(", "Easy": [5])");
        }
        // Runs after the difficulty and quest records are written, so the installed client has
        // them from its first load.
        Install();
    }

    // The stored quests' progress by GUID.
    std::map<std::string, int> StoredProgress() const {
        // Both spellings of the keys are accepted, lower case first. A quest without any progress
        // gives -1, which matches no expected value, and a stored value that is no array gives an
        // empty map.
        std::map<std::string, int> progress;
        const nlohmann::json quests = Stored("CurrentDailyQuestList");
        for (const auto& quest : quests.is_array() ? quests : nlohmann::json::array()) {
            progress[quest.value("guid", quest.value("GUID", std::string()))] =
                quest.value("progress", quest.value("Progress", -1));
        }
        return progress;
    }
};

TEST_F(MatchReportQuestsStartupTest, AStoredFirstPlaceReportMovesItsQuestsOnceAndIsMarkedProcessed) {
    profiles->SetDocument(
        R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3,)"
        R"( "DailyQuestsGetDateTime": "2026-01-01T00:00:00.000Z", "CurrentDailyQuestList": [)"
        R"({"GUID": "q-play", "Id": "PLAY_FFA", "DifficultyId": "easy", "Progress": 1, "Recieved": true},)"
        R"({"GUID": "q-top", "Id": "TOP1_FFA", "DifficultyId": "easy", "Progress": 0, "Recieved": true}]})",
        3);
    // The empty processedPlayers list leaves the report open for player-1, and place 0 is the
    // first place, so both the play quest and the top quest should move.
    matchmaker->AddReport("r-1", R"({"id":"r-1","matchId":"m-1","type":"FFA","map":"map_01","succeeded":true,)"
                                 R"("processedPlayers":[],"players":[{"playerId":"player-1","place":0,)"
                                 R"("ratingChange":12,"stat":{"isAlive":true,"kills":3,"gold":40}}]})");
    Consent();
    CreateClientFirstScene();
    ASSERT_TRUE(Until(InTheMainMenu)) << "the start-up did not reach the main menu";
    ASSERT_TRUE(Until([] {
        const MainMenu::MatchReportProcessor* reports = MainMenu::MatchReportProcessor::Instance();
        return reports && reports->HasChecked();
    })) << "the match reports' check never ended";
    EXPECT_EQ(matchmaker->ProcessedReports(), std::vector<std::string>{"r-1"});

    const std::map<std::string, int> moved = {{"q-play", 2}, {"q-top", 1}};
    ASSERT_TRUE(Until([&] { return StoredProgress() == moved; }, 20)) << profiles->Member("CurrentDailyQuestList");
    // Five more seconds give a repeated application time to show: counted twice, q-play would go
    // from 1 to 3 instead of 2.
    Play(5);
    EXPECT_EQ(StoredProgress(), moved) << "once";
    std::map<std::string, int> held;
    for (const auto& quest : Profile::Instance()->CurrentProfile()->CurrentDailyQuestList().Value()) {
        held[quest->GUID] = quest->Progress().Value();
    }
    EXPECT_EQ(held, moved);
}

} // namespace
} // namespace VT
