#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/tasks/Task.h"

#include <cstdint>

namespace VT::MatchScene {

// A developer's match scene opened on its own: hosts a free-for-all on the device, adds bots and sets a
// few match switches.
class AutoJoin : public Engine::MonoBehaviour {
public:
    bool _autoHostAndJoinFfaMatch = false;
    std::int32_t _bots = 0;
    std::int32_t _idleBots = 5;
    bool _autoStart = true;
    bool _enableVoidtide = false;
    bool _dontSwapAbilities = false;
    bool _speedUpManaRegeneration = false;

protected:
    void Start() override;

private:
    Engine::Task<> Flow();
};

} // namespace VT::MatchScene
