/*
 * Runs the daily quests window: it turns the profile's quests and gifts into rows and slots, sends
 * claims, plays their rewards, and builds the object tree in AddDailyQuestsWindow. Open fills the
 * lists and starts the show animation, and OnOpen follows when that state ends; HideWindow and
 * OnClose do the same for closing. Quest rows are made and destroyed with each opening, while gift
 * slots, countdown row and placeholders are reused. An unlocked chest blocks claims, and
 * _isRewardClaiming holds new rows back while a reward plays.
 */
#include "menu/quests/window/DailyQuestsWindow.h"

#include "app/TweenController.h"
#include "core/lifetime/ScreenUtility.h"
#include "core/scene/ExtendedButton.h"
#include "core/util/KLogger.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/backend/AsyncOperation.h"
#include "data/localization/Localization.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/cards/currency/NewCardsWindow.h"
#include "menu/chests/ChestInfoWindowUnit.h"
#include "menu/chests/LootboxRewards.h"
#include "menu/quests/DailyGifts.h"
#include "menu/quests/DailyQuestInstaller.h"
#include "menu/quests/DailyQuestManager.h"
#include "menu/quests/QuestChestModel.h"
#include "menu/quests/items/QuestItem.h"
#include "menu/quests/items/QuestItemTemplates.h"
#include "menu/quests/items/QuestLooks.h"
#include "menu/quests/items/QuestRerollWindow.h"
#include "menu/quests/items/QuestRowActions.h"
#include "menu/quests/items/QuestTimer.h"
#include "menu/quests/window/DailyGiftViews.h"
#include "menu/quests/window/QuestChestViews.h"
#include "menu/quests/window/QuestTipHighlightPresenter.h"
#include "menu/shell/DialogWindowSystem.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/StateEventDispatcher.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/WindowAnalytics.h"
#include "menu/shell/WindowAnimators.h"
#include "menu/shell/home/MenuUnits.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "profile/daily/DailyQuestGeneration.h"
#include "profile/daily/DailyQuestOperations.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/ChestModel.h"
#include "profile/model/DailyQuestModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace VT::MainMenu {

namespace {

using DataContainers::ChestState;
using DataContainers::DailyQuestGiftType;
using DataContainers::DailyQuestRewardType;
using DataContainers::DailyQuestType;
using DataContainers::GiftState;
using DataContainers::PriceType;
using MainMenuClasses::Model::DailyQuestsWindowClasses::DailyGiftModelOLD;
using MainMenuClasses::View::DailyQuestsWindowClasses::DailyGiftView;
using MainMenuClasses::View::DailyQuestsWindowClasses::GiftTimerItem;
using QuestChestModel = MainMenuClasses::Model::DailyQuestsWindowClasses::QuestChestModel;
using MainMenuClasses::View::ChestInfoWindowClasses::QuestRerollWindow;
using MainMenuClasses::View::DailyQuestsWindowClasses::AddQuestItemAnimator;
using MainMenuClasses::View::DailyQuestsWindowClasses::AddQuestList;
using MainMenuClasses::View::DailyQuestsWindowClasses::AddQuestTipTextBox;
using MainMenuClasses::View::DailyQuestsWindowClasses::ClaimQuestRewards;
using MainMenuClasses::View::DailyQuestsWindowClasses::CurrencyFlight;
using MainMenuClasses::View::DailyQuestsWindowClasses::FormatFirst;
using MainMenuClasses::View::DailyQuestsWindowClasses::IGlowable;
using MainMenuClasses::View::DailyQuestsWindowClasses::MakeQuestItem;
using MainMenuClasses::View::DailyQuestsWindowClasses::PlayClaimedRewards;
using MainMenuClasses::View::DailyQuestsWindowClasses::PrepareCurrencyAnimation;
using MainMenuClasses::View::DailyQuestsWindowClasses::PrepareTokenAnimation;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestChestInfoBox;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestChestSwapAnimation;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestChestUnlockAnimation;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestChestView;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestCompletedAnimator;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestItemAnimator;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestPlaceholder;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestTimer;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestTimerItem;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestTipHighlightPresenter;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestTipTextBox;
using MainMenuClasses::View::DailyQuestsWindowClasses::ReleaseTokensPanel;
using MainMenuClasses::View::DailyQuestsWindowClasses::SortedQuests;
using MainMenuClasses::View::DailyQuestsWindowClasses::SplitRewards;
using MainMenuClasses::View::DailyQuestsWindowClasses::UnlockedAnimation;
using Shell::WarningWindow;

// Without a warning window the message is dropped.
void Toast(const std::string& text, WarningWindow::WarningType type, const std::string& source) {
    if (WarningWindow* warnings = WarningWindow::Instance()) {
        warnings->ShowWarning({0.0F, 0.0F, 0.0F}, text, type, source, nullptr, nullptr,
                              WarningWindow::WarningIcon::NONE, WarningWindow::WatningFont::Novarese);
    }
}

// Drops the depth, because the reward flights are given two-dimensional start points.
Engine::Vector2 Flat(const Engine::Vector3& position) {
    return {position.x, position.y};
}

} // namespace

// Null when there is no profile holder or it holds no profile, so each caller tests the result
// before using it.
std::shared_ptr<ProfileModel> DailyQuestsWindow::Profile() {
    VT::Profile* holder = VT::Profile::Instance();
    return holder ? holder->CurrentProfile() : nullptr;
}

void DailyQuestsWindow::Awake() {
    // A second window only logs and stays unwired: it gets no animator and no state handlers, and
    // it does not replace the registered one.
    if (_instance->Get()) {
        KLogger::LogError("Duplicate instance of DailyQuestsWindow singleton!");
        return;
    }
    _instance = this;
    Shell::IDailyQuestWindowView::Current(this);
    _animator = gameObject().GetComponent<Shell::IWindowAnimator>();
    _questTipHighlightPresenter = gameObject().GetComponent<QuestTipHighlightPresenter>();
    if (auto* states = gameObject().GetComponent<Shell::StateEventDispatcher>()) {
        // The handlers hang on leaving the states, not on entering them. OnOpen therefore runs
        // once the show state is over and OnClose once the hide state is, so the rows are still
        // there while the window fades out.
        states->AddOnStateExitEvent(std::string(Shell::ShowWindowState), [this] { OnOpen(); });
        states->AddOnStateExitEvent(std::string(Shell::HideWindowState), [this] { OnClose(); });
    }
}

void DailyQuestsWindow::Start() {
    // A coroutine, because the timer singleton may not exist yet when the window starts.
    StartCoroutine(FollowTimerOnceThere());
}

// What is subscribed after the wait is meant for the life of the window, open or closed. Sources
// that matter only while it is open belong in Follow, which is switched with each opening and
// closing.
Engine::Task<> DailyQuestsWindow::FollowTimerOnceThere() {
    Engine::WaitUntil timer([] { return QuestTimer::Instance() != nullptr; });
    co_await timer;
    QuestTimer::Instance()->OnTimeOver.Subscribe({this, &DailyQuestsWindow::CheckTimers});
    if (QuestChestView* view = _questChestView.Get()) {
        view->OnPlayGlowAnimation().Subscribe({this, &DailyQuestsWindow::OnPlayGlowAnimation});
        view->OnStopGlowAnimation().Subscribe({this, &DailyQuestsWindow::OnStopGlowAnimation});
    }
    if (DailyGiftView* view = _giftButtonView.Get()) {
        view->OnPlayGlowAnimation().Subscribe({this, &DailyQuestsWindow::OnPlayGlowAnimation});
        view->OnStopGlowAnimation().Subscribe({this, &DailyQuestsWindow::OnStopGlowAnimation});
    }
    if (DailyGiftModelOLD* button = _giftButton.Get()) {
        button->ClaimStarted.Subscribe({this, &DailyQuestsWindow::OnGiftClaimStarted});
        button->Claimed.Subscribe({this, &DailyQuestsWindow::OnGiftClaimed});
    }
    if (QuestChestModel* chest = _questChestModel.Get()) {
        chest->ChestChanged.Subscribe({this, &DailyQuestsWindow::OnChest});
        chest->ChestStateChanged.Subscribe({this, &DailyQuestsWindow::OnChest});
    }
    Localization::OnLanguageChange().Subscribe({this, &DailyQuestsWindow::OnLanguageChange});
    if (ScrollRectEx* scroll = _questsScroll.Get()) {
        scroll->Drag.Subscribe({this, &DailyQuestsWindow::QuestScrollDragHandler});
    }
}

