#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine {
class ScrollRect;
}

namespace VT {

// Tells each child of a vertical list's content when it enters ("OnBecameVisible") or leaves
// ("OnBecameInvisible") the viewport, once per change. Children start as not visible.
class ScrollRectChildrenVisibilityTrigger : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::ScrollRect> _scrollRect;

protected:
    void Update() override;
    void OnDisable() override { _visibilities.clear(); }

private:
    int _previousWasVisibleSwitchCount = 0;
    bool _previousWasVisible = false;
    std::vector<bool> _visibilities;
};

} // namespace VT
