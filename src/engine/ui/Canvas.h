#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventSystem.h"

#include <string>
#include <utility>
#include <vector>

namespace Engine {

class Camera;
class Graphic;
class RectTransform;

enum class RenderMode : int { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// The root of an interface. A root canvas in a screen-space mode sizes and places its RectTransform to
// cover the screen (divided by the scale factor): an overlay canvas in pixel space, so world positions of
// its elements are screen pixels; a camera canvas on a plane planeDistance in front of its camera (without
// a camera it behaves as an overlay). World-space canvases are placed by their transform. Nested canvases
// take their parent's placement and may override the sorting. Its object needs a RectTransform.
class Canvas final : public Behaviour {
public:
    RenderMode renderMode() const;
    void setRenderMode(RenderMode mode) { _renderMode = mode; }
    Camera* worldCamera() const { return _worldCamera.Get(); }
    void setWorldCamera(Camera* camera);
    float planeDistance() const { return _planeDistance; }
    void setPlaneDistance(float distance) { _planeDistance = distance; }
    // Canvases with a higher order draw (and take touches) above lower ones.
    int sortingOrder() const;
    void setSortingOrder(int order) { _sortingOrder = order; }
    const std::string& sortingLayerName() const { return _sortingLayerName; }
    void setSortingLayerName(std::string name) { _sortingLayerName = std::move(name); }
    bool overrideSorting() const { return _overrideSorting; }
    void setOverrideSorting(bool value) { _overrideSorting = value; }
    float scaleFactor() const;
    void setScaleFactor(float factor);
    float referencePixelsPerUnit() const { return _referencePixelsPerUnit; }
    void setReferencePixelsPerUnit(float value) { _referencePixelsPerUnit = value; }

    bool isRootCanvas() const;
    Canvas& rootCanvas();
    const Canvas& rootCanvas() const;
    RectTransform* rectTransform() const;

    // Places root canvases and runs pending layout rebuilds now (the frame loop does it before pointer
    // events and after LateUpdate).
    static void ForceUpdateCanvases();
    // The nearest enabled canvas on the object or above it; null when none.
    static Canvas* Of(const GameObject& gameObject);

protected:
    void OnEnable() override;

private:
    friend void UpdateCanvasPlacement(Canvas& canvas);
    void Place();

    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> _worldCamera;
    float _planeDistance = 100.0F;
    int _sortingOrder = 0;
    std::string _sortingLayerName = "Default";
    bool _overrideSorting = false;
    float _scaleFactor = 1.0F;
    float _referencePixelsPerUnit = 100.0F;
};

// Sets its canvas's scale factor from the screen size each canvas update.
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode : int { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode : int { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode() const { return _mode; }
    void setUiScaleMode(ScaleMode mode) { _mode = mode; }
    // ConstantPixelSize only.
    float scaleFactor() const { return _scaleFactor; }
    void setScaleFactor(float factor) { _scaleFactor = factor; }
    Vector2 referenceResolution() const { return _referenceResolution; }
    void setReferenceResolution(const Vector2& resolution) { _referenceResolution = resolution; }
    ScreenMatchMode screenMatchMode() const { return _matchMode; }
    void setScreenMatchMode(ScreenMatchMode mode) { _matchMode = mode; }
    // 0: fit the reference width, 1: fit the reference height; blended on a log scale in between.
    float matchWidthOrHeight() const { return _match; }
    void setMatchWidthOrHeight(float match);
    float referencePixelsPerUnit() const { return _referencePixelsPerUnit; }
    void setReferencePixelsPerUnit(float value) { _referencePixelsPerUnit = value; }

    // The factor the canvas gets for a screen of this size.
    float ComputeScaleFactor(const Vector2& screenSize) const;
    // Applies the factor to the canvas on the same object now.
    void Handle();

protected:
    void OnEnable() override;

private:
    ScaleMode _mode = ScaleMode::ConstantPixelSize;
    float _scaleFactor = 1.0F;
    Vector2 _referenceResolution{800.0F, 600.0F};
    ScreenMatchMode _matchMode = ScreenMatchMode::MatchWidthOrHeight;
    float _match = 0.0F;
    float _referencePixelsPerUnit = 100.0F;
};

// Finds the graphics of its canvas under a pointer: enabled graphics that are raycast targets, whose rect
// holds the point and that no canvas group above them keeps from blocking raycasts. The graphics of a
// nested canvas belong to that canvas's own raycaster.
class GraphicRaycaster : public BaseRaycaster {
public:
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Camera* eventCamera() const override;
    int sortOrderPriority() const override;
    bool isOverlay() const override;
    bool ignoreReversedGraphics() const { return _ignoreReversedGraphics; }
    void setIgnoreReversedGraphics(bool value) { _ignoreReversedGraphics = value; }

private:
    bool _ignoreReversedGraphics = true;
    // Kept between raycasts so that a finger held down allocates nothing each frame.
    std::vector<std::pair<Graphic*, int>> _graphics;
    std::vector<Transform*> _stack;
};

// Opacity and input for everything below it. Alpha multiplies down the hierarchy; interactable false makes
// selectables below inert; blocksRaycasts false lets touches through. ignoreParentGroups stops the effect of
// groups above.
class CanvasGroup final : public Behaviour {
public:
    float alpha() const { return _alpha; }
    // Clamped to 0..1.
    void setAlpha(float value);
    bool interactable() const { return _interactable; }
    void setInteractable(bool value) { _interactable = value; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void setBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void setIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

    // What the groups on the object and above it allow; true without groups.
    static bool AllowsInteraction(const GameObject& gameObject);
    static bool AllowsRaycasts(const GameObject& gameObject);
    static float CombinedAlpha(const GameObject& gameObject);

private:
    float _alpha = 1.0F;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

// Conversions between screen points and interface rects. A null camera means a screen-space overlay, whose
// world coordinates are screen pixels.
class RectTransformUtility {
public:
    // False when the point's ray does not meet the rect's plane.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                             const Camera* camera);
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);
};

} // namespace Engine
