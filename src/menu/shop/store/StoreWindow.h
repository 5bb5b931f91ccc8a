/*
 * Store data flows down through layers: the window presenter is given the server data and four
 * section presenters, a section holds a shared bundle list and the tiles for it, and a tile draws
 * from a model that holds one bundle and perhaps a bonus. Bundles and bonuses travel as shared
 * pointers, while the services and neighbouring presenters are held as raw pointers that own
 * nothing and start null. Construct therefore comes before any use of them, and what was passed in
 * has to outlive that use. The window view knows nothing of bundles; it works with section numbers
 * and with the title transforms given to it beforehand.
 */
#pragma once

// The store: the catalogue's store data, the model of each bundle tile, the tiles grouped in sections, and the
// window with its access point for the menu's other screens.

#include "data/profile/StoreBundleData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/home/MenuUnits.h"
#include "menu/shop/purchase/BuySystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class RectTransform;
class Text;
} // namespace Engine

namespace VT {
class ScrollRectEx;
}

namespace VT::Shell {
class IWindowAnimator;
}

namespace VT {
class Identified;
}

namespace VT::DataContainers {
class IItemData;
class IBonusData;
class IStoreBundleBonusData;
namespace Meta::Store {
class IStoreServerData;
}
} // namespace VT::DataContainers

namespace VT::Shop {

// Forward declarations are enough while this header only names these types in pointers and
// references. A source file that calls their methods has to include the full definitions.
class IProductInformer;
class IBundleFactoryContainer;
class IBundleItemCreator;
class IStoreBundleContextModel;
class IStoreBundleView;
class IStoreContext;
class IStoreContextPresenter;
class IStoreHighlightController;
class IStoreSectionView;

// The values are written out because ShowSection and SectionTitle take a section as a plain int,
// so renumbering changes what existing callers ask for. A scoped enum does not convert by itself:
// static_cast<int>(StoreSections::Gems) gives 3.
enum class StoreSections : std::int32_t { SpecialOffers = 0, DailyOffers = 1, Tomes = 2, Gems = 3, Golds = 4 };

using BundleList = std::vector<std::shared_ptr<DataContainers::IStoreBundleData>>;
using BonusList = std::vector<std::shared_ptr<DataContainers::IStoreBundleBonusData>>;

class IStoreDataHandlerModel {
public:
    virtual ~IStoreDataHandlerModel() = default;
    virtual std::shared_ptr<DataContainers::Meta::Store::IStoreServerData> GetData() = 0;
    // The pointer lets a caller pass no list at all, and the optional result keeps "no bonus list"
    // apart from a list that is present but empty.
    virtual std::optional<BonusList> GetBonus(const BundleList* bundles) = 0;
    virtual std::vector<std::shared_ptr<Identified>> GetItemBalanceData(const DataContainers::ItemViewList& items) = 0;
};

// Puts the store data's bundles, analytics and bonus records into the catalogue while the store unit lives.
class StoreDataHandlerModel : public Engine::MonoBehaviour, public IStoreDataHandlerModel {
public:
    // Both dependencies are required, hence the references. The fields that hold them are pointers
    // because the component already exists before Construct runs.
    void Construct(IRegistryDataAdapter& registryDataAdapter,
                   DataContainers::IStoreBundleDataContainer& storeBundleDataContainer);
    std::shared_ptr<DataContainers::Meta::Store::IStoreServerData> GetData() override;
    std::optional<BonusList> GetBonus(const BundleList* bundles) override;
    std::vector<std::shared_ptr<Identified>> GetItemBalanceData(const DataContainers::ItemViewList& items) override;

protected:
    void OnDestroy() override;

private:
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    DataContainers::IStoreBundleDataContainer* _storeBundleDataContainer = nullptr;
    // Shared ownership: whoever holds a copy of this pointer keeps the data alive after this
    // component is destroyed.
    std::shared_ptr<DataContainers::Meta::Store::IStoreServerData> _storeData;
};

class IStoreBundleModel {
public:
    virtual ~IStoreBundleModel() = default;
    virtual const std::vector<std::shared_ptr<Identified>>& GetItemBalanceList() const = 0;
    virtual void WaitAPDataConnected(std::function<void()> onSuccess) = 0;
    virtual void Initialize() = 0;
    virtual std::shared_ptr<DataContainers::IStoreBundleData> GetData() const = 0;
    virtual float GetPrice() const = 0;
    virtual DataContainers::PriceType GetPriceType() const = 0;
    virtual std::string GetIsoCurrencyCode() const = 0;
    virtual void SetBonus(std::shared_ptr<DataContainers::IStoreBundleBonusData> bonus) = 0;
    virtual int GetAmount(const std::string& id) const = 0;
    // Returned by pointer, so a bundle without bonuses can answer null; check before iterating.
    // The item list below is a reference and needs no such check.
    virtual const DataContainers::BonusViewList* GetBonusList() const = 0;
    virtual const DataContainers::ItemViewList& GetItemsList() const = 0;
    virtual std::shared_ptr<DataContainers::IItemData> GetItemData(const std::string& itemId) const = 0;
    virtual void SetData(std::shared_ptr<DataContainers::IStoreBundleData> bundle) = 0;
    virtual bool IsPurchased() const = 0;
    virtual bool IsIAP() const = 0;
    virtual bool IsBlocked() const = 0;
    virtual void SetBlocked(bool blocked) = 0;
};

class StoreBundleModel : public Engine::MonoBehaviour, public IStoreBundleModel {
public:
    void Construct(IStoreDataHandlerModel* storeDataHandlerModel,
                   DataContainers::IStoreBundleDataContainer* storeBundleDataContainer,
                   IProductInformer* productInformer);

    // Refers to the model's own vector, so the reference is valid only while the model lives, and
    // later changes to the list show through it.
    const std::vector<std::shared_ptr<Identified>>& GetItemBalanceList() const override { return _itemsBalanceList; }
    void WaitAPDataConnected(std::function<void()> onSuccess) override;
    void Initialize() override;
    std::shared_ptr<DataContainers::IStoreBundleData> GetData() const override { return _storeBundleData; }
    float GetPrice() const override;
    DataContainers::PriceType GetPriceType() const override;
    std::string GetIsoCurrencyCode() const override;
    // Only swaps the pointer, and null clears the bonus. Nothing is redrawn from here; the tile's
    // face belongs to StoreBundlePresenter, which has its own SetBonus.
    void SetBonus(std::shared_ptr<DataContainers::IStoreBundleBonusData> bonus) override { _bonus = std::move(bonus); }
    int GetAmount(const std::string& id) const override;
    const DataContainers::BonusViewList* GetBonusList() const override;
    const DataContainers::ItemViewList& GetItemsList() const override;
    std::shared_ptr<DataContainers::IItemData> GetItemData(const std::string& itemId) const override;
    // Replaces the bundle alone. The bonus, the balance list and the blocked flag keep what they
    // held for the previous bundle, so a caller that reuses a model has to bring those up to date
    // as well.
    void SetData(std::shared_ptr<DataContainers::IStoreBundleData> bundle) override {
        _storeBundleData = std::move(bundle);
    }
    bool IsPurchased() const override;
    bool IsIAP() const override;
    bool IsBlocked() const override { return _blocked; }
    // A flag, not a counter: after two calls with true, one call with false unblocks the model.
    void SetBlocked(bool blocked) override { _blocked = blocked; }

protected:
    void OnDestroy() override;

private:
    bool StoreConnected() const;

    IStoreDataHandlerModel* _storeDataHandlerModel = nullptr;
    DataContainers::IStoreBundleDataContainer* _storeBundleDataContainer = nullptr;
    IProductInformer* _productInformer = nullptr;
    std::shared_ptr<DataContainers::IStoreBundleData> _storeBundleData;
    std::shared_ptr<DataContainers::IStoreBundleBonusData> _bonus;
    std::vector<std::shared_ptr<Identified>> _itemsBalanceList;
    // One slot, not a queue: assigning a second callback here discards the first.
    std::function<void()> _waiting;
    Engine::Delegate<void(bool)> _connectedHandler;
    bool _blocked = false;
};

// Buy takes no argument and returns nothing, so an implementation must already know its bundle,
// and the caller cannot read the outcome from the call.
class IStoreBuyController {
public:
    virtual ~IStoreBuyController() = default;
    virtual void Buy() = 0;
};

// One bundle tile: its model, its face (title, price, item counts and bonus badges) and its buy button.
class StoreBundlePresenter : public Engine::MonoBehaviour {
public:
    // What the tile shows, read by the tests and the layout.
    struct Face {
        bool Initialized = false;
        std::string Title;
        std::string Price;
        // A vector of pairs rather than a map keeps the display order and allows the same name to
        // appear twice.
        std::vector<std::pair<std::string, int>> Counts;
        std::vector<std::pair<std::string, int>> Bonuses;
        bool CanClick = true;
        bool Locked = false;
        bool Bought = false;
        // A running count rather than a flag, so a reader can tell a second bounce from the first.
        int Bounces = 0;
    };

