// testbackend [--castore PATH] [--returning-device ID]: serves the test backend on 127.0.0.1 until SIGINT or
// SIGTERM, printing the address; with --castore, writes the root store that trusts it to PATH; with
// --returning-device, the device of that identifier signs in as the demo player, past the tutorial's start.
#include "testbackend/AccountRoutes.h"
#include "testbackend/ChatRoutes.h"
#include "testbackend/ClanRoutes.h"
#include "testbackend/EnvironmentRoutes.h"
#include "testbackend/FeedRoutes.h"
#include "testbackend/FriendRoutes.h"
#include "testbackend/IapRoutes.h"
#include "testbackend/InboxRoutes.h"
#include "testbackend/MatchmakerRoutes.h"
#include "testbackend/OfferRoutes.h"
#include "testbackend/PlayerSockets.h"
#include "testbackend/ProfileRoutes.h"
#include "testbackend/SquadRoutes.h"
#include "testbackend/StartupRoutes.h"
#include "testbackend/TestBackend.h"
#include "testbackend/UdpEchoPeer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

int main(int argc, char** argv) {
    std::string storePath;
    std::string returningDevice;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--castore" && i + 1 < argc) {
            storePath = argv[++i];
        } else if (arg == "--returning-device" && i + 1 < argc) {
            returningDevice = argv[++i];
        } else {
            std::fprintf(stderr, "Usage: testbackend [--castore PATH] [--returning-device ID]\n");
            return 2;
        }
    }

    // Blocked before the I/O thread starts, so only sigwait below receives them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    VT::TestBackend backend;
    if (!backend.Start()) {
        return 1;
    }
    // The demo player's profile: saved under commit numbers from an empty document.
    VT::ProfileRoutes profiles(backend, "demo-player");
    // Sign-in and registration: a new device registers as the demo player.
    VT::AccountRoutes accounts(backend, profiles);
    if (!returningDevice.empty()) {
        profiles.SetDocument(R"({"UserId": "demo-player", "Nickname": "Demo", "Tutorial_Big_State": 3})", 1);
        accounts.AddKnownToken("Device", returningDevice);
    }
    if (!storePath.empty() && !backend.WriteCaStore(storePath)) {
        std::fprintf(stderr, "testbackend: cannot write the root store to %s\n", storePath.c_str());
        return 1;
    }
    // The environment probes' routes, and their match nodes' echo peer on the backend's address.
    VT::EnvironmentRoutes environment(backend);
    VT::UdpEchoPeer echo;
    if (!echo.Start({"127.0.0.1"}, 20007) && !echo.Start()) {
        return 1;
    }
    // In a region the built-in game data names, so the client's latency probe finds it.
    environment.SetNodes({{"127.0.0.1", "eu-central-1"}});
    // The start-up's geo-location, configuration documents and found match.
    VT::StartupRoutes startup(backend);
    // An empty inbox, chats and clans to join, the feeds, and receipts for the store.
    VT::PlayerSockets sockets(backend);
    // The demo player has no friends yet; statuses go to whoever subscribes to them.
    VT::FriendRoutes friends(backend, &sockets);
    VT::InboxRoutes inbox(backend, sockets);
    VT::ChatRoutes chats(backend, sockets);
    VT::ClanRoutes clans(backend, sockets, chats);
    // Searches and squads, each squad with its chat; searches wait, since nothing places them here.
    VT::MatchmakerRoutes matchmaker(backend);
    // Match servers started with the same key hand in their results here.
    if (const char* key = std::getenv("VT_SERVER_KEY"); key && *key) {
        matchmaker.AcceptServerResults(key);
    }
    VT::SquadRoutes squads(backend, matchmaker, &chats);
    VT::FeedRoutes feed(backend);
    VT::IapRoutes receipts(backend);
    // The season running now (from a day ago for thirty days), which the start-up records in the profile.
    VT::OfferRoutes offers(backend);
    const std::time_t now = std::time(nullptr);
    offers.SetEvents(R"([{"id": "1", "enabled": true, "start": ")" + std::to_string(now - 86400) + R"(", "end": ")" +
                     std::to_string(now + 30 * 86400) +
                     R"(", "content": {"type": "GameEvent", "payload": {"seasonId": "02", "nextSeasonId": "02"}}}])");
    std::printf("testbackend: listening on %s\n", backend.BaseUrl().c_str());
    std::printf("testbackend: UDP echo on 127.0.0.1:%u\n", static_cast<unsigned>(echo.Port()));
    if (!storePath.empty()) {
        std::printf("testbackend: root store written to %s\n", storePath.c_str());
    }
    std::fflush(stdout);

    int received = 0;
    sigwait(&signals, &received);
    echo.Stop();
    backend.Stop();
    std::printf("testbackend: stopped after %zu requests\n", backend.RequestCount());
    return 0;
}
