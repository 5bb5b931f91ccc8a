/*
 * Shows one slot chest and turns its state into a view: a start button, a running countdown with a
 * gem price, or a move on to the opening window. OpenWindow stores the chest in an observable;
 * ChestChanged then attaches StateChanged to it, and StateChanged starts the coroutine that fills
 * the texts and shows a button once the server clock is known. Button presses go through
 * ChestHarvestButtons to the lootbox manager, and the results come back as its acquired event or
 * as a change of the chest's state. Construct has to run before Start and before a chest is
 * opened, since the handlers use the pointers it stores. The private HideWindow is the common way
 * out: it stops the coroutines, resets the buttons and, if asked, lets the chest go.
 */
#include "menu/chests/ChestInfoWindow.h"

#include "app/Application.h"
#include "app/DialogWindowSystem.h"
#include "app/Matchmaking.h"
#include "app/StartupGates.h"
#include "app/Telemetry.h"
#include "backend/push/ServerTimeInformer.h"
#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/localization/TimeHelper.h"
#include "data/meta/ChestServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/chests/ChestHarvestWindow.h"
#include "menu/chests/LootboxRewards.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/TutorialSystemAccess.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shop/purchase/LowCurrency.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/ChestModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/SimpleProfileOperations.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace VT::MainMenu::Lootbox {

using DataContainers::ChestState;

namespace {

// When the format cannot be filled, the raw format is shown rather than an empty label.
std::string Fill(const std::string& format, const std::string& value) {
    return TryFormatValues(format, value).value_or(format);
}

// A missing environment or telemetry counts as no connection, so a press made that early waits
// instead of failing.
bool InfoConnectionFine() {
    EnvironmentSingleton* environment = EnvironmentSingleton::InstanceObservation().Value();
    return environment && environment->Telemetry() && environment->Telemetry()->IsConnectionFine();
}

} // namespace

void ChestHarvestButtons::interactable(bool value) {
    for (Engine::Button* button : {_acquireButton.Get(), _unlockButton.Get()}) {
        if (button) {
            button->setInteractable(value);
        }
    }
}

void ChestHarvestButtons::Show(bool acquire, bool unlock) {
    if (Engine::Button* button = _acquireButton.Get()) {
        button->gameObject().SetActive(acquire);
    }
    if (Engine::Button* button = _unlockButton.Get()) {
        button->gameObject().SetActive(unlock);
    }
}

// Stopping the wait matters on close: otherwise the connection coming back would raise
// OnAcquirePressed for a window that is already hidden.
void ChestHarvestButtons::ResetButtons() {
    interactable(true);
    StopCoroutine(_acquireWait);
    _acquireWait = {};
}

// The handle is kept so that ResetButtons can cancel the wait.
void ChestHarvestButtons::AcquireClicked() {
    _acquireWait = StartCoroutine(WaitConnectionThenAcquire());
}

// Holds the press back until the connection is fine, then passes it on. The button is off
// meanwhile, so further taps do not start more waits.
Engine::Task<> ChestHarvestButtons::WaitConnectionThenAcquire() {
    if (Engine::Button* button = _acquireButton.Get()) {
        button->setInteractable(false);
    }
    Engine::WaitUntil online([] { return InfoConnectionFine(); });
    co_await online;
    // Switched on before the event, not after: AcquirePressed turns both buttons off while its
    // request runs, and a later switch here would undo that.
    if (Engine::Button* button = _acquireButton.Get()) {
        button->setInteractable(true);
    }
    OnAcquirePressed.Invoke();
}

// Example: a base of 100, a percentage of 0.25 and a count of 5 give a deviation of 25, so the
// range runs from 100 - 25 - 5 = 70 to 100 + 25 + 5 = 130. With a percentage of 1 the text is just
// 100, and the count is ignored.
std::string SoftCurrencyRangeText(const DataContainers::ChestServerData& record, std::int32_t level,
                                  const std::string& rangeFormat, const std::string& amountFormat) {
    std::int32_t base = 0;
    if (record.SoftCurrencyAmountPerLevel && !record.SoftCurrencyAmountPerLevel->empty()) {
        const auto& amounts = *record.SoftCurrencyAmountPerLevel;
        const auto last = static_cast<std::int32_t>(amounts.size()) - 1;
        // Levels outside the table take its nearest end: with three amounts, level 7 reads index 2
        // and level -1 reads index 0. A missing or empty table leaves the base at 0.
        base = amounts[static_cast<std::size_t>(std::clamp(level, 0, last))];
    }
    const float percentage = record.SoftCurrencyAmountDeviationPercentage;
    if (std::fabs(percentage - 1.0F) < std::numeric_limits<float>::epsilon()) {
        return Fill(amountFormat, std::to_string(base));
    }
    // The cast drops the fraction: 0.25 of 10 is 2.5 and counts as 2. A negative percentage, like
    // a negative count below, adds no spread.
    const std::int32_t deviation =
        percentage > 0.0F ? static_cast<std::int32_t>(percentage * static_cast<float>(base)) : 0;
    const std::int32_t count = std::max(record.SoftCurrencyAmountDeviationCount, 0);
    return TryFormatValues(rangeFormat, base - deviation - count, base + deviation + count).value_or(rangeFormat);
}

// Subscribes to the manager and the buttons here, while the server clock's event is taken up in
// Start. OnDestroy undoes all of these.
void ChestInfoWindow::Construct(ILootboxManagerModel& manager, IServerTimeInformer& serverTime,
                                IPlayerClientDataAdapter& profile, IExactLootboxRewardsPresenter* exactRewards,
                                Shop::ILowCurrencyPresenter* lowCurrency, ITutorialSystemAccess* tutorial) {
    _tutorial = tutorial;
    // The interface pointer alone cannot tell whether its object still lives. This second
    // reference can, and UnlockPressed checks it before using the pointer. A tutorial that is not
    // an Engine::Object is therefore treated as absent.
    _tutorialObject = dynamic_cast<Engine::Object*>(tutorial);
    _lootboxManagerModel = &manager;
    _serverTimeInformer = &serverTime;
    _profile = &profile;
    _exactRewards = exactRewards;
    _lowCurrency = lowCurrency;
    // Lets OnDestroy find out whether the manager and the clock are still there before it
    // unsubscribes through the raw pointers.
    _managerHeld = Held(manager);
    _clockHeld = Held(serverTime);
    manager.OnLootboxAcquired().Subscribe({this, &ChestInfoWindow::LootboxAcquired});
    if (ChestHarvestButtons* buttons = _buttons.Get()) {
        buttons->OnAcquirePressed.Subscribe({this, &ChestInfoWindow::AcquirePressed});
        buttons->OnUnlockPressed.Subscribe({this, &ChestInfoWindow::UnlockPressed});
    }
}

// The first window stays the instance. A duplicate is logged but still finishes its own set-up.
void ChestInfoWindow::Awake() {
    if (_instance->Get() && _instance->Get() != this) {
        KLogger::LogError("Duplicate instance of ChestInfoWindow singleton!");
    } else {
        _instance = this;
    }
    _animator = gameObject().GetComponent<Shell::IWindowAnimator>();
    _animatorObject = dynamic_cast<Engine::Object*>(_animator);
    // This subscription is what makes a chest set by OpenWindow reach the view.
    _chestObservation.SubscribeOnChanged({this, &ChestInfoWindow::ChestChanged});
}

void ChestInfoWindow::Start() {
    if (_serverTimeInformer) {
        _serverTimeInformer->OnServerTimeUpdated().Subscribe({this, &ChestInfoWindow::ServerTimeUpdated});
    }
    const ApplicationSingleton* application = ApplicationSingleton::Instance();
    _matchmaking = application ? application->Matchmaking() : nullptr;
    if (VT::Matchmaking* matchmaking = _matchmaking.Get()) {
        matchmaking->StateObservation().Subscribe({this, &ChestInfoWindow::MatchmakingStateChanged});
        // Covers a state reached before this window subscribed, with the current state passed as
        // both old and new.
        MatchmakingStateChanged(matchmaking, matchmaking->State(), matchmaking->State());
    }
}

void ChestInfoWindow::MatchmakingStateChanged(VT::Matchmaking*, MatchmakingState, MatchmakingState newState) {
    if (newState == MatchmakingState::Placing) {
        MatchmakingPlacing();
    }
}

void ChestInfoWindow::OnDestroy() {
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
    // Cleared while ChestChanged is still subscribed, because ChestChanged is what detaches
    // StateChanged from the chest. In the opposite order the chest would keep a handler to a
    // destroyed window.
    _chestObservation.Value(nullptr);
    _chestObservation.UnsubscribeOnChanged({this, &ChestInfoWindow::ChestChanged});
    if (ChestHarvestButtons* buttons = _buttons.Get()) {
        buttons->OnAcquirePressed.Unsubscribe({this, &ChestInfoWindow::AcquirePressed});
        buttons->OnUnlockPressed.Unsubscribe({this, &ChestInfoWindow::UnlockPressed});
    }
    if (_serverTimeInformer && _clockHeld.Alive()) {
        _serverTimeInformer->OnServerTimeUpdated().Unsubscribe({this, &ChestInfoWindow::ServerTimeUpdated});
    }
    if (_lootboxManagerModel && _managerHeld.Alive()) {
        _lootboxManagerModel->OnLootboxAcquired().Unsubscribe({this, &ChestInfoWindow::LootboxAcquired});
    }
    if (VT::Matchmaking* matchmaking = _matchmaking.Get()) {
        matchmaking->StateObservation().Unsubscribe({this, &ChestInfoWindow::MatchmakingStateChanged});
    }
    _matchmaking = nullptr;
}

// The chest is set before the content is activated and the animator runs. The open flag comes
// last, and until then ServerTimeUpdated ignores clock updates.
void ChestInfoWindow::OpenWindow(ChestPtr chest) {
    _chestObservation.Value(std::move(chest));
    if (Engine::GameObject* content = _content.Get()) {
        content->SetActive(true);
    }
    if (Shell::IWindowAnimator* animator = Animator()) {
        animator->ShowWindow();
    }
    _isInitialized = true;
}

// Lets the old chest go before taking the new one, so that StateChanged hears from one chest at a
// time. A null new chest only detaches; the texts and the picture stay as they were.
void ChestInfoWindow::ChestChanged(ChestPtr oldChest, ChestPtr newChest) {
    if (oldChest) {
        oldChest->State().OnChanged() -= {this, &ChestInfoWindow::StateChanged};
        _chestServerData.reset();
    }
    if (_stateChest == oldChest) {
        _stateChest.reset();
    }
    if (!newChest) {
        return;
    }
    // The object's name tells the two uses apart: a chest already unlocking, which can be boosted,
    // and one merely being looked at.
    gameObject().setName(newChest->GetState() == ChestState::Acquired ? "ChestconfirmtoboostWindow"
                                                                      : "ChestInfoWindow");
    _chestServerData = RegistryData::GetDataById<DataContainers::ChestServerData>(newChest->Id);
    _stateChest = newChest;
    // From here the view follows the chest's state: StateChanged deals with the buttons and the
    // time texts, and FillView below sets the picture, the names and the gold.
    newChest->State().OnChanged() += {this, &ChestInfoWindow::StateChanged};
    newChest->State().Flush({this, &ChestInfoWindow::StateChanged});
    FillView(*newChest);
}