// Taking a handler that was never added away changes nothing, so each source is let go of as it is found.
void DailyQuestsWindow::OnDestroy() {
    Follow(false);
    if (QuestTimer* timer = QuestTimer::Instance()) {
        timer->OnTimeOver.Unsubscribe({this, &DailyQuestsWindow::CheckTimers});
    }
    if (DailyGiftModelOLD* button = _giftButton.Get()) {
        button->ClaimStarted.Unsubscribe({this, &DailyQuestsWindow::OnGiftClaimStarted});
        button->Claimed.Unsubscribe({this, &DailyQuestsWindow::OnGiftClaimed});
    }
    if (QuestChestModel* chest = _questChestModel.Get()) {
        chest->ChestChanged.Unsubscribe({this, &DailyQuestsWindow::OnChest});
        chest->ChestStateChanged.Unsubscribe({this, &DailyQuestsWindow::OnChest});
    }
    Localization::OnLanguageChange().Unsubscribe({this, &DailyQuestsWindow::OnLanguageChange});
    if (ScrollRectEx* scroll = _questsScroll.Get()) {
        scroll->Drag.Unsubscribe({this, &DailyQuestsWindow::QuestScrollDragHandler});
    }
    // Only the registered window clears the singleton and the view entry, so destroying a rejected
    // duplicate leaves the live window reachable.
    if (_instance->Get() == this) {
        _instance = nullptr;
        Shell::IDailyQuestWindowView::Current(nullptr);
    }
}

// Rewards can be taken only while there is a chest and it is not Unlocked. An unlocked chest
// blocks them until its state changes, and having no chest at all counts as a refusal too.
bool DailyQuestsWindow::CanClaimRewards() const {
    const QuestChestModel* model = _questChestModel.Get();
    const Models::ChestModel* chest = model ? model->Chest() : nullptr;
    return chest && chest->State().Value() != ChestState::Unlocked;
}

// First half of the opening: the content is made while the show animation is only starting. The
// new rows are put into their pre-spawn look and stay in it until OnOpen plays them in.
void DailyQuestsWindow::Open() {
    if (_animator) {
        _animator->ShowWindow();
    }
    std::shared_ptr<ProfileModel> profile = Profile();
    if (profile) {
        CreateQuestItems(profile->CurrentDailyQuestList().Value());
        CreateGiftItems(profile->CurrentDailyGiftList().Value());
    }
    // Comes after the rows and slots exist, since CreateItem does not set whether a row may be
    // claimed. This one call passes the answer to all of them.
    if (QuestChestModel* chest = _questChestModel.Get()) {
        UpdateCanClaimRewards(chest->Chest());
    }
    if (QuestChestView* view = _questChestView.Get()) {
        view->ResumeAnimations();
    }
    CheckQuestTimer();
    CheckGiftTimer();
    if (Shell::RegisteringPanelController* registry = Shell::RegisteringPanelController::Instance()) {
        registry->WindowOpened(this, false);
    }
    // Changed only when the content is in place, so whoever reacts to this value finds the rows
    // and gifts already made.
    _opened.Value(true);
    _onOpened.Invoke();
}

// Second half of the opening. The rows start one after another: row 0 at once, row 1 after
// SpawnPeriod, row 2 after twice that. The placeholders carry on the rhythm, so with two rows
// their delay is two periods.
void DailyQuestsWindow::OnOpen() {
    for (std::size_t i = 0; i < _items.size(); ++i) {
        if (QuestItem* row = _items[i].Get()) {
            row->PlaySpawnAnimation(SpawnPeriod * static_cast<float>(i), nullptr);
        }
    }
    CheckQuestTimer();
    CheckPlaceholders(SpawnPeriod * static_cast<float>(_items.size()));
    std::shared_ptr<ProfileModel> profile = Profile();
    auto seen = std::make_shared<Requests::DailyQuestChangeStatusRequest>();
    // The request carries the status its quests are to get, here no longer new. Only the ids of
    // quests still marked new are collected below.
    seen->IsNew = false;
    if (profile) {
        for (const auto& quest : profile->CurrentDailyQuestList().Value()) {
            if (quest && quest->IsNew) {
                seen->QuestIds.push_back(quest->GUID);
            }
        }
    }
    // Sent also with no id: the operation is how the profile learns that the window was looked at.
    seen->Execute();
    Follow(true);
}

// Starts or ends listening to the profile's lists and the quest manager. It lets go first in
// either case, so Follow(true) twice in a row does not double the handlers. _followed keeps the
// very profile that was subscribed to, because the current profile may be another one by the time
// the handlers are taken away.
void DailyQuestsWindow::Follow(bool follow) {
    if (_followed) {
        _followed->CurrentDailyQuestList().OnElementAdded().Unsubscribe({this, &DailyQuestsWindow::OnQuestAdded});
        _followed->CurrentDailyGiftList().OnElementAdded().Unsubscribe({this, &DailyQuestsWindow::OnGiftAdded});
        _followed.reset();
    }
    if (DailyQuestManager* manager = DailyQuestManager::Instance()) {
        manager->OnQuestOutdated.Unsubscribe({this, &DailyQuestsWindow::QuestOutdatedHandler});
    }
    if (!follow) {
        return;
    }
    if ((_followed = Profile())) {
        _followed->CurrentDailyQuestList().OnElementAdded().Subscribe({this, &DailyQuestsWindow::OnQuestAdded});
        _followed->CurrentDailyGiftList().OnElementAdded().Subscribe({this, &DailyQuestsWindow::OnGiftAdded});
    }
    if (DailyQuestManager* manager = DailyQuestManager::Instance()) {
        manager->OnQuestOutdated.Subscribe({this, &DailyQuestsWindow::QuestOutdatedHandler});
    }
}

// First half of the closing: tips and info box go at once and the profile is no longer followed,
// but the rows stay until OnClose so that they can fade with the window.
void DailyQuestsWindow::HideWindow() {
    if (QuestTipHighlightPresenter* tips = _questTipHighlightPresenter.Get()) {
        tips->HideTipTextBox();
    }
    if (QuestChestView* view = _questChestView.Get()) {
        view->HideInfoBox();
    }
    if (_animator) {
        _animator->HideWindow();
    }
    Follow(false);
    // Opened() is true on the first call and false on a repeated one, so the registry hears of one
    // close for each opening. This is why _opened is changed only after the test.
    if (Shell::RegisteringPanelController* registry = Shell::RegisteringPanelController::Instance();
        registry && Opened()) {
        registry->WindowClosed(this, false);
    }
    _opened.Value(false);
}

// Second half of the closing, after the hide state. For the gift countdown, Stop also clears
// Activate, and that is what lets CheckGiftTimer start it again at the next opening.
void DailyQuestsWindow::OnClose() {
    if (QuestTimerItem* timer = _timerItem.Get()) {
        timer->Stop();
    }
    if (GiftTimerItem* timer = _giftTimerItem.Get()) {
        timer->Stop();
    }
    if (QuestChestView* view = _questChestView.Get()) {
        view->StopAllAnimations();
    }
    Clear();
    // A claim whose playback the closing cut short must not hold back the rows of the next opening.
    _isRewardClaiming = false;
    OnClosed.Invoke();
}

void DailyQuestsWindow::Clear() {
    // The rows move to a local list first, so any code reached from RemoveItem finds _items empty
    // and not half torn down. The clear() after the move is needed because a moved-from vector has
    // no promised content.
    std::vector<Engine::Ref<QuestItem>> rows = std::move(_items);
    _items.clear();
    for (const auto& row : rows) {
        if (QuestItem* live = row.Get()) {
            RemoveItem(*live);
        }
    }
    // Gift slots are emptied, not destroyed; the next opening fills the same ones.
    for (const auto& slot : _gifts) {
        if (DailyGiftModelOLD* live = slot.Get()) {
            RemoveGift(*live);
        }
    }
    if (QuestChestView* view = _questChestView.Get()) {
        OnStopGlowAnimation(view);
    }
    // The countdown row and the placeholders are parked under the pool holder, whose object is
    // inactive, which hides them without destroying them. Passing false keeps their local
    // placement instead of their world position.
    for (Engine::MonoBehaviour* section : SectionRows()) {
        section->transform().SetParent(_poolHolder.Get(), false);
    }
}

// Appends to _items, so it counts on Clear having emptied the list at the last close. The quests
// are sorted before the rows are made, which puts the rows in order without a later SortChildren.
// Quests for which no row could be made are skipped.
void DailyQuestsWindow::CreateQuestItems(const std::vector<std::shared_ptr<Models::DailyQuestModel>>& quests) {
    for (const auto& quest : SortedQuests(quests)) {
        if (QuestItem* row = CreateItem(quest)) {
            row->PrepareToSpawnAnimation();
            _items.emplace_back(row);
        }
    }
    for (Engine::MonoBehaviour* section : SectionRows()) {
        section->transform().SetAsLastSibling();
    }
}

// Lists the reusable rows in display order. CreateQuestItems makes each of them the last sibling
// in turn, so this order is also the one on screen: countdown, placeholder 2, placeholder 3. Parts
// that are not set are left out.
std::vector<Engine::MonoBehaviour*> DailyQuestsWindow::SectionRows() const {
    std::vector<Engine::MonoBehaviour*> rows;
    if (QuestTimerItem* timer = _timerItem.Get()) {
        rows.push_back(timer);
    }
    for (QuestPlaceholder* placeholder : {_placeholder2.Get(), _placeholder3.Get()}) {
        if (placeholder) {
            rows.push_back(placeholder);
        }
    }
    return rows;
}

// Builds and wires a row, but neither adds it to _items nor sets whether it may be claimed; both
// are left to the caller. The result is null without a holder or a template, or when the template
// makes nothing. Whatever is subscribed here has to be undone in RemoveItem.
DailyQuestsWindow::QuestItem* DailyQuestsWindow::CreateItem(const std::shared_ptr<Models::DailyQuestModel>& quest) {
    Engine::Transform* holder = _itemHolder.Get();
    if (!holder || !_itemTemplate) {
        return nullptr;
    }
    QuestItem* row = _itemTemplate(*holder);
    if (!row) {
        return nullptr;
    }
    row->transform().SetAsLastSibling();
    row->SetData(quest);
    row->OnTakeReward.Subscribe({this, &DailyQuestsWindow::TakeReward});
    row->OnRetake.Subscribe({this, &DailyQuestsWindow::Retake});
    FollowRowGlow(*row, _questCompletedAnimator.Get());
    FollowRowTips(*row, _questTipHighlightPresenter.Get());
    return row;
}

// Takes a row apart in the reverse sense of CreateItem: handlers first, then its content, then its
// object. The entry in _items is not touched, so a caller that removes a single row goes on to
// call Forget.
void DailyQuestsWindow::RemoveItem(QuestItem& row) {
    row.OnTakeReward.Unsubscribe({this, &DailyQuestsWindow::TakeReward});
    row.OnRetake.Unsubscribe({this, &DailyQuestsWindow::Retake});
    ReleaseRowGlow(row, _questCompletedAnimator.Get());
    ReleaseRowTips(row, _questTipHighlightPresenter.Get());
    row.Clear();
    Engine::Object::Destroy(&row.gameObject());
}

// Compares addresses, not quest data, because RemoveItem has already called Clear on the row by
// then.
void DailyQuestsWindow::Forget(QuestItem& row) {
    std::erase_if(_items, [&row](const Engine::Ref<QuestItem>& item) { return item.Get() == &row; });
}

// The gift views and the chest view ask for the shared pulse through events and need not know the
// animator. Without an animator the request is dropped.
void DailyQuestsWindow::OnPlayGlowAnimation(IGlowable* glowable) {
    if (QuestCompletedAnimator* pulse = _questCompletedAnimator.Get()) {
        pulse->AddGlowable(glowable);
    }
}

void DailyQuestsWindow::OnStopGlowAnimation(IGlowable* glowable) {
    if (QuestCompletedAnimator* pulse = _questCompletedAnimator.Get()) {
        pulse->RemoveGlowable(glowable);
    }
}

// The countdown row belongs in the list while the profile holds fewer than three Standart quests.
// With two quests and an inactive row it is brought in; with three and an active row it is taken
// out. Activate is tested in both branches so that a row is not spawned or removed twice.
void DailyQuestsWindow::CheckQuestTimer() {
    QuestTimerItem* timer = _timerItem.Get();
    std::shared_ptr<ProfileModel> profile = Profile();
    if (!timer || !profile) {
        return;
    }
    const auto& quests = profile->CurrentDailyQuestList().Value();
    const auto standard = std::count_if(quests.begin(), quests.end(), [](const auto& quest) {
        return quest && quest->GetQuestType() == DailyQuestType::Standart;
    });
    if (standard < 3 && !timer->Activate) {
        timer->transform().SetParent(_itemHolder.Get(), false);
        timer->SetAsLastSibling();
        timer->Init();
        timer->PlaySpawnAnimation(0.0F, nullptr);
    } else if (standard >= 3 && timer->Activate) {
        // The row moves to the pool only when its exit animation has ended, or it would vanish at
        // once. Its countdown does not wait for that and stops right away.
        timer->PlayDestroyAnimation([this, row = Engine::Ref<QuestTimerItem>(timer)] {
            if (QuestTimerItem* live = row.Get()) {
                live->transform().SetParent(_poolHolder.Get(), false);
            }
        });
        timer->Stop();
    }
}

// Fills the list up to three places together with the countdown row: two Standart rows leave room
// for the countdown alone, one row adds placeholder 2, and none adds both placeholders. Unlike
// CheckQuestTimer it counts the rows on screen, not the profile's quests, so a claimed row holds
// its place until ClaimEnded has dropped it.
void DailyQuestsWindow::CheckPlaceholders(float delay) {
    const auto standard = std::count_if(_items.begin(), _items.end(), [](const Engine::Ref<QuestItem>& row) {
        return row.Get() && row->QuestItemData() && row->QuestItemData()->GetQuestType() == DailyQuestType::Standart;
    });
    const auto show = [this](QuestPlaceholder* placeholder, float after) {
        if (placeholder) {
            placeholder->transform().SetParent(_itemHolder.Get(), false);
            placeholder->SetAsLastSibling();
            placeholder->PlaySpawnAnimation(after, nullptr);
        }
    };
    const auto hide = [this](QuestPlaceholder* placeholder) {
        if (placeholder) {
            // As with the countdown row, the move to the pool waits for the end of the exit
            // animation.
            placeholder->PlayDestroyAnimation([this, row = Engine::Ref<QuestPlaceholder>(placeholder)] {
                if (QuestPlaceholder* live = row.Get()) {
                    live->transform().SetParent(_poolHolder.Get(), false);
                }
            });
        }
    };
    if (standard == 1) {
        show(_placeholder2.Get(), delay);
        hide(_placeholder3.Get());
    } else if (standard == 0) {
        show(_placeholder2.Get(), delay);
        // One period behind the first placeholder: with a delay of 0 they start at 0 and at
        // SpawnPeriod.
        show(_placeholder3.Get(), delay + SpawnPeriod);
    } else {
        hide(_placeholder2.Get());
        hide(_placeholder3.Get());
    }
}

void DailyQuestsWindow::SetItemsInteractable(bool value) {
    for (const auto& row : _items) {
        if (QuestItem* live = row.Get()) {
            live->Interactable(value);
        }
    }
}

void DailyQuestsWindow::OnQuestAdded(std::shared_ptr<Models::DailyQuestModel> quest) {
    // A re-roll's quest takes the place of the row it replaces.
    if (!quest || quest->Retaken) {
        return;
    }
    StartCoroutine(AddWhenFree(std::move(quest)));
}

