// testbackend [--castore PATH] [--returning-device ID]... [--match-server 127.0.0.1:PORT [--match-map MAP]
//             [--match-players N]]:
// serves the test backend on 127.0.0.1 until SIGINT or SIGTERM, printing the address; with --castore, writes
// the root store that trusts it to PATH; with --returning-device, the device of that identifier signs in as the
// demo player, past the tutorial's start, and each further one given signs in as a player of its own
// ("player-2" on) past it too; a new device registers as a player of its own (the first as the demo player
// when no device was given); with --match-server, every search is placed, a moment after it starts (or, with
// --match-players, a moment after N searches wait), on the dedicated server at that port of this machine (its map
// MAP, "mystic_forrest_ready" by default). It pings every push socket every 5 s. On stopping it prints the TLS
// handshakes (connections) and requests it took, and each player's stored rating, gold, keys and last processed
// report, and its tutorial's big state and step.
#include "testbackend/AccountRoutes.h"
#include "testbackend/BanRoutes.h"
#include "testbackend/ChatRoutes.h"
#include "testbackend/ClanRoutes.h"
#include "testbackend/CollectorRoutes.h"
#include "testbackend/EnvironmentRoutes.h"
#include "testbackend/FeedRoutes.h"
#include "testbackend/FriendRoutes.h"
#include "testbackend/IapRoutes.h"
#include "testbackend/InboxRoutes.h"
#include "testbackend/MatchmakerRoutes.h"
#include "testbackend/NewPlayerRoutes.h"
#include "testbackend/OfferRoutes.h"
#include "testbackend/PlayerSockets.h"
#include "testbackend/ProfileRoutes.h"
#include "testbackend/SquadRoutes.h"
#include "testbackend/StartupRoutes.h"
#include "testbackend/TestBackend.h"
#include "testbackend/UdpEchoPeer.h"

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// A match server of this machine, "127.0.0.1:PORT": the backend places searches only on loopback.
std::optional<VT::MatchmakerRoutes::Placement> ParseMatchServer(const std::string& text) {
    const std::string host = "127.0.0.1:";
    if (text.rfind(host, 0) != 0 || text.size() == host.size() || text.size() > host.size() + 5) {
        return std::nullopt;
    }
    int port = 0;
    for (char digit : text.substr(host.size())) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        port = port * 10 + (digit - '0');
    }
    if (port < 1 || port > 65535) {
        return std::nullopt;
    }
    VT::MatchmakerRoutes::Placement placement;
    placement.Port = port;
    placement.Map = "mystic_forrest_ready";
    return placement;
}

// Places the waiting searches on the one match server, a moment after there are enough of them (the clients have
// then had the search's answer and its start push): as many as players, or any number when that is 0, as a
// matchmaker fills a room or gives up waiting. Until stopped.
class SearchPlacer {
public:
    SearchPlacer(VT::MatchmakerRoutes& matchmaker, VT::MatchmakerRoutes::Placement placement, std::size_t players)
        : _thread([this, &matchmaker, placement, players] {
              std::unique_lock lock(_lock);
              std::optional<std::chrono::steady_clock::time_point> seen;
              while (!_stopping) {
                  _wake.wait_for(lock, std::chrono::milliseconds(100));
                  const std::size_t waiting = matchmaker.WaitingCount();
                  if (waiting == 0 || waiting < players) {
                      seen.reset();
                  } else if (!seen) {
                      seen = std::chrono::steady_clock::now();
                  } else if (std::chrono::steady_clock::now() - *seen >= std::chrono::seconds(1)) {
                      const std::string match = matchmaker.Place(placement);
                      std::printf("testbackend: placed %s on 127.0.0.1:%d\n", match.c_str(),
                                  static_cast<int>(placement.Port));
                      std::fflush(stdout);
                      seen.reset();
                  }
              }
          }) {}
    ~SearchPlacer() {
        {
            std::lock_guard lock(_lock);
            _stopping = true;
        }
        _wake.notify_all();
        _thread.join();
    }
    SearchPlacer(const SearchPlacer&) = delete;
    SearchPlacer& operator=(const SearchPlacer&) = delete;

private:
    std::mutex _lock;
    std::condition_variable _wake;
    bool _stopping = false;
    std::thread _thread;
};

} // namespace

