/*
 * Keeps a row of daily shop offers current: counts down the row's lifetime, asks a generator for
 * new offers when it ends, turns them into store bundles and swaps them into the store section
 * with an animation. The controller drives this loop; an answer from the generator passes through
 * CreateOffers to the interface presenter, and then the timer starts again. While the store is
 * closed, the animation waits for the next opening. A league promotion can ask for a row early.
 * Beside the loop, one listener closes buy windows whose bundle is about to be replaced, and a
 * singleton adapter relays new rows to the rest of the game.
 */
#include "menu/shop/daily_offers/DailyOfferController.h"

#include "core/util/KLogger.h"
#include "data/meta/TrophyRoadServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "menu/shell/widgets/TimeViews.h"
#include "menu/shop/daily_offers/DailyOfferViews.h"
#include "menu/shop/purchase/BuyWindow.h"
#include "menu/shop/store/StoreWindow.h"
#include "profile/model/OfferModels.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace VT::Shop::DailyOffers {

// ---- OfferUpdateController ----

OfferUpdateController::PromotionEvent* OfferUpdateController::Promotions() {
    // The source is asked anew on every call, and null means there is no promotion event at the
    // moment. OnDestroy relies on this to find out whether the event it subscribed to is still the
    // current one.
    return *PromotionSource ? (*PromotionSource)() : nullptr;
}

// Remembers the highest league as it was before any promotion is heard, which
// LeaguePromotionHandler needs to compare against.
void OfferUpdateController::Start() {
    if (_player) {
        _maxAchievedLeagueId = _player->MaxAchievedLeagueId();
    }
    _promotions = Promotions();
    if (_promotions) {
        *_promotions += {this, &OfferUpdateController::LeaguePromotionHandler};
    }
}

void OfferUpdateController::OnDestroy() {
    // Only while that model still exists.
    if (_promotions && Promotions() == _promotions) {
        *_promotions -= {this, &OfferUpdateController::LeaguePromotionHandler};
    }
    _promotions = nullptr;
}

// Raises the update when the new league is higher than the highest one reached before. Example:
// the remembered mark is 4 and the player is promoted to 5. If the profile already says 5, min(5,
// 4) gives 4; if it still says 4, the result is also 4. Either way 4 < 5 and the update goes out.
// A promotion back to a league at or below the mark raises nothing.
void OfferUpdateController::LeaguePromotionHandler(DataContainers::TrophyRoad::League newLeague) {
    if (!_player) {
        return;
    }
    // The highest league before this promotion, whether the profile has raised its own mark yet or not.
    const std::int32_t reached = std::min(_player->MaxAchievedLeagueId(), _maxAchievedLeagueId.value_or(INT32_MAX));
    // The mark is stored before the event is raised, so a listener that leads back here is
    // compared with the new value. When no mark was remembered, INT32_MAX above leaves the choice
    // to the profile's own value.
    _maxAchievedLeagueId = std::max({reached, newLeague.Id, _player->MaxAchievedLeagueId()});
    if (reached < newLeague.Id) {
        _onUpdate.Invoke();
    }
}

// ---- DailyOfferControllerPresenter ----

void DailyOfferControllerPresenter::Construct(IDailyOfferGenerator& generator, IServerTimeController& serverTime,
                                              IOfferUpdateController& offerUpdate,
                                              IDailyOfferInterfacePresenter& interfacePresenter) {
    _dailyOfferGenerator = &generator;
    _serverTimeController = &serverTime;
    _offerUpdateController = &offerUpdate;
    _dailyOfferInterfacePresenter = &interfacePresenter;
    // Three outside events lead back into the loop: a league promotion asks for a new row, a clock
    // update restarts the check, and a store opening checks the row again. OnDestroy has to undo
    // all three.
    _offerUpdateController->OnUpdate() += {this, &DailyOfferControllerPresenter::InitDailyOffersByLeagueUp};
    _serverTimeController->OnTimeUpdated() += {this, &DailyOfferControllerPresenter::RestartCheckDailyOffer};
    _dailyOfferInterfacePresenter->OnOpened() += {this, &DailyOfferControllerPresenter::CheckCurrentOffers};
}

