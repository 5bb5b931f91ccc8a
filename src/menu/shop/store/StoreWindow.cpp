/*
 * Fills the shop window from the registry's store data and runs its tiles, sections, scrolling and
 * highlights. At Start the window presenter hands the bundle lists to their sections, whose
 * factories make the tiles; each tile has its model look up the item records and then paints its
 * view. The shared catalogue holds the bundle records and the purchases that decide whether a tile
 * looks bought. In-app offers wait for the platform store before they are painted. Scrolling runs
 * over several frames, so whatever must follow it, such as a bounce, is passed along as a
 * callback.
 */
#include "menu/shop/store/StoreWindow.h"

#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "data/localization/Localization.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "data/meta/StoreServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiChild.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "menu/shop/purchase/IAPSystem.h"
#include "menu/shop/store/StoreFactories.h"
#include "menu/shop/store/StoreItemViews.h"
#include "menu/shop/store/StoreTileCompanions.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace VT::Shop {

namespace {

// The predicate for a lookup by id alone: it refuses no record, whatever its kind.
bool AnyRecord(const Identified&) {
    return true;
}

// An empty result means that the price type has no text; InitializeView then leaves the price in
// _face as it was.
std::string PriceText(DataContainers::PriceType type, float price, const std::string& isoCode) {
    if (auto text = StorePriceText(type, price, isoCode)) {
        return *text;
    }
    KLogger::LogWarning("StoreBundlePresenter: a quest point price has no text; the label is kept");
    return {};
}

} // namespace

// ---- StoreDataHandlerModel ----

void StoreDataHandlerModel::Construct(IRegistryDataAdapter& registryDataAdapter,
                                      DataContainers::IStoreBundleDataContainer& storeBundleDataContainer) {
    _registryDataAdapter = &registryDataAdapter;
    _storeBundleDataContainer = &storeBundleDataContainer;
    const auto data = GetData();
    // Stored before the null check, so a Construct that found no data also leaves OnDestroy
    // nothing to take out.
    _storeData = data;
    if (!data) {
        KLogger::LogWarning("StoreDataHandlerModel: the registry holds no store data");
        return;
    }
    // The catalogue refuses (and logs) an id it holds already: the first record stays.
    for (const auto* list : {&data->GetChestsList(), &data->GetGemsList(), &data->GetGoldList()}) {
        for (const auto& bundle : *list) {
            if (bundle) {
                _storeBundleDataContainer->AddBundleData(bundle);
            }
        }
    }
    for (const auto& analytics : data->GetAnalyticsDataList()) {
        if (analytics) {
            _storeBundleDataContainer->AddBundleAnalyticsData(analytics);
        }
    }
    for (const auto& bonus : data->GetBonusDataList()) {
        if (bonus) {
            _storeBundleDataContainer->AddBundleBonusData(bonus);
        }
    }
}

void StoreDataHandlerModel::OnDestroy() {
    // The registry may be gone before the menu: the records put in are the ones taken out. A catalogue that a
    // soft reset replaced holds none of them.
    const auto data = std::exchange(_storeData, nullptr);
    // The stored catalogue pointer is only compared here, not followed, because the object it
    // names may have been replaced.
    if (!data || !_storeBundleDataContainer ||
        _storeBundleDataContainer != &DataContainers::StoreBundleDataContainer::Instance()) {
        return;
    }
    for (const auto* list : {&data->GetChestsList(), &data->GetGemsList(), &data->GetGoldList()}) {
        for (const auto& bundle : *list) {
            if (bundle) {
                _storeBundleDataContainer->RemoveBundle(bundle->GetId());
            }
        }
    }
    for (const auto& analytics : data->GetAnalyticsDataList()) {
        if (analytics) {
            _storeBundleDataContainer->RemoveBundle(analytics->GetId());
        }
    }
    for (const auto& bonus : data->GetBonusDataList()) {
        if (bonus) {
            _storeBundleDataContainer->RemoveBundle(bonus->GetId());
        }
    }
    _storeBundleDataContainer = nullptr;
}

std::shared_ptr<DataContainers::Meta::Store::IStoreServerData> StoreDataHandlerModel::GetData() {
    // Null before Construct as well as when the registry holds no store data, so callers have to
    // check.
    return _registryDataAdapter ? _registryDataAdapter->GetStoreServerData() : nullptr;
}

// A null input gives no value, while bundles without a bonus give an empty list; SetItemBonuses
// ignores the first and stores the second. Each bundle takes the first bonus with its id, in
// bundle order. Bundles A, B and C with a bonus for C alone give a list of one, so positions in
// the two lists do not match and users have to go by id.
std::optional<BonusList> StoreDataHandlerModel::GetBonus(const BundleList* bundles) {
    if (!bundles) {
        return std::nullopt;
    }
    BonusList bonuses;
    const auto data = GetData();
    if (!data) {
        return bonuses;
    }
    for (const auto& bundle : *bundles) {
        for (const auto& bonus : data->GetBonusDataList()) {
            if (bundle && bonus && bonus->GetId() == bundle->GetId()) {
                bonuses.push_back(bonus);
                break;
            }
        }
    }
    return bonuses;
}

