#pragma once

// The menu pop-up that presents the day's quests once they were fetched and one of them is new to the player:
// every current quest as a row in display order, flying in from the last to the first, with the claim and the
// re-roll the quests window offers. It opens through the menu's waiting-windows queue.

#include "data/meta/DailyQuestServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "menu/quests/DailyQuestManager.h"
#include "menu/quests/items/QuestRowActions.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/WaitingWindowsManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class PointerEventData;
class RectTransform;
class Sequence;
class Transform;
class Tween;
} // namespace Engine

namespace VT {
class IServerTimeInformer;
class ProfileModel;
namespace Models {
class ChestModel;
class DailyQuestModel;
class DailyQuestRewardModel;
} // namespace Models
namespace MainMenuClasses::Model::DailyQuestsWindowClasses {
class QuestChestModel;
}
class ScrollRectEx;
} // namespace VT

namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses {

class IGlowable;
class QuestCompletedAnimator;
class QuestItem;
class QuestTipHighlightPresenter;

class QuestReceivingWindow : public Engine::MonoBehaviour,
                             public Shell::IWaitingWindow,
                             public Shell::IRegisteringWindow,
                             public MainMenu::IQuestReceivingWindow {
public:
    using RewardList = std::vector<std::shared_ptr<Models::DailyQuestRewardModel>>;
    // Makes a quest row as the last child of the holder.
    using ItemFactory = std::function<QuestItem*(Engine::Transform& parent)>;

    static constexpr float SpawnStep = 0.06F;
    static constexpr float FadeDuration = 0.3F;
    // The rows are laid out by the scene; the content is sized by their count.
    static constexpr float ItemHeight = 300.0F;

    static QuestReceivingWindow* Instance() { return _instance->Get(); }

    Engine::Ref<Engine::CanvasGroup> _window;
    Engine::Ref<Engine::Button> _backgroundButton;
    ItemFactory _itemTemplate;
    Engine::Ref<Engine::Transform> _itemHolder;
    Engine::Ref<ScrollRectEx> _scrollRect;
    Engine::Ref<Engine::RectTransform> _contentPanel;
    float _animationTimeScale = 0.5F;
    int _howMuchQuestsFitInWindow = 3;
    // The overshoot of the rows' back-out fly-in.
    float _spawnBackOvershoot = 1.70158F;

    // The quest description pop-up a long press on a row's icon opens, and the blocker that closes it.
    Engine::Ref<Engine::CanvasGroup> _descriptionPopup;
    Engine::Ref<Engine::GameObject> _descriptionPopupBlock;
    static constexpr float DescriptionPopupAlpha = 0.9F;
    static constexpr float DescriptionPopupFade = 0.5F;

    // The server clock of the re-roll; none: the running one.
    std::function<IServerTimeInformer*()> _serverClock;

    Shell::Priority Priority() const override { return Shell::Priority::QuestReceivingWindow; }
    bool Opened() const override { return _opened; }
    void Opened(bool value) override { _opened = value; }
    void TryShow() override;
    void SetType(std::optional<DataContainers::DailyQuestType> type) override { _type = type; }
    void ShowWindow() override;
    bool CanBeHided() const override { return true; }
    void HideWindow() override;
    // The background's tap.
    void Clicked() { HideWindow(); }
    // The title animation has ended.
    void PlayQuestsAppear() { _titleAnimationIsOver = true; }
    // The hide animation has ended.
    void OnHide();

    // A chest that is not unlocked.
    bool CanClaimRewards() const;
    bool TakingRewards() const { return _takingRewards; }
    const std::vector<Engine::Ref<QuestItem>>& Items() const { return _items; }

    // A row's claim and re-roll.
    void TryTakeRewards(QuestItem* item);
    void Retake(QuestItem* item);
    void IconClicked(QuestItem* item, Engine::Vector2 objectPosition);
    void HideDescriptionPopup();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void CreateItem(const std::shared_ptr<Models::DailyQuestModel>& quest);
    void RemoveItem(QuestItem& item);
    void Clear();
    void SetItemsInteractable(bool value);
    // Where the rows fly in from.
    Engine::Vector2 SpawnVelocity() const;
    void OnChest(Models::ChestModel* chest);
    Engine::Task<> Appear();
    void OnStopAnimation();
    // Back under the window, hidden: the pop-up outlives the row it sat in.
    void ReturnDescriptionPopup();
    void OnScrollBeginDrag(Engine::PointerEventData& eventData);
    void OnScrollDrag(Engine::PointerEventData& eventData);

    static inline Engine::PerWorld<Engine::Ref<QuestReceivingWindow>> _instance;
    bool _opened = false;
    std::optional<DataContainers::DailyQuestType> _type;
    Engine::Ref<Model::DailyQuestsWindowClasses::QuestChestModel> _questChestModel;
    Engine::Ref<QuestCompletedAnimator> _glowAnimator;
    Engine::Ref<QuestTipHighlightPresenter> _questTipHighlightPresenter;
    std::vector<Engine::Ref<QuestItem>> _items;
    Engine::TaskHandle _appear;
    bool _titleAnimationIsOver = false;
    bool _takingRewards = false;
    std::shared_ptr<Engine::Sequence> _animation;
    std::shared_ptr<Engine::Tween> _popupFade;
    bool _followsScroll = false;
    // Its re-roll sends no retaken flag first.
    QuestRowReroll _reroll{*this,
                           {false, [this](bool value) { SetItemsInteractable(value); },
                            [this] { return _serverClock ? _serverClock() : nullptr; }}};
};

} // namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses

namespace VT::MainMenu {

// The window, closed, under the menu's canvas, with its own quest chest model; it fills the daily quest
// manager's slot and shares the quests window's re-roll dialog when that window is there.
MainMenuClasses::View::DailyQuestsWindowClasses::QuestReceivingWindow&
AddQuestReceivingWindow(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu
