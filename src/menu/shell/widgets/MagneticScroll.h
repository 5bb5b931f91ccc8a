#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/HandlerList.h"

#include <functional>
#include <string>

namespace Engine {
class GameObject;
class PointerEventData;
class RectTransform;
} // namespace Engine

namespace VT {

class ScrollRectEx;

// Horizontal paging on a ScrollRectEx: once the inertia after a drag has slowed down, the holder of the
// pages snaps to a page with a tween. Page k sits at holder x -k x itemSpacing and has index -k.
class MagneticScroll : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::RectTransform> _itemsHolder;
    float _itemSpacing = 100.0F;
    float _scrollingSpeed = 0.3F;
    float _minVelocity = 50.0F;
    // How far short of a full page a swipe may stop and still turn the page.
    float _scrollThreshold = 20.0F;

    Engine::Event<void(int)> OnIndexChanged;

    int CurrentIndex() const { return _currentIndex; }
    void setCurrentIndex(int value);
    void MoveToRight();
    void MoveToLeft();
    void ScrollingHorizontalNormalizedPosition(float target, std::function<void()> onResult);
    void ScrollingHorizontalNormalizedPosition(float target, float duration, std::function<void()> onResult);
    int GetMaxIndex() const;
    int GetMinIndex() const;
    int GetIndex(float positionX, int direction) const;
    ScrollRectEx* scrollRectEx() const { return _scrollRectEx.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnEndDrag(Engine::PointerEventData& eventData);
    void TrySnap();
    void Scrolling(float x);
    float HolderX() const;

    Engine::Ref<ScrollRectEx> _scrollRectEx;
    int _currentIndex = 0;
    bool _waiting = false;
    float _pressX = 0.0F;
    float _releaseX = 0.0F;
};

// Shows an arrow to either side of a MagneticScroll while there are pages there.
class MagneticScrollArrows : public Engine::MonoBehaviour {
public:
    Engine::Ref<ScrollRectEx> _scrollRectEx;
    Engine::Ref<MagneticScroll> _magneticScroll;
    Engine::Ref<Engine::GameObject> _leftArrow;
    Engine::Ref<Engine::GameObject> _rightArrow;

protected:
    void Start() override;

private:
    void OnIndexChanged(int newIndex);
};

// An arrow button under the parent at x that pages the scroll with `move` (MoveToLeft, MoveToRight); hidden until
// its owner shows it.
Engine::GameObject& AddPageArrow(Engine::GameObject& parent, const std::string& name, float x, MagneticScroll& scroll,
                                 void (MagneticScroll::*move)());

} // namespace VT
