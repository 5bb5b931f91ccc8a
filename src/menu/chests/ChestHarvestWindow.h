#pragma once

// The chest opening window: the tome comes up, turns one reward page per tap and, at the tap after the
// result page, asks the chest model to harvest the chest. The chest is recorded as the profile's opening
// chest when its opening starts, so an opening cut off by a quit or a lost connection is replayed.

#include "core/observables/ObservableValue.h"
#include "data/profile/ChestData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/RegisteringPanelController.h"
#include "profile/model/ChestModel.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class AnimatorController;
class GameObject;
class Image;
class Material;
class ParticleSystem;
class Sequence;
class Text;
class Tween;
class Transform;
} // namespace Engine

namespace VT::TweenControllerClasses {
class TweenController;
}

namespace VT {
using TweenControllerClasses::TweenController;
class WebSocketClient;
namespace Models {
class ChestModel;
}
namespace DataContainers {
class ChestServerData;
}
} // namespace VT

namespace VT::MainMenu {
class ITutorialSystemAccess;
}

namespace VT::Shell {
class TakeBlur;
}

namespace VT::MainMenu::Lootbox {

class BaseRewardItem;
class ILootboxManagerModel;

// The 3D tome: one look per chest kind, driven by named animation triggers.
class TomeController : public Engine::MonoBehaviour {
public:
    struct TomesData {
        std::string Id;
        Engine::Color TomeColor{1.0F, 1.0F, 1.0F, 1.0F};
        std::vector<Engine::Ref<Engine::GameObject>> Object;
        void SetVisible(bool visible);
    };

    std::vector<TomesData> _tomesDataArray;
    Engine::Ref<Engine::GameObject> _tomeMesh;
    Engine::Ref<Engine::Animator> _animator;
    // What takes the look's colour.
    std::shared_ptr<Engine::Material> _pagesMaterial;
    std::vector<Engine::Ref<Engine::ParticleSystem>> _particles;
    std::vector<Engine::Ref<Engine::Image>> _sprites;

    void SetTome(const DataContainers::ChestServerData* record);
    void Play(const std::string& id);
    void Hide();
    void ResetTome();
    Engine::Task<> MoveTome();
    // The triggers fired, in order; the look shown and its tint.
    const std::vector<std::string>& Triggers() const { return _triggers; }
    const std::string& ShownLook() const { return _shownLook; }
    const Engine::Color& Tint() const { return _tint; }

protected:
    void Awake() override;

private:
    void ApplyTint(const Engine::Color& tint);

    TweenController* _tweenController = nullptr;
    std::vector<std::string> _triggers;
    std::vector<std::string> _played;
    std::string _shownLook;
    Engine::Color _tint{1.0F, 1.0F, 1.0F, 1.0F};
};

// The tome's state machine as the menu builds it: its states report their names to the opening window
// above the animator ("Open" while the tome opens, "OpenedIdle" while it waits for a tap).
// Their clips light the tome's cover through the TomeAppearPropertiesController on the animator's object, up
// to TomeOpenGlow once open.
std::shared_ptr<const Engine::AnimatorController> TomeAnimatorController();
constexpr float TomeOpenGlow = 1.0F;

// The blurred backdrop and beams coming up and going, and the legendary card's vignette.
class ChestHarvestWindowAnimations : public Engine::MonoBehaviour {
public:
    float _showTime = 0.4F;
    float _closeTime = 0.3F;
    Engine::Ref<Engine::GameObject> _blurBackground;
    Engine::Ref<Shell::TakeBlur> _takeBlur;
    std::shared_ptr<Engine::Material> _boxBeamMaterial;
    std::shared_ptr<Engine::Material> _planeBeamMaterial;
    float _beamDuration = 2.0F;
    float _boxBeamFrom = 0.65F;
    float _boxBeamTo = 2.5F;
    float _planeBeamFrom = 0.2F;
    float _planeBeamTo = 0.55F;

    Engine::Task<> ShowWindow();
    Engine::Task<> CloseWindow();
    void PlayLegendaryCardVignette();
    void StopLegendaryCardVignette();
    const std::vector<std::string>& PlayedTweens() const { return _played; }
    bool BeamsRunning() const { return _beams; }
    bool VignetteRunning() const { return _vignette; }

protected:
    void Awake() override;
    void OnDestroy() override {
        KillVignette();
        StopBeams();
    }

private:
    std::shared_ptr<Engine::Tween> Tween(const std::string& id);
    void Invoke(const std::string& id);
    void Reset(const std::string& id);
    void KillVignette();
    void StartBeams();
    void StopBeams();

    TweenController* _tweenController = nullptr;
    std::vector<std::string> _played;
    bool _legendaryCardPlayed = false;
    bool _vignette = false;
    bool _beams = false;
    std::shared_ptr<Engine::Sequence> _beamSequence;
    std::shared_ptr<Engine::Sequence> _vignetteSequence;
    std::shared_ptr<Engine::Tween> _vignetteLoop;
};

// Shows a window's content on show and takes it away on hide, so that a closed window catches no taps.
class ContentWindowAnimator : public Engine::MonoBehaviour, public Shell::IWindowAnimator {
public:
    Engine::Ref<Engine::GameObject> _content;

