#pragma once

// The quest chest's panel of the daily quests window: picture, name, progress towards unlocking, chains while
// locked and a glowing open button once unlocked; the chain break when the chest unlocks in view, and the swap
// to the next chest that carries the left-over points over.

#include "data/profile/ChestData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "menu/quests/items/QuestItem.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class Image;
class RectTransform;
class Sequence;
class Sprite;
class Text;
class Tween;
} // namespace Engine

namespace VT {
class UISoundPlayer;
namespace MainMenu::Lootbox {
class IExactLootboxRewardsPresenter;
}
namespace Models {
class ChestModel;
}
namespace MainMenuClasses::Model::DailyQuestsWindowClasses {
class QuestChestModel;
}
} // namespace VT

namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses {

class QuestTipTextBox;

// Breaks the chains once the flying quest points have landed, then shows the open button.
class QuestChestUnlockAnimation : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::RectTransform> _icon;
    Engine::Ref<Engine::RectTransform> _claimButton;
    Engine::Ref<Engine::Image> _chains;
    // The interface sound of the unlocked step; the menu's is UnlockSound.
    static constexpr const char* UnlockSound = "tome_unlock";
    std::string _unlockSound;
    Engine::Vector3 _defaultPosition;
    Engine::Event<void()> OnUnlocked;

    // Points that reached the target: the break waits this long after the last of them.
    static constexpr float LandingPause = 0.3F;

    void PlayUnlockAnimation();
    void StopAnimations();
    // The end look, without animation.
    void Complete();
    bool IsAnimating() const { return _isAnimating; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnQuestPointLanded(std::int32_t counter, std::int32_t id);
    Engine::Task<> WaitForPoints();
    void Break();
    void Unlocked();

    std::shared_ptr<Engine::Sequence> _unlockAnimation;
    Engine::TaskHandle _waiting;
    double _lastTokenTime = 0.0;
    bool _isAnimating = false;
    bool _followsFlights = false;
};

// Swaps the opened chest for the next one, the counter running from the new threshold down to the points left.
class QuestChestSwapAnimation : public Engine::MonoBehaviour {
public:
    // The interface sound as the new chest takes the old one's place.
    static constexpr const char* AppearSound = "tome_appear";

    Engine::Ref<Engine::Image> _chains;
    Engine::Ref<Engine::Image> _chestImage;
    Engine::Ref<Engine::Image> _progressFill;
    Engine::Ref<Engine::Image> _lightImage;
    Engine::Ref<Engine::Text> _titleText;
    Engine::Ref<Engine::Text> _progressText;
    std::shared_ptr<Engine::Sprite> _normalFillSprite;
    float _fillDuration = 0.5F;
    float _rotateDuration = 2.0F;
    float _waitLight = 0.5F;

    void InitAnimation(std::shared_ptr<Engine::Sprite> icon, std::string title, std::int32_t newAmount,
                       std::int32_t targetAmount, std::string amountFormat);
    void PlayAnimation();
    void StopAnimation();
    bool IsAnimating() const { return _isAnimating; }

protected:
    void OnDestroy() override { StopAnimation(); }

private:
    void Swap();
    void ShowAmount(std::int32_t amount);
    void StopLight();

    std::shared_ptr<Engine::Sequence> _sequence;
    std::shared_ptr<Engine::Tween> _light;
    std::shared_ptr<Engine::Sprite> _targetIcon;
    std::string _targetTitle;
    std::int32_t _targetAmount = 0;
    std::int32_t _newAmount = 0;
    std::string _amountFormat;
    float _targetFillAmount = 0.0F;
    std::int32_t _currentAmount = 0;
    bool _isAnimating = false;
};

// The pop-up listing a locked chest's content, faded in by the chest it was asked for.
class QuestChestInfoBox : public Engine::MonoBehaviour {
public:
    static constexpr float ShowDuration = 0.1F;

    // Shows the exact content of one chest; none: the box opens without its list.
    MainMenu::Lootbox::IExactLootboxRewardsPresenter* _exactLootboxRewardsPresenter = nullptr;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Vector3 _offset;

    // Nothing for a chest without a definition in the game data.
    void Show(const Engine::Vector3& position, const std::shared_ptr<Models::ChestModel>& chest);
    void Hide();

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Engine::Sequence> _sequence;
};

class QuestChestView : public Engine::MonoBehaviour, public IGlowable {
public:
    Engine::Ref<MainMenuClasses::Model::DailyQuestsWindowClasses::QuestChestModel> _questChestModel;
    Engine::Ref<Engine::Image> _icon;
    Engine::Ref<Engine::Image> _glowImage;
    Engine::Ref<Engine::Text> _title;
    Engine::Ref<Engine::Text> _progressText;
    std::string _progressTextFormat = "{0}/{1}";
    Engine::Ref<Engine::Image> _progressFillImage;
    std::shared_ptr<Engine::Sprite> _normalFillSprite;
    std::shared_ptr<Engine::Sprite> _fullFillSprite;
    Engine::Ref<Engine::RectTransform> _claimButton;
    Engine::Ref<Engine::Image> _chains;
    Engine::Ref<Engine::Image> _borderGlowLeft;
    Engine::Ref<Engine::Image> _borderGlowRight;
    std::vector<Engine::Ref<Engine::Image>> _claimBtnGlows;
    Engine::Ref<Engine::Text> _descriptionText;
    std::string _descriptionNormalKey;
    std::string _descriptionReadyKey;
    Engine::Ref<Engine::RectTransform> _infoBtn;
    Engine::Ref<QuestTipTextBox> _textBox;
    Engine::Ref<QuestChestInfoBox> _infoBox;

    static constexpr const char* TipKey = "ID_DAILY_QUEST_CYCLE_TOMEINFO";
    // Alpha units per second the glow may move towards the pulse.
    static constexpr float GlowSpeed = 2.0F;

    Engine::Event<void(IGlowable*)>& OnPlayGlowAnimation() override { return _onPlayGlow; }
    Engine::Event<void(IGlowable*)>& OnStopGlowAnimation() override { return _onStopGlow; }
    void InitGlow(float glowAlpha) override;
    void SetGlowAlpha(float value) override;
    void StopGlow() override;

    void ResumeAnimations();
    void StopAllAnimations();
    void HideInfoBox();
    // A claim starts: the quest-point counter shows points/threshold from these points.
    void FakeProgress(std::int32_t fakePoints);
    void ShowInfo();
    float CurrentGlow() const { return _currentGlowAlpha; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnChestChanged(Models::ChestModel* chest);
    void OnChestState(Models::ChestModel* chest);
    void OnPoints(std::int32_t points, std::int32_t threshold);
    void OnClicked();
    void OnLanguageChange();
    void OnUnlocked();
    void ApplyGlow();
    std::int32_t ClampedPoints(const Models::ChestModel& chest, std::int32_t points) const;
    std::int32_t Threshold(const Models::ChestModel& chest) const;

    Engine::Event<void(IGlowable*)> _onPlayGlow;
    Engine::Event<void(IGlowable*)> _onStopGlow;
    Engine::Ref<QuestChestSwapAnimation> _swapAnimation;
    Engine::Ref<QuestChestUnlockAnimation> _unlockAnimationController;
    bool _initialized = false;
    std::optional<DataContainers::ChestState> _oldChestState;
    std::string _currentDescriptionKey;
    float _currentGlowAlpha = 0.0F;
    bool _woken = false;
};

// A bar of its own over the window's chest: points towards the threshold, or the full text once reached.
class QuestChestProgressView : public Engine::MonoBehaviour {
public:
    Engine::Ref<MainMenuClasses::Model::DailyQuestsWindowClasses::QuestChestModel> _questChestModel;
    Engine::Ref<Engine::Image> _progressFillImage;
    std::shared_ptr<Engine::Sprite> _normalFillSprite;
    std::shared_ptr<Engine::Sprite> _fullFillSprite;
    Engine::Ref<Engine::Text> _progressText;
    std::string _progressTextFormat = "{0}/{1}";
    // Localization key of the full bar's text.
    std::string _progressFullText;

    bool IsFull() const { return _isFull; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnPoints(std::int32_t current, std::int32_t target);
    void OnLanguageChange();

    bool _isFull = false;
    bool _woken = false;
};

} // namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses
