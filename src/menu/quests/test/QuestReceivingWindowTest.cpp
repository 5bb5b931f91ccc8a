// The quest receiving window as the menu puts it together: whether a quest fetch queues it, the rows in
// display order flying in from the last to the first, the scroll for more rows than fit, and its claims.
#include "menu/quests/progress/QuestReceivingWindow.h"

#include "menu/quests/test/QuestTesting.h"

#include "data/profile/ChestData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "profile/model/DailyQuestModels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::QuestTest {
namespace {

using DataContainers::ChestState;
using MainMenu::QuestItemBase;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestReceivingWindow;

// Records what the window asks of it.
class RecordingRow final : public QuestItemBase {
public:
    float spawnDelay = -1.0F;
    bool interactable = true;
    bool canClaim = false;
    std::function<void()> destroyed;

    void Interactable(bool value) override { interactable = value; }
    void Loading(bool) override {}
    void SetCanClaim(bool value) override { canClaim = value; }
    void PrepareToSpawnAnimation() override {}
    void PlaySpawnAnimation(float delay, std::function<void()>) override { spawnDelay = delay; }
    void PlayDestroyAnimation(std::function<void()> onComplete) override { destroyed = std::move(onComplete); }
    void PlayRetakeAnimationDown(std::function<void()> onComplete) override { onComplete(); }
    void PlayRetakeAnimationUp(std::function<void()>) override {}
    Engine::Vector3 GetRewardPosition(const Models::DailyQuestRewardModel&) const override { return {}; }
    void TakeReward() { OnTakeReward.Invoke(*this); }
};

struct CountingQueue final : Engine::MonoBehaviour, Shell::IWaitingWindowsManager {
    int added = 0;
    void AddWindow(Shell::IWaitingWindow&) override { ++added; }
    bool IsHaveWindows() const override { return added > 0; }
};

struct QuestReceivingWindowTest : QuestFixture {
    CountingQueue* waiting = nullptr;
    QuestReceivingWindow* window = nullptr;

    QuestReceivingWindowTest() {
        Asset("DataContainers/Server/Chests/tome", "VT.DataContainers.ChestServerData",
              R"("Id": "tome", "QuestPointNeedCount": 50, "FriendlyName": "NAME_tome")");
        waiting = Engine::GameObject::Create("Queue").AddComponent<CountingQueue>();
        Shell::WaitingWindowsManager::Instance(waiting);
        auto& chest = record.QuestChest.emplace();
        chest.GUID = "chest-1";
        chest.Id = "tome";
        chest.State = ChestState::Acquired;
    }
    ~QuestReceivingWindowTest() override { Shell::WaitingWindowsManager::Instance(nullptr); }

    DataContainers::DailyQuestData& Quest(const std::string& guid, int type, bool received, bool completed = false) {
        const std::string id = "q_" + guid;
        Asset("DataContainers/Server/DailyQuests/Quests/" + id, "VT.DataContainers.DailyQuestServerData",
              "\"Id\": \"" + id + "\", \"Type\": " + std::to_string(type) + ", \"Name\": \"NAME_" + id +
                  "\", \"TriggerName\": \"PLAY_FFA\", \"Easy\": [3]");
        auto& quest = AddQuest(guid, id, completed ? 3 : 0);
        quest.Completed = completed;
        quest.Received = received;
        return quest;
    }
    void Assemble() {
        HoldProfile();
        Engine::GameObject& canvas = Engine::CreateUIObject("MenuCanvas", nullptr);
        window = &MainMenu::AddQuestReceivingWindow(canvas);
        window->_itemTemplate = [](Engine::Transform& holder) -> QuestItemBase* {
            Engine::GameObject& object = Engine::CreateUIObject("Row", &holder);
            return object.AddComponent<RecordingRow>();
        };
        Frames(2);
    }
    RecordingRow& Row(std::size_t index) const { return *dynamic_cast<RecordingRow*>(window->Items().at(index).Get()); }
    std::vector<std::string> Rows() const {
        std::vector<std::string> guids;
        for (const auto& item : window->Items()) {
            guids.push_back(item->Quest()->GUID);
        }
        return guids;
    }
    void Open() {
        window->Opened(true);
        window->ShowWindow();
    }
};

TEST_F(QuestReceivingWindowTest, OnlyANewUnreceivedOpenQuestQueuesTheWindowWithEveryQuestInDisplayOrder) {
    const struct {
        bool received, completed;
        int queued;
    } cases[] = {{true, false, 0}, {false, true, 0}, {true, true, 0}, {false, false, 1}};
    Quest("done", 2, true, true);
    Quest("special", 0, true);
    Quest("std", 2, true);
    Assemble();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "received " << c.received << " completed " << c.completed);
        waiting->added = 0;
        record.CurrentDailyQuestList->back().Received = c.received;
        record.CurrentDailyQuestList->back().Completed = c.completed;
        profile->UpdateFrom(record);
        window->TryShow();
        EXPECT_EQ(waiting->added, c.queued);
    }
    EXPECT_EQ(Rows(), (std::vector<std::string>{"done", "special", "std"}));

    window->SetType(DataContainers::DailyQuestType::Special);
    window->TryShow();
    EXPECT_EQ(waiting->added, 1) << "the filter asks for a new special quest";
    window->SetType(std::nullopt);
    Open();
    window->TryShow();
    EXPECT_EQ(waiting->added, 1) << "nothing while open";
}

TEST_F(QuestReceivingWindowTest, RowsFlyInFromTheLastAndMoreThanFitScrollUpFromTheBottom) {
    const struct {
        int rows;
        bool scrolls;
    } cases[] = {{3, false}, {4, true}, {5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows");
        record.CurrentDailyQuestList->clear();
        for (int i = 0; i < c.rows; ++i) {
            Quest("s" + std::to_string(i), 2, false);
        }
        if (!window) {
            Assemble();
        }
        profile->UpdateFrom(record);
        window->TryShow();
        Open();
        ScrollRectEx& scroll = *window->_scrollRect;
        Frames(2);
        if (c.scrolls) {
            EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0.0F) << "starts at the bottom";
        }
        EXPECT_EQ(scroll.movementType(), c.scrolls ? Engine::ScrollRect::MovementType::Unrestricted
                                                   : Engine::ScrollRect::MovementType::Elastic);
        Seconds(0.3);
        for (int i = 0; i < c.rows; ++i) {
            EXPECT_NEAR(Row(static_cast<std::size_t>(i)).spawnDelay, 0.06F * static_cast<float>(c.rows - 1 - i), 1e-5)
                << "row " << i;
        }
        Seconds(0.2);
        if (c.scrolls) {
            EXPECT_LT(scroll.verticalNormalizedPosition(), 0.5F) << "still scrolling up";
        }
        Seconds(0.6);
        if (c.scrolls) {
            EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0F) << "at the top";
        }
        EXPECT_EQ(scroll.movementType(), Engine::ScrollRect::MovementType::Elastic);
        EXPECT_TRUE(window->_backgroundButton->interactable());
        window->HideWindow();
        Seconds(0.5);
        EXPECT_FALSE(window->Opened());
        EXPECT_TRUE(window->Items().empty());
    }
}

TEST_F(QuestReceivingWindowTest, ClaimsRunOneAtATimeAndNoneWhileTheChestStandsUnlocked) {
    Quest("done", 2, true, true);
    Quest("also", 2, true, true);
    Quest("new", 2, false);
    Assemble();
    window->TryShow();
    Open();
    Seconds(1.0);

    record.QuestChest->State = ChestState::Unlocked;
    profile->UpdateFrom(record);
    EXPECT_FALSE(Row(0).canClaim);
    Row(0).TakeReward();
    EXPECT_TRUE(queue.handed.empty());
    EXPECT_EQ(window->Items().size(), 3U) << "the row stays";

    record.QuestChest->State = ChestState::Acquired;
    profile->UpdateFrom(record);
    EXPECT_TRUE(Row(0).canClaim);
    Row(0).TakeReward();
    Row(1).TakeReward();
    EXPECT_EQ(queue.handed, std::vector<std::string>{"DailyQuestClaimRewardsRequest"}) << "the second tap waits";
    queue.ApplyAll();
    Frames(2);
    EXPECT_FALSE(Row(0).interactable);
    ASSERT_TRUE(Row(0).destroyed);
    Row(0).destroyed();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"also", "new"}));
    EXPECT_FALSE(window->TakingRewards());

    // The profile no longer holds the quest: the claim fails and frees the next one.
    std::erase_if(*record.CurrentDailyQuestList, [](const auto& quest) { return quest.GUID == "also"; });
    Row(0).TakeReward();
    queue.ApplyAll();
    EXPECT_FALSE(window->TakingRewards());
}

} // namespace
} // namespace VT::QuestTest
