#pragma once

// The main menu's level-up window: the avatar and name, the experience bar filling once per level gained,
// the level burst between fills, then the new maximum health and base damage beside the old ones. The model
// watches the current profile's level and experience; the presenter queues the window with the menu's
// pop-ups; the views play it from a table of named animation parameters set on the window object.

#include "app/audio/AudioEvent.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/di/MonoInstaller.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Tween.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/WaitingWindowsManager.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class Slider;
class Sprite;
class Text;
class Transform;
} // namespace Engine

namespace VT {
class Matchmaking;
class Profile;
class ProfileModel;
enum class MatchmakingState : std::int32_t;
namespace Shell {
class LoadingAnimation;
}
} // namespace VT

namespace VT::MainMenu::LevelUp {

struct PlayerLevelUpEvent {
    std::shared_ptr<Engine::Sprite> AvatarIcon;
    std::string Nickname;
    // Levels as shown to the player: the profile's plus 1.
    std::int32_t OldLVL = 0;
    std::int32_t NewLVL = 0;
    std::int32_t OldEXP = 0;
    std::int32_t NewEXP = 0;
    std::int32_t OldBaseDamage = 0;
    std::int32_t NewBaseDamage = 0;
    std::int32_t OldMaxHP = 0;
    std::int32_t NewMaxHP = 0;
    // The bar's size for each step shown.
    std::vector<std::int32_t> LevelSteps;

    std::int32_t DeltaLVL() const { return NewLVL - OldLVL + 1; }
};

struct AnimationParameter {
    float initialValue = 0;
    float targetValue = 0;
    float duration = 0;
};

class IParameterControllerView {
public:
    virtual ~IParameterControllerView() = default;
    // None, logged, for a name the table lacks: the step that needs it is skipped.
    virtual std::optional<AnimationParameter> GetParameter(std::string_view name) = 0;
};

// The named animation parameters set on the window object; a later entry with the same name wins.
class ParameterControllerView : public Engine::MonoBehaviour, public IParameterControllerView {
public:
    std::vector<std::pair<std::string, AnimationParameter>> _parameters;

    std::optional<AnimationParameter> GetParameter(std::string_view name) override;

private:
    std::optional<std::unordered_map<std::string, AnimationParameter>> _lookup;
};

class ILevelUpWindowModel {
public:
    virtual ~ILevelUpWindowModel() = default;
    virtual Engine::Event<void(const PlayerLevelUpEvent&)>& OnLevelUP() = 0;
};

// Binds to the current profile once there is one and raises a level-up event, at the end of the frame,
// when its level rises.
class LevelUpWindowModel : public Engine::MonoBehaviour, public ILevelUpWindowModel {
public:
    Engine::Event<void(const PlayerLevelUpEvent&)>& OnLevelUP() override { return _onLevelUP; }
    // Starts the level-up task again with the stored pairs.
    void CheckLevelingUP();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> BindWhenProfileExists();
    void Bind(std::shared_ptr<ProfileModel> profile);
    void Unbind();
    void LevelChanged(std::int32_t oldLevel, std::int32_t newLevel);
    void ExperienceChanged(std::int32_t oldExperience, std::int32_t newExperience);
    Engine::Task<> LevelUpTask();
    PlayerLevelUpEvent MakeEvent() const;

    Engine::Event<void(const PlayerLevelUpEvent&)> _onLevelUP;
    std::optional<std::pair<std::int32_t, std::int32_t>> _experience;
    std::pair<std::int32_t, std::int32_t> _level{0, 0};
    std::shared_ptr<ProfileModel> _profile;
    Engine::TaskHandle _levelUp;
};

class ILevelUpWindowView {
public:
    virtual ~ILevelUpWindowView() = default;
    virtual void ShowContent(const PlayerLevelUpEvent& levelUp) = 0;
    virtual void SkipAnimations() = 0;
    virtual void StopSound() = 0;
    virtual void Play() = 0;
    virtual void Close() = 0;
};

class ILevelUpWindowPresenter {
public:
    virtual ~ILevelUpWindowPresenter() = default;
    virtual void Init(ILevelUpWindowModel& model) = 0;
    virtual void OnLevelUP(const PlayerLevelUpEvent& levelUp) = 0;
    virtual void SkipPressed() = 0;
};

class LevelUpWindowPresenter : public Engine::MonoBehaviour,
                               public ILevelUpWindowPresenter,
                               public Shell::IWaitingWindow,
                               public Shell::IRegisteringWindow,
                               public Engine::IInjectable {
    VT_INJECTABLE(LevelUpWindowPresenter);

public:
    // The view and the model are components of the same object, added before it.
    void Construct(ILevelUpWindowModel& model, ILevelUpWindowView& view);

    void Init(ILevelUpWindowModel& model) override;
    void OnLevelUP(const PlayerLevelUpEvent& levelUp) override;
    void SkipPressed() override;

    Shell::Priority Priority() const override { return Shell::Priority::LevelUpWindow; }
    bool Opened() const override { return _opened; }
    void Opened(bool value) override { _opened = value; }
    void TryShow() override;
    void ShowWindow() override;
    bool CanBeHided() const override { return true; }
    void HideWindow() override;
    void OnMatchFound();

    bool Skipped() const { return _skipped; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void MatchmakingStateChanged(VT::Matchmaking* matchmaking, MatchmakingState oldState, MatchmakingState newState);
    ILevelUpWindowView* View() const { return _viewComponent.Get() ? _view : nullptr; }

    ILevelUpWindowModel* _model = nullptr;
    Engine::Ref<Engine::Component> _modelComponent;
    ILevelUpWindowView* _view = nullptr;
    Engine::Ref<Engine::Component> _viewComponent;
    Engine::Ref<VT::Matchmaking> _matchmaking;
    bool _opened = false;
    // Added to the queue and not shown yet, with what it will show.
    bool _queued = false;
    std::optional<PlayerLevelUpEvent> _waiting;
    bool _skipped = false;
};

// One showing from the earlier rise's old values to the later one's new values, when the later rise starts at
// the earlier one's new level; else the later one.
PlayerLevelUpEvent JoinedLevelUps(const PlayerLevelUpEvent& earlier, const PlayerLevelUpEvent& later);

class ILevelUpWindowExpView {
public:
    virtual ~ILevelUpWindowExpView() = default;
    virtual void Interupt(bool skip) = 0;
    virtual void LevelExperience(std::int32_t value) = 0;
    virtual void CurrentProgress(std::int32_t value) = 0;
    virtual void TargetEXP(std::int32_t value) = 0;
    virtual void Stays(bool value) = 0;
    virtual Engine::Task<> Animation() = 0;
};

struct LevelUpLvlAnimationData {
    std::int32_t CurrentLVL = 0;
    std::int32_t NewLVL = 0;
    bool Immediately = false;
};

class ILevelUpWindowLvlView {
public:
    virtual ~ILevelUpWindowLvlView() = default;
    virtual void Interupt(bool skip) = 0;
    virtual void Prepare(const LevelUpLvlAnimationData& data) = 0;
    virtual Engine::Task<> Animation() = 0;
    virtual void PrepareNextStep() = 0;
};

struct LevelUpResultAnimationData {
    std::int32_t oldHP = 0;
    std::int32_t newHP = 0;
    std::int32_t oldBaseDamage = 0;
    std::int32_t newBaseDamage = 0;
    std::optional<std::vector<std::string>> unlockedParams;
};

class ILevelUpWindowResultView {
public:
    virtual ~ILevelUpWindowResultView() = default;
    virtual void Interupt(bool skip) = 0;
    virtual void Prepare(const LevelUpResultAnimationData& data) = 0;
    virtual Engine::Task<> Animation() = 0;
    virtual void Clear() = 0;
};

class LevelUpWindowExpView : public Engine::MonoBehaviour, public ILevelUpWindowExpView, public Engine::IInjectable {
    VT_INJECTABLE(LevelUpWindowExpView);

public:
    AudioEvent _loopSound;
    Engine::Ref<Engine::Slider> _slider;
    Engine::Ref<Engine::GameObject> _sliderEffect;
    float _soundThreshold = 0.05F;

    void Construct(IParameterControllerView& parameters) { _parameters = &parameters; }

    void Interupt(bool skip) override;
    void LevelExperience(std::int32_t value) override;
    void CurrentProgress(std::int32_t value) override;
    void TargetEXP(std::int32_t value) override { _targetEXP = value; }
    void Stays(bool value) override { _stays = value; }
    Engine::Task<> Animation() override;

    Engine::Image* Fill() const { return _fill.Get(); }

protected:
    void Awake() override;

private:
    void ShowSlider();

    IParameterControllerView* _parameters = nullptr;
    Engine::Ref<Engine::Image> _fill;
    std::int32_t _targetEXP = 0;
    bool _stays = false;
    Engine::TweenPtr _sequence;
    Engine::TweenPtr _hideTween;
};

class LevelUpWindowLvlView : public Engine::MonoBehaviour, public ILevelUpWindowLvlView, public Engine::IInjectable {
    VT_INJECTABLE(LevelUpWindowLvlView);

public:
    Engine::Ref<Engine::Text> _currentLevelText;
    Engine::Ref<Engine::Text> _nextLevelText;
    std::vector<Engine::Ref<Shell::LoadingAnimation>> _spinAnimations;
    Engine::Ref<Engine::Image> _energyImage;
    Engine::Ref<Engine::Transform> _upArrow;
    std::vector<Engine::Ref<Engine::ParticleSystem>> _effects;
    Engine::Ref<Engine::CanvasGroup> _nextLevelGroup;
    Engine::Ref<Engine::CanvasGroup> _titleGroup;
    Engine::Ref<Engine::Transform> _titleText;
    Engine::Vector3 _energyMoveTarget;
    Engine::Vector3 _energyInitialPosition;
    float _energyMoveDuration = 0.3F;

    void Construct(IParameterControllerView& parameters) { _parameters = &parameters; }

    void Interupt(bool skip) override;
    void Prepare(const LevelUpLvlAnimationData& data) override;
    Engine::Task<> Animation() override;
    void PrepareNextStep() override;

    const LevelUpLvlAnimationData& Data() const { return _data; }
    const std::string& MoveName() const { return _moveName; }

private:
    void LevelUp();
    void StartSpins();
    void KillSequence();

    IParameterControllerView* _parameters = nullptr;
    LevelUpLvlAnimationData _data;
    Engine::TweenPtr _sequence;
    std::string _moveName = "LevelTextMove";
};

class LevelUpWindowResultView : public Engine::MonoBehaviour,
                                public ILevelUpWindowResultView,
                                public Engine::IInjectable {
    VT_INJECTABLE(LevelUpWindowResultView);

public:
    struct IntParameter {
        Engine::Ref<Engine::Text> ValueDisplay;
        // {0} the old value, {1} the new one, {2} the difference.
        std::string Format = "{0} > {1}";
    };

    Engine::Ref<Engine::CanvasGroup> _resultGroup;
    Engine::Ref<Engine::CanvasGroup> _unlockedParamsGroup;
    // An object template path whose object has a child "Caption" with a text.
    std::string _unlockedParamTemplate;
    IntParameter _hitPoints;
    IntParameter _baseDamage;

    void Construct(IParameterControllerView& parameters) { _parameters = &parameters; }

    void Interupt(bool skip) override;
    void Prepare(const LevelUpResultAnimationData& data) override;
    Engine::Task<> Animation() override;
    void Clear() override;

private:
    IParameterControllerView* _parameters = nullptr;
    Engine::TweenPtr _sequence;
    bool _unlockedShown = false;
};

class LevelUpWindowView : public Engine::MonoBehaviour, public ILevelUpWindowView, public Engine::IInjectable {
    VT_INJECTABLE(LevelUpWindowView);

public:
    AudioEvent _sequenceSound;
    Engine::Ref<Engine::Text> _playerName;
    Engine::Ref<Engine::GameObject> _window;
    Engine::Ref<Engine::Transform> _contentPanel;
    Engine::Ref<Engine::CanvasGroup> _contentGroup;
    Engine::Ref<Engine::Image> _avatarImage;
    Engine::Event<void()> _onWindowOpened;
    Engine::Event<void()> _onAnimationStart;
    Engine::Event<void()> _onAnimationEnd;
    Engine::Event<void()> _onWindowClosed;

    void Construct(ILevelUpWindowExpView& experience, ILevelUpWindowLvlView& level, ILevelUpWindowResultView& result,
                   IParameterControllerView& parameters);

    void ShowContent(const PlayerLevelUpEvent& levelUp) override;
    void SkipAnimations() override;
    void StopSound() override;
    void Play() override;
    void Close() override;

    const PlayerLevelUpEvent& Content() const { return _content; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> PlayTask();
    Engine::Task<> CloseTask();
    Engine::CanvasGroup* WindowGroup() const { return _windowGroup.Get(); }

    ILevelUpWindowExpView* _experience = nullptr;
    ILevelUpWindowLvlView* _level = nullptr;
    ILevelUpWindowResultView* _result = nullptr;
    IParameterControllerView* _parameters = nullptr;
    PlayerLevelUpEvent _content;
    Engine::Ref<Engine::CanvasGroup> _windowGroup;
    Engine::TweenPtr _sequence;
    Engine::TaskHandle _play;
    Engine::TaskHandle _close;
};

// The level-up window under the menu's canvas: its views, the parameter table, the model and the presenter
// on one object, the window hidden until the queue gives it the turn.
// The window's fixed captions: its title, the result's two labels and the close button's.
struct LevelUpCaptions {
    static constexpr const char* Title = "UI_LEVELUP_TXT_TITLE";
    static constexpr const char* Health = "UI_LEVELUP_TXT_HEALTH";
    static constexpr const char* Damage = "UI_LEVELUP_TXT_DAMAGE";
    static constexpr const char* Close = "UI_LEVELUP_BTN_CONTINUE";
};

Engine::GameObject& AddLevelUpWindow(Engine::GameObject& menuCanvas);

// The window's bindings: each contract to the component of that kind on the object being injected.
class LevelUpWindowUnitInstaller : public Engine::MonoInstaller {
public:
    void InstallBindings() override;
};

} // namespace VT::MainMenu::LevelUp
