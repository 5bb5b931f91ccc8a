/*
 * Presents the current quests as rows in a pop-up, passes on a row's claim or re-roll, and builds
 * the pop-up's object tree. TryShow decides whether there is anything to present, builds the rows
 * and queues the window. ShowWindow fades it in, and the Appear coroutine waits for that fade
 * before it sends the rows in. HideWindow fades out and ends in OnHide, which destroys the rows
 * and resets the state. _opened holds from ShowWindow until OnHide, and _takingRewards admits one
 * claim at a time. Rows are kept as Refs, so loops over _items test each one before use.
 */
#include "menu/quests/progress/QuestReceivingWindow.h"

#include "core/util/KLogger.h"
#include "data/backend/AsyncOperation.h"
#include "data/localization/Localization.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/cards/currency/NewCardsWindow.h"
#include "menu/quests/QuestChestModel.h"
#include "menu/quests/items/QuestItem.h"
#include "menu/quests/items/QuestItemTemplates.h"
#include "menu/quests/items/QuestLooks.h"
#include "menu/quests/items/QuestRowActions.h"
#include "menu/quests/window/DailyQuestsWindow.h"
#include "menu/quests/window/QuestChestViews.h"
#include "menu/quests/window/QuestTipHighlightPresenter.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "profile/daily/DailyQuestGeneration.h"
#include "profile/daily/DailyQuestOperations.h"
#include "profile/model/ChestModel.h"
#include "profile/model/DailyQuestModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses {

namespace {

using DataContainers::ChestState;
using QuestChestModel = Model::DailyQuestsWindowClasses::QuestChestModel;
using Shell::WarningWindow;

// Without a warning window the message is silently dropped, so callers need no check of their own.
void Toast(const std::string& text, WarningWindow::WarningType type, const std::string& source) {
    if (WarningWindow* warnings = WarningWindow::Instance()) {
        warnings->ShowWarning({0.0F, 0.0F, 0.0F}, text, type, source, nullptr, nullptr,
                              WarningWindow::WarningIcon::NONE, WarningWindow::WatningFont::Novarese);
    }
}

// Null both when there is no profile holder and when the holder has no current profile; callers
// test the result once for both cases.
std::shared_ptr<ProfileModel> CurrentProfile() {
    VT::Profile* holder = VT::Profile::Instance();
    return holder ? holder->CurrentProfile() : nullptr;
}

// A missing or killed tween counts as finished too. Appear polls this, and waiting for completion
// alone would leave it stuck if the scroll tween were killed midway.
bool Finished(const std::shared_ptr<Engine::Tween>& tween) {
    return !tween || !tween->IsActive() || tween->IsComplete();
}

} // namespace

void QuestReceivingWindow::Awake() {
    // A second window stops here with nothing subscribed and no slot taken. OnDestroy makes the
    // matching test, so destroying the duplicate leaves the registered window's state alone.
    if (_instance->Get()) {
        KLogger::LogError("Duplicate instance of QuestReceivingWindow singleton!");
        return;
    }
    _instance = this;
    MainMenu::QuestWindowInstances::ReceivingWindow.Set(this);
    _questChestModel = gameObject().GetComponent<QuestChestModel>();
    _glowAnimator = gameObject().GetComponent<QuestCompletedAnimator>();
    _questTipHighlightPresenter = gameObject().GetComponent<QuestTipHighlightPresenter>();
    if (QuestChestModel* chest = _questChestModel.Get()) {
        // One handler serves both events, because a replaced chest and a changed state of the same
        // chest both decide whether the rows can be claimed.
        chest->ChestChanged.Subscribe({this, &QuestReceivingWindow::OnChest});
        chest->ChestStateChanged.Subscribe({this, &QuestReceivingWindow::OnChest});
    }
    if (ScrollRectEx* scroll = _scrollRect.Get()) {
        scroll->BeginDrag.Subscribe({this, &QuestReceivingWindow::OnScrollBeginDrag});
        scroll->Drag.Subscribe({this, &QuestReceivingWindow::OnScrollDrag});
        // Remembers that the scroll handlers were really added, so OnDestroy removes them only in
        // that case.
        _followsScroll = true;
    }
}