// Without a server record the gold label is hidden, and the picture and title are left untouched.
void ChestInfoWindow::FillView(const Models::ChestModel& chest) {
    if (_chestServerData) {
        if (Engine::Image* image = _chestImage.Get()) {
            image->setSprite(_chestServerData->Sprite);
        }
        if (Engine::Text* title = _chestTitle.Get()) {
            title->setText(Localization::GetText(_chestServerData->FriendlyName));
        }
    }
    if (Engine::Text* league = _chestLeague.Get()) {
        league->setText(chest.GetChestName());
    }
    if (Engine::Text* gold = _softCurrencyAmountRangeLabel.Get()) {
        const bool shown = _chestServerData && _chestServerData->CanContainSoftCurrency;
        gold->gameObject().SetActive(shown);
        if (shown) {
            gold->setText(SoftCurrencyRangeText(*_chestServerData, chest.Level, _softCurrencyAmountRangeFormat,
                                                _softCurrencyAmountFormat));
        }
    }
    if (_exactRewards) {
        _exactRewards->SetData(_chestObservation.Value());
    }
}

// Buttons are hidden first and come back from the coroutines once the server time is known, so no
// offer is shown with an unknown price or duration. States not listed here leave the window
// without a button.
void ChestInfoWindow::StateChanged(ChestState, ChestState newState) {
    if (ChestHarvestButtons* buttons = _buttons.Get()) {
        buttons->HideAllButtons();
    }
    switch (newState) {
    case ChestState::Unlocked:
        SetLoading(false);
        UnlockCompleted();
        break;
    case ChestState::Acquired:
        _onTomeResearchingEvent.Invoke();
        RestartCountdown();
        break;
    case ChestState::NotAcquired:
        // An earlier run may still be waiting for the clock; stopped here, it cannot fill the view
        // a second time.
        StopCoroutine(_notAcquired);
        _notAcquired = StartCoroutine(NotAcquiredView());
        break;
    default:
        break;
    }
}

// Chooses the offer for a chest that is not unlocking yet: a gem price if another chest already
// holds the unlocking place, otherwise the start button with the full wait. The choice mirrors the
// guards in AcquirePressed and UnlockPressed, which refuse the press that does not fit.
Engine::Task<> ChestInfoWindow::NotAcquiredView() {
    SetLoading(true);
    Engine::WaitUntil timeKnown([this] { return _serverTimeInformer->IsInitialized(); });
    co_await timeKnown;
    // Read after the wait, because the chest may have been cleared in the meantime.
    const ChestPtr chest = _chestObservation.Value();
    if (!chest) {
        co_return;
    }
    const TimeSpan remaining = chest->RemainChestUnlockDuration(_serverTimeInformer->Now());
    SetLoading(false);
    ChestHarvestButtons* buttons = _buttons.Get();
    if (_lootboxManagerModel->CheckLootboxOpen()) {
        ShowCost(remaining);
        if (Engine::Text* info = _textInfo.Get()) {
            info->setText(Localization::GetText(_anotherTomeIsOpeningTextInfoFormat));
        }
        if (buttons) {
            buttons->ShowUnlockButton();
        }
    } else {
        if (Engine::Text* info = _textInfo.Get()) {
            info->setText(Fill(Localization::GetText(_notAcquiredTextInfoFormat),
                               TimeHelper::FormatDuration(remaining, false, false)));
        }
        if (buttons) {
            buttons->ShowAcquireButton();
        }
    }
}

// Serves both a chest entering Acquired and a clock update. The old run is stopped first, so two
// countdowns do not write to the same labels.
void ChestInfoWindow::RestartCountdown() {
    StopCoroutine(_countdown);
    _countdown = {};
    if (_chestObservation.Value()) {
        _countdown = StartCoroutine(Countdown());
    }
}

