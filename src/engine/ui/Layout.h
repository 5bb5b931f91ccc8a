#pragma once

#include "engine/core/Component.h"

#include <cstddef>

namespace Engine {

class RectTransform;

namespace Detail {
void CheckLayoutControllers();
}

// The layout system: elements report their minimum, preferred and flexible sizes (negative: no say);
// controllers (groups and fitters) size and place rect transforms from them. A rebuild first computes the
// horizontal sizes bottom-up and applies them top-down, then does the same vertically.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    // Among elements of one object, the highest priority with a say wins.
    virtual int layoutPriority() const = 0;
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};
// Controls its children.
class ILayoutGroup : public ILayoutController {};
// Controls its own rect; runs before the groups of the same object.
class ILayoutSelfController : public ILayoutController {};

class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

class LayoutUtility {
public:
    // axis 0: horizontal, 1: vertical. Over the enabled layout elements of the object.
    static float GetMinSize(const RectTransform& rect, int axis);
    // At least the minimum size.
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
    static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
};

class LayoutRebuilder {
public:
    // Rebuilds the layout of the rect's subtree now (elements and controllers below and on it).
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    // Schedules a rebuild of the layout the rect belongs to (its topmost enclosing group) for the next
    // canvas update.
    static void MarkLayoutForRebuild(RectTransform& rect);
    static bool HasPendingRebuilds();
    static void RebuildPending();
};

// The base of the layout controllers (groups and fitters): marks the layout for a rebuild when enabled or
// disabled, when a setting changes (SetDirty), and when its signature (its rect's size, its children and
// their active flags) differs at a canvas update from the one of the last rebuild.
class LayoutControllerBehaviour : public Behaviour {
public:
    void SetDirty();
    RectTransform* rectTransform() const;

protected:
    LayoutControllerBehaviour() = default;
    void OnEnable() override;
    void OnDisable() override;
    virtual std::size_t LayoutSignature() const;

private:
    friend void Detail::CheckLayoutControllers();
    std::size_t _signature = 0;
};

// Overrides the sizes an object reports to its layout group, or takes it out of the layout.
class LayoutElement : public Behaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    bool ignoreLayout() const override { return _ignoreLayout; }
    void setIgnoreLayout(bool value);
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return _minWidth; }
    void setMinWidth(float value);
    float preferredWidth() const override { return _preferredWidth; }
    void setPreferredWidth(float value);
    float flexibleWidth() const override { return _flexibleWidth; }
    void setFlexibleWidth(float value);
    float minHeight() const override { return _minHeight; }
    void setMinHeight(float value);
    float preferredHeight() const override { return _preferredHeight; }
    void setPreferredHeight(float value);
    float flexibleHeight() const override { return _flexibleHeight; }
    void setFlexibleHeight(float value);
    int layoutPriority() const override { return _layoutPriority; }
    void setLayoutPriority(int value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetDirty();

    bool _ignoreLayout = false;
    float _minWidth = -1.0F;
    float _preferredWidth = -1.0F;
    float _flexibleWidth = -1.0F;
    float _minHeight = -1.0F;
    float _preferredHeight = -1.0F;
    float _flexibleHeight = -1.0F;
    int _layoutPriority = 1;
};

} // namespace Engine
