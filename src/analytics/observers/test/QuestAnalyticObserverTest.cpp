/*
 * Checks when changes in a profile's daily quests become "quest" analytics events and what those
 * events say. A test edits the fixture's `record`, and Publish hands it to the profile that the
 * observer follows, so an edit has no effect until then. Events of ordinary quests are held back
 * until a stage change, which Transition plays by writing a new state into the stage machine. The
 * recording hub collects what was sent, and Sent turns it into short lines to compare. Registry,
 * profile and controllers must stand before the observer starts, because the quests it finds at
 * the start are its baseline.
 */
#include "analytics/observers/QuestAnalyticObserver.h"
#include "analytics/observers/test/RecordingHub.h"

#include "app/ApplicationStageController.h"
#include "app/DynamicUpdateController.h"
#include "app/StageTransitions.h"
#include "core/lifetime/ResetUtility.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/profile/ProfileData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Paths.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "testing/ManualRuntime.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::AnalyticsClasses {
namespace {

using Stage = ApplicationStage;
using QuestTexts = std::vector<std::string>;

// The observer over a held profile whose quest list the test rewrites from its record, three quest records (one
// reported at once) of one easy difficulty, the stage machine and the game-data controller.
struct QuestAnalyticObserverTest : ::testing::Test {
    VT::Testing::SourceResources resources;
    Engine::Testing::TempDir data;
    std::unique_ptr<VT::Testing::ManualRuntime> world;
    std::unique_ptr<Testing::RecordingHub> hub;
    // The editable master copy of the quest list. Edits add up over a test, since Publish passes
    // the whole record each time and not just the last change.
    DataContainers::ProfileData record;
    std::shared_ptr<ProfileModel> profile = std::make_shared<ProfileModel>();
    ApplicationStageController* stages = nullptr;
    Engine::GameObject* observer = nullptr;

    // Builds the world in dependency order: the data path, then the runtime, the hub, the registry
    // records, the profile with its first quest, the controllers and finally the observer.
    void SetUp() override {
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        world = std::make_unique<VT::Testing::ManualRuntime>();
        hub = std::make_unique<Testing::RecordingHub>();
        std::vector<std::shared_ptr<Identified>> records;
        // Each quest has one difficulty id and one easy goal, so an event can be predicted by
        // hand: "kill" at difficulty "easy" reports id 11 and goal 5, which gives lines such as
        // "11 progress 5 2". The differing ids 11, 22 and 33 tell the quests apart in the output.
        for (auto [id, difficultyId, forced] :
             {std::tuple{"kill", 11, false}, std::tuple{"win", 22, true}, std::tuple{"collect", 33, false}}) {
            auto quest = std::make_shared<DataContainers::DailyQuestServerData>();
            quest->Id = id;
            quest->DifficultyIds = std::vector<std::int32_t>{difficultyId};
            quest->Easy = std::vector<std::int32_t>{5};
            quest->ForceSend = forced;
            records.push_back(quest);
        }
        auto easy = std::make_shared<DataContainers::DailyQuestDifficultyServerData>();
        easy->Id = "easy";
        easy->Difficulty = DataContainers::DailyQuestDifficulty::Easy;
        records.push_back(easy);
        RegistryData::Holder().Objects = records;
        // AddQuest and Quest dereference this list, so it has to hold a vector, even an empty one,
        // before the first quest is added.
        record.CurrentDailyQuestList = std::vector<DataContainers::DailyQuestData>{};
        // Published before the observer exists, so this quest belongs to its baseline and produces
        // no "receive" event.
        AddQuest("present", "kill");
        Publish();
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
        // The batch is not sent while this controller is absent, so it has to exist even for tests
        // that do not mention it.
        Engine::GameObject::Create("DynamicUpdateController").AddComponent<DynamicUpdateController>()->_isEnabled =
            false;
        ApplicationStageControllerSingleton::Initialize();
        stages = ApplicationStageControllerSingleton::Instance()->ApplicationStageController();
        observer = &Engine::GameObject::Create("AnalyticObservers");
        observer->AddComponent<QuestAnalyticObserver>();
        // Gives the observer a few frames to start and take its baseline before the test body
        // changes anything.
        Frames(3);
    }
    // The hub goes first. An observer sends its held batch when it is destroyed, and with the hub
    // already uninstalled that last send is not recorded here. The registry and the data path are
    // reached statically and would carry over into the next test, so both are emptied.
    void TearDown() override {
        hub.reset();
        ResetUtility::Reset();
        world.reset();
        RegistryData::Holder().Objects = std::vector<std::shared_ptr<Identified>>{};
        Engine::Paths::SetPersistentDataPath({});
    }
    void Frames(int count) { world->runtime.RunFrames(count, 0.05); }
    // The returned reference points into the vector, so another AddQuest or a Remove may
    // invalidate it. Use it at once and look the quest up again with Quest afterwards. Nothing
    // reaches the observer before Publish.
    DataContainers::DailyQuestData& AddQuest(const std::string& guid, const std::string& id) {
        DataContainers::DailyQuestData& quest = record.CurrentDailyQuestList->emplace_back();
        quest.GUID = guid;
        quest.Id = id;
        quest.DifficultyId = "easy";
        return quest;
    }
    // An unknown guid does not fail: it adds a fresh "kill" quest under that guid. A mistyped name
    // in a test therefore shows up as an extra quest with id 11.
    DataContainers::DailyQuestData& Quest(const std::string& guid) {
        for (DataContainers::DailyQuestData& quest : *record.CurrentDailyQuestList) {
            if (quest.GUID == guid) {
                return quest;
            }
        }
        return AddQuest(guid, "kill");
    }
    void Publish() { profile->UpdateFrom(record); }
    void Remove(const std::string& guid) {
        std::erase_if(*record.CurrentDailyQuestList, [&](const auto& quest) { return quest.GUID == guid; });
        Publish();
    }
    void Transition(Stage from, Stage to) {
        // Each call stores a newly allocated state, so two equal transitions are still different
        // pointers.
        stages->TransitionStateObservation().Value(std::make_shared<const ApplicationStageTransitionState>(
            ApplicationStageTransitionState{from, to, 0.0F, 4}));
    }
    // "id action goal progress" of each event.
    QuestTexts Sent() const { return hub->ValueLines("quest"); }
};

TEST_F(QuestAnalyticObserverTest, ProgressAndCompletionsWaitForTheBatchUnlessTheQuestAsksToBeSentAtOnce) {
    EXPECT_TRUE(hub->Events().empty()) << "a quest there at the start is not received";
    AddQuest("forced", "win");
    AddQuest("normal", "collect");
    Publish();
    EXPECT_EQ(Sent(), (QuestTexts{"22 receive 5 0", "33 receive 5 0"}));
    hub->Recorded.Clear();

    // Both steps are published separately. The forced quest reports each one, while the present
    // quest's 1 is replaced by its 2 in the batch, leaving a single line later.
    for (int progress : {1, 2}) {
        Quest("forced").Progress = progress;
        Quest("normal").Progress = progress;
        Quest("present").Progress = progress;
        Publish();
    }
    Quest("forced").Completed = true;
    // Progress 3 is published before the completion, so the batch first holds a progress entry for
    // this quest, which the completion then replaces: only "33 complete 5 3" comes out.
    Quest("normal").Progress = 3;
    Publish();
    Quest("normal").Completed = true;
    Publish();
    Quest("forced").Progress = 4; // past its completion: never reported
    Quest("normal").Progress = 4;
    Publish();
    EXPECT_EQ(Sent(), (QuestTexts{"22 progress 5 1", "22 progress 5 2", "22 complete 5 2"}));

    hub->Recorded.Clear();
    // Releases the batch. The forced quest is missing from the result because its events have
    // already gone out.
    Transition(Stage::LocalBattle, Stage::MainMenu);
    EXPECT_EQ(Sent(), (QuestTexts{"11 progress 5 2", "33 complete 5 3"}))
        << "the present quest's latest progress; the completed one's state at completion";
}

TEST_F(QuestAnalyticObserverTest, OnlyTheStartOfATransitionToTheMenuOrARemoteBattleSendsTheBatch) {
    struct Case {
        const char* name;
        std::vector<std::pair<Stage, Stage>> transitions;
        bool sent;
    };
    const std::vector<Case> cases = {
        {"to the menu", {{Stage::LocalBattle, Stage::MainMenu}}, true},
        {"to a remote battle", {{Stage::MainMenu, Stage::RemoteBattle}}, true},
        {"to a local battle", {{Stage::MainMenu, Stage::LocalBattle}}, false},
        {"a later state of the same transition",
         {{Stage::MainMenu, Stage::LocalBattle}, {Stage::Ready, Stage::LocalBattle}},
         false},
    };
    int progress = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Between cases the last state is one that leads nowhere the batch cares for.
        Transition(Stage::Initialization, Stage::Ready);
        // The number grows from case to case, so each publish is a real change and puts something
        // in the batch. Repeating a value could leave the batch empty and make a "not sent" case
        // pass for the wrong reason.
        Quest("present").Progress = ++progress;
        Publish();
        hub->Recorded.Clear();
        for (auto [from, to] : c.transitions) {
            Transition(from, to);
        }
        EXPECT_EQ(!hub->Events().empty(), c.sent);
        // A case that expects no send leaves its progress waiting. Going through Ready to the menu
        // flushes it, and the Clear in the next round drops the flushed event, so cases do not
        // affect each other.
        Transition(Stage::Initialization, Stage::Ready);
        Transition(Stage::Ready, Stage::MainMenu); // empties what the case left
    }
    hub->Recorded.Clear();
    Transition(Stage::Ready, Stage::MainMenu);
    Transition(Stage::Ready, Stage::MainMenu);
    EXPECT_TRUE(hub->Events().empty()) << "the same state again";
}

TEST_F(QuestAnalyticObserverTest, WithoutTheGameDataControllerTheBatchWaitsAndTheObserversGoingSendsIt) {
    Quest("present").Progress = 2;
    Publish();
    Engine::Object::DestroyImmediate(&DynamicUpdateController::Instance()->gameObject());
    Transition(Stage::LocalBattle, Stage::MainMenu);
    EXPECT_TRUE(hub->Events().empty());
    // The controller returns without a stage change, so the held progress is still waiting when
    // the observer is destroyed and its going is what sends it.
    Engine::GameObject::Create("DynamicUpdateController").AddComponent<DynamicUpdateController>()->_isEnabled = false;
    Engine::Object::DestroyImmediate(observer);
    EXPECT_EQ(Sent(), (QuestTexts{"11 progress 5 2"}));
    Quest("present").Progress = 3;
    Publish();
    EXPECT_EQ(hub->Events().size(), 1U) << "nothing is heard once it is gone";
}

TEST_F(QuestAnalyticObserverTest, ARemovedQuestTellsHowItEnded) {
    struct Case {
        const char* name;
        bool completed, retaken, free;
        std::string action;
    };
    // The flags overlap on purpose to pin their priority. Completed wins even with both other
    // flags set; the free flag counts only together with Retaken, so the last case, free but not
    // retaken, is a plain "replace".
    const std::vector<Case> cases = {
        {"its reward taken", true, true, true, "take_reward"},
        {"replaced for free", false, true, true, "free_replace"},
        {"replaced for gems", false, true, false, "replace"},
        {"removed without a replacement", false, false, true, "replace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataContainers::DailyQuestData& quest = AddQuest(c.name, "collect");
        quest.Progress = 1;
        Publish();
        // The quest is looked up anew for each flag, and the flags are published while it is still
        // listed, because the removal that follows leaves no record to read them from.
        Quest(c.name).Completed = c.completed;
        Quest(c.name).Retaken = c.retaken;
        Quest(c.name).RetakenForFree = c.free;
        Publish();
        hub->Recorded.Clear();
        Remove(c.name);
        ASSERT_FALSE(hub->Events().empty());
        // Just the last event is compared, so a batched event sent ahead of the removal does not
        // matter. No transition is played: the removal itself is enough to send.
        EXPECT_EQ(hub->Events().back().Property("action"), c.action);
        EXPECT_EQ(hub->Events().back().Property("progress"), "1");
    }
}

} // namespace
} // namespace VT::AnalyticsClasses
