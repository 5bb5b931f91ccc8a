#pragma once

#include "engine/reflect/Delegate.h"

namespace VT {

// What a scroll list presenter needs from a position controller: the position and selection events, the
// number of items and a scroll to an item.
class IScrollPositionController {
public:
    virtual ~IScrollPositionController() = default;
    virtual void AddOnPositionChanged(Engine::Delegate<void(float)> listener) = 0;
    virtual void RemoveOnPositionChanged(const Engine::Delegate<void(float)>& listener) = 0;
    virtual void AddOnItemSelected(Engine::Delegate<void(int)> listener) = 0;
    virtual void RemoveOnItemSelected(const Engine::Delegate<void(int)>& listener) = 0;
    virtual void SetItemCount(int count) = 0;
    virtual void ScrollTo(int itemIndex, float duration) = 0;
};

} // namespace VT