// Shows price and time once a second until nothing remains. With 2.5 seconds left it shows 2.5,
// 1.5 and 0.5 and ends at -0.5, after three waits. If nothing remains at the start, the loop is
// skipped.
Engine::Task<> ChestInfoWindow::Countdown() {
    SetLoading(true);
    Engine::WaitUntil timeKnown([this] { return _serverTimeInformer->IsInitialized(); });
    co_await timeKnown;
    ChestPtr chest = _chestObservation.Value();
    if (!chest) {
        co_return;
    }
    TimeSpan remaining = chest->RemainChestUnlockDuration(_serverTimeInformer->Now());
    SetLoading(false);
    if (ChestHarvestButtons* buttons = _buttons.Get()) {
        buttons->ShowUnlockButton();
    }
    // Counted down here, not read again: a resync restarts the countdown.
    while (remaining > TimeSpan::Zero()) {
        ShowCost(remaining);
        if (Engine::Text* info = _textInfo.Get()) {
            info->setText(Fill(Localization::GetText(_unlockingTextInfoFormat),
                               TimeHelper::FormatDuration(remaining, false, false)));
        }
        co_await Engine::WaitForSeconds(1.0);
        remaining = remaining - TimeSpan::FromSeconds(1);
    }
    SetLoading(true);
    // In the hard tutorial UnlockCompleted does not open the chest, so the countdown does it here.
    // HideWindow stops this coroutine too and clears the observed chest, which is why it comes
    // last and the chest is held in a local pointer.
    if (_profile->HardTutorialIsActive()) {
        if (ChestHarvestWindow* window = ChestHarvestWindow::Instance()) {
            window->Harvest(chest, DataContainers::ChestType::Common);
        }
        HideWindow(true, true);
    }
    // Otherwise the slot's own countdown unlocks the chest, and the state change opens it.
}

void ChestInfoWindow::ShowCost(TimeSpan remaining) {
    const ChestPtr& chest = _chestObservation.Value();
    // Until the profile holder exists the price is not known: a high placeholder, never a free open.
    const std::int32_t cost = chest && Profile::Instance() ? chest->RemainChestUnlockCost(remaining) : 99;
    Engine::Text* costText = _unlockButtonCostText.Get();
    Engine::Text* unlockText = _unlockButtonText.Get();
    Engine::Text* freeText = _unlockButtonFreeText.Get();
    // A price below 1 swaps the price and the button caption for the free label. The branch below
    // sets all three back, so the window can go from a paid chest to a free one and back.
    if (cost < 1) {
        if (costText) {
            costText->setText({});
        }
        if (unlockText) {
            unlockText->gameObject().SetActive(false);
        }
        if (freeText) {
            freeText->gameObject().SetActive(true);
        }
        return;
    }
    if (costText) {
        costText->setText(TryFormatValues(_unlockButtonCostTextFormat, cost).value_or(std::to_string(cost)));
    }
    if (unlockText) {
        unlockText->gameObject().SetActive(true);
    }
    if (freeText) {
        freeText->gameObject().SetActive(false);
    }
}

// Tells a boosted chest by its unused time: with a full duration of 3 hours and an unlock after 1
// hour, 2 hours are left and the boost hook fires. After the full 3 hours nothing is left and it
// stays silent.
void ChestInfoWindow::UnlockCompleted() {
    const ChestPtr chest = _chestObservation.Value();
    if (!chest) {
        return;
    }
    const TimeSpan used = chest->UnlockedAt - chest->AcquiredAt;
    if ((chest->FullChestUnlockDuration() - used) > TimeSpan::Zero()) {
        _onTomeResearchBoostStartEvent.Invoke();
    }
    // Countdown and UnlockPressed open the chest themselves during the hard tutorial; going on
    // here would ask for the same opening twice.
    if (_profile->HardTutorialIsActive()) {
        return;
    }
    if (ChestHarvestWindow* window = ChestHarvestWindow::Instance()) {
        window->Harvest(chest, DataContainers::ChestType::Common);
    }
    HideWindow(true, true);
}

void ChestInfoWindow::AcquirePressed() {
    const ChestPtr chest = _chestObservation.Value();
    // One chest unlocks at a time.
    if (!chest || _lootboxManagerModel->CheckLootboxOpen()) {
        return;
    }
    // Both buttons stay off while the request runs. LootboxAcquired or any completed hide switches
    // them on again.
    if (ChestHarvestButtons* buttons = _buttons.Get()) {
        buttons->interactable(false);
    }
    _lootboxManagerModel->LootboxAcquire(chest);
    _onTomeResearchStartEvent.Invoke();
}

