#pragma once

// The player's progress on the ladder: trophy-road rewards coming within reach and claimed ("trophy_road"),
// and moves between leagues and their stages ("level_change" of type "league"). Both are kept across scene
// loads.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

#include <cstdint>

namespace VT {
class ServiceManager;
}
namespace VT::DataContainers::TrophyRoad {
class TrophyRoadRewardData;
}
namespace VT::Services {
class TrophyRoadService;
}
namespace VT::MainMenu {
class LeaguePromotionModel;
}

namespace VT::AnalyticsClasses {

class TrophyRoadAnalyticObserver : public Engine::MonoBehaviour {
public:
    // Writes each report to the log as well (an error line, so that it shows in release logs).
    bool _writeLogs = false;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    using Reward = DataContainers::TrophyRoad::TrophyRoadRewardData;

    Engine::Task<> BindEvents();
    void UnbindEvents();
    void OnUnlockedRewardHandler(const Reward& reward) { LogEvent(true, reward); }
    void AcquiredRewardHandler(const Reward& reward) { LogEvent(false, reward); }
    void LogEvent(bool unlock, const Reward& reward) const;

    // The service lives while its registry does.
    Engine::Ref<ServiceManager> _registry;
    Services::TrophyRoadService* _service = nullptr;
};

class LeagueAnalyticObserver : public Engine::MonoBehaviour {
protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    using Model = MainMenu::LeaguePromotionModel;

    Engine::Task<> BindEvents();
    void LeaguePromotionModelChanged(Model* sender, Model* oldModel, Model* newModel);
    void LeaguePromoted(bool up) { LogEvent(up); }
    void LeagueStageChanged(std::int32_t oldStage, std::int32_t newStage) { LogEvent(oldStage < newStage); }
    // The league and stage are read from the profile after the change.
    static void LogEvent(bool up);

    bool _bound = false;
    Engine::Ref<Model> _model;
};

} // namespace VT::AnalyticsClasses
