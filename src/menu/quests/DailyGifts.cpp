/*
 * Carries quest chests and daily gifts from the player's data to the daily button. The chest model
 * turns changes of chest, state and tokens into events of its own. The gift controller spreads the
 * gift list over its slots and names one of them current; when that one is claimed, the next slot
 * takes over. The presenter follows the current gift, plays the hand-over and passes the gift's
 * data to the older model, which handles clicks and sends the claim. Subscriptions join these
 * parts, so a replaced gift, chest or slot has to be unsubscribed before the new one is followed.
 */
#include "menu/quests/DailyGifts.h"

#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include "data/adapter/IRegistryDataAdapter.h"
#include "data/meta/ChestServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Image.h"
#include "menu/cards/currency/NewCardsWindow.h"
#include "menu/quests/items/QuestLooks.h"
#include "menu/shell/home/MenuUnits.h"
#include "profile/daily/DailyGiftOperations.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/ChestModel.h"
#include "profile/model/DailyQuestModels.h"

namespace VT::MainMenuClasses::DailyQuests::Model {

// ---- the button's quest chest ----

void QuestChestModel::Construct(IPlayerClientDataAdapter& playerClientDataAdapter,
                                IRegistryDataAdapter& registryDataAdapter) {
    _playerClientDataAdapter = &playerClientDataAdapter;
    _registryDataAdapter = &registryDataAdapter;
    // Subscribed first, then flushed, so the chest and the token count that already exist run
    // through the same handlers as later changes.
    if (auto* chest = _playerClientDataAdapter->QuestChest()) {
        chest->OnChanged().Subscribe({this, &QuestChestModel::OnChest});
        chest->Flush({this, &QuestChestModel::OnChest});
    }
    if (auto* tokens = _playerClientDataAdapter->Tokens()) {
        tokens->OnChanged().Subscribe({this, &QuestChestModel::OnTokens});
        tokens->Flush({this, &QuestChestModel::OnTokens});
    }
}

void QuestChestModel::OnDestroy() {
    if (!_playerClientDataAdapter) {
        return;
    }
    if (auto* chest = _playerClientDataAdapter->QuestChest()) {
        chest->OnChanged().Unsubscribe({this, &QuestChestModel::OnChest});
        // Reuses the handler with no new chest to detach from the current chest's content and
        // state events.
        OnChest(chest->Value(), nullptr);
    }
    if (auto* tokens = _playerClientDataAdapter->Tokens()) {
        tokens->OnChanged().Unsubscribe({this, &QuestChestModel::OnTokens});
    }
}

// Moves the two subscriptions from the old chest to the new one. A null new chest only ends them:
// the last chest stays stored, and the getters go on answering from it.
void QuestChestModel::OnChest(std::shared_ptr<Models::ChestModel> oldChest,
                              std::shared_ptr<Models::ChestModel> newChest) {
    if (oldChest) {
        oldChest->OnChanged.Unsubscribe({this, &QuestChestModel::OnChestContent});
        oldChest->State().OnChanged().Unsubscribe({this, &QuestChestModel::OnChestState});
    }
    if (!newChest) {
        return;
    }
    _chestModel = std::move(newChest);
    _chestModel->OnChanged.Subscribe({this, &QuestChestModel::OnChestContent});
    _chestModel->State().OnChanged().Subscribe({this, &QuestChestModel::OnChestState});
    OnChestContent();
    // Told once, with the first chest, and after OnChestContent has loaded its data, so a listener
    // can already read icon and price.
    if (!_isInitialized) {
        _isInitialized = true;
        _onInitialized.Invoke();
    }
}

void QuestChestModel::OnChestContent() {
    // The profile may refill the same model with the next chest: the GUID tells a new chest.
    if (!_chestModel || _chestModel->GUID == _previousGuid) {
        return;
    }
    // Remembered before the events go out. A further content change with the same GUID stops at
    // the check above and neither reloads the data nor tells a new chest.
    _previousGuid = _chestModel->GUID;
    _chestServerData = _registryDataAdapter
                           ? _registryDataAdapter->GetDataById<DataContainers::ChestServerData>(_chestModel->Id)
                           : nullptr;
    // The chest data is replaced before this event, so listeners read the new icon and price. The
    // state follows separately, because a new chest need not bring a state change of its own.
    _onChestChanged.Invoke();
    _onStateChanged.Invoke(_chestModel->State().Value());
}

void QuestChestModel::OnChestState(ChestState, ChestState newState) {
    _onStateChanged.Invoke(newState);
}

void QuestChestModel::OnTokens(std::int32_t, std::int32_t newCount) {
    _onTokenCountChanged.Invoke(newCount);
}

std::shared_ptr<Engine::Sprite> QuestChestModel::GetIcon() const {
    return _chestServerData ? _chestServerData->Sprite : nullptr;
}

std::shared_ptr<Engine::Sprite> QuestChestModel::GetGlow() const {
    return _chestServerData ? _chestServerData->BacklightSprite : nullptr;
}

// Without a chest the answer is NotAcquired, so callers need no null case.
ChestState QuestChestModel::GetState() const {
    return _chestModel ? _chestModel->State().Value() : ChestState::NotAcquired;
}

std::int32_t QuestChestModel::GetTokenCount() const {
    auto* tokens = _playerClientDataAdapter ? _playerClientDataAdapter->Tokens() : nullptr;
    return tokens ? tokens->Value() : 0;
}

std::int32_t QuestChestModel::GetPriceInToken() const {
    return _chestServerData ? _chestServerData->QuestPointNeedCount : 0;
}

// ---- a gift slot ----

void DailyGiftModel::SetData(GiftPtr gift) {
    // Drops the earlier gift's subscription before taking the new one. Filling a slot raises no
    // event here; the controller announces the result through OnGiftChanged.
    ClearData();
    _dailyQuestGiftModel = std::move(gift);
    if (!_dailyQuestGiftModel) {
        return;
    }
    _dailyQuestGiftServerData =
        _registryDataAdapter
            ? _registryDataAdapter->GetDataById<DataContainers::DailyQuestGiftServerData>(_dailyQuestGiftModel->Id)
            : nullptr;
    _dailyQuestGiftModel->State().OnChanged().Subscribe({this, &DailyGiftModel::OnGiftState});
}

// Unsubscribes before letting go: the gift is shared and may live on, and its state changes must
// no longer reach this slot. Clearing an empty slot does nothing.
void DailyGiftModel::ClearData() {
    if (_dailyQuestGiftModel) {
        _dailyQuestGiftModel->State().OnChanged().Unsubscribe({this, &DailyGiftModel::OnGiftState});
    }
    _dailyQuestGiftModel.reset();
    _dailyQuestGiftServerData.reset();
}

void DailyGiftModel::OnGiftState(GiftState oldState, GiftState newState) {
    if (oldState != newState) {
        _onStateChanged.Invoke(newState);
    }
}

std::string DailyGiftModel::GetGUID() const {
    return _dailyQuestGiftModel ? _dailyQuestGiftModel->GUID : std::string();
}

std::string DailyGiftModel::GetId() const {
    return _dailyQuestGiftModel ? _dailyQuestGiftModel->Id : std::string();
}

std::shared_ptr<Engine::Sprite> DailyGiftModel::GetIcon() const {
    return _dailyQuestGiftServerData ? _dailyQuestGiftServerData->Sprite : nullptr;
}

// Card is the fallback when the gift's data is not found, so a caller cannot tell that case from a
// real card gift.
DailyQuestGiftType DailyGiftModel::GetContentType() const {
    return _dailyQuestGiftServerData ? _dailyQuestGiftServerData->Type : DailyQuestGiftType::Card;
}

GiftState DailyGiftModel::GetState() const {
    return _dailyQuestGiftModel ? _dailyQuestGiftModel->State().Value() : GiftState::NotAcquired;
}

// ---- the slots' controller ----

void DailyGiftController::Construct(IPlayerClientDataAdapter& playerClientDataAdapter) {
    _playerClientDataAdapter = &playerClientDataAdapter;
    auto* gifts = _playerClientDataAdapter->DailyGifts();
    if (!gifts) {
        return;
    }
    gifts->OnCollectionChanged().Subscribe({this, &DailyGiftController::OnGiftsChanged});
    gifts->OnCollectionCleared().Subscribe({this, &DailyGiftController::OnGiftsCleared});
    _subscribedGifts = gifts;
    // The list belongs to the current profile; held, so that the unsubscription finds it even after a reset
    // has replaced the adapter.
    if (Profile* holder = Profile::Instance()) {
        _profileHold = holder->CurrentProfile();
    }
    // Gifts already in the list are treated as newly added, so the first fill uses the same code
    // as later changes. An empty list returns early and raises nothing.
    OnGiftsChanged(gifts->Value(), {});
}

DailyGiftController::~DailyGiftController() {
    // A controller on an object that never woke gets no OnDestroy, yet Construct subscribed it.
    Unsubscribe();
}

// May run twice, from OnDestroy and then from the destructor; the cleared pointer makes the second
// run harmless.
void DailyGiftController::Unsubscribe() {
    if (_subscribedGifts) {
        _subscribedGifts->OnCollectionChanged().Unsubscribe({this, &DailyGiftController::OnGiftsChanged});
        _subscribedGifts->OnCollectionCleared().Unsubscribe({this, &DailyGiftController::OnGiftsCleared});
        _subscribedGifts = nullptr;
    }
    // Released after the unsubscription, since this hold may be the last thing keeping the list
    // alive.
    _profileHold.reset();
}

void DailyGiftController::OnDestroy() {
    Unsubscribe();
    // Also empties the slots and tells listeners that there is no current gift; the destructor
    // alone does not do this.
    OnGiftsCleared();
}

// Takes removals and additions together. With slots A, B, C, removing all three and adding D, E, F
// empties every slot and then fills them in order, so D lands in the first. D becomes current
// unless it is already claimed, in which case E is tried.
void DailyGiftController::OnGiftsChanged(const std::vector<GiftPtr>& added, const std::vector<GiftPtr>& removed) {
    if (added.empty() && removed.empty()) {
        return;
    }
    DailyGiftModel* current = _currentGift.Get();
    // Removals first, so that a new set can take the slots of the old one.
    for (const GiftPtr& gift : removed) {
        for (const auto& slot : _gifts) {
            DailyGiftModel* model = slot.Get();
            if (model && model->HasData() && gift && model->GetGUID() == gift->GUID) {
                model->ClearData();
                if (model == current) {
                    // Forgotten here, so that the additions below may name a successor.
                    current = nullptr;
                }
                break;
            }
        }
    }
    // Each gift takes the first empty slot. A gift that finds none is left out, so the number of
    // slots limits how many are held.
    for (const GiftPtr& gift : added) {
        for (const auto& slot : _gifts) {
            DailyGiftModel* model = slot.Get();
            if (model && !model->HasData()) {
                model->SetData(gift);
                // A current gift that survived the removals keeps its place; additions only fill a
                // vacancy.
                if (!current && model->GetState() != GiftState::Claimed) {
                    current = model;
                }
                break;
            }
        }
    }
    SetCurrentGift(current);
}

void DailyGiftController::OnGiftsCleared() {
    for (const auto& slot : _gifts) {
        if (DailyGiftModel* model = slot.Get()) {
            model->ClearData();
        }
    }
    // The slots are emptied first, so the gift announced as old has no data left. The presenter
    // then shows the completed look directly and plays no hand-over.
    SetCurrentGift(nullptr);
}

// Moves the state subscription along with the current gift. Unsubscribing the old one first keeps
// a single subscription even when the same gift is set again, as happens when a list change leaves
// the current one in place.
void DailyGiftController::SetCurrentGift(DailyGiftModel* gift) {
    DailyGiftModel* old = _currentGift.Get();
    if (old) {
        old->OnStateChanged().Unsubscribe({this, &DailyGiftController::OnCurrentGiftState});
    }
    _currentGift = gift;
    _onGiftChanged.Invoke(old, gift);
    if (gift) {
        gift->OnStateChanged().Subscribe({this, &DailyGiftController::OnCurrentGiftState});
    }
}

// Claiming the gift in slot 0 makes slot 1 current; claiming the one in the last slot leaves null,
// meaning nothing is left. The claimed slot keeps its data, from which the presenter recognises a
// hand-over.
void DailyGiftController::OnCurrentGiftState(GiftState state) {
    if (state != GiftState::Claimed) {
        return;
    }
    DailyGiftModel* current = _currentGift.Get();
    DailyGiftModel* next = nullptr;
    for (std::size_t i = 0; i < _gifts.size(); ++i) {
        if (_gifts[i].Get() == current) {
            next = i + 1 < _gifts.size() ? _gifts[i + 1].Get() : nullptr;
            break;
        }
    }
    SetCurrentGift(next);
}

} // namespace VT::MainMenuClasses::DailyQuests::Model

namespace VT::MainMenuClasses::Model::DailyQuestsWindowClasses {

// A gift may be set before Start, so the flush delivers the present value to the handler just
// subscribed.
void DailyGiftModelOLD::Start() {
    _started = true;
    GiftObservation.OnChanged().Subscribe({this, &DailyGiftModelOLD::OnGift});
    GiftObservation.Flush({this, &DailyGiftModelOLD::OnGift});
}

void DailyGiftModelOLD::OnDestroy() {
    // Only Start subscribes, so an object that did not get that far has nothing to remove here.
    if (_started) {
        GiftObservation.OnChanged().Unsubscribe({this, &DailyGiftModelOLD::OnGift});
    }
    if (_held) {
        _held->State().OnChanged().Unsubscribe({this, &DailyGiftModelOLD::OnGiftState});
        _held.reset();
    }
    StopAllCoroutines();
}

// Initialized goes out before the state is subscribed and flushed, so listeners can prepare for
// the new gift before StateChanged reaches them.
void DailyGiftModelOLD::OnGift(GiftPtr oldGift, GiftPtr newGift) {
    if (oldGift) {
        oldGift->State().OnChanged().Unsubscribe({this, &DailyGiftModelOLD::OnGiftState});
    }
    // Kept apart from the observed value: OnDestroy detaches from this gift, and Claimed reports
    // it.
    _held = newGift;
    if (!newGift) {
        return;
    }
    Initialized.Invoke();
    newGift->State().OnChanged().Subscribe({this, &DailyGiftModelOLD::OnGiftState});
    newGift->State().Flush({this, &DailyGiftModelOLD::OnGiftState});
}

void DailyGiftModelOLD::OnGiftState(GiftState oldState, GiftState newState) {
    StateChanged.Invoke(newState);
    // A state told again without a change still raises StateChanged, but Claimed needs a real
    // transition.
    if (oldState != newState && newState == GiftState::Claimed) {
        Claimed.Invoke(_held);
    }
}

// The reason is kept because OnClick hands it to OnCannotClaim when a ready gift is pressed while
// claiming is barred.
void DailyGiftModelOLD::SetCanClaim(bool value, std::string reason) {
    _canClaim = value;
    _canClaimReason = std::move(reason);
    CanClaimChanged.Invoke(value);
}

// The gift's state decides what a press means; only an Acquired gift that may be claimed starts a
// request.
void DailyGiftModelOLD::OnClick() {
    const GiftPtr& gift = GiftObservation.Value();
    if (!gift) {
        return;
    }
    switch (gift->State().Value()) {
    case GiftState::Claimed:
        OnAlreadyClaimed.Invoke();
        break;
    case GiftState::NotAcquired:
    case GiftState::Acquiring:
        OnAcquiringClicked.Invoke();
        break;
    case GiftState::Acquired:
        if (!_canClaim) {
            OnCannotClaim.Invoke(_canClaimReason);
            break;
        }
        OnGiftClicked.Invoke(gift->GetGiftType());
        // The click event above goes out for each such press, but a claim still under way keeps a
        // second request from starting.
        if (!_claim.IsRunning()) {
            _claim = StartCoroutine(Claim());
        }
        break;
    }
}

Engine::Task<> DailyGiftModelOLD::Claim() {
    // A shared copy, so the gift stays alive for the event and the request even if the observed
    // value changes.
    const GiftPtr gift = GiftObservation.Value();
    ClaimStarted.Invoke(gift);
    auto request = std::make_shared<Requests::DailyQuestGiftClaimRequest>();
    request->GiftGUID = gift ? gift->GUID : std::string();
    auto execution = request->Execute();
    // The outcome is told by the gift's state; a failed claim leaves it Acquired for another press.
    Engine::WaitUntil finished([execution] { return !execution || execution->IsComplete(); });
    co_await finished;
    _claim = {};
}

void DailyGiftModelOLD::Clear() {
    if (_claim.IsRunning()) {
        StopCoroutine(_claim);
    }
    _claim = {};
    // Setting null passes through OnGift once Start has subscribed it, and that detaches from the
    // old gift's state.
    GiftObservation.Value(nullptr);
}

} // namespace VT::MainMenuClasses::Model::DailyQuestsWindowClasses