// Whichever chest started unlocking, the window's offer no longer holds: it closes.
void ChestInfoWindow::LootboxAcquired(ChestPtr) {
    // Forced, so it closes even when CanHideWindow is false. The chest is cleared only after the
    // hide, so handlers of _onHidden can still read it here; a hide with clearChest set empties it
    // first.
    HideWindow(false, true);
    _chestObservation.Value(nullptr);
    if (ChestHarvestButtons* buttons = _buttons.Get()) {
        buttons->interactable(true);
    }
}

// Opening for gems is accepted only while some chest is unlocking, be it this one or another;
// before that the start button is the way.
void ChestInfoWindow::UnlockPressed() {
    const ChestPtr chest = _chestObservation.Value();
    if (!chest || !_lootboxManagerModel->CheckLootboxOpen()) {
        return;
    }
    if (ChestHarvestButtons* buttons = _buttons.Get()) {
        buttons->interactable(false);
    }
    // The callback holds a checked reference instead of this, since the window may be destroyed
    // before the answer arrives.
    const Engine::Ref<ChestInfoWindow> self(this);
    auto notEnough = [self](std::int32_t missing) {
        if (ChestInfoWindow* live = self.Get()) {
            live->NotEnoughGems(missing);
        }
    };
    const bool hardTutorial = _profile->HardTutorialIsActive();
    // The tutorial's held requests give way to the opening.
    if (ITutorialSystemAccess* tutorial = _tutorialObject.Get() ? _tutorial : nullptr; hardTutorial && tutorial) {
        tutorial->ClearRequests();
    }
    // In normal play the success is not handled here: the chest's change to Unlocked leads to
    // UnlockCompleted, which opens it. The hard tutorial skips that path, so the opening is
    // started right below.
    _lootboxManagerModel->LootboxUnlock(chest, notEnough, true);
    if (hardTutorial) {
        if (ChestHarvestWindow* window = ChestHarvestWindow::Instance()) {
            window->Harvest(chest, DataContainers::ChestType::Common);
        }
        HideWindow(true, true);
    }
}

// The window stays open with its buttons usable again, so the player can retry. The toast appears
// with or without a store; the store's notice is given a callback that closes this window,
// provided it still exists.
void ChestInfoWindow::NotEnoughGems(std::int32_t missing) {
    if (ChestHarvestButtons* buttons = _buttons.Get()) {
        buttons->interactable(true);
    }
    if (Shell::WarningWindow* warning = Shell::WarningWindow::Instance()) {
        warning->ShowWarning(Engine::Vector3{},
                             Fill(Localization::GetText("UI_SHOP_NOTIFY_TXT_NOGEMS_COUNT"), std::to_string(missing)),
                             Shell::WarningWindow::WarningType::MESSAGE, "ChestInfoWindow", nullptr, nullptr,
                             Shell::WarningWindow::WarningIcon::NONE, Shell::WarningWindow::WatningFont::Novarese);
    }
    if (_lowCurrency) {
        const Engine::Ref<ChestInfoWindow> self(this);
        _lowCurrency->ShowGemNotification(missing, "ChestInfoWindow", [self] {
            if (ChestInfoWindow* live = self.Get()) {
                live->HideWindow(true, true);
            }
        });
    }
}

// Only an open window with an unlocking chest has a countdown to correct. The countdown subtracts
// its own seconds, so restarting it is how a new server time gets in.
void ChestInfoWindow::ServerTimeUpdated() {
    const ChestPtr& chest = _chestObservation.Value();
    if (_isInitialized && chest && chest->GetState() == ChestState::Acquired) {
        RestartCountdown();
    }
}

void ChestInfoWindow::StopTasks() {
    StopCoroutine(_countdown);
    StopCoroutine(_notAcquired);
    _countdown = {};
    _notAcquired = {};
}

// CanHideWindow holds back only unforced calls, such as the public HideWindow. The window's own
// steps, like moving on to the opening, pass forced and close regardless.
void ChestInfoWindow::HideWindow(bool clearChest, bool forced) {
    if (!forced && !CanHideWindow) {
        return;
    }
    if (Shell::IWindowAnimator* animator = Animator()) {
        animator->HideWindow();
    }
    if (Engine::GameObject* content = _content.Get()) {
        content->SetActive(false);
    }
    if (ChestHarvestButtons* buttons = _buttons.Get()) {
        buttons->ResetButtons();
    }
    // Stopped before the chest is cleared, so neither coroutine goes on writing to a hidden
    // window.
    StopTasks();
    if (clearChest) {
        _chestObservation.Value(nullptr);
    }
    _isInitialized = false;
    // Raised last, when the window already counts as closed and its tasks are stopped.
    _onHidden.Invoke();
}

// Gives the animator only while the object behind the interface pointer lives; callers treat null
// as having no animation.
Shell::IWindowAnimator* ChestInfoWindow::Animator() const {
    return _animatorObject.Get() ? _animator : nullptr;
}

void ChestInfoWindow::SetLoading(bool on) {
    if (Engine::GameObject* loading = _loading.Get()) {
        loading->SetActive(on);
    }
}

// Stays silent if the profile already has the notification set or the chest belongs to the
// tutorial. With no profile or no chest the matching check is passed over and the prompt may still
// appear.
void ChestInfoWindow::CheckNotification() {
    const ChestPtr& chest = _chestObservation.Value();
    const std::shared_ptr<ProfileModel> model = Profile::Current();
    if (model && model->TomeNotified) {
        return;
    }
    if (chest) {
        for (const char* tutorial : TutorialChests) {
            // Matches the number anywhere in the id, so a longer id that contains 400014 counts as
            // a tutorial chest too.
            if (chest->Id.find(tutorial) != std::string::npos) {
                return;
            }
        }
    }
    DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
    if (!dialogs) {
        return;
    }
    // Kept so that MatchmakingPlacing can close the prompt later.
    _tomeNotifiedWindow =
        dialogs->Builder()
            .SetType("PermissiontonotifyWindow")
            .SetCaption(Localization::GetText("ID_TECHWIN_TXT_TUTORPUSH_TITLE"))
            .SetContent(Localization::GetText("ID_TECHWIN_TXT_TUTORPUSH_INFO"))
            .SetButton(Localization::GetText("ID_TECHWIN_TXT_TUTORPUSH_NO"), DialogWindowButtonType::Red,
                       [](DialogWindow&) {
                           auto change = std::make_shared<Requests::PlayerChangeTomeNotification>();
                           change->NewValue = false;
                           change->Execute();
                       })
            .SetGlowingButton(Localization::GetText("ID_TECHWIN_TXT_TUTORPUSH_YES"), DialogWindowButtonType::Green,
                              [](DialogWindow&) {
                                  auto* request = Engine::Object::FindObjectOfType<PushNotificationRequest>();
                                  // Without the request object the yes is not recorded either, so
                                  // the profile does not claim a permission that was never asked
                                  // for.
                                  if (!request) {
                                      return;
                                  }
                                  auto change = std::make_shared<Requests::PlayerChangeTomeNotification>();
                                  change->NewValue = true;
                                  change->Execute();
                                  request->ShowNotificationRequest();
                              })
            .Show();
}

// The prompt may already have been answered and be gone, so it is closed only if it still exists;
// the reference is dropped either way.
void ChestInfoWindow::MatchmakingPlacing() {
    if (DialogWindow* dialog = _tomeNotifiedWindow.Get()) {
        dialog->ForceHideWindow();
    }
    _tomeNotifiedWindow = nullptr;
}

} // namespace VT::MainMenu::Lootbox
