/*
 * Shows quests in fading rows, toggles the section's timer and placeholder rows, and runs the
 * re-roll dialog. A quest row listens to its quest's progress between SetData and Clear and
 * redraws on each change, while presses go out as events carrying the row itself. Button state
 * combines two stored flags, so Interactable, Loading and SetCanClaim all end in the same place.
 * The dialog holds the actions given to SetData until Choose spends them, so SetData comes before
 * TryShow.
 */
#include "menu/quests/window/QuestRows.h"

#include "data/localization/Localization.h"
#include "data/meta/DailyQuestServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "profile/model/DailyQuestModels.h"

#include <utility>

namespace VT::MainMenu {

using DataContainers::DailyQuestType;

void QuestItemBase::SetData(std::shared_ptr<Models::DailyQuestModel> quest) {
    _quest = std::move(quest);
}

void PlainQuestItem::Awake() {
    if (Engine::Button* take = _takeRewardBtn.Get()) {
        take->onClick().AddListener([this] { OnTakeReward.Invoke(*this); });
    }
    if (Engine::Button* retake = _retakeQuestBtn.Get()) {
        retake->onClick().AddListener([this] { OnRetake.Invoke(*this); });
    }
}

void PlainQuestItem::OnDestroy() {
    Clear();
}

void PlainQuestItem::SetData(std::shared_ptr<Models::DailyQuestModel> quest) {
    if (_quest) {
        // The old quest must be let go before the base replaces the pointer; afterwards it could
        // no longer be reached, and its progress would still redraw this row.
        _quest->Progress().OnChanged().Unsubscribe({this, &PlainQuestItem::OnProgress});
    }
    QuestItemBase::SetData(std::move(quest));
    if (_quest) {
        _quest->Progress().OnChanged().Subscribe({this, &PlainQuestItem::OnProgress});
    }
    // With a null quest this returns at once, so the texts and buttons keep their last look.
    Refresh();
}

// Unsubscribes while the quest is still held, then drops it. OnDestroy comes through here too, so
// a quest that outlives the row doesn't call into it.
void PlainQuestItem::Clear() {
    if (_quest) {
        _quest->Progress().OnChanged().Unsubscribe({this, &PlainQuestItem::OnProgress});
    }
    QuestItemBase::Clear();
}

void PlainQuestItem::OnProgress(std::int32_t, std::int32_t) {
    Refresh();
}

// Redraws everything from the quest's current values rather than from the change reported, so it
// can be called at any time. A quest with progress 3 and objective 5 reads "3/5"; one without a
// record shows its id as the name.
void PlainQuestItem::Refresh() {
    if (!_quest) {
        return;
    }
    auto record = Models::DailyQuestRules::QuestRecord(_quest->Id);
    if (Engine::Text* name = _nameText.Get()) {
        name->setText(record ? Localization::GetText(record->Name) : _quest->Id);
    }
    if (Engine::Text* progress = _progressText.Get()) {
        progress->setText(std::to_string(_quest->Progress().Value()) + "/" + std::to_string(_quest->GetObjective()));
    }
    const bool completed = _quest->Completed().Value();
    if (Engine::Button* take = _takeRewardBtn.Get()) {
        take->gameObject().SetActive(completed);
    }
    // Only an open standard quest can be re-rolled.
    if (Engine::Button* retake = _retakeQuestBtn.Get()) {
        retake->gameObject().SetActive(!completed && _quest->GetQuestType() == DailyQuestType::Standart);
    }
    // Applies the stored state again without changing it, so a redraw during a re-roll's wait
    // doesn't switch the buttons back on.
    Interactable(_interactable);
}

void PlainQuestItem::Interactable(bool value) {
    _interactable = value;
    if (Engine::Button* take = _takeRewardBtn.Get()) {
        // Claiming needs both flags, re-rolling only the first: with value true and _canClaim
        // false, the take button is off and the re-roll button stays on.
        take->setInteractable(value && _canClaim);
    }
    if (Engine::Button* retake = _retakeQuestBtn.Get()) {
        retake->setInteractable(value);
    }
}

// Ending the wait leaves the row interactable, whatever it was before the wait began.
void PlainQuestItem::Loading(bool value) {
    _loading = value;
    Interactable(!value);
}

void PlainQuestItem::SetCanClaim(bool canClaim) {
    _canClaim = canClaim;
    Interactable(_interactable);
}

float PlainQuestItem::Alpha() const {
    const Engine::CanvasGroup* group = _group.Get();
    return group ? group->alpha() : 1.0F;
}

void PlainQuestItem::Fade(float alpha, float delay, std::function<void()> onComplete) {
    Engine::CanvasGroup* group = _group.Get();
    // Without a group there is nothing to fade, but the completion still runs, at once and without
    // the delay, so a caller waiting for it can go on.
    if (!group) {
        if (onComplete) {
            onComplete();
        }
        return;
    }
    // An earlier fade still running on this group would fight the new one over the same alpha.
    Engine::Tweens::Kill(group);
    auto fade = Engine::Tweens::FadeTo(*group, alpha, FadeDuration);
    fade->SetDelay(delay);
    if (onComplete) {
        fade->OnComplete(std::move(onComplete));
    }
}

// Makes the row invisible ahead of PlaySpawnAnimation; a fade left running would overwrite the
// zero.
void PlainQuestItem::PrepareToSpawnAnimation() {
    if (Engine::CanvasGroup* group = _group.Get()) {
        Engine::Tweens::Kill(group);
        group->setAlpha(0.0F);
    }
}

// The delay comes on top of the fade: with 0.5 the row is fully visible 0.75 seconds after the
// call.
void PlainQuestItem::PlaySpawnAnimation(float delay, std::function<void()> onComplete) {
    Fade(1.0F, delay, std::move(onComplete));
}

void PlainQuestItem::PlayDestroyAnimation(std::function<void()> onComplete) {
    Fade(0.0F, 0.0F, std::move(onComplete));
}

void PlainQuestItem::PlayRetakeAnimationDown(std::function<void()> onComplete) {
    Fade(0.0F, 0.0F, std::move(onComplete));
}

void PlainQuestItem::PlayRetakeAnimationUp(std::function<void()> onComplete) {
    Fade(1.0F, 0.0F, std::move(onComplete));
}

// Every reward gets the row's own position, as this row has no separate reward icons.
Engine::Vector3 PlainQuestItem::GetRewardPosition(const Models::DailyQuestRewardModel&) const {
    return transform().position();
}

void QuestSectionRow::Appear(float delay) {
    if (_shown) {
        return;
    }
    // Set before the wait, so Shown() is already true while the row is still invisible, and a
    // second Appear in that time is ignored along with its delay.
    _shown = true;
    if (Engine::CanvasGroup* group = _group.Get()) {
        group->setAlpha(0.0F);
    }
    StopCoroutine(_appearing);
    _appearing = StartCoroutine(AppearAfter(delay));
}

Engine::Task<> QuestSectionRow::AppearAfter(float delay) {
    if (delay > 0.0F) {
        co_await Engine::WaitForSeconds(delay);
    }
    if (Engine::CanvasGroup* group = _group.Get()) {
        group->setAlpha(1.0F);
    }
}

void QuestSectionRow::Disappear(std::function<void()> onHidden) {
    if (!_shown) {
        return;
    }
    _shown = false;
    // A pending AppearAfter would otherwise turn the row visible again after it was hidden.
    StopCoroutine(_appearing);
    if (Engine::CanvasGroup* group = _group.Get()) {
        group->setAlpha(0.0F);
    }
    // Runs inside this call, after the state is settled, so the callback may call Appear again.
    if (onHidden) {
        onHidden();
    }
}

// The quest itself isn't used here; only the price line and the three actions depend on the call.
// A free re-roll shows the localized text in place of the price.
void PlainQuestRerollDialog::SetData(std::shared_ptr<Models::DailyQuestModel>, bool free, std::function<void()> yes,
                                     std::function<void()> no, std::function<void()> close) {
    _free = free;
    _yes = std::move(yes);
    _no = std::move(no);
    _close = std::move(close);
    if (Engine::Text* price = _priceText.Get()) {
        price->setText(free ? Localization::GetText("UI_SHOP_OFFER_TXT_FREE")
                            : "<sprite=0> " + std::to_string(Models::DailyQuestModel::RetakePrice()));
    }
}

void PlainQuestRerollDialog::TryShow() {
    _shown = true;
    if (Engine::CanvasGroup* group = _group.Get()) {
        group->setAlpha(1.0F);
        group->setInteractable(true);
        group->setBlocksRaycasts(true);
    }
}

void PlainQuestRerollDialog::Choose(bool yes) {
    // Only the first choice after TryShow counts, so a double press can't run an action twice.
    if (!_shown) {
        return;
    }
    _shown = false;
    if (Engine::CanvasGroup* group = _group.Get()) {
        group->setAlpha(0.0F);
        group->setInteractable(false);
        group->setBlocksRaycasts(false);
    }
    // Taken out before the close action runs, so the choice survives whatever that does to the
    // members.
    auto chosen = std::exchange(yes ? _yes : _no, nullptr);
    if (auto close = std::exchange(_close, nullptr)) {
        close();
    }
    _yes = nullptr;
    _no = nullptr;
    // Comes last, from a local, with the dialog hidden and its members emptied: the action may
    // call SetData and TryShow for another quest without losing the new actions.
    if (chosen) {
        chosen();
    }
}

} // namespace VT::MainMenu
