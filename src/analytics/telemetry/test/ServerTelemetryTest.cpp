/*
 * Runs the server's telemetry inside a real bot match and checks what it records and sends. The
 * fixture pairs a loopback collector with a SceneMatch whose server content is
 * MatchTelemetry::BuildBattleScene; StartBotMatch and StartFight bring in two clients and three
 * bots. A test then enters the server's world through World->Run and either lets the match play
 * out or calls the loggers' handlers directly. Results are read from the loggers' own rows, from
 * the action logger's reports, or from the events that reached the collector. Code that compares a
 * value before and after a call stays within one Run, or steps frames on purpose in between.
 */
#include "analytics/telemetry/ServerTelemetry.h"

#include "analytics/hub/Analytics.h"
#include "analytics/hub/KStatsClient.h"
#include "analytics/telemetry/AnalyticsPlayerReportSender.h"
#include "analytics/telemetry/GameplayActionLogger.h"
#include "analytics/telemetry/GameplayStats.h"
#include "analytics/telemetry/MatchInfoLogger.h"
#include "analytics/telemetry/PlayersInfoLogger.h"
#include "analytics/telemetry/TelemetryPlayers.h"
#include "core/lifetime/SyncListExtensions.h"
#include "core/util/IdHelper.h"
#include "data/balance/BalanceRecords.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/records/ArenaRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "match/arena/ManaSphereDropManager.h"
#include "match/arena/ManasphereModel.h"
#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/flow/chat/TauntsManager.h"
#include "match/session/GameSession.h"
#include "match/session/MatchEventRecords.h"
#include "match/session/Player.h"
#include "match/session/PlayerAttackBehaviour.h"
#include "match/session/PlayerPhysicsBehaviour.h"
#include "match/session/SessionServices.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilityModel.h"
#include "testbackend/CollectorRoutes.h"
#include "testing/analytics/LoopbackCollector.h"
#include "testing/match/scene/DeckBackend.h"
#include "testing/match/scene/SceneMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace VT {
namespace {

using SceneMatchTest::SceneMatch;
using SceneMatchTest::ScenePeer;

// The keys the event's caller gives, in their order; the hub's own follow them.
std::vector<std::string> FirstKeys(const CollectorRoutes::Event& event, std::size_t count) {
    std::vector<std::string> keys;
    // Stops at the shorter of the two lengths. An event with too few keys then gives a shorter
    // list, which differs from its table, instead of a read past the end.
    for (std::size_t i = 0; i < count && i < event.Data.size(); ++i) {
        keys.push_back(event.Data[i].first);
    }
    return keys;
}

// The order is part of the check, because FirstKeys compares by position: a key moved in the event
// has to move here too.
const std::vector<std::string> MatchInfoKeys = {"match_id",       "version",          "region",     "ip_address",
                                                "match_type",     "forced_bot_match", "map_id",     "start_time",
                                                "match_duration", "firstblood_time",  "avg_rating", "players_count"};

// The 35 keys each report has whatever the player holds. The keys spell_1, spell_2 and so on come
// after them, one per card, and are checked apart because their number differs from player to
// player.
const std::vector<std::string> MatchReportKeys = {"result",
                                                  "mmr_change",
                                                  "mmr_value",
                                                  "lifetime",
                                                  "active_time",
                                                  "user_id",
                                                  "kills",
                                                  "assists",
                                                  "firstblood",
                                                  "rune",
                                                  "manasphere",
                                                  "manaregen_sphere",
                                                  "used_mana",
                                                  "dmg_dealt",
                                                  "dmg_dealt_full",
                                                  "dmg_received",
                                                  "dmg_received_full",
                                                  "dmg_zone",
                                                  "dmg_zone_full",
                                                  "dmg_blocked",
                                                  "heal",
                                                  "rune_heal",
                                                  "spell_heal",
                                                  "mana_spent",
                                                  "solo_rating",
                                                  "group_rating",
                                                  "balance_version",
                                                  "team",
                                                  "lives",
                                                  "hitpoint",
                                                  "movement_speed",
                                                  "user_level",
                                                  "players_count",
                                                  "ai_rating",
                                                  "forced_bot_match"};

// Serves twice for each gameplay event: as the expected order through FirstKeys, and as the
// permitted keys in Unlisted.
const std::vector<std::string> GameplayKeys = {"match_id",
                                               "timestamp",
                                               "local_timestamp",
                                               "start_timestamp",
                                               "action_type",
                                               "user_id",
                                               "target_id",
                                               "spell",
                                               "value_full",
                                               "active_modifiers1",
                                               "active_modifiers2",
                                               "hp1",
                                               "hp2",
                                               "mp1",
                                               "mp2",
                                               "x1",
                                               "z1",
                                               "x2",
                                               "z2",
                                               "spell_1",
                                               "spell_2",
                                               "spell_3",
                                               "next_spell",
                                               "value",
                                               "version"};

// Builds 31 keys: seven for the match, then hp1 to hp6, mp1 to mp6, and x1, z1 to x6, z6. Health
// and mana run field by field, while the coordinates run in pairs player by player, hence the two
// different loops.
std::vector<std::string> PointsKeys() {
    std::vector<std::string> keys = {"match_id",   "version", "balance_version", "timestamp",
                                     "match_type", "map_id",  "match_timer"};
    for (const char* field : {"hp", "mp"}) {
        for (int n = 1; n <= 6; ++n) {
            keys.push_back(field + std::to_string(n));
        }
    }
    for (int n = 1; n <= 6; ++n) {
        keys.push_back("x" + std::to_string(n));
        keys.push_back("z" + std::to_string(n));
    }
    return keys;
}

// What the hub and the collector sink add to a timed event of a server without a profile: the session's keys,
// the clock's, the data's versions and the device's identifiers.
const std::set<std::string> HubKeys = {"session_id",       "event_num",      "event_id",          "local_timestamp",
                                       "timezone",         "bundle_version", "p_balance_version", "g_balance_version",
                                       "client_timestamp", "client_version", "start_version",     "device_id_vendor",
                                       "device_id_ad"};

// The keys of the event outside its table and what the hub adds.
std::vector<std::string> Unlisted(const CollectorRoutes::Event& event, const std::vector<std::string>& table) {
    // An empty result together with a matching FirstKeys means that the caller's keys lead in
    // their order and that nothing but the hub's keys follows them. A key may stand in both lists,
    // as local_timestamp does for the gameplay events.
    std::vector<std::string> unlisted;
    for (const auto& [key, value] : event.Data) {
        if (std::find(table.begin(), table.end(), key) == table.end() && !HubKeys.contains(key)) {
            unlisted.push_back(key);
        }
    }
    return unlisted;
}

// The dedicated server with the program's battle content, two clients and bots, against the test backend's
// collector on loopback.
struct ServerTelemetryTest : ::testing::Test {
    std::optional<Testing::LoopbackCollector> loopback;
    // Points into the loopback collector, so it is valid from SetUp for as long as the optional
    // holds its value.
    CollectorRoutes* collector = nullptr;
    std::unique_ptr<SceneMatch> match = std::make_unique<SceneMatch>();

    void SetUp() override {
        // If the collector does not start, the fatal failure ends SetUp and gtest skips the test
        // body. The tests can therefore use the collector pointer without a null check.
        ASSERT_TRUE(loopback.emplace().Started());
        collector = &loopback->Routes();
        // Set before a server is asked for, so that the server builds the program's own battle
        // scene, which brings the hub and the loggers with it.
        match->SetServerContent(MatchTelemetry::BuildBattleScene);
    }
    // The match ends here while the loopback collector still exists: that one is a member and
    // lives until the fixture itself is destroyed.
    void TearDown() override { match.reset(); }

    // The dedicated server's free-for-all with the two clients and three bots, started; every action drawn.
    ScenePeer* StartBotMatch(int port) {
        ScenePeer& server = match->Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", std::to_string(port)});
        // Null stands for a server that did not start. Callers assert on it before they use the
        // peer.
        if (!server.Started) {
            return nullptr;
        }
        // A match whose draw always sends its actions, the players' decks holding four cards.
        server.World->Run([] {
            // The backend and the chance below are set before the clients join, so the decks are
            // drawn from these four cards. The later check that u1 holds exactly 4 cards rests on
            // this list.
            MatchServices::Current().Backend = std::make_shared<SceneMatchTest::DeckBackend>(
                std::vector<std::string>{"200002", "200003", "200005", "200007"});
            // Changes the entry in place within the server's world. A list without this key would
            // be left as it is, and the draws would keep the chance they had.
            for (auto& entry : *BalanceRegistryData::AnalyticParams()->_floatList) {
                if (entry.Key == "GameplayEventChance") {
                    entry.Value = 1.0F;
                }
            }
        });
        ScenePeer& first = match->Client("u1", port);
        ScenePeer& second = match->Client("u2", port);
        // Both clients must have their own avatar within 600 frames before the bots are added. Two
        // clients and three bots make the five players that the counts of reports, users and
        // occupied fields are compared with.
        const bool joined = match->StepUntil(
            [&] {
                return first.World->Run([] { return Player::My() != nullptr; }) &&
                       second.World->Run([] { return Player::My() != nullptr; });
            },
            600);
        return joined && match->StartWithBots(server, 3) ? &server : nullptr;
    }

    // The bot match on a free port, its fight running.
    ScenePeer* StartFight() {
        ScenePeer* server = StartBotMatch(SceneMatch::FreeUdpPort());
        // Gives the fight 400 frames to begin. The null result covers both a server that did not
        // start and a fight that did not begin, so one assertion in the test is enough for the
        // two.
        const bool running =
            server && match->StepUntil([&] { return match->StateOn(*server) == GameSessionState::InProgress; }, 400);
        return running ? server : nullptr;
    }

    // Frames until done() holds while the collector answers on its own thread.
    bool UntilCollected(const std::function<bool()>& done, int frames = 4000) {
        // The condition is read before each frame and once more after the loop, so something that
        // arrives during the last frame still counts. The frame limit keeps the wait finite when
        // nothing comes.
        for (int i = 0; i < frames && !done(); ++i) {
            match->Step(1);
            // The collector works on another thread of this process, and yielding between frames
            // gives it a chance to run.
            std::this_thread::yield();
        }
        return done();
    }
};

// Plays one whole match and follows it in order: the points reports while the fight runs, the
// objectives right after its end, and then the events at the collector, which are one match_info,
// one match_report per player, and the gameplay and gameplay_points events.
TEST_F(ServerTelemetryTest, ABotMatchOnTheDedicatedServerSendsItsInfoItsPlayersReportsAndItsGameplay) {
    // The port is chosen here and not left to StartFight, because the ip_address in the match info
    // is compared with it further down.
    const int port = SceneMatch::FreeUdpPort();
    ScenePeer* started = StartBotMatch(port);
    ASSERT_NE(started, nullptr);
    ScenePeer& server = *started;
    // Each player's cards, as the server dealt them once the fight runs.
    match->StepUntil(
        [&] {
            // The result of this wait is not checked on the spot. If the deal did not complete,
            // the assertion on u1's four cards further down stops the test.
            return server.World->Run([] {
                const Player* avatar = SceneMatchTest::AvatarOf("u1");
                const auto* deck =
                    avatar ? avatar->gameObject().GetComponent<Gameplay::Model::PlayerAttackBehaviour>() : nullptr;
                return deck && deck->CardsIds.Count() >= 4;
            });
        },
        400);
    // The points reports go out period by period while the fight runs, not at its end.
    auto periods = std::make_shared<int>(0);
    // The handler stays on the logger after this Run has ended and counts in the frames that
    // follow, so the counter is shared and not a local of the lambda.
    server.World->Run([periods] {
        ASSERT_NE(Gameplay::Model::GameplayActionLogger::Instance(), nullptr);
        Gameplay::Model::GameplayActionLogger::Instance()->OnGameplayPointsReport +=
            [periods](const Gameplay::Model::GameplayActionLogger::GameplayPointsReport&) { ++*periods; };
    });
    // A frame is 0.1 s, so 120 frames are 12 s of the fight, room for two periods of 5 s with some
    // to spare.
    EXPECT_TRUE(match->StepUntil([&] { return *periods >= 2; }, 120));
    EXPECT_EQ(match->StateOn(server), GameSessionState::InProgress);
    // Each is logged as it comes: the collector's files hold every period so far while the fight still runs.
    const int written = server.World->Run([] {
        AnalyticsClasses::KStats* sink = AnalyticsClasses::Analytics::Instance()->CollectorSink();
        int lines = 0;
        // The current directory stands in when there is no sink, which keeps a null sink from
        // being dereferenced.
        for (const auto& file : std::filesystem::directory_iterator(sink ? sink->Client().WorkDirectory() : ".")) {
            std::ifstream in(file.path());
            for (std::string line; std::getline(in, line);) {
                // A line counts by its opening text, so the type has to be the first key of the
                // stored line for it to be found.
                lines += line.starts_with(R"({"type":"gameplay_points")") ? 1 : 0;
            }
        }
        return lines;
    });
    // A period before the count began may be there too.
    EXPECT_GE(written, *periods);
    // The number of cards is taken per user id while the fight runs, for the reports that arrive
    // after it: each must carry exactly that many spell keys. A player without the component
    // counts as 0 cards.
    const std::map<std::string, std::size_t> cards = server.World->Run([] {
        std::map<std::string, std::size_t> dealt;
        for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            const auto* deck = player->gameObject().GetComponent<Gameplay::Model::PlayerAttackBehaviour>();
            dealt[player->UserId()] = deck ? deck->CardsIds.Count() : 0;
        }
        return dealt;
    });
    // At 0.1 s a frame, 12000 frames are 1200 s, or 20 minutes of match time, for the fight to
    // come to its end by itself.
    ASSERT_TRUE(match->StepUntil([&] { return match->StateOn(server) == GameSessionState::Ended; }, 12000));
    // The arena's objective managers start after the loggers; their events are recorded all the same.
    const std::set<int> objectives = server.World->Run([] {
        // The types leave the server's world as plain integers, so nothing outside the Run holds
        // on to a logger's rows.
        std::set<int> types;
        for (const auto* logger : Engine::Object::FindObjectsOfType<Gameplay::Model::ObjectivesInfoLogger>()) {
            for (const Gameplay::Model::Reports::ObjectivesInfo& entry : logger->GetObjectivesInfoReport()) {
                types.insert(static_cast<int>(entry.Type));
            }
        }
        return types;
    });
    using Objective = Gameplay::Model::Reports::ObjectivesInfo::ObjectivesType;
    for (const Objective type :
         {Objective::manasphere_appeared, Objective::zone_decrease_start, Objective::player_death}) {
        EXPECT_TRUE(objectives.contains(static_cast<int>(type))) << static_cast<int>(type);
    }
    // Waits for at least five reports, while the exact number is asserted below: a sixth report is
    // then a failure and does not prolong the wait.
    ASSERT_TRUE(UntilCollected([&] {
        return !collector->EventsOfType("match_info").empty() && collector->EventsOfType("match_report").size() >= 5;
    }));
    // Fails on any refused request even though the events the test needs did arrive.
    EXPECT_EQ(collector->Refused(), 0U);

    const std::vector<CollectorRoutes::Event> infos = collector->EventsOfType("match_info");
    ASSERT_EQ(infos.size(), 1U);
    const CollectorRoutes::Event& info = infos.front();
    EXPECT_EQ(FirstKeys(info, MatchInfoKeys.size()), MatchInfoKeys);
    EXPECT_EQ(Unlisted(info, MatchInfoKeys), std::vector<std::string>{});
    const std::string matchId = info.Value("match_id").value_or("");
    EXPECT_FALSE(matchId.empty());
    EXPECT_EQ(info.Value("players_count"), "5");
    EXPECT_EQ(info.Value("match_type"), "ffa");
    EXPECT_EQ(info.Value("region"), "local");
    EXPECT_EQ(info.Value("ip_address"), "0.0.0.0:" + std::to_string(port)) << "the server's own endpoint";
    EXPECT_NE(info.Value("match_duration"), "0");

    const std::vector<CollectorRoutes::Event> reports = collector->EventsOfType("match_report");
    ASSERT_EQ(reports.size(), 5U) << "one per player of the session, bots included";
    std::set<std::string> users;
    int winners = 0;
    int kills = 0;
    int firstBloods = 0;
    // Without this, a match in which no card was dealt would pass the spell key checks below,
    // since zero cards call for zero keys.
    ASSERT_EQ(cards.at("u1"), 4U);
    for (const CollectorRoutes::Event& report : reports) {
        EXPECT_EQ(FirstKeys(report, MatchReportKeys.size()), MatchReportKeys);
        const std::string user = report.Value("user_id").value_or("");
        users.insert(user);
        ASSERT_TRUE(cards.contains(user)) << user;
        // With 4 cards a report has 35 + 4 = 39 keys, and index 35 is spell_1 while index 38 is
        // spell_4. The exact size also says that the hub adds no keys of its own to this event,
        // unlike the others here.
        ASSERT_EQ(report.Data.size(), MatchReportKeys.size() + cards.at(user)) << "one key per card of " << user;
        for (std::size_t i = MatchReportKeys.size(); i < report.Data.size(); ++i) {
            EXPECT_EQ(report.Data[i].first, "spell_" + std::to_string(i - MatchReportKeys.size() + 1));
        }
        EXPECT_EQ(report.Value("forced_bot_match"), info.Value("forced_bot_match"));
        const std::string change = report.Value("mmr_change").value_or("");
        EXPECT_TRUE(change == "incr" || change == "decr" || change == "state") << change;
        kills += std::stoi(report.Value("kills").value_or("0"));
        // The flag travels as text, so it is compared with the word. A report without the key
        // counts as no first blood.
        firstBloods += report.Value("firstblood") == "True" ? 1 : 0;
        winners += report.Value("result") == "1" ? 1 : 0;
        // Nobody lives longer than the fight, as the match info counts it (one rounds, one cuts).
        EXPECT_LE(std::stoi(report.Value("lifetime").value_or("0")),
                  std::stoi(info.Value("match_duration").value_or("0")) + 1);
    }
    EXPECT_EQ(firstBloods, kills > 0 ? 1 : 0) << "only the first kill of the match is first blood";
    // Five reports naming five different users: nobody is reported twice in another player's
    // place.
    EXPECT_EQ(users.size(), 5U);
    EXPECT_TRUE(users.contains("u1") && users.contains("u2"));
    EXPECT_EQ(winners, 1);

    // The gameplay events are waited for separately, as nothing says that they reach the collector
    // before the match reports do.
    ASSERT_TRUE(UntilCollected([&] {
        return !collector->EventsOfType("gameplay").empty() && !collector->EventsOfType("gameplay_points").empty();
    }));
    // A dead avatar's own events are unbound: its death is its last cast or hit.
    std::map<std::string, std::int64_t> deaths;
    for (const CollectorRoutes::Event& action : collector->EventsOfType("gameplay")) {
        if (action.Value("action_type") == "death") {
            const std::int64_t at = std::stoll(action.Value("timestamp").value_or("0"));
            const std::string user = action.Value("user_id").value_or("");
            // The first death seen creates the entry, and the next line lowers it to the earliest
            // time. The order in which the collector lists the events therefore has no influence.
            deaths.emplace(user, at);
            deaths[user] = std::min(deaths[user], at);
        }
    }
    EXPECT_TRUE(kills == 0 || !deaths.empty()) << "a kill is a reported death";
    for (const CollectorRoutes::Event& action : collector->EventsOfType("gameplay")) {
        const auto death = deaths.find(action.Value("user_id").value_or(""));
        // Holds for casts alone. A cast with the same timestamp as the death passes, since both
        // can fall into one frame.
        if (death != deaths.end() && action.Value("action_type") == "spell_cast") {
            EXPECT_LE(std::stoll(action.Value("timestamp").value_or("0")), death->second) << death->first;
        }
    }
    for (const CollectorRoutes::Event& action : collector->EventsOfType("gameplay")) {
        EXPECT_EQ(FirstKeys(action, GameplayKeys.size()), GameplayKeys);
        EXPECT_EQ(Unlisted(action, GameplayKeys), std::vector<std::string>{});
        EXPECT_EQ(action.Value("match_id"), matchId) << "the actions name the match the info names";
        EXPECT_FALSE(action.Value("action_type").value_or("").empty());
        // "0" without a player, else each active modifier's id and a dot: never an id past the last one.
        for (const char* key : {"active_modifiers1", "active_modifiers2"}) {
            const std::string text = action.Value(key).value_or("");
            if (text == "0") {
                continue;
            }
            std::stringstream ids(text);
            // The text "300030.300013." splits into two ids, and its closing dot leaves no empty
            // piece behind. Two dots in a row would give an empty piece, which atoi turns into 0,
            // and so would an id of 0 itself.
            for (std::string id; std::getline(ids, id, '.');) {
                EXPECT_NE(std::atoi(id.c_str()), 0) << key << " " << text;
            }
        }
    }
    // A cast names its card and the card's nominal value; a direct hit of a dealt card or the melee is reported.
    const std::set<std::string> dealt = {"200002", "200003", "200005", "200007", "200045"};
    int casts = 0;
    int hits = 0;
    for (const CollectorRoutes::Event& action : collector->EventsOfType("gameplay")) {
        const std::string spell = action.Value("spell").value_or("");
        if (action.Value("action_type") == "spell_cast") {
            ++casts;
            EXPECT_NE(spell, "0");
            EXPECT_NE(action.Value("value_full"), "-1") << spell;
        }
        // Hits by other spells are passed over rather than refused, because the count needs just
        // one direct hit by something on the list.
        hits += action.Value("action_type") == "damage" && dealt.contains(spell) ? 1 : 0;
    }
    EXPECT_GT(casts, 0);
    EXPECT_GT(hits, 0);
    const std::vector<CollectorRoutes::Event> points = collector->EventsOfType("gameplay_points");
    // Marks that no point has been read yet: the first one has no predecessor to measure a
    // distance from.
    std::int64_t last = -1;
    for (const CollectorRoutes::Event& point : points) {
        EXPECT_EQ(FirstKeys(point, PointsKeys().size()), PointsKeys());
        EXPECT_EQ(Unlisted(point, PointsKeys()), std::vector<std::string>{});
        EXPECT_EQ(point.Value("match_id"), matchId);
        // The timer is in milliseconds, so a period of 5 s shows as a difference of 5000.
        const std::int64_t timer = std::stoll(point.Value("match_timer").value_or("0"));
        if (last >= 0) {
            // Every 5 s of the fight, give or take the frame (0.1 s) that crosses it.
            EXPECT_GE(timer - last, 5000 - 100);
            EXPECT_LE(timer - last, 5000 + 100);
        }
        last = timer;
        // -1 is the value of a place that nobody holds, as the loop after this one expects for the
        // sixth. Any other value shows that the place is taken.
        for (int n = 1; n <= 5; ++n) {
            EXPECT_NE(point.Value("mp" + std::to_string(n)), "-1") << "player " << n << " is in the session";
        }
        for (const char* field : {"hp6", "mp6", "x6", "z6"}) {
            EXPECT_EQ(point.Value(field), "-1") << "five players leave the sixth's fields at -1";
        }
    }
}

// One bot of the match, the same on every call.
Player* LastBot() {
    // Keeps the last player found whose user id starts with "bot", or null when there is none.
    // Callers in separate Run calls rely on getting the same bot, for example to compare its sums
    // before and after a hit.
    Player* bot = nullptr;
    for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
        bot = player->UserId().starts_with("bot") ? player : bot;
    }
    return bot;
}

// A death unbinds an avatar's handlers; one that comes back (the team battle's respawn goes through the same
// spawn) is heard again by every logger: its hits, those it takes and its modifiers.
TEST_F(ServerTelemetryTest, ARespawnedAvatarIsHeardAgainByEveryLogger) {
    ScenePeer* started = StartFight();
    ASSERT_NE(started, nullptr);
    ScenePeer& server = *started;

    // A snapshot of what the loggers know. The first two counts come from the action logger's kept
    // actions, which taking the snapshot empties, so they start from zero each time. The other
    // three are running totals that must be compared with an earlier snapshot.
    struct Heard {
        std::int32_t damageByBack = 0;     // the action logger's hits dealt by the respawned avatar
        std::int32_t modifiersOnBack = 0;  // the action logger's modifier records on it
        std::int32_t infoDealtToBack = 0;  // the players' info: the attacker's attempted damage
        std::int32_t statsDealtToBack = 0; // the per-player statistics: the attacker's damage on its slot
        std::size_t modifierRows = 0;      // the match info's modifier list
    };
    const auto heard = [&server] {
        return server.World->Run([] {
            Heard now;
            using namespace Gameplay::Model;
            Player* back = SceneMatchTest::AvatarOf("u1");
            Player* bot = LastBot();
            // Without both players the snapshot is all zeros, and the expected growth then does
            // not show.
            if (!back || !bot) {
                return now;
            }
            GameplayActionLogger* actions = GameplayActionLogger::Instance();
            auto reports = std::make_shared<std::vector<GameplayActionLogger::GameplayActionReport>>();
            const auto keep = [reports](const GameplayActionLogger::GameplayActionReport& report) {
                reports->push_back(report);
            };
            // The handler is attached for the flush alone and taken off again, so a snapshot
            // counts the actions handed over by its own flush.
            actions->OnGameplayActionReport += keep;
            actions->Flush();
            actions->OnGameplayActionReport -= keep;
            for (const auto& report : *reports) {
                now.damageByBack += report.ActionType == "damage" && report.User_1 == "u1" ? 1 : 0;
                now.modifiersOnBack += report.ActionType == "modifier_on" && report.User_2 == "u1" ? 1 : 0;
            }
            const MatchInfoLogger* info = MatchInfoLogger::Instance();
            if (PlayersInfoLogger* players = info ? info->_playersInfoLogger.Get() : nullptr) {
                // Within one frame only the hit on the avatar adds to the bot's attempted damage.
                const Reports::PlayerInfo* row = players->RowOf(bot->AsNetId());
                now.infoDealtToBack = row ? row->MaxFullDamage : 0;
            }
            if (const GameplayStats* stats = GameplayStats::Instance()) {
                now.statsDealtToBack = stats->RunningReport(Telemetry::SlotOf(*bot))
                                           .DmgFull[static_cast<std::size_t>(Telemetry::SlotOf(*back))];
            }
            if (const ModifierInfoLogger* modifiers = info ? info->_modifierInfoLogger.Get() : nullptr) {
                now.modifierRows = modifiers->GetModifiersReport().size();
            }
            return now;
        });
    };
    // The bot hits the avatar, the avatar hits the bot, and a modifier lands on the avatar.
    const auto exchange = [&server] {
        server.World->Run([] {
            Player* back = SceneMatchTest::AvatarOf("u1");
            Player* bot = LastBot();
            ASSERT_TRUE(back && bot);
            auto* backAgent = dynamic_cast<Gameplay::Model::DamageAgent*>(back->DamageAgent.Get());
            auto* botAgent = dynamic_cast<Gameplay::Model::DamageAgent*>(bot->DamageAgent.Get());
            ASSERT_TRUE(backAgent && botAgent);
            for (auto* agent : {backAgent, botAgent}) {
                agent->IsGodlike = false; // past the spawn's protection
                agent->IgnoreDamage = false;
            }
            // The three calls feed different counts: this hit raises the attacker's damage in the
            // players' info and in the statistics, the next one is the avatar's own hit in the
            // action log, and the modifier shows both in the action log and in the match info's
            // list.
            botAgent->AttackOther(back->AsNetId(), 7, "200002", DamageReason::Weapon, "200002", {}, 1, {}, false,
                                  false);
            backAgent->AttackOther(bot->AsNetId(), 7, "200002", DamageReason::Weapon, "200002", {}, 1, {}, false,
                                   false);
            back->ModifiersBehaviour->AddModifierOnServer("300013", 1, bot->AsNetId(), "200002");
        });
    };

    server.World->Run([] {
        Player* back = SceneMatchTest::AvatarOf("u1");
        ASSERT_NE(back, nullptr);
        auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(back->DamageAgent.Get());
        ASSERT_NE(agent, nullptr);
        agent->IsGodlike = false;
        agent->IgnoreDamage = false;
        // Attacker id 0 names no player, so no killer takes part in this death. The amount is
        // meant to exceed the avatar's health in one hit, and the assertion after it confirms the
        // death.
        agent->ReceiveDamage(0, 999999, DamageReason::Weapon, "200002", "200002", {}, {}, {}, false);
        ASSERT_FALSE(back->IsAlive());
    });
    // Two frames let the consequences of the death settle before the first snapshot is taken.
    match->Step(2);
    // Serves as the baseline for the statistics and also empties the action log, so that the death
    // and what came before it are not counted in the next snapshot.
    const Heard dead = heard();
    exchange();
    const Heard whileDead = heard();
    EXPECT_EQ(whileDead.damageByBack, 0) << "a dead avatar is not heard";
    EXPECT_EQ(whileDead.statsDealtToBack, dead.statsDealtToBack);

    server.World->Run([] {
        Player* back = SceneMatchTest::AvatarOf("u1");
        // The avatar comes back on the spot where it stands, with the rotation it has, through the
        // same entry that places an avatar at a spawn.
        back->PlayerPhysicsBehaviour->Spawn(back->transform().position(), back->transform().rotation());
        ASSERT_TRUE(back->IsAlive());
    });
    match->Step(2);
    const Heard before = heard();
    // No frame runs between the exchange and the snapshots on either side, so the growth comes
    // from these two hits and the modifier and not from the fight around them.
    exchange();
    const Heard after = heard();
    // Exactly 1 says two things: the handlers were bound again, and they were not bound twice,
    // which would report the hit two times.
    EXPECT_EQ(after.damageByBack, 1) << "its hit";
    EXPECT_EQ(after.modifiersOnBack, 1) << "the modifier on it";
    // Growth is enough for the running totals, since how much of the 7 counts is the damage rules'
    // affair and not the point of this check.
    EXPECT_GT(after.infoDealtToBack, before.infoDealtToBack) << "the hit it takes, in the players' info";
    EXPECT_GT(after.statsDealtToBack, before.statsDealtToBack) << "the hit it takes, in the statistics";
    EXPECT_GT(after.modifierRows, before.modifierRows) << "the modifier it carries, in the match info";
}

// The players' report row by row, driven through its handlers on the running server: casts per spell and aim,
// hits per spell and target, heals per reason and per who healed whom, kills and first blood.
TEST_F(ServerTelemetryTest, ThePlayersReportCountsCastsHitsHealsAndKillsOnTheRightRows) {
    ScenePeer* started = StartFight();
    ASSERT_NE(started, nullptr);
    ScenePeer& server = *started;
    match->Step(150); // some seconds of the fight, for the activity
    // Everything happens inside one Run. No frame passes, so neither bots nor clients can change a
    // row between the moment a value is read and the moment it is compared.
    server.World->Run([] {
        using namespace Gameplay::Model;
        const MatchInfoLogger* info = MatchInfoLogger::Instance();
        PlayersInfoLogger* logger = info ? info->_playersInfoLogger.Get() : nullptr;
        ASSERT_NE(logger, nullptr);
        Player* me = SceneMatchTest::AvatarOf("u1");
        Player* other = SceneMatchTest::AvatarOf("u2");
        Player* bot = LastBot();
        ASSERT_TRUE(me && other && bot);
        const std::uint32_t a = me->AsNetId();
        const std::uint32_t b = other->AsNetId();
        Reports::PlayerInfo* mine = logger->RowOf(a);
        Reports::PlayerInfo* theirs = logger->RowOf(b);
        ASSERT_TRUE(mine && theirs && mine != theirs);
        EXPECT_EQ(logger->RowOf(0xFFFFFFU), nullptr) << "an id that names no player has no row";
        // Looks the spell up afresh on each call. A first cast of a new card adds an entry to
        // SpellsInfo, and a pointer kept from before could then point at memory the vector has
        // given up.
        const auto spell = [](Reports::PlayerInfo& row, std::string_view id) -> Reports::SpellInfo* {
            for (Reports::SpellInfo& s : row.SpellsInfo) {
                if (s.Id == id) {
                    return &s;
                }
            }
            return nullptr;
        };
        // A source without an entry counts as 0, so the differences below also work for the first
        // heal from a source.
        const auto heals = [](const Reports::PlayerInfo& row, Reports::HealInfo::HealSource source) {
            for (const Reports::HealInfo& heal : row.HealInfo) {
                if (heal.Source == source) {
                    return heal.Amount;
                }
            }
            return 0;
        };

        // Activity: the fight's elapsed whole seconds on every live, connected human; none on a bot.
        Reports::PlayerInfo* bots = logger->RowOf(bot->AsNetId());
        ASSERT_NE(bots, nullptr);
        // A value CheckActivity has no way to write, since elapsed seconds are never below 0.
        // Finding it unchanged shows that the bot's row was passed over.
        bots->ActiveTime = -1;
        logger->CheckActivity();
        // The cast cuts the fraction off: 15.9 s counts as 15.
        const auto elapsed = static_cast<std::int32_t>(Telemetry::ElapsedMatchSeconds(*GameSession::Instance()));
        EXPECT_GE(elapsed, 1);
        EXPECT_EQ(mine->ActiveTime, elapsed);
        EXPECT_EQ(theirs->ActiveTime, elapsed);
        EXPECT_EQ(bots->ActiveTime, -1);

        // Casts: the hand's rows are there from the start; the second card's row counts its casts alone.
        ASSERT_TRUE(spell(*mine, "200002") && spell(*mine, "200003"));
        // The fight has been running for 150 frames, so the spells may already have been used. The
        // counts are therefore compared with these values and not with fixed numbers.
        const std::int32_t firstUses = spell(*mine, "200002")->UseCount;
        const std::int32_t uses = spell(*mine, "200003")->UseCount;
        const std::int32_t aimed = spell(*mine, "200003")->AutoAimCount;
        const std::size_t rows = mine->SpellsInfo.size();
        // Two casts of the same spell, one of them auto-aimed: the uses rise by 2 and the auto-aim
        // count by 1.
        logger->OnPlayerCast(a, "200003", true);
        logger->OnPlayerCast(a, "200003", false);
        EXPECT_EQ(spell(*mine, "200003")->UseCount, uses + 2);
        EXPECT_EQ(spell(*mine, "200003")->AutoAimCount, aimed + 1);
        EXPECT_EQ(spell(*mine, "200002")->UseCount, firstUses) << "another spell's row is untouched";
        EXPECT_EQ(mine->SpellsInfo.size(), rows);
        logger->OnPlayerCast(a, "no-such-card", true);
        EXPECT_EQ(mine->SpellsInfo.size(), rows) << "a card with no record leaves the row as it was";
        logger->OnPlayerCast(a, "200045", true);
        ASSERT_NE(spell(*mine, "200045"), nullptr) << "a card out of the hand gets its row at its first cast";
        EXPECT_EQ(spell(*mine, "200045")->UseCount, 1);
        EXPECT_EQ(spell(*mine, "200045")->AutoAimCount, 1);
        EXPECT_EQ(spell(*mine, "200045")->Level, 0) << "a card in no hand slot has no level";
        EXPECT_EQ(spell(*mine, "200002")->Level, 1) << "a card of the hand has its card level";
        logger->OnPlayerCast(0xFFFFFFU, "200003", true); // no caster row: nothing

        // Hits: sums on the attacker, the part not taken on the target, a target entry per slot unless from lava.
        const Reports::PlayerInfo mineBefore = *mine;
        // The first line copies the attacker's whole row, since two of its sums are compared; of
        // the target's row one number is enough.
        const std::int32_t blocked = theirs->BlockedDamage;
        // The four hits attempt 10 + 5 + 4 + 6 = 25 and take 7 + 5 + 1 + 6 = 19, which leaves 3 +
        // 0 + 3 + 0 = 6 blocked on the target. The totals include the lava's hit and the one by an
        // unknown spell, while the spell's entry for this target holds just the first two: 15
        // attempted and 12 taken.
        logger->OnDamageStatistic(b, a, 10, 7, false, "200003");
        logger->OnDamageStatistic(b, a, 5, 5, false, "200003");
        logger->OnDamageStatistic(b, a, 4, 1, true, "200003");
        logger->OnDamageStatistic(b, a, 6, 6, false, "not-in-the-hand");
        EXPECT_EQ(mine->MaxFullDamage - mineBefore.MaxFullDamage, 25);
        EXPECT_EQ(mine->MaxTrueDamage - mineBefore.MaxTrueDamage, 19);
        EXPECT_EQ(theirs->BlockedDamage - blocked, 6);
        // Fetched after the casts above have added their entry. The pointer is still used after
        // the heals, which add target entries to this spell but no new spell to this row.
        const Reports::SpellInfo* hit = spell(*mine, "200003");
        const auto entry =
            std::find_if(hit->SpellTargets.begin(), hit->SpellTargets.end(),
                         [&](const Reports::TargetInfo& t) { return t.PlayerSlot == theirs->PlayerSlot; });
        ASSERT_NE(entry, hit->SpellTargets.end());
        EXPECT_EQ(entry->HitCount, 2) << "the lava's hit makes no entry";
        EXPECT_EQ(entry->MaxFullDamage, 15);
        EXPECT_EQ(entry->MaxTrueDamage, 12);

        // Heals: by reason first, then by who healed whom; a heal can count twice, a heal of 0 on oneself once.
        using Source = Reports::HealInfo::HealSource;
        struct HealCase {
            const char* Reason;
            HealSource From;
            bool Self;
            std::int32_t Amount;
            std::vector<std::pair<Source, std::int32_t>> Added;
        };
        // The reason and the healer are judged independently. 200064 received from oneself adds 5
        // to healthpack and another 5 to regeneration, while 300017 from the other player adds 4
        // to rune alone. In the last case neither the reason, the source nor the healer qualifies,
        // so 9 points of heal leave no trace.
        const HealCase cases[] = {
            {"200064", HealSource::Regeneration, true, 5, {{Source::healthpack, 5}, {Source::regeneration, 5}}},
            {"300017", HealSource::Rune, false, 4, {{Source::rune, 4}}},
            {"300050", HealSource::Rune, true, 3, {{Source::rune, 3}, {Source::regeneration, 3}}},
            {"200003", HealSource::AbilityModifier, false, 2, {{Source::spells, 2}}},
            {"200003", HealSource::Regeneration, true, 1, {{Source::regeneration, 1}}},
            {"200003", HealSource::Regeneration, true, 0, {}},
            {"200003", HealSource::Regeneration, false, 9, {}},
        };
        for (const HealCase& c : cases) {
            SCOPED_TRACE(std::string(c.Reason) + " " + std::to_string(c.Amount));
            // All five sources are noted before the heal, not just the expected ones, so an amount
            // booked under a wrong source shows up as well.
            std::map<Source, std::int32_t> was;
            for (Source s : {Source::regeneration, Source::healthpack, Source::rune, Source::spells, Source::team}) {
                was[s] = heals(*theirs, s);
            }
            HealData heal;
            heal.TargetId = b;
            heal.HealerId = c.Self ? b : a;
            heal.HealAmountReceived = c.Amount;
            heal.Source = c.From;
            heal.HealReasonId = c.Reason;
            logger->OnHealRecieve(heal);
            std::map<Source, std::int32_t> added;
            // Keeps the sources that changed, with the difference. A heal that counts nowhere
            // leaves the map empty, which equals the empty list of its case.
            for (const auto& [s, amount] : was) {
                if (heals(*theirs, s) != amount) {
                    added[s] = heals(*theirs, s) - amount;
                }
            }
            EXPECT_EQ(added, (std::map<Source, std::int32_t>(c.Added.begin(), c.Added.end())));
        }
        const auto healed =
            std::find_if(hit->SpellTargets.begin(), hit->SpellTargets.end(),
                         [&](const Reports::TargetInfo& t) { return t.PlayerSlot == theirs->PlayerSlot; });
        // Exactly one case heals by a modifier from the other player, with 2 points. The 9 points
        // of regeneration from the same healer with the same spell id do not reach the entry, or
        // it would read 11.
        EXPECT_EQ(healed->MaxHeal, 2) << "the modifier's heal on the healer's spell entry for that target";
        HealData stranger;
        stranger.TargetId = 0xFFFFFFU;
        stranger.HealerId = a;
        stranger.HealAmountReceived = 7;
        stranger.HealReasonId = "200064";
        logger->OnHealRecieve(stranger); // no target row: nothing, nothing on the healer

        // Bound again (a second creation event), an avatar's heals still count once.
        logger->BindPlayer(other);
        auto* theirAgent = dynamic_cast<DamageAgent*>(other->DamageAgent.Get());
        ASSERT_NE(theirAgent, nullptr);
        const std::int32_t packs = heals(*theirs, Source::healthpack);
        HealData pack;
        pack.TargetId = b;
        pack.HealerId = a;
        pack.HealAmountReceived = 6;
        pack.HealReasonId = "200064";
        // Goes through the agent's own event and not through the handler, because the binding
        // itself is in question: bound twice, the avatar would gain 12 instead of 6.
        theirAgent->OnHealReceived.Invoke(pack);
        EXPECT_EQ(heals(*theirs, Source::healthpack), packs + 6);

        // Kills: a self-kill counts nothing; the first kill is first blood, a later one by another is not.
        const std::int32_t myKills = mine->Kills;
        // A self-kill must not use up the first blood either. The row stays without it here, and
        // the real kill that follows still receives it.
        logger->OnPlayerDied(me, me, DamageReason::Weapon);
        EXPECT_EQ(mine->Kills, myKills);
        EXPECT_FALSE(mine->FirstBlood);
        logger->OnPlayerDied(other, me, DamageReason::Weapon);
        EXPECT_EQ(mine->Kills, myKills + 1);
        EXPECT_TRUE(mine->FirstBlood);
        logger->OnPlayerDied(me, other, DamageReason::Weapon);
        EXPECT_EQ(theirs->Kills, 1);
        EXPECT_FALSE(theirs->FirstBlood) << "only the match's first kill";

        // Assists: damage on the victim's slot, summed over the whole match, from a fifth of its full health. So far
        // 15 of it by one spell; damage on another player's slot adds nothing.
        const std::int32_t full = theirAgent->FullHealth.Get();
        // Keeps the amounts below positive: for a health of 101 a fifth is 21, and 21 - 15 - 1
        // leaves 5 for the hit.
        ASSERT_GT(full, 100);
        // Rounds up to a whole point. For a health of 1003 this gives 1007 / 5 = 201, as 200 would
        // be just under a fifth.
        const std::int32_t fifth = (full + 4) / 5; // the least that is a fifth
        const std::int32_t myAssists = mine->Assists;
        // Ten times the victim's health on the wrong slot: if the hits were not summed per victim,
        // this one alone would make an assist.
        logger->OnDamageStatistic(bot->AsNetId(), a, 10 * full, 10 * full, false, "200002");
        // The row already holds 15 on this victim from spell 200003, so the sum becomes the fifth
        // less 1. The lava's hit and the unknown spell's are not part of that 15.
        logger->OnDamageStatistic(b, a, fifth - 15 - 1, fifth - 15 - 1, false, "200002");
        logger->OnPlayerDied(other, bot, DamageReason::Weapon);
        EXPECT_EQ(mine->Assists, myAssists) << "one short of a fifth";
        // The last point comes from another spell, so the sum reaches the fifth only if the
        // entries of 200003, 200002 and 200005 are added together.
        logger->OnDamageStatistic(b, a, 1, 1, false, "200005");
        logger->OnPlayerDied(other, bot, DamageReason::Weapon);
        EXPECT_EQ(mine->Assists, myAssists + 1) << "a fifth, over three spells";
        // Without an attacking player every row may assist; an attacker is told from the rows by its user id, even
        // one that has no row of its own.
        logger->OnPlayerDied(other, nullptr, DamageReason::Weapon);
        EXPECT_EQ(mine->Assists, myAssists + 2) << "no attacker";
        const std::string botUser = bot->UserId();
        const std::int32_t botSlot = bot->PlayerIndex.Get();
        // The bot borrows u1's user id and gives up its slot. It then has no row, yet the row of
        // its user id must be recognised as the attacker's and get no assist. Both values are put
        // back before the comparison.
        bot->UserId("u1");
        bot->PlayerIndex = -1;
        ASSERT_EQ(logger->RowOf(bot->AsNetId()), nullptr);
        logger->OnPlayerDied(other, bot, DamageReason::Weapon);
        bot->UserId(botUser);
        bot->PlayerIndex = botSlot;
        EXPECT_EQ(mine->Assists, myAssists + 2) << "the row of the attacker's user id, though the attacker has none";
        // A victim without a row has no slot to sum the hits on.
        logger->OnDamageStatistic(bot->AsNetId(), a, 10 * full, 10 * full, false, "200002");
        // The hit before this was still booked on the bot's slot. Taking the slot away now leaves
        // the victim without a row, so even that large sum makes no assist.
        bot->PlayerIndex = -1;
        logger->OnPlayerDied(bot, nullptr, DamageReason::Weapon);
        bot->PlayerIndex = botSlot;
        EXPECT_EQ(mine->Assists, myAssists + 2) << "no row for the victim";
    });
}

// A row starts with the spells of its player's hand, in the hand's order, each at its card level and not yet used.
TEST_F(ServerTelemetryTest, ARowStartsWithTheHandsSpellsInTheirOrder) {
    ScenePeer* started = StartFight();
    ASSERT_NE(started, nullptr);
    started->World->Run([] {
        using namespace Gameplay::Model;
        const MatchInfoLogger* info = MatchInfoLogger::Instance();
        PlayersInfoLogger* logger = info ? info->_playersInfoLogger.Get() : nullptr;
        ASSERT_NE(logger, nullptr);
        Player* me = SceneMatchTest::AvatarOf("u1");
        ASSERT_NE(me, nullptr);
        const AbilitiesBehaviour* hand = Telemetry::HandOf(*me);
        ASSERT_NE(hand, nullptr);
        std::vector<std::pair<std::string, std::int32_t>> held;
        for (std::size_t slot = 0; slot < hand->Abilities.Count(); ++slot) {
            // A slot without a card is skipped, so the expected list has no gaps and can be
            // compared with the row's entries one by one.
            if (const Gameplay::Abilities::AbilityModel* model = hand->AbilityAt(static_cast<int>(slot))) {
                held.emplace_back(model->DataId.Get(), model->GetCardLevel());
            }
        }
        // The list has to be longer than the hand itself, or the comparison would say nothing
        // about the cards waiting behind it.
        ASSERT_GT(held.size(), static_cast<std::size_t>(AbilitiesBehaviour::HandSize)) << "the hand and its queue";
        // An empty row is filled here because the logger's own row has been in use since the fight
        // began, and its use counts may no longer be 0.
        Reports::PlayerInfo fresh;
        logger->FillSpells(*me, fresh);
        std::vector<std::pair<std::string, std::int32_t>> filled;
        for (const Reports::SpellInfo& spell : fresh.SpellsInfo) {
            filled.emplace_back(spell.Id, spell.Level);
            EXPECT_EQ(spell.UseCount, 0);
        }
        EXPECT_EQ(filled, held);
        const Reports::PlayerInfo* mine = logger->RowOf(me->AsNetId());
        ASSERT_NE(mine, nullptr);
        // The row may have grown since it was made, as a card from outside the hand gets an entry
        // at its first cast. Such entries come after the hand's, so the first ones must still
        // match.
        ASSERT_GE(mine->SpellsInfo.size(), held.size());
        for (std::size_t i = 0; i < held.size(); ++i) {
            EXPECT_EQ(mine->SpellsInfo[i].Id, held[i].first) << "the row made with the avatar, slot " << i;
        }
    });
}

