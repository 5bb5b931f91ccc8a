/*
 * Declares the contracts between the offer manager, the offer panels and their views, and the
 * components that fulfil the two presenter roles. The manager turns lists from the model into
 * panels made by the factory container, then passes store opening and purchase blocking on to
 * them. A panel reaches its view, clock, data handler and manager through the pointers in Parts,
 * and answers to the manager through ISpecialOfferPresenter. Construct has to come first on both,
 * since it supplies the collaborators that the engine callbacks and event handlers use.
 */
#pragma once

// The special offers in the store window: the manager keeps one panel per offer of the latest list, each panel
// holds its offer's bundle tiles, title and countdown, and asks for a new list when it runs out or is bought up.

#include "core/util/DateTime.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/YieldInstruction.h"
#include "menu/shell/home/MenuUnits.h"
#include "menu/shop/purchase/PurchaseBlocking.h"
#include "menu/shop/special_offers/SpecialOfferModel.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Engine {
class RectTransform;
}
namespace VT {
class IRegistryDataAdapter;
class IRemainTimePresenter;
} // namespace VT
namespace VT::Shop {
class IBuySystem;
class IBundleFactoryContainer;
class StoreBundlePresenter;
namespace DailyOffers {
class IOfferUpdateController;
}
} // namespace VT::Shop

namespace VT::Shop::SpecialOffers {

// The unit's link to the store window; the home screen's hint hears its new-offer notice.
class ISpecialOfferManagerView : public Shell::ISpecialOfferManagerView {
public:
    // Raised when the store window is activated; the manager answers by activating its panels and
    // hiding the notification.
    virtual Engine::Event<void()>& OnActivated() = 0;
    virtual bool IsActivated() const = 0;
    // Called once for each newly made panel whose offer is new, so a list with two new offers
    // calls it twice in a row. Implementations must accept repeated calls.
    virtual void ShowNewOfferNotification() = 0;
    virtual void HideNewOfferNotification() = 0;
};

class ISpecialOfferView {
public:
    virtual ~ISpecialOfferView() = default;
    virtual void SetDescription(const std::string& key) = 0;
    virtual void SetHolder(Engine::RectTransform& holder) = 0;
    virtual void SetFirstSibling() = 0;
    virtual void PlayAppearSound() = 0;
    virtual void PlayShowAnimation() = 0;
    // Called directly before PlayShowAnimation, to put the view into its starting state.
    virtual void ReadyShowAnimation() = 0;
    // The panel's object is destroyed from onComplete, so an implementation has to call it when
    // the animation is over; otherwise the hidden panel stays alive.
    virtual void PlayHideAnimation(std::function<void()> onComplete) = 0;
    virtual void SetBlock(bool block) = 0;
};

class ISpecialOfferTitleView {
public:
    virtual ~ISpecialOfferTitleView() = default;
    virtual void ShowTitle(const std::string& key) = 0;
};

class ITriumphalOfferTitleView : public ISpecialOfferTitleView {
public:
    virtual void ShowProfit(int profit) = 0;
};

class ISpecialOfferTitlePresenter {
public:
    virtual ~ISpecialOfferTitlePresenter() = default;
    virtual void Draw(const Models::ISpecialOfferBalanceModel& offer) = 0;
};

class SpecialOfferTitlePresenter : public Engine::MonoBehaviour, public ISpecialOfferTitlePresenter {
public:
    void Construct(ISpecialOfferTitleView& view) { _view = &view; }
    void Draw(const Models::ISpecialOfferBalanceModel& offer) override;

private:
    ISpecialOfferTitleView* _view = nullptr;
};

// The title, and the value badge when the offer has a profit record.
class TriumphalOfferTitlePresenter : public Engine::MonoBehaviour, public ISpecialOfferTitlePresenter {
public:
    // Both arguments are kept as plain pointers and are not owned, so they must outlive this
    // component or at least its last Draw.
    void Construct(ITriumphalOfferTitleView& view, IRegistryDataAdapter& registryDataAdapter) {
        _view = &view;
        _registryDataAdapter = &registryDataAdapter;
    }
    void Draw(const Models::ISpecialOfferBalanceModel& offer) override;

private:
    ITriumphalOfferTitleView* _view = nullptr;
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
};

class ISpecialOfferPresenter;

// Blocks and unblocks every offer at once while a match search runs.
class ISpecialOfferManagerPresenter : public ISpecialOfferPurchaseBlock {
public:
    // The list arrives through a callback, so callers should not count on the panels being up to
    // date when this returns. The caller's own panel may be among those removed.
    virtual void FetchSpecialOfferList() = 0;
    virtual bool IsActivated() const = 0;
};

class ISpecialOfferPresenter {
public:
    virtual ~ISpecialOfferPresenter() = default;
    // Raised at the end of Start, after the title and description are drawn, and not by
    // Initialize.
    virtual Engine::Event<void(ISpecialOfferPresenter&)>& OnInitialized() = 0;
    virtual const std::string& GetId() const = 0;
    // Loads the offer's client data. The manager calls it right after creation and before it asks
    // IsNew.
    virtual void Initialize() = 0;
    // Starts the removal. With a view the object lives on until the hide animation has finished.
    virtual void Destroy() = 0;
    virtual void SetHolder(Engine::RectTransform& holder) = 0;
    // Meant to be called each time the store opens; only the first call on a new offer has an
    // effect.
    virtual void Activate() = 0;
    virtual void SetBlock(bool block) = 0;
    virtual bool IsNew() const = 0;
    virtual void BlockPurchase(std::function<void()> blockAction) = 0;
    virtual void UnblockPurchase() = 0;
};

class SpecialOfferManagerPresenter : public Engine::MonoBehaviour, public ISpecialOfferManagerPresenter {
public:
    // Parent for new panels. While it is empty, panels are still made and registered but are not
    // moved under a holder.
    Engine::Ref<Engine::RectTransform> _specialOffersHolder;