// Gives one entry for each item in the same order, null where the item or its record is missing.
// Dropping the nulls would shift the later records against the item list.
std::vector<std::shared_ptr<Identified>>
StoreDataHandlerModel::GetItemBalanceData(const DataContainers::ItemViewList& items) {
    std::vector<std::shared_ptr<Identified>> records;
    for (const auto& item : items) {
        records.push_back(item && _registryDataAdapter ? _registryDataAdapter->GetDataById(item->GetItemId(), AnyRecord)
                                                       : nullptr);
    }
    return records;
}

// ---- StoreBundleModel ----

void StoreBundleModel::Construct(IStoreDataHandlerModel* storeDataHandlerModel,
                                 DataContainers::IStoreBundleDataContainer* storeBundleDataContainer,
                                 IProductInformer* productInformer) {
    // Each of the three may be null: the model then has no item records, falls back to the stored
    // price without a currency code, or counts the bundle as not bought.
    _storeDataHandlerModel = storeDataHandlerModel;
    _storeBundleDataContainer = storeBundleDataContainer;
    _productInformer = productInformer;
}

void StoreBundleModel::OnDestroy() {
    // A tile destroyed while it waits for the store takes its handler off the informer, which may
    // live longer than the tile.
    if (_productInformer && _connectedHandler) {
        _productInformer->OnConnected() -= _connectedHandler;
    }
    _connectedHandler = nullptr;
}

// The connection is asked about only after the data is known to be there.
bool StoreBundleModel::StoreConnected() const {
    return _productInformer && !_productInformer->APDataIsNull() && _productInformer->APDataIsConnected();
}

// Runs the action at once when the store is connected, otherwise at the first report of a
// connection. A report of false leaves the handler in place for the next one. Without an informer
// the action is dropped, as no report could come.
void StoreBundleModel::WaitAPDataConnected(std::function<void()> onSuccess) {
    if (StoreConnected()) {
        onSuccess();
        return;
    }
    if (!_productInformer) {
        return;
    }
    // One wait at a time: a second call takes the place of the first, whose action is then lost.
    if (_connectedHandler) {
        _productInformer->OnConnected() -= _connectedHandler;
    }
    _waiting = std::move(onSuccess);
    Engine::Ref<StoreBundleModel> self(this);
    _connectedHandler = [self](bool connected) {
        StoreBundleModel* live = self.Get();
        if (!connected || !live) {
            return;
        }
        live->_productInformer->OnConnected() -= live->_connectedHandler;
        live->_connectedHandler = nullptr;
        // The action is taken out of the member before it runs, so it may call WaitAPDataConnected
        // again without its new wait being wiped.
        if (auto waiting = std::exchange(live->_waiting, nullptr)) {
            waiting();
        }
    };
    _productInformer->OnConnected() += _connectedHandler;
}

void StoreBundleModel::Initialize() {
    if (_storeDataHandlerModel && _storeBundleData) {
        _itemsBalanceList = _storeDataHandlerModel->GetItemBalanceData(_storeBundleData->GetItemList());
    }
}

float StoreBundleModel::GetPrice() const {
    if (!_storeBundleData) {
        return 0.0F;
    }
    // The platform store's price is asked for only when the offer is an in-app purchase and the
    // store is connected. Otherwise, or when the lookup throws, the price comes from the record.
    if (StoreConnected() && _storeBundleData->GetIsIap()) {
        try {
            return _productInformer->GetPrice(_storeBundleData->GetIapId());
        } catch (const std::exception& error) {
            // A product the store does not list shows the stored price.
            KLogger::LogWarning(std::string("StoreBundleModel: ") + error.what());
        }
    }
    return _storeBundleData->GetPrice();
}

// A model without a record answers Gem, to go with the price of 0 and the empty currency code it
// gives in that state.
DataContainers::PriceType StoreBundleModel::GetPriceType() const {
    return _storeBundleData ? _storeBundleData->GetPriceType() : DataContainers::PriceType::Gem;
}

// Empty whenever GetPrice would use the stored price: for an offer that is no in-app purchase,
// before the store is connected, or when the lookup throws.
std::string StoreBundleModel::GetIsoCurrencyCode() const {
    if (_storeBundleData && StoreConnected() && _storeBundleData->GetIsIap()) {
        try {
            return _productInformer->GetIsoCode(_storeBundleData->GetIapId());
        } catch (const std::exception& error) {
            KLogger::LogWarning(std::string("StoreBundleModel: ") + error.what());
        }
    }
    return {};
}

// A result of 0 can mean an unknown id as well as an item with a count of 0; GetItemData tells the
// two apart.
int StoreBundleModel::GetAmount(const std::string& id) const {
    const auto item = GetItemData(id);
    return item ? item->GetCount() : 0;
}

const DataContainers::BonusViewList* StoreBundleModel::GetBonusList() const {
    // The pointer leads into the held bonus record, so it must not be kept past the next SetBonus.
    return _bonus ? &_bonus->GetBonusList() : nullptr;
}

