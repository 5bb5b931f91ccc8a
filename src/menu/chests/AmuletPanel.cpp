/*
 * Runs the kill chest panel as three parts joined by events. The model listens to the current
 * profile, requests and charges for chests, and announces changes; the presenter turns these into
 * timer runs, amulet flights and looks; the view draws, and reports its start and the harvest
 * press. Model and presenter need Construct before other calls, and the presenter must be
 * subscribed before the view's Start, whose event causes the first fill and draw. Two amulet
 * counts exist: the model reads the profile's, while the presenter keeps the displayed one, which
 * can lag during a flight.
 */
#include "menu/chests/AmuletPanel.h"

#include "backend/push/ServerTimeInformer.h"
#include "core/util/KLogger.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/shell/widgets/TimeViews.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/ChestModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <utility>

namespace VT::MainMenu::Lootbox {

using DataContainers::ChestState;

// Keeps the four services as plain pointers without owning them. The holder is subscribed to
// before the current profile is looked up, so if no profile exists yet the error is logged but a
// later one is still picked up through CurrentProfileChanged.
void AmuletLootboxPanelModel::Construct(IPlayerClientDataAdapter& profile, IRegistryDataAdapter& registry,
                                        IServerTimeInformer& serverTime, ILootboxUnlocker& unlocker) {
    _playerClientDataAdapter = &profile;
    _registryDataAdapter = &registry;
    _serverTimeInformer = &serverTime;
    _lootboxUnlocker = &unlocker;
    if (Profile* holder = Profile::Instance()) {
        _holder = holder;
        holder->OnCurrentProfileChanged += {this, &AmuletLootboxPanelModel::CurrentProfileChanged};
    }
    Follow(Profile::Current());
    if (!_followed) {
        KLogger::LogError("AmuletLootboxPanelModel: there is no profile to follow");
    }
}

// Drops the old subscriptions first, so following again never leaves a handler on two profiles. A
// null profile leaves the model following nothing.
void AmuletLootboxPanelModel::Follow(std::shared_ptr<ProfileModel> profile) {
    Unfollow();
    // Held, so that the subscriptions can be removed from the same lists even after the profile is replaced.
    _followed = std::move(profile);
    if (!_followed) {
        return;
    }
    _followed->ChestsForKills().OnElementAdded() += {this, &AmuletLootboxPanelModel::ChestItemAdded};
    _followed->ChestsForKills().OnElementRemoved() += {this, &AmuletLootboxPanelModel::ChestItemRemoved};
    _followed->KillsForChest().OnChanged() += {this, &AmuletLootboxPanelModel::AmuletCountChangedHandler};
    // The first chest is adopted without raising an event; the panel learns of it when SceneLoaded
    // runs. With an empty list the field keeps its value, which is why CurrentProfileChanged
    // clears it beforehand.
    if (!_followed->ChestsForKills().Value().empty()) {
        _actualChestModel = _followed->ChestsForKills().Value().front();
    }
}

// Mirrors the three subscriptions made in Follow, so a handler added there has to be removed here
// too. A second call does nothing, because the pointer is reset.
void AmuletLootboxPanelModel::Unfollow() {
    if (_followed) {
        _followed->ChestsForKills().OnElementAdded() -= {this, &AmuletLootboxPanelModel::ChestItemAdded};
        _followed->ChestsForKills().OnElementRemoved() -= {this, &AmuletLootboxPanelModel::ChestItemRemoved};
        _followed->KillsForChest().OnChanged() -= {this, &AmuletLootboxPanelModel::AmuletCountChangedHandler};
        _followed.reset();
    }
}

// Runs when the holder announces another profile. The old profile in the first argument is not
// needed, since Unfollow works from the held pointer.
void AmuletLootboxPanelModel::CurrentProfileChanged(std::shared_ptr<ProfileModel>,
                                                    std::shared_ptr<ProfileModel> newProfile) {
    // The old profile's kill chest is no longer offered; the new one's first chest is.
    _actualChestModel.reset();
    Follow(std::move(newProfile));
    // A second replacement can arrive while the first announcement is still waiting. Stopping that
    // one leaves a single announcement, for the latest profile; a null profile gets none.
    StopCoroutine(_replaced);
    _replaced = {};
    if (_followed) {
        _replaced = StartCoroutine(AnnounceReplacement());
    }
}

Engine::Task<> AmuletLootboxPanelModel::AnnounceReplacement() {
    // The holder announces a new profile before it stores it, and the adapter reads the stored one.
    Engine::WaitUntil stored([this] { return Profile::Current() == _followed; });
    co_await stored;
    OnProfileReplaced.Invoke();
}

void AmuletLootboxPanelModel::OnDestroy() {
    // The holder may be gone before this object, so it is reached through the reference and
    // checked.
    if (Profile* holder = _holder.Get()) {
        holder->OnCurrentProfileChanged -= {this, &AmuletLootboxPanelModel::CurrentProfileChanged};
    }
    Unfollow();
}

// Offers the first chest if none is offered yet, then requests the chests missing up to
// RequestedChests. An empty list leads to two requests, one chest to one, and two or more to none.
void AmuletLootboxPanelModel::FlushData() {
    auto& list = _playerClientDataAdapter->AmuletLootboxList();
    // A copy, so that the loop stays valid if a listener called from ChestItemAdded changes the
    // list.
    const std::vector<ChestPtr> chests = list.Value();
    for (const ChestPtr& chest : chests) {
        ChestItemAdded(chest);
    }
    // The requests are applied later by the profile queue, so the list is the same at each count.
    for (std::int32_t sent = 0; sent < RequestedChests - static_cast<std::int32_t>(list.Value().size()); ++sent) {
        _playerClientDataAdapter->AddAmuletLootbox();
    }
}

// Takes the chest only when none is offered; further chests wait in the list until
// ChestItemRemoved picks the front one. The event is the same as for a removal, because listeners
// need to know just that the offered chest changed.
void AmuletLootboxPanelModel::ChestItemAdded(ChestPtr chest) {
    if (!_actualChestModel) {
        _actualChestModel = std::move(chest);
        OnLootboxRemoved.Invoke();
    }
}

// Every removal from the followed list is handled as a harvest, whichever chest it was: the next
// one is offered, a replacement is requested and the price is taken. With a need of 10 the kills
// change by -10.
void AmuletLootboxPanelModel::ChestItemRemoved(ChestPtr) {
    const auto& list = _playerClientDataAdapter->AmuletLootboxList().Value();
    _actualChestModel = list.empty() ? nullptr : list.front();
    // Raised after the next chest is chosen, so a listener that asks for the actual chest gets the
    // new one.
    OnLootboxRemoved.Invoke();
    _playerClientDataAdapter->AddAmuletLootbox();
    _playerClientDataAdapter->ChangeAllKills(-_registryDataAdapter->NeedAmuletCountForUnlock());
    // Comes last, after the spending was requested; the presenter answers by taking the same need
    // count off its displayed number.
    OnAmuletLootboxHarvested.Invoke();
}

// Finds the first chest in the Acquired state, the one counting down, and passes on its remaining
// time. An empty callback is ignored.
void AmuletLootboxPanelModel::GetDurationForUnlock(std::function<void(TimeSpan)> onResult) {
    const auto& list = _playerClientDataAdapter->AmuletLootboxList().Value();
    const auto found = std::find_if(list.begin(), list.end(),
                                    [](const ChestPtr& chest) { return chest->GetState() == ChestState::Acquired; });
    if (found == list.end() || !onResult) {
        return;
    }
    // The callback keeps its own chest pointer and does not capture the model, so it can run after
    // the list has changed.
    ChestPtr chest = *found;
    IServerTimeInformer* clock = _serverTimeInformer;
    // The time is read inside the callback, once the server clock is initialized, and not when the
    // request is made.
    clock->WaitInitialize(
        [chest, clock, onResult = std::move(onResult)] { onResult(chest->RemainChestUnlockDuration(clock->Now())); });
}

// Looks at the offered chest alone; another unlocked chest further down the list does not count.
bool AmuletLootboxPanelModel::LootboxIsReady() const {
    return _actualChestModel && _actualChestModel->GetState() == ChestState::Unlocked;
}

bool AmuletLootboxPanelModel::IsEnoughAmulet() {
    return GetAmuletCount() >= _registryDataAdapter->NeedAmuletCountForUnlock();
}

std::int32_t AmuletLootboxPanelModel::GetAmuletCount() {
    return _playerClientDataAdapter->AmuletCount().Value();
}

// Negative when there is a surplus: a need of 10 with 12 amulets gives -2. HarvestPressed asks for
// it only after IsEnoughAmulet has said no, so the number it sends is positive.
std::int32_t AmuletLootboxPanelModel::GetNeedAmuletCount() {
    return _registryDataAdapter->NeedAmuletCountForUnlock() - GetAmuletCount();
}

// Hands the list to the unlocker and counts the Unlocked chests when it calls back. The answer
// reaches the presenter as an event and not as a return value.
void AmuletLootboxPanelModel::UpdateUnlockedLootboxCount() {
    const Engine::Ref<AmuletLootboxPanelModel> self(this);
    // The callback may outlive this object, so it holds a reference and checks it instead of using
    // this.
    _lootboxUnlocker->UnlockProcess(_playerClientDataAdapter->AmuletLootboxList().Value(), [self] {
        AmuletLootboxPanelModel* live = self.Get();
        if (!live) {
            return;
        }
        // Read again here, since the list may have changed between the request and the callback.
        const auto& list = live->_playerClientDataAdapter->AmuletLootboxList().Value();
        const auto ready = std::count_if(
            list.begin(), list.end(), [](const ChestPtr& chest) { return chest->GetState() == ChestState::Unlocked; });
        live->OnUnlockedLootboxCountChanged.Invoke(static_cast<std::int32_t>(ready));
    });
}

// Passes on the signed difference, so going from 5 to 8 sends 3 and a spend sends a negative
// number.
void AmuletLootboxPanelModel::AmuletCountChangedHandler(std::int32_t oldCount, std::int32_t newCount) {
    OnAmuletAdded.Invoke(newCount - oldCount);
}

// Writes the count into both texts and moves the current bar. The callback runs only at the end of
// an animated change; without animation, or without a bar, it is never called, so such callers
// refresh the look themselves.
void AmuletLootboxPanelView::UpdateAmuletCount(std::int32_t count, bool isAnim, std::function<void()> onComplete) {
    const std::int32_t need = _registryDataAdapter ? _registryDataAdapter->NeedAmuletCountForUnlock() : 0;
    // Before the first Render no bar has been chosen, so the count decides; afterwards Render sets
    // it.
    if (!_processImage.Get()) {
        _processImage = count < need ? _processImage1.Get() : _processImage2.Get();
    }
    // Once the first chest is paid for, progress goes towards the second. With a need of 10, a
    // count of 7 shows "7 / 10", and 13 shows "3 / 10" with the bar at 0.3.
    const std::int32_t shown = count < need ? count : count - need;
    const std::string text = std::to_string(shown) + " / " + std::to_string(need);
    for (Engine::Text* progress : {_progressText1.Get(), _progressText2.Get()}) {
        if (progress) {
            progress->setText(text);
        }
    }
    Engine::Image* bar = _processImage.Get();
    auto* rect = bar ? bar->gameObject().GetComponent<Engine::RectTransform>() : nullptr;
    if (!rect) {
        return;
    }
    // The bar's width is its right anchor as a share of the parent, and a need of 0 gives an empty
    // bar instead of a division by zero.
    const Engine::Vector2 end{need != 0 ? static_cast<float>(shown) / static_cast<float>(need) : 0.0F, 1.0F};
    if (!isAnim) {
        rect->setAnchorMax(end);
        return;
    }
    auto tween = Engine::Tweens::AnchorMaxTo(*rect, end, 1.0F);
    // Ties the tween to this object, so that it does not run on after the object is destroyed.
    tween->SetLink(gameObject());
    if (onComplete) {
        tween->OnComplete(std::move(onComplete));
    }
}

// Draws one look from t, the chests covered by it, and a, whether the last of these still waits
// for amulets. Only five pairs are used, through the named methods in the header; t also indexes
// the name table, so it has to stay within 0 to 2.
void AmuletLootboxPanelView::Render(int t, bool a) {
    static constexpr const char* Names[3][2] = {
        {"AllCooldown", "AllCooldown"}, {"OneReady", "OneAssembling"}, {"AllReady", "OneReadySecondAssembling"}};
    _looks.emplace_back(Names[t][a ? 1 : 0]);
    // The chests that can be opened now. OneReadySecondAssembling passes 2 and true, giving 1;
    // OneAssembling passes 1 and true, giving 0, and so keeps the locked background and the chain.
    const int d = a ? t - 1 : t;
    // Later amulet updates go to the bar chosen here: the first while the first chest is being
    // paid for, otherwise the second.
    _processImage = a && t == 1 ? _processImage1.Get() : _processImage2.Get();
    const auto set = [](Engine::GameObject* object, bool on) {
        if (object) {
            object->SetActive(on);
        }
    };
    // Lets a missing image pass as a null object, which set ignores, so a panel may leave parts
    // unassigned.
    const auto setImage = [&set](Engine::Image* image, bool on) { set(image ? &image->gameObject() : nullptr, on); };
    set(_timerIcon.Get(), t == 0);
    if (Engine::Text* timer = _timerText.Get()) {
        timer->gameObject().SetActive(t == 0);
    }
    // Grey applies only while no chest is unlocked; a chest that merely lacks amulets is already
    // in full colour.
    const Engine::Color colour = t > 0 ? Engine::Color(1.0F, 1.0F, 1.0F, 1.0F) : _cooldownColor;
    for (Engine::Image* image : {_tomeImage.Get(), _chainImage.Get()}) {
        if (image) {
            image->setColor(colour);
        }
    }
    set(_background.Get(), d < 1);
    set(_backgroundUnlocked.Get(), d > 0);
    setImage(_chainImage.Get(), (t == 0 && !a) || (t == 1 && a));
    set(_unlockedText1.Get(), (d == 1 && !a) || d == 2);
    set(_notification.Get(), d == 2);
    const bool first = a && t == 1;
    setImage(_amuletIcon1.Get(), first);
    setImage(_processImage1.Get(), first);
    if (Engine::Text* text = _progressText1.Get()) {
        text->gameObject().SetActive(first);
    }
    set(_unlockedText2.Get(), d == 1 && t == 2 && a);
    const bool second = a && t == 2;
    setImage(_amuletIcon2.Get(), second);
    setImage(_processImage2.Get(), second);
    if (Engine::Text* text = _progressText2.Get()) {
        text->gameObject().SetActive(second);
    }
    set(_backgroundAlternate.Get(), second);
    // True for the three looks in which at least one chest can be opened.
    _shining.Invoke((t == 1 && !a) || t == 2);
}

void AmuletLootboxPanelView::SetRemainTime(TimeSpan remaining) {
    if (_remainTimePresenter) {
        _remainTimePresenter->UpdateRemainTime(remaining);
    }
}

// Connects the model, timer and view to this presenter. Each subscription here has its counterpart
// in OnDestroy, and the two lists have to change together.
void AmuletLootboxPanelPresenter::Construct(AmuletLootboxPanelModel& model, AmuletLootboxPanelView& view,
                                            ITimerPresenter& timer, IRegistryDataAdapter& registry,
                                            ILootboxHarvestWindowPresenter& harvestWindow,
                                            ILootboxKeyAnimationPresenter& amuletFlight) {
    _model = &model;
    _view = &view;
    _timerPresenter = &timer;
    _registryDataAdapter = &registry;
    _lootboxHarvestWindowPresenter = &harvestWindow;
    _lootboxKeyAnimationPresenter = &amuletFlight;
    model.OnLootboxRemoved.Subscribe({this, &AmuletLootboxPanelPresenter::LootboxChanged});
    model.OnUnlockedLootboxCountChanged.Subscribe({this, &AmuletLootboxPanelPresenter::UnlockedCountChanged});
    model.OnAmuletLootboxHarvested.Subscribe({this, &AmuletLootboxPanelPresenter::Harvested});
    model.OnAmuletAdded.Subscribe({this, &AmuletLootboxPanelPresenter::AmuletAdded});
    // Another player's profile is shown as afresh: its list topped up, its amulets without a flight.
    model.OnProfileReplaced.Subscribe({this, &AmuletLootboxPanelPresenter::SceneLoaded});
    timer.AddOnTimeChanged({this, &AmuletLootboxPanelPresenter::TimeChanged});
    timer.AddOnComplete({this, &AmuletLootboxPanelPresenter::TimerEnded});
    view.OnSceneLoaded.Subscribe({this, &AmuletLootboxPanelPresenter::SceneLoaded});
    view.OnHarvestButtonPress.Subscribe({this, &AmuletLootboxPanelPresenter::HarvestPressed});
}

void AmuletLootboxPanelPresenter::OnDestroy() {
    // The pointers are null if Construct never ran, in which case there is nothing to unsubscribe.
    if (_model) {
        _model->OnLootboxRemoved.Unsubscribe({this, &AmuletLootboxPanelPresenter::LootboxChanged});
        _model->OnUnlockedLootboxCountChanged.Unsubscribe({this, &AmuletLootboxPanelPresenter::UnlockedCountChanged});
        _model->OnAmuletLootboxHarvested.Unsubscribe({this, &AmuletLootboxPanelPresenter::Harvested});
        _model->OnAmuletAdded.Unsubscribe({this, &AmuletLootboxPanelPresenter::AmuletAdded});
        _model->OnProfileReplaced.Unsubscribe({this, &AmuletLootboxPanelPresenter::SceneLoaded});
    }
    if (_timerPresenter) {
        _timerPresenter->RemoveOnTimeChanged({this, &AmuletLootboxPanelPresenter::TimeChanged});
        _timerPresenter->RemoveOnComplete({this, &AmuletLootboxPanelPresenter::TimerEnded});
    }
    if (_view) {
        _view->OnSceneLoaded.Unsubscribe({this, &AmuletLootboxPanelPresenter::SceneLoaded});
        _view->OnHarvestButtonPress.Unsubscribe({this, &AmuletLootboxPanelPresenter::HarvestPressed});
    }
}

std::int32_t AmuletLootboxPanelPresenter::Need() const {
    return _registryDataAdapter->NeedAmuletCountForUnlock();
}

// Starts the countdown for the chest now unlocking. If no chest is in that state the callback is
// not called and the timer is left as it is.
void AmuletLootboxPanelPresenter::RunTimer() {
    const Engine::Ref<AmuletLootboxPanelPresenter> self(this);
    _model->GetDurationForUnlock([self](TimeSpan remaining) {
        if (AmuletLootboxPanelPresenter* live = self.Get()) {
            live->_timerPresenter->Run(remaining);
        }
    });
}

// Brings the whole panel up to date at the start and after a profile change. The displayed count
// is taken straight from the model, dropping any difference left by flights. CheckView draws with
// the unlocked count known so far; a later answer from the unlocker draws again.
void AmuletLootboxPanelPresenter::SceneLoaded() {
    _model->FlushData();
    RunTimer();
    _model->UpdateUnlockedLootboxCount();
    _amuletCount = _model->GetAmuletCount();
    _view->UpdateAmuletCount(_amuletCount, false, nullptr);
    CheckView();
}

void AmuletLootboxPanelPresenter::LootboxChanged() {
    RunTimer();
    _model->UpdateUnlockedLootboxCount();
}

void AmuletLootboxPanelPresenter::TimeChanged(TimeSpan remaining) {
    _view->SetRemainTime(remaining);
}

// One run covers one chest, so the end of a countdown both recounts the unlocked chests and looks
// for the next to time.
void AmuletLootboxPanelPresenter::TimerEnded() {
    _model->UpdateUnlockedLootboxCount();
    RunTimer();
}

void AmuletLootboxPanelPresenter::UnlockedCountChanged(std::int32_t count) {
    _unlockedLootboxCount = count;
    CheckView();
}

// Decides on the model's count and not the displayed one, so amulets still in flight already pay.
// Readiness comes first: a chest still locked reports that even if amulets are missing too. With 7
// of 10 amulets, a ready chest reports 3.
void AmuletLootboxPanelPresenter::HarvestPressed() {
    if (!_model->LootboxIsReady()) {
        _onAmuletIsNotReady.Invoke();
    } else if (_model->IsEnoughAmulet()) {
        _lootboxHarvestWindowPresenter->Harvest(_model->GetActualLootbox(), DataContainers::ChestType::Kill);
    } else {
        _onNeedMoreAmulet.Invoke(_model->GetNeedAmuletCount());
    }
}

// Starts the flight but leaves the displayed count alone; that rises by one with each
// UpdateKeyCount call.
void AmuletLootboxPanelPresenter::AmuletAdded(std::int32_t change) {
    _lootboxKeyAnimationPresenter->Play({change});
}

void AmuletLootboxPanelPresenter::UpdateKeyCount() {
    ++_amuletCount;
    const Engine::Ref<AmuletLootboxPanelPresenter> self(this);
    // The look is checked when the bar has finished moving, so the panel does not switch state
    // halfway through. The presenter may be gone by then, hence the reference.
    _view->UpdateAmuletCount(_amuletCount, true, [self] {
        if (AmuletLootboxPanelPresenter* live = self.Get()) {
            live->CheckView();
        }
    });
}

// Subtracts from the displayed count instead of reading the model, so amulets not yet counted in
// by UpdateKeyCount are not added twice. With a need of 10, 12 becomes 2.
void AmuletLootboxPanelPresenter::Harvested() {
    _amuletCount -= Need();
    _view->UpdateAmuletCount(_amuletCount, false, nullptr);
    CheckView();
}

// Picks the look from the unlocked chests and the displayed amulets. With a need of 10 and one
// chest unlocked, 7 amulets give OneAssembling and 10 give OneReady. A count outside 0 to 2 keeps
// the current look.
void AmuletLootboxPanelPresenter::CheckView() {
    const std::int32_t need = Need();
    switch (_unlockedLootboxCount) {
    case 0:
        _view->AllCooldown();
        break;
    case 1:
        _amuletCount < need ? _view->OneAssembling() : _view->OneReady();
        break;
    case 2:
        if (_amuletCount < need) {
            _view->OneAssembling();
        } else {
            _view->OneReadySecondAssembling();
            // Twice the need pays for both chests. At 20 of 10 the two looks are rendered in turn,
            // so the last one stays and both names are recorded in Looks.
            if (_amuletCount >= 2 * need) {
                _view->AllReady();
            }
        }
        break;
    default:
        break;
    }
}

// Uses the first number alone as the amount. The sound comes before the loop, so it plays even
// when nothing flies; an amount of 3 starts three flights, numbered 0 to 2.
void LootboxAmuletAnimationPresenter::Fly(const std::vector<std::int32_t>& keys) {
    _view->PlayStartItemSound();
    const std::int32_t count = keys.empty() ? 0 : keys[0];
    for (std::int32_t item = 0; item < count; ++item) {
        _view->Init(_amuletLootboxPanelPresenter ? _amuletLootboxPanelPresenter->GetTargetTransform() : nullptr, item,
                    count, count);
        _view->PlayKeyFly();
    }
}

} // namespace VT::MainMenu::Lootbox
