#include "tutorial/menu/TutorialActions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "profile/operations/SeasonOperations.h"
#include "profile/operations/TutorialOperations.h"
#include "testing/MetaFixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT::MainMenu::Tutorial {
namespace {

// Takes what the actions hold back; the rest of the presenter is not theirs to call.
struct HoldingPresenter final : ITutorialSystemPresenter {
    std::vector<OperationPtr> Held;
    Engine::Event<void(const DataContainers::TutorialStepAnalyticsData&)> Analytics;
    Engine::Event<void(const std::string&)> Run;
    int ChangeNameAttempsCount() const override { return 0; }
    void ChangeNameAttempsCount(int) override {}
    bool UsedGeneratedName() const override { return false; }
    void UsedGeneratedName(bool) override {}
    Engine::Event<void(const DataContainers::TutorialStepAnalyticsData&)>& OnSendAnalyticsEvent() override {
        return Analytics;
    }
    Engine::Event<void(const std::string&)>& OnRunStep() override { return Run; }
    void PlayTutorial(std::int32_t) override {}
    void RunUIStep(const std::string&) override {}
    void TriggerReceived(const std::string&) override {}
    void EndTutorialStep() override {}
    void ToFinishTutorial() override {}
    void ShowGetTrainedText() override {}
    void AddRequest(OperationPtr operation) override { Held.push_back(std::move(operation)); }
    void RunAction(const std::string&) override {}
    void ResetIsFirstRun() override {}
    void ClearRequests() override { Held.clear(); }
};

struct TutorialActionsTest : MetaTest::MetaFixture {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::LogCapture log;
    HoldingPresenter presenter;
    TutorialAddTomeAction* tomes = nullptr;
    int added = 0;
    std::vector<std::int32_t> slots;
    // Each draw's range, and the values the next draws give.
    std::vector<std::pair<int, int>> ranges;
    std::deque<int> draws;

    TutorialActionsTest() {
        tomes = Engine::GameObject::Create("Actions").AddComponent<TutorialAddTomeAction>();
        tomes->_tutorialSystem = &presenter;
        tomes->_onTomeAddedEvent.emplace_back([this] { ++added; });
        tomes->_chestAdded.emplace_back([this](std::int32_t slot) { slots.push_back(slot); });
        tomes->_draw = [this](int min, int max) {
            ranges.emplace_back(min, max);
            const int value = draws.empty() ? 0 : draws.front();
            if (!draws.empty()) {
                draws.pop_front();
            }
            return value;
        };
    }
    void Frames(double seconds) { runtime.RunFrames(static_cast<int>(seconds * 60), 1.0 / 60); }
    std::shared_ptr<Requests::TutorialNewTomeStepRequest> HeldTome(std::size_t at) const {
        return at < presenter.Held.size()
                   ? std::dynamic_pointer_cast<Requests::TutorialNewTomeStepRequest>(presenter.Held[at])
                   : nullptr;
    }
};

TEST_F(TutorialActionsTest, TheKeysAreHeldBackAtOnceAndTheirChestIsAnnouncedTwoSecondsLater) {
    tomes->AddTome_1();
    ASSERT_EQ(presenter.Held.size(), 1U);
    auto keys = std::dynamic_pointer_cast<Requests::TutorialAddChestKeyRequest>(presenter.Held[0]);
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->KeyCount, 3);
    Frames(1.9);
    EXPECT_EQ(added, 0);
    Frames(0.2);
    EXPECT_EQ(added, 1);
    Frames(3.0);
    EXPECT_EQ(added, 1);
}

TEST_F(TutorialActionsTest, TheSecondChestIsHeldBackWithItsCardsAndReportsItsSlotOnlyWhenApplied) {
    tomes->AddTome_2();
    EXPECT_EQ(added, 1) << "announced at once";
    auto tome = HeldTome(0);
    ASSERT_NE(tome, nullptr);
    EXPECT_EQ(tome->ChestId, "400015");
    EXPECT_EQ(tome->Cards, (TomeCards{{"200005", 1}, {"200013", 1}, {"200003", 1}}));
    EXPECT_EQ(tome->SoftCurrencyCount, 15);
    EXPECT_TRUE(tome->WithClear);
    EXPECT_TRUE(slots.empty());
    tome->OnOperationComplete(false);
    EXPECT_TRUE(slots.empty()) << "a failed save reports no chest";
    tome->OnOperationComplete(true);
    EXPECT_EQ(slots, std::vector<std::int32_t>{0});
}