const DataContainers::ItemViewList& StoreBundleModel::GetItemsList() const {
    // The method returns a reference, so a model without a record needs an empty list that
    // outlives the call.
    static const DataContainers::ItemViewList none;
    return _storeBundleData ? _storeBundleData->GetItemList() : none;
}

std::shared_ptr<DataContainers::IItemData> StoreBundleModel::GetItemData(const std::string& itemId) const {
    for (const auto& item : GetItemsList()) {
        if (item && item->GetItemId() == itemId) {
            return item;
        }
    }
    return nullptr;
}

bool StoreBundleModel::IsPurchased() const {
    if (!_storeBundleData || !_storeBundleDataContainer) {
        return false;
    }
    // Asked of the catalogue at each call, so a purchase recorded after the tile was made counts
    // as well. No purchase record means not bought.
    const auto purchased = _storeBundleDataContainer->GetBundlePurchasedData(_storeBundleData->GetId());
    return purchased && purchased->GetPurchased();
}

bool StoreBundleModel::IsIAP() const {
    return _storeBundleData && _storeBundleData->GetIsIap();
}

// ---- StoreBundlePresenter ----

void StoreBundlePresenter::Construct(StoreBundleModel& model, IStoreBuyController* buyController) {
    _model = &model;
    _buyController = buyController;
}

// The view, the item creator and the highlight may each be null, as their uses are checked. _face
// keeps the tile's state in either case, so it must be updated along with the view.
void StoreBundlePresenter::SetParts(IStoreBundleView* view, IBundleItemCreator* itemCreator,
                                    IStoreHighlightController* highlight, IStoreBundleContextModel* context) {
    _view = view;
    _bundleItemCreator = itemCreator;
    _highlightController = highlight;
    _context = context;
}

void StoreBundlePresenter::PrepareHighlight() {
    if (_highlightController) {
        _highlightController->Prepare();
    }
}

void StoreBundlePresenter::Highlight() {
    if (_highlightController) {
        _highlightController->Highlight();
    }
}

void StoreBundlePresenter::Initialize() {
    if (!_model) {
        return;
    }
    // An in-app offer can wait long for the store, and the tile may be destroyed by then; the
    // reference lets the action find that out.
    Engine::Ref<StoreBundlePresenter> self(this);
    auto initialise = [self] {
        if (StoreBundlePresenter* live = self.Get()) {
            // The order matters: the view hands the looked-up records to the item creator, and the
            // bonuses are subtracted from counts that InitializeView fills.
            live->_model->Initialize();
            live->InitializeView();
            live->InitializeItemsBonus();
        }
    };
    if (!_model->IsIAP()) {
        initialise();
        return;
    }
    // Until the store connects the tile stays unpainted, and a bonus set in the meantime is only
    // stored.
    _model->WaitAPDataConnected(initialise);
}

void StoreBundlePresenter::InitializeView() {
    const auto bundle = _model->GetData();
    if (!bundle) {
        return;
    }
    _face.Title = bundle->GetName();
    if (auto* title = GetComponent<IStoreBundleTitleView>()) {
        title->SetTitle(*bundle);
    }
    // The text goes to _face alone; the view gets the type, price and currency code and makes its
    // own label from them.
    if (std::string price = PriceText(_model->GetPriceType(), _model->GetPrice(), _model->GetIsoCurrencyCode());
        !price.empty()) {
        _face.Price = std::move(price);
    }
    if (_view) {
        _view->SetPrice(_model->GetPriceType(), _model->GetPrice(), _model->GetIsoCurrencyCode());
    }
    _face.Counts.clear();
    if (_bundleItemCreator && !_model->GetItemsList().empty()) {
        _bundleItemCreator->InitializeItems(_model->GetItemBalanceList());
    }
    // Items A 5, B 2 and A 3 give the counts A 5 and B 2; the third is passed over.
    for (const auto& item : _model->GetItemsList()) {
        // The first of an id is the one the tile shows, as the model answers for the first.
        const bool shown = item && std::none_of(_face.Counts.begin(), _face.Counts.end(), [&](const auto& count) {
                               return count.first == item->GetItemId();
                           });
        if (shown) {
            _face.Counts.emplace_back(item->GetItemId(), item->GetCount());
            if (_view) {
                _view->SetCountFor(*item, item->GetCount());
            }
        }
    }
    if (_model->IsPurchased()) {
        // Shown in its bought look at once.
        _face.CanClick = false;
        _face.Bought = true;
        if (_view) {
            _view->SetCanClick(false);
            // This is the end state of an earlier purchase, so the purchase animation is not
            // played and OnPurchased is not raised.
            _view->CompletePurchaseAnimation();
        }
    }
    // Set after the counts are filled, because InitializeItemsBonus takes this flag as the sign
    // that it can work on them.
    _face.Initialized = true;
}

// May come before the tile is painted: InitializeItemsBonus then returns at once, and Initialize
// shows the stored bonus later.
void StoreBundlePresenter::SetBonus(std::shared_ptr<DataContainers::IStoreBundleBonusData> bonus) {
    if (!_model) {
        return;
    }
    _model->SetBonus(std::move(bonus));
    InitializeItemsBonus();
}

void StoreBundlePresenter::InitializeItemsBonus() {
    const DataContainers::BonusViewList* bonuses = _model ? _model->GetBonusList() : nullptr;
    if (!_face.Initialized || !bonuses) {
        return;
    }
    for (const auto& bonus : *bonuses) {
        // A missing bonus or one below 1 leaves the item's count whole.
        if (!bonus || bonus->GetCount() < 1) {
            continue;
        }
        // The bundle's count includes the bonus: the tile shows the base count and the bonus apart.
        _face.Bonuses.emplace_back(bonus->GetId(), bonus->GetCount());
        if (_view) {
            _view->SetBonusFor(*bonus);
        }
        for (auto& [id, count] : _face.Counts) {
            if (id == bonus->GetId()) {
                // Counted from the model's amount and not from the count shown, so a repeated call
                // does not subtract twice: 120 with a bonus of 20 stays at 100.
                count = _model->GetAmount(id) - bonus->GetCount();
                if (const auto item = _view ? _model->GetItemData(id) : nullptr) {
                    _view->SetCountFor(*item, count);
                }
                break;
            }
        }
    }
}

void StoreBundlePresenter::PlayBouncingAnimation() {
    ++_face.Bounces;
    if (_view) {
        _view->PlayBouncingAnimation();
    }
}

void StoreBundlePresenter::PlayPurchaseAnimation() {
    _face.CanClick = false;
    _face.Bought = true;
    if (_view) {
        _view->SetCanClick(false);
        _view->PlayPurchaseAnimation();
    }
    // Raised last, so that listeners, such as the button's StopGlow, run when the tile is already
    // marked as bought.
    OnPurchased.Invoke();
}

void StoreBundlePresenter::BlockPurchase(std::function<void()> blockAction) {
    // A bought tile is left alone, so the lock is not drawn over its bought look.
    if (_model && _model->IsPurchased()) {
        return;
    }
    // A second block replaces the action of the first; the actions are not stacked.
    _blockAction = std::move(blockAction);
    _face.Locked = true;
    if (_view) {
        _view->PlayLockAnimation();
    }
    if (_model) {
        _model->SetBlocked(true);
    }
}

void StoreBundlePresenter::UnblockPurchase() {
    if (_model && _model->IsPurchased()) {
        return;
    }
    _blockAction = nullptr;
    _face.Locked = false;
    if (_view) {
        _view->PlayUnlockAnimation();
    }
    if (_model) {
        _model->SetBlocked(false);
    }
}

// The click state is tested first, so a bought tile does not run the block action either. A
// blocked tile runs that action in place of the purchase, or does nothing if it has none.
void StoreBundlePresenter::BuyButtonPressed() {
    if (!_model || !_face.CanClick) {
        return;
    }
    if (_model->IsBlocked()) {
        if (_blockAction) {
            _blockAction();
        }
        return;
    }
    if (_buyController) {
        _buyController->Buy();
    }
}

void StoreBundlePresenter::Destroy() {
    // The whole tile object goes, with its companions, and not just this component.
    Engine::Object::Destroy(&gameObject());
}

// ---- StoreSectionPresenter ----

std::shared_ptr<DataContainers::IStoreBundleData> StoreSectionPresenter::GetItem(const std::string& id) const {
    // There is no list until SetBundleList has been given one.
    if (!_bundles) {
        return nullptr;
    }
    for (const auto& bundle : *_bundles) {
        if (bundle && bundle->GetId() == id) {
            return bundle;
        }
    }
    return nullptr;
}

void StoreSectionPresenter::Construct(IBundleFactoryContainer& bundleFactoryContainer,
                                      IStoreContextPresenter* contextPresenter) {
    _bundleFactoryContainer = &bundleFactoryContainer;
    _contextPresenter = contextPresenter;
    _storeSectionView = GetComponent<IStoreSectionView>();
}

void StoreSectionPresenter::SetBlock(bool block) {
    _blocked = block;
    if (_storeSectionView) {
        _storeSectionView->SetBlock(block);
    }
}

void StoreSectionPresenter::SetBundleList(std::shared_ptr<BundleList> bundles) {
    // Null leaves the section as it is; to clear the section, pass an empty list.
    if (!bundles) {
        return;
    }
    for (StoreBundlePresenter* tile : _tiles) {
        tile->Destroy();
    }
    _tiles.clear();
    // The section keeps the caller's list: another list replacing it empties the previous one. The very list
    // it holds is only rebuilt from, never emptied.
    if (_bundles && _bundles != bundles) {
        _bundles->clear();
    }
    // The new tiles start without bonuses, even if the section was given some before.
    // SetItemBonuses has to be called again after this, as SetData does for the gems.
    _bundles = std::move(bundles);
    BuildTiles();
}

