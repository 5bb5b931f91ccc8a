#pragma once

#include "engine/reflect/HandlerList.h"
#include "engine/ui/EventSystem.h"

namespace VT {

// A surface that passes on the presses it receives, so that a component elsewhere can react to them as if
// they were its own (a news item forwards its presses to the links of its text).
class IPointerDownHandlerSource {
public:
    virtual ~IPointerDownHandlerSource() = default;
    virtual Engine::Event<void(Engine::PointerEventData&)>& OnPointerDownAction() = 0;
};

} // namespace VT
