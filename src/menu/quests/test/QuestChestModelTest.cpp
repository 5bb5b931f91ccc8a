// The window's quest chest model over a held profile: what it announces, in which order, for a new chest, a
// refilled one, a state change and the points; and the processor's unlock through the profile operation.
#include "menu/quests/QuestChestModel.h"

#include "menu/quests/test/QuestTesting.h"

#include "data/profile/ChestData.h"
#include "engine/core/GameObject.h"
#include "profile/model/ChestModel.h"
#include "profile/operations/ServerClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::QuestTest {
namespace {

using DataContainers::ChestState;
using MainMenuClasses::Model::DailyQuestsWindowClasses::QuestChestModel;
using MainMenuClasses::Model::DailyQuestsWindowClasses::QuestChestProcessor;

// Tests edit the fixture's record and hand it to the held profile, so the model hears of a change
// only through the profile, as in the menu. Each event is written down as a short text in one
// shared list, which lets a test compare order and repeats at once.
struct QuestChestModelTest : QuestFixture {
    QuestChestModel* model = nullptr;
    std::vector<std::string> events;
    ManualServerClock serverClock;

    // The two chests need different points, 5 and 8, so a refill with the other chest shows in the
    // second number of a "points" entry.
    QuestChestModelTest() {
        for (const auto& [id, need] : {std::pair{"tome_a", 5}, std::pair{"tome_b", 8}}) {
            Asset(std::string("DataContainers/Server/Chests/") + id, "VT.DataContainers.ChestServerData",
                  "\"Id\": \"" + std::string(id) + "\", \"QuestPointNeedCount\": " + std::to_string(need) +
                      ", \"FriendlyName\": \"NAME_" + id + "\"");
        }
        // The informer is a static pointer to a member of this fixture. The destructor clears it,
        // or the next test would start with a pointer to a clock that is gone.
        Requests::ServerClock::SetInformer(&serverClock);
    }
    ~QuestChestModelTest() override { Requests::ServerClock::SetInformer(nullptr); }

    void Chest(const std::string& guid, const std::string& id, ChestState state) {
        auto& chest = record.QuestChest.emplace();
        chest.GUID = guid;
        chest.Id = id;
        chest.State = state;
    }
    // Call this once the starting record is filled. The subscriptions are taken before the two
    // frames run, so the list also holds what the model announces while it binds to the profile.
    void Start() {
        HoldProfile();
        Engine::GameObject& window = Engine::GameObject::Create("QuestsWindow");
        model = window.AddComponent<QuestChestModel>();
        model->ChestChanged.Subscribe([this](Models::ChestModel* c) { events.push_back("chest " + c->GUID); });
        model->ChestStateChanged.Subscribe([this](Models::ChestModel* c) {
            events.push_back("state " + std::to_string(static_cast<int>(c->State().Value())));
        });
        model->QuestPointCountChanged.Subscribe([this](int points, int need) {
            events.push_back("points " + std::to_string(points) + "/" + std::to_string(need));
        });
        Frames(2);
    }
    // Returns only the events of this one update. No frame runs in between, so an event the model
    // put off to a later frame would be missing here.
    std::vector<std::string> Update() {
        events.clear();
        profile->UpdateFrom(record);
        return events;
    }
};

TEST_F(QuestChestModelTest, TheModelAnnouncesNewChestsByGuidStatesBeforePointsAndEveryPointChange) {
    record.QuestPoints = 3;
    Chest("g1", "tome_a", ChestState::Acquired);
    Start();
    EXPECT_EQ(events, (std::vector<std::string>{"chest g1", "state 1", "points 3/5", "points 3/5"}))
        << "the chest's binding, then the points' binding";
    EXPECT_EQ(model->GetLocalizedName(), "NAME_tome_a");

    record.QuestPoints = 4;
    EXPECT_EQ(Update(), (std::vector<std::string>{"points 4/5"}));
    record.QuestChest->State = ChestState::Unlocked;
    // The points did not change here, yet they are announced again: a new state repeats them after
    // itself.
    EXPECT_EQ(Update(), (std::vector<std::string>{"state 2", "points 4/5"})) << "the state comes first";
    // The same model refilled with the next chest's data: a new GUID is a new chest.
    record.QuestChest->GUID = "g2";
    record.QuestChest->Id = "tome_b";
    record.QuestChest->State = ChestState::Acquired;
    const std::vector<std::string> refilled = Update();
    ASSERT_FALSE(refilled.empty());
    // Only the last three entries are compared, so the refill may announce more before them. It
    // has to end on the new GUID, its state and the 4 points held against the new need of 8.
    EXPECT_EQ(std::vector<std::string>(refilled.end() - 3, refilled.end()),
              (std::vector<std::string>{"chest g2", "state 1", "points 4/8"}));
    // A record without a chest does not empty the model: it goes on holding "g2".
    record.QuestChest.reset();
    Update();
    ASSERT_NE(model->Chest(), nullptr) << "the last chest stays";
    EXPECT_EQ(model->Chest()->GUID, "g2");
}

TEST_F(QuestChestModelTest, AClickCountsOnlyWithAChest) {
    int clicks = 0;
    Start();
    model->Clicked.Subscribe([&clicks] { ++clicks; });
    // The record has no chest yet, so the click is swallowed and the name is an empty text, not a
    // null access.
    model->OnClick();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(model->GetLocalizedName(), "");
    Chest("g1", "tome_a", ChestState::Acquired);
    // The chest arrives after the model has started; the click that follows without a frame in
    // between already counts.
    Update();
    model->OnClick();
    EXPECT_EQ(clicks, 1);
}

// One row gives the points before the change, then the state and the points expected once the
// queued operations have run.
struct UnlockCase {
    int points;
    ChestState state;
    int left;
};

// The processor asks the profile on every change: the chest unlocks at its threshold and the surplus stays.
TEST_F(QuestChestModelTest, TheProcessorUnlocksTheChestAtItsThresholdKeepingTheSurplus) {
    Chest("g1", "tome_a", ChestState::Acquired);
    Start();
    auto* processor = model->gameObject().AddComponent<QuestChestProcessor>();
    // The model is handed over before the next frame, so the processor has it by the time that
    // frame runs.
    processor->_questChestModel = model;
    Frames(1);
    // The threshold of "tome_a" is 5: with 4 points nothing happens and 4 are left, 5 unlock it
    // and leave 0, 6 unlock it and leave 1.
    for (const UnlockCase& c : {UnlockCase{4, ChestState::Acquired, 4}, UnlockCase{5, ChestState::Unlocked, 0},
                                UnlockCase{6, ChestState::Unlocked, 1}}) {
        SCOPED_TRACE(c.points);
        // The case before may have left the chest unlocked, so each one starts again from the
        // acquired state.
        record.QuestChest->State = ChestState::Acquired;
        record.QuestPoints = c.points;
        Update();
        // The update only makes the processor hand in its request; the request changes the record
        // when the queue applies it, which is why the record is read below.
        queue.ApplyAll();
        EXPECT_EQ(record.QuestChest->State, c.state);
        EXPECT_EQ(record.QuestPoints, c.left);
    }
}

} // namespace
} // namespace VT::QuestTest
