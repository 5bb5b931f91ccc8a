/*
 * Turns a chest's state into what its slot shows. Setting a chest binds the slot to that chest's
 * state event, and the handler picks the look and starts or stops the countdown. The countdown's
 * ticks come back to refresh the time and the price, and its end asks the model to unlock instead
 * of touching the view. Keys are counted in the presenter, apart from the chest, so that a new
 * chest can fill up one landing key at a time. Construct has to run before a chest is set, because
 * the handlers use the collaborators it stores without a null test.
 */
#include "menu/chests/ChestSlots.h"

#include "menu/shell/AnimatedPointer.h"

#include "backend/push/ServerTimeInformer.h"
#include "core/util/KLogger.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "data/localization/Localization.h"
#include "data/meta/ChestServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/chests/ChestSlotAnimations.h"
#include "menu/chests/KeyFlyAnimation.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/home/MenuHints.h"
#include "menu/shell/widgets/TimeViews.h"
#include "profile/model/ChestModel.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace VT::MainMenu::Lootbox {

using DataContainers::ChestState;

void LootboxView::Construct(ILootboxAnimationManagerPresenter& animationManager,
                            Shell::ILootboxBounceAnimation* bounceAnimator) {
    _lootboxAnimationManagerPresenter = &animationManager;
    _bounceAnimator = bounceAnimator;
    // Calling Construct again replaces the two collaborators but must not add the language handler
    // a second time, because OnDestroy takes it off once.
    if (!_subscribed) {
        Localization::OnLanguageChange() += Engine::Delegate<void()>(this, &LootboxView::LanguageChanged);
        _subscribed = true;
    }
}

void LootboxView::OnDestroy() {
    if (_subscribed) {
        Localization::OnLanguageChange() -= Engine::Delegate<void()>(this, &LootboxView::LanguageChanged);
        _subscribed = false;
    }
}

// Switches each listed object on when its mask shares a bit with the look. A mask of 24
// (NotAcquired 8 and Acquired 16) is on for both of those looks; for Unlocked, 24 & 32 is 0 and
// the object goes off. Entries whose object is gone are passed over.
void LootboxView::SetLook(ViewState look) {
    _look = look;
    for (StateView& state : _stateViewList) {
        if (Engine::GameObject* target = state._targetObject.Get()) {
            target->SetActive((state._chestState & static_cast<std::int32_t>(look)) != 0);
        }
    }
}

// The unlock animation is stopped before the look changes, so that it does not go on playing over
// an empty slot.
void LootboxView::Clear() {
    if (_lootboxAnimationManagerPresenter) {
        _lootboxAnimationManagerPresenter->StopUnlockAnimation();
    }
    SetLook(ViewState::Empty);
}

void LootboxView::SetChestIcon(std::shared_ptr<Engine::Sprite> sprite) {
    if (Engine::Image* image = _chestImage.Get()) {
        image->setSprite(std::move(sprite));
    }
}

void LootboxView::SetGlow(std::shared_ptr<Engine::Sprite> sprite) {
    for (Engine::Image* image : {_glowImage.Get(), _glowImage2.Get()}) {
        if (image) {
            // Copied, not moved as in SetChestIcon: both images need the sprite, and a move on the
            // first pass would leave nothing for the second.
            image->setSprite(sprite);
        }
    }
}

// Fills the bar by moving the right edge of its rect, not through the image: fillAmount becomes
// the x of the upper anchor, so 3 keys of 4 put the edge at 0.75 of the parent's width. onComplete
// belongs to the tween; the immediate path and a missing bar return without calling it.
void LootboxView::KeyFillBarAmount(float fillAmount, bool withAnim, std::function<void()> onComplete) {
    Engine::Image* bar = _keyNeedCountBarFillImage.Get();
    auto* rect = bar ? bar->gameObject().GetComponent<Engine::RectTransform>() : nullptr;
    if (!rect) {
        return;
    }
    const Engine::Vector2 end{fillAmount, 1.0F};
    if (!withAnim) {
        rect->setAnchorMax(end);
        return;
    }
    auto tween = Engine::Tweens::AnchorMaxTo(*rect, end, 1.0F);
    // Ties the tween to the slot's object, since the tween would otherwise go on writing to a rect
    // that may be destroyed with it.
    tween->SetLink(gameObject());
    if (onComplete) {
        tween->OnComplete(std::move(onComplete));
    }
}

