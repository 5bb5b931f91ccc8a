#pragma once

// What the daily quests window draws of the day's gifts: one gift (a slot of the row or the gift button)
// following the gift model on its object, the countdown to the next gifts once all are claimed, and the
// gift button's hand-over animations.

#include "core/util/DateTime.h"
#include "data/meta/DailyQuestServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "menu/quests/DailyGifts.h"
#include "menu/quests/items/QuestItem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VT::TweenControllerClasses {
class TweenController;
}

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Sequence;
class Text;
class Tween;
class Transform;
} // namespace Engine

namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses {

using DataContainers::DailyQuestGiftType;
using DataContainers::GiftState;
using Model::DailyQuestsWindowClasses::DailyGiftModelOLD;
using Model::DailyQuestsWindowClasses::GiftPtr;

// One gift: its picture, amount and quest points, the look of its state, and its part of the glow pulse.
class DailyGiftView : public Engine::MonoBehaviour, public IGlowable {
public:
    Engine::Ref<Engine::Image> _icon;
    Engine::Ref<Engine::Text> _count;
    std::string _countFormat;
    bool _showTokens = true;
    Engine::Ref<Engine::GameObject> _tokenGroup;
    Engine::Ref<Engine::Text> _tokenCount;
    std::string _tokenCountFormat;
    Engine::Ref<Engine::Transform> _questPoints;
    bool _showCountdown = true;
    Engine::Ref<Engine::Text> _countdown;
    Engine::Ref<Engine::Image> _countdownImage;
    Engine::Ref<Engine::GameObject> _mark;
    Engine::Ref<Engine::GameObject> _claimButton;
    Engine::Ref<Engine::GameObject> _disabledImage;
    Engine::Ref<Engine::Image> _acquiredProgress;
    Engine::Ref<Engine::Image> _iconGlow;
    Engine::Ref<Engine::CanvasGroup> _glowCanvasGroup;
    std::vector<Engine::Ref<Engine::Image>> _btnGlows;
    // A card gift's claim was accepted.
    Engine::Event<void()> _onCardGiftClicked;

    static constexpr const char* NotReadyKey = "ID_DAILY_QUEST_GIFTNOTREADY_TXT";
    static constexpr const char* CollectedKey = "ID_DAILY_QUEST_GIFTCOLLECTED_TXT";
    // Alpha units per second the glow may move towards the pulse.
    static constexpr float GlowSpeed = 2.0F;

    Engine::Event<void(IGlowable*)>& OnPlayGlowAnimation() override { return _onPlayGlow; }
    Engine::Event<void(IGlowable*)>& OnStopGlowAnimation() override { return _onStopGlow; }
    void InitGlow(float glowAlpha) override;
    void SetGlowAlpha(float value) override;
    void StopGlow() override;

    void StopAnimations() { _onStopGlow.Invoke(this); }
    Engine::Vector3 GetQuestPointsPosition() const;
    bool Acquired() const { return _acquired; }
    float CurrentGlow() const { return _currentGlowValue; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnInitialized();
    void OnState(GiftState state);
    void OnRemainedTime(TimeSpan remained);
    void OnCanClaim(bool canClaim);
    void OnGiftClicked(DailyQuestGiftType type);
    void Warn(const std::string& text);
    void WarnCannotClaim(const std::string& reason) { Warn(reason); }
    void WarnNotReady();
    void WarnCollected();
    void FollowCountdown(bool follow);
    void ApplyGlow();

    Engine::Ref<DailyGiftModelOLD> _giftModel;
    Engine::Event<void(IGlowable*)> _onPlayGlow;
    Engine::Event<void(IGlowable*)> _onStopGlow;
    std::shared_ptr<Engine::Tween> _fill;
    bool _acquired = false;
    bool _canBeClaimed = true;
    float _currentGlowValue = 0.0F;
    bool _countdownFollowed = false;
};

// The time left until the next gifts, shown once every gift of the day is claimed.
class GiftTimerItem : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> _timeText;
    std::string _timeTextKey;
    std::string _timeFontFormat = "{0}";
    bool Activate = false;

    static constexpr const char* FadeInAnimation = "TextFadeIn";
    static constexpr const char* FadeOutAnimation = "TextFadeOut";

    void Init();
    void Stop();
    void Deactivate();
    void StopAnimation();
    bool Appeared() const { return _appeared; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnTimeChanged(TimeSpan remaining);
    void Play(const char* animation);

    Engine::Ref<TweenControllerClasses::TweenController> _tweenController;
    std::shared_ptr<Engine::Tween> _sequence;
    bool _appeared = false;
};

} // namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses

// The gift button's own look through a hand-over: the icon grows in, swaps, or gives way to the checkmark.
class DailyGiftProxyView : public Engine::MonoBehaviour,
                           public VT::MainMenuClasses::DailyQuests::Presenter::IDailyGiftProxyView {
public:
    Engine::Ref<Engine::RectTransform> _giftIcon;
    Engine::Ref<Engine::RectTransform> _claimButton;
    Engine::Ref<Engine::RectTransform> _checkmark;
    Engine::Event<void()> _onShowSwap;
    Engine::Event<void()> _onShowComplete;
    Engine::Event<void()> _onShowCanClaim;
    bool _acquired = false;

    void ShowNewGifts() override;
    void ShowSwap(std::function<void()> swapped) override;
    void ShowClaimButton() override;
    void ShowComplete() override;
    void ResetView() override;
    bool CheckmarkShown() const { return _checkmarkShown; }

protected:
    void OnDestroy() override;

private:
    void StopGiftAnimation();
    void StopButtonAnimation();

    std::shared_ptr<Engine::Sequence> _giftAnimation;
    std::shared_ptr<Engine::Tween> _buttonAnimation;
    bool _checkmarkShown = false;
};