void QuestReceivingWindow::OnDestroy() {
    if (_instance->Get() != this) {
        return;
    }
    _instance = nullptr;
    MainMenu::QuestWindowInstances::ReceivingWindow.Clear(this);
    // The sequence's completion callback holds a raw this, so it must not fire once the window is
    // gone.
    if (_animation) {
        _animation->Kill();
    }
    if (QuestChestModel* chest = _questChestModel.Get()) {
        chest->ChestChanged.Unsubscribe({this, &QuestReceivingWindow::OnChest});
        chest->ChestStateChanged.Unsubscribe({this, &QuestReceivingWindow::OnChest});
    }
    if (ScrollRectEx* scroll = _scrollRect.Get(); scroll && _followsScroll) {
        scroll->BeginDrag.Unsubscribe({this, &QuestReceivingWindow::OnScrollBeginDrag});
        scroll->Drag.Unsubscribe({this, &QuestReceivingWindow::OnScrollDrag});
    }
    if (_popupFade) {
        _popupFade->Kill();
    }
}

void QuestReceivingWindow::OnScrollBeginDrag(Engine::PointerEventData&) {
    // The description pop-up is a child of a row while shown and would travel with the list, so
    // the start of a drag closes it.
    HideDescriptionPopup();
}

void QuestReceivingWindow::OnScrollDrag(Engine::PointerEventData&) {
    if (QuestTipHighlightPresenter* tips = _questTipHighlightPresenter.Get()) {
        tips->HideTipTextBox();
    }
}

void QuestReceivingWindow::IconClicked(QuestItem* item, Engine::Vector2 objectPosition) {
    Engine::CanvasGroup* popup = _descriptionPopup.Get();
    if (!item || !popup) {
        return;
    }
    if (Engine::GameObject* block = _descriptionPopupBlock.Get()) {
        block->SetActive(true);
    }
    Engine::Transform& moved = popup->transform();
    Engine::Vector3 position = moved.position();
    // Only x follows the icon; y and z stay the pop-up's own. The position is set before the
    // reparenting, which is asked to keep the world position under the new parent.
    position.x = objectPosition.x;
    moved.setPosition(position);
    moved.SetParent(&item->transform(), true);
    popup->gameObject().SetActive(true);
    // Each opening starts from transparent, even if the pop-up was already showing for another
    // row, and rises to 0.9 over half a second. The earlier fade is killed so that two tweens
    // don't drive the same alpha.
    popup->setAlpha(0.0F);
    if (_popupFade) {
        _popupFade->Kill();
    }
    _popupFade = Engine::Tweens::FadeTo(*popup, DescriptionPopupAlpha, DescriptionPopupFade);
}

// Leaves the pop-up parented to its row. That is enough while the row lives; code about to destroy
// the row must go through ReturnDescriptionPopup instead.
void QuestReceivingWindow::HideDescriptionPopup() {
    if (_popupFade) {
        _popupFade->Kill();
        _popupFade.reset();
    }
    if (Engine::CanvasGroup* popup = _descriptionPopup.Get()) {
        popup->gameObject().SetActive(false);
    }
    if (Engine::GameObject* block = _descriptionPopupBlock.Get()) {
        block->SetActive(false);
    }
}

void QuestReceivingWindow::ReturnDescriptionPopup() {
    if (Engine::CanvasGroup* popup = _descriptionPopup.Get()) {
        // Moved out of the row first, since destroying a row takes its children along, and later
        // icon presses still need this one pop-up.
        popup->transform().SetParent(&transform(), true);
    }
    HideDescriptionPopup();
}

