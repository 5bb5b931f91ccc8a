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
class StoreBundleModel;

class StoreTemplates : public Engine::MonoBehaviour {
public:
    // Holder groups of a tile: one for each item count up to this many items.
    static constexpr std::size_t MaxItems = 4;
    // How fast an item's parts vanish when its tile is bought.
    static constexpr float ItemHideDuration = 0.1F;
    // The child of a beginner offer's tile that holds the store's bundle animation: the offer's own animation
    // takes the tile's place and drives it.
    static constexpr const char* BeginnerBundleAnimationName = "BundleAnimation";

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
    // What a chest item of a tile holds, drawn under the new item by the unit that owns the chest previews;
    // none leaves the item without it.
    std::function<void(Engine::GameObject& item, const ItemRecord& record)> _chestItemRewardsMaker;

    // An offer tile: its items come from the offer's own item container, and the offer dresses the tile with
    // its buy view and title and gives its buy controller; a beginner offer also with its own animation.
    struct OfferTile {
        IOfferItemFactoryContainer* Items = nullptr;
        bool Beginner = false;
        std::function<IStoreBuyController*(Engine::GameObject& tile, StoreBundlePresenter& presenter,
                                           StoreBundleModel& model)>
            Dress;
    };
    struct OfferLinks {
        IBundleFactory* Beginner = nullptr;
        IBundleFactory* Standard1 = nullptr;
        IBundleFactory* Standard2 = nullptr;
        IBundleFactory* Standard3 = nullptr;
    };

    // The special offers' bundle factories, linked behind the store's own at Install.
    void SetOfferFactories(const OfferLinks& links) { _offerLinks = links; }
    // Binds every factory to its template and builds the two containers' chains from them.
    void Install(Services services, BundleFactoryContainer& bundles, ItemFactoryContainer& items);

    StoreBundlePresenter* MakeOfferTile(const BundleRecord& bundle, const OfferTile& offer);
    // An item view of the kind ("Card", "Chest", "Gold", "Gem", "Customization").
    ItemPresenter* MakeItem(const std::string& kind, const ItemRecord& record);

private:
    StoreBundlePresenter* MakeTile(const BundleRecord& bundle, IStoreContext* context,
                                   const OfferTile* offer = nullptr);

    OfferLinks _offerLinks;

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
