/*
 * Raises the reward and league events that the two observers listen to, then compares the text of
 * what reaches a recording hub. SetUp builds the surroundings before the observers: service
 * factory, service registry, profile, promotion model. A few frames then pass before a test acts.
 * Rewards travel through the trophy road service's events. A league move needs two steps, because
 * the level sent comes from the profile and the direction from the promotion model's event.
 * TearDown clears the process-wide state that SetUp filled.
 */
#include "analytics/observers/LadderAnalyticObservers.h"
#include "analytics/observers/test/RecordingHub.h"

#include "backend/client/ServiceManager.h"
#include "core/lifetime/ResetUtility.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/resources/Paths.h"
#include "menu/league/leagues/LeaguePromotionModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/services/TrophyRoadService.h"
#include "testing/ManualRuntime.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::AnalyticsClasses {
namespace {

using LadderTexts = std::vector<std::string>;
using Reward = DataContainers::TrophyRoad::TrophyRoadRewardData;

Reward RewardAt(int x, const std::string& id, int amount) {
    Reward reward;
    reward.X = x;
    reward.Id = id;
    reward.Amount = amount;
    return reward;
}

// Both observers over a service registry with the trophy road service, a held profile whose league the test
// sets, and a league promotion model whose events the test raises.
struct LadderAnalyticObserversTest : ::testing::Test {
    Engine::Testing::TempDir data;
    std::unique_ptr<VT::Testing::ManualRuntime> world;
    std::unique_ptr<Testing::RecordingHub> hub;
    DataContainers::ProfileData record;
    std::shared_ptr<ProfileModel> profile = std::make_shared<ProfileModel>();
    Services::TrophyRoadService* road = nullptr;
    MainMenu::LeaguePromotionModel* promotions = nullptr;
    TrophyRoadAnalyticObserver* trophies = nullptr;

    void SetUp() override {
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        world = std::make_unique<VT::Testing::ManualRuntime>();
        hub = std::make_unique<Testing::RecordingHub>();
        // The factory must be installed before the registry is asked for the service below; road
        // then points at the service whose events the tests raise.
        Services::InstallTrophyRoadServiceFactory();
        Engine::GameObject::Create("Services").AddComponent<ServiceManager>(BackendSettings{});
        road = ServiceManager::GetService<Services::TrophyRoadService>().Get();
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
        // Its own following of the profile stays off: the test raises its events.
        Engine::GameObject& model = Engine::GameObject::Create("LeaguePromotionModel");
        // Switched off before the component is added, so the model never becomes active and cannot
        // raise events of its own among those of the test. It is then registered as the instance
        // by hand.
        model.SetActive(false);
        promotions = model.AddComponent<MainMenu::LeaguePromotionModel>();
        MainMenu::LeaguePromotionModel::Instance(promotions);
        Engine::GameObject& observers = Engine::GameObject::Create("AnalyticObservers");
        trophies = observers.AddComponent<TrophyRoadAnalyticObserver>();
        observers.AddComponent<LeagueAnalyticObserver>();
        // Gives the observers time to start and subscribe; an event raised earlier could go
        // unheard.
        Frames(3);
    }
    void TearDown() override {
        hub.reset();
        ResetUtility::Reset();
        world.reset();
        // The factory slot is static and outlives this world, so it is emptied here rather than
        // left to the next test in the process.
        ServiceManager::SetServiceFactory(ServiceSlot::TrophyRoad, nullptr);
        Engine::Paths::SetPersistentDataPath({});
    }
    void Frames(int count) { world->runtime.RunFrames(count, 0.05); }
    void League(int number, int stage) {
        // emplace throws away the former league data, so nothing of an earlier call remains. The
        // change reaches the profile only through UpdateFrom.
        record.LeagueData.emplace();
        record.LeagueData->Number = number;
        record.LeagueData->StageId = stage;
        profile->UpdateFrom(record);
    }
};

TEST_F(LadderAnalyticObserversTest, EachRewardReachedOrClaimedIsSentWithItsPlaceOnTheRoad) {
    ASSERT_NE(road, nullptr);
    // The three ids differ in form: a word, a word with a number and a bare number. Each is sent
    // as it stands between the place and the amount, so RewardAt(300, "12", 3) becomes "unlock 300
    // 12 3".
    for (const Reward& reward : {RewardAt(100, "gold", 50), RewardAt(200, "chest_1", 1), RewardAt(300, "12", 3)}) {
        road->OnUnlockedReward.Invoke(reward);
    }
    road->OnAcquiredReward.Invoke(RewardAt(400, "avatar_7", 1));
    EXPECT_EQ(hub->ValueLines("trophy_road"),
              (LadderTexts{"unlock 100 gold 50", "unlock 200 chest_1 1", "unlock 300 12 3", "receive 400 avatar_7 1"}));
}

TEST_F(LadderAnalyticObserversTest, TheLogLineIsWrittenOnlyWhenAsked) {
    Engine::LogCapture log;
    road->OnAcquiredReward.Invoke(RewardAt(400, "gold", 5));
    EXPECT_FALSE(log.Contains("[ANALYTIC]"));
    trophies->_writeLogs = true;
    road->OnUnlockedReward.Invoke(RewardAt(400, "gold", 5));
    // The line is written at error level although the result it reports is True, so a search at
    // another level would miss it.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[ANALYTIC] result True value {"));
    EXPECT_TRUE(log.Contains("\"X\": 400"));
}

TEST_F(LadderAnalyticObserversTest, ALeagueOrStageMoveIsSentWithTheLevelReachedAndItsDirection) {
    struct Case {
        const char* name;
        int number, stage;
        bool promotion;
        bool up;
        int oldStage, newStage;
        std::string sent;
    };
    // The number sent is the league plus one followed by the stage plus one: league 2 at stage 0
    // gives 31, league 1 at stage 4 gives 25. On a stage change the direction is up only when the
    // new stage is higher, so 3 to 3 counts as down.
    const std::vector<Case> cases = {
        {"promoted to league 2 at stage 0", 2, 0, true, true, 0, 0, "league up 31"},
        {"demoted to league 1 at stage 4", 1, 4, true, false, 0, 0, "league down 25"},
        {"down a stage in league 1", 1, 2, false, false, 3, 2, "league down 23"},
        {"up a stage in league 1", 1, 3, false, false, 2, 3, "league up 24"},
        {"the same stage again", 1, 3, false, false, 3, 3, "league down 24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hub->Recorded.Clear();
        // The profile must hold the new league before the event is raised. OnLeaguePromoted
        // carries nothing but the direction, so the observer would otherwise send the level of the
        // previous case.
        League(c.number, c.stage);
        if (c.promotion) {
            promotions->OnLeaguePromoted.Invoke(c.up);
        } else {
            promotions->OnStageChanged.Invoke(c.oldStage, c.newStage);
        }
        EXPECT_EQ(hub->ValueLines("level_change"), LadderTexts{c.sent});
    }
    Engine::Object::DestroyImmediate(&promotions->gameObject());
    // This model sits on an active object and is not registered by hand, and no frame runs before
    // its event, so the observer has to pick it up as it is created. The profile still holds
    // league 1 at stage 3 from the last case, hence 24.
    auto* next = Engine::GameObject::Create("LeaguePromotionModel").AddComponent<MainMenu::LeaguePromotionModel>();
    hub->Recorded.Clear();
    next->OnLeaguePromoted.Invoke(true);
    EXPECT_EQ(hub->ValueLines("level_change"), LadderTexts{"league up 24"}) << "the next model is heard";
}

} // namespace
} // namespace VT::AnalyticsClasses