namespace VT::MainMenuClasses::DailyQuests::Presenter {

using DataContainers::GiftState;
using MainMenuClasses::Model::DailyQuestsWindowClasses::DailyGiftModelOLD;

// Reads no current gift by itself: what the button shows comes with OnGiftChanged, which the
// controller can raise as early as its Construct.
void DailyGiftProxyPresenter::Init(Model::IDailyGiftController& controller) {
    _giftController = &controller;
    controller.OnGiftChanged().Subscribe({this, &DailyGiftProxyPresenter::OnGiftChanged});
}

void DailyGiftProxyPresenter::OnDestroy() {
    if (_giftController) {
        _giftController->OnGiftChanged().Unsubscribe({this, &DailyGiftProxyPresenter::OnGiftChanged});
    }
    if (_followed) {
        _followed->OnStateChanged().Unsubscribe({this, &DailyGiftProxyPresenter::OnGiftState});
        _followed = nullptr;
    }
}

// Follows the new gift first, then chooses between an animated hand-over and an immediate change.
// The hand-over needs an old gift that still has its data and is Claimed; an old gift cleared from
// its slot fails that test.
void DailyGiftProxyPresenter::OnGiftChanged(Model::IDailyGiftModel* oldGift, Model::IDailyGiftModel* newGift) {
    if (_followed) {
        _followed->OnStateChanged().Unsubscribe({this, &DailyGiftProxyPresenter::OnGiftState});
    }
    _followed = newGift;
    if (newGift) {
        newGift->OnStateChanged().Subscribe({this, &DailyGiftProxyPresenter::OnGiftState});
    }
    // A hand-over plays only on a button on screen; a put-away button just takes the next gift.
    if (oldGift && oldGift->HasData() && oldGift->GetState() == GiftState::Claimed &&
        gameObject().activeInHierarchy()) {
        // Stops a hand-over still running, so that two cannot change the button in turn.
        StopAllCoroutines();
        // Remembered for OnDisable, which must show this gift when the animation is cut short.
        _handOverGift = newGift;
        // The old gift's type is read now, because its slot may be cleared or refilled while the
        // coroutine waits.
        _handOver = StartCoroutine(HandOver(oldGift->GetContentType(), newGift));
        return;
    }
    ShowGift(newGift);
}

void DailyGiftProxyPresenter::ShowGift(Model::IDailyGiftModel* gift) {
    if (!gift) {
        if (_proxyView) {
            _proxyView->ShowComplete();
        }
        return;
    }
    // The click model gets the gift before the view changes, so a press on the new look concerns
    // the new gift.
    UpdateLegacyModel(gift);
    if (_proxyView) {
        _proxyView->ShowNewGifts();
        // A gift that became ready earlier sends no further state change, so the claim button has
        // to be shown here; OnGiftState covers those that become ready later.
        if (gift->HasData() && gift->GetState() == GiftState::Acquired) {
            _proxyView->ShowClaimButton();
        }
    }
}

void DailyGiftProxyPresenter::OnDisable() {
    // Put away mid-way (its window closed), the hand-over is cut short: the button must hold the next gift when it
    // shows again.
    if (!_handOver.IsRunning()) {
        return;
    }
    StopCoroutine(_handOver);
    _handOver = {};
    ShowGift(_handOverGift);
}

void DailyGiftProxyPresenter::OnGiftState(GiftState state) {
    if (state == GiftState::Acquired && _proxyView) {
        _proxyView->ShowClaimButton();
    }
}

// After a chest or a card gift it waits until the reward windows are closed, with a pause before
// and after, so the swap is not played behind them. Other gift types swap without a wait.
Engine::Task<> DailyGiftProxyPresenter::HandOver(DailyQuestGiftType oldType, Model::IDailyGiftModel* newGift) {
    if (oldType == DailyQuestGiftType::Chest || oldType == DailyQuestGiftType::Card) {
        Engine::WaitForSeconds before(HandOverPause);
        co_await before;
        Engine::WaitUntil chestClosed([] {
            Shell::IChestHarvestWindow* window = Shell::IChestHarvestWindow::Instance();
            // A window without an instance counts as closed, so a scene that lacks it cannot hold
            // up the hand-over.
            return !window || !window->IsOpen();
        });
        co_await chestClosed;
        Engine::WaitUntil cardsClosed([] {
            MainMenu::NewCardsWindow* window = MainMenu::NewCardsWindow::Instance();
            return !window || !window->IsOpen;
        });
        co_await cardsClosed;
        Engine::WaitForSeconds after(HandOverPause);
        co_await after;
    }
    if (!_proxyView) {
        co_return;
    }
    if (newGift) {
        Engine::Ref<DailyGiftProxyPresenter> self(this);
        // The click model is switched in the view's callback and not here, so the timing lies with
        // the swap. The Ref is tested then, as the presenter may be gone by that time.
        _proxyView->ShowSwap([self, newGift] {
            if (DailyGiftProxyPresenter* presenter = self.Get()) {
                presenter->UpdateLegacyModel(newGift);
            }
        });
    } else {
        _proxyView->ShowComplete();
    }
}

// Looked up on first use and kept; while the reference is empty, each call searches again.
DailyGiftModelOLD* DailyGiftProxyPresenter::LegacyModel() {
    if (!_legacyModel.Get()) {
        _legacyModel = gameObject().GetComponent<DailyGiftModelOLD>();
    }
    return _legacyModel.Get();
}

// Setting the observed value is what drives the older model: its OnGift moves the state
// subscription and reports the new gift.
void DailyGiftProxyPresenter::UpdateLegacyModel(Model::IDailyGiftModel* gift) {
    if (DailyGiftModelOLD* legacy = LegacyModel()) {
        legacy->GiftObservation.Value(gift ? gift->GetGiftData() : nullptr);
    }
}

// The tip opens at the tip button's position, so nothing shows unless both the text box and the
// button are set.
void DailyGiftProxyPresenter::ShowTip() {
    View::DailyQuestsWindowClasses::QuestTipTextBox* tips = _tips.Get();
    Engine::Image* anchor = _tipButton.Get();
    if (tips && anchor) {
        tips->Show(anchor->transform().position(), std::string_view("ID_DAILY_QUEST_DAILYGIFT_INFO"));
    }
}

} // namespace VT::MainMenuClasses::DailyQuests::Presenter