    void Construct(ISpecialOfferManagerModel& model, ISpecialOfferManagerView& view,
                   ISpecialOfferFactoryContainer& factoryContainer,
                   DailyOffers::IOfferUpdateController& updateController, IBuySystem& buySystem);

    void FetchSpecialOfferList() override;
    bool IsActivated() const override;
    void BlockPurchase(std::function<void()> blockAction) override;
    void UnblockPurchase() override;
    ISpecialOfferPresenter* GetPresenter(const std::string& offerId) const;
    // The latest list exactly as received, so it can hold null entries and offers that have no
    // panel.
    const OfferList& CurrentSpecialOffersModel() const { return _currentSpecialOffersModel; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SpecialOfferReceiveHandler(const OfferList& offers);
    void ActivatedHandler();
    void ActivePurchaseHandler(bool active);
    void Unsubscribe();

    // Plain pointers, neither owned nor tracked: the model and the factory container must outlive
    // the manager's use of them.
    ISpecialOfferManagerModel* _specialOfferManagerModel = nullptr;
    ISpecialOfferFactoryContainer* _specialOfferFactoryContainer = nullptr;
    // A source that is a component may be destroyed first: it is then not unsubscribed from.
    Engine::InterfaceRef<ISpecialOfferManagerView> _specialOfferManagerView;
    Engine::InterfaceRef<DailyOffers::IOfferUpdateController> _offerUpdateController;
    Engine::InterfaceRef<IBuySystem> _buySystem;
    bool _subscribed = false;
    // Panels by offer id. Offers for which the factory gives no panel are not entered, so they are
    // tried again with every new list. Loops over the map run in id order, not in the order of the
    // offer list.
    std::map<std::string, Engine::Ref<Engine::MonoBehaviour>> _specialOfferObjectDictionary;
    OfferList _currentSpecialOffersModel;
};

class SpecialOfferPresenter : public Engine::MonoBehaviour, public ISpecialOfferPresenter {
public:
    Engine::Ref<Engine::RectTransform> _bundlesHolder;

    // The panel's collaborators, copied by Construct but not owned. Each pointer is tested before
    // use, so a null one only switches off its share: without a Clock there is no countdown,
    // without a TitlePresenter no title.
    struct Parts {
        ISpecialOfferView* View = nullptr;
        const IOfferClock* Clock = nullptr;
        IBundleFactoryContainer* BundleFactoryContainer = nullptr;
        IRemainTimePresenter* RemainTimePresenter = nullptr;
        ISpecialOfferDataHandler* DataHandler = nullptr;
        ISpecialOfferManagerPresenter* ManagerPresenter = nullptr;
        ISpecialOfferTitlePresenter* TitlePresenter = nullptr;
    };
    void Construct(const Parts& parts);
    // The creation argument: hands the definition to the data handler and makes the bundle tiles.
    void SetData(const OfferDefinition& offer);

    Engine::Event<void(ISpecialOfferPresenter&)>& OnInitialized() override { return _onInitialized; }
    const std::string& GetId() const override;
    void Initialize() override;
    void Destroy() override;
    void SetHolder(Engine::RectTransform& holder) override;
    void Activate() override;
    void SetBlock(bool block) override;
    bool IsNew() const override;
    void BlockPurchase(std::function<void()> blockAction) override;
    void UnblockPurchase() override;

    const std::vector<StoreBundlePresenter*>& ItemPresenters() const { return _itemPresenters; }
    // True once the appearance has been triggered. It stays false for an offer that was not new
    // when the store opened.
    bool Activated() const { return _isActivated; }

protected:
    void Start() override;
    void OnEnable() override;

private:
    Engine::Task<> Countdown();
    void BundlePurchasedHandler();

    Parts _parts;
    // Tiles made by SetData, in the order of the offer's bundles. Null is never stored, and
    // BlockPurchase and UnblockPurchase rely on that by calling through without a test.
    std::vector<StoreBundlePresenter*> _itemPresenters;
    bool _isActivated = false;
    // The countdown dies with the panel's object whenever the store closes; it resumes when it comes back.
    bool _started = false;
    // Set when the remaining time reaches zero and not cleared again; it keeps OnEnable from
    // restarting the countdown.
    bool _ended = false;
    // OnEnable asks this handle whether a countdown is still running before it starts another.
    Engine::TaskHandle _countdown;
    Engine::Event<void(ISpecialOfferPresenter&)> _onInitialized;
    const Engine::WaitForSeconds _waitOneSecond{1.0};
};

} // namespace VT::Shop::SpecialOffers
