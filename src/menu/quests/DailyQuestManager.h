#pragma once

// The menu's keeper of the daily quest day: runs the checks that refresh the quests, the quest chest and the
// daily gifts when the menu starts and at every server midnight, counts a daily gift's acquiring time down
// and completes it, and hands quest progress to the quest progress window.

#include "core/util/DateTime.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/profile/DailyQuestData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "menu/quests/ReplacedProfile.h"
#include "menu/shell/ServicesOrderController.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Sprite;
} // namespace Engine

namespace VT {
class IServerTimeInformer;
class ProfileModel;
namespace Models {
class DailyQuestGiftModel;
class DailyQuestModel;
class DailyQuestRewardModel;
} // namespace Models
} // namespace VT

namespace VT::MainMenu {

// One step of quest progress as the quest progress window shows it.
struct QuestProgressData {
    std::string GUID;
    std::string Name;
    std::string Description;
    std::shared_ptr<Engine::Sprite> Icon;
    std::int32_t From = 0;
    std::int32_t To = 0;
    std::int32_t Total = 0;
    std::vector<std::shared_ptr<Models::DailyQuestRewardModel>> Rewards;
};

// The quest progress window's presenter, the quest receiving window and the daily quests window as the
// manager uses them; their windows fill the slots when they are built.
class IQuestProgressPresenter {
public:
    virtual ~IQuestProgressPresenter() = default;
    virtual void PushData(const QuestProgressData& data) = 0;
    virtual void ShowView() = 0;
};
class IQuestReceivingWindow {
public:
    virtual ~IQuestReceivingWindow() = default;
    // None: every quest type.
    virtual void SetType(std::optional<DataContainers::DailyQuestType> type) = 0;
    virtual void TryShow() = 0;
};
class IDailyQuestsWindow {
public:
    virtual ~IDailyQuestsWindow() = default;
    virtual bool Opened() const = 0;
};
struct QuestWindowInstances {
    static inline Shell::MenuServiceSlot<IQuestProgressPresenter> ProgressPresenter;
    static inline Shell::MenuServiceSlot<IQuestReceivingWindow> ReceivingWindow;
    static inline Shell::MenuServiceSlot<IDailyQuestsWindow> QuestsWindow;
};

class DailyQuestManager : public Engine::MonoBehaviour, public Shell::IDailyQuestManager {
public:
    static DailyQuestManager* Instance() { return _instance->Get(); }

    // The server clock the day and the countdowns are read from.
    std::function<IServerTimeInformer*()> _serverClock;

    Engine::Event<void(const DataContainers::DailyQuestData& quest)> OnQuestOutdated;
    Engine::Event<void(TimeSpan remained)> GiftRemainedTimeChanged;

    std::shared_ptr<Models::DailyQuestGiftModel> AcquiringGift() const { return _acquiringGift; }
    TimeSpan RemainedTime() const { return _remainedTime; }
    const std::optional<DateTime>& LastTomorrowTime() const { return _lastTomorrowTime; }
    bool Checking() const { return _check.IsRunning(); }

    void CheckAll();
    void CheckProgress() override;
    void OnQuestProgressChanged(const std::string& questGuid, std::int32_t oldProgress, std::int32_t newProgress);
    void ShowQuestProgress(const Models::DailyQuestModel& quest, std::int32_t oldProgress, std::int32_t newProgress);
    void OnTutorialQuestCompleted(std::shared_ptr<Models::DailyQuestModel> quest);
    void RestartAllTimers();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    IServerTimeInformer* Clock() const;
    Engine::Task<> StartUp();
    Engine::Task<> CheckRoutine();
    Engine::Task<> DayTimer();
    Engine::Task<> AcquiringCountdown(std::shared_ptr<Models::DailyQuestGiftModel> gift);
    void RestartDayTimer();
    void RestartAcquiring(std::shared_ptr<Models::DailyQuestGiftModel> gift);
    void QuestListUpdated();
    void GiftListUpdated();
    void OnGiftAdded(std::shared_ptr<Models::DailyQuestGiftModel> gift);
    void OnGiftRemoved(std::shared_ptr<Models::DailyQuestGiftModel> gift);
    void OnTeamBattleUnlocked(bool oldValue, bool newValue);
    // The gift and team-battle subscriptions follow the holder's current profile.
    void FollowProfile(std::shared_ptr<ProfileModel> profile);
    void ForwardProgress(const std::string& questGuid, std::int32_t oldProgress, std::int32_t newProgress);

    static inline Engine::PerWorld<Engine::Ref<DailyQuestManager>> _instance;

    bool _duplicate = false;
    std::shared_ptr<ProfileModel> _profile;
    ReplacedProfileFollow _replaced;
    std::shared_ptr<Models::DailyQuestGiftModel> _acquiringGift;
    TimeSpan _remainedTime;
    std::optional<DateTime> _lastTomorrowTime;
    Engine::TaskHandle _dayTimer;
    Engine::TaskHandle _acquiring;
    Engine::TaskHandle _check;
    // One state handler per gift.
    struct GiftWatcher {
        DailyQuestManager* Manager = nullptr;
        std::shared_ptr<Models::DailyQuestGiftModel> Gift;
        void OnState(DataContainers::GiftState oldState, DataContainers::GiftState newState);
    };
    std::map<std::shared_ptr<Models::DailyQuestGiftModel>, std::unique_ptr<GiftWatcher>> _giftCallbacks;
    IServerTimeInformer* _subscribedClock = nullptr;
    bool _subscribedTriggers = false;
};

// The manager on the menu canvas; it fills the start-up order's slot.
DailyQuestManager& AddDailyQuestManager(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu
