#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/ui/EventSystem.h"

#include <functional>

namespace VT {

// A drag receiver for content inside a scroll view: drags across its orientation go to every drag
// handler above it; drags along it are reported through OnDragAction.
class SwipeScroll : public Engine::MonoBehaviour,
                    public Engine::IBeginDragHandler,
                    public Engine::IDragHandler,
                    public Engine::IEndDragHandler {
public:
    enum class OrientationType : int { Vertical = 0, Horizontal = 1 };

    OrientationType _orientationType = OrientationType::Horizontal;
    // The drag's movement along the orientation.
    std::function<void(float)> OnDragAction;

    bool RouteToParent() const { return _routeToParent; }
    void setRouteToParent(bool value) { _routeToParent = value; }

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

private:
    bool _routeToParent = false;
};

} // namespace VT