// Null records and bundles for which no factory makes a tile are skipped, so _tiles can be shorter
// than the list. Match a tile to its bundle by id and not by index.
void StoreSectionPresenter::BuildTiles() {
    if (!_bundleFactoryContainer) {
        return;
    }
    for (const auto& bundle : *_bundles) {
        if (!bundle) {
            continue;
        }
        // A section with a context presenter asks for a tile made with its context, such as the
        // daily offers' theme; the others ask for a plain one.
        StoreBundlePresenter* tile =
            _contextPresenter ? _bundleFactoryContainer->CreateBundle(bundle, _contextPresenter->GetContext())
                              : _bundleFactoryContainer->CreateBundle(bundle);
        if (!tile) {
            KLogger::LogWarning("StoreSectionPresenter: no tile is made for bundles of the type of " + bundle->GetId());
            continue;
        }
        tile->Initialize();
        _tiles.push_back(tile);
        // Into the section's grid, after the tiles already there, keeping its local placement.
        if (_storeSectionView) {
            _storeSectionView->AddItem(tile->transform());
        } else {
            tile->transform().SetParent(&transform(), false);
        }
    }
}

Engine::RectTransform* StoreSectionPresenter::GetTitleTransform() const {
    return _storeSectionView ? _storeSectionView->GetTitleTransform() : nullptr;
}

void StoreSectionPresenter::SetItemBonuses(const std::optional<BonusList>& bonuses) {
    if (!bonuses) {
        return;
    }
    _bonuses = bonuses;
    // Bonuses reach their tiles by id, and the first tile with the id takes the bonus. The tiles
    // must already exist: a bonus without one is passed over here.
    for (const auto& bonus : *bonuses) {
        if (!bonus) {
            continue;
        }
        for (StoreBundlePresenter* tile : _tiles) {
            if (const auto bundle = tile->GetData(); bundle && bundle->GetId() == bonus->GetId()) {
                tile->SetBonus(bonus);
                break;
            }
        }
    }
}

// ---- StoreWindowView ----

namespace {
// The window that the registry's predicate asks about; as a reference it can be tested for a
// window that is gone.
Engine::PerWorld<Engine::Ref<StoreWindowView>> ShownStore;
}

void StoreWindowView::Awake() {
    _animator = GetComponent<Shell::IWindowAnimator>();
    Engine::Ref<StoreWindowView> self(this);
    *ShownStore = self;
    *Shell::RegisteringPanelControllerAccess::IsStoreWindow = [](Shell::IRegisteringWindow* window) {
        // The predicate captures nothing and reads ShownStore at each call, so it does not hold on
        // to the window that installed it.
        StoreWindowView* store = ShownStore->Get();
        // The cast brings both sides to the same base, so that two pointers to one object compare
        // equal.
        return store && window == static_cast<Shell::IRegisteringWindow*>(store);
    };
}

void StoreWindowView::OnDestroy() {
    // Only the window registered last clears the hooks. If a new store awoke before the old one
    // was destroyed, the new one's entries stay.
    if (ShownStore->Get() == this) {
        *ShownStore = nullptr;
        *Shell::RegisteringPanelControllerAccess::IsStoreWindow = nullptr;
    }
}

void StoreWindowView::ShowWindow() {
    // The registry hears the window once it is active; the animator fades it in.
    gameObject().SetActive(true);
    // Looked up again in case Awake found no animator.
    if (!_animator) {
        _animator = GetComponent<Shell::IWindowAnimator>();
    }
    if (_animator) {
        _animator->ShowWindow();
    }
    // Set before _onOpened is raised, so a listener finds the window already marked as open.
    _opened = true;
    // The store's badges are seen once it opens.
    if (Shell::IMenuNotificationSystem* badges = Shell::MenuNotificationSystem::Instance()) {
        badges->RemoveAll(Shell::MenuNotificationKey::SHOP);
        badges->RemoveAll(Shell::MenuNotificationKey::SHOP_WITH_SPECIAL_BG);
    }
    _onOpened.Invoke();
    if (!_animator) {
        // Nothing to wait for: shown is fully shown.
        FullyOpenedHandler();
    }
}

void StoreWindowView::HideWindow() {
    // The flag falls when the hiding begins, not when the animator is done with it.
    _opened = false;
    if (!_animator) {
        _animator = GetComponent<Shell::IWindowAnimator>();
    }
    if (_animator) {
        _animator->HideWindow();
    } else {
        gameObject().SetActive(false);
    }
}

// All four parameters have one type, so a swapped pair would still build and send the scroll to
// the wrong section. The order is daily offers, tomes, gems, gold.
void StoreWindowView::SetTitleTransforms(Engine::RectTransform* dailyOffers, Engine::RectTransform* tomes,
                                         Engine::RectTransform* gems, Engine::RectTransform* golds) {
    _dailyOffersSectionTitle = dailyOffers;
    _tomeOffersSectionTitle = tomes;
    _gemOffersSectionTitle = gems;
    _goldOffersSectionTitle = golds;
}

void StoreWindowView::ShowSection(int section, std::function<void()> onShowed) {
    // A new request stops the scroll under way, and the callback of the stopped one is dropped
    // without being called.
    if (_scrolling) {
        StopCoroutine(_scrollRoutine);
        _scrolling = false;
    }
    _shownSection = section;
    _scrolling = true;
    _scrollRoutine = StartCoroutine(ScrollToSection(section, std::move(onShowed)));
}

