// The main menu's quests button as the menu puts it together over a held profile: which of its three groups
// shows for the chest and the quests, the chest's progress, chains and glow, and the gift alternating with
// the chest.
#include "menu/quests/chest_and_gifts/DailyQuestsButton.h"

#include "menu/quests/test/QuestTesting.h"

#include "data/profile/ChestData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/shell/GlobalAnimationController.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace VT::QuestTest {
namespace {

using DataContainers::ChestState;
using DataContainers::GiftState;

struct DailyQuestsButtonTest : QuestFixture {
    Engine::GameObject* button = nullptr;
    bool held = false;

    DailyQuestsButtonTest() {
        Asset("DataContainers/Server/Chests/tome", "VT.DataContainers.ChestServerData",
              R"("Id": "tome", "QuestPointNeedCount": 5)");
        Asset("DataContainers/Server/DailyQuests/Gifts/gift", "VT.DataContainers.DailyQuestGiftServerData",
              R"("Id": "gift", "Type": 1, "QuestPoints": 2)");
        QuestRecord("q", "PLAY_FFA");
        record.CurrentDailyGiftList.emplace();
        // The adapter is reached statically, so it is disposed of here to keep one test from
        // meeting the state of another.
        PlayerClientDataAdapter::Dispose();
    }
    // A derived destructor runs before the fixture's own, so the button goes while the profile and
    // services it was built over still stand.
    ~DailyQuestsButtonTest() override {
        if (button) {
            Engine::Object::DestroyImmediate(button);
        }
    }
    // The whole chest is replaced, not edited. A different GUID is what makes it a new chest for
    // the button; the same GUID with another state is the old chest changing.
    void Chest(ChestState state, const std::string& guid = "chest-1") {
        auto& chest = record.QuestChest.emplace();
        chest.GUID = guid;
        chest.Id = "tome";
        chest.State = state;
    }
    void Start() {
        // A test may call Start several times to build the button afresh, but the profile is held
        // once and afterwards only updated from the record.
        if (!held) {
            HoldProfile();
            held = true;
        }
        profile->UpdateFrom(record);
        button = &Engine::CreateUIObject("DailyQuestsButton", nullptr);
        MainMenu::AddDailyQuestsButtonGroups(*button);
        Frames(2);
    }
    // Changes made to the record mean nothing to the button until UpdateFrom copies them into the
    // held profile. The frame then lets the button act on them.
    void Update() {
        profile->UpdateFrom(record);
        Frames(1);
    }
    Engine::GameObject& Part(const std::string& path) const {
        Engine::Transform* found = button->transform().Find(path);
        if (!found) {
            // A wrong path ends the test with its name in the message instead of a null access
            // further on.
            throw std::runtime_error("no " + path);
        }
        return found->gameObject();
    }
    // The one group shown, "none" or "several".
    std::string Group() const {
        std::string shown = "none";
        for (const char* name : {"NotReady", "Completed", "Ready"}) {
            if (Part(name).activeSelf()) {
                // The first active group gives its name, a second turns the answer into "several",
                // and a third leaves it there. A comparison with one name therefore also proves
                // that the other two groups are hidden.
                shown = shown == "none" ? name : "several";
            }
        }
        return shown;
    }
    std::string Value() const { return Part("Chest/Value").GetComponent<Engine::Text>()->text(); }
    float Fill() const { return Part("Chest/Fill").GetComponent<Engine::Image>()->fillAmount(); }
    Engine::CanvasGroup& Group(const std::string& part) const {
        return *Part(part).GetComponent<Engine::CanvasGroup>();
    }
};

TEST_F(DailyQuestsButtonTest, TheGroupFollowsTheChestAndTheCompletedQuests) {
    const struct {
        ChestState chest;
        bool completed;
        const char* group;
        bool chains;
    } cases[] = {
        {ChestState::Acquired, false, "NotReady", true},
        {ChestState::Acquired, true, "Completed", true},
        {ChestState::Unlocked, false, "Ready", false},
        {ChestState::Unlocked, true, "Ready", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "chest " << static_cast<int>(c.chest) << " completed " << c.completed);
        // Assigning an empty record also drops the lists the constructor made, so the quest list
        // has to be created again before a quest can be added.
        record = {};
        record.UserId = "me";
        record.CurrentDailyQuestList.emplace();
        AddQuest("q1", "q").Completed = c.completed;
        Chest(c.chest);
        if (button) {
            // The group is looked at as it stands after a fresh build. The old button and the
            // adapter both go first, so no case starts from the view the previous one left.
            Engine::Object::DestroyImmediate(button);
        }
        PlayerClientDataAdapter::Dispose();
        Start();
        EXPECT_EQ(Group(), c.group);
        EXPECT_EQ(Part("Chest/Chains").activeSelf(), c.chains);
    }
}

TEST_F(DailyQuestsButtonTest, NoChestShowsNothingUntilOneComes) {
    Start();
    // The text is empty rather than "0/5", because without a chest there is no price to show.
    EXPECT_EQ(Value(), "");
    Chest(ChestState::Acquired);
    record.QuestPoints = 2;
    Update();
    EXPECT_EQ(Group(), "NotReady");
    EXPECT_EQ(Value(), "2/5");
}

TEST_F(DailyQuestsButtonTest, ThePointsShowUpToTheChestsPriceAndAnUnlockedChestAsFull) {
    // The price is 5, so 4 points fill 4 / 5 = 0.8 and 6 points are shown as 5. An unlocked chest
    // ignores the points altogether: with 0 it still reads "5/5".
    const struct {
        ChestState chest;
        int points;
        const char* text;
        float fill;
    } cases[] = {
        {ChestState::Acquired, 0, "0/5", 0.0F}, {ChestState::Acquired, 4, "4/5", 0.8F},
        {ChestState::Acquired, 5, "5/5", 1.0F}, {ChestState::Acquired, 6, "5/5", 1.0F},
        {ChestState::Unlocked, 0, "5/5", 1.0F}, {ChestState::Unlocked, 2, "5/5", 1.0F},
    };
    Chest(ChestState::Acquired);
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "chest " << static_cast<int>(c.chest) << " points " << c.points);
        record.QuestChest->State = c.chest;
        record.QuestPoints = c.points;
        Update();
        EXPECT_EQ(Value(), c.text);
        EXPECT_FLOAT_EQ(Fill(), c.fill);
    }
}

