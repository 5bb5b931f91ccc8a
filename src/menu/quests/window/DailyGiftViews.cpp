/*
 * Draws the daily gifts from events raised elsewhere and keeps no gift rules of its own.
 * DailyGiftView listens to the DailyGiftModelOLD on the same object: a new gift fills the picture
 * and numbers, a state change picks which parts show, and while a gift is being acquired the view
 * also follows DailyQuestManager's countdown. GiftTimerItem listens to QuestTimer between Init and
 * Stop. DailyGiftProxyView plays scale and slide animations on demand and reports back through
 * events. Running tweens are kept in members so that the next animation, or destruction, can kill
 * them first.
 */
#include "menu/quests/window/DailyGiftViews.h"

#include "app/TweenController.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/localization/TimeHelper.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/quests/DailyQuestManager.h"
#include "menu/quests/items/QuestTimer.h"
#include "menu/shell/WarningWindow.h"
#include "profile/model/DailyQuestModels.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses {

using MainMenu::DailyQuestManager;

namespace {

// When TryFormatValues gives no result, the raw format is shown instead of nothing. With "x{0}"
// and "5" the text becomes "x5".
std::string Format(const std::string& format, const std::string& value) {
    return TryFormatValues(format, value).value_or(format);
}

void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* live = object.Get()) {
        live->SetActive(shown);
    }
}

// For a component, the whole object it sits on is switched, not just the component. A Ref to a
// GameObject picks the plain overload above, because C++ prefers a non-template function when both
// match equally well.
template <typename T> void Show(const Engine::Ref<T>& component, bool shown) {
    if (T* live = component.Get()) {
        live->gameObject().SetActive(shown);
    }
}

void SetAlpha(Engine::Graphic* graphic, float alpha) {
    if (graphic) {
        Engine::Color color = graphic->color();
        color.a = alpha;
        graphic->setColor(color);
    }
}

// Takes the pointer by reference because clearing it matters as much as the kill: OnRemainedTime
// reads an empty _fill as leave to start a new fill.
void Kill(std::shared_ptr<Engine::Tween>& tween) {
    if (tween) {
        tween->Kill();
        tween.reset();
    }
}

} // namespace

// ---- one gift ----

void DailyGiftView::Awake() {
    // The model has to be on this object before the view wakes. Without one, nothing is subscribed
    // here.
    _giftModel = gameObject().GetComponent<DailyGiftModelOLD>();
    DailyGiftModelOLD* model = _giftModel.Get();
    if (!model) {
        return;
    }
    model->Initialized.Subscribe({this, &DailyGiftView::OnInitialized});
    model->StateChanged.Subscribe({this, &DailyGiftView::OnState});
    model->OnCannotClaim.Subscribe({this, &DailyGiftView::WarnCannotClaim});
    model->OnAcquiringClicked.Subscribe({this, &DailyGiftView::WarnNotReady});
    model->OnAlreadyClaimed.Subscribe({this, &DailyGiftView::WarnCollected});
    model->CanClaimChanged.Subscribe({this, &DailyGiftView::OnCanClaim});
    model->OnGiftClicked.Subscribe({this, &DailyGiftView::OnGiftClicked});
    // Applies the value the model already holds, so the disabled look does not wait for the first
    // change.
    OnCanClaim(model->CanClaim());
}

void DailyGiftView::OnDestroy() {
    // Unlike the model, the manager is followed in one state only, so FollowCountdown's own flag
    // decides whether there is a handler to take away.
    FollowCountdown(false);
    Kill(_fill);
    if (DailyGiftModelOLD* model = _giftModel.Get()) {
        model->Initialized.Unsubscribe({this, &DailyGiftView::OnInitialized});
        model->StateChanged.Unsubscribe({this, &DailyGiftView::OnState});
        model->OnCannotClaim.Unsubscribe({this, &DailyGiftView::WarnCannotClaim});
        model->OnAcquiringClicked.Unsubscribe({this, &DailyGiftView::WarnNotReady});
        model->OnAlreadyClaimed.Unsubscribe({this, &DailyGiftView::WarnCollected});
        model->CanClaimChanged.Unsubscribe({this, &DailyGiftView::OnCanClaim});
        model->OnGiftClicked.Unsubscribe({this, &DailyGiftView::OnGiftClicked});
    }
}