    // Carries no argument, so a listener serving several tiles has to remember which tile it
    // subscribed to.
    Engine::Event<void()> OnPurchased;

    // The model is mandatory, but the buy controller may be null here and supplied or replaced
    // later through SetBuyController.
    void Construct(StoreBundleModel& model, IStoreBuyController* buyController);
    // The tile's other parts, from its own object; a tile made without them shows only its face.
    void SetParts(IStoreBundleView* view, IBundleItemCreator* itemCreator, IStoreHighlightController* highlight,
                  IStoreBundleContextModel* context);
    void Initialize();
    void SetBonus(std::shared_ptr<DataContainers::IStoreBundleBonusData> bonus);
    // Null has two meanings: the tile has no model yet, or its model has no bundle yet. Use
    // Model() to tell them apart.
    std::shared_ptr<DataContainers::IStoreBundleData> GetData() const { return _model ? _model->GetData() : nullptr; }
    StoreBundleModel* Model() const { return _model; }
    void SetBuyController(IStoreBuyController* controller) { _buyController = controller; }
    void PlayPurchaseAnimation();
    void PlayBouncingAnimation();
    void PrepareHighlight();
    void Highlight();
    void BlockPurchase(std::function<void()> blockAction);
    void UnblockPurchase();
    void BuyButtonPressed();
    void Destroy();
    // A reference to the live face, not a snapshot. To detect a bounce, copy the number first: a
    // saved Bounces of 0 can be compared with a later 1, while a saved reference would show 1 both
    // times.
    const Face& View() const { return _face; }

private:
    void InitializeView();
    void InitializeItemsBonus();

    StoreBundleModel* _model = nullptr;
    IStoreBuyController* _buyController = nullptr;
    IStoreBundleView* _view = nullptr;
    IBundleItemCreator* _bundleItemCreator = nullptr;
    IStoreHighlightController* _highlightController = nullptr;
    IStoreBundleContextModel* _context = nullptr;
    // Empty by default. Calling an empty std::function throws std::bad_function_call, so it has to
    // be tested before it is run.
    std::function<void()> _blockAction;
    Face _face;
};

class IStoreSectionPresenter {
public:
    virtual ~IStoreSectionPresenter() = default;
    virtual std::shared_ptr<DataContainers::IStoreBundleData> GetItem(const std::string& id) const = 0;
    // The const covers the pointer, not the list behind it: an edit through the pointer is seen by
    // every holder of the same list. To replace the list, go through SetBundleList.
    virtual const std::shared_ptr<BundleList>& GetBundleList() const = 0;
    // Both the vector and the tiles in it belong elsewhere, so do not keep the reference or the
    // pointers across a call that can rebuild the tiles.
    virtual const std::vector<StoreBundlePresenter*>& GetItemPresenters() const = 0;
    virtual void SetBundleList(std::shared_ptr<BundleList> bundles) = 0;
    // Accepts exactly what IStoreDataHandlerModel::GetBonus returns, including the case of no
    // value, so the result can be passed on without unpacking.
    virtual void SetItemBonuses(const std::optional<BonusList>& bonuses) = 0;
    virtual Engine::RectTransform* GetTitleTransform() const = 0;
    virtual void SetBlock(bool block) = 0;
};

class StoreSectionPresenter : public Engine::MonoBehaviour, public IStoreSectionPresenter {
public:
    // A section with a context presenter (the daily offers' theme) makes themed tiles.
    void Construct(IBundleFactoryContainer& bundleFactoryContainer, IStoreContextPresenter* contextPresenter = nullptr);

    std::shared_ptr<DataContainers::IStoreBundleData> GetItem(const std::string& id) const override;
    const std::shared_ptr<BundleList>& GetBundleList() const override { return _bundles; }
    const std::vector<StoreBundlePresenter*>& GetItemPresenters() const override { return _tiles; }
    void SetBundleList(std::shared_ptr<BundleList> bundles) override;
    void SetItemBonuses(const std::optional<BonusList>& bonuses) override;
    Engine::RectTransform* GetTitleTransform() const override;
    void SetBlock(bool block) override;
    // Offered by the concrete class only; code that holds an IStoreSectionPresenter can set the
    // block but not read it.
    bool IsBlocked() const { return _blocked; }

private:
    void BuildTiles();

    IBundleFactoryContainer* _bundleFactoryContainer = nullptr;
    IStoreContextPresenter* _contextPresenter = nullptr;
    IStoreSectionView* _storeSectionView = nullptr;
    // Null until a list is set, which differs from a list with no bundles; test the pointer before
    // looping.
    std::shared_ptr<BundleList> _bundles;
    // Raw pointers own nothing: clearing this vector forgets the tiles but does not destroy them.
    std::vector<StoreBundlePresenter*> _tiles;
    // The section's own copy of the list, though the bonus objects in it are still shared.
    std::optional<BonusList> _bonuses;
    bool _blocked = false;
};

// Extends the shell's interface of the same name. The base has to be written as
// Shell::IStoreWindowView, since the unqualified name means this class.
class IStoreWindowView : public Shell::IStoreWindowView {
public:
    virtual bool IsOpened() const = 0;
    virtual void ShowWindow() = 0;
    virtual void HideWindow() = 0;
    virtual void SetActivate(bool isPurchasing) = 0;
    virtual void PlayPurchaseCompleteAnimation(const std::string& id) = 0;
    virtual void ShowSection(int section, std::function<void()> onShowed) = 0;
    // Four parameters of one type, so swapped arguments still compile. The order follows
    // StoreSections from DailyOffers, 1, to Golds, 4; SpecialOffers, 0, gets no title.
    virtual void SetTitleTransforms(Engine::RectTransform* dailyOffers, Engine::RectTransform* tomes,
                                    Engine::RectTransform* gems, Engine::RectTransform* golds) = 0;
    virtual Engine::Event<void()>& OnFullyOpened() = 0;
};

// The store window's face: a full-screen window of the menu's registry, shown and hidden through its animator,
// that scrolls its list to a section's title.
class StoreWindowView : public Engine::MonoBehaviour, public IStoreWindowView, public Shell::IRegisteringWindow {
public:
    Engine::Ref<ScrollRectEx> _scrollRect;
    Engine::Ref<Engine::RectTransform> _viewportRect;
    Engine::Ref<Engine::RectTransform> _focusPointRect;
    float smoothTime = 0.3F;

    bool IsOpened() const override { return _opened; }
    bool Opened() const { return _opened; }
    void ShowWindow() override;
    void HideWindow() override;
    // Only records the state for Purchasing() to report; no control is disabled here.
    void SetActivate(bool isPurchasing) override { _purchasing = isPurchasing; }
    // Does nothing in this view, so a caller must not wait for an animation to follow.
    void PlayPurchaseCompleteAnimation(const std::string& /*id*/) override {}
    // A running scroll is stopped and its callback dropped; a section outside the list logs and calls nothing.
    void ShowSection(int section, std::function<void()> onShowed) override;
    void SetTitleTransforms(Engine::RectTransform* dailyOffers, Engine::RectTransform* tomes,
                            Engine::RectTransform* gems, Engine::RectTransform* golds) override;
    Engine::Event<void()>& OnOpened() override { return _onOpened; }
    Engine::Event<void()>& OnFullyOpened() override { return _onFullyOpened; }
    // Holds even while a purchase is marked as running: the purchasing flag does not keep the
    // window open.
    bool CanBeHided() const override { return true; }
    // The moment the animator has fully shown the window.
    void FullyOpenedHandler() { _onFullyOpened.Invoke(); }