TEST_F(DailyQuestsButtonTest, ACompletionKeepsTheReadyViewAndANewChestThenShowsTheCompletedOne) {
    AddQuest("q1", "q");
    AddQuest("q2", "q");
    Chest(ChestState::Unlocked);
    Start();
    // Both quests are completed while the chest is unlocked, so their completion stays hidden
    // behind the ready view. It shows once the locked "chest-2" takes the place of the first
    // chest.
    record.CurrentDailyQuestList->at(0).Completed = true;
    record.CurrentDailyQuestList->at(1).Completed = true;
    Update();
    EXPECT_EQ(Group(), "Ready") << "an unlocked chest keeps the ready view";

    Chest(ChestState::Acquired, "chest-2");
    Update();
    EXPECT_EQ(Group(), "Completed");
    EXPECT_TRUE(Part("Chest/Chains").activeSelf());

    record.CurrentDailyQuestList->erase(record.CurrentDailyQuestList->begin());
    Update();
    EXPECT_EQ(Group(), "Completed") << "another quest is still completed";
    // With the list empty no completed quest is left, and the button falls back to the first of
    // its three views.
    record.CurrentDailyQuestList->clear();
    Update();
    EXPECT_EQ(Group(), "NotReady") << "the last completed quest claimed";
}

TEST_F(DailyQuestsButtonTest, TheUnlockedChestGlowsInStepWithTheMenuAndStopsWhenANewChestComes) {
    Engine::GameObject& menu = Engine::GameObject::Create("Animations");
    // The controller exists before the button starts, so that the button can follow it from the
    // beginning.
    auto* animations = menu.AddComponent<Shell::GlobalAnimationController>();
    Chest(ChestState::Unlocked);
    Start();
    Frames(3);
    Engine::Image& glow = *Part("Chest/Glow").GetComponent<Engine::Image>();
    // The values are set on the controller and read from the glow image with no frame between, so
    // the button has to pass them on at once and not in its next update.
    animations->UnlockedTomeGlowAlpha(0.35F);
    animations->UnlockedTomeGlowScale(0.8F);
    EXPECT_FLOAT_EQ(glow.color().a, 0.35F);
    EXPECT_FLOAT_EQ(glow.transform().localScale().x, 0.8F);

    Chest(ChestState::Acquired, "chest-2");
    Update();
    EXPECT_FLOAT_EQ(glow.color().a, 0.0F);
    animations->UnlockedTomeGlowAlpha(0.9F);
    EXPECT_FLOAT_EQ(glow.color().a, 0.0F) << "no longer following the menu's glow";
}