using ActionReport = Gameplay::Model::GameplayActionLogger::GameplayActionReport;

// The action reports the live logger hands over for what act() does, flushed at once.
std::vector<ActionReport> ReportsOf(const std::function<void()>& act) {
    Gameplay::Model::GameplayActionLogger* actions = Gameplay::Model::GameplayActionLogger::Instance();
    auto reports = std::make_shared<std::vector<ActionReport>>();
    // Without a live logger the list is empty, which the callers meet with an assertion on the
    // reports.
    if (!actions) {
        return {};
    }
    const auto keep = [reports](const ActionReport& report) { reports->push_back(report); };
    // The handler listens during act() as well as during the flush, because the logger sends kept
    // actions early when its room for modifiers runs full. Actions kept from before act() arrive
    // too, ahead of the new ones, so a caller may look at the last report or flush first.
    actions->OnGameplayActionReport += keep;
    act();
    actions->Flush();
    actions->OnGameplayActionReport -= keep;
    return *reports;
}

// A cast's full value is its card's nominal value: the named stats' lists at the card's level, a few spells' damage
// at the profile level, else the card's damage at the card's level.
TEST_F(ServerTelemetryTest, ACastReportsItsCardsNominalValueAtTheLevelItsSpellReadsIt) {
    ScenePeer* started = StartFight();
    ASSERT_NE(started, nullptr);
    ScenePeer& server = *started;

    struct Case {
        const char* spell;
        std::int32_t profileLevel;
        std::int32_t cardLevel;
        std::int32_t value;
        const char* why;
    };
    // The two levels are varied against each other to show which one counts. Spell 200011 keeps
    // card level 0 while its value follows the profile level, and from 9 on it stays at 129. Spell
    // 200014 goes by the card level: 204 at card level 1 with profile level 5, but 354 at card
    // level 9 with profile level 0.
    const std::vector<Case> cases = {
        {"200011", 2, 0, 80, "the damage at the profile level, not the card's"},
        {"200011", 8, 0, 120, "one below the list's last entry"},
        {"200011", 9, 0, 129, "the list's last entry"},
        {"200011", 10, 0, 129, "past the list's end: its last entry"},
        {"200047", 3, 0, 135, "the second spell read at the profile level"},
        {"200014", 5, 1, 204, "the total-damage stat's list at the card level"},
        {"200014", 0, 9, 354, "the total-damage stat's last entry"},
        {"200023", 0, 1, 0, "a stat of another name is no value; no damage module"},
        {"200033", 0, 2, 21, "a listed duration is no value: the damage at the card level"},
    };
    for (const Case& c : cases) {
        const std::vector<ActionReport> reports = server.World->Run([&c] {
            Player* bot = LastBot();
            auto* deck = bot ? bot->gameObject().GetComponent<Gameplay::Model::PlayerAttackBehaviour>() : nullptr;
            if (!deck) {
                return std::vector<ActionReport>{};
            }
            bot->Level(c.profileLevel);
            // Each of the bot's cards gets the same level, so it makes no difference which slot a
            // level is read from. The levels are not put back, because each case sets both before
            // its cast.
            for (std::size_t i = 0; i < deck->CardsLevels.Count(); ++i) {
                deck->CardsLevels.Set(static_cast<int>(i), c.cardLevel);
            }
            const std::uint32_t caster = bot->AsNetId();
            return ReportsOf([&] {
                // The handler is called directly, which reports the cast without a card being
                // played and without the spell having to be in the bot's hand.
                Gameplay::Model::GameplayActionLogger::Instance()->OnAbilityCastHandler(caster, c.spell, false);
            });
        });
        ASSERT_FALSE(reports.empty()) << c.spell;
        // Earlier actions of the fight may stand in front, and this cast is the last thing
        // recorded before the flush.
        const ActionReport& cast = reports.back();
        EXPECT_EQ(cast.ActionType, "spell_cast") << c.spell;
        EXPECT_EQ(cast.Spell, std::stoi(c.spell));
        EXPECT_EQ(cast.ValueFull, c.value)
            << c.spell << " at profile level " << c.profileLevel << ", card level " << c.cardLevel << ": " << c.why;
    }
}

// The next card's id: 0 is a hand without one (no error), an id naming no spell is logged as wrong; both report 0.
TEST_F(ServerTelemetryTest, AHandWithoutANextCardIsNotLoggedAsAWrongNextCard) {
    ScenePeer* started = StartFight();
    ASSERT_NE(started, nullptr);
    ScenePeer& server = *started;

    struct Case {
        std::uint32_t next; // 1 stands for the dealt next card's own id
        bool logged;
        bool named;
    };
    const std::uint32_t stray = 0x7FFFFF01U;
    // The three cases are an empty next place, an id chosen to name no object, and the card the
    // bot was really dealt. The 1 in the last case is replaced by the dealt id below and does not
    // reach the hand.
    for (const Case& c : {Case{0, false, false}, Case{stray, true, false}, Case{1, false, true}}) {
        // A new capture per case, so that the line logged for the stray id cannot be found again
        // when the third case is checked.
        Engine::LogCapture log;
        struct Seen {
            // The two start values tell apart where things stopped: dealt stays 0 if there was no
            // hand or no next card, and next is -1 if no report came.
            std::int32_t next = -1;
            std::int32_t dealt = 0;
        };
        const Seen seen = server.World->Run([&c] {
            Seen now;
            Player* bot = LastBot();
            auto* hand =
                bot ? dynamic_cast<Gameplay::Model::AbilitiesBehaviour*>(bot->AbilitiesBehaviour.Get()) : nullptr;
            if (!hand) {
                return now;
            }
            const int index = hand->NextAbilityIndex();
            // The index is checked against the list before it is used, because the hand may have
            // no next card at this moment.
            if (index < 0 || static_cast<std::size_t>(index) >= hand->Abilities.Count()) {
                return now;
            }
            const std::uint32_t dealt = hand->Abilities[static_cast<std::size_t>(index)];
            const auto* model = SyncListExtensions::FromNetId<Gameplay::Abilities::AbilityModel>(dealt);
            now.dealt = model ? std::stoi(model->DataId.Get()) : 0;
            // Changes the place in the bot's real hand. The dealt id goes back right after the
            // report and within the same Run, so no frame of the match sees the altered hand.
            hand->Abilities.Set(index, c.next == 1 ? dealt : c.next);
            const std::uint32_t caster = bot->AsNetId();
            const std::vector<ActionReport> reports = ReportsOf([&] {
                Gameplay::Model::GameplayActionLogger::Instance()->OnAbilityCastHandler(caster, "200002", false);
            });
            hand->Abilities.Set(index, dealt);
            now.next = reports.empty() ? -1 : reports.back().Spell_Next;
            return now;
        });
        ASSERT_NE(seen.dealt, 0) << "the bot's hand has a dealt next card";
        EXPECT_EQ(seen.next, c.named ? seen.dealt : 0) << c.next;
        // The stray id must be in the log and the other two must not. An empty place reports 0
        // just as the stray id does, so the log is the one thing that separates them.
        EXPECT_EQ(log.Contains("Incorrect NextAbilityId: " + std::to_string(c.next)), c.logged) << c.next;
    }
}

// A second logger takes the instance over; the first one, destroyed, leaves it to the second.
TEST_F(ServerTelemetryTest, OnlyTheLiveLoggerClearsTheInstanceWhenDestroyed) {
    ScenePeer* started = StartFight();
    ASSERT_NE(started, nullptr);
    ScenePeer& server = *started;
    using Gameplay::Model::GameplayActionLogger;
    server.World->Run([] {
        GameplayActionLogger* first = GameplayActionLogger::Instance();
        ASSERT_NE(first, nullptr);
        // The component wakes as it is added, so the instance has already changed hands on the
        // next line.
        auto* second = Engine::GameObject::Create("SecondLogger").AddComponent<GameplayActionLogger>();
        ASSERT_EQ(GameplayActionLogger::Instance(), second) << "the last to wake is the live one";
        // The immediate form destroys the logger before the call returns, and the instance can be
        // checked on the next line without a frame in between.
        Engine::Object::DestroyImmediate(first);
        EXPECT_EQ(GameplayActionLogger::Instance(), second) << "a superseded logger leaves the instance alone";
        Engine::Object::DestroyImmediate(second);
        EXPECT_EQ(GameplayActionLogger::Instance(), nullptr) << "the live one clears it";
    });
}

// A hit that attempts no damage is reported only for the net and the ice bolt, and only right after an action whose
// first player carried the reflective shield alone.
TEST_F(ServerTelemetryTest, AHitWithoutDamageIsReportedOnlyForTheTwoSpellsAfterTheShieldAlone) {
    ScenePeer* started = StartFight();
    ASSERT_NE(started, nullptr);
    ScenePeer& server = *started;
    struct Case {
        const char* spell;
        std::vector<const char*> carried; // the caster's active modifiers at the action before
        bool reported;
    };
    const std::vector<Case> cases = {
        {"200003", {"300030"}, true},  {"200005", {"300030"}, true},
        {"200002", {"300030"}, false}, {"200003", {"300030", "300013"}, false},
        {"200003", {"300013"}, false}, {"200003", {}, false},
    };
    for (const Case& c : cases) {
        const std::vector<ActionReport> reports = server.World->Run([&c] {
            Player* bot = LastBot();
            Player* other = SceneMatchTest::AvatarOf("u1");
            auto* modifiers =
                bot ? dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(bot->ModifiersBehaviour.Get()) : nullptr;
            if (!modifiers || !other) {
                return std::vector<ActionReport>{};
            }
            // Both modifiers are really added to the bot, so that live objects with these ids
            // exist to choose from, whichever the case needs.
            for (const char* id : {"300030", "300013"}) {
                modifiers->AddModifierOnServer(id, 1, bot->AsNetId(), "200002");
            }
            const std::vector<Gameplay::Model::Modifiers::Experimental::Modifier*> active = modifiers->ActiveModifiers;
            std::vector<Gameplay::Model::Modifiers::Experimental::Modifier*> chosen;
            for (const char* id : c.carried) {
                for (auto* modifier : active) {
                    if (modifier && modifier->Id() == id) {
                        chosen.push_back(modifier);
                        // One modifier per wanted id is enough, even if the bot should carry
                        // several with the same id.
                        break;
                    }
                }
            }
            // The bot's list is replaced for the two calls below and restored after the flush, all
            // within one Run. The fight does not get to see the shortened list.
            modifiers->ActiveModifiers = chosen;
            const std::uint32_t caster = bot->AsNetId();
            const std::uint32_t target = other->AsNetId();
            std::vector<ActionReport> drawn = ReportsOf([&] {
                auto* actions = Gameplay::Model::GameplayActionLogger::Instance();
                // The cast comes first on purpose. It is the action before the hit, and its first
                // player is the bot with the chosen modifiers, which is what the rule for the hit
                // looks at.
                actions->OnAbilityCastHandler(caster, "200002", false);
                // The amounts of damage are left as the struct creates them, which makes this a
                // hit that attempts none.
                Gameplay::Model::AttackData hit;
                hit.AttackerId = caster;
                hit.TargetId = target;
                hit.AbilityId = c.spell;
                hit.Reason = DamageReason::Weapon;
                actions->OnRecieveDamageHandler(hit);
            });
            modifiers->ActiveModifiers = active;
            return drawn;
        });
        ASSERT_FALSE(reports.empty()) << c.spell;
        // The cast's own report is in the list as well and comes first, so the hit is searched for
        // by its type and spell.
        const bool reported = std::any_of(reports.begin(), reports.end(), [&c](const ActionReport& report) {
            return report.ActionType == "damage" && report.Spell == std::stoi(c.spell);
        });
        EXPECT_EQ(reported, c.reported) << c.spell << " after " << c.carried.size() << " modifiers";
    }
}

// A player's active modifiers go out whole however many there are, in their order: past a dozen, past what the room
// made before the fight holds for all kept actions, and past the whole room for one action.
TEST_F(ServerTelemetryTest, AnActionReportsEveryActiveModifierOfItsPlayers) {
    ScenePeer* started = StartFight();
    ASSERT_NE(started, nullptr);
    ScenePeer& server = *started;
    constexpr std::size_t Room = Gameplay::Model::GameplayActionLogger::ModifierRoom;
    struct Case {
        std::size_t carried; // the caster's active modifiers, the shield and the slow by turns
        std::size_t casts;
    };
    // Room / 96 by 96 casts fills the room exactly, the next modifier more overflows it.
    const std::vector<Case> cases = {
        {0, 1}, {12, 1}, {13, 1}, {200, 1}, {Room / 96, 96}, {Room / 96 + 1, 96}, {Room + 1, 1},
    };
    for (const Case& c : cases) {
        struct Seen {
            std::vector<ActionReport> reports;
            std::size_t keptAfter = 0;
        };
        const Seen seen = server.World->Run([&c] {
            Seen result;
            Player* bot = LastBot();
            auto* modifiers =
                bot ? dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(bot->ModifiersBehaviour.Get()) : nullptr;
            if (!modifiers) {
                return result;
            }
            for (const char* id : {"300030", "300013"}) {
                modifiers->AddModifierOnServer(id, 1, bot->AsNetId(), "200002");
            }
            const std::vector<Gameplay::Model::Modifiers::Experimental::Modifier*> active = modifiers->ActiveModifiers;
            // Holds one live object per id. The places are fixed, the shield first and the slow
            // second, since the expected text is built in the same alternation.
            std::array<Gameplay::Model::Modifiers::Experimental::Modifier*, 2> pair{};
            for (auto* modifier : active) {
                if (modifier && modifier->Id() == "300030") {
                    pair[0] = modifier;
                } else if (modifier && modifier->Id() == "300013") {
                    pair[1] = modifier;
                }
            }
            if (!pair[0] || !pair[1]) {
                return result;
            }
            // The same two pointers are repeated as often as the case asks. The logger reads ids
            // from the list, so no further modifiers have to be applied for a list of hundreds.
            std::vector<Gameplay::Model::Modifiers::Experimental::Modifier*> carried;
            for (std::size_t i = 0; i < c.carried; ++i) {
                carried.push_back(pair[i % 2]);
            }
            modifiers->ActiveModifiers = carried;
            const std::uint32_t caster = bot->AsNetId();
            result.reports = ReportsOf([&] {
                auto* actions = Gameplay::Model::GameplayActionLogger::Instance();
                // Empties what the fight has left behind, so that the number of kept actions below
                // counts these casts alone.
                actions->Flush();
                for (std::size_t i = 0; i < c.casts; ++i) {
                    actions->OnAbilityCastHandler(caster, "200002", false);
                }
                // Read before ReportsOf does its own flush, which would bring the number back to 0
                // in each case.
                result.keptAfter = actions->KeptActions();
            });
            modifiers->ActiveModifiers = active;
            return result;
        });
        // Three modifiers give "300030.300013.300030.". None give an empty text and not "0", which
        // stands for an action without a player on that side.
        std::string expected;
        for (std::size_t i = 0; i < c.carried; ++i) {
            expected += i % 2 == 0 ? "300030." : "300013.";
        }
        std::vector<ActionReport> casts;
        std::copy_if(seen.reports.begin(), seen.reports.end(), std::back_inserter(casts),
                     [](const ActionReport& report) { return report.ActionType == "spell_cast"; });
        ASSERT_EQ(casts.size(), c.casts) << c.carried << " modifiers";
        for (const ActionReport& report : casts) {
            // Each modifier takes 7 characters, so 200 of them make 1400. The lengths are compared
            // on their own and the texts through EXPECT_TRUE, which keeps such long strings out of
            // the failure message.
            EXPECT_EQ(report.ActiveModifiers_1.size(), expected.size()) << c.carried << " modifiers";
            EXPECT_TRUE(report.ActiveModifiers_1 == expected) << c.carried << " modifiers";
            EXPECT_EQ(report.ActiveModifiers_2, "0") << "a cast has no target";
        }
        // Splits the cases by whether all casts together exceed the room. A single action larger
        // than the whole room belongs to the other branch: it has no earlier actions to send ahead
        // and stays kept until the flush.
        if (c.casts > 1 && c.casts * c.carried > Room) {
            EXPECT_LT(seen.keptAfter, c.casts) << "the actions before a full room went out at once";
        } else {
            EXPECT_EQ(seen.keptAfter, c.casts) << c.carried << " modifiers: kept while the room holds them";
        }
    }
}

// The arena's managers start after the loggers: a pick of a mana regeneration point and a quick-chat phrase in the
// running fight still reach the action logger and the chat logger.
TEST_F(ServerTelemetryTest, TheArenasLaterManagersAreHeardOnceTheFightRuns) {
    ScenePeer* started = StartFight();
    ASSERT_NE(started, nullptr);
    started->World->Run([] {
        using namespace Gameplay::Model;
        Player* me = SceneMatchTest::AvatarOf("u1");
        ManaSphereDropManager* drops = ManaSphereDropManager::Instance();
        TauntsManager* taunts = TauntsManager::Instance();
        const MatchInfoLogger* info = MatchInfoLogger::Instance();
        ASSERT_TRUE(me && drops && taunts && info && info->_chatInfoLogger);
        const std::uint32_t picker = me->AsNetId();
        // The pick is announced through the manager's own event, not through the logger's handler.
        // A report can come out only if the logger attached itself to a manager that started after
        // it.
        const std::vector<ActionReport> reports = ReportsOf([&] { drops->OnPickManaRegenPoint.Invoke(picker); });
        ASSERT_EQ(reports.size(), 1U);
        EXPECT_EQ(reports.front().ActionType, "manaregen_sphere");
        // The picker stands on the second side of the action, and the first side has no player,
        // which is written as "0".
        EXPECT_EQ(reports.front().User_1, "0");
        EXPECT_EQ(reports.front().User_2, "u1");
        // The arguments are the number of the phrase and the speaker's net id; phrase 0 comes out
        // in the chat list under the key "Hello".
        taunts->OnChatMessageServer.Invoke(0, picker);
        const std::vector<Reports::ChatInfo>& chat = info->_chatInfoLogger->GetChatInfoReport();
        ASSERT_FALSE(chat.empty());
        // The last entry is read, so phrases recorded earlier in the fight do not matter.
        EXPECT_EQ(chat.back().Key, "Hello");
    });
}

// The match info's event loggers in the running fight: the bushes' modifier is left out, a rune's modifier names its
// carrier on both sides, an applier that is no player is slot 0; only the first death is first blood; a death
// without a killer names slot 0.
TEST_F(ServerTelemetryTest, TheMatchInfosLoggersKeepTheirRulesInTheRunningFight) {
    ScenePeer* started = StartFight();
    ASSERT_NE(started, nullptr);
    started->World->Run([] {
        using namespace Gameplay::Model;
        using Status = Reports::ModifiersInfo::ModifierStatus;
        Player* me = SceneMatchTest::AvatarOf("u2");
        Player* bot = LastBot();
        MatchInfoLogger* info = MatchInfoLogger::Instance();
        ASSERT_TRUE(me && bot && info && info->_modifierInfoLogger && info->_objectivesInfoLogger);
        ModifierInfoLogger& modifiers = *info->_modifierInfoLogger;
        const std::int32_t mine = Telemetry::SlotOf(*me);
        const std::int32_t theirs = Telemetry::SlotOf(*bot);
        // Slot 0 also stands for no player in these records. With a carrier in slot 0 the cases
        // below could not tell a named player from none, so the carrier's slot has to be another.
        ASSERT_NE(mine, 0);
        struct Case {
            const char* id;
            std::uint32_t sender;
            bool recorded;
            std::int32_t applier;
            std::int32_t modifierId;
        };
        // The cases keep bare character pointers, so this string has to live as long as their
        // list.
        const std::string rune(IdHelper::Rune::HASTE);
        // A rune names its carrier as the applier whether the sender is 0 or the bot, while 300013
        // goes by its sender and gives slot 0 for none. An id that does not begin with a digit is
        // recorded with the number 0. In the first case nothing is recorded, so its last two
        // numbers are not read.
        const std::vector<Case> cases = {
            {"300037", bot->AsNetId(), false, 0, 0},
            {rune.c_str(), 0, true, mine, std::stoi(rune)},
            {rune.c_str(), bot->AsNetId(), true, mine, std::stoi(rune)},
            {"300013", bot->AsNetId(), true, theirs, 300013},
            {"300013", 0, true, 0, 300013},
            {"x300013", bot->AsNetId(), true, theirs, 0},
        };
        for (const Case& c : cases) {
            // Adding and removing follow the same rules, and each of the two makes one entry of
            // its own, so every case goes through both.
            for (const Status status : {Status::start, Status::finish}) {
                const std::size_t before = modifiers.GetModifiersReport().size();
                // The half is deliberate: 42.5 gives 42 when halves go to the even number, where
                // ordinary rounding up would give 43.
                info->SetMatchTimer(42.5F);
                if (status == Status::start) {
                    modifiers.OnModifierAddHandler({c.id, 1, c.sender, me->AsNetId(), "200002", 3.0F});
                } else {
                    // The removal takes the sender, the carrier and then the modifier's id, in
                    // another order than the record used for adding.
                    modifiers.OnModifierRemoveHandler(c.sender, me->AsNetId(), c.id, "200002", false, {});
                }
                const std::vector<Reports::ModifiersInfo>& list = modifiers.GetModifiersReport();
                ASSERT_EQ(list.size(), before + (c.recorded ? 1 : 0)) << c.id;
                if (!c.recorded) {
                    continue;
                }
                EXPECT_EQ(list.back().Status, status) << c.id;
                EXPECT_EQ(list.back().PlayerSlot, c.applier) << c.id << " from " << c.sender;
                EXPECT_EQ(list.back().TargetSlot, mine) << c.id;
                EXPECT_EQ(list.back().ModifierId, c.modifierId) << c.id;
                EXPECT_EQ(list.back().StartTime, 42) << "the match time, halves to even";
            }
        }
        // An id that names no player is no carrier.
        const std::size_t before = modifiers.GetModifiersReport().size();
        modifiers.OnModifierAddHandler({"300013", 1, bot->AsNetId(), 0xFFFFFFU, "200002", 3.0F});
        EXPECT_EQ(modifiers.GetModifiersReport().size(), before);

        // A death without a killer: the dead one's slot as its key, slot 0 as the killer's.
        info->SetMatchTimer(61.0F);
        // The objectives' handler is called directly, so this records a death in their list
        // without going through the event the first blood listens to.
        info->_objectivesInfoLogger->UnBindPlayer(me, nullptr, DamageReason::Weapon);
        const Reports::ObjectivesInfo& death = info->_objectivesInfoLogger->GetObjectivesInfoReport().back();
        EXPECT_EQ(death.Type, Reports::ObjectivesInfo::ObjectivesType::player_death);
        EXPECT_EQ(death.Key, std::to_string(mine));
        EXPECT_EQ(death.PlayerSlot, 0);
        EXPECT_EQ(death.StartTime, 61);
        // Here the roles are reversed: the bot is the dead one, and the slot recorded is that of
        // its killer.
        info->_objectivesInfoLogger->UnBindPlayer(bot, me, DamageReason::Weapon);
        EXPECT_EQ(info->_objectivesInfoLogger->GetObjectivesInfoReport().back().PlayerSlot, mine)
            << "the killer's slot";

        // Two deaths in a row: the first one's match time is the first blood's.
        ASSERT_NE(info->MainReport(), nullptr);
        // A time of 0 means that there has been no first blood yet. A death earlier in the fight
        // would already have fixed the time, and the two below would show nothing.
        ASSERT_EQ(info->MainReport()->FirstBloodTime, 0) << "nobody died in the fight's first second";
        info->SetMatchTimer(70.0F);
        // These deaths are announced through the game's own event, which the loggers listen to.
        // The second has no killer and comes at 80, and the time must still read 70.
        Player::OnPlayerDied().Invoke(bot, me, DamageReason::Weapon);
        info->SetMatchTimer(80.0F);
        Player::OnPlayerDied().Invoke(me, nullptr, DamageReason::Weapon);
        EXPECT_EQ(info->MainReport()->FirstBloodTime, 70);
    });
}

// A mana sphere's announcement is recorded once the spheres' load time has passed, stamped with the match time then.
TEST_F(ServerTelemetryTest, AnAnnouncedManasphereIsRecordedAfterItsLoadTime) {
    ScenePeer* started = StartFight();
    ASSERT_NE(started, nullptr);
    ScenePeer& server = *started;
    using namespace Gameplay::Model;
    using Type = Reports::ObjectivesInfo::ObjectivesType;
    // Gives the match times of all spheres recorded so far, or an empty list when there is no
    // logger. It is run in the server's world before, during and after the wait.
    const auto appeared = [] {
        const MatchInfoLogger* info = MatchInfoLogger::Instance();
        const ObjectivesInfoLogger* objectives = info ? info->_objectivesInfoLogger.Get() : nullptr;
        std::vector<std::int32_t> times;
        for (const Reports::ObjectivesInfo& entry :
             objectives ? objectives->GetObjectivesInfoReport() : std::vector<Reports::ObjectivesInfo>{}) {
            if (entry.Type == Type::manasphere_appeared) {
                times.push_back(entry.StartTime);
            }
        }
        return times;
    };
    // The load time of -1 stands for no live sphere with data, and the assertion on it stops the
    // test before anything is waited for.
    struct Announced {
        float at = 0;
        float load = -1;
        std::size_t before = 0;
    };
    const Announced announced = server.World->Run([&] {
        Announced now;
        MatchInfoLogger* info = MatchInfoLogger::Instance();
        // One live sphere with data is enough to read the load time from.
        for (const Engine::Ref<ManasphereModel>& sphere : ManasphereModel::ManaSpheres()) {
            if (const ManasphereModel* live = sphere.Get(); live && live->_data) {
                now.load = live->_data->LoadTime;
                break;
            }
        }
        if (!info || !info->_objectivesInfoLogger || now.load < 1) {
            return now;
        }
        // The number of entries and the match time are read just before the announcement, within
        // the same frame, so both belong to the moment the load time starts.
        now.before = appeared().size();
        now.at = info->MatchTimerSeconds();
        info->_objectivesInfoLogger->OnManasphereReadyToAppear();
        return now;
    });
    ASSERT_GE(announced.load, 1.0F) << "the arena's spheres load for a while";
    // One frame of 0.1 s is shorter than the least load time accepted above, 1 s, so nothing may
    // have been added yet.
    match->Step(1);
    EXPECT_EQ(server.World->Run(appeared).size(), announced.before) << "not before its load time";
    ASSERT_TRUE(match->StepUntil([&] { return server.World->Run(appeared).size() > announced.before; }, 2000));
    const std::int32_t stamped = server.World->Run(appeared).back();
    // The margin of 1 s on each side takes up the rounding and the frame that crosses the end of
    // the load time. Announced at 20.4 with a load time of 5, the sum is cut to 25, and a stamp
    // from 24 to 26 passes.
    EXPECT_GE(stamped, static_cast<std::int32_t>(announced.at + announced.load) - 1);
    EXPECT_LE(stamped, static_cast<std::int32_t>(announced.at + announced.load) + 1);
}

} // namespace
} // namespace VT
