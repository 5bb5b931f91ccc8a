#pragma once

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

namespace VT::Shop {

class BuyWindowPresenter;

// The buy windows' bindings: each window's parts from its own object, and the card, currency and chest windows
// under the identifiers their openers ask for.
class BuyWindowInstaller : public Engine::MonoInstaller {
public:
    Engine::Ref<BuyWindowPresenter> _cardBuyWindowPresenter;
    Engine::Ref<BuyWindowPresenter> _currencyBuyWindowPresenter;
    Engine::Ref<BuyWindowPresenter> _chestBuyWindowPresenter;

    void InstallBindings() override;
};

} // namespace VT::Shop