TEST_F(DailyQuestsButtonTest, AnAcquiredGiftAlternatesWithTheChestUntilItIsClaimed) {
    Chest(ChestState::Acquired);
    auto& gift = record.CurrentDailyGiftList->emplace_back();
    gift.GUID = "gift-1";
    gift.Id = "gift";
    gift.State = GiftState::Acquiring;
    Start();
    EXPECT_FLOAT_EQ(Group("Gift").alpha(), 0.0F);
    EXPECT_FALSE(Group("Gift").interactable());

    record.CurrentDailyGiftList->back().State = GiftState::Acquired;
    Update();
    // The times follow the cross-fade measured in the next test: 0.4 s of fading and 2.6 s of
    // holding. At 0.5 s the gift is fully up, at 3.5 s its fade-out from 3.0 to 3.4 s is over, and
    // at 6.5 s it has come back.
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Group("Chest").alpha(), 0.0F);
    EXPECT_FLOAT_EQ(Group("Gift").alpha(), 1.0F);
    EXPECT_TRUE(Group("Gift").interactable());
    EXPECT_FALSE(Group("Chest").blocksRaycasts());
    Seconds(3.0);
    EXPECT_FLOAT_EQ(Group("Gift").alpha(), 0.0F) << "back to the chest after the hold";
    EXPECT_FLOAT_EQ(Group("Chest").alpha(), 1.0F);
    Seconds(3.0);
    EXPECT_FLOAT_EQ(Group("Gift").alpha(), 1.0F) << "and round again";

    record.CurrentDailyGiftList->back().State = GiftState::Claimed;
    Update();
    // The claim is seen after a single frame, too short for a fade, so the chest has to return at
    // once. The further second below shows that no cross-fade is still running underneath.
    EXPECT_FLOAT_EQ(Group("Chest").alpha(), 1.0F);
    EXPECT_FLOAT_EQ(Group("Gift").alpha(), 0.0F);
    EXPECT_TRUE(Group("Chest").interactable());
    EXPECT_FALSE(Group("Gift").interactable());
    Seconds(1.0);
    EXPECT_FLOAT_EQ(Group("Gift").alpha(), 0.0F) << "rewound, not playing";
}

TEST_F(DailyQuestsButtonTest, TheCrossFadeFadesForItsDurationHoldsForItsHoldAndRestartsForTheNextAcquiredGift) {
    Chest(ChestState::Acquired);
    for (const char* guid : {"gift-1", "gift-2"}) {
        auto& gift = record.CurrentDailyGiftList->emplace_back();
        gift.GUID = guid;
        gift.Id = "gift";
        gift.State = GiftState::Acquiring;
    }
    Start();
    constexpr double Step = 0.01;
    // Seconds from now until the gift's alpha meets the condition, in frames of Step.
    const auto until = [this](const std::function<bool(float)>& reached) {
        double passed = 0.0;
        // The limit of ten seconds ends the loop when the condition is never met. The call then
        // returns about 10, which fails the comparison instead of hanging the test.
        while (!reached(Group("Gift").alpha()) && passed < 10.0) {
            runtime.RunFrames(1, Step);
            passed += Step;
        }
        return passed;
    };
    record.CurrentDailyGiftList->front().State = GiftState::Acquired;
    profile->UpdateFrom(record);
    const double fade = until([](float alpha) { return alpha >= 1.0F; });
    // Time is measured in whole frames of 0.01 s, so a result may lie a frame off. The tolerance
    // of 0.015 s allows for that and still tells 0.4 s from any other plausible duration.
    EXPECT_NEAR(fade, 0.4, 1.5 * Step) << "the gift fades in";
    const double hold = until([](float alpha) { return alpha < 1.0F; });
    EXPECT_NEAR(hold, 2.6, 1.5 * Step) << "then stays";
    EXPECT_NEAR(until([](float alpha) { return alpha <= 0.0F; }), 0.4, 1.5 * Step) << "fades out";

    // Halfway into the next fade-in the first gift is claimed and the second is the one acquired.
    until([](float alpha) { return alpha > 0.0F; });
    // Twenty frames of 0.01 s are 0.2 s, half of the 0.4 s fade, so the gift is plainly visible
    // when the two gifts change their states.
    runtime.RunFrames(20, Step);
    ASSERT_GT(Group("Gift").alpha(), 0.2F);
    record.CurrentDailyGiftList->front().State = GiftState::Claimed;
    record.CurrentDailyGiftList->back().State = GiftState::Acquired;
    profile->UpdateFrom(record);
    runtime.RunFrames(1, Step);
    EXPECT_LT(Group("Gift").alpha(), 0.1F) << "the cross-fade starts again from the chest";
    // One frame of the restarted fade has already run before the measuring begins, hence a
    // tolerance one frame wider than above.
    EXPECT_NEAR(until([](float alpha) { return alpha >= 1.0F; }), 0.4, 2.5 * Step);
}

} // namespace
} // namespace VT::QuestTest