void DailyOfferControllerPresenter::Start() {
    GenerateCurrentOffers();
}

void DailyOfferControllerPresenter::OnDestroy() {
    if (_serverTimeController) {
        _serverTimeController->Unbind({this, &DailyOfferControllerPresenter::RestartCheckDailyOffer});
    }
    if (_offerUpdateController) {
        _offerUpdateController->OnUpdate() -= {this, &DailyOfferControllerPresenter::InitDailyOffersByLeagueUp};
    }
    if (_dailyOfferInterfacePresenter) {
        _dailyOfferInterfacePresenter->OnOpened() -= {this, &DailyOfferControllerPresenter::CheckCurrentOffers};
    }
    // Takes the bundles of the last row back out through the generator, so the generator still has
    // to be usable at this point.
    ClearFromStoreItemContainer(_oldStoreItemDataList);
}

void DailyOfferControllerPresenter::GenerateCurrentOffers() {
    if (!_dailyOfferGenerator) {
        return;
    }
    // With nothing stored there is no row to show and no receive time to count from, so the
    // request goes out straight away and the timer waits for the answer.
    if (!_dailyOfferGenerator->IsHaveGeneratedOffers()) {
        GenerateNewOffer();
        return;
    }
    // The stored row, without animation; a new one follows at once when its day has passed.
    CreateOffers(false, 0);
    CheckCurrentOffers();
}

// Runs at the start and at each store opening. Either branch ends the check: a passed day leads to
// a request whose answer starts the timer, and a row still valid gets its countdown restarted from
// the current clock.
void DailyOfferControllerPresenter::CheckCurrentOffers() {
    if (!_dailyOfferGenerator) {
        return;
    }
    if (_dailyOfferGenerator->DayPassed()) {
        GenerateNewOffer();
    } else {
        RunTimer();
    }
}

void DailyOfferControllerPresenter::GenerateNewOffer() {
    // Raised before the request, while the current row is still in place:
    // BuyWindowControlPresenter looks up the open window's bundle in that row and could not find
    // it once the row is replaced.
    _onGenerateOffersStarted.Invoke();
    // The answer may come after this object is destroyed, so the callback holds a Ref and does
    // nothing when it no longer resolves. It may also come before this call returns, which
    // RunTimer and Countdown allow for.
    _dailyOfferGenerator->GenerateNewOffers([self = Engine::Ref<DailyOfferControllerPresenter>(this)](int slot) {
        if (DailyOfferControllerPresenter* live = self.Get()) {
            live->NewOffersGeneratedHandler(slot);
        }
    });
}

// Differs from GenerateNewOffer in the request it makes and in not raising the started event; the
// answer takes the same path. The generator needs no null check, because Construct sets it before
// subscribing this handler.
void DailyOfferControllerPresenter::InitDailyOffersByLeagueUp() {
    _dailyOfferGenerator->GenerateNewOffersWhenLeagueUpdated(
        [self = Engine::Ref<DailyOfferControllerPresenter>(this)](int slot) {
            if (DailyOfferControllerPresenter* live = self.Get()) {
                live->NewOffersGeneratedHandler(slot);
            }
        });
}

void DailyOfferControllerPresenter::NewOffersGeneratedHandler(int startBySlot) {
    // The row goes first and the timer second. The timer is restarted even when CreateOffers finds
    // no offers and leaves the shown row as it was.
    CreateOffers(true, startBySlot);
    RunTimer();
}

// Presents the generator's current offers as if they were new, from the first slot and with the
// animation, without requesting anything.
void DailyOfferControllerPresenter::ForceShowNewOffers() {
    CreateOffers(true, 0);
    RunTimer();
}

// Gives a slot with nothing to offer a bundle of its own, recognised by its GUID, so its row is
// not empty and the section still has something to place there.
BundlePtr DailyOfferControllerPresenter::CreateCustomizationEmptyBundle() {
    auto bundle = std::make_shared<DataContainers::StoreBundleData>();
    bundle->GUID = NoItemsGuid;
    return bundle;
}

void DailyOfferControllerPresenter::CreateOffers(bool isNewOffers, int startBySlot) {
    _state = isNewOffers ? State::NewOffersCreated : State::OldOffersCreated;
    const OfferList& offers = _dailyOfferGenerator->GetCurrentOffers();
    if (offers.empty()) {
        // The row shown stays.
        _state = State::Empty;
        return;
    }
    // The previous row is withdrawn before the new bundles are built. It is reached only when
    // there are offers to replace it, so an empty answer removes nothing.
    ClearFromStoreItemContainer(_oldStoreItemDataList);
    auto list = std::make_shared<StoreBundles>();
    for (std::size_t index = 0; index < offers.size(); ++index) {
        const auto& offer = offers[index];
        if (!offer) {
            continue;
        }
        // The builders get the offer's place in the generator's list, not in the finished row.
        // Example: for the offers A, null, C, the bundle of C is built with index 2 but ends up at
        // position 1 of the row.
        const int i = static_cast<int>(index);
        BundlePtr bundle;
        // Checked ahead of the type, so the offer type of a placeholder is never looked at.
        if (offer->GUID == NoItemsGuid) {
            bundle = CreateCustomizationEmptyBundle();
        } else {
            switch (offer->OfferType) {
            case DataContainers::DailyOfferType::Card:
                bundle = _dailyOfferGenerator->GetCardStoreBundleData(i, *offer);
                break;
            case DataContainers::DailyOfferType::Gift:
                bundle = _dailyOfferGenerator->GetGiftStoreBundleData(i, *offer);
                break;
            case DataContainers::DailyOfferType::Special:
                bundle = _dailyOfferGenerator->GetSpecialOfferStoreBundleData(i, *offer);
                break;
            case DataContainers::DailyOfferType::Customization:
                bundle = _dailyOfferGenerator->GetCustomizationBundleData(i, *offer);
                break;
            default:
                KLogger::LogErrorFormat("[DailyOfferControllerPresenter] the offer \"{0}\" has an unknown type {1}",
                                        offer->ItemId, static_cast<int>(offer->OfferType));
                break;
            }
        }
        // An offer its builder gave no bundle (logged there) is left out of the row.
        if (bundle) {
            list->push_back(std::move(bundle));
        }
    }
    // The same list object is shown, kept as the current row and passed to the listeners, in that
    // order: a listener that asks for the current row already finds the new one. A stored row
    // raises no event, and a list left empty because no bundle could be built is still passed on.
    _dailyOfferInterfacePresenter->ShowNewOffers(list, isNewOffers, startBySlot, this);
    _oldStoreItemDataList = list;
    if (isNewOffers) {
        _onNewOffersGenerated.Invoke(*list, startBySlot);
    }
}

void DailyOfferControllerPresenter::ClearFromStoreItemContainer(const std::shared_ptr<StoreBundles>& list) {
    // Covers the first row, when nothing was shown before, and a controller destroyed before it
    // was constructed.
    if (!list || !_dailyOfferGenerator) {
        return;
    }
    for (const auto& bundle : *list) {
        if (bundle) {
            _dailyOfferGenerator->RemoveStoreItemData(bundle);
        }
    }
}

TimeSpan DailyOfferControllerPresenter::RowLifetime() const {
    return TimeSpan::FromDays(static_cast<double>(_remainDayDuration));
}

// Lifetime minus age. With a lifetime of one day, a row received 20 hours ago gives 4 hours, and
// one received 25 hours ago gives minus 1 hour. Callers have to expect negative values; zero is
// returned when the controller is not wired yet.
TimeSpan DailyOfferControllerPresenter::GetRemainTime() {
    if (!_serverTimeController || !_dailyOfferGenerator) {
        return TimeSpan::Zero();
    }
    return RowLifetime() - (_serverTimeController->GetNowTime() - _dailyOfferGenerator->GetReceivedDateTime());
}

