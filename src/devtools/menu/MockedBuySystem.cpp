/*
 * Answers a purchase synchronously: Buy raises active, then completion with success for the same
 * id, then inactive, all before it returns.
 */
#include "devtools/menu/MockedBuySystem.h"

#include <stdexcept>

namespace VT::MainMenuClasses::Model::BuySystemClasses {

MockedBuySystem* MockedBuySystem::Instance = nullptr;

void MockedBuySystem::Awake() {
    Instance = this;
}

void MockedBuySystem::OnDestroy() {
    // A later Awake may have replaced Instance, so only the current holder clears it.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void MockedBuySystem::Buy(const std::string& id) {
    if (_scenario != Scenario::CommonSuccessScenario) {
        throw std::out_of_range("Specified argument was out of the range of valid values. (Parameter '_scenario')");
    }
    _onActive.Invoke(true);
    _onComplete.Invoke(id, Shop::BuyState::Success);
    _onActive.Invoke(false);
}

} // namespace VT::MainMenuClasses::Model::BuySystemClasses
