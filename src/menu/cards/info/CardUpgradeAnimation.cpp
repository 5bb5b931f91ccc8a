/*
 * Plays the card upgrade ceremony as chained tween sequences. The window's show event resets the
 * blocks and starts the title; the title's completion callback starts a master sequence that
 * reveals the level block, the stat lines and the player's experience bar in turn. The blocks run
 * their own tweens, so the master sequence only times their starts and does not wait for them to
 * finish. The _isPrepared flag ties the stages together: it is set on opening, checked before the
 * blocks start and before a skip, and cleared by a stop. Data has to be set on the blocks before
 * the window is shown, because their start state is built from it.
 */
#include "menu/cards/info/CardUpgradeAnimation.h"

#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/records/CardUpgradeServerData.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/cards/collection/CollectionTexts.h"
#include "menu/cards/info/CardUpgradeWindow.h"
#include "menu/cards/views/CardViewResources.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace VT::MainMenu {

namespace {

// Does nothing when the reference yields no live object, so a block can be laid out without some
// of its parts; SetAlpha follows the same rule.
void SetLabel(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (Engine::Text* live = text.Get()) {
        live->setText(value);
    }
}

void SetAlpha(const Engine::Ref<Engine::CanvasGroup>& group, float alpha) {
    if (Engine::CanvasGroup* live = group.Get()) {
        live->setAlpha(alpha);
    }
}

// Kills by target, which reaches tweens that nobody kept a handle to, such as the fades and moves
// started and dropped in the Play methods below.
void KillOn(const void* target) {
    if (target) {
        Engine::Tweens::Kill(target);
    }
}

// Clears the caller's pointer as well, so a second call is a no-op and
// TitleShowingAnimation::Playing reads false straight after.
void Kill(std::shared_ptr<Engine::Sequence>& sequence) {
    if (sequence) {
        sequence->Kill();
        sequence.reset();
    }
}

void SetLocalX(Engine::Transform& transform, float x) {
    Engine::Vector3 at = transform.localPosition();
    at.x = x;
    transform.setLocalPosition(at);
}

// The y and z of the destination are read when the tween is built, not when its turn in a sequence
// comes. A change of height in between would be undone by the move.
std::shared_ptr<Engine::Tween> LocalMoveX(Engine::Transform& transform, float x, float seconds) {
    Engine::Vector3 to = transform.localPosition();
    to.x = x;
    return Engine::Tweens::LocalMoveTo(transform, to, seconds);
}

std::string Format(const std::string& format, const std::vector<std::string>& args) {
    return Detail::FormatArgs(format, args);
}

} // namespace

// ---- Title ----

void TitleShowingAnimation::Init() {
    // The start state: the title object is inactive and both title and icon sit at their start
    // scales, from which Play brings them to 1.
    SetAlpha(_backgroundCanvasGroup, _initBackgroundAlpha);
    if (Engine::RectTransform* title = _titleTextTransform.Get()) {
        title->gameObject().SetActive(false);
        title->setLocalScale(_iconUpgradeTextStartScale);
    }
    if (Engine::RectTransform* icon = _iconRectTransform.Get()) {
        icon->setLocalScale(_iconStartScale);
    }
    SetAlpha(_titleTextBgCanvasGroup, _initTitleTextBackgroundAlpha);
    SetAlpha(_iconCanvasGroup, _initIconAlpha);
}