void DailyOfferControllerPresenter::RunTimer() {
    // Stops the earlier countdown first, or two of them would report times and each would ask for
    // a new row at its end.
    if (_timer.IsRunning()) {
        StopCoroutine(_timer);
    }
    // A countdown that ends at once may start the next one before this call returns: that one's handle stays.
    const int generation = ++_timerGeneration;
    Engine::TaskHandle handle = StartCoroutine(Countdown());
    // Example: this call takes number 4 and its countdown finds the row expired. If the request is
    // answered at once, a nested RunTimer takes number 5 and stores its own handle. Back here 4 no
    // longer equals 5, so the finished countdown's handle does not overwrite the running one.
    if (generation == _timerGeneration) {
        _timer = handle;
    }
}

Engine::Task<> DailyOfferControllerPresenter::Countdown() {
    // The clock is read once: after a pause the count goes on from where it stopped until the next restart.
    DateTime now = _serverTimeController->GetNowTime();
    while (true) {
        // The receive time is read on each pass, while the current time is the local count. With
        // 2.5 seconds left the view gets 2.5, 1.5, 0.5 and then minus 0.5, and only that last pass
        // asks for a new row.
        const TimeSpan remain = RowLifetime() - (now - _dailyOfferGenerator->GetReceivedDateTime());
        _dailyOfferInterfacePresenter->SetRemainTime(remain, this);
        if (remain <= TimeSpan::Zero()) {
            // Cleared before the request, because an immediate answer calls RunTimer, which would
            // otherwise stop the very coroutine it is being called from.
            _timer = {};
            GenerateNewOffer();
            co_return;
        }
        co_await _waitOneSecond;
        now = now.AddSeconds(1);
    }
}

// ---- DailyOfferInterfacePresenter ----

void DailyOfferInterfacePresenter::Construct(IDailyOfferInterfaceView& view, IStoreWindowView& storeWindowView,
                                             IStoreSectionPresenter& storeSectionPresenter,
                                             IRemainTimePresenter* remainTimePresenter) {
    _dailyOfferInterfaceView = &view;
    _storeWindowView = &storeWindowView;
    _storeSectionPresenter = &storeSectionPresenter;
    _remainTimePresenter = remainTimePresenter;
    _storeWindowView->OnOpened() += {this, &DailyOfferInterfacePresenter::StoreWindowOpenedHandler};
}

void DailyOfferInterfacePresenter::OnDestroy() {
    // The window may have gone first with the scene.
    if (_storeWindowView) {
        _storeWindowView->OnOpened() -= {this, &DailyOfferInterfacePresenter::StoreWindowOpenedHandler};
    }
    _storeWindowView = nullptr;
}

void DailyOfferInterfacePresenter::ShowNewOffers(const std::shared_ptr<StoreBundles>& bundleDataList, bool isNew,
                                                 int startSlot, IDailyOfferControllerPresenter* /*sender*/) {
    // The section keeps a list of its own: handing it ours would let it empty the controller's row later.
    _newBundleDataList = std::make_shared<StoreBundles>(bundleDataList ? *bundleDataList : StoreBundles{});
    // A stored row goes straight into the section, with no animation and no notification, and
    // leaves an animation already waiting in place.
    if (!isNew) {
        _storeSectionPresenter->SetBundleList(_newBundleDataList);
        return;
    }
    // Kept in a member because the animation may run much later, at the next store opening, and
    // needs to know from which slot to start.
    _startSlot = startSlot;
    if (_storeWindowView && _storeWindowView->IsOpened()) {
        PlayShowAnimation();
        return;
    }
    // A later row replaces a pending one: one animation at the next opening.
    _onShowAnimation = [self = Engine::Ref<DailyOfferInterfacePresenter>(this)] {
        if (DailyOfferInterfacePresenter* live = self.Get()) {
            live->PlayShowAnimation();
        }
    };
    _dailyOfferInterfaceView->ShowNotification();
}

