// A dedicated server and clients over real UDP on 127.0.0.1, through a relay that delays, jitters, reorders
// and loses like a mobile network. The sockets run in real time, so the frames are paced to it: between two
// frames the relay serves until the match's clock and the real one agree. Long runs take their length and
// client count from VT_LOSSY_MATCH_SECONDS and VT_LOSSY_MATCH_CLIENTS (scripts/lossy-match).
#include "testing/match/scene/SceneMatch.h"

#include "testing/match/scene/NetworkedState.h"

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkManager.h"
#include "engine/testing/LossyUdpRelay.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace VT {
namespace {

using SceneMatchTest::Differences;
using SceneMatchTest::HoldServerStill;
using SceneMatchTest::NetworkedState;
using SceneMatchTest::NetworkedStates;
using SceneMatchTest::SceneMatch;
using SceneMatchTest::ScenePeer;
using SceneMatchTest::ZonesInMotion;

int FromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    const int value = text ? std::atoi(text) : 0;
    return value > 0 ? value : fallback;
}

struct LossyUdpMatch : ::testing::Test, SceneMatch {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    Engine::Testing::LossyUdpRelay* relay = nullptr;
    // The match's log is kept here, off stderr: a failure prints its own lines and then the log's last ones,
    // so that a long CI log cut in the middle still shows why.
    Engine::LogCapture log;
    static constexpr std::size_t ShownLogLines = 60;

    LossyUdpMatch() { Engine::Log::SetStderrEnabled(false); }
    ~LossyUdpMatch() override { Engine::Log::SetStderrEnabled(true); }
    void TearDown() override {
        if (!HasFailure()) {
            return;
        }
        const std::vector<Engine::LogEntry> entries = log.Entries();
        const std::size_t from = entries.size() > ShownLogLines ? entries.size() - ShownLogLines : 0;
        std::cout << "The log's last " << entries.size() - from << " of " << entries.size() << " lines:\n";
        for (std::size_t i = from; i < entries.size(); ++i) {
            std::cout << "[" << Engine::ToString(entries[i].Level) << "] " << entries[i].Message << "\n";
        }
        std::cout << std::flush;
    }

    // One frame of every world, then the relay serves until real time has caught up with the match's.
    bool Paced(const std::function<bool()>& done, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            if (done()) {
                return true;
            }
            Step(1);
            const double due = Frames() * FrameSeconds;
            const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            relay->Serve(std::max(0.0, due - now));
        }
        return done();
    }
    static bool Connected(ScenePeer& client) {
        return client.World->Run([] {
            auto* manager = Engine::Object::FindObjectOfType<Engine::NetworkManager>();
            return manager && manager->IsClientConnected();
        });
    }
};