void TitleShowingAnimation::Play(std::function<void()> onComplete) {
    // A replay drops the running sequence before Init, otherwise its tweens would keep writing
    // over the start values. The completion callback of the dropped run is not called.
    Kill(_sequence);
    Init();
    _sequence = Engine::Tweens::NewSequence();
    Engine::Ref<TitleShowingAnimation> self(this);
    if (Engine::CanvasGroup* background = _backgroundCanvasGroup.Get()) {
        _sequence->Append(Engine::Tweens::FadeTo(*background, 1, _backgroundAppearDuration));
    } else {
        // A missing background still takes up its time, so the later steps keep their place; the
        // title's scale below does the same.
        _sequence->AppendInterval(_backgroundAppearDuration);
    }
    // The title is activated only once the background has faded in. Callbacks hold a Ref rather
    // than `this`, since they run later, when the component may be gone.
    _sequence->AppendCallback([self] {
        if (TitleShowingAnimation* live = self.Get(); live && live->_titleTextTransform) {
            live->_titleTextTransform->gameObject().SetActive(true);
        }
    });
    if (Engine::RectTransform* title = _titleTextTransform.Get()) {
        auto scale = Engine::Tweens::ScaleTo(*title, 1.0F, _titleTextDownscaleDuration);
        scale->SetEase(Engine::Ease::OutBack);
        _sequence->Append(scale);
    } else {
        _sequence->AppendInterval(_titleTextDownscaleDuration);
    }
    if (Engine::CanvasGroup* titleBack = _titleTextBgCanvasGroup.Get()) {
        // Join runs this fade beside the title's scale instead of after it.
        _sequence->Join(Engine::Tweens::FadeTo(*titleBack, 1, _titleTextAppearDuration));
    }
    _sequence->AppendCallback([self] {
        TitleShowingAnimation* live = self.Get();
        if (!live) {
            return;
        }
        for (const auto& spinner : {live->_lightAnimator, live->_spinAnimator}) {
            if (Shell::LoadingAnimation* animation = spinner.Get()) {
                animation->StartAnimation();
            }
        }
        if (Engine::ParticleSystem* particles = live->_titleTextParticles.Get()) {
            particles->Play(true);
        }
    });
    _sequence->AppendInterval(_titleTextShowingDelay);
    // The icon's fade and scale, and the particles' delay beside them: the longest sets the step.
    const float iconStep = std::max({_iconAppearDuration, _iconDownscaleDuration, _iconParticleShowDelay});
    // The current length of the sequence is the moment the icon step begins. With a background of
    // 0.5, a title scale of 0.3 (and a title fade no longer than that) and a delay of 0.2, iconAt
    // is 1.0.
    const float iconAt = _sequence->Duration(false);
    if (Engine::CanvasGroup* icon = _iconCanvasGroup.Get()) {
        _sequence->Insert(iconAt, Engine::Tweens::FadeTo(*icon, 1, _iconAppearDuration));
    }
    if (Engine::RectTransform* icon = _iconRectTransform.Get()) {
        auto scale = Engine::Tweens::ScaleTo(*icon, 1.0F, _iconDownscaleDuration);
        scale->SetEase(Engine::Ease::OutBack);
        _sequence->Insert(iconAt, scale);
    }
    // An empty sequence holds the step open for iconStep even when the icon references are
    // missing. With a fade of 0.3, a scale of 0.5 and a particle delay of 0.2 it lasts 0.5, and
    // _iconShowingDuration counts from there.
    auto pause = Engine::Tweens::NewSequence();
    pause->AppendInterval(iconStep);
    _sequence->Insert(iconAt, pause);
    _sequence->AppendInterval(_iconShowingDuration);
    // The caller's continuation runs before the sequence is released, and the component is looked
    // up again afterwards because the continuation may have destroyed it.
    _sequence->AppendCallback([self, onComplete = std::move(onComplete)] {
        if (onComplete) {
            onComplete();
        }
        if (TitleShowingAnimation* live = self.Get()) {
            Kill(live->_sequence);
        }
    });
}

void TitleShowingAnimation::StopAnimation() {
    // Killing the sequence also drops its last callback, so a stopped title does not go on to
    // start the ceremony's blocks. The values below are the ones Play ends on.
    Kill(_sequence);
    if (Engine::RectTransform* title = _titleTextTransform.Get()) {
        title->gameObject().SetActive(true);
        title->setLocalScale({1, 1, 1});
    }
    if (Engine::RectTransform* icon = _iconRectTransform.Get()) {
        icon->setLocalScale({1, 1, 1});
    }
    SetAlpha(_backgroundCanvasGroup, 1);
    SetAlpha(_titleTextBgCanvasGroup, 1);
    SetAlpha(_iconCanvasGroup, 1);
}

// ---- Level block ----

void CardUpgradeLevelView::SetData(std::shared_ptr<DataContainers::CardServerData> card, std::int32_t level) {
    // Only stores the data; the labels change in Prepare, so this has to come first.
    _cardServerData = std::move(card);
    _cardLevel = level;
}

float CardUpgradeLevelView::SliderTarget() const {
    const auto balance = RecordsRegistryData::CardUpgradeBalance();
    const auto profile = VT::Profile::Current();
    if (!balance || !profile || !_cardServerData) {
        return 0;
    }
    // _cardLevel counts from zero: the labels show it plus 1 as the current level and plus 2 as
    // the next, and the copies are asked for that next number. For _cardLevel 3 the labels read 4
    // and 5 and the query is for 5.
    const std::int32_t needed = balance->GetCardCountToUpgrade(_cardServerData->Rarity(), _cardLevel + 2);
    const std::int32_t held = profile->GetCardCount(_cardServerData->Id);
    // A requirement of zero or less gives a full bar and keeps the division below from dividing by
    // zero.
    if (needed <= 0) {
        return 1;
    }
    // Copies beyond the requirement are cut to a full bar: 15 of 20 gives 0.75, 30 of 20 gives 1.
    return std::clamp(static_cast<float>(held) / static_cast<float>(needed), 0.0F, 1.0F);
}

void CardUpgradeLevelView::Prepare() {
    if (Engine::Image* energy = _levelEnergyParticle.Get()) {
        // An earlier flight leaves the energy image faded out and scaled up to 5, so alpha and
        // scale are put back before it can be shown again.
        Engine::Color color = energy->color();
        color.a = 1;
        energy->setColor(color);
        energy->transform().setLocalScale({0.2F, 0.2F, 1});
        energy->gameObject().SetActive(false);
    }
    if (Engine::GameObject* handle = _sliderHandle.Get()) {
        handle->SetActive(false);
    }
    SetLabel(_cardLevelText, Format(_currentLevelTextFormat, {Localization::GetText("UI_CARDS_COLLECTION_TXT_LEVEL"),
                                                              std::to_string(_cardLevel + 1)}));
    SetLabel(_cardUpLevel, Format(_nextLevelTextFormat, {std::to_string(_cardLevel + 2)}));
    if (Engine::Slider* slider = _slider.Get()) {
        // The slider starts full because Play first drains it to 0, as if the copies were being
        // spent.
        slider->setValue(1);
    }
    if (Engine::Text* level = _cardLevelText.Get()) {
        SetLocalX(level->transform(), _cardLevelTextPosXInitValue);
    }
    SetAlpha(_nextLevelCanvasGroup, _nextLevelGroupAlphaInitValue);
}

