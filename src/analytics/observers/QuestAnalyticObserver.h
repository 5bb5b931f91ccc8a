#pragma once

// Reports the life of the player's daily quests as "quest" events: received, progress, completed, and ended
// (reward taken or replaced). Progress and completions are gathered and sent in one batch when a transition
// to the main menu or to a remote battle starts, or when the observer goes; quests whose data asks for it are
// reported at once.

#include "app/ApplicationStage.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace VT {
class ApplicationStageController;
class ApplicationStageControllerSingleton;
class ProfileModel;
template <class T> class Singleton;
namespace Models {
class DailyQuestModel;
}
} // namespace VT

namespace VT::AnalyticsClasses {

class QuestAnalyticObserver : public Engine::MonoBehaviour {
public:
    struct ChangedQuestData {
        std::int32_t Progress = 0;
        std::int32_t Goal = 0;
        bool ForceSend = false;
    };

protected:
    void Start() override;
    void OnDestroy() override;

private:
    using Quest = std::shared_ptr<Models::DailyQuestModel>;
    // Walked in the order the entries were made; a new report of an id replaces its entry in place.
    using Reports = std::vector<std::pair<std::int32_t, ChangedQuestData>>;

    // The handlers registered on one quest's observables.
    struct QuestWatcher {
        QuestAnalyticObserver* Observer = nullptr;
        Quest Model;
        void OnCompleted(bool oldValue, bool newValue) { Observer->OnQuestCompletedChanged(Model, oldValue, newValue); }
        void OnProgress(std::int32_t oldValue, std::int32_t newValue) {
            Observer->DailyQuestProgressChanged(Model, oldValue, newValue);
        }
    };

    Engine::Task<> BindEvents();
    void OnQuestAddedLater(Quest quest) { OnQuestAdded(quest, false); }
    void OnQuestAdded(const Quest& quest, bool firstRun);
    void OnQuestRemoved(Quest quest);
    void OnQuestCompletedChanged(const Quest& quest, bool oldValue, bool newValue);
    void DailyQuestProgressChanged(const Quest& quest, std::int32_t oldValue, std::int32_t newValue);
    void ApplicationInstanceHandler(Singleton<ApplicationStageControllerSingleton>* sender,
                                    ApplicationStageControllerSingleton* oldHolder,
                                    ApplicationStageControllerSingleton* newHolder);
    void OnTransitionStateChanged(ApplicationStageController* controller,
                                  std::shared_ptr<const ApplicationStageTransitionState> oldState,
                                  std::shared_ptr<const ApplicationStageTransitionState> newState);
    void SendEvents();
    static void LogEvent(std::int32_t questId, const char* action, std::int32_t goal, std::int32_t progress);
    static bool Contains(const Reports& reports, std::int32_t questId);
    static void Put(Reports& reports, std::int32_t questId, ChangedQuestData data);

    Reports _completedQuests;
    Reports _changedQuests;
    std::map<Quest, std::unique_ptr<QuestWatcher>> _callbacks;
    std::shared_ptr<ProfileModel> _profile;
    bool _bound = false;
    Engine::Ref<ApplicationStageController> _controller;
};

} // namespace VT::AnalyticsClasses
