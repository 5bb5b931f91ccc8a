// The announcer end to end: a dedicated server with a client and a bot, each in its own world on the manual
// clock at a fixed frame rate, over the loopback; what the announcer says is read from the audio recorder.
#include "match/presentation/announcer/Announcer.h"

#include "testing/match/scene/SceneMatch.h"

#include "data/records/DamageReason.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "match/flow/InfoPanel.h"
#include "match/flow/MessagesController.h"
#include "match/presentation/announcer/Commentator.h"
#include "match/presentation/announcer/CommentatorMediator.h"
#include "match/session/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace VT::Gameplay::View::CommentatorSystem {
namespace {

using SceneMatchTest::ScenePeer;

constexpr double FrameTime = 0.05;

int FramesOf(double seconds) {
    return static_cast<int>(seconds / FrameTime + 0.5);
}

// The paths the peer started, in order, among those beginning with the prefix.
std::vector<std::string> Said(const std::string& prefix) {
    std::vector<std::string> said;
    for (const Engine::AudioRecord& record : Engine::AudioSystem::Recorder().records()) {
        if (record.kind == Engine::AudioRecord::Kind::Started && record.path.starts_with(prefix)) {
            said.push_back(record.path.substr(prefix.size()));
        }
    }
    return said;
}

struct AnnouncerTest : ::testing::Test, SceneMatchTest::SceneMatch {
    ScenePeer* server = nullptr;
    ScenePeer* client = nullptr;

    AnnouncerTest() : SceneMatch(FrameTime) {}

