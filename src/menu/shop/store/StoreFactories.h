/*
 * Declares the factory chains for store tiles and items, the containers that link and query them,
 * and the creators that fill a tile with item views. A factory joins two things: a test for the
 * records it takes and a template function that makes the copy. Containers hide the chains behind
 * a single create call, and creators work with containers, not with single factories. Links,
 * containers and models are held as raw pointers that are not deleted here, so whoever owns them
 * must keep them alive as long as they are in use. Templates and links have to be set before the
 * first create call.
 */
#pragma once

// Which template a store bundle or item is made from: chains of factories, each answering for one bundle type
// or item kind and passing anything else on, and the creators that place a bundle's item views in its holders.

#include "data/profile/StoreBundleData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class RectTransform;
}

namespace VT {
class Identified;
}

namespace VT::Shop {

class IStoreContext;
class IStoreBundleModel;
class IStoreBundleView;
class ItemPresenter;
class StoreBundlePresenter;

using BundleRecord = std::shared_ptr<DataContainers::IStoreBundleData>;
using ItemRecord = std::shared_ptr<Identified>;

// A new copy of a tile template, the record (and the context, for themed sections) handed to its presenter.
using BundleTemplate = std::function<StoreBundlePresenter*(const BundleRecord& bundle, IStoreContext* context)>;
// A new copy of an item template, the record handed to its presenter.
using ItemTemplate = std::function<ItemPresenter*(const ItemRecord& record)>;

// One link of the plain tile chain. FactoryChain relies on AddNextFactory() handing back its
// argument, because it takes the result as the new tail.
class IBundleFactory {
public:
    virtual ~IBundleFactory() = default;
    virtual IBundleFactory* AddNextFactory(IBundleFactory* next) = 0;
    // Null means no tile was made, so callers have to check the result.
    virtual StoreBundlePresenter* CreateBundle(const BundleRecord& bundle) = 0;
};

class BundleFactory : public IBundleFactory {
public:
    // Until a template is set, the factory still claims its bundle type but makes nothing.
    void SetTemplate(BundleTemplate make) { _template = std::move(make); }
    IBundleFactory* AddNextFactory(IBundleFactory* next) override;
    StoreBundlePresenter* CreateBundle(const BundleRecord& bundle) override;

protected:
    // The base class takes no bundle, so an untyped factory just passes everything on.
    virtual bool CanHandle(const DataContainers::IStoreBundleData&) const { return false; }

private:
    IBundleFactory* _nextFactory = nullptr;
    BundleTemplate _template;
};

// The bundle type is fixed at compile time, so a new type needs only a one-line class below and a
// link in the container.
template <DataContainers::StoreBundleType Type> class TypedBundleFactory : public BundleFactory {
protected:
    bool CanHandle(const DataContainers::IStoreBundleData& bundle) const override { return bundle.GetType() == Type; }
};

class CardBundleFactory final : public TypedBundleFactory<DataContainers::StoreBundleType::Card> {};
class ChestBundleFactory final : public TypedBundleFactory<DataContainers::StoreBundleType::Chest> {};
class GoldBundleFactory final : public TypedBundleFactory<DataContainers::StoreBundleType::Gold> {};
class GemBundleFactory final : public TypedBundleFactory<DataContainers::StoreBundleType::Gem> {};
class CustomizationBundleFactory final : public TypedBundleFactory<DataContainers::StoreBundleType::Customization> {};
// The class is called beginner, but the type it answers to is SpecialOffer.
class BeginnerBundleFactory final : public TypedBundleFactory<DataContainers::StoreBundleType::SpecialOffer> {};
class Standard1BundleFactory final : public TypedBundleFactory<DataContainers::StoreBundleType::StandardOffer1> {};
class Standard2BundleFactory final : public TypedBundleFactory<DataContainers::StoreBundleType::StandardOffer2> {};
class Standard3BundleFactory final : public TypedBundleFactory<DataContainers::StoreBundleType::StandardOffer3> {};

// Apart from IBundleFactory because the context must be handed along each step of the chain.
class IContextBundleFactory {
public:
    virtual ~IContextBundleFactory() = default;
    virtual StoreBundlePresenter* CreateBundle(const BundleRecord& bundle, IStoreContext* context) = 0;
};

// Its chain is built the other way round from BundleFactory's: new links go in front through
// PushFactory(), not behind the tail.
class ContextBundleFactory : public IContextBundleFactory {
public:
    void SetTemplate(BundleTemplate make) { _template = std::move(make); }
    StoreBundlePresenter* CreateBundle(const BundleRecord& bundle, IStoreContext* context) override;
    // Puts this factory behind the given link and hands the link back: the chain grows at its front.
    ContextBundleFactory* PushFactory(ContextBundleFactory* link);

protected:
    virtual bool CanHandle(const DataContainers::IStoreBundleData&) const { return false; }
    // Makes the tile from the template without asking CanHandle(), so a subclass calling it has to
    // have settled that the bundle fits.
    StoreBundlePresenter* MakeCopy(const BundleRecord& bundle, IStoreContext* context) const;

private:
    IContextBundleFactory* _nextFactory = nullptr;
    BundleTemplate _template;
};

// The context counterpart of TypedBundleFactory, with the same test on the bundle's type.
template <DataContainers::StoreBundleType Type> class TypedContextBundleFactory : public ContextBundleFactory {
protected:
    bool CanHandle(const DataContainers::IStoreBundleData& bundle) const override { return bundle.GetType() == Type; }
};

class CardContextBundleFactory final : public TypedContextBundleFactory<DataContainers::StoreBundleType::Card> {};
class ChestContextBundleFactory final : public TypedContextBundleFactory<DataContainers::StoreBundleType::Chest> {};
class GoldContextBundleFactory final : public TypedContextBundleFactory<DataContainers::StoreBundleType::Gold> {};
class GemContextBundleFactory final : public TypedContextBundleFactory<DataContainers::StoreBundleType::Gem> {};

class IItemFactory {
public:
    virtual ~IItemFactory() = default;
    virtual IItemFactory* AddNextFactory(IItemFactory* next) = 0;
    virtual ItemPresenter* CreateItem(const ItemRecord& record) = 0;
};

// The item version of BundleFactory. The decision rests on the record's class, not on a type
// field, so the subclasses test with casts.
class ItemFactory : public IItemFactory {
public:
    void SetTemplate(ItemTemplate make) { _template = std::move(make); }
    IItemFactory* AddNextFactory(IItemFactory* next) override;
    ItemPresenter* CreateItem(const ItemRecord& record) override;

protected:
    // Takes nothing by default; a subclass that forgets to override it is passed over in silence.
    virtual bool CanHandle(const Identified&) const { return false; }

private:
    IItemFactory* _nextFactory = nullptr;
    ItemTemplate _template;
};

class CardItemFactory final : public ItemFactory {
protected:
    bool CanHandle(const Identified& record) const override;
};
class ChestItemFactory final : public ItemFactory {
protected:
    bool CanHandle(const Identified& record) const override;
};
// Gold and gem records have the same class; this factory and GemItemFactory differ only in the
// price type they accept, so a currency of another type reaches neither template.
class GoldItemFactory final : public ItemFactory {
protected:
    bool CanHandle(const Identified& record) const override;
};
class GemItemFactory final : public ItemFactory {
protected:
    bool CanHandle(const Identified& record) const override;
};
class CustomizationItemFactory final : public ItemFactory {
protected:
    bool CanHandle(const Identified& record) const override;
};

// Links added one by one become a chain in the order added.
template <class TLink> class FactoryChain {
public:
    // Null links are ignored, which lets containers pass optional factories without checks. The
    // same link must not be added twice, as the chain would then loop back on itself and a record
    // nobody takes would circle without end.
    void Add(TLink* link) {
        if (!link) {
            return;
        }
        if (!_head) {
            _head = link;
            return;
        }
        // With one link the tail is still null and the head takes its place. Adding A, B, C sets
        // the head to A, then links A to B with tail B, then B to C with tail C.
        _tail = (_tail ? _tail : _head)->AddNextFactory(link);
    }
    // Null while nothing has been added, so containers test it before starting a search.
    TLink* Head() const { return _head; }

private:
    TLink* _head = nullptr;
    TLink* _tail = nullptr;
};

// The overload picks the chain, not the value of the context: passing a null context still
// searches the themed chain.
class IBundleFactoryContainer {
public:
    virtual ~IBundleFactoryContainer() = default;
    virtual StoreBundlePresenter* CreateBundle(const BundleRecord& bundle) = 0;
    virtual StoreBundlePresenter* CreateBundle(const BundleRecord& bundle, IStoreContext* context) = 0;
};

class BundleFactoryContainer : public Engine::MonoBehaviour, public IBundleFactoryContainer {
public:
    // Named fields with null defaults keep the many same-typed links from being swapped by
    // position, and a caller can fill in only those it has.
    struct Links {
        IBundleFactory* Card = nullptr;
        IBundleFactory* Chest = nullptr;
        IBundleFactory* Gold = nullptr;
        IBundleFactory* Gem = nullptr;
        IBundleFactory* Customization = nullptr;
        IBundleFactory* Beginner = nullptr;
        IBundleFactory* Standard1 = nullptr;
        IBundleFactory* Standard2 = nullptr;
        IBundleFactory* Standard3 = nullptr;
        // The themed links cover four bundle types; customization bundles and the offers have no
        // themed tile.
        ContextBundleFactory* CardThemed = nullptr;
        ContextBundleFactory* ChestThemed = nullptr;
        ContextBundleFactory* GoldThemed = nullptr;
        ContextBundleFactory* GemThemed = nullptr;
    };

    void Construct(const Links& links);
    StoreBundlePresenter* CreateBundle(const BundleRecord& bundle) override;
    StoreBundlePresenter* CreateBundle(const BundleRecord& bundle, IStoreContext* context) override;

private:
    FactoryChain<IBundleFactory> _bundleFactory;
    // The front link of the themed chain, null if Construct() got none of them.
    ContextBundleFactory* _themedFactory = nullptr;
};

class IItemFactoryContainer {
public:
    virtual ~IItemFactoryContainer() = default;
    virtual ItemPresenter* CreateItem(const ItemRecord& record) = 0;
};

class ItemFactoryContainer : public Engine::MonoBehaviour, public IItemFactoryContainer {
public:
    void Construct(IItemFactory* card, IItemFactory* chest, IItemFactory* gold, IItemFactory* gem,
                   IItemFactory* customization);
    ItemPresenter* CreateItem(const ItemRecord& record) override;

private:
    FactoryChain<IItemFactory> _itemFactory;
};

// A type of its own, separate from IItemFactoryContainer although the call is the same, so offers
// and ordinary bundles cannot be given each other's container by mistake.
class IOfferItemFactoryContainer {
public:
    virtual ~IOfferItemFactoryContainer() = default;
    virtual ItemPresenter* CreateItem(const ItemRecord& record) = 0;
};

// Holds the search shared by the offers; a subclass only decides which links go in and in which
// order, through AddLink().
class OfferItemFactoryContainer : public Engine::MonoBehaviour, public IOfferItemFactoryContainer {
public:
    ItemPresenter* CreateItem(const ItemRecord& record) override;

protected:
    void AddLink(IItemFactory* link) { _itemFactory.Add(link); }

private:
    FactoryChain<IItemFactory> _itemFactory;
};

// The beginner offer shows chests and currencies only: a card reaches the end of its chain.
class BeginnerOfferItemFactoryContainer final : public OfferItemFactoryContainer {
public:
    void Construct(IItemFactory* chest, IItemFactory* gold, IItemFactory* gem);
};

class StandardSingleOfferItemFactoryContainer final : public OfferItemFactoryContainer {
public:
    void Construct(IItemFactory* chest, IItemFactory* gold, IItemFactory* gem, IItemFactory* card);
};

class IBundleItemCreator {
public:
    virtual ~IBundleItemCreator() = default;
    virtual void InitializeItems(const std::vector<ItemRecord>& records) = 0;
};

// Places n item views into holder group n - 1 of the tile, one holder each, and registers them with the tile.
class BundleItemCreator : public Engine::MonoBehaviour, public IBundleItemCreator {
public:
    using HolderGroup = std::vector<Engine::Ref<Engine::RectTransform>>;

    // Indexed by item count less one: a tile that can show up to three items needs groups 0, 1 and
    // 2 with at least one, two and three holders.
    std::vector<HolderGroup> _itemsHolder;

    // Has to be called before InitializeItems(), as items are registered with the view while they
    // are being placed.
    void SetBundleView(IStoreBundleView& view) { _storeBundleView = &view; }
    void InitializeItems(const std::vector<ItemRecord>& records) override;

protected:
    // Called with non-null records only. A null result leaves that holder without an item, and the
    // remaining records are still processed.
    virtual ItemPresenter* CreateItem(const ItemRecord& record) = 0;

private:
    IStoreBundleView* _storeBundleView = nullptr;
};

// The creator for ordinary bundles. It needs the bundle's model besides the factories, to look up
// how many copies of a card are on offer.
class StoreBundleItemCreator final : public BundleItemCreator {
public:
    void Construct(IItemFactoryContainer& itemFactoryContainer, IStoreBundleModel& storeBundleModel);

protected:
    ItemPresenter* CreateItem(const ItemRecord& record) override;

private:
    IItemFactoryContainer* _itemFactoryContainer = nullptr;
    IStoreBundleModel* _storeBundleModel = nullptr;
};

// Before Construct() the container is null and CreateItem() gives no items, which the base class
// accepts.
class BeginnerOfferItemCreator final : public BundleItemCreator {
public:
    void Construct(IOfferItemFactoryContainer& factoryContainer) { _factoryContainer = &factoryContainer; }

protected:
    ItemPresenter* CreateItem(const ItemRecord& record) override;

private:
    IOfferItemFactoryContainer* _factoryContainer = nullptr;
};

// Does the same as BeginnerOfferItemCreator; what sets the two offers apart is the container
// passed to Construct().
class StandardSingleOfferItemCreator final : public BundleItemCreator {
public:
    void Construct(IOfferItemFactoryContainer& factoryContainer) { _factoryContainer = &factoryContainer; }

protected:
    ItemPresenter* CreateItem(const ItemRecord& record) override;

private:
    IOfferItemFactoryContainer* _factoryContainer = nullptr;
};

} // namespace VT::Shop
