#pragma once

// The banners of the rewards screen: coins (with the doublers line, the doubled count-up and the daily limit
// block), chest keys (with the block), amulets and the rating change (with its arrow), and the pop-up
// animation of a reward that the scenes drive.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/reflect/HandlerList.h"

#include <memory>
#include <string>

namespace Engine {
class CanvasGroup;
class Image;
class RectTransform;
class Sequence;
class Sprite;
class Text;
} // namespace Engine

namespace VT {

class RewardBanner : public Engine::MonoBehaviour {
public:
    std::shared_ptr<Engine::Sprite> _nonActiveIcon;
    std::shared_ptr<Engine::Sprite> _activeIcon;
    Engine::Ref<Engine::Image> _icon;
    Engine::Ref<Engine::Text> _title;
    Engine::Ref<Engine::Text> _acquired;
    Engine::Ref<Engine::Text> _total;

    // A zero (or empty) reward takes the look of the total's text.
    void SetData(const std::string& title, bool active, const std::string& acquired, const std::string& total);
};

// The block panel's pulse, shared by the blockable banners.
class BlockPulse {
public:
    // Only while blocked: fade to endAlpha, hold pauseDuration while fading back, loop.
    void Play(Engine::CanvasGroup* panel, float startAlpha, float endAlpha, float duration, float pauseDuration);
    void Stop();
    void Replay();
    void Kill();
    const std::shared_ptr<Engine::Sequence>& Sequence() const { return _sequence; }

private:
    std::shared_ptr<Engine::Sequence> _sequence;
};

class BlockableRewardBanner : public RewardBanner {
public:
    bool Blocked = false;
    Engine::Ref<Engine::CanvasGroup> _blockCanvas;

    void PlayAnimation(float startAlpha, float endAlpha, float duration, float pauseDuration);
    void StopAnimation() { _pulse.Stop(); }
    void ReplayAnimation() { _pulse.Replay(); }
    const BlockPulse& Pulse() const { return _pulse; }

protected:
    void OnDestroy() override { _pulse.Kill(); }

private:
    BlockPulse _pulse;
};

class CoinsRewardBanner : public RewardBanner {
public:
    bool Blocked = false;
    Engine::Ref<Engine::CanvasGroup> _blockCanvas;
    Engine::Ref<Engine::Text> _coinsCountText;
    Engine::Ref<Engine::Text> _coinsRatioText;
    Engine::Ref<Engine::Text> _coinsDescText;
    Engine::Ref<Engine::CanvasGroup> _coinsDescCanvasGroup;
    Engine::Color _bonusCoinsTextColor{1, 1, 1, 1};

    void PlayBlockedAnimation(float startAlpha, float endAlpha, float duration, float pauseDuration);
    void StopBlockedAnimation() { _pulse.Stop(); }
    void ReplayBlockedAnimation() { _pulse.Replay(); }
    void SetDoublersCount(int doublersLeft);
    void SetIncreaseData(int start, int end);
    // The doubled count-up, for the rewards timeline to append.
    std::shared_ptr<Engine::Sequence> GetIncreaseAnimation();
    void SkipAnimation();
    const BlockPulse& Pulse() const { return _pulse; }

protected:
    void OnDestroy() override;

private:
    BlockPulse _pulse;
    std::shared_ptr<Engine::Sequence> _increaseAnimSequence;
    int _startCount = 0;
    int _endCount = 0;
};

class RatingRewardBanner : public RewardBanner {
public:
    std::shared_ptr<Engine::Sprite> _upArrow;
    std::shared_ptr<Engine::Sprite> _downArrow;
    Engine::Ref<Engine::Image> _arrow;

    void ShowArrow(bool up);
};

class RewardAnimationController : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::RectTransform> _rewardRectTransform;
    Engine::Ref<Engine::CanvasGroup> _rewardCanvasGroup;
    Engine::Ref<Engine::RectTransform> _background;
    Engine::Ref<Engine::CanvasGroup> _contentCanvasGroup;
    Engine::Ref<Engine::Image> _whiteImage;
    // With whether it was shown at once.
    Engine::Event<void(bool fast)> OnShow;
    Engine::Event<void()> OnHide;

    void Show(float delay);
    void FastShow();
    void Hide(float delay);

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Engine::Sequence> _rewardShowRequence;
    std::shared_ptr<Engine::Sequence> _rewardHideRequence;
};

} // namespace VT