// Holds a new quest back until the running claim has ended, so the list does not shift under the
// reward's animation. The window may close during that wait. No row is made then, and the next
// Open reads the quests from the profile anyway.
Engine::Task<> DailyQuestsWindow::AddWhenFree(std::shared_ptr<Models::DailyQuestModel> quest) {
    Engine::WaitUntil free([this] { return !_isRewardClaiming; });
    co_await free;
    if (!Opened()) {
        co_return;
    }
    QuestItem* row = CreateItem(quest);
    if (!row) {
        co_return;
    }
    // CreateItem leaves this unset, and the last UpdateCanClaimRewards ran before the row existed.
    row->SetCanClaim(CanClaimRewards());
    _items.emplace_back(row);
    // The row has to be in _items by now, because the sort takes its rows from there. It moves the
    // new row from the end of the list to its place among the others.
    SortChildren();
    row->PrepareToSpawnAnimation();
    row->PlaySpawnAnimation(0.0F, nullptr);
    CheckQuestTimer();
    CheckPlaceholders(SpawnPeriod * static_cast<float>(_items.size()));
}

// Gives the rows the sibling places 0, 1, 2 and so on in the comparer's order, which pushes the
// countdown row and the placeholders behind them. Quests the comparer holds equal keep their order
// thanks to the stable sort. Only the places on screen change; _items itself is not reordered.
void DailyQuestsWindow::SortChildren() {
    std::vector<QuestItem*> rows;
    for (const auto& row : _items) {
        if (row.Get() && row->QuestItemData()) {
            rows.push_back(row.Get());
        }
    }
    const Models::DailyQuestModelComparer comparer;
    std::stable_sort(rows.begin(), rows.end(), [&comparer](QuestItem* a, QuestItem* b) {
        return comparer(*a->QuestItemData(), *b->QuestItemData());
    });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i]->transform().SetSiblingIndex(static_cast<int>(i));
    }
}

void DailyQuestsWindow::QuestOutdatedHandler(const DataContainers::DailyQuestData& quest) {
    for (const auto& row : _items) {
        if (QuestItem* live = row.Get(); live && live->QuestItemData() && live->QuestItemData()->GUID == quest.GUID) {
            RemoveItem(*live);
            Forget(*live);
            // Forget has just erased from the list this loop walks, so its iterators can no longer
            // be used and the loop must end here.
            return;
        }
    }
}

// Keeps the sentence that explains why claims are blocked, with the chest's name put in for "{0}".
// Without a chest model the name is empty.
void DailyQuestsWindow::UpdateChestLockedText() {
    const QuestChestModel* model = _questChestModel.Get();
    _chestLockedText =
        FormatFirst(Localization::GetText(ChestLockedKey), "{0}", model ? model->GetLocalizedName() : std::string());
}

// The text is renewed here as well because UpdateCanClaimRewards returns early without a chest.
// The call after it hands the translated text to the gifts, which were given the old one through
// SetCanClaim.
void DailyQuestsWindow::OnLanguageChange() {
    UpdateChestLockedText();
    const QuestChestModel* model = _questChestModel.Get();
    UpdateCanClaimRewards(model ? model->Chest() : nullptr);
}

// A tip points at a place in the list, and dragging moves that place away from under it.
void DailyQuestsWindow::QuestScrollDragHandler(Engine::PointerEventData&) {
    if (QuestTipHighlightPresenter* tips = _questTipHighlightPresenter.Get()) {
        tips->HideTipTextBox();
    }
}

// The argument only tells whether there is a chest; the answer itself comes from CanClaimRewards,
// which reads the chest model. Slots, gift button and rows get the same answer in one pass. The
// gifts also get the text for a refusal, while the rows do not need it because TakeReward shows it
// for them.
void DailyQuestsWindow::UpdateCanClaimRewards(Models::ChestModel* chest) {
    if (!chest) {
        return;
    }
    UpdateChestLockedText();
    const bool canClaim = CanClaimRewards();
    for (const auto& slot : _gifts) {
        if (DailyGiftModelOLD* live = slot.Get()) {
            live->SetCanClaim(canClaim, _chestLockedText);
        }
    }
    if (DailyGiftModelOLD* button = _giftButton.Get()) {
        button->SetCanClaim(canClaim, _chestLockedText);
    }
    for (const auto& row : _items) {
        if (QuestItem* live = row.Get()) {
            live->SetCanClaim(canClaim);
        }
    }
}

void DailyQuestsWindow::ShowCannotTakeRewardsWarning() {
    Toast(_chestLockedText, WarningWindow::WarningType::MESSAGE, "DailyQuestsWindow");
}

// Claims by quest id along the same path as a press on the row, including the chest check and its
// warning. An id that no row carries is ignored.
void DailyQuestsWindow::ClaimReward(const std::string& questGuid) {
    for (const auto& row : _items) {
        if (QuestItem* live = row.Get(); live && live->QuestItemData() && live->QuestItemData()->GUID == questGuid) {
            TakeReward(live);
            return;
        }
    }
}

// Starts a claim: the chest check, the flag that holds new rows back, then the request with one
// handler for a refusal and one for success. The row itself stays in the list until its reward has
// been played and ClaimEnded removes it.
void DailyQuestsWindow::TakeReward(QuestItem* row) {
    if (!CanClaimRewards()) {
        ShowCannotTakeRewardsWarning();
        return;
    }
    std::shared_ptr<Models::DailyQuestModel> quest = row ? row->QuestItemData() : nullptr;
    if (!quest) {
        return;
    }
    _isRewardClaiming = true;
    // Has to come before the request, so that the chest view is given the quest points as they
    // stand without this reward.
    FakeChestProgress();
    // A refused claim plays nothing, so nothing would ever clear the flag.
    const auto failed = [window = Engine::Ref<DailyQuestsWindow>(this)] {
        if (DailyQuestsWindow* live = window.Get()) {
            live->_isRewardClaiming = false;
        }
    };
    ClaimQuestRewards(quest->GUID, failed,
                      [window = Engine::Ref<DailyQuestsWindow>(this), row = Engine::Ref<QuestItem>(row), quest] {
                          DailyQuestsWindow* live = window.Get();
                          // The answer may arrive after the window was closed, when there is no
                          // row left to play the reward on. OnClose has reset the flag in that
                          // case.
                          if (!live || !live->Opened() || !row.Get()) {
                              return;
                          }
                          // Keeps the row from being pressed again while its reward plays.
                          row->Interactable(false);
                          live->StartCoroutine(PlayClaimedRewards(row, SplitRewards(*quest), true,
                                                                  [live](QuestItem* gone) { live->ClaimEnded(gone); }));
                      });
}

// Runs when the playback is over. The row leaves _items before the checks because
// CheckPlaceholders counts that list. The flag falls last, so a quest waiting in AddWhenFree gets
// its row only after the claimed one is out of the list. A null row just releases the flag.
void DailyQuestsWindow::ClaimEnded(QuestItem* row) {
    if (row) {
        RemoveItem(*row);
        Forget(*row);
        CheckQuestTimer();
        CheckPlaceholders(0.0F);
    }
    _isRewardClaiming = false;
}

// ---- gifts ----

void DailyQuestsWindow::CreateGiftItems(const std::vector<std::shared_ptr<Models::DailyQuestGiftModel>>& gifts) {
    for (const auto& gift : gifts) {
        CreateGift(gift);
    }
    CheckGiftTimer();
}

// Deals gifts to the slots in turn: with three slots and _giftIndex at 2, this gift goes to slot 2
// and the next one to slot 0. The index moves on even when the chosen slot is no longer alive.
void DailyQuestsWindow::CreateGift(const std::shared_ptr<Models::DailyQuestGiftModel>& gift) {
    if (_gifts.empty()) {
        return;
    }
    const std::size_t index = _giftIndex % _gifts.size();
    // Never reset: a reopened window goes on filling where the last filling stopped.
    _giftIndex = (_giftIndex + 1) % _gifts.size();
    DailyGiftModelOLD* slot = _gifts[index].Get();
    if (!slot) {
        return;
    }
    // Forwarded before the gift is set: a gift that is already claimable asks for the pulse at once.
    if (auto* view = slot->gameObject().GetComponent<DailyGiftView>()) {
        // Slots are reused, so the handlers of the last filling are taken off first. Otherwise
        // each reopening would add one more call for every glow request.
        view->OnPlayGlowAnimation().Unsubscribe({this, &DailyQuestsWindow::OnPlayGlowAnimation});
        view->OnStopGlowAnimation().Unsubscribe({this, &DailyQuestsWindow::OnStopGlowAnimation});
        view->OnPlayGlowAnimation().Subscribe({this, &DailyQuestsWindow::OnPlayGlowAnimation});
        view->OnStopGlowAnimation().Subscribe({this, &DailyQuestsWindow::OnStopGlowAnimation});
    }
    slot->GiftObservation.Value(gift);
    slot->SetCanClaim(CanClaimRewards(), _chestLockedText);
}