int main(int argc, char** argv) {
    std::string storePath;
    std::vector<std::string> returningDevices;
    std::optional<VT::MatchmakerRoutes::Placement> matchServer;
    std::string matchMap;
    std::size_t matchPlayers = 0;
    bool usage = false;
    for (int i = 1; i < argc && !usage; ++i) {
        std::string arg = argv[i];
        if (arg == "--castore" && i + 1 < argc) {
            storePath = argv[++i];
        } else if (arg == "--returning-device" && i + 1 < argc) {
            returningDevices.emplace_back(argv[++i]);
        } else if (arg == "--match-server" && i + 1 < argc) {
            matchServer = ParseMatchServer(argv[++i]);
            usage = !matchServer;
        } else if (arg == "--match-map" && i + 1 < argc) {
            matchMap = argv[++i];
        } else if (arg == "--match-players" && i + 1 < argc) {
            const std::string count = argv[++i];
            const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), matchPlayers);
            usage = error != std::errc() || end != count.data() + count.size() || matchPlayers == 0;
        } else {
            usage = true;
        }
    }
    if (usage || ((!matchMap.empty() || matchPlayers != 0) && !matchServer)) {
        std::fprintf(stderr, "Usage: testbackend [--castore PATH] [--returning-device ID]... "
                             "[--match-server 127.0.0.1:PORT [--match-map MAP] [--match-players N]]\n");
        return 2;
    }
    if (matchServer && !matchMap.empty()) {
        matchServer->Map = matchMap;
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
    // Sign-in and registration: the first new device registers as the demo player, every later one as a player of
    // its own.
    VT::AccountRoutes accounts(backend, profiles);
    VT::NewPlayerRoutes players(backend, accounts);
    // Past the tutorial, a player owns the cards of the deck the client fills in for one without decks.
    const auto pastTutorial = [](VT::ProfileRoutes& player, const std::string& nickname) {
        player.SetDocument(
            R"({"UserId": ")" + player.UserId() + R"(", "Nickname": ")" + nickname +
                R"(", "Tutorial_Big_State": 3, "CardsIds": [)"
                R"({"Id": "200002", "Level": 0, "Count": 1}, {"Id": "200026", "Level": 0, "Count": 1},)"
                R"( {"Id": "200003", "Level": 0, "Count": 1}, {"Id": "200017", "Level": 0, "Count": 1},)"
                R"( {"Id": "200011", "Level": 0, "Count": 1}, {"Id": "200009", "Level": 0, "Count": 1}]})",
            1);
    };
    for (std::size_t i = 0; i < returningDevices.size(); ++i) {
        if (i == 0) {
            accounts.AddKnownToken("Device", returningDevices[i]);
            pastTutorial(profiles, "Demo");
        } else {
            pastTutorial(players.AddReturningDevice(returningDevices[i]), "Demo " + std::to_string(i + 1));
        }
    }
    // The ban history, empty: nobody is banned in the demo. After the profile routes, whose bans it enforces.
    VT::BanRoutes bans(backend);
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
    // A post shows its poster's own name and avatar.
    chats.SetSenders([&profiles, &players](const std::string& userId) {
        if (userId == profiles.UserId()) {
            return VT::ChatRoutes::FromProfile(profiles);
        }
        const VT::ProfileRoutes* player = players.Profiles(userId);
        return player ? VT::ChatRoutes::FromProfile(*player) : VT::ChatRoutes::Sender{};
    });
    VT::ClanRoutes clans(backend, sockets, chats);
    clans.LeaveHelpIn(inbox);
    // Searches and squads, each squad with its chat; searches wait, since nothing places them here.
    VT::MatchmakerRoutes matchmaker(backend);
    // Match servers started with the same key hand in their results here.
    if (const char* key = std::getenv("VT_SERVER_KEY"); key && *key) {
        matchmaker.AcceptServerResults(key);
    }
    std::optional<SearchPlacer> placer;
    if (matchServer) {
        placer.emplace(matchmaker, *matchServer, matchPlayers);
    }
    VT::SquadRoutes squads(backend, matchmaker, &chats);
    squads.SetTeamBattleUnlocked([&profiles, &players](const std::string& userId) {
        if (userId == profiles.UserId()) {
            return VT::SquadRoutes::TeamBattleUnlocked(profiles);
        }
        const VT::ProfileRoutes* player = players.Profiles(userId);
        return player && VT::SquadRoutes::TeamBattleUnlocked(*player);
    });
    VT::FeedRoutes feed(backend);
    // Each returning player holds its rating (0) on the global board, as one who has played before: the rewards
    // window asks for the player's place there after every match, and a player without a score there has none.
    if (!returningDevices.empty()) {
        feed.SetScore("global", profiles.UserId(), "", 0);
    }
    for (const std::string& id : players.UserIds()) {
        feed.SetScore("global", id, "", 0);
    }
    VT::IapRoutes receipts(backend);
    // The event collector of the client and of the match servers pointed here, and its analytics document.
    VT::CollectorRoutes collector(backend);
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
    placer.reset();
    echo.Stop();
    backend.Stop();
    const auto handshakes = backend.TlsHandshakes();
    std::printf("testbackend: TLS handshakes %llu (resumed %llu), requests %zu\n",
                static_cast<unsigned long long>(handshakes.All), static_cast<unsigned long long>(handshakes.Resumed),
                backend.RequestCount());
    const auto printStored = [](const VT::ProfileRoutes& player) {
        std::printf("testbackend: %s stored: rating %s, gold %s, keys %s, last processed report %s\n",
                    player.UserId().c_str(), player.Member("RealRating").c_str(), player.Member("Monet").c_str(),
                    player.Member("CurrentChestKeys").c_str(), player.Member("LastProcessedMatchReportId").c_str());
        std::printf("testbackend: %s tutorial: big state %s, step %s\n", player.UserId().c_str(),
                    player.Member("Tutorial_Big_State").c_str(), player.Member("UI_Tutorial_Step").c_str());
    };
    printStored(profiles);
    for (const std::string& id : players.UserIds()) {
        printStored(*players.Profiles(id));
    }
    std::string processed;
    for (const std::string& id : matchmaker.ProcessedReports()) {
        processed += " " + id;
    }
    std::printf("testbackend: analytics events collected: %zu\n", collector.Events().size());
    std::printf("testbackend: reports processed:%s; unprocessed: %zu\n",
                processed.empty() ? " none" : processed.c_str(), matchmaker.UnprocessedReports().size());
    std::printf("testbackend: stopped after %zu requests\n", backend.RequestCount());
    return 0;
}