    void Join(int port) {
        server = &Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", std::to_string(port)});
        client = &Client("u1", port);
        ASSERT_TRUE(server->Started && client->Started);
        ASSERT_TRUE(StepUntil([&] { return client->World->Run([] { return Player::My() != nullptr; }); }, 1200));
    }
    template <class F> auto OnClient(F&& call) { return client->World->Run(std::forward<F>(call)); }
};

// A test announcer: four triggers with one-second lines named by their table weight, one without tracks and one
// with an eight-second line.
Commentator& TestAnnouncer() {
    std::vector<TriggerData> table;
    const std::vector<std::pair<Trigger, int>> rows = {
        {Trigger::VOIDTIDE, 7}, {Trigger::RUNE, -2}, {Trigger::DUEL, 1}, {Trigger::TEAMMATE_FALL, 3}};
    for (const auto& [trigger, weight] : rows) {
        const std::string path = "event:/Test/" + std::to_string(weight);
        Engine::AudioSystem::RegisterEvent({.path = path, .length = 1.0F});
        table.push_back({.Trigger = trigger, .Reciever = Reciever::GLOBAL, .Weight = weight, .Tracks = {{"a", path}}});
    }
    // Triggers the mediator asks for only on kills and in duels, which these tests do not have.
    table.push_back({.Trigger = Trigger::KILL, .Reciever = Reciever::GLOBAL, .Weight = 0, .Tracks = {}});
    Engine::AudioSystem::RegisterEvent({.path = "event:/Test/long", .length = 8.0F});
    table.push_back({.Trigger = Trigger::SUDDEN_DEATH,
                     .Reciever = Reciever::GLOBAL,
                     .Weight = 4,
                     .Tracks = {{"a", "event:/Test/long"}}});
    Engine::GameObject& object = Engine::GameObject::Create("TestAnnouncer");
    object.SetActive(false);
    auto* commentator = object.AddComponent<Commentator>();
    commentator->_triggers = std::move(table);
    object.SetActive(true);
    return *commentator;
}

TEST_F(AnnouncerTest, TheHeaviestWaitingLineGoesNextInOrderOfRequestAndStaleOnesAreDropped) {
    Join(9490);
    Commentator* announcer = OnClient([] { return &TestAnnouncer(); });
    OnClient([&] {
        // A line of weight 3 plays; then 1, -2 (queue 0) and 7 (queue 4) wait.
        announcer->Comment(Trigger::TEAMMATE_FALL, "a");
        announcer->Comment(Trigger::DUEL, "a");
        announcer->Comment(Trigger::RUNE, "a");
        announcer->Comment(Trigger::VOIDTIDE, "a");
        EXPECT_TRUE(announcer->IsLocked());
        EXPECT_EQ(announcer->Waiting(), 3U);
    });
    // Each line: a second, then the 0.5 s pause; the weight 0 line's turn comes at 4.5 s.
    Step(FramesOf(5.0));
    OnClient([] { EXPECT_EQ(Said("event:/Test/"), (std::vector<std::string>{"3", "7", "1", "-2"})); });
    Step(FramesOf(2.0));
    OnClient([&] {
        EXPECT_FALSE(announcer->IsLocked());
        Engine::AudioSystem::Recorder().Clear();
        // A trigger without tracks frees the announcer after 0.1 s and 0.5 s.
        announcer->Comment(Trigger::KILL, "empty");
        EXPECT_TRUE(announcer->IsLocked());
    });
    Step(FramesOf(0.7));
    OnClient([&] {
        EXPECT_FALSE(announcer->IsLocked());
        // An 8 s line holds the announcer; the next choice comes 0.5 s after it.
        announcer->Comment(Trigger::SUDDEN_DEATH, "a");
        announcer->Comment(Trigger::DUEL, "a");
    });
    Step(FramesOf(0.7));
    OnClient([&] { announcer->Comment(Trigger::TEAMMATE_FALL, "a"); });
    Step(FramesOf(11.0));
    // At 8.5 s the one made at 0.7 s has waited 7.8 s and plays; the lighter one made at 0 s has its turn after
    // that line, long past 8 s, and is dropped.
    OnClient([&] {
        EXPECT_EQ(Said("event:/Test/"), (std::vector<std::string>{"long", "3"}));
        EXPECT_EQ(announcer->Waiting(), 0U);
    });
}

TEST_F(AnnouncerTest, ALockedQueueRefusesRequestsWhileForcedLinesStillPlayAndOverlap) {
    Join(9491);
    Commentator* announcer = OnClient([] { return &TestAnnouncer(); });
    OnClient([&] {
        announcer->Comment(Trigger::TEAMMATE_FALL, "a");
        announcer->ClearQueueBuffer();
        announcer->LockQueue(true);
        announcer->Comment(Trigger::DUEL, "a");
        announcer->Test();
        EXPECT_EQ(announcer->Waiting(), 0U);
        announcer->ForceComment(Trigger::VOIDTIDE, "a", false);
        announcer->ForceComment(Trigger::VOIDTIDE, "a", true);
        EXPECT_TRUE(Engine::AudioSystem::IsPlaying("event:/Test/3")) << "clearing the queues keeps the line";
        EXPECT_EQ(Said("event:/Test/"), (std::vector<std::string>{"3", "7"}));
        announcer->LockQueue(false);
    });
}

// The mediator's table on the scene's announcer, whose lines are "event:/VO/Announcer/<track id>".
TEST_F(AnnouncerTest, TheMediatorTurnsKillsAndPlacesIntoItsLines) {
    Join(9492);
    ASSERT_TRUE(StartWithBots(*server, 1));
    ASSERT_TRUE(StepUntil(
        [&] {
            return OnClient([] {
                auto* announcer = Engine::Object::FindObjectOfType<Commentator>();
                return announcer && announcer->Mediator() && announcer->Mediator()->IsBound();
            });
        },
        200));
    // The greeting and the beginning have their turn first.
    Step(FramesOf(8.0));
    const std::string voice = AnnouncerEvent("");
    OnClient([&] {
        const std::vector<std::string> said = Said(voice);
        ASSERT_FALSE(said.empty());
        EXPECT_TRUE(said.front().starts_with("greeting_"));
        EXPECT_NE(std::find(said.begin(), said.end(), "begin_ffa"), said.end());
        Engine::AudioSystem::Recorder().Clear();
    });
    struct Case {
        int Count;
        DamageReason Reason;
        bool Mine;
        std::string Line;
    };
    const std::vector<Case> kills = {
        {1, DamageReason::Weapon, true, "kill_team"},
        {1, DamageReason::DamageZone, true, ""},
        {1, DamageReason::RedZone, true, ""},
        {1, DamageReason::DamageZone | DamageReason::Weapon, true, "kill_team"},
        {3, DamageReason::DamageZone, true, "tripple"},
        {5, DamageReason::Weapon, true, "penta"},
        {6, DamageReason::Weapon, true, ""},
        {0, DamageReason::Weapon, true, ""},
        {2, DamageReason::Weapon, false, ""},
    };
    for (const Case& c : kills) {
        SCOPED_TRACE(std::to_string(c.Count) + " " + c.Line);
        OnClient([&] {
            const std::uint32_t me = Player::My()->AsNetId();
            MessagesController::Instance()->OnKillStreak.Invoke(c.Mine ? me : me + 1000, c.Count, c.Reason);
        });
        Step(FramesOf(2.5));
        OnClient([&] {
            EXPECT_EQ(Said(voice), c.Line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Line});
            Engine::AudioSystem::Recorder().Clear();
        });
    }
    for (const auto& [place, line] : std::vector<std::pair<int, std::string>>{{9, "6"}, {0, "1"}, {3, "3"}}) {
        OnClient([&] { InfoPanel::Instance()->OnGetPlayerPlace.Invoke(place); });
        Step(FramesOf(2.5));
        OnClient([&] {
            EXPECT_EQ(Said(voice), std::vector<std::string>{line});
            Engine::AudioSystem::Recorder().Clear();
        });
    }
}

} // namespace
} // namespace VT::Gameplay::View::CommentatorSystem