    // The section the last scroll headed for.
    int ShownSection() const { return _shownSection; }
    float SmoothTime() const { return smoothTime; }
    float NewNormPos() const { return _newNormPos; }
    bool Scrolling() const { return _scrolling; }
    bool Purchasing() const { return _purchasing; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The callback is taken by value so that the routine still has its own copy when the scroll
    // ends, long after ShowSection has returned.
    Engine::Task<> ScrollToSection(int section, std::function<void()> onShowed);
    Engine::RectTransform* SectionTitle(int section) const;

    Shell::IWindowAnimator* _animator = nullptr;
    Engine::Ref<Engine::RectTransform> _dailyOffersSectionTitle;
    Engine::Ref<Engine::RectTransform> _tomeOffersSectionTitle;
    Engine::Ref<Engine::RectTransform> _gemOffersSectionTitle;
    Engine::Ref<Engine::RectTransform> _goldOffersSectionTitle;
    Engine::Event<void()> _onOpened;
    Engine::Event<void()> _onFullyOpened;
    // Kept so that a new ShowSection can stop the scroll already under way; otherwise two routines
    // would pull the same list towards different titles.
    Engine::TaskHandle _scrollRoutine;
    bool _scrolling = false;
    // Starts at 0, which is also the number of SpecialOffers, so a 0 does not prove that a scroll
    // was ever requested.
    int _shownSection = 0;
    float _newNormPos = 0.0F;
    bool _opened = false;
    bool _purchasing = false;
};

class IStoreWindowPresenter : public Shell::IStoreWindowPresenter {
public:
    virtual Engine::Event<void()>& OnFullyOpened() = 0;
    virtual void SetData(DataContainers::Meta::Store::IStoreServerData& data) = 0;
    // The argument is the amount of gems needed, not a bundle's id. By BestGemTile's rule, with
    // tiles of 100, 500 and 1200 gems, a need of 300 picks 500 and a need of 2000 falls back to
    // 1200.
    virtual void ShowGemsBundle(int gemsCount) = 0;
    virtual void PrepareHighlightDailyOffer() = 0;
    virtual void HighlightDailyOffer() = 0;
    virtual void BlockAllPurchases(std::function<void()> blockAction) = 0;
    // Takes no token or callback to say whose block is lifted, so one call speaks for every caller
    // that blocked purchases.
    virtual void UnblockAllPurchases() = 0;
    virtual bool IsOpen() const = 0;
};

class StoreWindowPresenter : public Engine::MonoBehaviour, public IStoreWindowPresenter {
public:
    // The four sections share one type, so the compiler cannot catch a swap. Gold comes before gem
    // here, whereas SetTitleTransforms takes gems before golds; match arguments by name, not by
    // habit.
    void Construct(IStoreDataHandlerModel& dataHandlerModel, IStoreWindowView& view, IBuySystem& buySystem,
                   DataContainers::IStoreBundleDataContainer& storeBundleDataContainer,
                   IStoreSectionPresenter& dailyOfferSection, IStoreSectionPresenter& chestSection,
                   IStoreSectionPresenter& goldSection, IStoreSectionPresenter& gemSection);

    Engine::Event<void()>& OnFullyOpened() override { return _onFullyOpened; }
    void Open() override;
    // Not part of IStoreWindowPresenter, so closing through the presenter needs the concrete
    // class.
    void Close();
    void ShowSection(int storeSectionIndex, std::function<void()> onShowed) override;
    void SetData(DataContainers::Meta::Store::IStoreServerData& data) override;
    void ShowGemsBundle(int gemsCount) override;
    void PrepareHighlightDailyOffer() override;
    void HighlightDailyOffer() override;
    void BlockAllPurchases(std::function<void()> blockAction) override;
    void UnblockAllPurchases() override;
    bool IsOpen() const override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ActivePurchaseHandler(bool isPurchasing);
    void ViewFullyOpenedHandler();
    // When every daily offer is bought, or there are none, no tile fits, so the result has to be
    // checked for null before highlighting.
    StoreBundlePresenter* FirstDailyOfferNotBought() const;

    IStoreDataHandlerModel* _dataHandlerModel = nullptr;
    IStoreWindowView* _view = nullptr;
    IBuySystem* _buySystem = nullptr;
    DataContainers::IStoreBundleDataContainer* _storeBundleDataContainer = nullptr;
    IStoreSectionPresenter* _dailyOfferSectionPresenter = nullptr;
    IStoreSectionPresenter* _chestSectionPresenter = nullptr;
    IStoreSectionPresenter* _goldSectionPresenter = nullptr;
    IStoreSectionPresenter* _gemSectionPresenter = nullptr;
    Engine::Event<void()> _onFullyOpened;
    // A component can be destroyed without ever having started; this records whether there are
    // handlers to detach.
    bool _subscribed = false;
};

// The best gem tile for a need: the smallest amount reaching it, else the largest; ties go to the later tile.
StoreBundlePresenter* BestGemTile(const std::vector<StoreBundlePresenter*>& tiles, int gemsCount);

// The store as the menu's other screens reach it.
class StoreAccess : public Engine::MonoBehaviour, public Shell::IStoreAccess {
public:
    Engine::Ref<StoreWindowPresenter> _presenter;

    void OpenStoreWindow();
    bool StoreWindowIsOpened() const;
    void StoreWindowFullyOpen(std::function<void()> onComplete) override;
    void ShowGems(std::function<void()> onComplete) override;
    // Unlike ShowGems, it takes no completion callback, so a caller cannot learn from it when the
    // section is in view.
    void ShowGold() override;
};

} // namespace VT::Shop