Engine::RectTransform* StoreWindowView::SectionTitle(int section) const {
    switch (static_cast<StoreSections>(section)) {
    case StoreSections::DailyOffers:
        return _dailyOffersSectionTitle.Get();
    case StoreSections::Tomes:
        return _tomeOffersSectionTitle.Get();
    case StoreSections::Gems:
        return _gemOffersSectionTitle.Get();
    case StoreSections::Golds:
        return _goldOffersSectionTitle.Get();
    // Special offers have no title here; the null makes ScrollToSection go to the top of the list.
    case StoreSections::SpecialOffers:
        break;
    }
    return nullptr;
}

namespace {

// The world position of a rectangle's vertical centre.
Engine::Vector3 VerticalCentre(const Engine::RectTransform& rect) {
    // Moves from the pivot to the centre: with a height of 100 and a pivot y of 1, at the top
    // edge, the offset is (0.5 - 1) * 100 = -50, so the centre lies 50 below the pivot.
    const Engine::Vector3 local =
        rect.localPosition() + Engine::Vector3{0.0F, (0.5F - rect.pivot().y) * rect.rect().height, 0.0F};
    // The local position is given in the parent's space, so the parent converts it; without a
    // parent it is a world position already.
    const Engine::Transform* parent = rect.parent();
    return parent ? parent->TransformPoint(local) : local;
}

} // namespace

Engine::Task<> StoreWindowView::ScrollToSection(int section, std::function<void()> onShowed) {
    // The layout is settled at the end of the frame.
    co_await Engine::WaitForEndOfFrame();
    // The test relies on SpecialOffers being the lowest and Golds the highest value of
    // StoreSections. An index outside them ends the routine without calling onShowed.
    if (section < static_cast<int>(StoreSections::SpecialOffers) || section > static_cast<int>(StoreSections::Golds)) {
        KLogger::LogError("Cannot find section " + std::to_string(section) + " to scroll");
        _scrolling = false;
        co_return;
    }
    ScrollRectEx* scroll = _scrollRect.Get();
    if (scroll) {
        const Engine::RectTransform* target = SectionTitle(section);
        // No title: a point far above the list, so that the scroll goes to the top.
        const Engine::Vector3 point = target ? VerticalCentre(*target) : Engine::Vector3{0.0F, 1000.0F, 0.0F};
        const Engine::RectTransform* focus = _focusPointRect.Get();
        // Height of the target as seen from the focus point, or its world height when there is
        // none.
        const float a = focus ? focus->InverseTransformPoint(point).y : point.y;
        const Engine::Vector3 viewport = _viewportRect.Get() ? VerticalCentre(*_viewportRect.Get()) : Engine::Vector3{};
        // Height of the viewport's centre in the scroll's own space, the level the target is
        // measured against.
        const float b = scroll->transform().InverseTransformPoint(viewport).y;
        const Engine::RectTransform* content = scroll->content();
        const float c = content ? content->rect().height : 0.0F;
        const float d = Engine::RectOf(scroll->gameObject()).rect().height;
        // Normalized positions run from 1 at the top to 0 at the bottom. With a content height of
        // 1000, a frame of 400, a start of 1, b at 0 and a target at a = -300, the new position is
        // 1 - 300 / 600 = 0.5.
        const float start = scroll->verticalNormalizedPosition();
        // A list no taller than its frame has nowhere to scroll.
        _newNormPos = c - d != 0.0F ? start - (b - a) / (c - d) : start;
        // The far point used for a missing title overshoots: from 0.5, with b at 0 and 600 to
        // scroll, it gives 0.5 + 1000 / 600, about 2.17, and the clamp makes that 1, the top.
        if (scroll->movementType() != Engine::ScrollRect::MovementType::Unrestricted) {
            _newNormPos = std::clamp(_newNormPos, 0.0F, 1.0F);
        }
        // With a smoothTime of 0 the rate is 0 and t starts at 1, so the single pass of the loop
        // jumps straight to the target.
        const float rate = smoothTime > 0.0F ? 1.0F / smoothTime : 0.0F;
        float t = rate > 0.0F ? 0.0F : 1.0F;
        do {
            t += Engine::Time::deltaTime() * rate;
            // Fetched again on each pass, because the scroll may be destroyed while the routine
            // waits for a frame.
            if (ScrollRectEx* live = _scrollRect.Get()) {
                // Each step starts from the current position, so the motion is faster than linear.
                // With t at 0.25 and then 0.5, the first step covers a quarter of the way and the
                // second half of the rest, 0.625 in all. The last step has t at 1 or more and
                // lands on the target.
                const float from = live->verticalNormalizedPosition();
                live->setVerticalNormalizedPosition(from + (_newNormPos - from) * std::clamp(t, 0.0F, 1.0F));
            }
            co_await Engine::NextFrame();
        } while (t < 1.0F);
    }
    // Cleared before the callback, so an onShowed that calls ShowSection does not stop the very
    // routine it is called from. The callback also runs when there is no scroll.
    _scrolling = false;
    if (onShowed) {
        onShowed();
    }
}

// ---- StoreWindowPresenter ----

void StoreWindowPresenter::Construct(IStoreDataHandlerModel& dataHandlerModel, IStoreWindowView& view,
                                     IBuySystem& buySystem,
                                     DataContainers::IStoreBundleDataContainer& storeBundleDataContainer,
                                     IStoreSectionPresenter& dailyOfferSection, IStoreSectionPresenter& chestSection,
                                     IStoreSectionPresenter& goldSection, IStoreSectionPresenter& gemSection) {
    _dataHandlerModel = &dataHandlerModel;
    _view = &view;
    _buySystem = &buySystem;
    _storeBundleDataContainer = &storeBundleDataContainer;
    _dailyOfferSectionPresenter = &dailyOfferSection;
    _chestSectionPresenter = &chestSection;
    _goldSectionPresenter = &goldSection;
    _gemSectionPresenter = &gemSection;
}

void StoreWindowPresenter::Start() {
    // On this path nothing is subscribed and _subscribed stays false, so OnDestroy does not touch
    // the missing parts.
    if (!_buySystem || !_view || !_dataHandlerModel) {
        KLogger::LogError("StoreWindowPresenter: started without its buy system, view or store data");
        return;
    }
    _buySystem->OnActive() += {this, &StoreWindowPresenter::ActivePurchaseHandler};
    _view->OnFullyOpened() += {this, &StoreWindowPresenter::ViewFullyOpenedHandler};
    _subscribed = true;
    if (auto data = _dataHandlerModel->GetData()) {
        SetData(*data);
    }
}

void StoreWindowPresenter::OnDestroy() {
    // The flag, set once both subscriptions are made, vouches that the buy system and the view
    // were there.
    if (_subscribed) {
        _buySystem->OnActive() -= {this, &StoreWindowPresenter::ActivePurchaseHandler};
        _view->OnFullyOpened() -= {this, &StoreWindowPresenter::ViewFullyOpenedHandler};
        _subscribed = false;
    }
}

void StoreWindowPresenter::Open() {
    if (_view) {
        _view->ShowWindow();
    }
}

void StoreWindowPresenter::Close() {
    if (_view) {
        _view->HideWindow();
    }
}

bool StoreWindowPresenter::IsOpen() const {
    return _view && _view->IsOpened();
}

// Without a view the callback is dropped, so a caller cannot count on it to run.
void StoreWindowPresenter::ShowSection(int storeSectionIndex, std::function<void()> onShowed) {
    if (_view) {
        _view->ShowSection(storeSectionIndex, std::move(onShowed));
    }
}

void StoreWindowPresenter::SetData(DataContainers::Meta::Store::IStoreServerData& data) {
    // Each section gets a copy of its list because SetBundleList empties the list it held when
    // another one arrives. Handing over the registry's own list would let a later call wipe the
    // store data.
    _chestSectionPresenter->SetBundleList(std::make_shared<BundleList>(data.GetChestsList()));
    _goldSectionPresenter->SetBundleList(std::make_shared<BundleList>(data.GetGoldList()));
    auto gems = std::make_shared<BundleList>(data.GetGemsList());
    _gemSectionPresenter->SetBundleList(gems);
    // Has to follow SetBundleList, since the bonuses are laid on tiles that already exist.
    _gemSectionPresenter->SetItemBonuses(_dataHandlerModel->GetBonus(gems.get()));
    // The daily offers' section gives only its title here; its tiles are not filled from this
    // data.
    _view->SetTitleTransforms(_dailyOfferSectionPresenter->GetTitleTransform(),
                              _chestSectionPresenter->GetTitleTransform(), _gemSectionPresenter->GetTitleTransform(),
                              _goldSectionPresenter->GetTitleTransform());
}

void StoreWindowPresenter::ActivePurchaseHandler(bool isPurchasing) {
    // The sections are blocked when a purchase begins and released when it ends, since the same
    // flag is passed on both times.
    for (IStoreSectionPresenter* section :
         {_dailyOfferSectionPresenter, _chestSectionPresenter, _goldSectionPresenter, _gemSectionPresenter}) {
        section->SetBlock(isPurchasing);
    }
    _view->SetActivate(isPurchasing);
}

void StoreWindowPresenter::ViewFullyOpenedHandler() {
    // Passes the view's event on, so that listeners such as the tip need only know the presenter.
    _onFullyOpened.Invoke();
}

// Picks the smallest pack that covers gemsCount, or the largest one if none does. With packs of
// 80, 500 and 1200, a need of 300 gives 500 and a need of 2000 gives 1200. Only the first item of
// a bundle counts, and among equal amounts the later tile wins. The result is null when no tile
// has a first item.
StoreBundlePresenter* BestGemTile(const std::vector<StoreBundlePresenter*>& tiles, int gemsCount) {
    StoreBundlePresenter* candidate = nullptr;
    int candidateAmount = 0;
    StoreBundlePresenter* largest = nullptr;
    int largestAmount = 0;
    for (StoreBundlePresenter* tile : tiles) {
        const auto bundle = tile ? tile->GetData() : nullptr;
        if (!bundle || bundle->GetItemList().empty() || !bundle->GetItemList()[0]) {
            continue;
        }
        const int amount = bundle->GetItemList()[0]->GetCount();
        if (amount >= gemsCount && (!candidate || amount <= candidateAmount)) {
            candidate = tile;
            candidateAmount = amount;
        }
        if (!largest || amount >= largestAmount) {
            largest = tile;
            largestAmount = amount;
        }
    }
    return candidate ? candidate : largest;
}