TEST_F(TutorialActionsTest, TheThirdChestTakesItsExtraCardFromTheRarePoolOnlyBelowAQuarter) {
    Card("200002", 0, 0, R"("IsTutorialCard": true)");
    Card("200003", 0, 0, R"("IsTutorialCard": true)");
    Card("tutorial_fireball", 0, 0, R"("IsTutorialCard": true)");
    Card("c9", 0);
    Card("r1", 1, 0, R"("IsTutorialCard": true)");
    Card("r2", 1);
    Reload();
    struct Case {
        int Main;
        int Chance;
        TomeCards Cards;
    };
    for (const Case& c : {Case{0, 0, {{"200002", 2}, {"r1", 1}}}, Case{0, 24, {{"200002", 2}, {"r1", 1}}},
                          Case{0, 25, {{"200002", 2}, {"200003", 1}}}, Case{0, 26, {{"200002", 2}, {"200003", 1}}},
                          Case{1, 100, {{"200003", 2}, {"200002", 1}}}}) {
        SCOPED_TRACE(c.Chance);
        ranges.clear();
        presenter.Held.clear();
        draws = {c.Main, c.Chance, 0};
        tomes->AddTome_3();
        auto tome = HeldTome(0);
        ASSERT_NE(tome, nullptr);
        EXPECT_EQ(tome->Cards, c.Cards);
        EXPECT_EQ(tome->ChestId, "400014");
        EXPECT_EQ(tome->SoftCurrencyCount, 15);
        EXPECT_FALSE(tome->WithClear);
        ASSERT_EQ(ranges.size(), 3U);
        EXPECT_EQ(ranges[0], std::make_pair(0, 3)) << "the main card of three";
        EXPECT_EQ(ranges[1], std::make_pair(0, 101)) << "the chance over 0 to 100";
        EXPECT_EQ(ranges[2], std::make_pair(0, 1)) << "one card in either pool";
    }
}

TEST_F(TutorialActionsTest, TheFourthChestAddsAnOpenEpicCardUnlessItIsTheMainOne) {
    Card("200010", 2);
    Card("e1", 2, 0, R"("Hide": true)");
    Card("e2", 2, 1);
    Card("e3", 2, 0, R"("IsComingSoon": true)");
    Card("r1", 1);
    Reload();
    struct Case {
        int Main;
        TomeCards Cards;
    };
    for (const Case& c : {Case{0, {{"200002", 2}, {"200010", 1}}}, Case{2, {{"200010", 2}}}}) {
        SCOPED_TRACE(c.Main);
        presenter.Held.clear();
        ranges.clear();
        draws = {c.Main, 0};
        tomes->AddTome_4();
        auto tome = HeldTome(0);
        ASSERT_NE(tome, nullptr);
        EXPECT_EQ(tome->Cards, c.Cards);
        EXPECT_EQ(tome->ChestId, "400015");
        EXPECT_FALSE(tome->WithClear);
        ASSERT_EQ(ranges.size(), 2U);
        EXPECT_EQ(ranges[1], std::make_pair(0, 1)) << "only the open epic card of the first league";
    }
}

TEST_F(TutorialActionsTest, AnEmptyPoolLeavesTheMainCardAloneAndIsLogged) {
    Card("200002", 0, 0, R"("IsTutorialCard": true)");
    Reload();
    draws = {0, 10};
    tomes->AddTome_3();
    draws = {0};
    tomes->AddTome_4();
    ASSERT_EQ(presenter.Held.size(), 2U);
    EXPECT_EQ(HeldTome(0)->Cards, (TomeCards{{"200002", 2}}));
    EXPECT_EQ(HeldTome(1)->Cards, (TomeCards{{"200002", 2}}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2U);
    EXPECT_EQ(added, 2);
}

TEST_F(TutorialActionsTest, TheFirstAvatarIsHeldBackAndAnnouncedOnceSaved) {
    Asset("DataContainers/Server/TutorialSteps/TutorialUIServerData", "VT.DataContainers.TutorialUIServerData",
          R"("AvatarIds": [7])");
    Reload();
    auto* avatar = Engine::GameObject::Create("Avatar").AddComponent<TutorialGetRandomAvatarAction>();
    avatar->_tutorialSystem = &presenter;
    int changed = 0;
    avatar->_onAvatarChanged.emplace_back([&changed] { ++changed; });
    avatar->SetRandomAvatar();
    ASSERT_EQ(presenter.Held.size(), 1U);
    auto request = std::dynamic_pointer_cast<Requests::PlayerChangeAvatarRequest>(presenter.Held[0]);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->AvatarId, 7);
    EXPECT_EQ(changed, 0);
    request->OnOperationComplete(true);
    EXPECT_EQ(changed, 1);
}

} // namespace
} // namespace VT::MainMenu::Tutorial
