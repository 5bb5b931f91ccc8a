#pragma once

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

namespace VT::Shop {

class BuyWindowPresenter;
class IBuySystem;
class ILowCurrencyPresenter;

// The buy windows' bindings: each window's parts from its own object, and the card, currency and chest windows
// under the identifiers their openers ask for.
class BuyWindowInstaller : public Engine::MonoInstaller {
public:
    Engine::Ref<BuyWindowPresenter> _cardBuyWindowPresenter;
    Engine::Ref<BuyWindowPresenter> _currencyBuyWindowPresenter;
    Engine::Ref<BuyWindowPresenter> _chestBuyWindowPresenter;
    // The store unit's buy system and low-currency dialogs, which the store unit does not bind yet.
    IBuySystem* _buySystem = nullptr;
    ILowCurrencyPresenter* _lowCurrencyPresenter = nullptr;

    void InstallBindings() override;
};

} // namespace VT::Shop
