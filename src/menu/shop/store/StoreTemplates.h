#pragma once

// The store's tile and item templates and the factories bound to them: each factory makes a new copy of its
// template and hands it the record; the containers ask the chains built from them.

#include "engine/core/MonoBehaviour.h"
#include "menu/shell/TutorialSystemAccess.h"
#include "menu/shop/store/StoreFactories.h"

#include <cstddef>
#include <functional>
#include <string>

namespace Engine {
class GameObject;
}

namespace VT::DataContainers {
class IStoreBundleDataContainer;
}

namespace VT::Shop {

using MainMenu::IPointerTarget;

class IProductInformer;
class IStoreBuyController;
class IStoreDataHandlerModel;

class StoreTemplates : public Engine::MonoBehaviour {
public:
    // Holder groups of a tile: one for each item count up to this many items.
    static constexpr std::size_t MaxItems = 4;

    struct Services {
        IStoreDataHandlerModel* DataHandler = nullptr;
        DataContainers::IStoreBundleDataContainer* Catalogue = nullptr;
        IProductInformer* ProductInformer = nullptr;
        // The tile's buy controller, added to the new tile by the unit that knows the buy windows.
        std::function<IStoreBuyController*(Engine::GameObject& tile, StoreBundlePresenter& presenter,
                                           const BundleRecord& bundle)>
            BuyController;
    };

    // The place on a new tile at which the menu's animated pointer aims, made by the unit that owns the
    // pointer; none leaves the tile without one.
    std::function<IPointerTarget*(Engine::GameObject& tile)> _pointerTargetMaker;

    // Binds every factory to its template and builds the two containers' chains from them.
    void Install(Services services, BundleFactoryContainer& bundles, ItemFactoryContainer& items);

private:
    StoreBundlePresenter* MakeTile(const BundleRecord& bundle, IStoreContext* context);
    ItemPresenter* MakeItem(const std::string& kind, const ItemRecord& record);

    Services _services;
    ItemFactoryContainer* _items = nullptr;

    CardBundleFactory _cardFactory;
    ChestBundleFactory _chestFactory;
    GoldBundleFactory _goldFactory;
    GemBundleFactory _gemFactory;
    CustomizationBundleFactory _customizationFactory;
    CardContextBundleFactory _cardThemedFactory;
    ChestContextBundleFactory _chestThemedFactory;
    GoldContextBundleFactory _goldThemedFactory;
    GemContextBundleFactory _gemThemedFactory;
    CardItemFactory _cardItemFactory;
    ChestItemFactory _chestItemFactory;
    GoldItemFactory _goldItemFactory;
    GemItemFactory _gemItemFactory;
    CustomizationItemFactory _customizationItemFactory;
};

} // namespace VT::Shop
