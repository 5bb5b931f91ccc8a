#pragma once

#include "match/session/SessionServices.h"

#include <cstdint>

namespace VT {

// The session's way to the scene's arena: forwards to the LevelConfigurator of this world, when there is one.
class LevelConfiguratorService final : public ILevelConfigurator {
public:
    void SetupLevel(std::int32_t gameModeType) override;
    void EnableStartEnablingObjects() override;
};

} // namespace VT
