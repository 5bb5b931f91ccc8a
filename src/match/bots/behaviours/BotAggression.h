#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>

namespace VT {

// The bot's aggression, reduced here to its base value: the configured aggression of the bot's index for
// the session's mode and bot count. Bots receive the indexes 0, 1, 2 ... in the order in which they first
// ask, wrapping at the session's number of bots (back to 0 after a soft reset).
class BotAggression : public Engine::MonoBehaviour {
    VT_REFLECTABLE(BotAggression);

public:
    // Assigned on first use.
    std::int32_t AggressionIndex();
    float GetInitialAggression();

    static std::int32_t AggressionIndexer() { return *_aggressionIndexer; }

private:
    static Engine::PerWorld<std::int32_t> _aggressionIndexer;
    std::int32_t _aggressionIndex = -1;
};

} // namespace VT
