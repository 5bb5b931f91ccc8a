#pragma once

// The blocks of the upgrade ceremony and the sequence that plays them: the title with the card, the level block
// with the copies slider, the stat gains line by line and the player's experience bar filling level by level.
// Every block can be skipped to its end state at once.

#include "app/audio/AudioEvent.h"
#include "data/records/CardServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class Slider;
class Text;
class Transform;
} // namespace Engine

namespace VT {
class ProfileModel;
}
namespace VT::DataContainers {
class CardViewResources;
}
namespace VT::Shell {
class LoadingAnimation;
}

namespace VT::MainMenu {

class CardUpgradeWindow;

// One stretch of the experience bar: a level's bar from one amount to another.
struct ExperienceStep {
    float FromExpValue = 0;
    float ToExpValue = 0;
    float FullExpValue = 0;
    std::int32_t LevelValue = 0;
    bool operator==(const ExperienceStep&) const = default;
};

// The steps the bar plays for a player at `level` with `experience` who gains `added`, over the experience table
// (entry k: what level k asks). Crossing levels plays the rest of the current one, each whole level crossed and
// the leftover; ending exactly at a level's end goes on to the next level with a step from 0 to 0. A gain that
// runs past the table's last level stops there.
std::vector<ExperienceStep> CreateExperienceSteps(const std::vector<std::int32_t>& levelupExperience,
                                                  std::int32_t level, std::int32_t experience, std::int32_t added);

class TitleShowingAnimation : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::CanvasGroup> _backgroundCanvasGroup;
    Engine::Ref<Engine::RectTransform> _titleTextTransform;
    Engine::Ref<Engine::CanvasGroup> _titleTextBgCanvasGroup;
    Engine::Ref<Shell::LoadingAnimation> _lightAnimator, _spinAnimator;
    Engine::Ref<Engine::ParticleSystem> _titleTextParticles;
    Engine::Ref<Engine::CanvasGroup> _iconCanvasGroup;
    Engine::Ref<Engine::RectTransform> _iconRectTransform;
    float _initBackgroundAlpha = 0, _initTitleTextBackgroundAlpha = 0, _initIconAlpha = 0;
    Engine::Vector3 _iconStartScale{}, _iconUpgradeTextStartScale{};
    float _backgroundAppearDuration = 0, _titleTextDownscaleDuration = 0, _titleTextAppearDuration = 0,
          _titleTextShowingDelay = 0, _iconAppearDuration = 0, _iconDownscaleDuration = 0, _iconShowingDuration = 0,
          _iconParticleShowDelay = 0;

    void Play(std::function<void()> onComplete);
    // Kills the sequence and shows the end state.
    void StopAnimation();
    bool Playing() const { return _sequence && _sequence->IsActive(); }

private:
    void Init();

    std::shared_ptr<Engine::Sequence> _sequence;
};

// The card's old level, the next one and the copies slider, which empties and refills toward the next upgrade.
class CardUpgradeLevelView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> _cardLevelText, _cardUpLevel;
    Engine::Ref<Engine::Slider> _slider;
    Engine::Ref<Engine::GameObject> _sliderHandle;
    Engine::Ref<Engine::Image> _levelEnergyParticle;
    Engine::Ref<Engine::Transform> _cardViewTransform;
    Engine::Ref<Engine::CanvasGroup> _nextLevelCanvasGroup;
    Engine::Ref<Engine::ParticleSystem> _iconParticles;
    float _energyParticleFadeDuration = 0, _energyParticleFadeDelay = 0, _cardLevelMovePosX = 0,
          _cardLevelMoveDuration = 0, _nextLevelGroupFadeTarget = 0, _nextLevelGroupFadeDuration = 0,
          _cardLevelTextPosXInitValue = 0, _nextLevelGroupAlphaInitValue = 0;
    std::string _currentLevelTextFormat, _nextLevelTextFormat;

    void SetData(std::shared_ptr<DataContainers::CardServerData> card, std::int32_t level);
    void Prepare();
    void Play();
    void Skip();
    void Stop();
    // The copies held now against those the next upgrade asks, within 0..1.
    float SliderTarget() const;

private:
    std::shared_ptr<DataContainers::CardServerData> _cardServerData;
    std::int32_t _cardLevel = 0;
    std::shared_ptr<Engine::Sequence> _animationSequence;
};

