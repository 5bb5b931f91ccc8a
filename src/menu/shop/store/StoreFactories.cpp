/*
 * Picks the template for a bundle or item record by walking a chain of factories, and fills a
 * tile's holders with the resulting item views. A container's Construct() links the factories; its
 * create call then starts at the chain's head, and each link either answers or passes the record
 * on. Null comes back when no link takes the record or the one that does has no template.
 * InitializeItems() drives the item side: it picks the holders, has a subclass's CreateItem() ask
 * a container, and registers the result with the tile's view.
 */
#include "menu/shop/store/StoreFactories.h"

#include "core/util/KLogger.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/SkinServerData.h"
#include "data/records/CardServerData.h"
#include "data/registry/Identified.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "menu/shop/store/CardItemHint.h"
#include "menu/shop/store/StoreItemViews.h"
#include "menu/shop/store/StoreWindow.h"

namespace VT::Shop {

namespace {

// Gold and gems share one record class, so the type test alone cannot tell them apart; the price
// type decides. A record of another class gives false.
bool IsCurrencyOf(const Identified& record, DataContainers::PriceType type) {
    const auto* currency = dynamic_cast<const DataContainers::CurrencyServerData*>(&record);
    return currency && currency->PriceType == type;
}

} // namespace

// Returns the new link, not this one, so a caller can append the next factory to the result. An
// earlier next link is replaced.
IBundleFactory* BundleFactory::AddNextFactory(IBundleFactory* next) {
    _nextFactory = next;
    return next;
}

// The first link that can handle the bundle ends the search, even if it has no template: the
// result is then null and later links are not asked. A null bundle is handled by no link and falls
// through to the end.
StoreBundlePresenter* BundleFactory::CreateBundle(const BundleRecord& bundle) {
    if (bundle && CanHandle(*bundle)) {
        // Plain tiles have no themed section, so the template gets a null context and must cope
        // with it.
        return _template ? _template(bundle, nullptr) : nullptr;
    }
    return _nextFactory ? _nextFactory->CreateBundle(bundle) : nullptr;
}

// The same walk as BundleFactory's, but the context travels along the chain to the template.
StoreBundlePresenter* ContextBundleFactory::CreateBundle(const BundleRecord& bundle, IStoreContext* context) {
    if (bundle && CanHandle(*bundle)) {
        return MakeCopy(bundle, context);
    }
    return _nextFactory ? _nextFactory->CreateBundle(bundle, context) : nullptr;
}

// Called on the current head, with the new head as argument. Pushing B on A gives B, then A; the
// caller must keep the returned link as its head or B is never asked.
ContextBundleFactory* ContextBundleFactory::PushFactory(ContextBundleFactory* link) {
    link->_nextFactory = this;
    return link;
}

StoreBundlePresenter* ContextBundleFactory::MakeCopy(const BundleRecord& bundle, IStoreContext* context) const {
    return _template ? _template(bundle, context) : nullptr;
}

IItemFactory* ItemFactory::AddNextFactory(IItemFactory* next) {
    _nextFactory = next;
    return next;
}

// Like the bundle chain, the first link that takes the record is final, with or without a
// template.
ItemPresenter* ItemFactory::CreateItem(const ItemRecord& record) {
    if (record && CanHandle(*record)) {
        return _template ? _template(record) : nullptr;
    }
    return _nextFactory ? _nextFactory->CreateItem(record) : nullptr;
}

bool CardItemFactory::CanHandle(const Identified& record) const {
    return dynamic_cast<const DataContainers::CardServerData*>(&record) != nullptr;
}

bool ChestItemFactory::CanHandle(const Identified& record) const {
    return dynamic_cast<const DataContainers::ChestServerData*>(&record) != nullptr;
}

bool GoldItemFactory::CanHandle(const Identified& record) const {
    return IsCurrencyOf(record, DataContainers::PriceType::Gold);
}

bool GemItemFactory::CanHandle(const Identified& record) const {
    return IsCurrencyOf(record, DataContainers::PriceType::Gem);
}

bool CustomizationItemFactory::CanHandle(const Identified& record) const {
    return dynamic_cast<const DataContainers::Customization::SkinServerData*>(&record) != nullptr;
}

// ---- Containers ----

void BundleFactoryContainer::Construct(const Links& links) {
    // Starting from an empty chain keeps a repeated Construct() from appending to the previous
    // one.
    _bundleFactory = {};
    // The bundle types these links answer to do not overlap, so the order affects only how many
    // links are asked, not which one answers.
    for (IBundleFactory* link : {links.Card, links.Chest, links.Gold, links.Gem, links.Customization, links.Beginner,
                                 links.Standard1, links.Standard2, links.Standard3}) {
        // Links left null are skipped by Add(), so a scene may leave some of them out.
        _bundleFactory.Add(link);
    }
    _themedFactory = nullptr;
    for (ContextBundleFactory* link : {links.CardThemed, links.ChestThemed, links.GoldThemed, links.GemThemed}) {
        if (link) {
            // The first link present becomes the head and each later one is pushed in front. With
            // all four given, the chain is asked in the order gem, gold, chest, card.
            _themedFactory = _themedFactory ? _themedFactory->PushFactory(link) : link;
        }
    }
}

StoreBundlePresenter* BundleFactoryContainer::CreateBundle(const BundleRecord& bundle) {
    IBundleFactory* head = _bundleFactory.Head();
    return head ? head->CreateBundle(bundle) : nullptr;
}

// Reads the themed chain alone: a bundle type without a themed factory gives null here and does
// not fall back to the plain chain.
StoreBundlePresenter* BundleFactoryContainer::CreateBundle(const BundleRecord& bundle, IStoreContext* context) {
    return _themedFactory ? _themedFactory->CreateBundle(bundle, context) : nullptr;
}

void ItemFactoryContainer::Construct(IItemFactory* card, IItemFactory* chest, IItemFactory* gold, IItemFactory* gem,
                                     IItemFactory* customization) {
    _itemFactory = {};
    for (IItemFactory* link : {card, chest, gold, gem, customization}) {
        _itemFactory.Add(link);
    }
}

ItemPresenter* ItemFactoryContainer::CreateItem(const ItemRecord& record) {
    IItemFactory* head = _itemFactory.Head();
    return head ? head->CreateItem(record) : nullptr;
}

ItemPresenter* OfferItemFactoryContainer::CreateItem(const ItemRecord& record) {
    IItemFactory* head = _itemFactory.Head();
    return head ? head->CreateItem(record) : nullptr;
}

void BeginnerOfferItemFactoryContainer::Construct(IItemFactory* chest, IItemFactory* gold, IItemFactory* gem) {
    for (IItemFactory* link : {chest, gold, gem}) {
        AddLink(link);
    }
}

// A standard offer can hold cards, so unlike the beginner offer its chain ends with a card link.
void StandardSingleOfferItemFactoryContainer::Construct(IItemFactory* chest, IItemFactory* gold, IItemFactory* gem,
                                                        IItemFactory* card) {
    for (IItemFactory* link : {chest, gold, gem, card}) {
        AddLink(link);
    }
}

// ---- Item creators ----

void BundleItemCreator::InitializeItems(const std::vector<ItemRecord>& records) {
    // The holder group is found at size() - 1, and size() is unsigned: for an empty list the
    // subtraction would wrap to a huge index.
    if (records.empty()) {
        return;
    }
    // The layout offers one holder group per item count; a bundle beyond it shows no items rather than a
    // broken grid.
    if (records.size() > _itemsHolder.size() || _itemsHolder[records.size() - 1].size() < records.size()) {
        KLogger::LogError("BundleItemCreator: the bundle view has no holder group for " +
                          std::to_string(records.size()) + " items");
        return;
    }
    // Three records use group 2, which was checked above to have at least three holders. Holders
    // beyond the record count are not touched.
    const HolderGroup& group = _itemsHolder[records.size() - 1];
    for (std::size_t i = 0; i < records.size(); ++i) {
        Engine::RectTransform* holder = group.at(i).Get();
        if (!holder) {
            // A missing holder costs only its own item; the others keep their positions because
            // record i belongs to holder i.
            continue;
        }
        holder->gameObject().SetActive(true);
        ItemPresenter* item = records[i] ? CreateItem(records[i]) : nullptr;
        if (!item) {
            continue;
        }
        item->SetParent(*holder);
        // Registration under the record's id is what lets the tile's view find the item later for
        // counts, bonuses and animations. Without a view set, the item is still shown but cannot
        // be reached that way.
        if (_storeBundleView) {
            _storeBundleView->AddItemView(records[i]->Id, item->GetSceneObject());
        }
    }
}

void StoreBundleItemCreator::Construct(IItemFactoryContainer& itemFactoryContainer,
                                       IStoreBundleModel& storeBundleModel) {
    _itemFactoryContainer = &itemFactoryContainer;
    _storeBundleModel = &storeBundleModel;
}

// Makes the item through the container and, for a card that has a hint presenter, also tells it
// how many copies the bundle offers. Other items are returned as they come.
ItemPresenter* StoreBundleItemCreator::CreateItem(const ItemRecord& record) {
    ItemPresenter* item = _itemFactoryContainer ? _itemFactoryContainer->CreateItem(record) : nullptr;
    if (!item || !dynamic_cast<const DataContainers::CardServerData*>(record.get())) {
        return item;
    }
    if (auto* hint = item->GetSceneObject().GetComponent<ICardItemHintPresenter>()) {
        const auto offered = _storeBundleModel ? _storeBundleModel->GetItemData(record->Id) : nullptr;
        // With no model, or no entry for this card in it, the hint is told zero.
        hint->SetAddCount(offered ? offered->GetCount() : 0);
    }
    return item;
}

ItemPresenter* BeginnerOfferItemCreator::CreateItem(const ItemRecord& record) {
    return _factoryContainer ? _factoryContainer->CreateItem(record) : nullptr;
}

ItemPresenter* StandardSingleOfferItemCreator::CreateItem(const ItemRecord& record) {
    return _factoryContainer ? _factoryContainer->CreateItem(record) : nullptr;
}

} // namespace VT::Shop
