#pragma once

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

namespace VT::Shop {

class LowCurrencyPresenter;
class StoreWindowPresenter;

// The store unit's shared objects: the low-currency dialogs, the store window, and one daily-offer tip
// presenter made by the container.
class StoreUnitInstaller : public Engine::MonoInstaller {
public:
    Engine::Ref<LowCurrencyPresenter> _lowCurrencyPresenter;
    Engine::Ref<StoreWindowPresenter> _storeWindowPresenter;

    void InstallBindings() override;
};

} // namespace VT::Shop
