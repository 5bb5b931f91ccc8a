/*
 * Splits the pop-up into two model, view and presenter sets, one for a single quest panel and one
 * for the window around the panels, plus a fly animation. Presenters reach their models and views
 * through interfaces, and the views answer through events and completion callbacks. Progress
 * enters by PushData, waits in the window model and is then handed to panels in batches. Both
 * presenters need Initialize before use, since their model and view pointers start out null.
 */
#pragma once

// The menu pop-up that shows how far daily quests advanced since their progress was last shown: one panel per
// changed quest, in batches, each bar filling from the old value to the new one, a completed quest claimable
// by a tap on its panel while the batch is held; then the panels fly to the window's target and the next
// batch comes, and after the last the window fades out. It opens through the menu's waiting-windows queue.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tween/Ease.h"
#include "menu/quests/DailyQuestManager.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/WaitingWindowsManager.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
// Forward declarations are enough here because the members below only point at these types; a
// source file that calls into them has to include their headers.
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Sequence;
class Sprite;
class Text;
class Transform;
class Tween;
} // namespace Engine

namespace VT {
namespace Models {
class DailyQuestRewardModel;
}
namespace Shell {
class GlobalAnimationController;
}
} // namespace VT

namespace VT::MainMenuClasses::QuestProgressWindowClasses {

using ProgressPtr = std::shared_ptr<const MainMenu::QuestProgressData>;
using RewardList = std::vector<std::shared_ptr<Models::DailyQuestRewardModel>>;

enum class QuestProgressPanelState : std::uint8_t { Idle = 0, Filling = 1 };

// Read side of one quest's progress. The data is shared as a pointer to const, so a panel can't
// change the numbers other holders see.
class IQuestProgressPanelModel {
public:
    virtual ~IQuestProgressPanelModel() = default;
    virtual void SetData(ProgressPtr data, RewardList rewards) = 0;
    virtual std::string GetTitle() const = 0;
    virtual std::string GetDescription() const = 0;
    virtual std::shared_ptr<Engine::Sprite> GetIcon() const = 0;
    // The three values are integers, so turning them into a bar fraction needs a float division: 2
    // of 5 is 0.4 as a float but 0 in integer arithmetic. A total of zero has no valid fraction.
    virtual std::int32_t GetFromValue() const = 0;
    virtual std::int32_t GetToValue() const = 0;
    virtual std::int32_t GetTotalValue() const = 0;
    // Only the step that reached the objective makes the panel completable.
    virtual bool IsCompleted() const = 0;
    // The outcome arrives through the callback and not as a return value. The caller can't assume
    // it has run by the time this returns, so the callback should not capture the caller's locals
    // by reference.
    virtual void ClaimRewards(std::function<void(bool)> onCompleted) = 0;
    virtual std::string GetId() const = 0;
    // Cards and currencies are read as two separate lists, matching the two parameters of the
    // presenter's PlayRewards.
    virtual RewardList GetCardRewards() const = 0;
    virtual RewardList GetCurrencyRewards() const = 0;
};

class QuestProgressPanelModel : public Engine::MonoBehaviour, public IQuestProgressPanelModel {
public:
    void SetData(ProgressPtr data, RewardList rewards) override;
    std::string GetTitle() const override;
    std::string GetDescription() const override;
    std::shared_ptr<Engine::Sprite> GetIcon() const override;
    std::int32_t GetFromValue() const override;
    std::int32_t GetToValue() const override;
    std::int32_t GetTotalValue() const override;
    bool IsCompleted() const override;
    void ClaimRewards(std::function<void(bool)> onCompleted) override;
    std::string GetId() const override;
    RewardList GetCardRewards() const override;
    RewardList GetCurrencyRewards() const override;

private:
    // Null until the first SetData, so before that there is no progress for the getters to read.
    ProgressPtr _data;
    RewardList _rewards;
};

// Drawing side of a panel. It never sees the model: each value it shows is passed in as an
// argument, so the presenter has to push again whatever changes.
class IQuestProgressPanelView {
public:
    virtual ~IQuestProgressPanelView() = default;
    virtual float FillAmount() const = 0;
    // Hands out the view's own event by reference. A subscriber that dies before the view must
    // remove its handler first, or the next tap calls into a dead object.
    virtual Engine::Event<void()>& OnClicked() = 0;
    virtual void SetIcon(std::shared_ptr<Engine::Sprite> icon) = 0;
    virtual void SetTitle(const std::string& text) = 0;
    virtual void SetDescription(const std::string& text) = 0;
    virtual void SetFillText(const std::string& text) = 0;
    virtual void SetFillAmount(float amount) = 0;
    virtual void SetFullFill() = 0;
    virtual void SetNotFullFill() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Progress is reported as whole numbers, so the text can step through quest values while the
    // bar itself moves as a float.
    virtual void PlayFill(std::int32_t from, std::int32_t to, std::int32_t total, std::function<void(int)> onProgress,
                          std::function<void()> onCompleted) = 0;
    virtual void PlayGlow() = 0;
    virtual void ShowWarning(const std::string& message) = 0;
    // Unlike Hide, this takes time and reports its end through the callback; work that needs the
    // panel gone belongs in there, not after the call.
    virtual void PlayHide(std::function<void()> onCompleted) = 0;
};

class QuestProgressPanelView : public Engine::MonoBehaviour, public IQuestProgressPanelView {
public:
    // A constant shared by all panels, whereas _fillDuration below is a member and can be tuned
    // for each panel.
    static constexpr float HideDuration = 0.2F;

