/*
 * Keeps the offer panels in step with the model's list of available offers and runs each panel's
 * tiles, title, countdown and show animation. A fetch is asked for by the manager's start, the
 * update controller, a countdown that runs out or a purchase that completes an offer, and its
 * answer ends in SpecialOfferReceiveHandler, which drops panels and makes new ones by offer id. A
 * panel that has run out does not remove itself: it asks for a fetch, and the manager decides from
 * the new list. Store opening and purchase activity travel the other way, from the manager to its
 * panels.
 */
#include "menu/shop/special_offers/SpecialOfferPresenters.h"

#include "core/util/KLogger.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "data/profile/StoreBundleData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/ui/RectTransform.h"
#include "menu/shell/widgets/TimeViews.h"
#include "menu/shop/daily_offers/DailyOfferController.h"
#include "menu/shop/purchase/BuySystem.h"
#include "menu/shop/store/StoreFactories.h"
#include "menu/shop/store/StoreWindow.h"

#include <utility>

namespace VT::Shop::SpecialOffers {

namespace {

// The dictionary holds engine references, so the panel interface is reached by a cross-cast. A
// reference whose component is gone gives null, and so does the cast, which is why callers test
// the result before use.
ISpecialOfferPresenter* PanelOf(const Engine::Ref<Engine::MonoBehaviour>& owner) {
    return dynamic_cast<ISpecialOfferPresenter*>(owner.Get());
}

} // namespace

// ---- Title presenters ----

void SpecialOfferTitlePresenter::Draw(const Models::ISpecialOfferBalanceModel& offer) {
    if (_view) {
        _view->ShowTitle(offer.TitleId());
    }
}

// The title is drawn first so that it appears even with no registry or no profit record. The
// record is looked up by the offer's own id, and without one ShowProfit is not called at all.
void TriumphalOfferTitlePresenter::Draw(const Models::ISpecialOfferBalanceModel& offer) {
    if (!_view) {
        return;
    }
    _view->ShowTitle(offer.TitleId());
    if (!_registryDataAdapter) {
        return;
    }
    if (const auto profit = _registryDataAdapter->GetDataById<DataContainers::SpecialOfferProfitData>(offer.Id())) {
        _view->ShowProfit(profit->GetProfit());
    }
}

// ---- SpecialOfferManagerPresenter ----

void SpecialOfferManagerPresenter::Construct(ISpecialOfferManagerModel& model, ISpecialOfferManagerView& view,
                                             ISpecialOfferFactoryContainer& factoryContainer,
                                             DailyOffers::IOfferUpdateController& updateController,
                                             IBuySystem& buySystem) {
    // Handlers must leave the old sources before the pointers below are replaced; afterwards the
    // old sources could no longer be reached, and a second Construct would leave the manager
    // subscribed to both sets.
    Unsubscribe();
    _specialOfferManagerModel = &model;
    _specialOfferManagerView = &view;
    _specialOfferFactoryContainer = &factoryContainer;
    _offerUpdateController = &updateController;
    _buySystem = &buySystem;
    _offerUpdateController->OnUpdate() += {this, &SpecialOfferManagerPresenter::FetchSpecialOfferList};
    _specialOfferManagerView->OnActivated() += {this, &SpecialOfferManagerPresenter::ActivatedHandler};
    _buySystem->OnActive() += {this, &SpecialOfferManagerPresenter::ActivePurchaseHandler};
    _subscribed = true;
}

void SpecialOfferManagerPresenter::Start() {
    FetchSpecialOfferList();
}

void SpecialOfferManagerPresenter::OnDestroy() {
    Unsubscribe();
}

// Runs from both Construct and OnDestroy. The flag makes a call before the first subscription, or
// a repeated one, do nothing.
void SpecialOfferManagerPresenter::Unsubscribe() {
    if (!_subscribed) {
        return;
    }
    _subscribed = false;
    // A source that is a component already gone is not touched.
    if (_offerUpdateController) {
        _offerUpdateController->OnUpdate() -= {this, &SpecialOfferManagerPresenter::FetchSpecialOfferList};
    }
    if (_specialOfferManagerView) {
        _specialOfferManagerView->OnActivated() -= {this, &SpecialOfferManagerPresenter::ActivatedHandler};
    }
    if (_buySystem) {
        _buySystem->OnActive() -= {this, &SpecialOfferManagerPresenter::ActivePurchaseHandler};
    }
}

void SpecialOfferManagerPresenter::FetchSpecialOfferList() {
    if (!_specialOfferManagerModel) {
        return;
    }
    // The model may answer after this component has been destroyed, so the callback holds a
    // reference that can be tested instead of a bare this. A late answer is then dropped.
    Engine::Ref<SpecialOfferManagerPresenter> self(this);
    _specialOfferManagerModel->GetAvailableSpecialOfferList([self](const OfferList& offers) {
        if (SpecialOfferManagerPresenter* live = self.Get()) {
            live->SpecialOfferReceiveHandler(offers);
        }
    });
}

bool SpecialOfferManagerPresenter::IsActivated() const {
    return _specialOfferManagerView && _specialOfferManagerView->IsActivated();
}

// Compares the new list with the panels by id. With panels for A and B and a list of B and C, A is
// destroyed and forgotten, B keeps its panel and its running state, and C gets a new panel. An
// empty list removes every panel.
void SpecialOfferManagerPresenter::SpecialOfferReceiveHandler(const OfferList& offers) {
    _currentSpecialOffersModel = offers;
    const auto listed = [&](const std::string& id) {
        for (const auto& offer : offers) {
            if (offer && offer->Id() == id) {
                return true;
            }
        }
        return false;
    };
    // Ids are collected first and erased after the loop, because erasing an entry inside the
    // range-for would invalidate the iterator it stands on.
    std::vector<std::string> gone;
    for (const auto& [id, owner] : _specialOfferObjectDictionary) {
        if (!listed(id)) {
            if (ISpecialOfferPresenter* panel = PanelOf(owner)) {
                panel->Destroy();
            }
            // The entry goes even if the panel's component is already gone. Since it is dropped at
            // once, while the panel may still be playing its hide animation, an offer that returns
            // in that time gets a fresh panel.
            gone.push_back(id);
        }
    }
    for (const std::string& id : gone) {
        _specialOfferObjectDictionary.erase(id);
    }
    for (const auto& offer : offers) {
        // Null entries are skipped. Each new panel is entered in the dictionary within this loop,
        // so a second entry with the same id in one list makes no second panel.
        if (!offer || _specialOfferObjectDictionary.contains(offer->Id())) {
            continue;
        }
        SpecialOfferPresenter* panel =
            _specialOfferFactoryContainer ? _specialOfferFactoryContainer->CreateOffer(offer) : nullptr;
        if (!panel) {
            // Booster, SpecialTome and Sale offers have no panel.
            continue;
        }
        if (Engine::RectTransform* holder = _specialOffersHolder.Get()) {
            panel->SetHolder(*holder);
        }
        // Initialize loads the client data through the data handler, so it comes before the IsNew
        // question below.
        panel->Initialize();
        _specialOfferObjectDictionary.emplace(offer->Id(), Engine::Ref<Engine::MonoBehaviour>(panel));
        if (panel->IsNew() && _specialOfferManagerView) {
            _specialOfferManagerView->ShowNewOfferNotification();
        }
    }
}

// Panels are activated before the model changes the offers' status: Activate plays the show
// animation only for an offer that is still new, so its check has to read the status from before
// the change.
void SpecialOfferManagerPresenter::ActivatedHandler() {
    for (const auto& [id, owner] : _specialOfferObjectDictionary) {
        if (ISpecialOfferPresenter* panel = PanelOf(owner)) {
            panel->Activate();
        }
    }
    if (_specialOfferManagerModel) {
        _specialOfferManagerModel->ChangeOffersStatus();
    }
    if (_specialOfferManagerView) {
        _specialOfferManagerView->HideNewOfferNotification();
    }
}

// Reaches the panels' views through SetBlock. This is separate from BlockPurchase, which goes down
// to the single bundle tiles and hands them an action.
void SpecialOfferManagerPresenter::ActivePurchaseHandler(bool active) {
    for (const auto& [id, owner] : _specialOfferObjectDictionary) {
        if (ISpecialOfferPresenter* panel = PanelOf(owner)) {
            panel->SetBlock(active);
        }
    }
}

void SpecialOfferManagerPresenter::BlockPurchase(std::function<void()> blockAction) {
    for (const auto& [id, owner] : _specialOfferObjectDictionary) {
        if (ISpecialOfferPresenter* panel = PanelOf(owner)) {
            panel->BlockPurchase(blockAction);
        }
    }
}

void SpecialOfferManagerPresenter::UnblockPurchase() {
    for (const auto& [id, owner] : _specialOfferObjectDictionary) {
        if (ISpecialOfferPresenter* panel = PanelOf(owner)) {
            panel->UnblockPurchase();
        }
    }
}

// Gives null both for an id without a panel and for a panel whose component has been destroyed.
ISpecialOfferPresenter* SpecialOfferManagerPresenter::GetPresenter(const std::string& offerId) const {
    const auto found = _specialOfferObjectDictionary.find(offerId);
    return found == _specialOfferObjectDictionary.end() ? nullptr : PanelOf(found->second);
}

// ---- SpecialOfferPresenter ----

void SpecialOfferPresenter::Construct(const Parts& parts) {
    _parts = parts;
}

// The data handler receives the definition even when it is null; only the tiles need a real one. A
// bundle that is null or gets no tile is logged and skipped, so the offer's other bundles still
// appear.
void SpecialOfferPresenter::SetData(const OfferDefinition& offer) {
    if (_parts.DataHandler) {
        _parts.DataHandler->SetData(offer);
    }
    if (!offer || !_parts.BundleFactoryContainer) {
        return;
    }
    for (const auto& bundle : offer->Bundles()) {
        StoreBundlePresenter* tile = bundle ? _parts.BundleFactoryContainer->CreateBundle(bundle) : nullptr;
        if (!tile) {
            KLogger::LogErrorFormat("[SpecialOfferPresenter] bundle \"{0}\" of offer \"{1}\" has no tile",
                                    bundle ? bundle->GetId() : std::string(), offer->Id());
            continue;
        }
        if (Engine::RectTransform* holder = _bundlesHolder.Get()) {
            tile->transform().SetParent(holder, false);
        }
        // The panel listens to each tile before initializing it. One purchase does not end the
        // offer: BundlePurchasedHandler asks the data handler whether the offer as a whole is
        // bought.
        tile->OnPurchased += {this, &SpecialOfferPresenter::BundlePurchasedHandler};
        tile->Initialize();
        _itemPresenters.push_back(tile);
    }
}

const std::string& SpecialOfferPresenter::GetId() const {
    // The result is a reference, so the empty id needs static storage to outlive the call. It is
    // returned when there is no data handler or its definition is null.
    static const std::string none;
    const OfferDefinition* offer = _parts.DataHandler ? &_parts.DataHandler->GetBalance() : nullptr;
    return offer && *offer ? (*offer)->Id() : none;
}

void SpecialOfferPresenter::Initialize() {
    if (_parts.DataHandler) {
        _parts.DataHandler->InitClientData();
    }
}

void SpecialOfferPresenter::Start() {
    if (_parts.View) {
        _parts.View->SetFirstSibling();
    }
    _started = true;
    _countdown = StartCoroutine(Countdown());
    // A panel made while the store window is already open has missed the manager's
    // ActivatedHandler, so it activates itself here.
    if (_parts.ManagerPresenter && _parts.ManagerPresenter->IsActivated()) {
        Activate();
    }
    const OfferDefinition* offer = _parts.DataHandler ? &_parts.DataHandler->GetBalance() : nullptr;
    if (offer && *offer) {
        if (_parts.TitlePresenter) {
            _parts.TitlePresenter->Draw(**offer);
        }
        if (_parts.View) {
            _parts.View->SetDescription((*offer)->DescriptionId());
        }
    }
    _onInitialized.Invoke(*this);
}

// An enable before Start does nothing, as Start launches the first countdown. Later ones restart
// it only if it has stopped and the offer has not run out, so two countdowns never run side by
// side.
void SpecialOfferPresenter::OnEnable() {
    if (_started && !_ended && !_countdown.IsRunning()) {
        _countdown = StartCoroutine(Countdown());
    }
}

Engine::Task<> SpecialOfferPresenter::Countdown() {
    if (!_parts.Clock || !_parts.DataHandler) {
        co_return;
    }
    const IOfferClock* clock = _parts.Clock;
    // The remaining time means nothing until the clock is initialized, so the first reading waits
    // for it.
    Engine::WaitUntil initialized([clock] { return clock->IsInitialized(); });
    co_await initialized;
    while (true) {
        // The rest is computed anew from the end date each round, so waits that run long do not
        // add up to an error. With 2.5 seconds left and exact waits, the display gets 2.5, 1.5 and
        // 0.5; the next reading is -0.5 and ends the offer. Exactly zero ends it too.
        const TimeSpan remain = _parts.DataHandler->GetEndData() - _parts.Clock->Now();
        if (remain <= TimeSpan::Zero()) {
            // Set before the fetch, so that a later enable does not start the countdown of a
            // finished offer again.
            _ended = true;
            if (_parts.ManagerPresenter) {
                _parts.ManagerPresenter->FetchSpecialOfferList();
            }
            co_return;
        }
        if (_parts.RemainTimePresenter) {
            _parts.RemainTimePresenter->UpdateRemainTime(remain);
        }
        co_await _waitOneSecond;
    }
}

// Plays the appearance at most once per panel, however often the store is opened. For an offer
// that is not new the flag stays false, so a later call tests IsNew again.
void SpecialOfferPresenter::Activate() {
    if (_isActivated || !IsNew()) {
        return;
    }
    _isActivated = true;
    if (_parts.View) {
        _parts.View->ReadyShowAnimation();
        _parts.View->PlayShowAnimation();
        _parts.View->PlayAppearSound();
    }
}

// The object is destroyed only when the hide animation reports completion, or at once without a
// view. The reference covers the case that the object goes away while the animation is still
// running.
void SpecialOfferPresenter::Destroy() {
    Engine::Ref<SpecialOfferPresenter> self(this);
    const auto destroy = [self] {
        if (SpecialOfferPresenter* live = self.Get()) {
            Engine::Object::Destroy(&live->gameObject());
        }
    };
    if (_parts.View) {
        _parts.View->PlayHideAnimation(destroy);
    } else {
        destroy();
    }
}

void SpecialOfferPresenter::SetHolder(Engine::RectTransform& holder) {
    if (_parts.View) {
        _parts.View->SetHolder(holder);
    }
}

void SpecialOfferPresenter::SetBlock(bool block) {
    if (_parts.View) {
        _parts.View->SetBlock(block);
    }
}

bool SpecialOfferPresenter::IsNew() const {
    return _parts.DataHandler && _parts.DataHandler->IsNew();
}

void SpecialOfferPresenter::BlockPurchase(std::function<void()> blockAction) {
    for (StoreBundlePresenter* tile : _itemPresenters) {
        tile->BlockPurchase(blockAction);
    }
}

void SpecialOfferPresenter::UnblockPurchase() {
    for (StoreBundlePresenter* tile : _itemPresenters) {
        tile->UnblockPurchase();
    }
}

// A purchase that leaves the offer incomplete changes nothing here. Once the data handler reports
// it purchased, the manager fetches a new list, and this panel goes if its id is no longer in it.
void SpecialOfferPresenter::BundlePurchasedHandler() {
    if (_parts.DataHandler && _parts.DataHandler->IsPurchased() && _parts.ManagerPresenter) {
        _parts.ManagerPresenter->FetchSpecialOfferList();
    }
}

} // namespace VT::Shop::SpecialOffers