void DailyGiftView::OnInitialized() {
    DailyGiftModelOLD* model = _giftModel.Get();
    const GiftPtr gift = model ? model->GiftObservation.Value() : nullptr;
    const auto record = gift ? RegistryData::GetDataById<DataContainers::DailyQuestGiftServerData>(gift->Id) : nullptr;
    // An empty slot and a gift whose id has no registry record look the same: no icon, no amount,
    // no tokens. The branch for a known gift does not switch the token group back on; OnState does
    // that while the gift is unclaimed.
    if (!record) {
        if (Engine::Image* icon = _icon.Get()) {
            icon->setEnabled(false);
        }
        if (Engine::Text* count = _count.Get()) {
            count->setText("");
        }
        Show(_tokenGroup, false);
        return;
    }
    if (Engine::Image* icon = _icon.Get()) {
        icon->setEnabled(true);
        icon->setSprite(record->Sprite);
    }
    if (Engine::Image* glow = _iconGlow.Get()) {
        glow->setSprite(record->BackglowSprite);
    }
    if (Engine::Text* count = _count.Get()) {
        count->setText(Format(_countFormat, std::to_string(gift->GetAmount())));
    }
    if (Engine::Text* tokens = _tokenCount.Get(); tokens && _showTokens) {
        tokens->setText(Format(_tokenCountFormat, std::to_string(record->QuestPoints)));
    }
}

// Drops the old handler before adding a new one, so several Acquiring states in a row still leave
// a single subscription. The flag is true only after a handler was really added, and stays false
// when there is no manager.
void DailyGiftView::FollowCountdown(bool follow) {
    DailyQuestManager* manager = DailyQuestManager::Instance();
    if (_countdownFollowed && manager) {
        manager->GiftRemainedTimeChanged.Unsubscribe({this, &DailyGiftView::OnRemainedTime});
    }
    _countdownFollowed = false;
    if (follow && manager) {
        manager->GiftRemainedTimeChanged.Subscribe({this, &DailyGiftView::OnRemainedTime});
        _countdownFollowed = true;
    }
}

// Applies the complete look of a state in one pass. The amount shows until the gift is acquired,
// the claim button and glows show only for Acquired, and the mark only for Claimed. The progress
// image is full for both of those states and hidden otherwise.
void DailyGiftView::OnState(GiftState state) {
    FollowCountdown(state == GiftState::Acquiring);
    const bool acquired = state == GiftState::Acquired;
    const bool claimed = state == GiftState::Claimed;
    DailyGiftModelOLD* model = _giftModel.Get();
    Show(_count, !acquired && !claimed);
    // The overlay goes away under one condition: an acquired gift that may be claimed. OnCanClaim
    // applies the same rule when the other half of the condition changes.
    Show(_disabledImage, !acquired || !model || !model->CanClaim());
    if (_showTokens) {
        Show(_tokenGroup, !claimed);
    }
    if (_showCountdown) {
        Show(_countdown, state == GiftState::Acquiring);
        if (Engine::Text* countdown = _countdown.Get(); countdown && state == GiftState::Acquiring) {
            // Blank until the first tick, because an earlier time may still stand in the text. The
            // countdown image waits for that tick too.
            countdown->setText("");
        }
        Show(_countdownImage, false);
    }
    Show(_mark, claimed);
    Show(_claimButton, acquired);
    if (acquired) {
        _onPlayGlow.Invoke(this);
    } else {
        _onStopGlow.Invoke(this);
    }
    Show(_iconGlow, acquired);
    if (!_btnGlows.empty()) {
        Show(_btnGlows.front(), acquired);
    }
    if (Engine::Image* fill = _acquiredProgress.Get()) {
        // Stops a fill that is still running from the last second, which would go on writing over
        // the full amount set below, and leaves _fill empty for the next gift.
        Kill(_fill);
        fill->gameObject().SetActive(acquired || claimed);
        if (acquired || claimed) {
            fill->setFillAmount(1.0F);
            SetAlpha(fill, 1.0F);
        }
    }
    // Kept for OnCanClaim, which is told nothing about the state.
    _acquired = acquired;
}