void DailyQuestsWindow::OnGiftAdded(std::shared_ptr<Models::DailyQuestGiftModel> gift) {
    // The null test has to come first, since GetGiftByData would match a null gift with an empty
    // slot. A gift that already sits in a slot is not dealt out a second time.
    if (!gift || GetGiftByData(gift)) {
        return;
    }
    CreateGift(gift);
    CheckGiftTimer();
}

// Looks for the same model object, not for the same id, so two models with equal data count as
// different gifts.
DailyGiftModelOLD* DailyQuestsWindow::GetGiftByData(const std::shared_ptr<Models::DailyQuestGiftModel>& gift) const {
    for (const auto& slot : _gifts) {
        if (DailyGiftModelOLD* live = slot.Get(); live && live->GiftObservation.Value() == gift) {
            return live;
        }
    }
    return nullptr;
}

// Shows the countdown to the next gifts once no slot holds an unclaimed gift. The gift button is
// not one of _gifts and has no say in it. Testing Activate keeps a running countdown from being
// started over.
void DailyQuestsWindow::CheckGiftTimer() {
    GiftTimerItem* timer = _giftTimerItem.Get();
    if (!timer) {
        return;
    }
    // Empty slots do not count: a day without gifts shows the countdown too.
    const bool allClaimed = std::all_of(_gifts.begin(), _gifts.end(), [](const auto& slot) {
        const DailyGiftModelOLD* live = slot.Get();
        const auto& gift = live ? live->GiftObservation.Value() : nullptr;
        return !gift || gift->State().Value() == GiftState::Claimed;
    });
    if (!allClaimed) {
        timer->Deactivate();
    } else if (!timer->Activate) {
        timer->Init();
    }
}

// Emptying the model alone would leave the view in the shared pulse. StopAnimations raises the
// stop event, which reaches OnStopGlowAnimation and takes the view out of the pulse.
void DailyQuestsWindow::RemoveGift(DailyGiftModelOLD& slot) {
    slot.GiftObservation.Value(nullptr);
    if (auto* view = slot.gameObject().GetComponent<DailyGiftView>()) {
        view->StopAnimations();
    }
    slot.Clear();
}

void DailyQuestsWindow::OnGiftClaimStarted(std::shared_ptr<Models::DailyQuestGiftModel>) {
    FakeChestProgress();
}

// Shared by quest claims and gift claims, both of which call it at their start. Without a chest
// view or a profile it does nothing.
void DailyQuestsWindow::FakeChestProgress() {
    std::shared_ptr<ProfileModel> profile = Profile();
    if (QuestChestView* view = _questChestView.Get(); view && profile) {
        view->FakeProgress(profile->QuestPoints().Value());
    }
}

void DailyQuestsWindow::OnGiftClaimed(std::shared_ptr<Models::DailyQuestGiftModel> gift) {
    // A gift the profile's sync reports claimed while the window is closed was not claimed here: playing it would
    // raise the new-cards window over the menu, waiting for taps the player never meant for it.
    if (!Opened()) {
        return;
    }
    StartCoroutine(ProcessGiftClaiming(std::move(gift)));
}

// Plays a claimed gift in two parts: the gift itself at once, according to its type, and its quest
// points after the windows that the gift may have raised are shut. If the gift's record, the
// button or the profile cannot be found, it ends before either part.
Engine::Task<> DailyQuestsWindow::ProcessGiftClaiming(std::shared_ptr<Models::DailyQuestGiftModel> gift) {
    const auto record = gift ? RegistryData::GetDataById<DataContainers::DailyQuestGiftServerData>(gift->Id) : nullptr;
    DailyGiftModelOLD* button = _giftButton.Get();
    std::shared_ptr<ProfileModel> profile = Profile();
    BuyCurrencyAnimation* flights = BuyCurrencyAnimation::Instance();
    if (!record || !button || !profile) {
        co_return;
    }
    std::optional<CurrencyFlight> points;
    const Engine::Vector2 from = Flat(button->transform().position());
    // The flight of the quest points is prepared now but flown at the end; points holds it across
    // both waits. It starts from the place the gift button's view names, or from the button itself
    // without a view. Without a flight animation points stays empty and the last step is skipped.
    if (flights) {
        const DailyGiftView* view = _giftButtonView.Get();
        points = PrepareTokenAnimation(*flights, *profile, view ? Flat(view->GetQuestPointsPosition()) : from,
                                       record->QuestPoints);
    }
    switch (record->Type) {
    case DailyQuestGiftType::Chest:
        // Needs both the profile's gift chest and the harvest window; without either one this case
        // shows nothing and the quest points still follow.
        if (const auto& chest = profile->DailyGiftChest().Value()) {
            if (Shell::IChestHarvestWindow* harvest = Shell::IChestHarvestWindow::Instance()) {
                harvest->Harvest(chest, DataContainers::ChestType::Gift);
            }
        }
        break;
    case DailyQuestGiftType::Currency:
        if (auto currency = RegistryData::GetDataById<DataContainers::CurrencyServerData>(gift->ItemId);
            currency && flights) {
            // Unlike a quest's reward, a gift's currency counts from the balance as it is.
            const std::int32_t start =
                currency->PriceType == PriceType::Gem ? profile->Gems().Value() : profile->Monet().Value();
            // The start value is the gem balance for a Gem currency and the Monet balance for
            // every other price type. The amount comes from the gift, not from the currency's
            // record.
            flights->Animate(PrepareCurrencyAnimation(*flights, *currency, from, start, gift->GetAmount()), false);
        }
        break;
    case DailyQuestGiftType::Card:
        if (auto card = RegistryData::GetDataById<DataContainers::CardServerData>(gift->ItemId)) {
            if (NewCardsWindow* cards = NewCardsWindow::Instance()) {
                cards->SetData({{card, gift->GetAmount()}});
                // A window that is already open has just been given the new card and is not shown
                // a second time.
                if (!cards->IsOpen) {
                    cards->ShowWindow();
                }
            }
        }
        break;
    }
    // Each wait is over at once when its window is closed or does not exist, so a currency gift
    // normally goes straight on. The quest points fly only after both, when neither window can
    // cover them.
    Engine::WaitUntil cardsClosed([] {
        const NewCardsWindow* cards = NewCardsWindow::Instance();
        return !cards || !cards->IsOpen;
    });
    co_await cardsClosed;
    Engine::WaitUntil chestClosed([] {
        const Shell::IChestHarvestWindow* harvest = Shell::IChestHarvestWindow::Instance();
        return !harvest || !harvest->IsOpen();
    });
    co_await chestClosed;
    ReleaseTokensPanel();
    // Looked up again because the flight animation may have gone during the waits.
    if (points && (flights = BuyCurrencyAnimation::Instance())) {
        flights->Animate(std::move(*points), false);
    }
    CheckGiftTimer();
}

void DailyQuestsWindow::Retake(QuestItem* row) {
    _reroll.Retake(row);
}

// The day's timer has run out, so both countdowns are judged anew.
void DailyQuestsWindow::CheckTimers() {
    CheckQuestTimer();
    CheckGiftTimer();
}

namespace {

constexpr const char* GiftTimerKey = "ID_DAILY_QUEST_GIFTS_TIMER";
constexpr float GiftTimerFadeDuration = 0.3F;

// Makes one named child with one component on it. The name is more than a label where code
// searches by it, as GiftButton does for the icon.
template <typename T> T* UiPart(Engine::GameObject& parent, const std::string& name) {
    return Engine::CreateUIChild(parent, name).AddComponent<T>();
}

QuestTimerItem* TimerRow(Engine::GameObject& parent) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, "QuestTimer");
    // Null until AddQuestItemAnimator sets it through its reference parameter, so the animator has
    // to be added before anything is put under the content.
    Engine::GameObject* content = nullptr;
    auto* row = object.AddComponent<QuestTimerItem>();
    row->_questItemAnimator = AddQuestItemAnimator(object, content);
    row->_timeText = UiPart<Engine::Text>(*content, "Time");
    return row;
}

