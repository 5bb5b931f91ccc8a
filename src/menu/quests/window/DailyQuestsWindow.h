#pragma once

// The menu window of the daily quests: the rows of the current quests in the list's order, the standard
// section kept at three rows by the timer row and two placeholders, the claim of a completed quest with its
// reward playback, and the re-roll of an open standard quest. Every change goes through a profile operation.

#include "core/observables/ReadOnlyObservable.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "menu/quests/items/QuestRowActions.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/home/MenuUnits.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class PointerEventData;
class Transform;
} // namespace Engine

namespace VT {
class IServerTimeInformer;
class ScrollRectEx;
namespace MainMenuClasses::View::DailyQuestsWindowClasses {
class DailyGiftView;
class GiftTimerItem;
class IGlowable;
class QuestChestView;
class QuestCompletedAnimator;
class QuestItem;
class QuestPlaceholder;
class QuestTimerItem;
class QuestTipHighlightPresenter;
} // namespace MainMenuClasses::View::DailyQuestsWindowClasses
class ProfileModel;
namespace DataContainers {
class DailyQuestData;
}
namespace Models {
class ChestModel;
class DailyQuestModel;
class DailyQuestGiftModel;
class DailyQuestRewardModel;
} // namespace Models
namespace MainMenuClasses::Model::DailyQuestsWindowClasses {
class DailyGiftModelOLD;
class QuestChestModel;
} // namespace MainMenuClasses::Model::DailyQuestsWindowClasses
namespace Shell {
class IWindowAnimator;
}
} // namespace VT

