// The match's events played by path are registered where the scene builds what plays them: a client finds the
// lobby's, the dash's and the duel's in the scene's sound table, and every peer the sounds of the arena's lizard,
// which runs on each of them.
#include "testing/match/scene/SceneMatch.h"

#include "engine/audio/AudioSystem.h"
#include "match/session/Player.h"

#include <gtest/gtest.h>

#include <vector>

namespace VT {
namespace {

TEST(MatchSoundEventsTest, ThePeersFindTheEventsTheirSceneCanPlay) {
    SceneMatchTest::SceneMatch match;
    SceneMatchTest::ScenePeer& server = match.Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9483"});
    SceneMatchTest::ScenePeer& client = match.Client("u1", 9483);
    ASSERT_TRUE(server.Started && client.Started);
    ASSERT_TRUE(match.StepUntil([&] { return client.World->Run([] { return Player::My() != nullptr; }); }, 1200));
    const std::vector<const char*> lizard = {"event:/AMBIENT/objects/fire_lizard",
                                             "event:/AMBIENT/objects/fire_lizard_fly",
                                             "event:/AMBIENT/objects/fire_lizard_disapp"};
    std::vector<const char*> onClient = {"event:/PLAYER/hud/countdown",
                                         "event:/PLAYER/hud/battle_begin",
                                         "event:/PLAYER/ability/dash/dash_impact",
                                         "event:/PLAYER/hud/interface_banner_duel_app",
                                         "event:/SOUND/progress/get_amulet",
                                         "event:/SOUND/progress/count_amulet"};
    onClient.insert(onClient.end(), lizard.begin(), lizard.end());
    for (auto [peer, paths] : {std::pair{&server, lizard}, std::pair{&client, onClient}}) {
        SCOPED_TRACE(peer->Name);
        peer->World->Run([&paths = paths] {
            for (const char* path : paths) {
                EXPECT_TRUE(Engine::AudioSystem::HasEvent(path)) << path;
            }
        });
    }
}

} // namespace
} // namespace VT