// Built like the countdown row but with nothing inside: an empty place in the list that can spawn
// and vanish like the other rows.
QuestPlaceholder* Placeholder(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    Engine::GameObject* content = nullptr;
    auto* placeholder = object.AddComponent<QuestPlaceholder>();
    placeholder->_questItemAnimator = AddQuestItemAnimator(object, content);
    return placeholder;
}

// The button brings its own caption, so whoever uses it can set the text without searching the
// object's children.
Shell::TextButton* DialogButton(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    object.AddComponent<ExtendedButton>();
    auto* button = object.AddComponent<Shell::TextButton>();
    button->_caption = UiPart<Engine::Text>(object, "Caption");
    return button;
}

void AddRerollWindow(Engine::GameObject& menuCanvas) {
    // The outer object stays active after the build so that its dispatcher and animator can run
    // while the dialog is closed; only the content below it is switched. It is inactive during the
    // build, so its components wake with their fields filled.
    Engine::GameObject& object = Engine::CreateUIChild(menuCanvas, "QuestRerollWindow");
    object.SetActive(false);
    auto* group = object.AddComponent<Engine::CanvasGroup>();
    group->setAlpha(0.0F);
    group->setBlocksRaycasts(false);
    auto* states = object.AddComponent<Shell::StateEventDispatcher>();
    auto* animator = object.AddComponent<Shell::PopupWindowAnimator>();
    animator->_window = &object.transform();
    animator->_canvasGroup = group;
    // The dialog's content is on while it shows: switching it on and off registers the dialog with the menu's
    // window registry, so the back key closes it like any pop-up.
    Engine::GameObject& content = Engine::CreateUIChild(object, "Content");
    Shell::AddWindowAnalytics(content);
    auto* registration = content.AddComponent<Shell::RegisteringWindow>();
    registration->_registerParent = true;
    registration->_isPopupWindow = true;
    auto* dialog = object.AddComponent<QuestRerollWindow>();
    dialog->_canvasGroup = group;
    dialog->_descriptionText = UiPart<Engine::Text>(content, "Description");
    dialog->_iconImage = UiPart<Engine::Image>(content, "Icon");
    dialog->_nameText = UiPart<Engine::Text>(content, "Name");
    dialog->_targetText = UiPart<Engine::Text>(content, "Target");
    dialog->_yellowButton = DialogButton(content, "YellowButton");
    dialog->_greenButton = DialogButton(content, "GreenButton");
    dialog->_redButton = DialogButton(content, "RedButton");
    // Holds references that can expire, because the handlers may run after the parts are gone.
    // Raycasts are blocked only while the dialog is shown; a faded-out dialog would otherwise
    // still take the presses meant for the menu.
    const auto show = [content = Engine::Ref<Engine::GameObject>(&content),
                       group = Engine::Ref<Engine::CanvasGroup>(group)](bool shown) {
        if (Engine::GameObject* live = content.Get()) {
            live->SetActive(shown);
        }
        if (Engine::CanvasGroup* live = group.Get()) {
            live->setBlocksRaycasts(shown);
        }
    };
    // On when the show begins and off when the hide has ended, so the content is there during both
    // animations.
    states->AddOnStateEnterEvent(std::string(Shell::ShowWindowState), [show] { show(true); });
    states->AddOnStateExitEvent(std::string(Shell::HideWindowState), [show] { show(false); });
    content.SetActive(false);
    object.SetActive(true);
}

// One gift: a slot of the row, or the gift button. The button presses the gift.
DailyGiftModelOLD* Gift(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    // Inactive until the parts are in place. DailyGiftView's Awake looks for the model on this
    // object and applies its values to the view's fields, so model and fields have to be set
    // before anything wakes.
    object.SetActive(false);
    auto* model = object.AddComponent<DailyGiftModelOLD>();
    object.AddComponent<Engine::Button>()->onClick().AddListener({model, &DailyGiftModelOLD::OnClick});
    auto* view = object.AddComponent<DailyGiftView>();
    view->_icon = UiPart<Engine::Image>(object, "Icon");
    view->_iconGlow = UiPart<Engine::Image>(object, "IconGlow");
    view->_glowCanvasGroup = UiPart<Engine::CanvasGroup>(object, "Glow");
    view->_count = UiPart<Engine::Text>(object, "Count");
    view->_countFormat = "x{0}";
    Engine::GameObject& tokens = Engine::CreateUIChild(object, "Tokens");
    view->_tokenGroup = &tokens;
    view->_tokenCount = UiPart<Engine::Text>(tokens, "TokenCount");
    view->_tokenCountFormat = "{0}";
    // GetQuestPointsPosition answers with this transform, so the quest points of a claimed gift
    // start from the token group.
    view->_questPoints = &tokens.transform();
    view->_countdown = UiPart<Engine::Text>(object, "Countdown");
    view->_countdownImage = UiPart<Engine::Image>(object, "CountdownImage");
    view->_acquiredProgress = UiPart<Engine::Image>(object, "AcquiredProgress");
    view->_mark = &Engine::CreateUIChild(object, "Claimed");
    Engine::GameObject& claim = Engine::CreateUIChild(object, "ClaimButton");
    view->_claimButton = &claim;
    // DailyGiftView switches the front entry of this list with the Acquired state. Further entries
    // would share the alpha of the glow, but would not be switched with it.
    view->_btnGlows.emplace_back(UiPart<Engine::Image>(claim, "ClaimGlow"));
    view->_disabledImage = &Engine::CreateUIChild(object, "Disabled");
    object.SetActive(true);
    return model;
}

// The gift button follows the controller's current gift through the presenter on its object.
DailyGiftModelOLD* GiftButton(Engine::GameObject& parent) {
    // Gift switches its own object on before it returns. The inactive holder above keeps all of it
    // asleep until the controller and the presenter are wired as well.
    Engine::GameObject& holder = Engine::CreateUIChild(parent, "GiftButtonHolder");
    holder.SetActive(false);
    DailyGiftModelOLD* model = Gift(holder, "GiftButton");
    Engine::GameObject& object = model->gameObject();
    auto* proxyView = object.AddComponent<DailyGiftProxyView>();
    // Finds the parts by the names Gift gave them, and the results are used without a test, so a
    // rename there has to be repeated here. DailyGiftView works on the same icon, claim button and
    // mark, so a change to how one view treats them affects the other.
    proxyView->_giftIcon = &Engine::RectOf(object.transform().Find("Icon")->gameObject());
    proxyView->_claimButton = &Engine::RectOf(object.transform().Find("ClaimButton")->gameObject());
    proxyView->_checkmark = &Engine::RectOf(object.transform().Find("Claimed")->gameObject());
    auto* controller = object.AddComponent<MainMenuClasses::DailyQuests::Model::DailyGiftController>();
    const std::shared_ptr<IRegistryDataAdapter> registry = RegistryDataAdapter::Instance();
    // The controller's three slots are plain models with no graphics, separate from the visible
    // gifts in the window's _gifts. Without a registry adapter they are still added, but not
    // constructed.
    for (int i = 0; i < 3; ++i) {
        auto* slot = Engine::CreateUIChild(object, "GiftSlot" + std::to_string(i))
                         .AddComponent<MainMenuClasses::DailyQuests::Model::DailyGiftModel>();
        if (registry) {
            slot->Construct(*registry);
        }
        controller->_gifts.emplace_back(slot);
    }
    auto* presenter = object.AddComponent<MainMenuClasses::DailyQuests::Presenter::DailyGiftProxyPresenter>();
    presenter->Construct(*proxyView);
    Engine::GameObject& info = Engine::CreateUIChild(object, "InfoButton");
    presenter->_tipButton = info.AddComponent<Engine::Image>();
    info.AddComponent<Engine::Button>()->onClick().AddListener(
        {presenter, &MainMenuClasses::DailyQuests::Presenter::DailyGiftProxyPresenter::ShowTip});
    // The presenter is attached to the controller before the controller is given the player data
    // in the next step.
    presenter->Init(*controller);
    controller->Construct(PlayerClientDataAdapter::Instance());
    holder.SetActive(true);
    return model;
}

