/*
 * Turns a quest model into a live row. SetData puts the model into an observed value, whose change
 * handler lets go of the old quest, hooks the row to the new one and to the countdown timer, then
 * fills in texts and reward icons; later progress and completion changes pass through UpdateView
 * alone. The glow takes a longer way: the animator raises play and stop events, the owner forwards
 * them to the shared pulse, and the pulse drives the alpha back through IGlowable. A completed row
 * joins the pulse only once PlayGlowAnimation has marked it spawned, normally at the end of the
 * spawn animation. Reward clicks climb from the icon through the reward list to whoever subscribed
 * there.
 */
#include "menu/quests/items/QuestItem.h"

#include "core/util/TimeUtils.h"
#include "data/localization/Localization.h"
#include "data/localization/TimeHelper.h"
#include "data/meta/LocalizationEnumTexts.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/quests/items/QuestLooks.h"
#include "menu/quests/items/QuestTimer.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/widgets/Button3DTouch.h"
#include "profile/model/DailyQuestModels.h"

#include <algorithm>
#include <cmath>

namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses {

using DataContainers::DailyQuestRewardServerData;
using DataContainers::DailyQuestRewardType;
using DataContainers::DailyQuestType;
using DataContainers::TipType;

// The colons are escaped because a custom time span format takes only escaped characters as
// literals. Five minutes and seven seconds give "00:05:07".
std::string CountdownText(TimeSpan remaining) {
    return TimeUtils::ToStringUS(remaining, "hh\\:mm\\:ss");
}

// ---- animator ----

Engine::Transform* QuestItemAnimator::Content() {
    return _content.Get();
}

// Puts the content at the start of the entrance: full size, off its place and transparent. The
// scale matters for a reused row, since the destroy and re-roll animations leave it at 0 and the
// entrance itself only moves and fades. The offset is the negated velocity, so a velocity of (0,
// 120) starts the content at y = -120.
void QuestItemAnimator::PrepareToSpawnAnimation() {
    if (Engine::Transform* content = Content()) {
        content->setLocalScale({1.0F, 1.0F, 1.0F});
        content->setLocalPosition(Engine::Vector3(-_spawnVelocity.x, -_spawnVelocity.y, 0.0F));
    }
    if (Engine::CanvasGroup* canvas = _contentCanvas.Get()) {
        canvas->setAlpha(0.0F);
    }
}

// Runs prepare, wait, then move and fade together, then onComplete. With a delay of 0.1 the move
// ends at 0.33 seconds, and the shorter fade is over before that. Any running spawn or destroy
// sequence is dropped first, so that two sequences never pull at the same content.
void QuestItemAnimator::PlaySpawnAnimation(float delay, OnComplete onComplete) {
    StopAnimations();
    _spawnSequence = Engine::Tweens::NewSequence();
    // Preparing inside the sequence puts the content at its start offset before the delay, so the
    // row stays hidden while it waits for its turn.
    _spawnSequence->AppendCallback([this] { PrepareToSpawnAnimation(); });
    _spawnSequence->AppendInterval(delay);
    if (Engine::Transform* content = Content()) {
        auto move = Engine::Tweens::LocalMoveTo(*content, {0.0F, 0.0F, 0.0F}, SpawnMoveDuration);
        move->SetEase(_moveEase, _backOvershoot);
        _spawnSequence->Append(move);
    } else {
        // Stands in for the move when there is no content, so that onComplete still comes after
        // the same time and the fade has a step to join after the delay.
        _spawnSequence->AppendInterval(SpawnMoveDuration);
    }
    if (Engine::CanvasGroup* canvas = _contentCanvas.Get()) {
        auto fade = Engine::Tweens::FadeTo(*canvas, 1.0F, SpawnFadeDuration);
        fade->SetEase(Engine::Ease::Linear);
        _spawnSequence->Join(fade);
    }
    _spawnSequence->AppendCallback([onComplete = std::move(onComplete)] {
        // Callers may pass no callback, and calling an empty std::function throws.
        if (onComplete) {
            onComplete();
        }
    });
    _spawnSequence->SetLink(gameObject());
}

// A short swell to 1.1 and then a shrink to nothing, 0.2 seconds in all. The content stays at
// scale 0 afterwards; PrepareToSpawnAnimation or PlayRetakeAnimationUp brings it back. Without
// content only the callback is left in the sequence.
void QuestItemAnimator::PlayDestroyAnimation(OnComplete onComplete) {
    StopAnimations();
    _destroySequence = Engine::Tweens::NewSequence();
    if (Engine::Transform* content = Content()) {
        _destroySequence->Append(Engine::Tweens::ScaleTo(*content, 1.1F, 0.05F));
        _destroySequence->Append(Engine::Tweens::ScaleTo(*content, 0.0F, 0.15F));
    }
    _destroySequence->AppendCallback([onComplete = std::move(onComplete)] {
        if (onComplete) {
            onComplete();
        }
    });
    _destroySequence->SetLink(gameObject());
}

// First half of a re-roll: leaves the pulse, swells to 1.05 and shrinks to 0 in 0.26 seconds. The
// content then stays at scale 0 until PlayRetakeAnimationUp, so the row can be given another quest
// unseen in between.
void QuestItemAnimator::PlayRetakeAnimationDown(OnComplete onComplete) {
    StopNewGlowAnimation();
    // Once more, so that the pulse drops the completed registration too.
    _onStopGlow.Invoke(this);
    // This sequence is not kept in a member, so StopAnimations does not reach it; only the link to
    // the game object ties it down.
    auto sequence = Engine::Tweens::NewSequence();
    if (Engine::Transform* content = Content()) {
        auto up = Engine::Tweens::ScaleTo(*content, 1.05F, 0.13F);
        up->SetEase(Engine::Ease::OutQuad);
        auto down = Engine::Tweens::ScaleTo(*content, 0.0F, 0.13F);
        down->SetEase(Engine::Ease::InQuad);
        sequence->Append(up).Append(down);
    }
    sequence->AppendCallback([onComplete = std::move(onComplete)] {
        if (onComplete) {
            onComplete();
        }
    });
    sequence->SetLink(gameObject());
}

// Second half of a re-roll. It grows from whatever scale the content has, which is 0 after
// PlayRetakeAnimationDown, and leaves position and alpha alone.
void QuestItemAnimator::PlayRetakeAnimationUp(OnComplete onComplete) {
    auto sequence = Engine::Tweens::NewSequence();
    if (Engine::Transform* content = Content()) {
        sequence->Append(Engine::Tweens::ScaleTo(*content, 1.0F, 0.2F));
    }
    sequence->AppendCallback([onComplete = std::move(onComplete)] {
        if (onComplete) {
            onComplete();
        }
    });
    sequence->SetLink(gameObject());
}

// Ends the two stored sequences and always raises the stop event, even when nothing was playing.
// Releasing the pointers lets the next play start from a clean state.
void QuestItemAnimator::StopAnimations() {
    for (auto* sequence : {&_spawnSequence, &_destroySequence}) {
        if (*sequence) {
            (*sequence)->Kill();
            sequence->reset();
        }
    }
    StopNewGlowAnimation();
}

// The flag is set before the event, because it decides in SetGlowAlpha whether CanBeClaimed
// counts. A new row glows regardless of its claim state.
void QuestItemAnimator::PlayNewGlowAnimation() {
    _isComplete = false;
    _onPlayGlow.Invoke(this);
}

void QuestItemAnimator::PlayCompletedGlowAnimation() {
    _isComplete = true;
    _onPlayGlow.Invoke(this);
}

// Serves the completed glow as well as the new one. It changes no alpha itself: the pulse does
// that by calling StopGlow when it removes this glowable, so nothing goes dark unless the event is
// forwarded.
void QuestItemAnimator::StopNewGlowAnimation() {
    _onStopGlow.Invoke(this);
}

// The pulse's start alpha is ignored. A row may join in the middle of a pulse, and starting from 0
// lets SetGlowAlpha raise it gradually.
void QuestItemAnimator::InitGlow(float) {
    _currentGlow = 0.0F;
    UpdateGlows();
}

// Moves the glow towards the pulse by a limited step instead of copying its value, so joining late
// or losing the claim shows as a fade and not a jump. With a frame of 0.02 seconds the step is
// 0.04: a completed row at 0.5 that cannot be claimed has target 0 and goes to 0.46.
void QuestItemAnimator::SetGlowAlpha(float value) {
    const float target = _isComplete && !CanBeClaimed ? 0.0F : value;
    const float step = GlowSpeed * Engine::Time::deltaTime();
    _currentGlow += std::clamp(target - _currentGlow, -step, step);
    UpdateGlows();
}

void QuestItemAnimator::StopGlow() {
    _currentGlow = 0.0F;
    UpdateGlows();
}

void QuestItemAnimator::UpdateGlows() {
    for (Engine::CanvasGroup* group : {_glowables.Get(), _buttonGlow.Get(), _isNewContent.Get()}) {
        if (group) {
            group->setAlpha(_currentGlow);
        }
    }
    // The text gets the glow through its own color, of which only the alpha is replaced.
    if (Engine::Text* text = _isNewText.Get()) {
        Engine::Color color = text->color();
        color.a = _currentGlow;
        text->setColor(color);
    }
}

// ---- pulse ----

void QuestCompletedAnimator::AddGlowable(IGlowable* glowable) {
    if (!glowable) {
        return;
    }
    // The newcomer is reset before it is listed. StartTweens does nothing while a pulse is
    // running, so the others are not thrown back to the start.
    glowable->InitGlow(_glowAlphaFrom);
    // The list holds plain pointers and owns nothing, so every listing has to be removed before
    // its glowable is destroyed.
    _glowables.push_back(glowable);
    StartTweens();
}

void QuestCompletedAnimator::RemoveGlowable(IGlowable* glowable) {
    // Finds the first listing only, so a glowable added twice needs two removals. One that is not
    // listed is ignored, which makes surplus stop events harmless.
    auto found = std::find(_glowables.begin(), _glowables.end(), glowable);
    if (found == _glowables.end()) {
        return;
    }
    _glowables.erase(found);
    glowable->StopGlow();
    // With nobody left to drive, the tween is ended; the next AddGlowable starts a new pulse from
    // _glowAlphaFrom.
    if (_glowables.empty()) {
        StopTweens();
    }
}

// The tween's getter and setter hold this object's pointer, so the tween must not run on after it.
void QuestCompletedAnimator::OnDestroy() {
    _destroyed = true;
    StopTweens();
}

// Does nothing while a pulse is running, which keeps all glowables on one tween however many are
// added.
void QuestCompletedAnimator::StartTweens() {
    if (_glowTweener || _destroyed) {
        return;
    }
    _glowAlpha = _glowAlphaFrom;
    _glowTweener = Engine::Tweens::To([this] { return _glowAlpha; },
                                      [this](float value) {
                                          _glowAlpha = value;
                                          // A copy: a glowable may let go of the pulse while it is driven.
                                          const std::vector<IGlowable*> glowables = _glowables;
                                          for (IGlowable* glowable : glowables) {
                                              glowable->SetGlowAlpha(value);
                                          }
                                      },
                                      _glowAlphaTo, _glowDuration);
    // Minus one loops without end, and the yoyo runs every second pass backwards. With the default
    // values the alpha climbs from 0 to 1 in one second and falls back in the next, so a full
    // pulse takes two.
    _glowTweener->SetLoops(-1, Engine::LoopType::Yoyo);
}

void QuestCompletedAnimator::StopTweens() {
    if (_glowTweener) {
        _glowTweener->Kill();
        _glowTweener.reset();
    }
}

// ---- placeholder ----

void QuestPlaceholder::SetAsLastSibling() {
    transform().SetAsLastSibling();
}

void QuestPlaceholder::PlaySpawnAnimation(float delay, OnComplete onComplete) {
    // A repeated call is dropped together with its onComplete.
    if (_spawned) {
        return;
    }
    if (QuestItemAnimator* animator = _questItemAnimator.Get()) {
        animator->PlaySpawnAnimation(delay, std::move(onComplete));
    }
    // Set as soon as the animation starts, not when it ends, so a placeholder can be sent away
    // while it is still coming in.
    _spawned = true;
}

void QuestPlaceholder::PlayDestroyAnimation(OnComplete onComplete) {
    if (!_spawned) {
        return;
    }
    if (QuestItemAnimator* animator = _questItemAnimator.Get()) {
        animator->PlayDestroyAnimation(std::move(onComplete));
    }
    _spawned = false;
}

// ---- rewards ----

void QuestReward::Awake() {
    if (Engine::Button* button = _btn.Get()) {
        button->onClick().AddListener({this, &QuestReward::Clicked});
    }
}

void QuestReward::OnDestroy() {
    if (Engine::Button* button = _btn.Get()) {
        button->onClick().RemoveListener({this, &QuestReward::Clicked});
    }
}

void QuestReward::Clicked() {
    OnRewardClicked.Invoke(RewardData);
}

// The reward is stored before the record is looked up, so a click reports it even if the registry
// does not know its Id. In that case, or for a null reward, the icon and texts stay as they were.
void QuestReward::SetData(std::shared_ptr<Models::DailyQuestRewardModel> reward) {
    RewardData = std::move(reward);
    const auto record = RewardData ? RegistryData::GetDataById<DailyQuestRewardServerData>(RewardData->Id) : nullptr;
    if (!record) {
        return;
    }
    if (Engine::Image* icon = _iconImage.Get()) {
        icon->setSprite(record->Sprite);
        icon->transform().setLocalScale(record->SpriteScale);
    }
    if (Engine::Text* count = _rewardCount.Get()) {
        count->setText("x" + std::to_string(RewardData->Amount));
    }
    if (Engine::Text* type = _rewardType.Get()) {
        // A quest point reward has a fixed currency name, while a currency reward takes its name
        // from the record. Other types clear the text, so that no earlier one remains.
        switch (record->Type) {
        case DailyQuestRewardType::QuestPoint:
            type->setText(LocalizationEnumTexts::GetCurrencyStringValue(DataContainers::PriceType::QuestPoint));
            break;
        case DailyQuestRewardType::Currency:
            type->setText(LocalizationEnumTexts::GetCurrencyStringValue(record->PriceType));
            break;
        case DailyQuestRewardType::Card:
            type->setText(LocalizationEnumTexts::GetCardRarityStringValue(record->CardRarity));
            break;
        default:
            type->setText("");
            break;
        }
    }
}

// Appends to the icons already there, so Clear has to come before a second set. Null rewards are
// skipped.
void QuestItemRewards::SetData(const std::vector<std::shared_ptr<Models::DailyQuestRewardModel>>& rewards) {
    std::vector<std::pair<int, std::shared_ptr<Models::DailyQuestRewardModel>>> sorted;
    for (const auto& reward : rewards) {
        if (!reward) {
            continue;
        }
        const auto record = RegistryData::GetDataById<DailyQuestRewardServerData>(reward->Id);
        // A reward without a record is still shown, under sort index 255. Indexes 3, 1, 255, 1
        // come out as 1, 1, 3, 255, and the stable sort keeps the two equal ones in the order
        // given.
        sorted.emplace_back(record ? record->GetSortIndex() : 255, reward);
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Engine::Transform* holder = _rewardsHolder.Get() ? _rewardsHolder.Get() : &transform();
    for (const auto& entry : sorted) {
        Engine::GameObject* icon = Engine::Object::Instantiate(_rewardTemplate, holder, false);
        QuestReward* reward = icon ? icon->GetComponent<QuestReward>() : nullptr;
        if (!reward) {
            if (icon) {
                // An instance without a QuestReward could be neither filled nor found again by
                // Clear, so it is removed at once.
                Engine::Object::Destroy(icon);
            }
            continue;
        }
        reward->SetData(entry.second);
        reward->OnRewardClicked.Subscribe({this, &QuestItemRewards::Forward});
        _rewards.emplace_back(reward);
    }
}

// Passes the click on, so listeners subscribe once to the list and not to icons that change with
// each quest.
void QuestItemRewards::Forward(std::shared_ptr<Models::DailyQuestRewardModel> reward) {
    OnRewardClicked.Invoke(std::move(reward));
}

// Icons may already be gone with their parent, hence the check of each reference. The rest are
// unsubscribed before they are destroyed.
void QuestItemRewards::Clear() {
    for (const auto& reward : _rewards) {
        if (QuestReward* icon = reward.Get()) {
            icon->OnRewardClicked.Unsubscribe({this, &QuestItemRewards::Forward});
            Engine::Object::Destroy(&icon->gameObject());
        }
    }
    _rewards.clear();
}

// Compares ids and not pointers, so an equal reward held in another model object finds its icon
// too.
QuestReward* QuestItemRewards::GetRewardByData(const Models::DailyQuestRewardModel& reward) const {
    for (const auto& entry : _rewards) {
        QuestReward* icon = entry.Get();
        if (icon && icon->RewardData && icon->RewardData->Id == reward.Id &&
            icon->RewardData->ItemId == reward.ItemId) {
            return icon;
        }
    }
    return nullptr;
}

std::vector<QuestReward*> QuestItemRewards::Rewards() const {
    std::vector<QuestReward*> icons;
    for (const auto& entry : _rewards) {
        if (QuestReward* icon = entry.Get()) {
            icons.push_back(icon);
        }
    }
    return icons;
}

// ---- row ----

void QuestItem::Awake() {
    _woken = true;
    _backgroundView = gameObject().GetComponent<QuestBackgroundView>();
    _questItem.OnChanged().Subscribe({this, &QuestItem::OnQuestItemDataChanged});
    // A quest set before Awake had no handler to show it, so the current value is flushed to the
    // one just subscribed.
    _questItem.Flush({this, &QuestItem::OnQuestItemDataChanged});
    Localization::OnLanguageChange() += {this, &QuestItem::UpdateView};
    if (Engine::Button* button = _takeRewardBtn.Get()) {
        button->onClick().AddListener({this, &QuestItem::OnTakeRewardPressed});
    }
    if (Engine::Button* button = _retakeQuestBtn.Get()) {
        button->onClick().AddListener({this, &QuestItem::OnRetakePressed});
    }
    for (Engine::Button* button : {_infoBtn.Get(), _goBtn.Get()}) {
        if (button) {
            button->onClick().AddListener({this, &QuestItem::OnInfoPressed});
        }
    }
    if (Button3DTouch* touch = _button3DTouch.Get()) {
        touch->OnLongTap.AddListener({this, &QuestItem::IconButtonHeld});
    }
}

// A row destroyed before it woke has subscribed to nothing and has nothing to undo.
void QuestItem::OnDestroy() {
    if (!_woken) {
        return;
    }
    _questItem.OnChanged().Unsubscribe({this, &QuestItem::OnQuestItemDataChanged});
    Localization::OnLanguageChange() -= {this, &QuestItem::UpdateView};
    if (Engine::Button* button = _takeRewardBtn.Get()) {
        button->onClick().RemoveListener({this, &QuestItem::OnTakeRewardPressed});
    }
    if (Engine::Button* button = _retakeQuestBtn.Get()) {
        button->onClick().RemoveListener({this, &QuestItem::OnRetakePressed});
    }
    for (Engine::Button* button : {_infoBtn.Get(), _goBtn.Get()}) {
        if (button) {
            button->onClick().RemoveListener({this, &QuestItem::OnInfoPressed});
        }
    }
    if (Button3DTouch* touch = _button3DTouch.Get()) {
        touch->OnLongTap.RemoveListener({this, &QuestItem::IconButtonHeld});
    }
    // The handler is called directly, as it is no longer subscribed. With no new quest it only
    // detaches: from the quest's completion and progress, from the timer, and from the reward
    // icons. The model can outlive the row and would otherwise call into it.
    OnQuestItemDataChanged(_questItem.Value(), nullptr);
}

void QuestItem::SetData(std::shared_ptr<Models::DailyQuestModel> quest) {
    // IsNew comes first, because storing the quest runs the change handler and through it
    // UpdateView, which reads the flag.
    IsNew = quest && !quest->Received;
    _questItem.Value(std::move(quest));
}

// Detaches the row from its quest and takes it out of the pulse. Texts keep their last content,
// since the handler returns before SetView when there is no new quest.
void QuestItem::Clear() {
    _questItem.Value(nullptr);
    if (QuestItemAnimator* animator = _questItemAnimator.Get()) {
        animator->StopNewGlowAnimation();
    }
}

bool QuestItem::IsRepeating() const {
    return _dailyQuestServerData && _dailyQuestServerData->Repeating;
}

// The order matters. While the old quest is released, _dailyQuestServerData is still its record,
// and IsRepeating needs that to know whether the timer was subscribed. The record is replaced
// before the flushes, because UpdateView reads it for the time format and the re-roll button.
void QuestItem::OnQuestItemDataChanged(std::shared_ptr<Models::DailyQuestModel> oldQuest,
                                       std::shared_ptr<Models::DailyQuestModel> newQuest) {
    if (oldQuest) {
        oldQuest->Completed().OnChanged().Unsubscribe({this, &QuestItem::OnCompletedChanged});
        oldQuest->Progress().OnChanged().Unsubscribe({this, &QuestItem::OnProgressChanged});
        if (IsRepeating() && QuestTimer::Instance()) {
            QuestTimer::Instance()->OnTimeChanged.Unsubscribe({this, &QuestItem::OnTimeChanged});
        }
        if (QuestItemRewards* rewards = _rewards.Get()) {
            rewards->Clear();
        }
    }
    if (!newQuest) {
        return;
    }
    _dailyQuestServerData = RegistryData::GetDataById<DataContainers::DailyQuestServerData>(newQuest->Id);
    newQuest->Completed().OnChanged().Subscribe({this, &QuestItem::OnCompletedChanged});
    newQuest->Progress().OnChanged().Subscribe({this, &QuestItem::OnProgressChanged});
    newQuest->Completed().Flush({this, &QuestItem::OnCompletedChanged});
    newQuest->Progress().Flush({this, &QuestItem::OnProgressChanged});
    if (IsRepeating() && QuestTimer::Instance()) {
        QuestTimer::Instance()->OnTimeChanged.Subscribe({this, &QuestItem::OnTimeChanged});
    }
    SetView();
}

// Offers a re-roll only for an unfinished quest of type Standart with a known record. Both SetView
// and UpdateView call it, since completion can change while the row is shown.
void QuestItem::UpdateRetakeButton() {
    const auto& quest = _questItem.Value();
    if (Engine::Button* retake = _retakeQuestBtn.Get()) {
        retake->gameObject().SetActive(quest && _dailyQuestServerData &&
                                       _dailyQuestServerData->Type == DailyQuestType::Standart &&
                                       !quest->Completed().Value());
    }
}

// Fills what stays the same for as long as the quest is shown. It needs a quest, which its caller
// has checked, but copes with a missing record: the name is then empty, and icon and background
// are left alone.
void QuestItem::SetView() {
    const auto& quest = _questItem.Value();
    const auto& record = _dailyQuestServerData;
    const TipType tip = record ? record->BegginersTips.Type : TipType::None;
    // Only a tip that is more than text gets the go button. Exactly one of the go and info buttons
    // is shown, and both lead to OnInfoPressed.
    const bool go = tip != TipType::None && tip != TipType::JustText;
    if (Engine::Button* button = _goBtn.Get()) {
        button->gameObject().SetActive(go);
    }
    if (Engine::Button* button = _infoBtn.Get()) {
        button->gameObject().SetActive(!go);
    }
    UpdateRetakeButton();
    if (Engine::Image* icon = _icon.Get(); icon && record && record->Icon) {
        icon->setSprite(record->Icon);
    }
    if (Engine::Text* name = _nameText.Get()) {
        name->setText(record ? Localization::GetText(record->Name) : std::string());
    }
    if (Engine::Text* description = _descText.Get()) {
        description->setText(quest->GetLocalizedDescription());
    }
    if (QuestItemRewards* rewards = _rewards.Get()) {
        rewards->SetData(quest->Rewards());
    }
    if (QuestBackgroundView* background = _backgroundView.Get(); background && record) {
        background->UpdateView(record->Type);
    }
    // Hidden for every quest at first; OnTimeChanged shows it again, and only repeating quests are
    // subscribed to that.
    if (Engine::Text* time = _timeText.Get()) {
        time->gameObject().SetActive(false);
    }
}

// Refreshes what changes during a quest. It also answers language changes, which can come while
// the row is empty, hence the early return.
void QuestItem::UpdateView() {
    const auto& quest = _questItem.Value();
    if (!quest) {
        return;
    }
    const bool completed = quest->Completed().Value();
    if (Engine::GameObject* content = _itemContent.Get()) {
        content->SetActive(!completed);
    }
    if (Engine::GameObject* content = _completeContent.Get()) {
        content->SetActive(completed);
    }
    if (Engine::GameObject* content = _newContent.Get()) {
        content->SetActive(IsNew);
    }
    if (Engine::Text* text = _newText.Get()) {
        text->gameObject().SetActive(IsNew);
    }
    const std::int32_t progress = quest->Progress().Value();
    const std::int32_t objective = quest->GetObjective();
    const bool isTime = _dailyQuestServerData && _dailyQuestServerData->IsTime;
    // Timed quests count in seconds and show two durations; others show plain numbers, such as
    // "3/10".
    if (Engine::Text* text = _progressText.Get()) {
        if (isTime) {
            text->setText(TimeHelper::FormatDuration(TimeSpan::FromSeconds(progress), false, true) + "/" +
                          TimeHelper::FormatDuration(TimeSpan::FromSeconds(objective), false, true));
        } else {
            text->setText(std::to_string(progress) + "/" + std::to_string(objective));
        }
    }
    // A row template without a slider still keeps its re-roll button and completed glow in step.
    if (Engine::Slider* slider = _progressSlider.Get()) {
        if (progress < 1) {
            slider->gameObject().SetActive(false);
        } else {
            slider->gameObject().SetActive(true);
            // A timed quest may fill the bar smoothly, others move in whole steps. The maximum is
            // set before the value, so that a progress of 8 is not measured against the 5 of an
            // earlier quest.
            slider->setWholeNumbers(!isTime);
            slider->setMaxValue(static_cast<float>(objective));
            slider->setValue(static_cast<float>(progress));
        }
    }
    UpdateRetakeButton();
    // Before the row has spawned the glow is left to PlayGlowAnimation, so it does not start
    // during the entrance.
    if (completed && _spawned) {
        if (QuestItemAnimator* animator = _questItemAnimator.Get()) {
            animator->PlayCompletedGlowAnimation();
        }
    }
}

void QuestItem::OnTimeChanged(TimeSpan remaining) {
    if (Engine::Text* time = _timeText.Get()) {
        if (!time->gameObject().activeSelf()) {
            time->gameObject().SetActive(true);
        }
        time->setText(CountdownText(remaining));
    }
}

void QuestItem::Interactable(bool value) {
    for (Engine::Button* button : {_takeRewardBtn.Get(), _retakeQuestBtn.Get(), _infoBtn.Get(), _goBtn.Get()}) {
        if (button) {
            button->setInteractable(value);
        }
    }
}

// The buttons are locked even if the row has no overlay, so a request in progress cannot be sent
// again by a second press.
void QuestItem::Loading(bool value) {
    Interactable(!value);
    if (Engine::CanvasGroup* overlay = _loadingContent.Get()) {
        overlay->setAlpha(value ? 1.0F : 0.0F);
        if (Shell::LoadingAnimation* loading = _loading.Get()) {
            value ? loading->StartAnimation() : loading->StopAnimation();
        }
    }
}

// Changes the picture and the glow only; the button's interactable state belongs to Interactable.
// The animator reads the flag on each pulse step, so a listed row fades in or out by itself.
void QuestItem::SetCanClaim(bool canClaim) {
    if (Engine::Image* image = _disabledTakeRewardImage.Get()) {
        image->gameObject().SetActive(!canClaim);
    }
    if (QuestItemAnimator* animator = _questItemAnimator.Get()) {
        animator->CanBeClaimed = canClaim;
    }
}

void QuestItem::PrepareToSpawnAnimation() {
    if (QuestItemAnimator* animator = _questItemAnimator.Get()) {
        animator->PrepareToSpawnAnimation();
    }
}

// Without an animator nothing happens: onComplete does not run and the row is not marked spawned.
void QuestItem::PlaySpawnAnimation(float delay, OnComplete onComplete) {
    QuestItemAnimator* animator = _questItemAnimator.Get();
    if (!animator) {
        return;
    }
    // The callback runs later and holds a reference that can turn out empty, so a row destroyed
    // meanwhile is skipped while onComplete still runs.
    Engine::Ref<QuestItem> self(this);
    animator->PlaySpawnAnimation(delay, [self, onComplete = std::move(onComplete)] {
        if (QuestItem* row = self.Get()) {
            row->PlayGlowAnimation();
        }
        if (onComplete) {
            onComplete();
        }
    });
}

// A row that is both new and completed raises two play events and can be listed twice in the
// pulse. The completed one must come last, because it leaves the animator's flag set and so lets
// the claim state dim the glow.
void QuestItem::PlayGlowAnimation() {
    QuestItemAnimator* animator = _questItemAnimator.Get();
    if (IsNew && animator) {
        animator->PlayNewGlowAnimation();
    }
    _spawned = true;
    const auto& quest = _questItem.Value();
    if (quest && quest->Completed().Value() && animator) {
        animator->PlayCompletedGlowAnimation();
    }
}

// As with the other animation calls passed on here, onComplete runs only if the row has an
// animator.
void QuestItem::PlayRetakeAnimationDown(OnComplete onComplete) {
    if (QuestItemAnimator* animator = _questItemAnimator.Get()) {
        animator->PlayRetakeAnimationDown(std::move(onComplete));
    }
}

void QuestItem::PlayRetakeAnimationUp(OnComplete onComplete) {
    if (QuestItemAnimator* animator = _questItemAnimator.Get()) {
        animator->PlayRetakeAnimationUp(std::move(onComplete));
    }
}

void QuestItem::PlayDestroyAnimation(OnComplete onComplete) {
    if (QuestItemAnimator* animator = _questItemAnimator.Get()) {
        animator->PlayDestroyAnimation(std::move(onComplete));
    }
}

void QuestItem::SetSpawnVelocity(const Engine::Vector2& velocity) {
    if (QuestItemAnimator* animator = _questItemAnimator.Get()) {
        animator->SetSpawnVelocity(velocity);
    }
}

// Gives a default vector when no icon matches, which looks like any other position;
// GetRewardTransform returns null and lets the caller tell the difference.
Engine::Vector3 QuestItem::GetRewardPosition(const Models::DailyQuestRewardModel& reward) const {
    Engine::Transform* icon = GetRewardTransform(reward);
    return icon ? icon->position() : Engine::Vector3();
}

Engine::Transform* QuestItem::GetRewardTransform(const Models::DailyQuestRewardModel& reward) const {
    QuestItemRewards* rewards = _rewards.Get();
    QuestReward* icon = rewards ? rewards->GetRewardByData(reward) : nullptr;
    return icon ? &icon->transform() : nullptr;
}

// Presses on an empty row are dropped, so listeners find a quest in QuestItemData.
void QuestItem::OnTakeRewardPressed() {
    if (_questItem.Value()) {
        OnTakeReward.Invoke(this);
    }
}

void QuestItem::OnRetakePressed() {
    if (_questItem.Value()) {
        OnRetake.Invoke(this);
    }
}

void QuestItem::OnInfoPressed() {
    if (_questItem.Value()) {
        // The info button's position is reported even when the go button was pressed; the row's
        // own position is used if there is no info button.
        Engine::Button* info = _infoBtn.Get();
        OnInfo.Invoke(this, info ? info->transform().position() : transform().position());
    }
}

// Raised with or without a quest, unlike the presses above, so a listener has to allow for an
// empty row. The z coordinate is dropped.
void QuestItem::IconButtonHeld() {
    const Engine::Vector3 position = transform().position();
    IconClicked.Invoke(this, Engine::Vector2(position.x, position.y));
}

} // namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses
