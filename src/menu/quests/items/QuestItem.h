#pragma once

// One quest row of the daily quests window and the quest receiving window: its texts, progress, rewards,
// buttons and animations, and the shared glow pulse that completed and new rows (and the chest and gift
// views) follow in step. A row only shows and reports; its owner window acts on the events.

#include "core/observables/ReadOnlyObservable.h"
#include "core/util/DateTime.h"
#include "data/meta/DailyQuestServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tween/Ease.h"
#include "profile/model/DailyQuestModels.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Button3DTouch;
class QuestBackgroundView;

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Sequence;
class Slider;
class Text;
class Transform;
class Tweener;
} // namespace Engine

namespace VT::Models {
class DailyQuestModel;
class DailyQuestRewardModel;
} // namespace VT::Models

namespace VT::Shell {
class LoadingAnimation;
}

namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses {

using OnComplete = std::function<void()>;

// Whatever the glow pulse can drive. It asks to be driven with OnPlayGlowAnimation and to be let go with
// OnStopGlowAnimation; its owner forwards both to the pulse.
class IGlowable {
public:
    virtual ~IGlowable() = default;
    virtual Engine::Event<void(IGlowable*)>& OnPlayGlowAnimation() = 0;
    virtual Engine::Event<void(IGlowable*)>& OnStopGlowAnimation() = 0;
    virtual void InitGlow(float alpha) = 0;
    virtual void SetGlowAlpha(float value) = 0;
    virtual void StopGlow() = 0;
};

// The row's animations (appear, disappear, re-roll down and up) and its glow.
class QuestItemAnimator : public Engine::MonoBehaviour, public IGlowable {
public:
    Engine::Ref<Engine::RectTransform> _content;
    Engine::Ref<Engine::CanvasGroup> _contentCanvas;
    Engine::Ref<Engine::CanvasGroup> _isNewContent;
    Engine::Ref<Engine::Text> _isNewText;
    Engine::Ref<Engine::CanvasGroup> _glowables;
    Engine::Ref<Engine::CanvasGroup> _buttonGlow;
    // The start offset's negative: by default the row comes in from 180 to the right.
    Engine::Vector2 _spawnVelocity{-180.0F, 0.0F};
    Engine::Ease _moveEase = Engine::Ease::OutSine;
    float _backOvershoot = 1.0F;
    // Set by the row's claim state: a completed row that cannot be claimed fades out of the pulse.
    bool CanBeClaimed = true;

    static constexpr float SpawnMoveDuration = 0.23F;
    static constexpr float SpawnFadeDuration = 0.15F;
    // Alpha units per second the glow may move towards the pulse.
    static constexpr float GlowSpeed = 2.0F;

    Engine::Event<void(IGlowable*)>& OnPlayGlowAnimation() override { return _onPlayGlow; }
    Engine::Event<void(IGlowable*)>& OnStopGlowAnimation() override { return _onStopGlow; }
    void InitGlow(float alpha) override;
    void SetGlowAlpha(float value) override;
    void StopGlow() override;

    void PrepareToSpawnAnimation();
    void PlaySpawnAnimation(float delay, OnComplete onComplete);
    void PlayDestroyAnimation(OnComplete onComplete);
    void PlayRetakeAnimationDown(OnComplete onComplete);
    void PlayRetakeAnimationUp(OnComplete onComplete);
    void PlayNewGlowAnimation();
    void PlayCompletedGlowAnimation();
    void StopNewGlowAnimation();
    void StopAnimations();
    void SetSpawnVelocity(const Engine::Vector2& velocity) { _spawnVelocity = velocity; }
    void SetMoveEase(Engine::Ease ease, float overshoot) {
        _moveEase = ease;
        _backOvershoot = overshoot;
    }
    float CurrentGlow() const { return _currentGlow; }
    bool IsComplete() const { return _isComplete; }

protected:
    void OnDestroy() override { StopAnimations(); }

private:
    void UpdateGlows();
    Engine::Transform* Content();

    Engine::Event<void(IGlowable*)> _onPlayGlow;
    Engine::Event<void(IGlowable*)> _onStopGlow;
    std::shared_ptr<Engine::Sequence> _spawnSequence;
    std::shared_ptr<Engine::Sequence> _destroySequence;
    float _currentGlow = 0.0F;
    bool _isComplete = false;
};

// One endless pulse that drives every registered glowable in step. A glowable may be listed more than once
// and is then driven once per listing.
class QuestCompletedAnimator : public Engine::MonoBehaviour {
public:
    float _glowAlphaFrom = 0.0F;
    float _glowAlphaTo = 1.0F;
    float _glowDuration = 1.0F;

    void AddGlowable(IGlowable* glowable);
    void RemoveGlowable(IGlowable* glowable);
    void StartTweens();
    void StopTweens();
    const std::vector<IGlowable*>& Glowables() const { return _glowables; }
    bool Pulsing() const { return _glowTweener != nullptr; }

protected:
    void OnDestroy() override;

private:
    std::vector<IGlowable*> _glowables;
    std::shared_ptr<Engine::Tweener> _glowTweener;
    // Glowables going down with it may still ask for the pulse; it then starts no tween that would outlive it.
    bool _destroyed = false;
    float _glowAlpha = 0.0F;
};

// An empty standard-quest row: it only comes and goes with the row animations.
class QuestPlaceholder : public Engine::MonoBehaviour {
public:
    Engine::Ref<QuestItemAnimator> _questItemAnimator;

    void SetAsLastSibling();
    void PlaySpawnAnimation(float delay, OnComplete onComplete);
    // Only while shown; otherwise onComplete never runs.
    void PlayDestroyAnimation(OnComplete onComplete);
    bool Spawned() const { return _spawned; }

private:
    bool _spawned = false;
};

// One reward icon of a row.
class QuestReward : public Engine::MonoBehaviour {
public:
    std::shared_ptr<Models::DailyQuestRewardModel> RewardData;
    Engine::Ref<Engine::Image> _iconImage;
    Engine::Ref<Engine::Text> _rewardCount;
    Engine::Ref<Engine::Text> _rewardType;
    Engine::Ref<Engine::Button> _btn;
    Engine::Event<void(std::shared_ptr<Models::DailyQuestRewardModel>)> OnRewardClicked;

    void SetData(std::shared_ptr<Models::DailyQuestRewardModel> reward);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Clicked();
};

// The row's reward icons, cards by rarity first, then gold, gems and quest points.
class QuestItemRewards : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Transform> _rewardsHolder;
    // The object template of one icon; its root holds a QuestReward.
    std::string _rewardTemplate;
    Engine::Event<void(std::shared_ptr<Models::DailyQuestRewardModel>)> OnRewardClicked;

    void SetData(const std::vector<std::shared_ptr<Models::DailyQuestRewardModel>>& rewards);
    void Clear();
    // The first icon of a reward with the same Id and ItemId.
    QuestReward* GetRewardByData(const Models::DailyQuestRewardModel& reward) const;
    std::vector<QuestReward*> Rewards() const;

private:
    void Forward(std::shared_ptr<Models::DailyQuestRewardModel> reward);

    std::vector<Engine::Ref<QuestReward>> _rewards;
};

