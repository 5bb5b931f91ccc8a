// A match that ends while the closing zone moves, over the simulated network with a mobile link's latency: the
// server's zone freezes where it stands and each client's where its own run of the zone stood when it saw the
// end. What the server alone sets must still reach every client, and the end check must still tell a client's
// copy that lost it.
#include "testing/match/scene/SceneMatch.h"

#include "testing/match/scene/NetworkedState.h"

#include "engine/core/Object.h"
#include "match/arena/BaseLava.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace VT {
namespace {

using SceneMatchTest::Differences;
using SceneMatchTest::NetworkedState;
using SceneMatchTest::NetworkedStates;
using SceneMatchTest::SceneMatch;
using SceneMatchTest::ScenePeer;

constexpr int ZoneEndPort = 9430;

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

TEST(ZoneAtMatchEndSceneTest, EachClientEndsWithTheServersStateWhereverTheZoneFroze) {
    struct Case {
        const char* name;
        // Frames of 0.1 s from the first ring's fall to the match's end; the zone takes 8 s to its next height.
        int framesToEnd;
        // Whether the server's zone stands mid-move at the end, and whether the client's has arrived.
        bool inMotion;
        bool clientArrived;
        // A client's copy of the zone that lost a change of the server's, which the end check must tell.
        void (*lose)(BaseLava&);
    };
    const std::vector<Case> cases = {
        {"early in the move", 25, true, false, [](BaseLava& zone) { zone._syncTimer = zone._syncTimer - 1.0F; }},
        {"just short of the height, which the client's run reaches first", 79, true, true,
         [](BaseLava& zone) { zone._reachedTargetPosition = false; }},
        {"at rest at the height", 90, false, true,
         [](BaseLava& zone) { zone._syncPosition = zone._syncPosition - 0.1F; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneMatch match;
        match.SetSimulation({.Latency = 0.15, .Jitter = 0.03}, 7);
        ScenePeer& server =
            match.Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", std::to_string(ZoneEndPort)},
                         SceneMatch::Network::Simulated);
        ASSERT_TRUE(server.Started);
        ScenePeer& client = match.Client("u1", ZoneEndPort, SceneMatch::Network::Simulated);
        ASSERT_TRUE(client.Started);
        ASSERT_TRUE(match.StepUntil([&] { return client.World->Run([] { return Player::My() != nullptr; }); }, 600));
        ASSERT_TRUE(match.StartWithBots(server, 5));
        server.World->Run([] { RingHexSystemModel::Instance()->ForceSetGround(0); });
        match.Step(c.framesToEnd);
        server.World->Run([] { Engine::Object::FindObjectOfType<PlayerController>()->ForceEndGameOnServer(); });
        ASSERT_TRUE(match.StepUntil([&] { return SceneMatch::StateOn(server) == GameSessionState::Finished; }, 100));
        server.World->Run(SceneMatchTest::HoldServerStill);
        ASSERT_TRUE(match.StepUntil([&] { return SceneMatch::StateOn(client) == GameSessionState::Finished; }, 100));
        // The last changes through.
        match.Step(20);

        const std::set<std::uint32_t> zonesInMotion = server.World->Run(SceneMatchTest::ZonesInMotion);
        EXPECT_EQ(zonesInMotion.size(), c.inMotion ? 1U : 0U);
        EXPECT_EQ(
            client.World->Run([] { return Engine::Object::FindObjectOfType<BaseLava>()->ReachedTargetPosition(); }),
            c.clientArrived);
        // The zone's object alone: the capture points, say, still move on the held server.
        const std::uint32_t zoneId =
            server.World->Run([] { return Engine::Object::FindObjectOfType<BaseLava>()->netId(); });
        const auto stateOn = [&](ScenePeer& peer) {
            return peer.World->Run([&] {
                NetworkedStates all = NetworkedState(zonesInMotion);
                NetworkedStates zone;
                if (const auto found = all.find(zoneId); found != all.end()) {
                    zone.insert(*found);
                }
                return zone;
            });
        };
        const NetworkedStates expected = stateOn(server);
        EXPECT_EQ(Lines(Differences(client.Name, expected, stateOn(client))), "");

        client.World->Run([&] { c.lose(*Engine::Object::FindObjectOfType<BaseLava>()); });
        const std::vector<std::string> lost = Differences(client.Name, expected, stateOn(client));
        ASSERT_EQ(lost.size(), 1U) << Lines(lost);
        EXPECT_NE(lost.front().find("VerticalLava"), std::string::npos) << lost.front();
    }
}

} // namespace
} // namespace VT
