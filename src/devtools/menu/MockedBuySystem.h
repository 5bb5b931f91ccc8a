#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/HandlerList.h"
#include "menu/shop/purchase/BuySystem.h"

#include <cstdint>
#include <string>

namespace VT::MainMenuClasses::Model::BuySystemClasses {

// A purchase system that buys anything at once, for trying the store's flows without paying.
class MockedBuySystem : public Engine::MonoBehaviour, public Shop::IBuySystem {
public:
    enum class Scenario : std::int32_t { CommonSuccessScenario = 0 };

    // The last one awake; none once it is destroyed.
    static MockedBuySystem* Instance;

    Scenario _scenario = Scenario::CommonSuccessScenario;

    Engine::Event<void(bool)>& OnActive() override { return _onActive; }
    Engine::Event<void(const std::string& id, Shop::BuyState state)>& OnComplete() override { return _onComplete; }
    // Any scenario but the common success: std::out_of_range.
    void Buy(const std::string& id) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Event<void(bool)> _onActive;
    Engine::Event<void(const std::string& id, Shop::BuyState state)> _onComplete;
};

} // namespace VT::MainMenuClasses::Model::BuySystemClasses