// An unlocked tome bobs and glows from the end of its chain break (or its end look) until the chest is locked again.
void AddUnlockedTome(Engine::GameObject& panel, Engine::Image& icon, QuestChestUnlockAnimation& unlock,
                     QuestChestModel& model) {
    auto* tome = panel.AddComponent<UnlockedAnimation>();
    tome->_image = &Engine::RectOf(icon.gameObject());
    Engine::GameObject& glow = Engine::CreateUIChild(panel, "UnlockedGlow");
    // Takes the icon's sibling index, which moves the icon one place up: with the icon at 0, the
    // glow becomes 0 and the icon 1. Later siblings are drawn over earlier ones, so the glow lies
    // behind the tome.
    glow.transform().SetSiblingIndex(icon.transform().GetSiblingIndex());
    tome->_unlockedGlowImage = glow.AddComponent<Engine::Image>();
    tome->_unlockedGlowImage->setRaycastTarget(false);
    tome->_unlockedGlowTransform = &Engine::RectOf(glow);
    glow.SetActive(false);
    const Engine::Ref<UnlockedAnimation> ref(tome);
    unlock.OnUnlocked.Subscribe([ref] {
        if (UnlockedAnimation* live = ref.Get()) {
            // A repeated end look (the window reopened) must not take the bobbing place as the rest place.
            live->StopAnimation();
            live->PlayAnimation();
        }
    });
    // Any state other than Unlocked ends the bobbing. A null chest is ignored, so it leaves a
    // running animation as it is.
    model.ChestStateChanged.Subscribe([ref](Models::ChestModel* chest) {
        if (UnlockedAnimation* live = ref.Get(); live && chest && chest->State().Value() != ChestState::Unlocked) {
            live->StopAnimation();
        }
    });
}

// The chest's panel over the window's chest model; its open button presses the chest.
QuestChestView* ChestPanel(Engine::GameObject& parent, QuestChestModel& model) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, "QuestChest");
    // Inactive while it is put together. The view, the swap and the unlock animation below are
    // handed the same icon and chains, so a change to how one of them leaves these parts also
    // reaches the other two.
    object.SetActive(false);
    auto* icon = UiPart<Engine::Image>(object, "Icon");
    // A tap on the chest: the content of a locked one, the opening of an unlocked one.
    icon->gameObject().AddComponent<Engine::Button>()->onClick().AddListener({&model, &QuestChestModel::OnClick});
    auto* chains = UiPart<Engine::Image>(object, "Chains");
    Engine::GameObject& claim = Engine::CreateUIChild(object, "ClaimButton");
    claim.AddComponent<Engine::Button>()->onClick().AddListener({&model, &QuestChestModel::OnClick});
    auto* title = UiPart<Engine::Text>(object, "Title");
    auto* progress = UiPart<Engine::Text>(object, "Progress");
    auto* fill = UiPart<Engine::Image>(object, "ProgressFill");
    auto* swap = object.AddComponent<QuestChestSwapAnimation>();
    swap->_chains = chains;
    swap->_chestImage = icon;
    swap->_progressFill = fill;
    swap->_lightImage = UiPart<Engine::Image>(object, "Light");
    swap->_titleText = title;
    swap->_progressText = progress;
    auto* unlock = object.AddComponent<QuestChestUnlockAnimation>();
    unlock->_icon = &Engine::RectOf(icon->gameObject());
    unlock->_claimButton = &Engine::RectOf(claim);
    unlock->_chains = chains;
    unlock->_unlockSound = QuestChestUnlockAnimation::UnlockSound;
    auto* view = object.AddComponent<QuestChestView>();
    view->_questChestModel = &model;
    view->_icon = icon;
    view->_glowImage = UiPart<Engine::Image>(object, "Glow");
    view->_title = title;
    view->_progressText = progress;
    view->_progressFillImage = fill;
    view->_claimButton = &Engine::RectOf(claim);
    view->_chains = chains;
    view->_borderGlowLeft = UiPart<Engine::Image>(object, "BorderGlowLeft");
    view->_borderGlowRight = UiPart<Engine::Image>(object, "BorderGlowRight");
    view->_claimBtnGlows.emplace_back(UiPart<Engine::Image>(claim, "ClaimGlow"));
    view->_descriptionText = UiPart<Engine::Text>(object, "Description");
    Engine::GameObject& infoBox = Engine::CreateUIChild(object, "InfoBox");
    auto* box = infoBox.AddComponent<QuestChestInfoBox>();
    box->_canvasGroup = infoBox.AddComponent<Engine::CanvasGroup>();
    // The info box starts unseen and lets presses through to what lies under it.
    box->_canvasGroup->setAlpha(0.0F);
    box->_canvasGroup->setBlocksRaycasts(false);
    box->_offset = {0.0F, 40.0F, 0.0F};
    box->_exactLootboxRewardsPresenter = &Lootbox::AddExactLootboxRewards(Engine::CreateUIChild(infoBox, "Rewards"));
    view->_infoBox = box;
    Engine::GameObject& info = Engine::CreateUIChild(object, "InfoButton");
    view->_infoBtn = &Engine::RectOf(info);
    info.AddComponent<Engine::Button>()->onClick().AddListener({view, &QuestChestView::ShowInfo});
    // Wired before the panel wakes, so an unlock announced during waking already finds the tome
    // listening.
    AddUnlockedTome(object, *icon, *unlock, model);
    object.SetActive(true);
    return view;
}

// The quest-point counter the claims count up while the window hides the menu's: a sibling of the window, which
// it moves just after when shown. Quest points fly to its icon.
void AddTokensPanel(Engine::GameObject& menuCanvas, DailyQuestsWindow& window) {
    Engine::GameObject& object =
        Engine::PinToParent(Engine::CreateUIChild(menuCanvas, "TokensPanel"), {0.5F, 1.0F}, {360.0F, 90.0F});
    object.SetActive(false);
    auto* tokens = object.AddComponent<TokensPanelView>();
    tokens->_text = UiPart<Engine::Text>(object, "Text");
    Engine::GameObject& icon = Engine::PinToParent(Engine::CreateUIChild(object, "Icon"), {0.0F, 0.5F}, {80.0F, 80.0F});
    icon.AddComponent<Engine::Image>()->setRaycastTarget(false);
    tokens->_iconTransform = &Engine::RectOf(icon);
    tokens->_progressFillImage = UiPart<Engine::Image>(object, "ProgressFill");
    tokens->_progressFillImage->setRaycastTarget(false);
    // The panel keeps the window's transform and a plain pointer to its opened value, so the
    // window has to exist before this is called.
    tokens->_questsWindow = &window.transform();
    tokens->_questsWindowOpened = &window.OpenedObservation();
    // The flight target and the shine are given to the flight animation, so they are set up only
    // if there is one. The counter is built either way.
    if (BuyCurrencyAnimation* flights = BuyCurrencyAnimation::Instance()) {
        flights->questPointTarget = &icon.transform();
        auto* shine = Engine::StretchOverParent(Engine::CreateUIChild(object, "Shine")).AddComponent<Engine::Image>();
        // White at alpha 0 stays unseen until something raises the alpha. Raycasts are off because
        // the shine is stretched over the panel and would take its presses.
        shine->setColor(Engine::Color(1, 1, 1, 0));
        shine->setRaycastTarget(false);
        flights->questPointShine = shine;
    }
    object.SetActive(true);
}

