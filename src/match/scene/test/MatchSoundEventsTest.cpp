// The match's events a client plays by path come with the scene's sound table: a client of the battle scene
// finds each of them (the lobby's countdown and start, the dash's impact, the duel's banner and amulets).
#include "testing/match/scene/SceneMatch.h"

#include "engine/audio/AudioSystem.h"
#include "match/session/Player.h"

#include <gtest/gtest.h>

namespace VT {
namespace {

TEST(MatchSoundEventsTest, AClientFindsTheLobbysTheDashsAndTheDuelsEvents) {
    SceneMatchTest::SceneMatch match;
    SceneMatchTest::ScenePeer& server = match.Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9483"});
    SceneMatchTest::ScenePeer& client = match.Client("u1", 9483);
    ASSERT_TRUE(server.Started && client.Started);
    ASSERT_TRUE(match.StepUntil([&] { return client.World->Run([] { return Player::My() != nullptr; }); }, 1200));
    client.World->Run([] {
        for (const char* path :
             {"event:/PLAYER/hud/countdown", "event:/PLAYER/hud/battle_begin", "event:/PLAYER/ability/dash/dash_impact",
              "event:/PLAYER/hud/interface_banner_duel_app", "event:/SOUND/progress/get_amulet",
              "event:/SOUND/progress/count_amulet"}) {
            EXPECT_TRUE(Engine::AudioSystem::HasEvent(path)) << path;
        }
    });
}

} // namespace
} // namespace VT