    Engine::Ref<Engine::Image> _iconImage;
    Engine::Ref<Engine::Text> _titleText;
    Engine::Ref<Engine::Text> _descriptionText;
    Engine::Ref<Engine::Text> _fillText;
    Engine::Ref<Engine::Image> _fillImage;
    std::shared_ptr<Engine::Sprite> _notFullFillSprite;
    std::shared_ptr<Engine::Sprite> _fullFillSprite;
    Engine::Ref<Engine::CanvasGroup> _glowCanvasGroup;
    // The panel's content, scaled out by the hide.
    Engine::Ref<Engine::Transform> _container;
    float _fillDuration = 1.5F;
    Engine::Event<void()> _onPlayFullFill;
    Engine::Event<void()> _onFillProgress;

    float FillAmount() const override;
    Engine::Event<void()>& OnClicked() override { return _onClicked; }
    // The panel's tap.
    void HandleClick() { _onClicked.Invoke(); }
    void SetIcon(std::shared_ptr<Engine::Sprite> icon) override;
    void SetTitle(const std::string& text) override;
    void SetDescription(const std::string& text) override;
    void SetFillText(const std::string& text) override;
    void SetFillAmount(float amount) override;
    void SetFullFill() override;
    void SetNotFullFill() override;
    void Show() override;
    void Hide() override;
    void PlayFill(std::int32_t from, std::int32_t to, std::int32_t total, std::function<void(int)> onProgress,
                  std::function<void()> onCompleted) override;
    void PlayGlow() override;
    void ShowWarning(const std::string& message) override;
    void PlayHide(std::function<void()> onCompleted) override;

protected:
    void OnDestroy() override;

private:
    void StopGlow();
    // The glow follows values sent by a shared controller instead of a tween owned by the panel,
    // unlike the fill and the hide. The handler must be off the controller before the panel is
    // destroyed.
    void OnGlow(Shell::GlobalAnimationController* sender, float oldValue, float newValue);
    // The hide leaves _container scaled out, so the scale has to be restored or a panel shown
    // again would stay shrunk.
    void ResetScale();

    Engine::Event<void()> _onClicked;
    // Kept as a member so that code other than the PlayFill call that started it can still reach a
    // running fill.
    std::shared_ptr<Engine::Sequence> _fillSequence;
    std::shared_ptr<Engine::Tween> _hideTween;
    bool _glowing = false;
};

class QuestProgressPanelPresenter : public Engine::MonoBehaviour {
public:
    // Keys for looking up localized text, not text to display; they must match the entries in the
    // text table.
    static constexpr const char* CompletedKey = "ID_DAILY_QUEST_PROGRESS_COMPLETED";
    static constexpr const char* ChestLockedKey = "ID_DAILY_QUEST_LOCKED_TXT";

    // State and the two flags below are independent public fields. Nothing in the type ties them
    // together, so code that changes one has to keep the others consistent.
    QuestProgressPanelState State = QuestProgressPanelState::Idle;
    bool IsShown = false;
    bool CanClaimRewards = false;
    // {0} the shown value, {1} the total.
    std::string _fillTextFormat = "{0}/{1}";

    // Takes references but keeps plain pointers without ownership, so the model and the view must
    // outlive the presenter.
    void Initialize(IQuestProgressPanelModel& model, IQuestProgressPanelView& view);
    void SetData(ProgressPtr data, RewardList rewards);
    void Show();
    void ShowFill();
    void Hide();
    void Deactivate();
    void ClaimRewards();

    IQuestProgressPanelModel* Model() const { return _model; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void CheckFullFill();
    // Has the shape of the int callback that PlayFill expects.
    void OnProgress(int value);
    // Only the shown value is passed, so the total has to come from the model, which must already
    // have its data. With the default format, value 3 of total 5 reads "3/5".
    std::string FillText(int value) const;
    // The lists are taken by value because a task may still be running after the caller's own
    // lists are gone. PlayCurrencies returns no task and can take references.
    Engine::Task<> PlayRewards(RewardList cards, RewardList currencies);
    void PlayCurrencies(const RewardList& currencies, const Engine::Vector3& position);

    IQuestProgressPanelModel* _model = nullptr;
    IQuestProgressPanelView* _view = nullptr;
};

class IQuestProgressWindowModel {
public:
    virtual ~IQuestProgressWindowModel() = default;
    virtual void PushData(ProgressPtr data, RewardList rewards) = 0;
    // Returns the live list, not a copy, so the caller can remove entries from it. A PushData
    // during a loop over it may reallocate the vector and invalidate iterators and references.
    virtual std::vector<ProgressPtr>& GetData() = 0;
    virtual RewardList GetRewards(const ProgressPtr& data) const = 0;
};

class QuestProgressWindowModel : public Engine::MonoBehaviour, public IQuestProgressWindowModel {
public:
    void PushData(ProgressPtr data, RewardList rewards) override;
    std::vector<ProgressPtr>& GetData() override { return _data; }
    RewardList GetRewards(const ProgressPtr& data) const override;

private:
    std::vector<ProgressPtr> _data;
    // Keyed by pointer identity, not by quest: two pointers to separate but equal data are two
    // keys. Erasing an entry from _data leaves its rewards here, and the key keeps the progress
    // data alive.
    std::map<ProgressPtr, RewardList> _rewards;
};

// The lights and circles that carry a batch from its panels to the window's target, and the burst there.
class QuestProgressFlyAnimation : public Engine::MonoBehaviour {
public:
    float _lightScaleYTo = 0.2F;
    float _lightScaleYDuration = 0.2F;
    // Fading to 0 leaves the lights transparent, so they need their starting look back before the
    // next batch flies.
    float _lightFadeTo = 0.0F;
    float _lightFadeToDuration = 0.2F;
    // Each leg has its own duration and ease per axis, which bends the path. With the defaults,
    // halfway through the first leg a linear X has covered 50% of its way and a quadratic Y 25%.
    float _circleMove1XDuration = 0.4F;
    Engine::Ease _circleMove1XEase = Engine::Ease::Linear;
    float _circleMove1YDuration = 0.4F;
    Engine::Ease _circleMove1YEase = Engine::Ease::InQuad;
    float _circleMove2XDuration = 0.2F;
    Engine::Ease _circleMove2XEase = Engine::Ease::Linear;
    float _circleMove2YDuration = 0.2F;
    Engine::Ease _circleMove2YEase = Engine::Ease::InQuad;
    float _bigCircleScaleTo = 4.0F;
    float _bigCircleScaleDuration = 0.2F;
    // Separate lists whose lengths nothing here keeps equal. A batch is sized by the window
    // presenter's _maxCount, so raising that calls for enough lights, circles and targets as well.
    std::vector<Engine::Ref<Engine::Image>> _lights;
    std::vector<Engine::Ref<Engine::Image>> _circles;
    std::vector<Engine::Ref<Engine::Transform>> _circleTargets;
    Engine::Ref<Engine::Transform> _circleTarget;
    Engine::Ref<Engine::Image> _bigCircle;
    Engine::Event<void()> _onFlyStarted;

    std::shared_ptr<Engine::Sequence> PlayAnimation(const std::vector<Engine::Vector3>& positions);

private:
    void PrepareAnimation(const std::vector<Engine::Vector3>& positions);
};

class IQuestProgressWindowView {
public:
    virtual ~IQuestProgressWindowView() = default;
    virtual Engine::Event<void()>& OnShown() = 0;
    virtual Engine::Event<void()>& OnHided() = 0;
    virtual Engine::Event<void()>& OnCloseButtonClicked() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void HideImmediately() = 0;
    // The returned pointer carries no ownership; the window presenter holds its panels as Ref.
    virtual QuestProgressPanelPresenter* AddPanel() = 0;
    // Positions are passed by value so that they stay valid for as long as the flight task runs.
    virtual Engine::Task<> PlayFly(std::vector<Engine::Vector3> positions) = 0;
    virtual Engine::Task<> ShowContainer() = 0;
};

class QuestProgressWindowView : public Engine::MonoBehaviour,
                                public IQuestProgressWindowView,
                                public Shell::IWaitingWindow,
                                public Shell::IRegisteringWindow {
public:
    static constexpr float FadeDuration = 0.3F;

    using PanelFactory = std::function<QuestProgressPanelPresenter*(Engine::Transform& holder)>;

    Engine::Ref<Engine::CanvasGroup> _window;
    Engine::Ref<Engine::CanvasGroup> _container;
    // Empty until assigned, and calling an empty std::function throws, so it must be set before
    // the first AddPanel.
    PanelFactory _panelTemplate;
    Engine::Ref<Engine::Transform> _panelsHolder;
    Engine::Event<void()> OnPanelsAppeared;

    Engine::Event<void()>& OnShown() override { return _onShown; }
    Engine::Event<void()>& OnHided() override { return _onHided; }
    Engine::Event<void()>& OnCloseButtonClicked() override { return _onCloseButtonClicked; }
    // Goes through TryShow and not straight to ShowWindow, so the window may have to wait its
    // turn. Code that needs it open should listen to OnShown.
    void Show() override { TryShow(); }
    void Hide() override;
    void HideImmediately() override;
    QuestProgressPanelPresenter* AddPanel() override;
    Engine::Task<> PlayFly(std::vector<Engine::Vector3> positions) override;
    Engine::Task<> ShowContainer() override;

    Shell::Priority Priority() const override { return Shell::Priority::QuestProgressWindow; }
    bool Opened() const override { return _opened; }
    // Changes the flag only; it neither shows nor hides anything.
    void Opened(bool value) override { _opened = value; }
    void TryShow() override;
    void ShowWindow() override;
    bool CanBeHided() const override { return true; }
    // Raises the same event as the close button instead of hiding directly, so both routes end in
    // the presenter's close handling. Without a subscriber it does nothing.
    void HideWindow() override { _onCloseButtonClicked.Invoke(); }
    // The close button.
    void HandleCloseButton() { _onCloseButtonClicked.Invoke(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Closed();

    Engine::Event<void()> _onShown;
    Engine::Event<void()> _onHided;
    Engine::Event<void()> _onCloseButtonClicked;
    bool _opened = false;
    QuestProgressFlyAnimation* _flyAnimation = nullptr;
    std::shared_ptr<Engine::Sequence> _showSequence;
};

class QuestProgressWindowPresenter : public Engine::MonoBehaviour, public MainMenu::IQuestProgressPresenter {
public:
    static QuestProgressWindowPresenter* Instance() { return _instance->Get(); }

    // Upper limit for one batch: with 3, seven changed quests are shown as 3, 3 and 1.
    int _maxCount = 3;
    float _showTime = 1.5F;

    void Initialize(IQuestProgressWindowModel& model, IQuestProgressWindowView& view);
    void PushData(const MainMenu::QuestProgressData& data) override;
    // Unlike the overload above, this one shares ownership of the data and brings the rewards
    // along, in the form the window model stores.
    void PushData(ProgressPtr data, RewardList rewards);
    void ShowView() override;

    // Both accessors return the live vectors, so copy them if they are needed after the panels may
    // have changed.
    const std::vector<Engine::Ref<QuestProgressPanelPresenter>>& Panels() const { return _panels; }
    const std::vector<Engine::Ref<QuestProgressPanelPresenter>>& CurrentPanels() const { return _currentPanels; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // One method for both directions, with _subscribed recording the current one. Subscribing
    // twice would run each handler twice for a single event.
    void Subscribe(bool subscribe);
    void OnShown();
    void OnHided();
    void OnCloseButtonClicked();
    void StartBatch(int batchSize);
    Engine::Task<> ShowPanels(int batchSize);
    void HidePanels();

    // Held per world, so presenters in different worlds don't replace each other; inline lets the
    // header define it without duplicates at link time.
    static inline Engine::PerWorld<Engine::Ref<QuestProgressWindowPresenter>> _instance;
    IQuestProgressWindowModel* _model = nullptr;
    IQuestProgressWindowView* _view = nullptr;
    bool _subscribed = false;
    std::vector<Engine::Ref<QuestProgressPanelPresenter>> _panels;
    std::vector<Engine::Ref<QuestProgressPanelPresenter>> _currentPanels;
    std::size_t _step = 0;
    // Keeps the running batch reachable after StartBatch returns, since a close or the destruction
    // of the window can come while ShowPanels is still suspended.
    Engine::TaskHandle _batch;
};

} // namespace VT::MainMenuClasses::QuestProgressWindowClasses

namespace VT::MainMenu {

// The window, closed, under the menu's canvas; its presenter fills the daily quest manager's slot.
MainMenuClasses::QuestProgressWindowClasses::QuestProgressWindowPresenter&
AddQuestProgressWindow(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu
