/*
 * Passes each call on to the current LevelConfigurator; without one the call is dropped, and since
 * nothing is returned the caller gets no sign of it.
 */
#include "match/arena/LevelConfiguratorService.h"

#include "match/arena/LevelConfigurator.h"

namespace VT {

void LevelConfiguratorService::SetupLevel(std::int32_t gameModeType) {
    if (LevelConfigurator* level = LevelConfigurator::Instance()) {
        level->SetupLevel(gameModeType);
    }
}

void LevelConfiguratorService::EnableStartEnablingObjects() {
    if (LevelConfigurator* level = LevelConfigurator::Instance()) {
        level->EnableStartEnablingObjects();
    }
}

} // namespace VT