void LootboxView::Acquired() {
    SetLook(ViewState::Acquired);
    if (_lootboxAnimationManagerPresenter) {
        _lootboxAnimationManagerPresenter->PlayResearchAnimation();
    }
}

// The look and the animation come first, so that listeners of the unlocked event find the slot
// already in its new look.
void LootboxView::Unlocked() {
    SetLook(ViewState::Unlocked);
    if (_lootboxAnimationManagerPresenter) {
        _lootboxAnimationManagerPresenter->PlayUnlockAnimation();
    }
    _onChestUnlockedEvent.Invoke();
}

void LootboxView::UpdateKeysText(std::int32_t currentKeys, std::int32_t maxKeys) {
    if (Engine::Text* text = _keyNeedCountText.Get()) {
        text->setText(std::to_string(currentKeys) + " / " + std::to_string(maxKeys));
    }
}

// Counterpart of SetFreeCost. Both methods set all three texts, so either may follow the other as
// the price falls, without the paid and free captions showing together. A negative cost is printed
// as 0.
void LootboxView::SetCost(std::int32_t cost) {
    if (Engine::Text* price = _priceText.Get()) {
        price->setText("<sprite=0> " + std::to_string(std::max(cost, 0)));
        price->gameObject().SetActive(true);
    }
    if (Engine::Text* unlock = _unlockText.Get()) {
        unlock->gameObject().SetActive(true);
    }
    if (Engine::Text* free = _freeUnlockText.Get()) {
        free->gameObject().SetActive(false);
    }
}

void LootboxView::SetFreeCost() {
    for (Engine::Text* text : {_unlockText.Get(), _priceText.Get()}) {
        if (text) {
            text->gameObject().SetActive(false);
        }
    }
    if (Engine::Text* free = _freeUnlockText.Get()) {
        free->gameObject().SetActive(true);
    }
}

void LootboxView::ShowAnimation(std::int32_t lootboxIndex) {
    if (_lootboxAnimationManagerPresenter) {
        _lootboxAnimationManagerPresenter->PlayShowAnimation(lootboxIndex);
    }
}

void LootboxView::ShowPointer() {
    if (PointerTarget* target = _pointerTarget.Get()) {
        target->Prepare();
        target->Activate();
    }
}

void LootboxView::PlayBounceAnimation() {
    if (_bounceAnimator) {
        _bounceAnimator->PlayAnimation();
    }
}

// The first event is raised for a press in whatever state, even on an empty slot; the presenter,
// reached through the second, is what ignores empty slots.
void LootboxView::ButtonPressed() {
    _onChestClickedEvent.Invoke();
    _onClick.Invoke();
}

// Keeps the addresses of the collaborators without owning them and subscribes five handlers, which
// OnDestroy removes one for one. The chest's own state event is not among them: SetData adds that
// handler and Clear removes it.
void LootboxPresenter::Construct(ILootboxView& view, ILootboxModel& model, ITimerPresenter& timerPresenter,
                                 IServerTimeInformer& serverTimeInformer, IRemainTimePresenter& remainTimePresenter,
                                 IRegistryDataAdapter& registryDataAdapter,
                                 ILootboxInfoWindowPresenter& infoWindowPresenter,
                                 ILootboxHarvestWindowPresenter& harvestWindowPresenter) {
    _view = &view;
    _model = &model;
    _timerPresenter = &timerPresenter;
    _serverTimeInformer = &serverTimeInformer;
    _remainTimePresenter = &remainTimePresenter;
    _registryDataAdapter = &registryDataAdapter;
    _lootboxInfoWindowPresenter = &infoWindowPresenter;
    _lootboxHarvestWindowPresenter = &harvestWindowPresenter;
    _clockHeld = Held(serverTimeInformer);
    _timerPresenter->AddOnComplete({this, &LootboxPresenter::UnlockOnTimerEnd});
    _timerPresenter->AddOnTimeChanged({this, &LootboxPresenter::TimeChangedHandler});
    _serverTimeInformer->OnServerTimeUpdated().Subscribe({this, &LootboxPresenter::RestartAcquiring});
    _view->OnClick().Subscribe({this, &LootboxPresenter::ClickHandler});
    _view->OnLanguageChanged().Subscribe({this, &LootboxPresenter::LanguageChanged});
}