namespace VT::MainMenu {

class DailyQuestsWindow : public Engine::MonoBehaviour,
                          public Shell::IRegisteringWindow,
                          public Shell::IDailyQuestWindowView {
public:
    using RewardList = std::vector<std::shared_ptr<Models::DailyQuestRewardModel>>;
    using QuestItem = MainMenuClasses::View::DailyQuestsWindowClasses::QuestItem;
    using ItemFactory = std::function<QuestItem*(Engine::Transform& parent)>;

    static constexpr const char* ChestLockedKey = "ID_DAILY_QUEST_LOCKED_TXT";
    static constexpr const char* NoGemsKey = "UI_SHOP_NOTIFY_TXT_NOGEMS_COUNT";

    static DailyQuestsWindow* Instance() { return _instance->Get(); }

    Engine::Event<void()> OnClosed;
    float SpawnPeriod = 0.05F;
    Engine::Ref<Engine::Transform> _itemHolder;
    Engine::Ref<Engine::Transform> _poolHolder;
    // Makes a quest row as the last child of the holder.
    ItemFactory _itemTemplate;
    Engine::Ref<MainMenuClasses::View::DailyQuestsWindowClasses::QuestCompletedAnimator> _questCompletedAnimator;
    // The list of rows; a drag of it closes an open tip bubble.
    Engine::Ref<ScrollRectEx> _questsScroll;
    Engine::Ref<MainMenuClasses::View::DailyQuestsWindowClasses::QuestTimerItem> _timerItem;
    Engine::Ref<MainMenuClasses::View::DailyQuestsWindowClasses::QuestPlaceholder> _placeholder2;
    Engine::Ref<MainMenuClasses::View::DailyQuestsWindowClasses::QuestPlaceholder> _placeholder3;
    Engine::Ref<MainMenuClasses::Model::DailyQuestsWindowClasses::QuestChestModel> _questChestModel;
    Engine::Ref<MainMenuClasses::View::DailyQuestsWindowClasses::QuestChestView> _questChestView;
    // The gift button and the row of gift slots, filled in turn.
    Engine::Ref<MainMenuClasses::Model::DailyQuestsWindowClasses::DailyGiftModelOLD> _giftButton;
    std::vector<Engine::Ref<MainMenuClasses::Model::DailyQuestsWindowClasses::DailyGiftModelOLD>> _gifts;
    Engine::Ref<MainMenuClasses::View::DailyQuestsWindowClasses::GiftTimerItem> _giftTimerItem;
    Engine::Ref<MainMenuClasses::View::DailyQuestsWindowClasses::DailyGiftView> _giftButtonView;

    // The server clock of the re-roll; none: the running one.
    std::function<IServerTimeInformer*()> _serverClock;

    Engine::Event<void()>& OnOpened() override { return _onOpened; }
    void Open() override;
    // The show animation has ended.
    void OnOpen();
    bool CanBeHided() const override { return true; }
    void HideWindow() override;
    // The hide animation has ended.
    void OnClose();

    bool Opened() const { return _opened.Value(); }
    ReadOnlyObservable<bool>& OpenedObservation() { return _opened; }
    // No reward can be claimed while the quest chest stands unlocked, nor without a quest chest.
    bool CanClaimRewards() const;
    bool IsRewardClaiming() const { return _isRewardClaiming; }
    const std::string& ChestLockedText() const { return _chestLockedText; }
    const std::vector<Engine::Ref<QuestItem>>& Items() const { return _items; }

    void ClaimReward(const std::string& questGuid);
    void TakeReward(QuestItem* row);
    void Retake(QuestItem* row);
    // The quest timer ran out.
    void CheckTimers();
    void UpdateCanClaimRewards(Models::ChestModel* chest);
    // The slot that holds the gift, or none.
    MainMenuClasses::Model::DailyQuestsWindowClasses::DailyGiftModelOLD*
    GetGiftByData(const std::shared_ptr<Models::DailyQuestGiftModel>& gift) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CreateQuestItems(const std::vector<std::shared_ptr<Models::DailyQuestModel>>& quests);
    QuestItem* CreateItem(const std::shared_ptr<Models::DailyQuestModel>& quest);
    void RemoveItem(QuestItem& row);
    void Forget(QuestItem& row);
    // The timer row and the placeholders that are there.
    std::vector<Engine::MonoBehaviour*> SectionRows() const;
    void OnPlayGlowAnimation(MainMenuClasses::View::DailyQuestsWindowClasses::IGlowable* glowable);
    void OnStopGlowAnimation(MainMenuClasses::View::DailyQuestsWindowClasses::IGlowable* glowable);
    Engine::Task<> FollowTimerOnceThere();
    void CreateGiftItems(const std::vector<std::shared_ptr<Models::DailyQuestGiftModel>>& gifts);
    void CreateGift(const std::shared_ptr<Models::DailyQuestGiftModel>& gift);
    void OnGiftAdded(std::shared_ptr<Models::DailyQuestGiftModel> gift);
    void CheckGiftTimer();
    void RemoveGift(MainMenuClasses::Model::DailyQuestsWindowClasses::DailyGiftModelOLD& slot);
    void OnGiftClaimStarted(std::shared_ptr<Models::DailyQuestGiftModel> gift);
    void OnGiftClaimed(std::shared_ptr<Models::DailyQuestGiftModel> gift);
    Engine::Task<> ProcessGiftClaiming(std::shared_ptr<Models::DailyQuestGiftModel> gift);
    void FakeChestProgress();
    void Clear();
    void CheckQuestTimer();
    void CheckPlaceholders(float delay);
    void SortChildren();
    void SetItemsInteractable(bool value);
    void OnQuestAdded(std::shared_ptr<Models::DailyQuestModel> quest);
    Engine::Task<> AddWhenFree(std::shared_ptr<Models::DailyQuestModel> quest);
    void QuestOutdatedHandler(const DataContainers::DailyQuestData& quest);
    void OnChest(Models::ChestModel* chest) { UpdateCanClaimRewards(chest); }
    void OnLanguageChange();
    void QuestScrollDragHandler(Engine::PointerEventData& eventData);
    void UpdateChestLockedText();
    void ShowCannotTakeRewardsWarning();
    void ClaimEnded(QuestItem* row);
    void Follow(bool follow);
    static std::shared_ptr<ProfileModel> Profile();

    static inline Engine::PerWorld<Engine::Ref<DailyQuestsWindow>> _instance;
    Engine::Event<void()> _onOpened;
    ObservedProperty<bool> _opened{false};
    Shell::IWindowAnimator* _animator = nullptr;
    Engine::Ref<MainMenuClasses::View::DailyQuestsWindowClasses::QuestTipHighlightPresenter>
        _questTipHighlightPresenter;
    std::vector<Engine::Ref<QuestItem>> _items;
    bool _isRewardClaiming = false;
    std::string _chestLockedText;
    std::shared_ptr<ProfileModel> _followed;
    std::size_t _giftIndex = 0;
    MainMenuClasses::View::DailyQuestsWindowClasses::QuestRowReroll _reroll{
        *this,
        {true, [this](bool value) { SetItemsInteractable(value); },
         [this] { return _serverClock ? _serverClock() : nullptr; }}};
};

// The window, closed, under the menu's canvas, with its rows, the day countdown, the re-roll dialog, the quest
// chest model and its processor.
DailyQuestsWindow& AddDailyQuestsWindow(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu
