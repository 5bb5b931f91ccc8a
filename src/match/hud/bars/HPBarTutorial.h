#pragma once

// The overhead bar of the local tutorial battle: it never shows the disconnected mark, and the tutorial's script
// refreshes it through Flush, the second flush giving its avatar the tutorial's 60 health.

#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"
#include "match/hud/bars/HPBar.h"

#include <cstdint>

namespace VT::Hud {

class HPBarTutorial : public HPBar {
    VT_REFLECTABLE(HPBarTutorial);

public:
    static constexpr std::int32_t TutorialHealth = 60;

    // The flushes of every tutorial bar so far; the tutorial's bar controller starts it over.
    static std::int32_t BarCount() { return *_barCount; }
    static void BarCount(std::int32_t value) { *_barCount = value; }

    void Flush();
    void PlayerIsConnectedChangedHandler(VT::Player* sender) override;
    void PlayerIsInitializeChangedHandler(VT::Player* sender) override;

private:
    static Engine::PerWorld<std::int32_t> _barCount;
};

} // namespace VT::Hud