void LootboxPresenter::OnDestroy() {
    if (_timerPresenter) {
        _timerPresenter->RemoveOnComplete({this, &LootboxPresenter::UnlockOnTimerEnd});
        _timerPresenter->RemoveOnTimeChanged({this, &LootboxPresenter::TimeChangedHandler});
    }
    // The clock may go before this slot does at teardown, and its event can be reached only while
    // it exists.
    if (_serverTimeInformer && _clockHeld.Alive()) {
        _serverTimeInformer->OnServerTimeUpdated().Unsubscribe({this, &LootboxPresenter::RestartAcquiring});
    }
    if (_view) {
        _view->OnClick().Unsubscribe({this, &LootboxPresenter::ClickHandler});
        _view->OnLanguageChanged().Unsubscribe({this, &LootboxPresenter::LanguageChanged});
    }
    // The slot's hint must not reach for this presenter once it is gone.
    if (auto* hint = gameObject().GetComponentInChildren<Shell::LootboxHintPresenter>(true);
        hint && hint->_lootboxPresenter == this) {
        hint->SetLootboxPresenter(nullptr);
    }
    // Comes after the unsubscribing, so that stopping the timer or clearing the view no longer
    // calls back into this presenter. It also takes the handler off the bound chest, which may
    // outlive the slot.
    Clear();
}

// The other queries rest on this test. A slot without a model counts as empty, so GUID gives an
// empty string and HasState gives false for whichever state is asked, without touching the chest
// data.
bool LootboxPresenter::IsEmpty() const {
    return !_model || !_model->IsInitialized();
}

std::string LootboxPresenter::GUID() const {
    return IsEmpty() ? std::string() : _model->GetData()->GUID;
}

bool LootboxPresenter::HasState(ChestState state) const {
    return !IsEmpty() && _model->GetData()->State().Value() == state;
}

std::string LootboxPresenter::LootboxType() const {
    return _model ? _model->GetLootboxType() : std::string();
}

Engine::Transform* LootboxPresenter::GetTransform() {
    return &transform();
}

// Puts a chest in the slot, replacing the one it may hold. A null chest leaves the slot as it was;
// emptying it is the work of Clear.
void LootboxPresenter::SetData(bool isNew, ChestPtr chestModel) {
    if (!chestModel || !_model) {
        return;
    }
    // The old chest must lose the handler first, or its later state changes would alter a slot
    // that now shows another chest.
    if (_boundChest) {
        _boundChest->State().OnChanged() -= {this, &LootboxPresenter::ChestStateChangedHandler};
    }
    // The model has to hold the new chest before the handler is attached and flushed: the
    // handler's path through RunTimer asks the model for the state and the remaining time.
    _model->SetData(chestModel);
    _boundChest = chestModel;
    _boundChest->State().OnChanged() += {this, &LootboxPresenter::ChestStateChangedHandler};
    _boundChest->State().Flush({this, &LootboxPresenter::ChestStateChangedHandler});
    InitView(isNew);
    _isInitialized = true;
}

// Fills in what the state handler does not: the pictures, the name and the keys. A chest already
// owned starts at its real count, for example 3 of 4 with the bar at 0.75; a new one starts at 0
// of 4 and is raised by UpdateKeyCount. Without a registry record for the chest's id the method
// returns before changing anything.
void LootboxPresenter::InitView(bool isNew) {
    const ChestPtr& chest = _model->GetData();
    auto record =
        _registryDataAdapter ? _registryDataAdapter->GetDataById<DataContainers::ChestServerData>(chest->Id) : nullptr;
    if (!record) {
        return;
    }
    _view->SetChestIcon(record->Sprite);
    _view->SetHighlight(record->HighlightSprite);
    if (record->BacklightSprite) {
        _view->SetGlow(record->BacklightSprite);
    }
    _view->SetName(chest->GetChestName());
    _currentKeys = chest->GetKeysCount();
    const bool notAcquired = chest->GetState() == ChestState::NotAcquired;
    if (isNew) {
        // Its keys are still to fly in.
        _currentKeys = 0;
        _view->ShowAnimation(chest->ChestIndex);
        if (notAcquired) {
            _view->NotAssembled();
        }
    } else if (notAcquired) {
        SetNotAcquiredView();
    }
    const std::int32_t need = _model->GetCycleNeedKeyCount();
    // Cast to float before dividing, because 3 / 4 in integers would be 0. A need of 0 gives an
    // empty bar instead of a division by zero.
    _view->KeyFillBarAmount(need != 0 ? static_cast<float>(_currentKeys) / static_cast<float>(need) : 0.0F, false,
                            [this] { CheckState(); });
    _view->UpdateKeysText(_currentKeys, need);
}

void LootboxPresenter::Clear() {
    if (_boundChest) {
        _boundChest->State().OnChanged() -= {this, &LootboxPresenter::ChestStateChangedHandler};
        _boundChest.reset();
    }
    // Outdates a wait for server time that is still pending. If RunTimer noted 4, the counter is
    // now 5, and the late callback sees the difference and leaves the timer alone, even if the
    // slot already shows another chest.
    ++*_timerGeneration;
    _currentKeys = 0;
    if (_model) {
        _model->Clear();
    }
    if (_view) {
        _view->Clear();
    }
    if (_timerPresenter) {
        _timerPresenter->Stop();
    }
    _isInitialized = false;
}

// Only the new state matters here. NotAcquired changes nothing, because its look depends on the
// keys shown and is set by InitView or CheckState. Acquired starts the countdown and Unlocked
// stops it, which also covers a chest unlocked before its time ran out.
void LootboxPresenter::ChestStateChangedHandler(ChestState, ChestState newState) {
    switch (newState) {
    case ChestState::NotAcquired:
        break;
    case ChestState::Acquired:
        _view->Acquired();
        RunTimer();
        break;
    case ChestState::Unlocked:
        _view->Unlocked();
        _timerPresenter->Stop();
        break;
    case ChestState::Harvested:
        _view->Harvested();
        break;
    case ChestState::NotAssembled:
        _view->NotAssembled();
        break;
    default: {
        // A state this client does not know (newer data, a damaged save) leaves the look as it is.
        const ChestPtr& chest = _model->GetData();
        KLogger::LogError("LootboxPresenter: chest " + (chest ? chest->GUID : std::string()) +
                          " has the unknown state " + std::to_string(static_cast<int>(newState)) +
                          ": newState is out of range");
        break;
    }
    }
}

// Needs a chest in the slot, as it reads the model's data without a test; its callers check the
// state or have just set the chest.
TimeSpan LootboxPresenter::RemainingNow() const {
    return _model->GetData()->RemainChestUnlockDuration(_serverTimeInformer->Now());
}

// Starts the countdown once the server time is known, as the remaining time cannot be worked out
// before that.
void LootboxPresenter::RunTimer() {
    const std::shared_ptr<int> generation = _timerGeneration;
    const int started = *generation;
    const Engine::Ref<LootboxPresenter> self(this);
    _serverTimeInformer->WaitInitialize([self, generation, started] {
        LootboxPresenter* live = self.Get();
        // The callback may come after the slot was destroyed, cleared or moved on to another
        // state. The null test has to stand first, since the state test goes through the object.
        if (!live || *generation != started || !live->IsAcquiring()) {
            return;
        }
        live->_timerPresenter->Run(live->RemainingNow());
    });
}

// Runs on each timer change. The price follows the remaining time: a cost of 1 is still shown as a
// price, while 0 switches to the free caption. A change that arrives after the slot was emptied is
// dropped, as there is no chest to price.
void LootboxPresenter::TimeChangedHandler(TimeSpan remaining) {
    if (IsEmpty()) {
        return;
    }
    _remainTimePresenter->UpdateRemainTime(remaining);
    const std::int32_t cost = _model->GetCost(remaining);
    if (cost < 1) {
        _view->SetFreeCost();
    } else {
        _view->SetCost(cost);
    }
}

// Only the model is told. The view changes when the chest's state does, through
// ChestStateChangedHandler, so that an unlock from elsewhere looks the same.
void LootboxPresenter::UnlockOnTimerEnd() {
    _model->Unlock();
}

// Handles an update of the server clock: the running countdown was worked out from the earlier
// time, so it is started again from the new remainder. Chests in other states have no countdown to
// correct.
void LootboxPresenter::RestartAcquiring() {
    if ((_isInitialized || !IsEmpty()) && IsAcquiring()) {
        _timerPresenter->Run(RemainingNow());
    }
}

// Called once for each key that lands. The text jumps to the new count at once, while the bar
// glides there, and the look is tested only when the glide ends.
void LootboxPresenter::UpdateKeyCount() {
    ++_currentKeys;
    const std::int32_t need = _model->GetCycleNeedKeyCount();
    _view->UpdateKeysText(_currentKeys, need);
    // The tween finishes later, when this presenter may be gone, so the callback holds a Ref and
    // looks it up instead of capturing the bare pointer.
    _view->KeyFillBarAmount(need != 0 ? static_cast<float>(_currentKeys) / static_cast<float>(need) : 0.0F, true,
                            [self = Engine::Ref<LootboxPresenter>(this)] {
                                if (LootboxPresenter* live = self.Get()) {
                                    live->CheckState();
                                }
                            });
}

