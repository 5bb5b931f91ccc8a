#pragma once

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

namespace Engine {
class DiContainer;
}

namespace VT::Shop {

class BundleFactoryContainer;
class ItemFactoryContainer;
class LowCurrencyPresenter;
class StoreDataHandlerModel;
class StoreSectionPresenter;
class StoreTomesInfoModel;
class StoreWindowPresenter;
class StoreWindowView;

namespace Customization {
class ICustomizationSectionPresenter;
}

// The store unit's bindings: its window and face, its data, its sections by id, its tile and item factory
// containers, the tome information, the low-currency dialogs, the parts a tile or item takes from its own
// object, and one daily-offer tip presenter made by the container. Units below the store resolve them from
// its container; what the whole menu reaches is published into the menu's.
class StoreUnitInstaller : public Engine::MonoInstaller {
public:
    Engine::Ref<StoreWindowView> _storeWindowView;
    Engine::Ref<StoreDataHandlerModel> _storeDataHandlerModel;
    Engine::Ref<StoreSectionPresenter> _dailyOfferSection;
    Engine::Ref<StoreSectionPresenter> _chestSection;
    Engine::Ref<StoreSectionPresenter> _gemSection;
    Engine::Ref<StoreSectionPresenter> _goldSection;
    Engine::Ref<LowCurrencyPresenter> _lowCurrencyPresenter;
    Engine::Ref<StoreWindowPresenter> _storeWindowPresenter;
    Engine::Ref<BundleFactoryContainer> _bundleFactoryContainer;
    Engine::Ref<ItemFactoryContainer> _itemFactoryContainer;
    Engine::Ref<StoreTomesInfoModel> _storeTomesInfoModel;

    // The customization section, made by the customization screens after the store, kept with its component.
    void SetCustomizationSection(Engine::MonoBehaviour& owner, Customization::ICustomizationSectionPresenter& section) {
        _customizationSectionOwner = &owner;
        _customizationSection = &section;
    }

    void InstallBindings() override;
    // The menu's side: the window and its face for the home screen, and the unit's own tip presenter for
    // the quests' tips (resolved from the unit once it is installed).
    void PublishToMenu(Engine::DiContainer& menu);

private:
    Engine::Ref<Engine::MonoBehaviour> _customizationSectionOwner;
    Customization::ICustomizationSectionPresenter* _customizationSection = nullptr;
};

} // namespace VT::Shop
