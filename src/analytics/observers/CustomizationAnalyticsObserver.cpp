/*
 * Turns equipment changes on the customization screen and daily login rewards into "customization"
 * events for KSTATS. OnEnable attaches handlers to the screen's model and to the reward service,
 * and OnDisable detaches them from the same two objects. The handlers choose an action and a scene
 * and pass them to LogEvent, which builds the event. Either source may be absent, and the other is
 * still heard.
 */
#include "analytics/observers/CustomizationAnalyticsObserver.h"

#include "app/AnalyticsHub.h"
#include "backend/client/ServiceManager.h"
#include "data/meta/SkinServerData.h"
#include "menu/customization/CustomizationWindowModel.h"
#include "profile/services/LoginRewardService.h"

namespace VT::AnalyticsClasses {
namespace {

// Ids passed by the random handlers in place of a real item's. LogEvent compares against both and
// reports "random" instead, so the handlers and that comparison must keep using the same
// constants.
constexpr const char* RandomBody = "skin_01_03_01";
constexpr const char* RandomWeapon = "weapon_035";

} // namespace

// The day number is used for a login reward only: day 3 gives "daily_reward_3". The other scenes
// ignore it.
std::string CustomizationAnalyticsObserver::SceneText(CustomizationScene scene, std::int32_t dayNumber) {
    switch (scene) {
    case CustomizationScene::DailyOffers:
        return "daily_offers";
    case CustomizationScene::SpecialOffers:
        return "special_offers";
    case CustomizationScene::GiftWindow:
        return "gift";
    case CustomizationScene::CustomizationWindow:
        return "customization";
    case CustomizationScene::RecolorsWindow:
        return "recolors";
    case CustomizationScene::LoginReward:
        return "daily_reward_" + std::to_string(dayNumber);
    case CustomizationScene::TrophyRoadWindow:
        return "trophy_road";
    case CustomizationScene::BattlePass:
        return "battle pass";
    }
    // Reached only by a value outside the enumeration, which gives an empty text.
    return {};
}

void CustomizationAnalyticsObserver::OnEnable() {
    if (auto* model = window.Get()) {
        model->OnUsedSkinChangedEvent += {this, &CustomizationAnalyticsObserver::OnCustomize};
        model->OnUsedWeaponChangedEvent += {this, &CustomizationAnalyticsObserver::OnCustomize};
        model->OnRandomSkinUsedEvent += {this, &CustomizationAnalyticsObserver::OnRandomSkin};
        model->OnRandomWeaponUsedEvent += {this, &CustomizationAnalyticsObserver::OnRandomWeapon};
        // Remembered apart from the public window field, which may be given another model while
        // this object is enabled; OnDisable must detach from the model that was attached here.
        _boundWindow = model;
    }
    _registry = ServiceManager::Instance();
    // Looked up only when a registry exists; without one the pointer stays null and login rewards
    // are not heard.
    _rewards = _registry.Get() ? ServiceManager::GetService<Services::LoginRewardService>().Get() : nullptr;
    if (_rewards) {
        _rewards->OnRewardAcquired() += {this, &CustomizationAnalyticsObserver::RewardAcquiredHandler};
    }
}

void CustomizationAnalyticsObserver::OnDisable() {
    if (auto* model = _boundWindow.Get()) {
        model->OnUsedSkinChangedEvent -= {this, &CustomizationAnalyticsObserver::OnCustomize};
        model->OnUsedWeaponChangedEvent -= {this, &CustomizationAnalyticsObserver::OnCustomize};
        model->OnRandomSkinUsedEvent -= {this, &CustomizationAnalyticsObserver::OnRandomSkin};
        model->OnRandomWeaponUsedEvent -= {this, &CustomizationAnalyticsObserver::OnRandomWeapon};
    }
    _boundWindow = nullptr;
    // The service is held by a plain pointer that cannot tell whether its target still lives, so
    // the registry is asked before the pointer is used.
    if (_rewards && _registry.Get()) {
        _rewards->OnRewardAcquired() -= {this, &CustomizationAnalyticsObserver::RewardAcquiredHandler};
    }
    _rewards = nullptr;
}

void CustomizationAnalyticsObserver::OnCustomize(Item item) {
    // A change to no item sends nothing.
    if (item) {
        LogEvent(item->GetId(), CustomizationAction::Equipped, CustomizationScene::CustomizationWindow);
    }
}

void CustomizationAnalyticsObserver::OnRandomSkin() {
    LogEvent(RandomBody, CustomizationAction::Equipped, CustomizationScene::CustomizationWindow);
}

void CustomizationAnalyticsObserver::OnRandomWeapon() {
    LogEvent(RandomWeapon, CustomizationAction::Equipped, CustomizationScene::CustomizationWindow);
}

void CustomizationAnalyticsObserver::RewardAcquiredHandler(const std::string& itemId, std::int32_t dayNumber) {
    // The service counts days from 0 and the event from 1, so day 0 is sent as "daily_reward_1".
    LogEvent(itemId, CustomizationAction::Received, CustomizationScene::LoginReward, dayNumber + 1);
}

void CustomizationAnalyticsObserver::LogEvent(const std::string& itemId, CustomizationAction action,
                                              CustomizationScene scene, std::int32_t dayNumber) {
    IAnalyticsHub* hub = AnalyticsHub::Instance();
    // Without a hub the event is dropped, not kept for later.
    if (!hub) {
        return;
    }
    const bool random = itemId == RandomWeapon || itemId == RandomBody;
    hub->LogEvent(
        IAnalyticsHub::KSTATS, "customization",
        AnalyticsProperties{{"item_id", random ? std::string("random") : itemId},
                            {"action", std::string(action == CustomizationAction::Received ? "receive " : "equip ")},
                            {"scene", SceneText(scene, dayNumber)}});
}

} // namespace VT::AnalyticsClasses