// Drains the slider, sends the energy to the card, slides the level text, fades in the next level
// and refills the slider. With a text move of 0.3 and a fade of 0.2 that takes 0.6 + 0.35 + 0.3 +
// 0.2 + 0.6 = 2.05 seconds. The ceremony moves on after its own _levelViewPlayDuration, so that
// value has to be tuned to this length.
void CardUpgradeLevelView::Play() {
    Stop();
    Engine::Ref<CardUpgradeLevelView> self(this);
    // Worked out once at the start, so a change in the copies held while the sequence plays does
    // not move the refill's end.
    const float target = SliderTarget();
    _animationSequence = Engine::Tweens::NewSequence();
    _animationSequence->AppendCallback([self] {
        if (CardUpgradeLevelView* live = self.Get(); live && live->_sliderHandle) {
            live->_sliderHandle->SetActive(true);
        }
    });
    const Engine::Ref<Engine::Slider> slider = _slider;
    // Builds a slider tween that tolerates the slider going away midway. Naming the slider as
    // target is what lets Stop find the tween through KillOn.
    auto sliderTo = [slider](float end, float seconds) {
        return Engine::Tweens::To([slider] { return slider ? slider->value() : 0.0F; },
                                  [slider](float value) {
                                      if (Engine::Slider* live = slider.Get()) {
                                          live->setValue(value);
                                      }
                                  },
                                  end, seconds)
            ->SetTarget(slider.Get())
            .shared_from_this();
    };
    _animationSequence->Append(sliderTo(0, 0.6F));
    // The energy flies from the emptied handle to the card.
    _animationSequence->AppendCallback([self] {
        CardUpgradeLevelView* live = self.Get();
        Engine::Image* energy = live ? live->_levelEnergyParticle.Get() : nullptr;
        if (!energy) {
            return;
        }
        if (Engine::GameObject* handle = live->_sliderHandle.Get()) {
            // The start point is taken at this moment, when the handle stands at the emptied end
            // of the slider; read any earlier it would be the full end.
            energy->transform().setPosition(handle->transform().position());
            handle->SetActive(false);
        }
        energy->gameObject().SetActive(true);
        // Scale, fade and flight are started on their own beside the sequence. The flight lasts
        // 0.4 seconds against the interval of 0.35 that follows, so the level text begins to move
        // just before the energy lands.
        Engine::Tweens::ScaleTo(energy->transform(), 1.0F, 0.2F);
        Engine::Tweens::FadeTo(*energy, 0, live->_energyParticleFadeDuration)->SetDelay(live->_energyParticleFadeDelay);
        if (Engine::Transform* card = live->_cardViewTransform.Get()) {
            Engine::Tweens::MoveTo(energy->transform(), card->position(), 0.4F)->OnComplete([self] {
                CardUpgradeLevelView* arrived = self.Get();
                Engine::Image* image = arrived ? arrived->_levelEnergyParticle.Get() : nullptr;
                if (!image) {
                    return;
                }
                if (Engine::ParticleSystem* particles = arrived->_iconParticles.Get()) {
                    particles->Play(true);
                }
                // On arrival the image swells to 5 in 0.1 seconds as a burst and is then switched
                // off, ready for Prepare to reset it.
                Engine::Tweens::ScaleTo(image->transform(), 5.0F, 0.1F)->OnComplete([self] {
                    if (CardUpgradeLevelView* done = self.Get(); done && done->_levelEnergyParticle) {
                        done->_levelEnergyParticle->gameObject().SetActive(false);
                    }
                });
            });
        }
    });
    _animationSequence->AppendInterval(0.35F);
    if (Engine::Text* level = _cardLevelText.Get()) {
        _animationSequence->Append(LocalMoveX(level->transform(), _cardLevelMovePosX, _cardLevelMoveDuration));
    }
    if (Engine::CanvasGroup* next = _nextLevelCanvasGroup.Get()) {
        _animationSequence->Append(
            Engine::Tweens::FadeTo(*next, _nextLevelGroupFadeTarget, _nextLevelGroupFadeDuration));
    }
    _animationSequence->Append(sliderTo(target, 0.6F));
    _animationSequence->SetEase(Engine::Ease::Linear);
}

// Stops first, since a live tween would overwrite the end values. The handle ends hidden because
// Play also hides it once the energy leaves.
void CardUpgradeLevelView::Skip() {
    Stop();
    if (Engine::GameObject* handle = _sliderHandle.Get()) {
        handle->SetActive(false);
    }
    if (Engine::Text* level = _cardLevelText.Get()) {
        SetLocalX(level->transform(), _cardLevelMovePosX);
    }
    SetAlpha(_nextLevelCanvasGroup, _nextLevelGroupFadeTarget);
    if (Engine::Slider* slider = _slider.Get()) {
        slider->setValue(SliderTarget());
    }
}

void CardUpgradeLevelView::Stop() {
    Kill(_animationSequence);
    KillOn(_slider.Get());
    if (Engine::Text* level = _cardLevelText.Get()) {
        KillOn(&level->transform());
    }
    KillOn(_nextLevelCanvasGroup.Get());
}

// ---- Stat lines ----

void CardUpgradeStatItem::SetData(const DataContainers::CardStatData& stat) {
    // The name is a localization key, while the value arrives as finished text and is shown
    // unchanged.
    SetLabel(_nameText, Localization::GetText(stat.Name));
    SetLabel(_countText, stat.Value);
    SetLabel(_addedCountText, " +" + VT::Detail::FloatText(stat.AddedValue));
}

void CardUpgradeStatItem::Play() {
    Stop();
    Engine::RectTransform* added = _addedTextRectTransform.Get();
    if (added) {
        // The text's current position is taken as its resting place, which Skip also returns to,
        // so the text should be at rest here. It starts 20 units to the left: a rest at x 100
        // begins at 80 and slides back in 0.35 seconds.
        _addedItemPos = added->anchoredPosition();
        added->setAnchoredPosition({_addedItemPos.x - 20, _addedItemPos.y});
        added->gameObject().SetActive(true);
        Engine::Tweens::AnchorPosTo(*added, _addedItemPos, 0.35F);
    }
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setAlpha(0);
        Engine::Tweens::FadeTo(*group, 1, 0.35F);
    }
    _onUpgradeStatEvent.Invoke();
}

void CardUpgradeStatItem::Skip() {
    Stop();
    if (Engine::RectTransform* added = _addedTextRectTransform.Get()) {
        added->gameObject().SetActive(true);
        added->setAnchoredPosition(_addedItemPos);
    }
    SetAlpha(_canvasGroup, 1);
    // Raised on the skip path as well as in Play, so a line that is played and then skipped raises
    // it twice. Listeners have to cope with that.
    _onUpgradeStatEvent.Invoke();
}

void CardUpgradeStatItem::Stop() {
    KillOn(_addedTextRectTransform.Get());
    KillOn(_canvasGroup.Get());
}

void CardUpgradeStatItem::OnDisable() {
    if (Engine::RectTransform* added = _addedTextRectTransform.Get()) {
        // The gain stays hidden while the line is disabled; Play or Skip turns it on again.
        added->gameObject().SetActive(false);
    }
    Stop();
}

void CardUpgradeStatsView::Create(const std::vector<DataContainers::CardStatData>& stats) {
    // Lines of an earlier upgrade are destroyed first, so calling this again replaces the list
    // instead of adding to it.
    Clear();
    for (const DataContainers::CardStatData& stat : stats) {
        Engine::GameObject* line = Engine::Object::Instantiate(_cardStatTemplate, _statsHolder.Get());
        CardUpgradeStatItem* item = line ? line->GetComponent<CardUpgradeStatItem>() : nullptr;
        if (!item) {
            continue;
        }
        item->SetData(stat);
        _items.emplace_back(item);
    }
}

// Starts the lines in one pass with no delay between them, so they animate together.
void CardUpgradeStatsView::Play() {
    for (const auto& item : _items) {
        if (CardUpgradeStatItem* live = item.Get()) {
            live->Play();
        }
    }
}

void CardUpgradeStatsView::Skip() {
    for (const auto& item : _items) {
        if (CardUpgradeStatItem* live = item.Get()) {
            live->Skip();
        }
    }
}

void CardUpgradeStatsView::Stop() {
    for (const auto& item : _items) {
        if (CardUpgradeStatItem* live = item.Get()) {
            live->Stop();
        }
    }
}

void CardUpgradeStatsView::Clear() {
    for (const auto& item : _items) {
        if (CardUpgradeStatItem* live = item.Get()) {
            // Destroys the line's whole game object, not just the component. The list holds
            // references only, so lines that are already gone are passed over.
            Engine::Object::Destroy(&live->gameObject());
        }
    }
    _items.clear();
}

// ---- Experience ----

void CardUpgradeProfileView::SetData(const std::shared_ptr<ProfileModel>& profile, std::int32_t added) {
    // Remembers the resting place that the slide-in and the skip return to, so the block must not
    // be mid-move when its data is set.
    _startPosition = transform().position();
    // Cleared before the profile check, so without a profile no steps of an earlier player remain
    // to be played.
    _steps.clear();
    if (!profile) {
        return;
    }
    SetLabel(_nicknameText, profile->Nickname().Value());
    if (Engine::Image* avatar = _avatarImage.Get()) {
        if (const auto avatars = RecordsRegistryData::AvatarList()) {
            avatar->setSprite(avatars->GetAvatar(profile->AvatarId().Value()));
        }
    }
    SetLabel(_addedExperienceText, Format(_addedExperienceTextFormat, {std::to_string(added)}));
    const auto player = RecordsRegistryData::PlayerServerData();
    const std::vector<std::int32_t> table =
        player && player->LevelupExperience ? *player->LevelupExperience : std::vector<std::int32_t>{};
    // The profile's level and experience are taken as the amounts before the gain, and `added` is
    // played on top of them. Without player data the table is empty.
    _steps = CreateExperienceSteps(table, profile->Level().Value(), profile->Experience().Value(), added);
    Prepare();
}

void CardUpgradeProfileView::ShowValue(float value, float full) {
    // Both amounts are rounded down before the ratio is taken, so bar and label agree while the
    // tween passes through fractions: 37.8 of 100 shows 37/100 and fills 0.37. A full amount below
    // 1 leaves the bar empty instead of dividing by zero.
    const auto whole = std::floor(value);
    const auto fullWhole = std::floor(full);
    if (Engine::Image* fill = _experienceFillImage.Get()) {
        fill->setFillAmount(fullWhole > 0 ? static_cast<float>(whole / fullWhole) : 0.0F);
    }
    SetLabel(_experienceText, Format(_experienceTextFormat, {std::to_string(static_cast<std::int64_t>(whole)),
                                                             std::to_string(static_cast<std::int64_t>(fullWhole))}));
}

void CardUpgradeProfileView::Prepare() {
    if (_steps.empty()) {
        return;
    }
    // Shows the bar as it stood before the gain, so it is already right when the block fades in.
    const ExperienceStep& first = _steps.front();
    ShowValue(first.FromExpValue, first.FullExpValue);
    SetLabel(_levelText, std::to_string(first.LevelValue));
}

void CardUpgradeProfileView::PlayMoveAnimatoin() {
    Engine::Vector3 from = _startPosition;
    // Starts one unit to the left in world space and returns to the stored place. Using the stored
    // place rather than the current one keeps repeated plays from drifting.
    from.x -= 1;
    transform().setPosition(from);
    Engine::Tweens::MoveTo(transform(), _startPosition, MoveSeconds);
}

void CardUpgradeProfileView::PlaySteps() {
    // Stop also kills tweens on the transform, including the slide of PlayMoveAnimatoin if it is
    // still running, and does not put the block back in place.
    Stop();
    _routine = StartCoroutine(RunSteps());
}

Engine::Task<> CardUpgradeProfileView::RunSteps() {
    // Works on a copy because the routine is suspended between steps, and SetData could replace
    // _steps in the meantime.
    const std::vector<ExperienceStep> steps = _steps;
    for (const ExperienceStep& step : steps) {
        SetLabel(_levelText, std::to_string(step.LevelValue));
        auto value = std::make_shared<float>(step.FromExpValue);
        auto previous = std::make_shared<std::int64_t>(0);
        const auto span = static_cast<std::int64_t>(std::floor(step.ToExpValue - step.FromExpValue));
        Engine::Ref<CardUpgradeProfileView> self(this);
        _stepTween = Engine::Tweens::To([value] { return *value; },
                                        [value, previous, span, self, full = step.FullExpValue](float next) {
                                            *value = next;
                                            CardUpgradeProfileView* live = self.Get();
                                            if (!live) {
                                                return;
                                            }
                                            live->ShowValue(next, full);
                                            // Compares whole points, so frames that stay within
                                            // the same point do not raise the event again.
                                            const std::int64_t left =
                                                span - static_cast<std::int64_t>(std::floor(next));
                                            if (left != *previous) {
                                                *previous = left;
                                                live->_onXPAdded.Invoke();
                                            }
                                        },
                                        step.ToExpValue, StepSeconds)
                         ->SetTarget(this)
                         .shared_from_this();
        // Waits for the bar to finish this level before the next step changes the level label.
        // Each step gets StepSeconds whatever its size, so a small gain fills more slowly than a
        // large one.
        co_await _stepTween->WaitForCompletion();
    }
    _stepTween.reset();
}

void CardUpgradeProfileView::Stop() {
    // The routine is stopped before its tween is killed, so nothing is left waiting on that tween
    // that could start the next step.
    if (_routine.IsRunning()) {
        StopCoroutine(_routine);
        _routine = {};
    }
    KillOn(this);
    KillOn(&transform());
    _stepTween.reset();
}

void CardUpgradeProfileView::SkipAllAnimation() {
    Stop();
    transform().setPosition(_startPosition);
    if (_steps.empty()) {
        return;
    }
    // The last step alone describes the end state, since it holds the final level and the leftover
    // experience; the steps between need no replay.
    const ExperienceStep& last = _steps.back();
    SetLabel(_levelText, std::to_string(last.LevelValue));
    ShowValue(last.ToExpValue, last.FullExpValue);
    if (Engine::Image* fill = _experienceFillImage.Get()) {
        fill->setFillAmount(last.FullExpValue > 0 ? last.ToExpValue / last.FullExpValue : 0.0F);
    }
}

void CardUpgradeCategoryView::SetData(const DataContainers::CardServerData& card) {
    if (Engine::Image* icon = _categoryIconImage.Get(); icon && _cardViewResources) {
        icon->setSprite(_cardViewResources->GetCategorySprite(card.Category()));
    }
}