// The gift countdown's text fades in with its first time and out when the countdown is put away; it starts unseen.
void AddGiftTimerFades(Engine::GameObject& timer, Engine::Text& text) {
    Engine::Color unseen = text.color();
    unseen.a = 0.0F;
    text.setColor(unseen);
    auto* fades = timer.AddComponent<TweenController>();
    // The ids are the constants that GiftTimerItem passes to Play, so the two sides have to change
    // together. Each pair carries its target alpha, 1 for the fade in and 0 for the fade out, and
    // both take 0.3 seconds.
    for (const auto& [id, alpha] :
         {std::pair{GiftTimerItem::FadeInAnimation, 1.0F}, std::pair{GiftTimerItem::FadeOutAnimation, 0.0F}}) {
        TweenControllerClasses::TweenAnimation& fade = fades->Add(id);
        fade.m_Type = TweenControllerClasses::TweenAnimationType::FadeText;
        fade.m_TextTarget = &text;
        fade.m_FloatTargetValue = alpha;
        fade.m_DurationValue = GiftTimerFadeDuration;
    }
}

// The vertical list of the rows, about four rows high, below the chest and the gifts; its content stacks the rows
// from its top and grows with them.
ScrollRectEx& QuestsScroll(Engine::GameObject& window) {
    ScrollRectEx& scroll = AddQuestList(window, {1000.0F, 400.0F});
    Engine::GameObject& view = scroll.gameObject();
    Engine::RectOf(view).setAnchoredPosition({0.0F, -300.0F});
    // Takes the presses between the rows, so that a drag anywhere on the list moves it.
    auto* area = view.AddComponent<Engine::Image>();
    // Alpha 0 keeps the area unseen while it stays a raycast target.
    area->setColor(Engine::Color(1, 1, 1, 0));
    Engine::GameObject& items = scroll.content()->gameObject();
    auto* column = items.AddComponent<Engine::VerticalLayoutGroup>();
    // The layout leaves the rows their own heights, and the fitter sizes the content to what the
    // rows need. Without the fitter the content would keep its height, and the scroll range would
    // not follow rows that come and go.
    column->setChildControlHeight(false);
    column->setChildForceExpandHeight(false);
    items.AddComponent<Engine::ContentSizeFitter>()->setVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    return scroll;
}

// Closed, the window stays on the menu's canvas, faded out: its objects are switched off with its hide and on with its
// show, so that its rows, chest and gifts take no tap of the menu under it.
std::function<void(bool)> WireWindowObjects(Shell::StateEventDispatcher& states, Engine::CanvasGroup& group,
                                            std::vector<Engine::GameObject*> objects) {
    // Turned into references that can expire, since the handlers stay in the dispatcher and may
    // run after one of the objects is gone.
    std::vector<Engine::Ref<Engine::GameObject>> held(objects.begin(), objects.end());
    const auto show = [held, group = Engine::Ref<Engine::CanvasGroup>(&group)](bool shown) {
        for (const auto& object : held) {
            if (Engine::GameObject* live = object.Get()) {
                live->SetActive(shown);
            }
        }
        if (Engine::CanvasGroup* live = group.Get()) {
            live->setBlocksRaycasts(shown);
        }
    };
    states.AddOnStateEnterEvent(std::string(Shell::ShowWindowState), [show] { show(true); });
    states.AddOnStateExitEvent(std::string(Shell::HideWindowState), [show] { show(false); });
    // Returned so that the builder can apply the closed look itself, before the window has been
    // through any state.
    return show;
}

} // namespace

DailyQuestsWindow& AddDailyQuestsWindow(Engine::GameObject& menuCanvas) {
    // The day countdown the timer row and repeating quests follow; it runs while the window is closed too.
    Engine::CreateUIChild(menuCanvas, "QuestTimer").AddComponent<QuestTimer>();

    Engine::GameObject& object = Engine::CreateUIObject("DailyQuestsWindow", &menuCanvas.transform());
    // The root sleeps until everything below is linked. The window's Awake looks for the animator,
    // the dispatcher and the tip presenter on this object, so all three have to be added before
    // the SetActive(true) near the end. Parts that switch themselves on earlier, such as the
    // gifts, stay asleep under the inactive root.
    object.SetActive(false);
    auto* group = object.AddComponent<Engine::CanvasGroup>();
    group->setAlpha(0.0F);
    group->setBlocksRaycasts(false);
    auto* states = object.AddComponent<Shell::StateEventDispatcher>();
    object.AddComponent<Shell::FullScreenWindowAnimator>()->_window = group;
    auto* chest = object.AddComponent<QuestChestModel>();
    object.AddComponent<MainMenuClasses::Model::DailyQuestsWindowClasses::QuestChestProcessor>()->_questChestModel =
        chest;
    auto* pulse = object.AddComponent<QuestCompletedAnimator>();

    ScrollRectEx& scroll = QuestsScroll(object);
    Engine::GameObject& items = scroll.content()->gameObject();
    Engine::GameObject& pool = Engine::CreateUIChild(object, "Pool");
    // An inactive parent hides whatever is parked under it. The countdown row and the placeholders
    // are built here, move to the item holder when needed, and come back on Clear.
    pool.SetActive(false);
    auto* window = object.AddComponent<DailyQuestsWindow>();
    window->_questCompletedAnimator = pulse;
    window->_questsScroll = &scroll;
    window->_itemHolder = &items.transform();
    window->_poolHolder = &pool.transform();
    // Rows are made by this function on demand; without it CreateItem would give no row at all.
    window->_itemTemplate = MakeQuestItem;
    window->_questChestModel = chest;
    window->_questChestView = ChestPanel(object, *chest);
    window->_timerItem = TimerRow(pool);
    window->_placeholder2 = Placeholder(pool, "Placeholder2");
    window->_placeholder3 = Placeholder(pool, "Placeholder3");
    Engine::GameObject& gifts = Engine::CreateUIChild(object, "Gifts");
    // CreateGift works with the vector's size, so the number of slots is set in this loop alone.
    for (int i = 0; i < 3; ++i) {
        window->_gifts.emplace_back(Gift(gifts, "Gift" + std::to_string(i)));
    }
    // Kept out of _gifts, so CreateGift never deals it a gift and Clear does not empty it.
    // UpdateCanClaimRewards therefore reaches it in a step of its own.
    window->_giftButton = GiftButton(object);
    window->_giftButtonView = window->_giftButton->gameObject().GetComponent<DailyGiftView>();
    Engine::GameObject& giftTimer = Engine::CreateUIChild(object, "GiftTimer");
    auto* giftTimerText = UiPart<Engine::Text>(giftTimer, "Time");
    AddGiftTimerFades(giftTimer, *giftTimerText);
    auto* giftTimerItem = giftTimer.AddComponent<GiftTimerItem>();
    giftTimerItem->_timeText = giftTimerText;
    giftTimerItem->_timeTextKey = GiftTimerKey;
    window->_giftTimerItem = giftTimerItem;
    // Over everything of the window: the bubble of the rows' text tips, of the chest's and of the gift's info.
    // The bubble opens away from the screen's side its point is on.
    if (!ScreenUtility::Instance()) {
        menuCanvas.AddComponent<ScreenUtility>();
    }
    QuestTipTextBox& tipBox = AddQuestTipTextBox(object);
    object.AddComponent<QuestTipHighlightPresenter>()->_tipTextBox = &tipBox;
    // Linked this late because the bubble is made after the parts it has to cover, while the chest
    // panel and the gift button that use it were built before. Nothing has woken yet, so neither
    // has run without it.
    window->_questChestView->_textBox = &tipBox;
    window->_giftButton->gameObject()
        .GetComponent<MainMenuClasses::DailyQuests::Presenter::DailyGiftProxyPresenter>()
        ->_tips = &tipBox;
    AddRerollWindow(menuCanvas);
    AddTokensPanel(menuCanvas, *window);
    // The root is not in the list: it stays active, so the window's coroutines and state handlers
    // go on while it is closed. For the gift button the holder is switched, because that is its
    // outermost object.
    const auto showObjects = WireWindowObjects(*states, *group,
                                               {&items, &window->_questChestView->gameObject(), &gifts,
                                                &window->_giftButton->transform().parent()->gameObject(), &giftTimer});
    object.SetActive(true);
    // Off once they have woken: the chest panel follows its model from then on.
    showObjects(false);
    // The window is entered in the bindings when it is fully linked, awake and in its closed look.
    DailyQuest::Installer::DailyQuestBindings(menuCanvas)._dailyQuestsWindow = window;
    return *window;
}

} // namespace VT::MainMenu
