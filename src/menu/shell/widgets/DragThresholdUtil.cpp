/*
 * Widens the event system's drag threshold with screen density, once for each component, in the
 * first Update that finds an event system.
 */
#include "menu/shell/widgets/DragThresholdUtil.h"

#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>

namespace VT {

void DragThresholdUtil::SetDragThreshold() {
    Engine::EventSystem* events = Engine::EventSystem::current();
    if (!events) {
        return;
    }
    if (_defaultDragThreshold < 0) {
        _defaultDragThreshold = events->pixelDragThreshold();
    }
    // At 320 dpi a threshold of 10 becomes 20; at 96 dpi it would be 6, so the maximum keeps 10.
    const auto scaled = static_cast<int>(Engine::Screen::dpi() * static_cast<float>(_defaultDragThreshold) / 160.0F);
    events->setPixelDragThreshold(std::max(_defaultDragThreshold, scaled));
}

// Waits for an event system, then adjusts once.
void DragThresholdUtil::Update() {
    if (_adjusted || !Engine::EventSystem::current()) {
        return;
    }
    _adjusted = true;
    SetDragThreshold();
}

} // namespace VT
