/*
 * Raises a customization model's events and the login reward event by hand and compares the
 * "customization" events that a recording hub collects. SetUp builds the world, the hub and then
 * the service registry. A test that needs the observer calls Screen, which puts it on the same
 * object as the model, so switching that object off silences the observer too. The scene texts are
 * checked through a static function and need no screen.
 */
#include "analytics/observers/CustomizationAnalyticsObserver.h"
#include "analytics/observers/test/RecordingHub.h"

#include "backend/client/ServiceManager.h"
#include "core/lifetime/ResetUtility.h"
#include "data/meta/SkinServerData.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Paths.h"
#include "menu/customization/CustomizationWindowModel.h"
#include "profile/services/LoginRewardService.h"
#include "testing/ManualRuntime.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::AnalyticsClasses {
namespace {

using Model = MainMenuClasses::Customization::Model::CustomizationWindowModel;
using CustomizationTexts = std::vector<std::string>;

// The id is the one field filled in, because the sent text is derived from it.
std::shared_ptr<DataContainers::Customization::ISkinServerData> Skin(const std::string& id) {
    auto skin = std::make_shared<DataContainers::Customization::SkinServerData>();
    skin->SetId(id);
    return skin;
}

// The observer beside a customization screen's model, with the login reward service of a registry.
struct CustomizationAnalyticsObserverTest : ::testing::Test {
    Engine::Testing::TempDir data;
    std::unique_ptr<VT::Testing::ManualRuntime> world;
    std::unique_ptr<Testing::RecordingHub> hub;
    Model* model = nullptr;
    Services::LoginRewardService* rewards = nullptr;

    void SetUp() override {
        // Set before the world and the services exist, so that whatever they store lands in the
        // temporary directory.
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        world = std::make_unique<VT::Testing::ManualRuntime>();
        hub = std::make_unique<Testing::RecordingHub>();
        Services::InstallLoginRewardServiceFactory();
        Engine::GameObject::Create("Services").AddComponent<ServiceManager>(BackendSettings{});
        rewards = ServiceManager::GetService<Services::LoginRewardService>().Get();
    }
    void TearDown() override {
        hub.reset();
        ResetUtility::Reset();
        world.reset();
        // The factory and the data path are static settings that would outlive this test, so both
        // are put back for the next one.
        ServiceManager::SetServiceFactory(ServiceSlot::LoginReward, nullptr);
        Engine::Paths::SetPersistentDataPath({});
    }
    // The screen; with `withModel` off the observer is given no model.
    void Screen(bool withModel) {
        Engine::GameObject& screen = Engine::GameObject::Create("CustomizationWindow");
        // The object stays inactive while it is assembled, so `window` already has its final value
        // when activation enables the observer.
        screen.SetActive(false);
        model = screen.AddComponent<Model>();
        screen.AddComponent<CustomizationAnalyticsObserver>()->window = withModel ? model : nullptr;
        screen.SetActive(true);
    }
};

TEST_F(CustomizationAnalyticsObserverTest, EquippedSkinsAndRandomChoicesAreSentFromTheScreenWithTheirSpace) {
    Screen(true);
    model->OnUsedSkinChangedEvent.Invoke(Skin("skin_07"));
    model->OnUsedWeaponChangedEvent.Invoke(Skin("weapon_002"));
    // Not every id goes out as itself: "weapon_035" and "skin_01_03_01" are both expected as
    // "random", the same text the two random-choice events below produce.
    model->OnUsedWeaponChangedEvent.Invoke(Skin("weapon_035"));
    model->OnUsedSkinChangedEvent.Invoke(Skin("skin_01_03_01"));
    model->OnRandomSkinUsedEvent.Invoke();
    model->OnRandomWeaponUsedEvent.Invoke();
    ASSERT_NE(rewards, nullptr);
    // The day counts from zero here and from one in the text: 2 becomes "daily_reward_3".
    rewards->OnRewardAcquired().Invoke("avatar_3", 2);
    EXPECT_EQ(
        hub->ValueLines("customization"),
        (CustomizationTexts{"skin_07 equip  customization", "weapon_002 equip  customization",
                            "random equip  customization", "random equip  customization", "random equip  customization",
                            "random equip  customization", "avatar_3 receive  daily_reward_3"}));
    ASSERT_FALSE(hub->Events().empty());
    // The action text ends in a blank, which is why the joined lines above show two spaces after
    // "equip" and "receive".
    EXPECT_EQ(hub->Events().front().Property("action"), "equip ");
    EXPECT_EQ(hub->Events().back().Property("action"), "receive ");
}

TEST_F(CustomizationAnalyticsObserverTest, WithoutAModelOnlyLoginRewardsAreHeardAndNothingOnceDisabled) {
    Screen(false);
    // The model exists and raises its events, but the observer was not given it, so neither of
    // these two is recorded.
    model->OnUsedSkinChangedEvent.Invoke(Skin("skin_07"));
    model->OnRandomWeaponUsedEvent.Invoke();
    rewards->OnRewardAcquired().Invoke("skin_09", 0);
    EXPECT_EQ(hub->ValueLines("customization"), (CustomizationTexts{"skin_09 receive  daily_reward_1"}));
    // Switching off the shared object disables the observer; "skin_10" then leaves the count at
    // the one event sent before.
    model->gameObject().SetActive(false);
    rewards->OnRewardAcquired().Invoke("skin_10", 1);
    EXPECT_EQ(hub->Events().size(), 1U);
}

TEST_F(CustomizationAnalyticsObserverTest, EachSceneHasItsText) {
    const std::vector<std::pair<CustomizationScene, std::string>> cases = {
        {CustomizationScene::DailyOffers, "daily_offers"},
        {CustomizationScene::SpecialOffers, "special_offers"},
        {CustomizationScene::GiftWindow, "gift"},
        {CustomizationScene::CustomizationWindow, "customization"},
        {CustomizationScene::RecolorsWindow, "recolors"},
        {CustomizationScene::LoginReward, "daily_reward_4"},
        {CustomizationScene::TrophyRoadWindow, "trophy_road"},
        {CustomizationScene::BattlePass, "battle pass"},
    };
    // The 4 shows in the login reward text alone, and unshifted: SceneText takes a day already
    // counted from one. The other scenes ignore it.
    for (const auto& [scene, text] : cases) {
        EXPECT_EQ(CustomizationAnalyticsObserver::SceneText(scene, 4), text);
    }
}

} // namespace
} // namespace VT::AnalyticsClasses
