#pragma once

// Sends a "customization" event when the player equips a body or weapon skin, chooses the random body or
// weapon on the customization screen, or receives a skin or avatar as a daily login reward.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>

namespace VT {
class ServiceManager;
namespace DataContainers::Customization {
class ISkinServerData;
}
namespace MainMenuClasses::Customization::Model {
class CustomizationWindowModel;
}
namespace Services {
class LoginRewardService;
}
} // namespace VT

namespace VT::AnalyticsClasses {

enum class CustomizationScene : std::int32_t {
    DailyOffers = 0,
    SpecialOffers = 1,
    GiftWindow = 2,
    CustomizationWindow = 3,
    RecolorsWindow = 4,
    LoginReward = 5,
    TrophyRoadWindow = 6,
    BattlePass = 7,
};

enum class CustomizationAction : std::int32_t { Equipped = 0, Received = 1 };

class CustomizationAnalyticsObserver : public Engine::MonoBehaviour {
public:
    // The screen's model; without it only the login rewards are heard.
    Engine::Ref<MainMenuClasses::Customization::Model::CustomizationWindowModel> window;

    // The scene's text; a login reward's carries its day, counted from 1.
    static std::string SceneText(CustomizationScene scene, std::int32_t dayNumber = 0);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    using Item = std::shared_ptr<DataContainers::Customization::ISkinServerData>;

    void OnCustomize(Item item);
    void OnRandomSkin();
    void OnRandomWeapon();
    void RewardAcquiredHandler(const std::string& itemId, std::int32_t dayNumber);
    static void LogEvent(const std::string& itemId, CustomizationAction action, CustomizationScene scene,
                         std::int32_t dayNumber = 0);

    Engine::Ref<MainMenuClasses::Customization::Model::CustomizationWindowModel> _boundWindow;
    // The reward service lives while its registry does.
    Engine::Ref<ServiceManager> _registry;
    Services::LoginRewardService* _rewards = nullptr;
};

} // namespace VT::AnalyticsClasses