class CardUpgradeStatItem : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> _nameText, _countText, _addedCountText;
    Engine::Ref<Engine::RectTransform> _addedTextRectTransform;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Event<void()> _onUpgradeStatEvent;
    Engine::Vector2 _addedItemPos{};

    void SetData(const DataContainers::CardStatData& stat);
    void Play();
    void Skip();
    void Stop();

protected:
    void OnDisable() override;
};

class CardUpgradeStatsView : public Engine::MonoBehaviour {
public:
    static constexpr const char* ItemTemplate = "Prefabs/UI/CardUpgrade/CardUpgradeStatItem";

    std::string _cardStatTemplate = ItemTemplate;
    Engine::Ref<Engine::Transform> _statsHolder;

    void Create(const std::vector<DataContainers::CardStatData>& stats);
    void Play();
    void Skip();
    void Stop();
    void Clear();
    const std::vector<Engine::Ref<CardUpgradeStatItem>>& Items() const { return _items; }

private:
    std::vector<Engine::Ref<CardUpgradeStatItem>> _items;
};

// The player's level bar, playing the experience an upgrade gave step by step across the levels it crosses.
class CardUpgradeProfileView : public Engine::MonoBehaviour {
public:
    static constexpr float StepSeconds = 0.5F;
    static constexpr float MoveSeconds = 0.35F;

    Engine::Ref<Engine::RectTransform> _rectTransform;
    Engine::Ref<Engine::Text> _nicknameText, _levelText, _experienceText, _addedExperienceText;
    Engine::Ref<Engine::Image> _avatarImage, _experienceFillImage;
    std::string _experienceTextFormat = "{0}/{1}";
    std::string _addedExperienceTextFormat = "+{0}";
    Engine::Event<void()> _onXPAdded;

    void SetData(const std::shared_ptr<ProfileModel>& profile, std::int32_t added);
    void PlayMoveAnimatoin();
    void PlaySteps();
    void SkipAllAnimation();
    void Stop();
    const std::vector<ExperienceStep>& Steps() const { return _steps; }

private:
    void Prepare();
    void ShowValue(float value, float full);
    Engine::Task<> RunSteps();

    std::vector<ExperienceStep> _steps;
    Engine::TaskHandle _routine;
    std::shared_ptr<Engine::Tween> _stepTween;
    Engine::Vector3 _startPosition{};
};

class CardUpgradeCategoryView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _categoryIconImage;
    std::shared_ptr<const DataContainers::CardViewResources> _cardViewResources;

    void SetData(const DataContainers::CardServerData& card);
};

// Drives the ceremony on the upgrade window's own object: follows the window's show and hide.
class CardUpgradeAnimation : public Engine::MonoBehaviour {
public:
    static constexpr const char* SkipParameter = "Skip";
    static constexpr float ProfileMoveSeconds = 0.35F;

    Engine::Ref<Engine::GameObject> _windowObject;
    Engine::Ref<Engine::Transform> _cardLevelTransform;
    Engine::Ref<Engine::CanvasGroup> _cardLevelCanvasGroup, _statsCanvasGroup, _profileCanvasGroup;
    Engine::Ref<CardUpgradeLevelView> _levelView;
    Engine::Ref<CardUpgradeProfileView> _profileView;
    Engine::Ref<CardUpgradeStatsView> _statsView;
    Engine::Ref<TitleShowingAnimation> _titleShowingAnimation;
    float _cardLevelStartX = 0, _levelTextAppearDuration = 0, _cardLevelMoveX = 0, _cardLevelMoveDuration = 0,
          _levelViewPlayDuration = 0, _statsViewAppearDuration = 0, _statsViewPlayDuration = 0,
          _profileViewAppearDuration = 0, _activateSkipBtnWatiDuration = 0;
    Engine::Event<void()> _onAnimationStarted, _onAnimationsEnded;
    AudioEvent _audioEvent;
    bool CanSkip = true;

    void PlayOpenAnimation();
    void SkipAnimation();
    void StopAnimation();
    void HideAnimation();
    bool Prepared() const { return _isPrepared; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void PrepareToOpen();
    void PlayBlocks();
    Engine::Task<> RaiseStartedAfterWait();

    Engine::Ref<CardUpgradeWindow> _window;
    std::shared_ptr<Engine::Sequence> _openAnimationSequence;
    bool _isPrepared = false;
};

} // namespace VT::MainMenu
