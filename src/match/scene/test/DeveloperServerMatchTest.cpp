// The dedicated server's developer switches for a short match with one person: bots only once the person is in,
// and the fight cut to the length asked for.
#include "match/scene/DeveloperServerMatch.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "testing/match/scene/SceneMatch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace VT {
namespace {

// Sets one environment setting for the scope, then removes it.
struct DeveloperSetting {
    DeveloperSetting(const char* name, const char* value) : Name(name) { ::setenv(name, value, 1); }
    ~DeveloperSetting() { ::unsetenv(Name); }
    // A copy's destructor would unset the variable while the first object is still in scope, so
    // copying is ruled out.
    DeveloperSetting(const DeveloperSetting&) = delete;
    DeveloperSetting& operator=(const DeveloperSetting&) = delete;
    // Only the pointer is kept, so the name must outlive this object; the destructor still reads
    // it.
    const char* Name;
};

TEST(DeveloperServerMatch, TheFightsLengthIsTakenOnlyAsAPositiveNumberOfSeconds) {
    struct Case {
        const char* Text;
        std::optional<float> Seconds;
    };
    for (const Case& item : {Case{"30", 30.0F}, Case{"2.5", 2.5F}, Case{"0", std::nullopt}, Case{"-4", std::nullopt},
                             Case{"ten", std::nullopt}, Case{"12s", std::nullopt}, Case{"", std::nullopt}}) {
        // Lives for one pass of the loop, so no case sees the text of the one before it.
        DeveloperSetting setting(MatchScene::DeveloperServerMatch::MatchSecondsSetting, item.Text);
        // Two modes with different lengths show that an accepted value reaches both entries and a
        // refused one leaves each its own: "2.5" turns 240 and 180 into 2.5, while "12s" keeps 240
        // and 180.
        std::vector<MatchScene::ModeEntry> modes(2);
        modes[0].Game = 240;
        modes[1].Game = 180;
        MatchScene::DeveloperServerMatch::ApplyMatchSeconds(modes);
        EXPECT_EQ(MatchScene::DeveloperServerMatch::MatchSeconds(), item.Seconds) << item.Text;
        EXPECT_EQ(modes[0].Game, item.Seconds.value_or(240.0F)) << item.Text;
        EXPECT_EQ(modes[1].Game, item.Seconds.value_or(180.0F)) << item.Text;
    }
}

struct DeveloperServerMatchScene : ::testing::Test, SceneMatchTest::SceneMatch {};

TEST_F(DeveloperServerMatchScene, BotsFillTheArenaOnlyOnceThePersonIsInAndTheShortFightEndsTheMatch) {
    // Both settings are in place before the server starts and stay until the test ends.
    DeveloperSetting bots(MatchScene::DeveloperServerMatch::FillBotsSetting, "1");
    DeveloperSetting seconds(MatchScene::DeveloperServerMatch::MatchSecondsSetting, "5");
    SceneMatchTest::ScenePeer& server = Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9240"});
    ASSERT_TRUE(server.Started);
    // The session is looked up inside the server's world. Without one the result is -1, so a
    // missing session can't pass for an empty one in the check for 0.
    const auto known = [&server] {
        return server.World->Run([] {
            GameSession* session = GameSession::Instance();
            return session ? static_cast<int>(session->GetKnownPlayers().size()) : -1;
        });
    };
    // At 0.1 s a frame this is 5 s, as long as the whole fight asked for, and the match must still
    // not have begun.
    Step(50);
    EXPECT_EQ(known(), 0) << "no bots while nobody is there";
    EXPECT_EQ(StateOn(server), GameSessionState::Created);

    // The port must be the one given to the server after "-p".
    SceneMatchTest::ScenePeer& client = Client("u1", 9240);
    ASSERT_TRUE(client.Started);
    ASSERT_TRUE(StepUntil([&] { return StateOn(server) == GameSessionState::InProgress; }, 600));
    // Read from the session, not written as a number; the count compared with it includes the
    // person as well as the bots.
    const int maximum = server.World->Run([] { return GameSession::Instance()->MaximumPlayerCount(); });
    EXPECT_EQ(known(), maximum) << "the bots fill every other place";
    EXPECT_EQ(server.World->Run([] { return GameSession::Instance()->FullGameDuration.Get(); }), 5.0F);
    // 5 s of fight at 0.1 s a frame, and the finish after it.
    ASSERT_TRUE(StepUntil([&] { return StateOn(server) >= GameSessionState::PreFinished; }, 80));
    EXPECT_TRUE(client.World->Run([] { return Player::My() != nullptr; }));
}

} // namespace
} // namespace VT