void StoreWindowPresenter::ShowGemsBundle(int gemsCount) {
    Engine::Ref<StoreWindowPresenter> self(this);
    ShowSection(static_cast<int>(StoreSections::Gems), [self, gemsCount] {
        StoreWindowPresenter* live = self.Get();
        if (!live) {
            return;
        }
        // The tiles are read once the scroll has ended, so a section rebuilt in the meantime is
        // searched in its new state.
        if (StoreBundlePresenter* best = BestGemTile(live->_gemSectionPresenter->GetItemPresenters(), gemsCount)) {
            best->PlayBouncingAnimation();
        }
    });
}

// Goes by the order of the section's tiles. A tile without a record, or without a purchase entry
// in the catalogue, counts as not bought.
StoreBundlePresenter* StoreWindowPresenter::FirstDailyOfferNotBought() const {
    for (StoreBundlePresenter* tile : _dailyOfferSectionPresenter->GetItemPresenters()) {
        const auto bundle = tile->GetData();
        const auto purchased = bundle ? _storeBundleDataContainer->GetBundlePurchasedData(bundle->GetId()) : nullptr;
        if (!purchased || !purchased->GetPurchased()) {
            return tile;
        }
    }
    return nullptr;
}

void StoreWindowPresenter::PrepareHighlightDailyOffer() {
    if (StoreBundlePresenter* tile = FirstDailyOfferNotBought()) {
        tile->PrepareHighlight();
    }
}

void StoreWindowPresenter::HighlightDailyOffer() {
    StoreBundlePresenter* tile = FirstDailyOfferNotBought();
    if (!tile) {
        return;
    }
    // The tile is chosen before the scroll and kept by reference, so one destroyed on the way is
    // skipped and no other is pointed at in its place.
    Engine::Ref<StoreBundlePresenter> target(tile);
    ShowSection(static_cast<int>(StoreSections::DailyOffers), [target] {
        if (StoreBundlePresenter* live = target.Get()) {
            live->PlayBouncingAnimation();
            live->Highlight();
        }
    });
}

void StoreWindowPresenter::BlockAllPurchases(std::function<void()> blockAction) {
    // Reaches the gem section's present tiles and no other section; tiles built later start
    // without the block.
    for (StoreBundlePresenter* tile : _gemSectionPresenter->GetItemPresenters()) {
        tile->BlockPurchase(blockAction);
    }
}

void StoreWindowPresenter::UnblockAllPurchases() {
    for (StoreBundlePresenter* tile : _gemSectionPresenter->GetItemPresenters()) {
        tile->UnblockPurchase();
    }
}

// ---- StoreAccess ----

void StoreAccess::OpenStoreWindow() {
    // Without a live presenter the call does nothing.
    if (StoreWindowPresenter* presenter = _presenter.Get()) {
        presenter->Open();
    }
}

bool StoreAccess::StoreWindowIsOpened() const {
    const StoreWindowPresenter* presenter = _presenter.Get();
    return presenter && presenter->IsOpen();
}

void StoreAccess::StoreWindowFullyOpen(std::function<void()> onComplete) {
    StoreWindowPresenter* presenter = _presenter.Get();
    if (!presenter) {
        KLogger::LogError("StoreAccess: there is no store window");
        return;
    }
    if (presenter->IsOpen()) {
        if (onComplete) {
            onComplete();
        }
        return;
    }
    // One-shot: the handler takes itself off before it runs the action.
    auto handler = std::make_shared<Engine::Delegate<void()>>();
    // The presenter is held by reference, because it may be gone before the window reports its
    // full opening.
    Engine::Ref<StoreWindowPresenter> target(presenter);
    *handler = [target, handler, onComplete]() mutable {
        if (StoreWindowPresenter* live = target.Get()) {
            live->OnFullyOpened() -= *handler;
        }
        // The action moves to a local first: releasing the handler can destroy this lambda
        // together with what it captured.
        auto run = std::move(onComplete);
        handler.reset();
        if (run) {
            run();
        }
    };
    // Subscribed before Open, because a window without an animator reports its full opening within
    // that call.
    presenter->OnFullyOpened() += *handler;
    presenter->Open();
}

// Only scrolls and does not open the window, which is a separate call. Without a presenter
// onComplete is dropped.
void StoreAccess::ShowGems(std::function<void()> onComplete) {
    if (StoreWindowPresenter* presenter = _presenter.Get()) {
        presenter->ShowSection(static_cast<int>(StoreSections::Gems), std::move(onComplete));
    }
}

void StoreAccess::ShowGold() {
    if (StoreWindowPresenter* presenter = _presenter.Get()) {
        presenter->ShowSection(static_cast<int>(StoreSections::Golds), nullptr);
    }
}

} // namespace VT::Shop