// ---- The ceremony ----

void CardUpgradeAnimation::Awake() {
    _window = gameObject().GetComponent<CardUpgradeWindow>();
    if (CardUpgradeWindow* window = _window.Get()) {
        // The ceremony is driven by these two window events. OnDestroy removes them with delegates
        // built from the same object and method, which have to match the ones added here.
        window->OnWindowShowed += Engine::Delegate<void()>(this, &CardUpgradeAnimation::PlayOpenAnimation);
        window->OnWindowHided += Engine::Delegate<void()>(this, &CardUpgradeAnimation::HideAnimation);
    }
}

void CardUpgradeAnimation::OnDestroy() {
    // Stops the tweens while the blocks can still be reached, and lets go of the sound last.
    StopAnimation();
    if (CardUpgradeWindow* window = _window.Get()) {
        window->OnWindowShowed -= Engine::Delegate<void()>(this, &CardUpgradeAnimation::PlayOpenAnimation);
        window->OnWindowHided -= Engine::Delegate<void()>(this, &CardUpgradeAnimation::HideAnimation);
    }
    _audioEvent.Release();
}

Engine::Task<> CardUpgradeAnimation::RaiseStartedAfterWait() {
    // The wait runs from the opening, beside the title, and not from the title's end.
    co_await Engine::WaitForSeconds(_activateSkipBtnWatiDuration);
    _onAnimationStarted.Invoke();
}

void CardUpgradeAnimation::PrepareToOpen() {
    if (Engine::Transform* level = _cardLevelTransform.Get()) {
        SetLocalX(*level, _cardLevelStartX);
    }
    SetAlpha(_cardLevelCanvasGroup, 0);
    SetAlpha(_statsCanvasGroup, 0);
    SetAlpha(_profileCanvasGroup, 0);
    if (CardUpgradeLevelView* level = _levelView.Get()) {
        // Writes the level labels from stored data, so the level view's SetData must have run
        // before the window is shown.
        level->Prepare();
    }
    // From here on the title may start the blocks and SkipAnimation is accepted.
    _isPrepared = true;
}

void CardUpgradeAnimation::PlayOpenAnimation() {
    _audioEvent.Play();
    StartCoroutine(RaiseStartedAfterWait());
    // The blocks are hidden and reset before the content is activated, so it does not appear with
    // the state of the previous ceremony.
    PrepareToOpen();
    if (Engine::GameObject* content = _windowObject.Get()) {
        content->SetActive(true);
    }
    Engine::Ref<CardUpgradeAnimation> self(this);
    auto blocks = [self] {
        // StopAnimation clears the flag, so a ceremony stopped in the meantime does not start its
        // blocks.
        if (CardUpgradeAnimation* live = self.Get(); live && live->_isPrepared) {
            live->PlayBlocks();
        }
    };
    if (TitleShowingAnimation* title = _titleShowingAnimation.Get()) {
        title->Play(blocks);
    } else {
        blocks();
    }
}