bool QuestReceivingWindow::CanClaimRewards() const {
    const QuestChestModel* model = _questChestModel.Get();
    const Models::ChestModel* chest = model ? model->Chest() : nullptr;
    // With no model or no chest the answer is no. Otherwise only the Unlocked state blocks claims,
    // the same rule OnChest applies to rows that already exist.
    return chest && chest->State().Value() != ChestState::Unlocked;
}

void QuestReceivingWindow::OnChest(Models::ChestModel* chest) {
    // A null chest leaves the rows with the claim state they last had.
    if (!chest) {
        return;
    }
    const bool canClaim = chest->State().Value() != ChestState::Unlocked;
    for (const auto& item : _items) {
        if (QuestItem* live = item.Get()) {
            live->SetCanClaim(canClaim);
        }
    }
}

void QuestReceivingWindow::TryShow() {
    // _opened stays true through the closing fade, so a call during that fade is ignored and the
    // rows being faded out are not rebuilt.
    if (_opened) {
        return;
    }
    // Reset here and not in ShowWindow. A value left from an earlier opening would let Appear
    // start the rows before the window has faded in.
    _titleAnimationIsOver = false;
    std::shared_ptr<ProfileModel> profile = CurrentProfile();
    if (!profile) {
        return;
    }
    const auto& quests = profile->CurrentDailyQuestList().Value();
    // One quest that is neither completed nor received, and of the set type if there is one, is
    // enough to open. If one quest is completed and the other already received, nothing is shown.
    const bool anyNew = std::any_of(quests.begin(), quests.end(), [this](const auto& quest) {
        return quest && !quest->Completed().Value() && !quest->Received && (!_type || quest->GetQuestType() == *_type);
    });
    if (!anyNew) {
        return;
    }
    Clear();
    // The type filter only decided whether to open; the rows are built from the whole list,
    // whatever the quests' types.
    for (const auto& quest : SortedQuests(quests)) {
        CreateItem(quest);
    }
    if (Engine::RectTransform* content = _contentPanel.Get()) {
        // Sized by the rows actually made, not by the quests, because CreateItem can skip one.
        // Five rows give 5 * 300 = 1500.
        content->setSizeDelta({content->sizeDelta().x, ItemHeight * static_cast<float>(_items.size())});
    }
    if (Shell::IWaitingWindowsManager* queue = Shell::WaitingWindowsManager::Instance()) {
        // Nothing is visible yet: the rows wait, prepared, until ShowWindow is called.
        queue->AddWindow(*this);
    }
}

void QuestReceivingWindow::CreateItem(const std::shared_ptr<Models::DailyQuestModel>& quest) {
    Engine::Transform* holder = _itemHolder.Get();
    // Both the holder and the factory are needed. Without either, or if the factory returns null,
    // the quest simply gets no row.
    QuestItem* item = holder && _itemTemplate ? _itemTemplate(*holder) : nullptr;
    if (!item) {
        return;
    }
    item->SetData(quest);
    item->OnTakeReward.Subscribe({this, &QuestReceivingWindow::TryTakeRewards});
    item->OnRetake.Subscribe({this, &QuestReceivingWindow::Retake});
    item->IconClicked.Subscribe({this, &QuestReceivingWindow::IconClicked});
    // OnChest only reports later changes, so a new row has to be given the present claim state
    // here.
    item->SetCanClaim(CanClaimRewards());
    FollowRowGlow(*item, _glowAnimator.Get());
    FollowRowTips(*item, _questTipHighlightPresenter.Get());
    _items.emplace_back(item);
    item->PrepareToSpawnAnimation();
}

// Undoes what CreateItem attached, then destroys the row. It does not touch _items, so the caller
// takes the row out of the list first.
void QuestReceivingWindow::RemoveItem(QuestItem& item) {
    item.OnTakeReward.Unsubscribe({this, &QuestReceivingWindow::TryTakeRewards});
    item.OnRetake.Unsubscribe({this, &QuestReceivingWindow::Retake});
    item.IconClicked.Unsubscribe({this, &QuestReceivingWindow::IconClicked});
    // The pop-up is rescued only if it sits in this very row; one open on another row stays as it
    // is.
    if (Engine::CanvasGroup* popup = _descriptionPopup.Get();
        popup && popup->transform().parent() == &item.transform()) {
        ReturnDescriptionPopup();
    }
    ReleaseRowGlow(item, _glowAnimator.Get());
    ReleaseRowTips(item, _questTipHighlightPresenter.Get());
    item.Clear();
    Engine::Object::Destroy(&item.gameObject());
}