std::vector<Engine::Transform*> DailyOfferInterfacePresenter::GetPresentersTransforms() const {
    std::vector<Engine::Transform*> transforms;
    for (StoreBundlePresenter* tile : _storeSectionPresenter->GetItemPresenters()) {
        // A missing tile keeps its place as null, so positions in this list still match the slots
        // that the start slot refers to.
        transforms.push_back(tile ? &tile->transform() : nullptr);
    }
    return transforms;
}

void DailyOfferInterfacePresenter::PlayShowAnimation() {
    // First half of the swap: the old tiles are hidden, and the new bundles are set only once that
    // is complete, so the content does not change while it is still visible.
    _dailyOfferInterfaceView->HideBundles(GetPresentersTransforms(), _startSlot,
                                          [self = Engine::Ref<DailyOfferInterfacePresenter>(this)] {
                                              if (DailyOfferInterfacePresenter* live = self.Get()) {
                                                  live->BundleHideCompleteHandler();
                                              }
                                          });
}

void DailyOfferInterfacePresenter::BundleHideCompleteHandler() {
    // Reads the list when the hiding ends, not when it began. If another row arrived in between,
    // the newer one is what appears.
    _storeSectionPresenter->SetBundleList(_newBundleDataList);
    _dailyOfferInterfaceView->PlayAppearSound();
    // The transforms are collected again, since those used for hiding were taken before the
    // section received its new list.
    _dailyOfferInterfaceView->ShowBundles(GetPresentersTransforms(), _startSlot, nullptr);
    // Tells listeners that the old tiles are gone and the new list is set. The appearing animation
    // has only been started by then.
    OnBundleHideComplete.Invoke();
}

void DailyOfferInterfacePresenter::StoreWindowOpenedHandler() {
    // The controller checks its row first; then the pending animation runs once.
    _onOpened.Invoke();
    // The member is emptied before the call, so the animation cannot run again at the following
    // opening, and a row that arrives during the call can leave its own pending animation without
    // it being erased.
    if (auto pending = std::exchange(_onShowAnimation, nullptr)) {
        pending();
    }
}

void DailyOfferInterfacePresenter::SetRemainTime(TimeSpan time, IDailyOfferControllerPresenter* /*sender*/) {
    // The remaining-time display is optional: Construct accepts null for it, and the times are
    // then dropped.
    if (_remainTimePresenter) {
        _remainTimePresenter->UpdateRemainTime(time);
    }
}

// ---- BuyWindowControlPresenter ----

void BuyWindowControlPresenter::Construct(IBuyWindowControlView& view, IDailyOfferControllerPresenter& commonController,
                                          std::vector<IDailyOfferControllerPresenter*> customizationSlotControllers,
                                          Windows windows) {
    _view = &view;
    _commonController = &commonController;
    _windows = windows;
    // Takes at most three controllers. With fewer, or with null entries, the slots concerned stay
    // without a controller, and the checks below skip them.
    for (std::size_t slot = 0; slot < 3 && slot < customizationSlotControllers.size(); ++slot) {
        _customizationSlotControllers[slot] = customizationSlotControllers[slot];
    }
    _commonController->OnGenerateOffersStarted() += {this, &BuyWindowControlPresenter::GenerateOffersStartedHandler};
    if (auto* slot = _customizationSlotControllers[0]) {
        slot->OnGenerateOffersStarted() +=
            {this, &BuyWindowControlPresenter::GenerateCustomization1OffersStartedHandler};
    }
    if (auto* slot = _customizationSlotControllers[1]) {
        slot->OnGenerateOffersStarted() +=
            {this, &BuyWindowControlPresenter::GenerateCustomization2OffersStartedHandler};
    }
    if (auto* slot = _customizationSlotControllers[2]) {
        slot->OnGenerateOffersStarted() +=
            {this, &BuyWindowControlPresenter::GenerateCustomization3OffersStartedHandler};
    }
}

// Mirrors Construct and then forgets the controllers, so a second call finds nothing to undo. The
// handlers must match the slots exactly, or a subscription would outlive this object.
void BuyWindowControlPresenter::Unsubscribe() {
    if (_commonController) {
        _commonController->OnGenerateOffersStarted() -=
            {this, &BuyWindowControlPresenter::GenerateOffersStartedHandler};
    }
    if (auto* slot = _customizationSlotControllers[0]) {
        slot->OnGenerateOffersStarted() -=
            {this, &BuyWindowControlPresenter::GenerateCustomization1OffersStartedHandler};
    }
    if (auto* slot = _customizationSlotControllers[1]) {
        slot->OnGenerateOffersStarted() -=
            {this, &BuyWindowControlPresenter::GenerateCustomization2OffersStartedHandler};
    }
    if (auto* slot = _customizationSlotControllers[2]) {
        slot->OnGenerateOffersStarted() -=
            {this, &BuyWindowControlPresenter::GenerateCustomization3OffersStartedHandler};
    }
    _commonController = nullptr;
    _customizationSlotControllers[0] = _customizationSlotControllers[1] = _customizationSlotControllers[2] = nullptr;
}

void BuyWindowControlPresenter::OnDestroy() {
    Unsubscribe();
}

// A bundle of the common row may be open in any of these three windows, so each is checked against
// the same row.
void BuyWindowControlPresenter::GenerateOffersStartedHandler() {
    CheckFor(_windows.Card, _commonController);
    CheckFor(_windows.Currency, _commonController);
    CheckFor(_windows.Chest, _commonController);
}

// The event does not say which controller raised it, so each slot has its own handler that
// supplies the controller. All three slots share one window.
void BuyWindowControlPresenter::GenerateCustomization1OffersStartedHandler() {
    CheckFor(_windows.Customization, _customizationSlotControllers[0]);
}

void BuyWindowControlPresenter::GenerateCustomization2OffersStartedHandler() {
    CheckFor(_windows.Customization, _customizationSlotControllers[1]);
}

void BuyWindowControlPresenter::GenerateCustomization3OffersStartedHandler() {
    CheckFor(_windows.Customization, _customizationSlotControllers[2]);
}

void BuyWindowControlPresenter::CheckFor(IBuyWindowPresenter* window, IDailyOfferControllerPresenter* controller) {
    // Null is accepted for both, so windows that were not supplied and slots without a controller
    // need no check in the handlers.
    if (!window || !controller || !window->IsOpened()) {
        return;
    }
    const auto bundle = window->GetData();
    const auto& row = controller->GetCurrentStoreBundleDatas();
    // The very bundle object of the row: another bundle with the same content stays open.
    if (!bundle || !row || std::find(row->begin(), row->end(), bundle) == row->end()) {
        return;
    }
    // Closes the window before telling the player, so the purchase of a bundle about to leave the
    // row cannot go on behind the dialog.
    window->CloseWindow();
    if (_view) {
        _view->ShowInfoDialog();
    }
}

// ---- DailyOfferControllerAdapter ----

DailyOfferControllerAdapter* DailyOfferControllerAdapter::Instance() {
    return _instance->Value.Get();
}

DailyOfferControllerAdapter::InstanceField& DailyOfferControllerAdapter::InstanceObservation() {
    // The field is created on first use and holds no instance itself: its setter and getter both
    // go through _instance->Value, so Instance() and the observed field agree.
    if (!_instance->Field) {
        _instance->Field = std::make_unique<InstanceField>(
            nullptr,
            InstanceField::SetterDelegate(+[](DailyOfferControllerAdapter* value) { _instance->Value = value; }),
            InstanceField::GetterDelegate(+[] { return _instance->Value.Get(); }));
    }
    return *_instance->Field;
}