TEST_F(LossyUdpMatch, EveryClientBehindA150MsLinkLosingOneInTenStaysToTheEndAndEndsAsTheServer) {
    if (std::getenv("VT_LOSSY_MATCH_ALONE") == nullptr) {
        GTEST_SKIP() << "plays in real time: runs alone, as the CTest test LossyUdpMatch.alone";
    }
    const int seconds = FromEnvironment("VT_LOSSY_MATCH_SECONDS", 60);
    const int clientCount = FromEnvironment("VT_LOSSY_MATCH_CLIENTS", 4);
    const int port = FreeUdpPort();
    ASSERT_NE(port, 0);
    ScenePeer& server =
        Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", std::to_string(port)}, Network::Udp);
    ASSERT_TRUE(server.Started);
    Engine::Testing::LossyUdpRelay link(static_cast<std::uint16_t>(port), {0.1, 0.15, 0.03, 7});
    relay = &link;
    std::vector<ScenePeer*> clients;
    for (int i = 0; i < clientCount; ++i) {
        clients.push_back(&Client("u" + std::to_string(i + 1), link.Port(), Network::Udp));
        ASSERT_TRUE(clients.back()->Started);
    }
    const auto allJoined = [&] {
        for (ScenePeer* client : clients) {
            if (!client->World->Run([] { return Player::My() != nullptr; })) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(Paced(allJoined, 600)) << "not every client got its avatar in 60 s";
    // Bots fill the arena's six places.
    server.World->Run([clientCount] {
        GameSession* session = GameSession::Instance();
        for (int i = clientCount; i < 6; ++i) {
            session->SpawnBot(false, {}, Engine::Quaternion::identity, false);
        }
        session->IsForceStartGame = true;
    });
    ASSERT_TRUE(Paced([&] { return StateOn(server) == GameSessionState::InProgress; }, 600));

    // The fight, for the time asked or until the match ends by itself; nobody may drop out of it.
    std::vector<std::string> dropped;
    const auto watch = [&] {
        for (ScenePeer* client : clients) {
            if (!Connected(*client)) {
                dropped.push_back(client->Name + " at frame " + std::to_string(Frames()));
            }
        }
        return !dropped.empty() || StateOn(server) > GameSessionState::InProgress;
    };
    const int fightFrames = static_cast<int>(seconds / FrameSeconds);
    Paced(watch, fightFrames);
    ASSERT_TRUE(dropped.empty()) << dropped.front() << " (" << link.Dropped() << " datagrams lost of "
                                 << link.Dropped() + link.Forwarded() << ")";
    EXPECT_EQ(server.World->Run([] {
        return Engine::Object::FindObjectOfType<Engine::NetworkManager>()->server().Connections().size();
    }),
              static_cast<std::size_t>(clientCount));
    // Late, resent and reordered, an honest client's messages are never counted against it.
    const std::string faulted = server.World->Run([] {
        std::string text;
        for (const auto& connection :
             Engine::Object::FindObjectOfType<Engine::NetworkManager>()->server().Connections()) {
            for (std::size_t kind = 0; kind < Engine::NetworkFaultKinds; ++kind) {
                if (const auto count = connection->Faults(static_cast<Engine::NetworkFault>(kind)); count > 0) {
                    text += " connection " + std::to_string(connection->ConnectionId()) + ": " + std::to_string(count) +
                            " " + std::string(Engine::ToString(static_cast<Engine::NetworkFault>(kind)));
                }
            }
        }
        return text;
    });
    EXPECT_EQ(faulted, "");

    // The server ends the match and holds it at its end; once every client has seen it and the last resends
    // are through, each client's copy of every networked object holds exactly the server's state (of a zone
    // frozen mid-move, its stage, arrival and stage clock: see NetworkedState).
    server.World->Run([] {
        if (GameSession::Instance()->State.Get() == GameSessionState::InProgress) {
            Engine::Object::FindObjectOfType<PlayerController>()->ForceEndGameOnServer();
        }
    });
    // The server is held at Finished as soon as it gets there (a loaded machine may take the clients longer to
    // see it than the server's own way on to Ended and its closing of the connections).
    bool held = false;
    ASSERT_TRUE(Paced(
        [&] {
            if (!held && StateOn(server) == GameSessionState::Finished) {
                held = true;
                server.World->Run(HoldServerStill);
            }
            if (!held) {
                return false;
            }
            for (ScenePeer* client : clients) {
                if (StateOn(*client) != GameSessionState::Finished) {
                    return false;
                }
            }
            return true;
        },
        300))
        << "server " << static_cast<int>(StateOn(server)) << (held ? ", held at Finished" : ", never held");
    // A last change may still be on its way (resent after a loss): give the link time to deliver it. Timed
    // state (a shield's decay, a pick-up's countdown) still moves on the held server, so each frame's clients
    // are held to that frame's server.
    const std::set<std::uint32_t> zonesInMotion = server.World->Run(ZonesInMotion);
    const auto stateOn = [&](ScenePeer& peer) {
        return peer.World->Run([&] { return NetworkedState(zonesInMotion); });
    };
    NetworkedStates expected = stateOn(server);
    Paced(
        [&] {
            expected = stateOn(server);
            for (ScenePeer* client : clients) {
                if (!Differences(client->Name, expected, stateOn(*client)).empty()) {
                    return false;
                }
            }
            return true;
        },
        // A reliable message lost several times in a row waits out its resend back-off: up to 30 s.
        300);
    for (ScenePeer* client : clients) {
        EXPECT_TRUE(Connected(*client)) << client->Name;
        for (const std::string& difference : Differences(client->Name, expected, stateOn(*client))) {
            ADD_FAILURE() << difference;
        }
    }
}

} // namespace
} // namespace VT