void QuestReceivingWindow::Clear() {
    // The list is emptied before any row is torn down, so whatever runs during the removal finds
    // no half-removed rows in _items. The clear after the move guarantees emptiness, which a
    // moved-from vector alone does not.
    std::vector<Engine::Ref<QuestItem>> items = std::move(_items);
    _items.clear();
    for (const auto& item : items) {
        if (QuestItem* live = item.Get()) {
            RemoveItem(*live);
        }
    }
}

// Purely horizontal: the content's left offset plus its width. An offset of 0 and a width of 1000
// would give (1000, 0).
Engine::Vector2 QuestReceivingWindow::SpawnVelocity() const {
    const Engine::RectTransform* content = _contentPanel.Get();
    return content ? Engine::Vector2(content->offsetMin().x + content->rect().width, 0.0F) : Engine::Vector2();
}

// Called by the re-roll helper through the callback handed to _reroll, to switch all rows at once.
void QuestReceivingWindow::SetItemsInteractable(bool value) {
    for (const auto& item : _items) {
        if (QuestItem* live = item.Get()) {
            live->Interactable(value);
        }
    }
}

void QuestReceivingWindow::ShowWindow() {
    _opened = true;
    gameObject().SetActive(true);
    if (Shell::RegisteringPanelController* registry = Shell::RegisteringPanelController::Instance()) {
        registry->WindowOpened(this, true);
    }
    // A fade still under way would fight the new one over the window's alpha.
    if (_animation) {
        _animation->Kill();
    }
    if (Engine::CanvasGroup* window = _window.Get()) {
        window->setAlpha(0.0F);
        // Touches are caught from the start of the fade, so the menu underneath can't be pressed
        // through a half-visible window.
        window->setBlocksRaycasts(true);
        _animation = Engine::Tweens::NewSequence();
        _animation->Append(Engine::Tweens::FadeTo(*window, 1.0F, FadeDuration));
        // The title's animation is the window's show here: the rows come once it has played.
        _animation->OnComplete([this] { PlayQuestsAppear(); });
        _animation->SetLink(gameObject());
    } else {
        // With no canvas group there is no fade to wait for, so the flag is raised at once;
        // otherwise Appear would wait forever.
        PlayQuestsAppear();
    }
    // A background tap closes the window, so it is disabled while the rows arrive. OnStopAnimation
    // enables it again.
    if (Engine::Button* background = _backgroundButton.Get()) {
        background->setInteractable(false);
    }
    StopCoroutine(_appear);
    _appear = StartCoroutine(Appear());
}