// Moves the slot from the assembling look to the ready one when the shown keys suffice. The state
// test also stops a late callback on a cleared slot, where SetNotAcquiredView would read a chest
// that is not there.
void LootboxPresenter::CheckState() {
    if (_model->KeysIsCollected(_currentKeys) && IsNotAcquiring()) {
        SetNotAcquiredView();
    }
}

// Shows the unlock time once and starts no timer, because the countdown begins only with the
// Acquired state.
void LootboxPresenter::SetNotAcquiredView() {
    _view->NotAcquired();
    _remainTimePresenter->UpdateRemainTime(RemainingNow());
}

void LootboxPresenter::ClickHandler() {
    if (IsEmpty()) {
        return;
    }
    // A copy of the shared pointer, not a reference into the model: should a window called below
    // lead to the slot being cleared, the chest still lives until this method ends.
    const ChestPtr chest = _model->GetData();
    switch (chest->GetState()) {
    case ChestState::NotAcquired:
        _lootboxInfoWindowPresenter->OpenWindow(chest);
        break;
    case ChestState::Acquired:
        _view->ResearchingLootboxClicked();
        _lootboxInfoWindowPresenter->OpenWindow(chest);
        break;
    case ChestState::Unlocked:
        _view->UnlockedLootboxClicked();
        _lootboxHarvestWindowPresenter->Harvest(chest, DataContainers::ChestType::Common);
        break;
    case ChestState::NotAssembled:
        _onNotAssembledClicked.Invoke();
        _view->NotAssembledLootboxClicked();
        break;
    case ChestState::Harvested:
    default:
        // Nothing to do with it, as with a state the client does not know (logged when it came).
        break;
    }
}

void LootboxPresenter::ShowPointer() {
    _view->ShowPointer();
}

void LootboxPresenter::PlayBounceAnimation() {
    _view->PlayBounceAnimation();
}

// Limited to the two states in which a tap opens the info window. An empty slot fails both tests,
// so the window is not given a null chest. The window is opened first because the pointer is shown
// on it.
void LootboxPresenter::OpenInfoWindowWithTip() {
    if (!IsNotAcquiring() && !IsAcquiring()) {
        return;
    }
    _lootboxInfoWindowPresenter->OpenWindow(_model->GetData());
    _lootboxInfoWindowPresenter->ShowPointer();
}

// Converts to the interface pointers and keeps the order, which matters: a position in this list
// is the slot number that ChestIndex refers to.
void LootboxPanelView::SetChestPresenterList(std::vector<LootboxPresenter*> presenters) {
    _chestPresenterInterfaceList.assign(presenters.begin(), presenters.end());
}

