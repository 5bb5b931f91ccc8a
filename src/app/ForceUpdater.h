#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "profile/persistence/PersistenceManager.h"
#include "profile/services/TrophyRoadSeams.h"

namespace VT {

// Decides what the main menu does with a profile change the backend forced: a change the client can take
// over (only the rating) is taken over and saved again; any other restarts the application so the whole
// profile is loaded afresh. Outside the main menu the persistence manager handles the forced answer itself.
// A component beside the persistence manager.
class ForceUpdater : public Engine::MonoBehaviour {
public:
    void ForceUpdateReceivedHandler(PersistenceManager::ResaveAction callback);
    void RescaleHandler(const Services::RescaleMessageModel& model);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<PersistenceManager> _persistenceManager;
    // The inbox the rescale handler is attached to; null when there was none.
    Services::IRescaleInbox* _inbox = nullptr;
};

} // namespace VT
