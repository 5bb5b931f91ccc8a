#include "analytics/telemetry/ServerTelemetry.h"

#include "analytics/hub/Analytics.h"
#include "analytics/hub/KStatsClient.h"
#include "analytics/telemetry/AnalyticsPlayerReportSender.h"
#include "backend/client/RootCertificatesLoader.h"
#include "data/balance/BalanceRecords.h"
#include "data/balance/BalanceRegistryData.h"
#include "engine/resources/Paths.h"
#include "testbackend/CollectorRoutes.h"
#include "testbackend/TestBackend.h"
#include "testing/TempDir.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerAttackBehaviour.h"
#include "match/session/SessionServices.h"
#include "testing/match/scene/DeckBackend.h"
#include "testing/match/scene/SceneMatch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace VT {
namespace {

using SceneMatchTest::SceneMatch;
using SceneMatchTest::ScenePeer;

// The keys the event's caller gives, in their order; the hub's own follow them.
std::vector<std::string> FirstKeys(const CollectorRoutes::Event& event, std::size_t count) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < count && i < event.Data.size(); ++i) {
        keys.push_back(event.Data[i].first);
    }
    return keys;
}

const std::vector<std::string> MatchInfoKeys = {
    "match_id",      "version",        "region",          "ip_address", "match_type",   "forced_bot_match",
    "map_id",        "start_time",     "match_duration",  "firstblood_time", "avg_rating", "players_count"};

const std::vector<std::string> MatchReportKeys = {
    "result",       "mmr_change",     "mmr_value",        "lifetime",        "active_time",     "user_id",
    "kills",        "assists",        "firstblood",       "rune",            "manasphere",      "manaregen_sphere",
    "used_mana",    "dmg_dealt",      "dmg_dealt_full",   "dmg_received",    "dmg_received_full", "dmg_zone",
    "dmg_zone_full", "dmg_blocked",   "heal",             "rune_heal",       "spell_heal",      "mana_spent",
    "solo_rating",  "group_rating",   "balance_version",  "team",            "lives",           "hitpoint",
    "movement_speed", "user_level",   "players_count",    "ai_rating",       "forced_bot_match"};

// The dedicated server with the program's battle content, two clients and bots, against the test backend's
// collector on loopback.
struct ServerTelemetryTest : ::testing::Test {
    Engine::Testing::TempDir data;
    TestBackend backend;
    std::unique_ptr<CollectorRoutes> collector;
    std::unique_ptr<SceneMatch> match = std::make_unique<SceneMatch>();

    void SetUp() override {
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        ASSERT_TRUE(backend.Start());
        collector = std::make_unique<CollectorRoutes>(backend);
        DefaultRootStore()->LoadFromFile(backend.CaStore());
        setenv(kstats::KStats::HostSetting, backend.Host().c_str(), 1);
        match->SetServerContent(MatchTelemetry::BuildBattleScene);
    }
    void TearDown() override {
        match.reset();
        unsetenv(kstats::KStats::HostSetting);
        Engine::Paths::SetPersistentDataPath({});
    }

    // Frames until done() holds while the collector answers on its own thread.
    bool UntilCollected(const std::function<bool()>& done, int frames = 4000) {
        for (int i = 0; i < frames && !done(); ++i) {
            match->Step(1);
            std::this_thread::yield();
        }
        return done();
    }
};