Engine::Task<> QuestReceivingWindow::Appear() {
    if (Engine::Button* background = _backgroundButton.Get()) {
        background->setInteractable(false);
    }
    // With the default of 3, a fourth row is what turns scrolling on. Shorter lists skip both
    // scroll steps below.
    const bool scrolls = static_cast<int>(_items.size()) > _howMuchQuestsFitInWindow;
    ScrollRectEx* scroll = _scrollRect.Get();
    if (scrolls && scroll) {
        // The jump waits a frame before it uses the content's new size. The list then starts at
        // the end where the last rows are, since those fly in first, and the movement type is
        // loosened so the list's own limits don't interfere meanwhile.
        co_await Engine::WaitForNextFrame();
        scroll->setVerticalNormalizedPosition(0.0F);
        scroll->setMovementType(Engine::ScrollRect::MovementType::Unrestricted);
    }
    Engine::WaitUntil title([this] { return _titleAnimationIsOver; });
    co_await title;
    const Engine::Vector2 velocity = SpawnVelocity();
    // Counted after the wait, and nothing suspends between here and the end of the loop, so the
    // indices stay valid. With 4 rows the delays from first to last are 0.18, 0.12, 0.06 and 0
    // seconds.
    const std::size_t count = _items.size();
    for (std::size_t i = 0; i < count; ++i) {
        QuestItem* item = _items[i].Get();
        QuestItemAnimator* animator = item ? item->_questItemAnimator.Get() : nullptr;
        // A destroyed row or one without an animator is passed over, but its place in the stagger
        // remains, so the others keep their timing.
        if (!animator) {
            continue;
        }
        animator->SetSpawnVelocity(velocity);
        animator->SetMoveEase(Engine::Ease::OutBack, _spawnBackOvershoot);
        // The last row starts first, the first one last; each glows from the start.
        animator->PlaySpawnAnimation(static_cast<float>(count - 1 - i) * SpawnStep, nullptr);
        item->PlayGlowAnimation();
    }
    if (scrolls && scroll) {
        // At the default scale of 0.5 this is 0.6 seconds: the list rests for 0.18, then takes 0.6
        // to scroll back to the first row.
        const float duration = _animationTimeScale * 1.2F;
        co_await Engine::WaitForSeconds(duration * 0.3F);
        std::shared_ptr<Engine::Tween> up = Engine::Tweens::VerticalNormalizedPosTo(*scroll, 1.0F, duration);
        Engine::WaitUntil scrolled([up] { return Finished(up); });
        co_await scrolled;
    }
    OnStopAnimation();
}

// The normal end of Appear, reached for short lists as well. It restores the elastic scrolling,
// puts the list at its start and lets the background close the window.
void QuestReceivingWindow::OnStopAnimation() {
    if (ScrollRectEx* scroll = _scrollRect.Get()) {
        scroll->setMovementType(Engine::ScrollRect::MovementType::Elastic);
        scroll->setVerticalNormalizedPosition(1.0F);
    }
    _appear = {};
    if (Engine::Button* background = _backgroundButton.Get()) {
        background->setInteractable(true);
    }
}

void QuestReceivingWindow::HideWindow() {
    if (!_opened) {
        return;
    }
    if (QuestTipHighlightPresenter* tips = _questTipHighlightPresenter.Get()) {
        tips->HideTipTextBox();
    }
    ReturnDescriptionPopup();
    // Killing a show that is still fading means the title flag is never raised; Appear then stays
    // waiting until OnHide stops it.
    if (_animation) {
        _animation->Kill();
    }
    Engine::CanvasGroup* window = _window.Get();
    if (!window) {
        // Nothing to fade, so the closing finishes at once.
        OnHide();
        return;
    }
    _animation = Engine::Tweens::NewSequence();
    _animation->Append(Engine::Tweens::FadeTo(*window, 0.0F, FadeDuration));
    _animation->OnComplete([this] { OnHide(); });
    _animation->SetLink(gameObject());
}

void QuestReceivingWindow::OnHide() {
    if (Engine::CanvasGroup* window = _window.Get()) {
        // The object itself stays active after closing, so a transparent window would otherwise go
        // on swallowing the menu's touches.
        window->setBlocksRaycasts(false);
    }
    if (Shell::RegisteringPanelController* registry = Shell::RegisteringPanelController::Instance();
        registry && _opened) {
        registry->WindowClosed(this, true);
    }
    _opened = false;
    Clear();
    StopCoroutine(_appear);
    _appear = {};
    // A claim the closing cut short must not lock the claims of the next opening.
    _takingRewards = false;
}

