/*
 * Fills the reward banners with text and sprites, and builds the tween sequences that pulse a
 * block panel, count coins up and bring a reward on and off the screen. Widgets are optional: a
 * step whose widget is unbound is skipped and the rest still runs. SetIncreaseData must come
 * before GetIncreaseAnimation or SkipAnimation, since both read the two counts it stores.
 * SkipAnimation and FastShow set directly the look that the timed versions reach. Sequences are
 * kept in members so that OnDestroy can kill them, and their callbacks look their objects up again
 * when they fire.
 */
#include "match/results/rewards/RewardBanners.h"

#include "app/audio/UISound.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/flow/HudText.h"

#include <functional>
#include <memory>

namespace VT {

namespace {} // namespace

void RewardBanner::SetData(const std::string& title, bool active, const std::string& acquired,
                           const std::string& total) {
    if (_title) {
        _title->setText(title);
    }
    if (_icon) {
        _icon->setSprite(active ? _activeIcon : _nonActiveIcon);
    }
    if (_acquired) {
        _acquired->setText(acquired);
    }
    if (Engine::Text* totalText = _total.Get()) {
        totalText->setText(total);
        totalText->gameObject().SetActive(!total.empty());
        // The test is on the text, so exactly "0" or nothing counts as zero. The borrowed look
        // needs a bound _total; without one a zero reward keeps its own material and colour.
        if (_acquired && (acquired.empty() || acquired == "0")) {
            _acquired->setFontSharedMaterial(totalText->fontSharedMaterial());
            _acquired->setColor(totalText->color());
        }
    }
}

void BlockPulse::Play(Engine::CanvasGroup* panel, float startAlpha, float endAlpha, float duration,
                      float pauseDuration) {
    // Killing the old sequence first keeps two loops from fading the same panel. It also runs for
    // a null panel, after which Stop and Replay have nothing to act on.
    Kill();
    if (!panel) {
        return;
    }
    _sequence = Engine::Tweens::NewSequence();
    // The sequence must outlive a pause, because Stop and Replay work on this same object.
    _sequence->SetAutoKill(false);
    _sequence->Pause();
    _sequence->Append(Engine::Tweens::FadeTo(*panel, endAlpha, duration));
    _sequence->AppendInterval(pauseDuration);
    // Insert takes an absolute time, so the fade back runs during the interval and not after it.
    // With duration 0.5 and pauseDuration 2 the panel fades out over 0 to 0.5, back over 0.5 to 1,
    // then rests until the loop restarts at 2.5.
    _sequence->Insert(duration, Engine::Tweens::FadeTo(*panel, startAlpha, duration));
    _sequence->SetLoops(-1);
    _sequence->Restart();
}

// Pauses where it stands, so the panel keeps its current alpha until Replay or a new Play.
void BlockPulse::Stop() {
    if (_sequence) {
        _sequence->Pause();
    }
}

void BlockPulse::Replay() {
    if (_sequence) {
        _sequence->Restart(true);
    }
}

void BlockPulse::Kill() {
    if (_sequence) {
        _sequence->Kill();
        // Dropping the pointer turns later Stop and Replay calls into no-ops until Play builds a
        // new sequence.
        _sequence = nullptr;
    }
}

void BlockableRewardBanner::PlayAnimation(float startAlpha, float endAlpha, float duration, float pauseDuration) {
    // Blocked is read only here, at the start; clearing it later does not end a pulse already
    // running.
    if (Blocked) {
        _pulse.Play(_blockCanvas.Get(), startAlpha, endAlpha, duration, pauseDuration);
    }
}

void CoinsRewardBanner::PlayBlockedAnimation(float startAlpha, float endAlpha, float duration, float pauseDuration) {
    if (Blocked) {
        _pulse.Play(_blockCanvas.Get(), startAlpha, endAlpha, duration, pauseDuration);
    }
}

void CoinsRewardBanner::SetDoublersCount(int doublersLeft) {
    if (_coinsDescText) {
        _coinsDescText->setText(Localization::GetText("HUD_RESULT_TXT_DOUBLER") + ": " + std::to_string(doublersLeft));
    }
}

// Besides storing the range, this puts the widgets in their state before the animation: the count
// at start, the ratio scaled to nothing and the description transparent.
void CoinsRewardBanner::SetIncreaseData(int start, int end) {
    _startCount = start;
    _endCount = end;
    if (_coinsCountText) {
        _coinsCountText->setText(std::to_string(start));
    }
    if (Engine::Text* ratio = _coinsRatioText.Get()) {
        ratio->setEnabled(true);
        ratio->transform().setLocalScale({0, 0, 0});
        // Integer division drops the remainder: 50 to 100 gives 2, and so does 40 to 100. A start
        // of 0 shows 0 and avoids dividing by zero.
        ratio->setText(
            HudText::Format(Localization::GetText("HUD_RESULT_TXT_2X"), std::to_string(start == 0 ? 0 : end / start)));
    }
    if (_coinsDescCanvasGroup) {
        _coinsDescCanvasGroup->setAlpha(0);
    }
}

// Plays in order: the ratio grows for 1 s, the count changes colour, the number runs for 1.2 s and
// the description fades in for 0.75 s, 2.95 s in all when each widget is bound.
std::shared_ptr<Engine::Sequence> CoinsRewardBanner::GetIncreaseAnimation() {
    Engine::Ref<CoinsRewardBanner> self(this);
    if (_coinsCountText) {
        _coinsCountText->setText(std::to_string(_startCount));
    }
    auto sequence = Engine::Tweens::NewSequence();
    if (_coinsRatioText) {
        auto grow = Engine::Tweens::ScaleTo(_coinsRatioText->transform(), 1.0F, 1.0F);
        grow->SetEase(Engine::Ease::OutBack);
        sequence->Append(grow);
    }
    sequence->AppendCallback([self] {
        if (CoinsRewardBanner* banner = self.Get(); banner && banner->_coinsCountText) {
            banner->_coinsCountText->setColor(banner->_bonusCoinsTextColor);
        }
    });
    // The number on screen is shared by both lambdas: the tween reads its start from it, and write
    // compares against it.
    auto shown = std::make_shared<int>(_startCount);
    std::function<int()> read = [shown] { return *shown; };
    std::function<void(int)> write = [self, shown](int value) {
        CoinsRewardBanner* banner = self.Get();
        // A tween can deliver the same integer on several frames. Skipping repeats ties the sound
        // to a changed number, so equal start and end counts play none.
        if (!banner || value == *shown) {
            return;
        }
        *shown = value;
        if (UISound* sound = UISound::Instance()) {
            sound->Play("count_gold");
        }
        if (banner->_coinsCountText) {
            banner->_coinsCountText->setText(std::to_string(value));
        }
    };
    sequence->Append(Engine::Tweens::To(read, write, _endCount, 1.2F));
    if (_coinsDescCanvasGroup) {
        sequence->Append(Engine::Tweens::FadeTo(*_coinsDescCanvasGroup, 1, 0.75F));
    }
    _increaseAnimSequence = sequence;
    return sequence;
}

void CoinsRewardBanner::SkipAnimation() {
    if (_coinsCountText) {
        _coinsCountText->setText(std::to_string(_endCount));
        _coinsCountText->setColor(_bonusCoinsTextColor);
    }
    if (_coinsRatioText) {
        _coinsRatioText->transform().setLocalScale({1, 1, 1});
    }
    if (_coinsDescCanvasGroup) {
        _coinsDescCanvasGroup->setAlpha(1);
    }
}

void CoinsRewardBanner::OnDestroy() {
    _pulse.Kill();
    if (_increaseAnimSequence) {
        _increaseAnimSequence->Kill();
    }
}

void RatingRewardBanner::ShowArrow(bool up) {
    if (Engine::Image* arrow = _arrow.Get()) {
        arrow->setSprite(up ? _upArrow : _downArrow);
        arrow->gameObject().SetActive(true);
    }
}

void RewardAnimationController::Show(float delay) {
    Engine::Ref<RewardAnimationController> self(this);
    auto sequence = Engine::Tweens::NewSequence();
    sequence->AppendInterval(delay);
    if (_background) {
        sequence->Append(Engine::Tweens::AnchorMinTo(*_background, {0, 0}, 0.3F));
    }
    if (Engine::Image* white = _whiteImage.Get()) {
        Engine::Ref<Engine::Image> image(white);
        auto flash = Engine::Tweens::FadeTo(*white, 1, 0.1F);
        // The fade back is a tween of its own, started when the flash peaks. It is outside the
        // sequence, so killing the sequence does not reach it.
        flash->OnComplete([image] {
            if (Engine::Image* live = image.Get()) {
                Engine::Tweens::FadeTo(*live, 0, 0.05F);
            }
        });
        sequence->Append(flash);
    }
    if (_contentCanvasGroup) {
        // Join starts the content fade together with the flash. With delay 0.5 and all widgets
        // bound, the background moves from 0.5 to 0.8, the flash rises until 0.9, the content is
        // full at 1.0 and OnShow fires then.
        sequence->Join(Engine::Tweens::FadeTo(*_contentCanvasGroup, 1, 0.2F));
    }
    sequence->OnComplete([self] {
        if (RewardAnimationController* controller = self.Get()) {
            controller->OnShow.Invoke(false);
        }
    });
    _rewardShowRequence = sequence;
}

void RewardAnimationController::FastShow() {
    if (_background) {
        _background->setAnchorMin({0, 0});
    }
    if (_whiteImage) {
        Engine::Color color = _whiteImage->color();
        color.a = 0;
        _whiteImage->setColor(color);
    }
    if (_contentCanvasGroup) {
        _contentCanvasGroup->setAlpha(1);
    }
    // Raised before FastShow returns, so listeners must already be subscribed.
    OnShow.Invoke(true);
}

void RewardAnimationController::Hide(float delay) {
    Engine::Ref<RewardAnimationController> self(this);
    auto sequence = Engine::Tweens::NewSequence();
    sequence->AppendInterval(delay);
    if (_rewardCanvasGroup) {
        sequence->Append(Engine::Tweens::FadeTo(*_rewardCanvasGroup, 0, 0.3F));
    }
    if (Engine::RectTransform* reward = _rewardRectTransform.Get()) {
        Engine::Ref<Engine::RectTransform> rect(reward);
        // The move starts from where the reward stands when the hide begins.
        std::function<float()> read = [rect] { return rect ? rect->anchoredPosition().y : 0.0F; };
        std::function<void(float)> write = [rect](float y) {
            if (Engine::RectTransform* live = rect.Get()) {
                live->setAnchoredPosition({live->anchoredPosition().x, y});
            }
        };
        // The target height is worked out when Hide is called, before the delay: a reward at y 40
        // heads for 340. Joining makes the rise and the fade share the same 0.3 s.
        sequence->Join(Engine::Tweens::To(read, write, reward->anchoredPosition().y + 300, 0.3F));
    }
    sequence->OnComplete([self] {
        if (RewardAnimationController* controller = self.Get()) {
            controller->OnHide.Invoke();
        }
    });
    _rewardHideRequence = sequence;
}

void RewardAnimationController::OnDestroy() {
    for (auto* sequence : {&_rewardShowRequence, &_rewardHideRequence}) {
        if (*sequence) {
            (*sequence)->Kill();
        }
    }
    // Killing by target also ends tweens that no member holds, such as the white image's fade
    // back.
    for (const void* target :
         {static_cast<const void*>(_background.Get()), static_cast<const void*>(_whiteImage.Get()),
          static_cast<const void*>(_contentCanvasGroup.Get()), static_cast<const void*>(_rewardCanvasGroup.Get()),
          static_cast<const void*>(_rewardRectTransform.Get())}) {
        if (target) {
            Engine::Tweens::Kill(target);
        }
    }
}

} // namespace VT