TEST_F(ServerTelemetryTest, ABotMatchOnTheDedicatedServerSendsItsInfoItsPlayersReportsAndItsGameplay) {
    const int port = SceneMatch::FreeUdpPort();
    ScenePeer& server = match->Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", std::to_string(port)});
    ASSERT_TRUE(server.Started);
    // A match whose draw always sends its actions, the players' decks holding four cards.
    server.World->Run([] {
        MatchServices::Current().Backend = std::make_shared<SceneMatchTest::DeckBackend>(
            std::vector<std::string>{"200002", "200003", "200005", "200007"});
        for (auto& entry : *BalanceRegistryData::AnalyticParams()->_floatList) {
            if (entry.Key == "GameplayEventChance") {
                entry.Value = 1.0F;
            }
        }
    });
    ScenePeer& first = match->Client("u1", port);
    ScenePeer& second = match->Client("u2", port);
    ASSERT_TRUE(match->StepUntil(
        [&] {
            return first.World->Run([] { return Player::My() != nullptr; }) &&
                   second.World->Run([] { return Player::My() != nullptr; });
        },
        600));
    ASSERT_TRUE(match->StartWithBots(server, 3));
    // Each player's cards, as the server dealt them once the fight runs.
    match->StepUntil(
        [&] {
            return server.World->Run([] {
                const Player* avatar = SceneMatchTest::AvatarOf("u1");
                const auto* deck = avatar ? avatar->gameObject().GetComponent<Gameplay::Model::PlayerAttackBehaviour>()
                                          : nullptr;
                return deck && deck->CardsIds.Count() >= 4;
            });
        },
        400);
    const std::map<std::string, std::size_t> cards = server.World->Run([] {
        std::map<std::string, std::size_t> dealt;
        for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            const auto* deck = player->gameObject().GetComponent<Gameplay::Model::PlayerAttackBehaviour>();
            dealt[player->UserId()] = deck ? deck->CardsIds.Count() : 0;
        }
        return dealt;
    });
    ASSERT_TRUE(match->StepUntil([&] { return match->StateOn(server) == GameSessionState::Ended; }, 12000));
    ASSERT_TRUE(UntilCollected([&] {
        return !collector->EventsOfType("match_info").empty() && collector->EventsOfType("match_report").size() >= 5;
    }));
    EXPECT_EQ(collector->Refused(), 0U);

    const std::vector<CollectorRoutes::Event> infos = collector->EventsOfType("match_info");
    ASSERT_EQ(infos.size(), 1U);
    const CollectorRoutes::Event& info = infos.front();
    EXPECT_EQ(FirstKeys(info, MatchInfoKeys.size()), MatchInfoKeys);
    const std::string matchId = info.Value("match_id").value_or("");
    EXPECT_FALSE(matchId.empty());
    EXPECT_EQ(info.Value("players_count"), "5");
    EXPECT_EQ(info.Value("match_type"), "ffa");
    EXPECT_NE(info.Value("match_duration"), "0");

    const std::vector<CollectorRoutes::Event> reports = collector->EventsOfType("match_report");
    ASSERT_EQ(reports.size(), 5U) << "one per player of the session, bots included";
    std::set<std::string> users;
    int winners = 0;
    ASSERT_EQ(cards.at("u1"), 4U);
    for (const CollectorRoutes::Event& report : reports) {
        EXPECT_EQ(FirstKeys(report, MatchReportKeys.size()), MatchReportKeys);
        const std::string user = report.Value("user_id").value_or("");
        users.insert(user);
        ASSERT_TRUE(cards.contains(user)) << user;
        ASSERT_EQ(report.Data.size(), MatchReportKeys.size() + cards.at(user)) << "one key per card of " << user;
        for (std::size_t i = MatchReportKeys.size(); i < report.Data.size(); ++i) {
            EXPECT_EQ(report.Data[i].first, "spell_" + std::to_string(i - MatchReportKeys.size() + 1));
        }
        const std::string change = report.Value("mmr_change").value_or("");
        EXPECT_TRUE(change == "incr" || change == "decr" || change == "state") << change;
        winners += report.Value("result") == "1" ? 1 : 0;
    }
    EXPECT_EQ(users.size(), 5U);
    EXPECT_TRUE(users.contains("u1") && users.contains("u2"));
    EXPECT_EQ(winners, 1);

    ASSERT_TRUE(UntilCollected([&] {
        return !collector->EventsOfType("gameplay").empty() && !collector->EventsOfType("gameplay_points").empty();
    }));
    for (const CollectorRoutes::Event& action : collector->EventsOfType("gameplay")) {
        EXPECT_EQ(action.Value("match_id"), matchId) << "the actions name the match the info names";
        EXPECT_FALSE(action.Value("action_type").value_or("").empty());
    }
    const std::vector<CollectorRoutes::Event> points = collector->EventsOfType("gameplay_points");
    std::int64_t last = -1;
    for (const CollectorRoutes::Event& point : points) {
        EXPECT_EQ(point.Value("match_id"), matchId);
        const std::int64_t timer = std::stoll(point.Value("match_timer").value_or("0"));
        EXPECT_GT(timer, last) << "one every 5 s of the fight, in order";
        last = timer;
        EXPECT_EQ(point.Value("hp6"), "-1") << "five players leave the sixth's fields at -1";
    }
}

} // namespace
} // namespace VT