// One quest row.
class QuestItem : public Engine::MonoBehaviour {
public:
    std::shared_ptr<DataContainers::DailyQuestServerData> _dailyQuestServerData;
    Engine::Event<void(QuestItem*)> OnTakeReward;
    Engine::Event<void(QuestItem*)> OnRetake;
    Engine::Event<void(QuestItem*, Engine::Vector3)> OnInfo;
    Engine::Event<void(QuestItem*, Engine::Vector2)> IconClicked;

    Engine::Ref<QuestItemAnimator> _questItemAnimator;
    Engine::Ref<Engine::Image> _icon;
    Engine::Ref<Engine::Text> _nameText;
    Engine::Ref<Engine::Text> _descText;
    Engine::Ref<Engine::Text> _timeText;
    Engine::Ref<Engine::Text> _newText;
    Engine::Ref<Engine::GameObject> _itemContent;
    Engine::Ref<Engine::GameObject> _completeContent;
    Engine::Ref<Engine::GameObject> _newContent;
    Engine::Ref<Engine::CanvasGroup> _loadingContent;
    Engine::Ref<Shell::LoadingAnimation> _loading;
    Engine::Ref<Engine::Button> _retakeQuestBtn;
    Engine::Ref<Engine::Button> _infoBtn;
    Engine::Ref<Engine::Button> _goBtn;
    Engine::Ref<Button3DTouch> _button3DTouch;
    Engine::Ref<QuestItemRewards> _rewards;
    Engine::Ref<Engine::Image> _disabledTakeRewardImage;
    Engine::Ref<Engine::Button> _takeRewardBtn;
    Engine::Ref<Engine::Slider> _progressSlider;
    Engine::Ref<Engine::Text> _progressText;

    bool IsNew = false;

    // The shown quest, or none.
    const std::shared_ptr<Models::DailyQuestModel>& QuestItemData() const { return _questItem.Value(); }
    bool Spawned() const { return _spawned; }

    void SetData(std::shared_ptr<Models::DailyQuestModel> quest);
    void Clear();
    void Interactable(bool value);
    void Loading(bool value);
    void SetCanClaim(bool canClaim);
    void PrepareToSpawnAnimation();
    void PlaySpawnAnimation(float delay, OnComplete onComplete);
    void PlayGlowAnimation();
    void PlayRetakeAnimationDown(OnComplete onComplete);
    void PlayRetakeAnimationUp(OnComplete onComplete);
    void PlayDestroyAnimation(OnComplete onComplete);
    void SetSpawnVelocity(const Engine::Vector2& velocity);
    Engine::Vector3 GetRewardPosition(const Models::DailyQuestRewardModel& reward) const;
    Engine::Transform* GetRewardTransform(const Models::DailyQuestRewardModel& reward) const;
    // The countdown of a repeating quest.
    void OnTimeChanged(TimeSpan remaining);

    // The button handlers.
    void OnTakeRewardPressed();
    void OnRetakePressed();
    void OnInfoPressed();
    void IconButtonHeld();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnQuestItemDataChanged(std::shared_ptr<Models::DailyQuestModel> oldQuest,
                                std::shared_ptr<Models::DailyQuestModel> newQuest);
    void OnCompletedChanged(bool, bool) { UpdateView(); }
    void OnProgressChanged(std::int32_t, std::int32_t) { UpdateView(); }
    void SetView();
    void UpdateView();
    void UpdateRetakeButton();
    bool IsRepeating() const;

    Engine::Ref<QuestBackgroundView> _backgroundView;
    bool _spawned = false;
    ObservedObject<std::shared_ptr<Models::DailyQuestModel>> _questItem{nullptr};
    bool _woken = false;
};

// "hh:mm:ss" of a countdown, the hours being the span's hours part.
std::string CountdownText(TimeSpan remaining);

} // namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses
