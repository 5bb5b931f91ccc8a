/*
 * Reports ladder progress to the analytics hub through two independent observers. The trophy-road
 * one waits for the hub and the services, then listens to a single service for as long as the
 * registry lives. The league one waits for the hub alone and follows a model instance that can be
 * replaced, moving its handlers from the old model to the new one. Both look the hub up again for
 * every report and drop the report if it is gone.
 */
#include "analytics/observers/LadderAnalyticObservers.h"

#include "app/AnalyticsHub.h"
#include "backend/client/ServiceManager.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/util/KLogger.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/meta/TrophyRoadServerData.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/WaitUntil.h"
#include "menu/league/leagues/LeaguePromotionModel.h"
#include "profile/model/LeagueModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/services/TrophyRoadService.h"

#include <string>

namespace VT::AnalyticsClasses {

// ---- the trophy road ----

void TrophyRoadAnalyticObserver::Awake() {
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(gameObject());
}

void TrophyRoadAnalyticObserver::Start() {
    StartCoroutine(BindEvents());
}

Engine::Task<> TrophyRoadAnalyticObserver::BindEvents() {
    Engine::WaitUntil hub([] { return AnalyticsHub::Instance() != nullptr; });
    co_await hub;
    Engine::WaitUntil services([] { return ServiceManager::IsReady(); });
    co_await services;
    Services::TrophyRoadService* service = ServiceManager::GetService<Services::TrophyRoadService>().Get();
    if (!service) {
        // Leaves _service null, which UnbindEvents takes as nothing to undo.
        co_return;
    }
    // The registry is kept next to the raw service pointer because it is the only way to tell
    // later whether that pointer may still be used.
    _registry = ServiceManager::Instance();
    _service = service;
    service->OnAcquiredReward += {this, &TrophyRoadAnalyticObserver::AcquiredRewardHandler};
    service->OnUnlockedReward += {this, &TrophyRoadAnalyticObserver::OnUnlockedRewardHandler};
}

void TrophyRoadAnalyticObserver::OnDestroy() {
    UnbindEvents();
}

void TrophyRoadAnalyticObserver::UnbindEvents() {
    // A null service means that binding never finished or was already undone; a null registry
    // means that the service went with it. Clearing the pointer afterwards makes a second call
    // harmless.
    if (_service && _registry.Get()) {
        _service->OnAcquiredReward -= {this, &TrophyRoadAnalyticObserver::AcquiredRewardHandler};
        _service->OnUnlockedReward -= {this, &TrophyRoadAnalyticObserver::OnUnlockedRewardHandler};
    }
    _service = nullptr;
}

void TrophyRoadAnalyticObserver::LogEvent(bool unlock, const Reward& reward) const {
    // The log line comes before the hub test, so it is written even when there is no hub to report
    // to. A reward that fails to serialize is logged with an empty value.
    if (_writeLogs) {
        const auto json = JsonSerializationExtension::Serialize(reward);
        KLogger::LogErrorFormat("[ANALYTIC] result {0} value {1}", unlock ? "True" : "False",
                                json ? json.Value() : std::string());
    }
    if (IAnalyticsHub* hub = AnalyticsHub::Instance()) {
        hub->LogEvent(IAnalyticsHub::KSTATS, "trophy_road",
                      AnalyticsProperties{{"action", std::string(unlock ? "unlock" : "receive")},
                                          {"rating", reward.GetX()},
                                          {"item_id", reward.GetId()},
                                          {"amount", reward.GetAmount()}});
    }
}

// ---- the leagues ----

void LeagueAnalyticObserver::Awake() {
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(gameObject());
}

void LeagueAnalyticObserver::Start() {
    StartCoroutine(BindEvents());
}

Engine::Task<> LeagueAnalyticObserver::BindEvents() {
    Engine::WaitUntil hub([] { return AnalyticsHub::Instance() != nullptr; });
    co_await hub;
    // Set before the handler is handed over, so that OnDestroy undoes the subscription from here
    // on.
    _bound = true;
    Model::InstanceObservation()
        .Subscribe({this, &LeagueAnalyticObserver::LeaguePromotionModelChanged})
        .Flush({this, &LeagueAnalyticObserver::LeaguePromotionModelChanged});
}

void LeagueAnalyticObserver::OnDestroy() {
    if (!_bound) {
        return;
    }
    _bound = false;
    Model::InstanceObservation().Unsubscribe({this, &LeagueAnalyticObserver::LeaguePromotionModelChanged});
    // A null new model makes the handler detach from the model still held, so the detaching code
    // exists only once. The observation is unsubscribed first, so no later change can attach a
    // model again.
    LeaguePromotionModelChanged(nullptr, nullptr, nullptr);
}

void LeagueAnalyticObserver::LeaguePromotionModelChanged(Model*, Model*, Model* newModel) {
    // Being told about the model already held changes nothing. Without this test a repeated call
    // would take the handlers off and put them on again.
    if (newModel == _model.Get()) {
        return;
    }
    // The reference reads null if the old model has been destroyed, and then there is nothing left
    // to detach from.
    if (Model* old = _model.Get()) {
        old->OnLeaguePromoted -= {this, &LeagueAnalyticObserver::LeaguePromoted};
        old->OnStageChanged -= {this, &LeagueAnalyticObserver::LeagueStageChanged};
    }
    _model = newModel;
    if (newModel) {
        newModel->OnLeaguePromoted += {this, &LeagueAnalyticObserver::LeaguePromoted};
        newModel->OnStageChanged += {this, &LeagueAnalyticObserver::LeagueStageChanged};
    }
}

void LeagueAnalyticObserver::LogEvent(bool up) {
    IAnalyticsHub* hub = AnalyticsHub::Instance();
    const Profile* holder = Profile::Instance();
    const auto& profile = holder ? holder->CurrentProfile() : nullptr;
    // The profile holder, the profile and its league can each be missing; a missing link carries
    // null down to the test below, and no report is sent.
    const auto& league = profile ? profile->League().Value() : nullptr;
    if (!hub || !league) {
        return;
    }
    // League and stage are packed into one number: stage 2 of league number 3 gives 2 + 30 + 11 =
    // 43, and stage 0 of league number 0 gives 11. Stage ids from 0 to 9 keep the leagues apart;
    // an id of 10 would give the same number as stage 0 of the next league.
    hub->LogEvent(IAnalyticsHub::KSTATS, "level_change",
                  AnalyticsProperties{{"level_type", std::string("league")},
                                      {"result", std::string(up ? "up" : "down")},
                                      {"level", league->StageId().Value() + 10 * league->Number().Value() + 11}});
}

} // namespace VT::AnalyticsClasses