void CardUpgradeAnimation::PlayBlocks() {
    Kill(_openAnimationSequence);
    Engine::Ref<CardUpgradeAnimation> self(this);
    // Wraps a step so that it runs only while the component is alive. The steps are plain function
    // pointers and can capture nothing, which is why they receive the live object as an argument.
    auto call = [self](void (*step)(CardUpgradeAnimation&)) {
        return [self, step] {
            if (CardUpgradeAnimation* live = self.Get()) {
                step(*live);
            }
        };
    };
    _openAnimationSequence = Engine::Tweens::NewSequence();
    Engine::Sequence& sequence = *_openAnimationSequence;
    if (Engine::CanvasGroup* level = _cardLevelCanvasGroup.Get()) {
        sequence.Append(Engine::Tweens::FadeTo(*level, 1, _levelTextAppearDuration));
    }
    if (Engine::Transform* level = _cardLevelTransform.Get()) {
        sequence.Join(LocalMoveX(*level, _cardLevelMoveX, _cardLevelMoveDuration));
    }
    sequence.AppendCallback(call([](CardUpgradeAnimation& live) {
        if (CardUpgradeLevelView* view = live._levelView.Get()) {
            view->Play();
        }
    }));
    // Gives the level block time to play before the stats appear; nothing here checks whether it
    // has finished.
    sequence.AppendInterval(_levelViewPlayDuration);
    if (Engine::CanvasGroup* stats = _statsCanvasGroup.Get()) {
        sequence.Append(Engine::Tweens::FadeTo(*stats, 1, _statsViewAppearDuration));
    }
    sequence.AppendCallback(call([](CardUpgradeAnimation& live) {
        if (CardUpgradeStatsView* view = live._statsView.Get()) {
            view->Play();
        }
    }));
    sequence.AppendInterval(_statsViewPlayDuration);
    sequence.AppendCallback(call([](CardUpgradeAnimation& live) {
        if (CardUpgradeProfileView* view = live._profileView.Get()) {
            view->PlayMoveAnimatoin();
        }
    }));
    if (Engine::CanvasGroup* profile = _profileCanvasGroup.Get()) {
        // The slide started just above has only this fade's time. A _profileViewAppearDuration
        // under MoveSeconds (0.35) would cut it short, because PlaySteps begins by killing the
        // block's tweens.
        sequence.Append(Engine::Tweens::FadeTo(*profile, 1, _profileViewAppearDuration));
    }
    sequence.AppendCallback(call([](CardUpgradeAnimation& live) {
        if (CardUpgradeProfileView* view = live._profileView.Get()) {
            view->PlaySteps();
        }
    }));
    sequence.SetEase(Engine::Ease::Linear);
    // The sequence ends right after PlaySteps is called, so the end event is raised while the
    // experience bar is still filling.
    sequence.OnComplete(call([](CardUpgradeAnimation& live) { live._onAnimationsEnded.Invoke(); }));
}

// Freezes the blocks where they are, while the title jumps to its end state. Callers that need a
// defined picture set it afterwards, as SkipAnimation and HideAnimation do.
void CardUpgradeAnimation::StopAnimation() {
    _isPrepared = false;
    Kill(_openAnimationSequence);
    if (TitleShowingAnimation* title = _titleShowingAnimation.Get()) {
        title->StopAnimation();
        KillOn(title);
    }
    KillOn(_cardLevelCanvasGroup.Get());
    KillOn(_statsCanvasGroup.Get());
    KillOn(_profileCanvasGroup.Get());
    if (CardUpgradeLevelView* level = _levelView.Get()) {
        level->Stop();
    }
    if (CardUpgradeStatsView* stats = _statsView.Get()) {
        stats->Stop();
    }
    if (CardUpgradeProfileView* profile = _profileView.Get()) {
        profile->Stop();
    }
}

void CardUpgradeAnimation::SkipAnimation() {
    // The flag stays set after a normal end, so a skip can still complete a filling experience
    // bar, and then _onAnimationsEnded is raised again. The stop below clears the flag, so further
    // skips are ignored until the next opening.
    if (!_isPrepared || !CanSkip) {
        return;
    }
    _audioEvent.SetParameter(SkipParameter, 1);
    // Has to come before the end values below, or running tweens would overwrite them. A skip
    // during the title also lands here: the blocks go straight to their end state without having
    // played.
    StopAnimation();
    if (Engine::Transform* level = _cardLevelTransform.Get()) {
        SetLocalX(*level, _cardLevelMoveX);
    }
    SetAlpha(_cardLevelCanvasGroup, 1);
    if (CardUpgradeLevelView* level = _levelView.Get()) {
        level->Skip();
    }
    SetAlpha(_statsCanvasGroup, 1);
    if (CardUpgradeStatsView* stats = _statsView.Get()) {
        stats->Skip();
    }
    SetAlpha(_profileCanvasGroup, 1);
    if (CardUpgradeProfileView* profile = _profileView.Get()) {
        profile->SkipAllAnimation();
    }
    _onAnimationsEnded.Invoke();
}

void CardUpgradeAnimation::HideAnimation() {
    StopAnimation();
    SetAlpha(_cardLevelCanvasGroup, 0);
    SetAlpha(_statsCanvasGroup, 0);
    SetAlpha(_profileCanvasGroup, 0);
    // Undoes the value a skip may have set, so the next ceremony's sound does not start out as
    // skipped.
    _audioEvent.SetParameter(SkipParameter, 0);
    _audioEvent.TriggerCue();
}

} // namespace VT::MainMenu