    void ShowWindow() override { SetShown(true); }
    void ShowWindowImmediately() override { SetShown(true); }
    void HideWindow() override { SetShown(false); }

private:
    void SetShown(bool shown);
};

// The interface sounds the opening window's hooks play.
namespace TomeSounds {
constexpr const char* Spawn = "tome_spawn";
constexpr const char* PageTurn = "tome_page_turn";
constexpr const char* Review = "tome_review";
constexpr const char* IdleLoop = "tome_idle_loop";
constexpr const char* Harvested = "tome_harvested";
constexpr const char* Boosted = "tome_boosted";
constexpr const char* AmuletHarvested = "tome_amulet_harvested";
constexpr const char* Closed = "tome_closed";
} // namespace TomeSounds

// What other screens call to open a chest they handed out.
class IChestHarvest {
public:
    virtual ~IChestHarvest() = default;
    virtual void Harvest(std::shared_ptr<Models::ChestModel> chest, DataContainers::ChestType type) = 0;
};

class ChestHarvestWindow : public Engine::MonoBehaviour, public Shell::IRegisteringWindow, public IChestHarvest {
public:
    static ChestHarvestWindow* Instance() { return _instance->Get(); }

    // Scene references. The content (the tap area, the tome, the pages) is active only while a chest is shown.
    Engine::Ref<Engine::GameObject> _content;
    Engine::Ref<Engine::Transform> _rewardHolder;
    std::string _gemPageTemplate;
    std::string _goldPageTemplate;
    std::string _cardPageTemplate;
    std::string _resultPageTemplate;
    Engine::Ref<Engine::Text> _leftCardCount;
    float _blockSkipTime = 0.5F;
    Engine::Event<void()> _onTomeSpawnEvent;
    Engine::Event<void()> _onTomeOpenEvent;
    Engine::Event<void()> _onTomeOpenReviewEvent;
    Engine::Event<void()> _onTomeIdlePlayEvent;
    Engine::Event<void()> _onTomeIdleStopEvent;
    Engine::Event<void()> _onHarvested;
    Engine::Event<void()> _onBoostedTome;
    Engine::Event<void()> _onHarvestAmuletTome;
    Engine::Event<void()> _onWindowClosed;

    void Construct(ILootboxManagerModel& lootboxManagerModel, ITutorialSystemAccess& tutorialSystemAccess) {
        _lootboxManagerModel = &lootboxManagerModel;
        _tutorialSystemAccess = &tutorialSystemAccess;
    }

    void Harvest(std::shared_ptr<Models::ChestModel> chest, DataContainers::ChestType type) override;
    void HarvestOpening();
    void OnClick();
    void FullSkip();
    void SetCurrentState(std::string state) { _currentState = std::move(state); }

    bool Blocked = true;
    bool CanTap = true;
    // Held by the tutorial while a page waits for its guide's word: taps neither skip nor turn pages.
    bool TapsHeld = false;
    bool IsOpen() const { return _isOpen; }
    ObservableValue<std::shared_ptr<Models::ChestModel>>& ChestObservation() { return _chestObservation; }
    Engine::Event<void(const std::string&, BaseRewardItem&)> OnRewardItemShowed;
    Engine::Event<void()> OnWindowClosed;
    std::function<void(const std::shared_ptr<Models::ChestModel>&)> OnChestHarvestAnimationComplete;

    bool CanBeHided() const override { return true; }
    void HideWindow() override {}

    // Read back for the scene's label and for tests.
    std::int32_t LeftCardCount() const;
    bool IsShowingFinished() const { return _isWindowShowingFinished; }
    bool IsPlaying() const { return _isPlaying; }
    bool IsClosing() const { return _isWindowClosing; }
    BaseRewardItem* CurrentRewardItem() const { return _currentRewardItem.Get(); }
    std::size_t QueuedPages() const { return _rewardQueue.size(); }
    DataContainers::ChestType ChestType() const { return _chestType; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Harvest(std::shared_ptr<Models::ChestModel> chest, DataContainers::ChestType type, bool setOpeningChest);
    void ChestChanged(std::shared_ptr<Models::ChestModel> oldChest, std::shared_ptr<Models::ChestModel> newChest);
    void BuildPages(const Models::ChestModel& chest);
    Engine::Task<> OpenSequence();
    void BeginClose();
    Engine::Task<> CloseSequence();
    Engine::Task<> Play();
    Engine::Task<> BlockTaps();
    Engine::Task<> FollowPushSocket();
    void Block();
    void TakeRewards();
    void SkipCurrent();
    void SetLeftCardCount(std::int32_t count);
    void HideLeftCardCount();
    void PushConnectionOpened();

    static inline Engine::PerWorld<Engine::Ref<ChestHarvestWindow>> _instance;
    ILootboxManagerModel* _lootboxManagerModel = nullptr;
    ITutorialSystemAccess* _tutorialSystemAccess = nullptr;
    TomeController* _tomeController = nullptr;
    ChestHarvestWindowAnimations* _animations = nullptr;
    ObservableValue<std::shared_ptr<Models::ChestModel>> _chestObservation{nullptr};
    std::shared_ptr<DataContainers::ChestServerData> _chestServerData;
    DataContainers::ChestType _chestType = DataContainers::ChestType::Common;
    bool _setOpeningChest = true;
    std::deque<Engine::Ref<BaseRewardItem>> _rewardQueue;
    Engine::Ref<BaseRewardItem> _currentRewardItem;
    bool _isPlaying = false;
    std::string _currentState;
    bool _isOpen = false;
    bool _isWindowClosing = false;
    bool _isWindowShowingFinished = false;
    std::int32_t _leftCardCountValue = 0;
    // The chest whose rewards were taken last: its record lasts until its harvest reaches the profile.
    std::string _takenChestGuid;
    Engine::TaskHandle _playTask;
    Engine::TaskHandle _blockTask;
    Engine::Ref<Engine::Component> _pushOwner;
    WebSocketClient* _pushClient = nullptr;
};

} // namespace VT::MainMenu::Lootbox
