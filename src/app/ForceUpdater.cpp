/*
 * Connects the persistence manager's forced-update event and the inbox's rescale message to their
 * handling. A rescale message only asks the persistence manager for VeryForceUpdate; a forced
 * update runs a ForceUpdateHandleRequest, whose result chooses between the resave callback and a
 * full reset.
 */
#include "app/ForceUpdater.h"

#include "app/Application.h"
#include "app/ApplicationStageController.h"
#include "backend/client/BackendServices.h"
#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "profile/recovery/ForceUpdateHandleRequest.h"

#include <memory>
#include <utility>

namespace VT {

namespace {

bool InMainMenu() {
    ApplicationStageController* controller = ApplicationStageController::Current();
    return controller && controller->Stage() == ApplicationStage::MainMenu;
}

} // namespace

void ForceUpdater::Awake() {
    _persistenceManager = gameObject().GetComponent<PersistenceManager>();
    if (PersistenceManager* persistence = _persistenceManager.Get()) {
        persistence->OnForceUpdateReceived.Subscribe({this, &ForceUpdater::ForceUpdateReceivedHandler});
    } else {
        KLogger::LogError("[ForceUpdater] - There is no persistence manager beside the force updater");
    }
    // Rescale messages reach the client through the registry's inbox service.
    if (!ServiceManager::Instance() || !ServiceManager::GetService<InboxService>()) {
        KLogger::LogError("[ForceUpdater] - There is no inbox service: rescale messages are not followed");
        return;
    }
    _inbox = &Services::TrophyRoadSeams::Inbox();
    _inbox->OnDynamicRescaleMessageReceived().Subscribe({this, &ForceUpdater::RescaleHandler});
}

void ForceUpdater::OnDestroy() {
    if (PersistenceManager* persistence = _persistenceManager.Get()) {
        persistence->OnForceUpdateReceived.Unsubscribe({this, &ForceUpdater::ForceUpdateReceivedHandler});
    }
    if (_inbox) {
        _inbox->OnDynamicRescaleMessageReceived().Unsubscribe({this, &ForceUpdater::RescaleHandler});
        _inbox = nullptr;
    }
}

void ForceUpdater::RescaleHandler(const Services::RescaleMessageModel&) {
    if (PersistenceManager* persistence = _persistenceManager.Get()) {
        persistence->VeryForceUpdate();
    }
}

void ForceUpdater::ForceUpdateReceivedHandler(PersistenceManager::ResaveAction callback) {
    if (!InMainMenu()) {
        return;
    }
    auto request = std::make_shared<Requests::ForceUpdateHandleRequest>();
    // The handler owns the resave action and does not capture this component, so it can finish
    // without it.
    request->OnRequestComplete += [callback = std::move(callback)](bool everythingIsFine) {
        if (everythingIsFine) {
            // The action may be empty; a successful request then needs no further step.
            if (callback) {
                callback();
            }
        } else if (InMainMenu()) {
            // The menu is checked a second time because the stage may have changed while the
            // request ran. Outside the menu a failed request resets nothing, so a battle that has
            // begun is not cut off.
            if (Application* application = Application::Instance()) {
                application->ResetAll();
            }
        }
    };
    request->Execute();
}

} // namespace VT
