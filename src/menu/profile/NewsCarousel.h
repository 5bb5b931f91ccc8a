#pragma once

// The pages of the fixed news: a horizontal scroll that glides onto the focused page and moves on by itself
// every few seconds, and the row of markers that shows which page is focused.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/ui/EventSystem.h"

#include <functional>
#include <vector>

namespace Engine {
class GameObject;
class Image;
} // namespace Engine

namespace VT {
class ScrollRectEx;
}

namespace VT::MainMenu {

// On the object of its scroll area, whose drags it also takes.
class FixedNewsController : public Engine::MonoBehaviour,
                            public Engine::IBeginDragHandler,
                            public Engine::IEndDragHandler {
public:
    Engine::Ref<ScrollRectEx> _scrollRectEx;
    // Pixels a drag must cover before the pages follow it, handed to the scroll area.
    float _threshold = 10.0F;
    float _smoothTime = 0.2F;
    // A swipe longer than this share of the screen's width turns the page.
    float _magicFloat = 0.1F;
    float _startNormalizedPosition = 0.0F;
    int _startFocusIndex = 2;
    float _autoScrollWaitTime = 5.0F;

    Engine::Event<void(int index)> OnIndexChanged;

    // Starts on the start page (the last one when there are fewer) and restarts the automatic advance.
    void Init(int pagesCount);
    // Jumps next to the page on the side it came from, so that the glide slides onto it.
    void SetPage(int index);
    int FocusPageIndex() const { return _focusIndex; }
    // Clamped to the pages; a change is announced and restarts the wait of the automatic advance.
    void FocusPageIndex(int value);
    int PagesCount() const { return _pagesCount; }
    float FocusPivot() const { return _focusPivot; }

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    // A swipe to the right shows the previous page, to the left the next; a short one glides back.
    void OnEndDrag(Engine::PointerEventData& eventData) override;

protected:
    void LateUpdate() override;

private:
    void RestartAutoScroll();
    Engine::Task<> AutoScroll();

    int _pagesCount = 0;
    float _firstX = 0.0F;
    float _velocity = 0.0F;
    // The distance between two neighbouring pages; 0 with fewer than two.
    float _delta = 0.0F;
    float _focusPivot = 0.0F;
    int _focusIndex = 0;
    bool _initialized = false;
    Engine::TaskHandle _autoScroll;
};

// A page's marker; its highlight shows while its page is the focused one.
class Marker : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _highlightImage;

    void Selected(bool value);
    bool Selected() const;
};

// One marker per page; the focused page's marker is highlighted.
class FixedNewsIndicator : public Engine::MonoBehaviour {
public:
    using MarkerFactory = std::function<Marker&(Engine::GameObject& holder)>;

    Engine::Ref<FixedNewsController> _fixedNewsController;
    Engine::Ref<Engine::GameObject> _markerHolder;
    MarkerFactory _markerTemplate;

    void ChangeItemsCount(int count);
    const std::vector<Engine::Ref<Marker>>& Markers() const { return _markerList; }
    // The index of the highlighted marker, or -1.
    int Highlighted() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void IndexChanged(int index);

    std::vector<Engine::Ref<Marker>> _markerList;
};

} // namespace VT::MainMenu
