#pragma once

// What the collection's focus scroll serves: components that ask to bring a rectangle into view, stop that,
// or start a drag; the controller that scrolls the grid for them; and the deck event of the mana gauge.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <string>
#include <vector>

namespace Engine {
class RectTransform;
class PointerEventData;
class ScrollRect;
} // namespace Engine

namespace VT::MainMenu {

class IFocusable {
public:
    virtual ~IFocusable() = default;
    virtual Engine::Event<void(Engine::RectTransform*)>& OnFocusingStart() = 0;
    virtual Engine::Event<void()>& OnFocusingStop() = 0;
    virtual Engine::Event<void()>& OnFocusBeginDrag() = 0;
};

class AFocusable : public Engine::MonoBehaviour, public IFocusable {
public:
    Engine::Event<void(Engine::RectTransform*)>& OnFocusingStart() override { return _onFocusingStart; }
    Engine::Event<void()>& OnFocusingStop() override { return _onFocusingStop; }
    Engine::Event<void()>& OnFocusBeginDrag() override { return _onFocusBeginDrag; }

    void StartFocus(Engine::RectTransform* rect) { _onFocusingStart.Invoke(rect); }
    void StopFocus() { _onFocusingStop.Invoke(); }
    void FocusBeginDrag() { _onFocusBeginDrag.Invoke(); }

private:
    Engine::Event<void(Engine::RectTransform*)> _onFocusingStart;
    Engine::Event<void()> _onFocusingStop;
    Engine::Event<void()> _onFocusBeginDrag;
};

// Anything that shows a deck whose average mana is displayed.
class ICardsMana {
public:
    virtual ~ICardsMana() = default;
    virtual Engine::Event<void(const std::vector<std::string>&)>& OnActiveCardsChanged() = 0;
};

// Scrolls the collection's content until a focused rectangle is in view.
class FocusingToCardController : public Engine::MonoBehaviour {
public:
    std::vector<IFocusable*> _focusableArray;
    // Its movement stops when a focus starts.
    Engine::Ref<Engine::ScrollRect> _scrollRect;
    Engine::Ref<Engine::RectTransform> _scrollRectTransform;
    Engine::Ref<Engine::RectTransform> _scrollRectContentTransform;
    float _topBound = 0;
    float _deltaFromBottomBound = 0;
    float _scrollingSpeed = 10;
    float _scrollingTopOffset = 0;
    float _scrollingBottomOffset = 0;
    Engine::Event<void(bool)> OnFocusCompleted;

    bool Scrolling() const { return _scrolling; }
    // Subscribes to one focusable's events (at creation, for the components of the focusable object).
    void Serve(IFocusable& focusable);
    void Focusing(Engine::RectTransform* target);
    void StopFocusing();

protected:
    void OnDestroy() override;

private:
    void FocusingStartHandler(Engine::RectTransform* target);
    Engine::Task<> Scroll(Engine::Vector2 destination);

    float _bottomBound = 0;
    bool _scrolling = false;
    Engine::TaskHandle _scroll;
};

} // namespace VT::MainMenu