void DailyOfferControllerAdapter::Construct(IDailyOfferControllerPresenter& common,
                                            std::vector<IDailyOfferControllerPresenter*> customizationSlotControllers) {
    // The first adapter constructed stays the instance. A later one is reported as an error and
    // does not take its place.
    if (!Instance()) {
        InstanceObservation().Value(this);
    } else {
        KLogger::LogError("Duplicate instance of DailyOfferControllerAdapter singleton!");
    }
    _dailyOfferControllerPresenter = &common;
    for (std::size_t slot = 0; slot < 3 && slot < customizationSlotControllers.size(); ++slot) {
        _customizationOfferControllerPresenters[slot] = customizationSlotControllers[slot];
    }
    common.OnNewOffersGenerated() += {this, &DailyOfferControllerAdapter::HandleOnNewOffersGenerated};
    if (auto* slot = _customizationOfferControllerPresenters[0]) {
        slot->OnNewOffersGenerated() += {this, &DailyOfferControllerAdapter::CustomizationSlotOfferGeneratedHandler1};
    }
    if (auto* slot = _customizationOfferControllerPresenters[1]) {
        slot->OnNewOffersGenerated() += {this, &DailyOfferControllerAdapter::CustomizationSlotOfferGeneratedHandler2};
    }
    if (auto* slot = _customizationOfferControllerPresenters[2]) {
        slot->OnNewOffersGenerated() += {this, &DailyOfferControllerAdapter::CustomizationSlotOfferGeneratedHandler3};
    }
}

void DailyOfferControllerAdapter::UnbindEvents() {
    if (_dailyOfferControllerPresenter) {
        _dailyOfferControllerPresenter->OnNewOffersGenerated() -=
            {this, &DailyOfferControllerAdapter::HandleOnNewOffersGenerated};
    }
    if (auto* slot = _customizationOfferControllerPresenters[0]) {
        slot->OnNewOffersGenerated() -= {this, &DailyOfferControllerAdapter::CustomizationSlotOfferGeneratedHandler1};
    }
    if (auto* slot = _customizationOfferControllerPresenters[1]) {
        slot->OnNewOffersGenerated() -= {this, &DailyOfferControllerAdapter::CustomizationSlotOfferGeneratedHandler2};
    }
    if (auto* slot = _customizationOfferControllerPresenters[2]) {
        slot->OnNewOffersGenerated() -= {this, &DailyOfferControllerAdapter::CustomizationSlotOfferGeneratedHandler3};
    }
    _dailyOfferControllerPresenter = nullptr;
    _customizationOfferControllerPresenters[0] = _customizationOfferControllerPresenters[1] =
        _customizationOfferControllerPresenters[2] = nullptr;
}

void DailyOfferControllerAdapter::OnDestroy() {
    // Only the registered adapter clears the instance. Without the check, destroying a duplicate
    // would also unregister the one in use.
    if (Instance() == this) {
        InstanceObservation().Value(nullptr);
    }
    UnbindEvents();
}

void DailyOfferControllerAdapter::HandleOnNewOffersGenerated(const StoreBundles& newOffers, int startBySlot) {
    OnNewOffersGenerated.Invoke(newOffers, startBySlot);
}

// The start slot sent by the controller counts within its own row and is ignored. Listeners get
// the controller's place among the three instead: 0 here, 1 and 2 in the handlers below.
void DailyOfferControllerAdapter::CustomizationSlotOfferGeneratedHandler1(const StoreBundles& newOffers, int) {
    OnCustomizationOffersGenerated.Invoke(newOffers, 0);
}

void DailyOfferControllerAdapter::CustomizationSlotOfferGeneratedHandler2(const StoreBundles& newOffers, int) {
    OnCustomizationOffersGenerated.Invoke(newOffers, 1);
}

void DailyOfferControllerAdapter::CustomizationSlotOfferGeneratedHandler3(const StoreBundles& newOffers, int) {
    OnCustomizationOffersGenerated.Invoke(newOffers, 2);
}

} // namespace VT::Shop::DailyOffers
