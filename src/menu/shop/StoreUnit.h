#pragma once

#include "data/adapter/IRegistryDataAdapter.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/math/Vector2.h"
#include "menu/shell/home/CoinPanel.h"
#include "profile/facade/PlayerClientDataAdapter.h"

namespace Engine {
class GameObject;
}

namespace VT::Shop {

class BuySystem;
class BuySystemAnalytics;
class IAPSystem;
class ProductInformer;
class CurrencyGenerator;
class LowCurrencyPresenter;
class StoreDataHandlerModel;
class StoreWindowPresenter;
class StoreWindowView;
class StoreSectionPresenter;
class StoreSectionView;
class StoreAccess;
class BuyWindowPresenter;
class BuyWindowView;

// The store unit's wiring: the menu's container hands it the profile, the registry and the quick-buy hint,
// and it connects the unit's components to each other and to them.
class StoreUnit : public Engine::MonoBehaviour, public Engine::IInjectable {
    VT_INJECTABLE(StoreUnit);

public:
    Engine::Ref<BuySystem> _buySystem;
    Engine::Ref<BuySystemAnalytics> _analytics;
    Engine::Ref<IAPSystem> _iapSystem;
    Engine::Ref<ProductInformer> _productInformer;
    Engine::Ref<CurrencyGenerator> _currencyGenerator;
    Engine::Ref<LowCurrencyPresenter> _lowCurrency;
    Engine::Ref<StoreDataHandlerModel> _dataHandler;
    Engine::Ref<StoreWindowPresenter> _window;
    Engine::Ref<StoreWindowView> _windowView;
    Engine::Ref<StoreSectionPresenter> _dailyOffers;
    Engine::Ref<StoreSectionPresenter> _chests;
    Engine::Ref<StoreSectionPresenter> _gold;
    Engine::Ref<StoreSectionPresenter> _gems;
    Engine::Ref<BuyWindowPresenter> _chestBuyWindow;
    Engine::Ref<BuyWindowPresenter> _currencyBuyWindow;
    Engine::Ref<BuyWindowPresenter> _cardBuyWindow;
    Engine::Ref<BuyWindowPresenter> _customizationBuyWindow;

    void Construct(IPlayerClientDataAdapter& playerClientDataAdapter, IRegistryDataAdapter& registryDataAdapter,
                   Shell::IQuickBuyHintPresenter& quickBuyHintPresenter);
};

// A buy window's buy button, reading the price beside its currency's icon, and its close button.
void AddBuyWindowButtons(Engine::GameObject& window, BuyWindowView& view);

// A section's face on its object: the title over a grid of tiles, three to a line, and the input group that
// blocks the tiles while purchases run.
inline constexpr int SectionColumns = 3;
inline constexpr Engine::Vector2 TileSize{240.0F, 320.0F};
inline constexpr float SectionSpacing = 20.0F;
inline constexpr float SectionTitleHeight = 80.0F;
StoreSectionView& AddStoreSectionView(Engine::GameObject& section);

// The store window's face under the unit: the animated full-screen window and the scroll list whose content
// holds the sections.
struct StoreWindowParts {
    StoreWindowView* View = nullptr;
    Engine::GameObject* Content = nullptr;
};
StoreWindowParts AddStoreWindow(Engine::GameObject& unit);

// The store unit on the main menu's canvas: the buy system with the platform-store side, the low-currency
// dialogs, the store window with its sections, the chest, gold, card and customization buy windows, and the access
// point; the home screen's store button, coin panel, fireworks and hints reach it.
Engine::GameObject& AddStore(Engine::GameObject& menuCanvas);

} // namespace VT::Shop
