// The trigger system against quest records and a profile: which quests a trigger advances, with what, and the
// once-per-match and team-search rules around it.
#include "menu/quests/DailyQuestTriggerSystem.h"

#include "menu/quests/test/QuestTesting.h"

#include "app/Application.h"
#include "app/Matchmaking.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace VT::QuestTest {
namespace {

using MainMenu::DailyQuestTriggerSystem;

// Each test writes its quest records and quests first and then calls Start, which subscribes the
// three vectors to the system's events. The subscribed lambdas capture the fixture itself, so the
// vectors fill up over the whole test and must be cleared wherever a count has to begin from zero.
struct DailyQuestTriggerSystemTest : QuestFixture {
    DailyQuestTriggerSystem* system = nullptr;
    std::vector<std::string> progressCalls;
    std::vector<std::string> completions;
    std::vector<std::string> triggered;
    Engine::GameObject* application = nullptr;

    void Start() {
        StartServices();
        // The profile is held before the system is added, so the system finds one when it starts.
        // One test reverses that order to see what a system without a profile does.
        HoldProfile();
        application = &Engine::GameObject::Create("Application");
        application->AddComponent<Matchmaking>();
        application->AddComponent<ApplicationSingleton>();
        MainMenu::AddQuestTriggerSystem(*application);
        system = DailyQuestTriggerSystem::Instance();
        ASSERT_NE(system, nullptr);
        system->OnQuestProgressChanged.Subscribe([this](const std::string& guid, int from, int to) {
            progressCalls.push_back(guid + " " + std::to_string(from) + "->" + std::to_string(to));
        });
        system->OnQuestCompleted.Subscribe([this](const std::string& guid) { completions.push_back(guid); });
        // This event is reached through the class, not the instance, and names the quest record,
        // while the two events above name the quest's GUID: quest "a" of record "kill" is logged
        // as "kill 7/5" here and as "a 4->5" above.
        DailyQuestTriggerSystem::OnQuestTrigger().Subscribe([this](const std::string& id, int progress, int objective) {
            triggered.push_back(id + " " + std::to_string(progress) + "/" + std::to_string(objective));
        });
        Frames(3);
        ASSERT_TRUE(system->Started());
    }
    // Sends and applies; the number of onRegistered calls.
    int Send(const std::string& name, int delta = 1, bool overwrite = false, bool team = false, int value = -1) {
        int registered = 0;
        // The callback writes to a local by reference, so a registration is counted only if it
        // happens before Send returns. ReceiveTrigger only queues the operations; ApplyAll then
        // carries them out, which is why Progress can be read straight after Send.
        system->ReceiveTrigger(name, delta, overwrite, team, value, [&registered] { ++registered; });
        queue.ApplyAll();
        return registered;
    }
    // Stored gives null for a quest the record does not hold, so the GUID asked for here has to
    // exist.
    int Progress(const std::string& guid) const { return Stored(guid)->Progress; }
};

struct FilterCase {
    const char* name;
    std::string members; // of the quest record
    int progress;        // stored before the trigger
    bool completed;      // stored before the trigger
    std::string trigger;
    int delta;
    bool overwrite;
    bool team;
    int value;
    int expectedProgress; // -1: the quest is not taken
};

TEST_F(DailyQuestTriggerSystemTest, TriggerAdvancesOnlyTheQuestsItsFiltersLetThrough) {
    const std::vector<FilterCase> cases = {
        {"same name", "", 0, false, "KILL_ENEMY", 1, false, false, -1, 1},
        {"name in lower case", "", 0, false, "kill_enemy", 1, false, false, -1, 1},
        {"other name", "", 0, false, "USE_TAUNT", 1, false, false, -1, -1},
        {"requirement, value -1", R"("HasMinimalRequirements": true, "EasyRequirements": [3])", 0, false, "KILL_ENEMY",
         1, false, false, -1, -1},
        {"requirement, value below", R"("HasMinimalRequirements": true, "EasyRequirements": [3])", 0, false,
         "KILL_ENEMY", 1, false, false, 2, -1},
        {"requirement, value on it", R"("HasMinimalRequirements": true, "EasyRequirements": [3])", 0, false,
         "KILL_ENEMY", 1, false, false, 3, 1},
        {"requirement, value above", R"("HasMinimalRequirements": true, "EasyRequirements": [3])", 0, false,
         "KILL_ENEMY", 1, false, false, 4, 1},
        {"requirement list without the flag", R"("EasyRequirements": [3])", 0, false, "KILL_ENEMY", 1, false, false, -1,
         1},
        {"completed", "", 5, true, "KILL_ENEMY", 1, false, false, -1, -1},
        {"FFA quest, team trigger", R"("GameMode": 2)", 0, false, "KILL_ENEMY", 1, false, true, -1, -1},
        {"FFA quest, other trigger", R"("GameMode": 2)", 0, false, "KILL_ENEMY", 1, false, false, -1, 1},
        {"team quest, team trigger", R"("GameMode": 3)", 0, false, "KILL_ENEMY", 1, false, true, -1, 1},
        {"team quest, other trigger", R"("GameMode": 3)", 0, false, "KILL_ENEMY", 1, false, false, -1, -1},
        {"mode None, team trigger", R"("GameMode": 0)", 0, false, "KILL_ENEMY", 1, false, true, -1, 1},
        {"mode Any, team trigger", R"("GameMode": 1)", 0, false, "KILL_ENEMY", 1, false, true, -1, 1},
        {"mode Any, other trigger", R"("GameMode": 1)", 0, false, "KILL_ENEMY", 1, false, false, -1, 1},
        {"delta past the objective", "", 4, false, "KILL_ENEMY", 3, false, false, -1, 5},
        {"overwrite", "", 2, false, "KILL_ENEMY", 4, true, false, -1, 4},
        {"overwrite to the same value", "", 2, false, "KILL_ENEMY", 2, true, false, -1, 2},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes the same record again with its own members, and Reload makes the game
        // data read it anew. Without the reload the later cases would run against the members of
        // the first one.
        QuestRecord("kill", "KILL_ENEMY", 5, c.members);
        Reload();
        record.CurrentDailyQuestList->clear();
        auto& quest = AddQuest("q", "kill", c.progress);
        quest.Completed = c.completed;
        // Only the first case starts the system. Starting again would subscribe a second set of
        // callbacks and every change would be logged twice.
        if (!system) {
            Start();
        }
        // From the second case on the system is already running, so the new quest list reaches it
        // through this update. The log is cleared after it, leaving only what the trigger itself
        // causes.
        profile->UpdateFrom(record);
        progressCalls.clear();
        const int registered = Send(c.trigger, c.delta, c.overwrite, c.team, c.value);
        EXPECT_EQ(registered, c.expectedProgress < 0 ? 0 : 1);
        EXPECT_EQ(Progress("q"), c.expectedProgress < 0 ? c.progress : c.expectedProgress);
        // A quest can be taken without changing: overwriting 2 with 2 registers one operation and
        // leaves 2 stored, so no progress call is due. A delta of 3 on 4 gives 7, which is stored
        // as the objective 5 and reported as one change.
        const bool changes = c.expectedProgress >= 0 && c.expectedProgress != c.progress;
        EXPECT_EQ(progressCalls.size(), changes ? 1U : 0U) << "the progress callback only for a change";
    }
}

TEST_F(DailyQuestTriggerSystemTest, EveryMatchingQuestGetsItsOwnOperationCallbackAndUncappedEvent) {
    QuestRecord("kill", "KILL_ENEMY", 5);
    QuestRecord("kill2", "KILL_ENEMY", 3);
    QuestRecord("other", "USE_TAUNT", 3);
    AddQuest("a", "kill", 4);
    AddQuest("b", "kill2", 0);
    AddQuest("c", "other", 0);
    AddQuest("d", "no-record", 0);
    Start();

    // The delta of 3 reaches two of the four quests. Quest "a" goes from 4 to 7 and is stored as
    // 5, "b" goes from 0 to exactly 3. Quest "c" listens to another trigger, and "d" names a
    // record that does not exist and is passed over.
    EXPECT_EQ(Send("KILL_ENEMY", 3), 2);
    EXPECT_EQ(triggered, (std::vector<std::string>{"kill 7/5", "kill2 3/3"})) << "before the operation, uncapped";
    EXPECT_EQ(Progress("a"), 5);
    EXPECT_EQ(Progress("b"), 3);
    EXPECT_EQ(Progress("c"), 0);
    EXPECT_EQ(progressCalls, (std::vector<std::string>{"a 4->5", "b 0->3"}));
    EXPECT_EQ(completions, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(record.CompletedQuestCount, 2);

    EXPECT_EQ(Send("KILL_ENEMY", 1), 0) << "completed quests are skipped";
    EXPECT_EQ(completions.size(), 2U) << "each completes once";
}

TEST_F(DailyQuestTriggerSystemTest, OncePerMatchQuestAdvancesAgainOnlyAfterTheNextSearchStarts) {
    QuestRecord("once", "RUNE_CAPTURED", 5, R"("AllowedOnlyOneTimePerMatch": true)");
    QuestRecord("many", "RUNE_CAPTURED", 5);
    AddQuest("once", "once");
    AddQuest("many", "many");
    Start();

    EXPECT_EQ(Send("RUNE_CAPTURED"), 2);
    // Only "many" registers this time: "once" has had its advance for this match.
    EXPECT_EQ(Send("RUNE_CAPTURED"), 1);
    EXPECT_EQ(Progress("once"), 1);
    EXPECT_EQ(Progress("many"), 2);

    ASSERT_NE(PushService(), nullptr);
    // Raised by hand, this event stands for the start of the next search and lets the
    // once-per-match quest advance again. No match has to be played for it.
    PushService()->OnMatchmakingStarted.Invoke("ticket", 0);
    EXPECT_EQ(Send("RUNE_CAPTURED"), 2);
    EXPECT_EQ(Progress("once"), 2);
}

TEST_F(DailyQuestTriggerSystemTest, TriggersBeforeTheProfileIsKnownAreDropped) {
    QuestRecord("kill", "KILL_ENEMY");
    AddQuest("q", "kill");
    application = &Engine::GameObject::Create("Application");
    MainMenu::AddQuestTriggerSystem(*application);
    system = DailyQuestTriggerSystem::Instance();
    Frames(2);
    EXPECT_EQ(Send("KILL_ENEMY"), 0);
    // The profile appears only after the system has been added, and two frames let the system find
    // it. The trigger sent before that is not made up for: the progress ends at 1, not 2.
    StartServices();
    HoldProfile();
    Frames(2);
    EXPECT_EQ(Send("KILL_ENEMY"), 1);
    EXPECT_EQ(Progress("q"), 1);
}

TEST_F(DailyQuestTriggerSystemTest, TriggerReadsTheProfileHeldNowNotTheOneOfTheStart) {
    QuestRecord("kill", "KILL_ENEMY");
    Start();
    // A new login or a progress reset replaces the held model.
    AddQuest("fresh", "kill");
    auto replaced = std::make_shared<ProfileModel>();
    replaced->UpdateFrom(record);
    queue.model = replaced;
    // The model object itself is exchanged, both in the queue and in the profile holder. The quest
    // "fresh" exists only in the new model, so a system still reading the model it saw at its
    // start would register nothing.
    Profile::Instance()->CurrentProfile(replaced);

    EXPECT_EQ(Send("KILL_ENEMY"), 1);
    EXPECT_EQ(Progress("fresh"), 1);
}

// The game modes here are those of matchmaking, where the cases use 1 for a team search and 0 for
// free-for-all. The quest records below count differently: 3 is a team quest and 2 a free-for-all
// one.
struct SearchCase {
    const char* name;
    int gameMode;
    bool succeed;
    double waited;
    bool expected;
};

TEST_F(DailyQuestTriggerSystemTest, SuccessfulTeamSearchRaisesTeamBattlePlayTenSecondsLater) {
    const std::vector<SearchCase> cases = {
        {"team, just before", 1, true, 9.9, false}, {"team, on the delay", 1, true, 10.0, true},
        {"team, after", 1, true, 10.1, true},       {"free-for-all", 0, true, 20, false},
        {"team, failed", 1, false, 20, false},
    };
    QuestRecord("team", "TEAMBATTLE_PLAY", 5, R"("GameMode": 3)");
    QuestRecord("ffa", "TEAMBATTLE_PLAY", 5, R"("GameMode": 2)");
    AddQuest("team", "team");
    AddQuest("ffa", "ffa");
    Start();
    auto* matchmaking = application->GetComponent<Matchmaking>();
    int expected = 0;
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.succeed) {
            matchmaking->GameMode = c.gameMode;
            matchmaking->Simulate(c.gameMode, 1, "m", "s", "map", "127.0.0.1", 1);
        } else {
            matchmaking->GameMode = c.gameMode;
            // The result is set before the state, so that whoever hears of the completed search
            // can already read that it failed.
            matchmaking->Result = MatchmakingResult::Failed;
            matchmaking->State(MatchmakingState::Complete);
        }
        Seconds(c.waited);
        queue.ApplyAll();
        // Progress is carried from case to case, so the expected value adds up instead of starting
        // at zero.
        expected += c.expected ? 1 : 0;
        EXPECT_EQ(Progress("team"), expected);
        EXPECT_EQ(Progress("ffa"), 0) << "flagged as a team battle";
        // One more second lets a trigger that was just short of its delay arrive inside its own
        // case: 9.9 s becomes 10.9 s. Otherwise it would be counted in the next case.
        Seconds(1);
        queue.ApplyAll();
        matchmaking->State(MatchmakingState::None);
        Frames(1);
        // The first case reads 0 at 9.9 s and 1 here. The next two read 2 and 3 at their first
        // check, and the last two leave 3, so the objective of 5 never caps the count.
        EXPECT_EQ(Progress("team"), expected + (c.gameMode == 1 && c.succeed && !c.expected ? 1 : 0));
        expected = Progress("team");
    }
}

} // namespace
} // namespace VT::QuestTest