void DailyGiftView::OnRemainedTime(TimeSpan remained) {
    if (_showCountdown) {
        Show(_countdown, true);
        Show(_countdownImage, true);
        if (Engine::Text* countdown = _countdown.Get()) {
            countdown->setText(TimeHelper::FormatDuration(remained, false, true));
        }
    }
    Engine::Image* fill = _acquiredProgress.Get();
    const double seconds = remained.TotalSeconds();
    // The last second is drawn as a fill that lasts as long as the time left: at 0.8 seconds it
    // runs from 0 to 1 in 0.8 seconds. A tick at or below zero gives a length of 0, not a negative
    // one. _fill stays set after the start, so later ticks do not begin it again; OnState clears
    // it.
    if (fill && seconds <= 1.0 && !_fill) {
        fill->gameObject().SetActive(true);
        SetAlpha(fill, 1.0F);
        fill->setFillAmount(0.0F);
        _fill = Engine::Tweens::FillTo(*fill, 1.0F, static_cast<float>(std::max(0.0, seconds)));
    }
}

void DailyGiftView::OnCanClaim(bool canClaim) {
    _canBeClaimed = canClaim;
    Show(_disabledImage, !(canClaim && _acquired));
}

void DailyGiftView::OnGiftClicked(DailyQuestGiftType type) {
    // Card gifts alone are passed on; a click on another type does nothing here.
    if (type == DailyQuestGiftType::Card) {
        _onCardGiftClicked.Invoke();
    }
}

void DailyGiftView::Warn(const std::string& text) {
    using Shell::WarningWindow;
    if (WarningWindow* warnings = WarningWindow::Instance()) {
        warnings->ShowWarning({0.0F, 0.0F, 0.0F}, text, WarningWindow::WarningType::MESSAGE, "DailyGiftView", nullptr,
                              nullptr, WarningWindow::WarningIcon::NONE, WarningWindow::WatningFont::Novarese);
    }
}

void DailyGiftView::WarnNotReady() {
    Warn(Localization::GetText(NotReadyKey));
}

void DailyGiftView::WarnCollected() {
    Warn(Localization::GetText(CollectedKey));
}

Engine::Vector3 DailyGiftView::GetQuestPointsPosition() const {
    const Engine::Transform* mark = _questPoints.Get();
    return mark ? mark->position() : transform().position();
}

// The given alpha is ignored: the glow starts at 0 and climbs to the shared pulse through
// SetGlowAlpha, so a gift that joins in mid-pulse does not jump to full brightness.
void DailyGiftView::InitGlow(float) {
    _currentGlowValue = 0.0F;
    if (Engine::CanvasGroup* group = _glowCanvasGroup.Get()) {
        group->setAlpha(0.0F);
        group->gameObject().SetActive(true);
    }
    ApplyGlow();
}

void DailyGiftView::SetGlowAlpha(float value) {
    // The glow chases the pulse instead of copying it, by at most GlowSpeed units a second. A
    // frame of 0.02 seconds allows a step of 0.04, so going from 0 to 1 takes at least half a
    // second. While claiming is blocked the target is 0 and the glow fades out at the same rate.
    const float target = _canBeClaimed ? value : 0.0F;
    const float step = GlowSpeed * Engine::Time::deltaTime();
    _currentGlowValue += std::clamp(target - _currentGlowValue, -step, step);
    ApplyGlow();
}

void DailyGiftView::ApplyGlow() {
    if (Engine::CanvasGroup* group = _glowCanvasGroup.Get()) {
        group->setAlpha(_currentGlowValue);
    }
    SetAlpha(_iconGlow.Get(), _currentGlowValue);
    for (const auto& glow : _btnGlows) {
        SetAlpha(glow.Get(), _currentGlowValue);
    }
}

// _currentGlowValue keeps its last value here; InitGlow sets it to zero before the next glow.
void DailyGiftView::StopGlow() {
    if (Engine::CanvasGroup* group = _glowCanvasGroup.Get()) {
        group->gameObject().SetActive(false);
    }
    SetAlpha(_iconGlow.Get(), 0.0F);
    for (const auto& glow : _btnGlows) {
        SetAlpha(glow.Get(), 0.0F);
    }
}

// ---- the countdown to the next gifts ----

void GiftTimerItem::Awake() {
    _tweenController = gameObject().GetComponent<TweenControllerClasses::TweenController>();
}

void GiftTimerItem::OnDestroy() {
    Stop();
    StopAnimation();
}

void GiftTimerItem::Init() {
    // Init may be called on a running item, and stopping first keeps a single handler on the
    // timer.
    Stop();
    if (QuestTimer* timer = QuestTimer::Instance()) {
        timer->OnTimeChanged.Subscribe({this, &GiftTimerItem::OnTimeChanged});
    }
    Activate = true;
}

void GiftTimerItem::Stop() {
    if (QuestTimer* timer = QuestTimer::Instance()) {
        timer->OnTimeChanged.Unsubscribe({this, &GiftTimerItem::OnTimeChanged});
    }
    Activate = false;
}

// Stop leaves the text standing. This fades it out as well and forgets that it appeared, so the
// first time of a later run fades in again. A call while nothing has appeared plays nothing.
void GiftTimerItem::Deactivate() {
    Stop();
    if (_appeared) {
        StopAnimation();
        Play(FadeOutAnimation);
    }
    _appeared = false;
}

void GiftTimerItem::StopAnimation() {
    Kill(_sequence);
}

// Overwrites _sequence without killing what it held, so callers run StopAnimation first.
void GiftTimerItem::Play(const char* animation) {
    if (TweenControllerClasses::TweenController* controller = _tweenController.Get()) {
        _sequence = controller->Play(animation);
    }
}

void GiftTimerItem::OnTimeChanged(TimeSpan remaining) {
    if (Engine::Text* text = _timeText.Get()) {
        // Two passes: the time goes into the font format, and that result into the localized
        // sentence, so the font format touches the time alone.
        const std::string time = Format(_timeFontFormat, TimeHelper::FormatDuration(remaining, false, true));
        text->setText(Format(Localization::GetText(_timeTextKey), time));
    }
    if (!_appeared) {
        StopAnimation();
        Play(FadeInAnimation);
        _appeared = true;
    }
}

} // namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses

// ---- the gift button's hand-over ----

namespace {

// A missing element still takes its time, so the steps after it keep their place.
std::shared_ptr<Engine::Tween> Scale(Engine::RectTransform* rect, float to, float duration,
                                     std::optional<Engine::Ease> ease = std::nullopt) {
    if (!rect) {
        return Engine::Tweens::To([] { return 0.0F; }, [](float) {}, 0.0F, duration);
    }
    auto tween = Engine::Tweens::ScaleTo(*rect, to, duration);
    // Without a given ease the tween keeps its default one.
    if (ease) {
        tween->SetEase(*ease);
    }
    return tween;
}

void SetScale(Engine::RectTransform* rect, float scale) {
    if (rect) {
        rect->setLocalScale({scale, scale, scale});
    }
}

void SetShown(Engine::RectTransform* rect, bool shown) {
    if (rect) {
        rect->gameObject().SetActive(shown);
    }
}

} // namespace

void DailyGiftProxyView::OnDestroy() {
    StopGiftAnimation();
    StopButtonAnimation();
}

void DailyGiftProxyView::StopGiftAnimation() {
    if (_giftAnimation) {
        _giftAnimation->Kill();
        _giftAnimation.reset();
    }
}

void DailyGiftProxyView::StopButtonAnimation() {
    if (_buttonAnimation) {
        _buttonAnimation->Kill();
        _buttonAnimation.reset();
    }
}

// The icon is set to scale 0 before it is switched on, so it never shows at full size first. It
// overshoots to 1.1 in 0.15 seconds while the checkmark shrinks, then settles at 1.0, 0.2 seconds
// in all.
void DailyGiftProxyView::ShowNewGifts() {
    StopGiftAnimation();
    SetScale(_giftIcon.Get(), 0.0F);
    SetShown(_giftIcon.Get(), true);
    _giftAnimation = Engine::Tweens::NewSequence();
    _giftAnimation->Append(Scale(_giftIcon.Get(), 1.1F, 0.15F));
    _giftAnimation->Join(Scale(_checkmark.Get(), 0.0F, 0.15F));
    _giftAnimation->Append(Scale(_giftIcon.Get(), 1.0F, 0.05F));
}