std::int32_t LootboxPanelView::GetChestIndex(const ILootboxPresenter& lootboxPresenter) const {
    const std::string guid = lootboxPresenter.GUID();
    for (std::size_t i = 0; i < _chestPresenterInterfaceList.size(); ++i) {
        if (_chestPresenterInterfaceList[i] && _chestPresenterInterfaceList[i]->GUID() == guid) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// Walks the slots in order, so the lowest matching position wins. Null entries are passed over
// before the test, which lets the predicates take a reference.
ILootboxPresenter* LootboxPanelPresenter::FindFirst(const std::function<bool(const ILootboxPresenter&)>& match) const {
    if (!_lootboxPanelView) {
        return nullptr;
    }
    for (ILootboxPresenter* slot : _lootboxPanelView->GetChestPresenterList()) {
        if (slot && match(*slot)) {
            return slot;
        }
    }
    return nullptr;
}

ILootboxPresenter* LootboxPanelPresenter::FindEmptyChestPresenter() {
    return FindFirst([](const ILootboxPresenter& slot) { return slot.IsEmpty(); });
}

// An empty slot reports an empty GUID, so searching for an empty string finds the first empty
// slot, not nothing.
ILootboxPresenter* LootboxPanelPresenter::FindChestPresenter(const std::string& chestGuid) {
    return FindFirst([&chestGuid](const ILootboxPresenter& slot) { return slot.GUID() == chestGuid; });
}

ILootboxPresenter* LootboxPanelPresenter::FindOpenedChest() {
    return FindFirst([](const ILootboxPresenter& slot) { return slot.IsOpened(); });
}

ILootboxPresenter* LootboxPanelPresenter::FindAcquiringChest() {
    return FindFirst([](const ILootboxPresenter& slot) { return slot.IsAcquiring(); });
}

ILootboxPresenter* LootboxPanelPresenter::FindNotAcquiringChest() {
    return FindFirst([](const ILootboxPresenter& slot) { return slot.IsNotAcquiring(); });
}

ILootboxPresenter* LootboxPanelPresenter::GetTome(std::int32_t i) {
    if (!_lootboxPanelView) {
        return nullptr;
    }
    const auto& slots = _lootboxPanelView->GetChestPresenterList();
    if (i < 0 || static_cast<std::size_t>(i) >= slots.size()) {
        return nullptr;
    }
    // Checked again: an index past the list must never read beyond it.
    return slots.at(static_cast<std::size_t>(i));
}

// The chest's own index chooses the slot, not its place in the profile's list. With four slots,
// index 4 finds none: the chest is logged and left out, and the other slots stay as they are.
void LootboxPanelPresenter::SetChestData(bool isNew, ChestPtr chestModel) {
    if (!chestModel) {
        return;
    }
    ILootboxPresenter* slot = GetTome(chestModel->ChestIndex);
    if (!slot) {
        KLogger::LogError("LootboxPanelPresenter: chest " + chestModel->GUID + " has index " +
                          std::to_string(chestModel->ChestIndex) + ", outside the chest slots");
        return;
    }
    slot->SetData(isNew, std::move(chestModel));
}

std::int32_t LootboxPanelPresenter::GetTomeIndex(const ILootboxPresenter& tomePresenter) {
    return _lootboxPanelView ? _lootboxPanelView->GetChestIndex(tomePresenter) : -1;
}

void LootboxManagerPresenter::Construct(ILootboxPanelPresenter& panel, ILootboxManagerModel& manager,
                                        ILootboxKeyAnimationPresenter& keyAnimation) {
    _lootboxPanelPresenter = &panel;
    _lootboxManagerModel = &manager;
    _lootboxKeyAnimationPresenter = &keyAnimation;
    _managerHeld = Held(manager);
    manager.OnLootboxAdded().Subscribe({this, &LootboxManagerPresenter::LootboxAdded});
    manager.OnLootboxRemoved().Subscribe({this, &LootboxManagerPresenter::LootboxRemoved});
    manager.OnLootboxCollectionCleared().Subscribe({this, &LootboxManagerPresenter::CollectionCleared});
    manager.OnSpendKeys().Subscribe({this, &LootboxManagerPresenter::SpendKeys});
}

void LootboxManagerPresenter::OnDestroy() {
    if (ILootboxManagerModel* manager = _lootboxManagerModel; manager && _managerHeld.Alive()) {
        manager->OnLootboxAdded().Unsubscribe({this, &LootboxManagerPresenter::LootboxAdded});
        manager->OnLootboxRemoved().Unsubscribe({this, &LootboxManagerPresenter::LootboxRemoved});
        manager->OnLootboxCollectionCleared().Unsubscribe({this, &LootboxManagerPresenter::CollectionCleared});
        manager->OnSpendKeys().Unsubscribe({this, &LootboxManagerPresenter::SpendKeys});
    }
}

// Fills with isNew false, so chests appear with their real key counts and without the show
// animation. Slots that no chest in the list points to are not cleared here. The guard makes a
// call before Construct do nothing.
void LootboxManagerPresenter::InitializeLootboxList() {
    if (!_lootboxManagerModel || !_lootboxPanelPresenter) {
        return;
    }
    // A copy: filling a slot must not disturb the walk.
    const std::vector<ChestPtr> chests = _lootboxManagerModel->GetChestList();
    for (const ChestPtr& chest : chests) {
        _lootboxPanelPresenter->SetChestData(false, chest);
    }
}

void LootboxManagerPresenter::LootboxAdded(ChestPtr chest) {
    // As a new chest it starts with no keys shown; each call of UpdateKeyCount then adds one.
    _lootboxPanelPresenter->SetChestData(true, chest);
}

void LootboxManagerPresenter::LootboxRemoved(ChestPtr chest) {
    if (!chest) {
        return;
    }
    // Looked up by GUID and not by index, so a slot that already holds a different chest is not
    // emptied by mistake.
    if (ILootboxPresenter* slot = _lootboxPanelPresenter->FindChestPresenter(chest->GUID)) {
        slot->Clear();
    }
}

void LootboxManagerPresenter::SpendKeys(std::vector<std::int32_t> keys) {
    _lootboxKeyAnimationPresenter->Play(std::move(keys));
}

} // namespace VT::MainMenu::Lootbox