void QuestReceivingWindow::TryTakeRewards(QuestItem* item) {
    if (_takingRewards || !item) {
        return;
    }
    std::shared_ptr<ProfileModel> profile = CurrentProfile();
    // Read from the profile, not from the window's chest model that CanClaimRewards uses, so the
    // claim is checked against the profile's chest at the moment of the tap.
    const std::shared_ptr<Models::ChestModel> chest = profile ? profile->QuestChest().Value() : nullptr;
    if (!chest) {
        return;
    }
    if (chest->State().Value() == ChestState::Unlocked) {
        // The chest's record supplies the name for the message; if there is no record, the
        // placeholder is filled with an empty string.
        auto record = RegistryData::GetDataById<DataContainers::ChestServerData>(chest->Id);
        Toast(FormatFirst(Localization::GetText(MainMenu::DailyQuestsWindow::ChestLockedKey), "{0}",
                          record ? Localization::GetText(record->FriendlyName) : std::string()),
              WarningWindow::WarningType::MESSAGE, "QuestReceivingWindow");
        return;
    }
    std::shared_ptr<Models::DailyQuestModel> quest = item->QuestItemData();
    if (!quest) {
        return;
    }
    // Set only after every early return above, so none of them can leave the claims locked.
    _takingRewards = true;
    // A refused claim plays nothing, so nothing else would clear the flag.
    const auto failed = [window = Engine::Ref<QuestReceivingWindow>(this)] {
        if (QuestReceivingWindow* live = window.Get()) {
            live->_takingRewards = false;
        }
    };
    ClaimQuestRewards(
        quest->GUID, failed,
        [window = Engine::Ref<QuestReceivingWindow>(this), item = Engine::Ref<QuestItem>(item), quest] {
            QuestReceivingWindow* live = window.Get();
            if (!live) {
                return;
            }
            // The claim has succeeded, so the row is disabled before anything plays and can't be
            // pressed again during the reward animation.
            if (QuestItem* row = item.Get()) {
                row->Interactable(false);
            }
            // The answer may come after the window closed or the row was destroyed. There is
            // nothing left to animate then, so only the lock is released.
            if (!live->_opened || !item.Get()) {
                live->_takingRewards = false;
                return;
            }
            live->StartCoroutine(PlayClaimedRewards(item, SplitRewards(*quest), false, [live](QuestItem* gone) {
                if (gone) {
                    // The row leaves the list before RemoveItem destroys it, as that method
                    // expects. A null row means there is nothing to remove, yet the lock is still
                    // released.
                    std::erase_if(live->_items,
                                  [gone](const Engine::Ref<QuestItem>& each) { return each.Get() == gone; });
                    live->RemoveItem(*gone);
                }
                live->_takingRewards = false;
            }));
        });
}

void QuestReceivingWindow::Retake(QuestItem* item) {
    _reroll.Retake(item);
}

} // namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses

namespace VT::MainMenu {

namespace {

using MainMenuClasses::View::DailyQuestsWindowClasses::QuestReceivingWindow;

constexpr const char* ChestReadyKey = "ID_DAILY_QUEST_CHEST_READY_TXT";

// The blocker covers the window under the pop-up: a tap anywhere else closes it.
void AddDescriptionPopup(Engine::GameObject& object, QuestReceivingWindow& window) {
    // Added after the quest list, so it lies over the rows. Its image is fully transparent and
    // exists to receive the taps.
    Engine::GameObject& block = Engine::StretchOverParent(Engine::CreateUIChild(object, "DescriptionPopupBlock"));
    block.AddComponent<Engine::Image>()->setColor(Engine::Color(0, 0, 0, 0));
    block.AddComponent<Engine::Button>()->onClick().AddListener({&window, &QuestReceivingWindow::HideDescriptionPopup});
    block.SetActive(false);
    Engine::GameObject& popup = Engine::CreateUIChild(object, "DescriptionPopup");
    Engine::RectOf(popup).setSizeDelta({520.0F, 160.0F});
    // Neither the image nor the group takes touches, so a tap on the pop-up itself also reaches
    // the blocker and closes it.
    popup.AddComponent<Engine::Image>()->setRaycastTarget(false);
    auto* group = popup.AddComponent<Engine::CanvasGroup>();
    group->setBlocksRaycasts(false);
    popup.SetActive(false);
    window._descriptionPopup = group;
    window._descriptionPopupBlock = &block;
}

// Where the claims' quest points go: the window's chest, points towards its threshold.
void AddChestProgress(Engine::GameObject& object) {
    using MainMenuClasses::View::DailyQuestsWindowClasses::QuestChestProgressView;
    Engine::GameObject& bar =
        Engine::PinToParent(Engine::CreateUIChild(object, "QuestChestProgress"), {0.5F, 0.85F}, {520.0F, 60.0F});
    auto* progress = bar.AddComponent<QuestChestProgressView>();
    // Looked up on the window's object, so the chest model must have been added before this
    // function is called.
    progress->_questChestModel =
        object.GetComponent<MainMenuClasses::Model::DailyQuestsWindowClasses::QuestChestModel>();
    progress->_progressFillImage = Engine::CreateUIChild(bar, "Fill").AddComponent<Engine::Image>();
    progress->_progressFillImage->setRaycastTarget(false);
    progress->_progressText = Engine::CreateUIChild(bar, "Text").AddComponent<Engine::Text>();
    progress->_progressText->setRaycastTarget(false);
    // The view is given the localization key, not the text to display.
    progress->_progressFullText = ChestReadyKey;
}

} // namespace

QuestReceivingWindow& AddQuestReceivingWindow(Engine::GameObject& menuCanvas) {
    Engine::GameObject& object = Engine::CreateUIObject("QuestReceivingWindow", &menuCanvas.transform());
    // Kept inactive while it is put together. Awake reads the scroll view and looks up the tip
    // presenter, which is added after the window component, so all of it has to be in place before
    // the object is activated.
    object.SetActive(false);
    auto* group = object.AddComponent<Engine::CanvasGroup>();
    // The closed state: the object will be active, but invisible and transparent to touches until
    // ShowWindow.
    group->setAlpha(0.0F);
    group->setBlocksRaycasts(false);
    object.AddComponent<MainMenuClasses::Model::DailyQuestsWindowClasses::QuestChestModel>();
    object.AddComponent<MainMenuClasses::View::DailyQuestsWindowClasses::QuestCompletedAnimator>();
    Engine::GameObject& background = Engine::CreateUIChild(object, "Background");
    background.AddComponent<Engine::Image>();
    auto* backgroundButton = background.AddComponent<Engine::Button>();
    // The visible area holds three rows, 3 * 300 = 900 high. This matches the default of
    // _howMuchQuestsFitInWindow, so change both together or Appear will misjudge when to scroll.
    ScrollRectEx* scroll = &MainMenuClasses::View::DailyQuestsWindowClasses::AddQuestList(
        object, {1000.0F, QuestReceivingWindow::ItemHeight * static_cast<float>(3)});
    Engine::GameObject& content = scroll->content()->gameObject();
    auto* window = object.AddComponent<QuestReceivingWindow>();
    window->_window = group;
    window->_backgroundButton = backgroundButton;
    window->_scrollRect = scroll;
    window->_contentPanel = &Engine::RectOf(content);
    window->_itemHolder = &content.transform();
    window->_itemTemplate = MainMenuClasses::View::DailyQuestsWindowClasses::MakeQuestItem;
    object.AddComponent<MainMenuClasses::View::DailyQuestsWindowClasses::QuestTipHighlightPresenter>()->_tipTextBox =
        &MainMenuClasses::View::DailyQuestsWindowClasses::AddQuestTipTextBox(object);
    AddDescriptionPopup(object, *window);
    AddChestProgress(object);
    // The listener holds a Ref and checks it, so a tap after the window component is gone does
    // nothing.
    backgroundButton->onClick().AddListener([window = Engine::Ref<QuestReceivingWindow>(window)] {
        if (QuestReceivingWindow* live = window.Get()) {
            live->Clicked();
        }
    });
    object.SetActive(true);
    return *window;
}

} // namespace VT::MainMenu