void DailyGiftProxyView::ShowSwap(std::function<void()> swapped) {
    StopButtonAnimation();
    StopGiftAnimation();
    _giftAnimation = Engine::Tweens::NewSequence();
    _giftAnimation->Append(Scale(_giftIcon.Get(), 1.1F, 0.1F, Engine::Ease::OutSine));
    _giftAnimation->Join(Scale(_claimButton.Get(), 1.1F, 0.1F, Engine::Ease::OutSine));
    _giftAnimation->Append(Scale(_giftIcon.Get(), 0.0F, 0.15F, Engine::Ease::InSine));
    _giftAnimation->Join(Scale(_claimButton.Get(), 0.0F, 0.15F, Engine::Ease::InSine));
    // Runs 0.25 seconds in, when icon and button are both at scale 0, so what swapped() changes on
    // them is not seen. The view is looked up after swapped() returns, as that call may run any
    // code. The button is left hidden at full scale, 20 units up, which is where ShowClaimButton
    // starts.
    _giftAnimation->AppendCallback([self = Engine::Ref<DailyGiftProxyView>(this), swapped = std::move(swapped)] {
        if (swapped) {
            swapped();
        }
        if (Engine::RectTransform* button = self.Get() ? self->_claimButton.Get() : nullptr) {
            SetScale(button, 1.0F);
            button->setAnchoredPosition({0.0F, 20.0F});
            button->gameObject().SetActive(false);
        }
    });
    _giftAnimation->Append(Scale(_giftIcon.Get(), 1.1F, 0.15F));
    _giftAnimation->Append(Scale(_giftIcon.Get(), 1.0F, 0.05F));
    // Listeners hear of the swap when the whole sequence is over, after 0.1 + 0.15 + 0.15 + 0.05 =
    // 0.45 seconds.
    _giftAnimation->AppendCallback([self = Engine::Ref<DailyGiftProxyView>(this)] {
        if (self.Get()) {
            self->_onShowSwap.Invoke();
        }
    });
}

void DailyGiftProxyView::ShowClaimButton() {
    StopButtonAnimation();
    // Slides the button 20 units down into place. The event below does not wait for the slide, and
    // it is raised without a button too.
    if (Engine::RectTransform* button = _claimButton.Get()) {
        button->gameObject().SetActive(true);
        SetScale(button, 1.0F);
        button->setAnchoredPosition({0.0F, 20.0F});
        _buttonAnimation = Engine::Tweens::AnchorPosTo(*button, {0.0F, 0.0F}, 0.25F);
    }
    _onShowCanClaim.Invoke();
}

void DailyGiftProxyView::ShowComplete() {
    StopGiftAnimation();
    // Set before the animation starts, so a ResetView halfway through already gives the finished
    // look: checkmark on, icon off.
    _checkmarkShown = true;
    SetScale(_checkmark.Get(), 0.0F);
    SetShown(_checkmark.Get(), true);
    _giftAnimation = Engine::Tweens::NewSequence();
    _giftAnimation->Append(Scale(_giftIcon.Get(), 1.1F, 0.1F, Engine::Ease::OutSine));
    _giftAnimation->Join(Scale(_claimButton.Get(), 1.1F, 0.1F, Engine::Ease::OutSine));
    _giftAnimation->Join(Scale(_checkmark.Get(), 1.1F, 0.1F, Engine::Ease::OutSine));
    _giftAnimation->Append(Scale(_giftIcon.Get(), 0.0F, 0.15F, Engine::Ease::InSine));
    _giftAnimation->Join(Scale(_claimButton.Get(), 0.0F, 0.15F, Engine::Ease::InSine));
    _giftAnimation->Join(Scale(_checkmark.Get(), 1.0F, 0.15F, Engine::Ease::InSine));
    _giftAnimation->AppendCallback([self = Engine::Ref<DailyGiftProxyView>(this)] {
        if (self.Get()) {
            self->_onShowComplete.Invoke();
        }
    });
}

void DailyGiftProxyView::ResetView() {
    StopGiftAnimation();
    StopButtonAnimation();
    // A killed tween leaves its part at the scale it had reached, so all three go back to 1 before
    // their visibility is decided.
    for (Engine::RectTransform* rect : {_giftIcon.Get(), _claimButton.Get(), _checkmark.Get()}) {
        SetScale(rect, 1.0F);
    }
    SetShown(_giftIcon.Get(), !_checkmarkShown);
    SetShown(_claimButton.Get(), !_checkmarkShown || _acquired);
    SetShown(_checkmark.Get(), _checkmarkShown);
    if (Engine::RectTransform* button = _claimButton.Get()) {
        button->setAnchoredPosition({0.0F, 0.0F});
    }
}
