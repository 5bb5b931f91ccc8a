/*
 * Places root canvases, scales them and finds the graphics under a screen point.
 * ForceUpdateCanvases drives the frame: for each enabled root canvas a CanvasScaler on the same
 * object sets the scale factor, Place then derives the rect from it, and pending layout rebuilds
 * run last because Place can add to them. Which canvas is the root is worked out from the
 * hierarchy at each call, and nested canvases read their render mode and scale from it.
 * GraphicRaycaster walks the same hierarchy in draw order and tests rects through
 * RectTransformUtility, where a null camera stands for overlay pixel space throughout.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/ComponentVisit.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Plane.h"
#include "engine/perworld/PerWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLoop.h"

#include <climits>
#include <cmath>
#include <utility>

namespace Engine {

namespace {
// The canvases' frame work asks every ancestor of each element about these components. Most objects hold none,
// which the object's cached single answer says without testing each of its components.
Canvas* EnabledCanvasOn(const GameObject& gameObject) {
    Canvas* found = nullptr;
    ForEachComponent<Canvas>(gameObject, [&found](Canvas& canvas) {
        found = canvas.isActiveAndEnabled() ? &canvas : nullptr;
        // Returning true goes on to the next component, so the walk ends at the first enabled
        // canvas and a disabled one does not hide another behind it.
        return found == nullptr;
    });
    return found;
}

// Starts above the canvas's own object, unlike Canvas::Of, so a canvas is not its own parent.
// Disabled canvases are passed over, which makes a canvas below a disabled one a root when no
// enabled canvas lies higher up.
Canvas* ParentCanvas(const Canvas& canvas) {
    for (Transform* t = canvas.transform().parent(); t; t = t->parent()) {
        if (Canvas* found = EnabledCanvasOn(t->gameObject())) {
            return found;
        }
    }
    return nullptr;
}

bool Differs(const Vector2& a, const Vector2& b) {
    return !a.Equals(b);
}
} // namespace

// Canvas.

RenderMode Canvas::renderMode() const {
    return rootCanvas()._renderMode;
}

// For a root canvas both branches give its own order. A nested canvas uses its own order just when
// it overrides sorting; otherwise the root's order applies, even if a canvas in between overrides
// it.
int Canvas::sortingOrder() const {
    return _overrideSorting ? _sortingOrder : rootCanvas()._sortingOrder;
}

float Canvas::scaleFactor() const {
    return rootCanvas()._scaleFactor;
}

// A refused factor leaves the previous one in place. Place divides by this value, so zero,
// negative and non-finite factors must not get in. The factor is stored on this canvas, while
// scaleFactor() reads the root's, so setting it on a nested canvas does not change what its getter
// returns.
void Canvas::setScaleFactor(float factor) {
    if (!std::isfinite(factor) || factor <= 0.0F) {
        Log::Error("Canvas.scaleFactor: " + std::to_string(factor) + " is not a positive factor");
        return;
    }
    _scaleFactor = factor;
}

void Canvas::setWorldCamera(Camera* camera) {
    _worldCamera = camera;
}

bool Canvas::isRootCanvas() const {
    return ParentCanvas(*this) == nullptr;
}

// Climbs from enabled canvas to enabled canvas until none is above. Nothing is cached, so the
// answer follows reparenting and enabling at once, at the price of a walk up the hierarchy per
// call.
Canvas& Canvas::rootCanvas() {
    Canvas* root = this;
    while (Canvas* parent = ParentCanvas(*root)) {
        root = parent;
    }
    return *root;
}

const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    while (const Canvas* parent = ParentCanvas(*root)) {
        root = parent;
    }
    return *root;
}

// Null when the object carries a plain Transform; callers must check.
RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(&transform());
}

Canvas* Canvas::Of(const GameObject& gameObject) {
    for (const GameObject* current = &gameObject; current;) {
        if (Canvas* canvas = EnabledCanvasOn(*current)) {
            return canvas;
        }
        Transform* parent = current->transform().parent();
        current = parent ? &parent->gameObject() : nullptr;
    }
    return nullptr;
}

void Canvas::OnEnable() {
    Detail::EnsureUiLoop();
    // Registration comes before the RectTransform check, so a canvas without one stays listed and
    // Place skips it. AddUnique keeps repeated enabling from listing it twice, and
    // ForceUpdateCanvases passes over canvases that are disabled.
    AddUnique(Detail::CanvasRegistry(), this);
    if (!rectTransform()) {
        Log::Error("Canvas on " + gameObject().name() + " needs a RectTransform (make the object with CreateUIObject)");
        return;
    }
    if (isRootCanvas()) {
        // The scaler runs before Place because Place divides the screen size by the factor the
        // scaler sets.
        if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled()) {
            scaler->Handle();
        }
        Place();
    }
}

// Computes the whole placement first and then writes just the parts that differ, so an unchanged
// canvas gets no writes and asks for no layout rebuild. Callers make sure that this is a root
// canvas; the method does not check.
void Canvas::Place() {
    RectTransform* rect = rectTransform();
    if (!rect || _renderMode == RenderMode::WorldSpace) {
        return;
    }
    // A camera mode without a camera leaves this null and so takes the overlay values below.
    const Camera* camera = _renderMode == RenderMode::ScreenSpaceCamera ? _worldCamera.Get() : nullptr;
    const float s = _scaleFactor;
    Vector2 pixels{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    Vector3 position{pixels.x * 0.5F, pixels.y * 0.5F, 0.0F};
    Quaternion rotation = Quaternion::identity;
    float unitsPerPixel = 1.0F;
    if (camera) {
        const Rect pixelRect = camera->pixelRect();
        pixels = pixelRect.size();
        const Vector3 forward = camera->transform().forward();
        position = camera->transform().position() + forward * _planeDistance;
        rotation = camera->transform().rotation();
        // World height visible at the canvas plane. An orthographic camera shows twice its size at
        // any distance; a perspective one shows 2 * d * tan(fov / 2) at distance d.
        const float height = camera->orthographic()
                                 ? 2.0F * camera->orthographicSize()
                                 : 2.0F * _planeDistance * std::tan(camera->fieldOfView() * Mathf::Deg2Rad * 0.5F);
        // Orthographic size 5 on a view 1000 pixels high gives 10 / 1000 = 0.01 units per pixel. A
        // view without height falls back to 1 instead of dividing by zero.
        unitsPerPixel = pixels.y > 0.0F ? height / pixels.y : 1.0F;
    }
    // Both anchors at zero make sizeDelta the full size of the rect, and the centred pivot matches
    // the position, which is the centre of the screen or view.
    if (Differs(rect->anchorMin(), Vector2::zero)) {
        rect->setAnchorMin(Vector2::zero);
    }
    if (Differs(rect->anchorMax(), Vector2::zero)) {
        rect->setAnchorMax(Vector2::zero);
    }
    if (Differs(rect->pivot(), {0.5F, 0.5F})) {
        rect->setPivot({0.5F, 0.5F});
    }
    // Size shrinks by the factor and scale grows by it, so the covered area stays the same. With s
    // = 2 and a view 1000 pixels high at 0.01 units per pixel, the rect is 500 high and scaled by
    // 0.02, which gives 10 units.
    const Vector2 size = pixels / s;
    if (Differs(rect->sizeDelta(), size)) {
        rect->setSizeDelta(size);
        // Children laid out against the old size have to be arranged again.
        LayoutRebuilder::MarkLayoutForRebuild(*rect);
    }
    const Vector3 scale = Vector3::one * (s * unitsPerPixel);
    if (!rect->localScale().Equals(scale)) {
        rect->setLocalScale(scale);
    }
    if (!rect->localRotation().Equals(rotation)) {
        rect->setLocalRotation(rotation);
    }
    if (!rect->localPosition().Equals(position)) {
        rect->setLocalPosition(position);
    }
}

void Canvas::ForceUpdateCanvases() {
    auto& canvases = Detail::CanvasRegistry();
    PruneDestroyed(canvases);
    static PerWorld<std::vector<Ref<Canvas>>> room;
    ForEachListed(canvases, room.Get(), [](const Ref<Canvas>& ref) {
        Canvas* canvas = ref.Get();
        // Nested canvases are left out, since they take their placement from the root.
        if (!canvas || !canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) {
            return;
        }
        if (auto* scaler = canvas->GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled()) {
            scaler->Handle();
        }
        canvas->Place();
    });
    // Comes after the loop so that rebuilds marked by Place are done in this same call.
    LayoutRebuilder::RebuildPending();
}

// CanvasScaler.

void CanvasScaler::setMatchWidthOrHeight(float match) {
    _match = Mathf::Clamp01(match);
}

float CanvasScaler::ComputeScaleFactor(const Vector2& screen) const {
    if (_mode == ScaleMode::ConstantPixelSize) {
        return _scaleFactor;
    }
    // Guards the divisions and the logarithms below; a minimised or not yet sized screen gets a
    // neutral factor.
    if (_referenceResolution.x <= 0.0F || _referenceResolution.y <= 0.0F || screen.x <= 0.0F || screen.y <= 0.0F) {
        return 1.0F;
    }
    const float byWidth = screen.x / _referenceResolution.x;
    const float byHeight = screen.y / _referenceResolution.y;
    switch (_matchMode) {
    case ScreenMatchMode::MatchWidthOrHeight: {
        // Blending the logarithms makes doubling and halving cancel out. With an 800x600 reference
        // and a 1600x300 screen the ratios are 2 and 0.5, their logs 1 and -1, and a match of 0.5
        // gives 2^0 = 1, where a plain average would give 1.25.
        const float logWidth = std::log2(byWidth);
        const float logHeight = std::log2(byHeight);
        return std::pow(2.0F, logWidth + (logHeight - logWidth) * _match);
    }
    case ScreenMatchMode::Expand:
        // The smaller ratio leaves the canvas at least as large as the reference on both axes;
        // Shrink takes the larger one and keeps it at most that large.
        return Mathf::Min(byWidth, byHeight);
    case ScreenMatchMode::Shrink:
        return Mathf::Max(byWidth, byHeight);
    }
    return 1.0F;
}

// Does nothing on a nested canvas, whose scale comes from the root. It stores the factor without
// moving anything, so Place has to follow for the change to show.
void CanvasScaler::Handle() {
    auto* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->isRootCanvas()) {
        return;
    }
    Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (canvas->renderMode() == RenderMode::ScreenSpaceCamera && canvas->worldCamera()) {
        // A camera may draw to part of the screen, so its own pixel size is what counts, as in
        // Place.
        screen = canvas->worldCamera()->pixelRect().size();
    }
    canvas->setScaleFactor(ComputeScaleFactor(screen));
    canvas->setReferencePixelsPerUnit(_referencePixelsPerUnit);
}

void CanvasScaler::OnEnable() {
    Detail::EnsureUiLoop();
}

// GraphicRaycaster.

Camera* GraphicRaycaster::eventCamera() const {
    const auto* canvas = GetComponent<Canvas>();
    if (!canvas) {
        return nullptr;
    }
    switch (canvas->renderMode()) {
    case RenderMode::ScreenSpaceOverlay:
        return nullptr;
    case RenderMode::ScreenSpaceCamera:
        return canvas->worldCamera();
    case RenderMode::WorldSpace:
        return canvas->worldCamera() ? canvas->worldCamera() : Camera::main();
    }
    return nullptr;
}

bool GraphicRaycaster::isOverlay() const {
    const auto* canvas = GetComponent<Canvas>();
    // The mode is tested as well because a world-space canvas can have a null event camera when
    // there is no main camera either.
    return canvas && eventCamera() == nullptr && canvas->renderMode() != RenderMode::WorldSpace;
}

int GraphicRaycaster::sortOrderPriority() const {
    const auto* canvas = GetComponent<Canvas>();
    // Canvases that are not overlays all share INT_MIN, so EventSystem::RaycastAll finds them
    // equal here and goes on to compare the hits' own sorting orders.
    return canvas && isOverlay() ? canvas->sortingOrder() : INT_MIN;
}

// Works in two passes: collect the candidates in draw order, then test them from the last drawn to
// the first, so hits are appended topmost first. The raw pointers in _graphics and _stack are
// meant for this call alone and are refilled by the next.
void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    auto* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->isActiveAndEnabled()) {
        return;
    }
    const Camera* camera = eventCamera();
    const Vector3 viewDirection = camera ? camera->transform().forward() : Vector3::forward;
    // Draw order: depth first through the canvas, nested canvases left to their own raycasters.
    std::vector<std::pair<Graphic*, int>>& graphics = _graphics;
    graphics.clear();
    int depth = 0;
    std::vector<Transform*>& stack = _stack;
    stack.assign(1, &canvas->transform());
    while (!stack.empty()) {
        Transform* node = stack.back();
        stack.pop_back();
        GameObject& object = node->gameObject();
        if (!object.activeInHierarchy()) {
            continue;
        }
        // An enabled nested canvas is skipped with its whole subtree. One that is disabled is
        // walked through like a plain object, so its graphics belong to this raycaster.
        if (node != &canvas->transform() && EnabledCanvasOn(object)) {
            continue;
        }
        ForEachComponent<Graphic>(object, [&](Graphic& graphic) {
            // Counted before the filter, so depth is the place among all graphics in the walk,
            // whether or not they take raycasts.
            ++depth;
            if (graphic.isActiveAndEnabled() && graphic.raycastTarget()) {
                graphics.emplace_back(&graphic, depth);
            }
            return true;
        });
        // Pushed last to first, so the first child is popped next and its subtree is finished
        // before its sibling's.
        for (int i = node->childCount() - 1; i >= 0; --i) {
            stack.push_back(node->GetChild(i));
        }
    }
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* graphic = it->first;
        RectTransform* rect = graphic->rectTransform();
        if (!rect || !RectTransformUtility::RectangleContainsScreenPoint(*rect, eventData.position, camera)) {
            continue;
        }
        if (!graphic->Raycast(eventData.position, camera)) {
            continue;
        }
        // A dot product of zero or less means the graphic is turned away from the view or seen
        // edge-on.
        if (_ignoreReversedGraphics && Vector3::Dot(viewDirection, graphic->transform().forward()) <= 0.0F) {
            continue;
        }
        RaycastResult result;
        result.gameObject = &graphic->gameObject();
        result.module = this;
        result.screenPosition = eventData.position;
        Vector3 world;
        if (RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, eventData.position, camera, world)) {
            result.worldPosition = world;
            result.distance = camera ? Vector3::Distance(camera->transform().position(), world) : 0.0F;
        }
        result.sortingOrder = canvas->sortingOrder();
        result.depth = it->second;
        // The list is shared by the raycasters of one RaycastAll, so the index counts across them
        // and settles ties there.
        result.index = static_cast<int>(results.size());
        results.push_back(result);
    }
}

// CanvasGroup.

void CanvasGroup::setAlpha(float value) {
    _alpha = Mathf::Clamp01(value);
}

namespace {
// Visits the enabled groups from the object upward and returns false as soon as visit does. A
// group that ignores its parents is still visited itself, along with the others on its object; the
// walk stops before the next ancestor. Disabled groups neither count nor stop the walk.
template <class F> bool WalkGroups(const GameObject& gameObject, F&& visit) {
    for (const GameObject* current = &gameObject; current;) {
        bool stop = false;
        const bool wentOn = ForEachComponent<CanvasGroup>(*current, [&](CanvasGroup& group) {
            if (!group.isActiveAndEnabled()) {
                return true;
            }
            stop = stop || group.ignoreParentGroups();
            return static_cast<bool>(visit(group));
        });
        if (!wentOn) {
            return false;
        }
        if (stop) {
            break;
        }
        Transform* parent = current->transform().parent();
        current = parent ? &parent->gameObject() : nullptr;
    }
    return true;
}
} // namespace

bool CanvasGroup::AllowsInteraction(const GameObject& gameObject) {
    return WalkGroups(gameObject, [](const CanvasGroup& g) { return g.interactable(); });
}

bool CanvasGroup::AllowsRaycasts(const GameObject& gameObject) {
    return WalkGroups(gameObject, [](const CanvasGroup& g) { return g.blocksRaycasts(); });
}

// Two groups of alpha 0.5 give 0.25. The visitor returns true even at zero, so the walk ends at
// the top or at a group that ignores its parents.
float CanvasGroup::CombinedAlpha(const GameObject& gameObject) {
    float alpha = 1.0F;
    WalkGroups(gameObject, [&](const CanvasGroup& g) {
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

// RectTransformUtility.

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    // The rect's own position lies on its plane, and the normal points back toward a viewer
    // looking along +z.
    const Plane plane(rect.rotation() * Vector3::back, rect.position());
    Ray ray;
    if (camera) {
        ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0F});
    } else {
        // Overlay space: screen pixels are world units, looking along +z.
        ray = Ray({screenPoint.x, screenPoint.y, plane.ClosestPointOnPlane(rect.position()).z - 100000.0F},
                  Vector3::forward);
    }
    float enter = 0.0F;
    if (!plane.Raycast(ray, enter)) {
        // The plane may face away; a ray meets it from either side.
        const Plane flipped = plane.flipped();
        if (!flipped.Raycast(ray, enter)) {
            return false;
        }
    }
    worldPoint = ray.GetPoint(enter);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) {
        return false;
    }
    // The point lies on the rect's plane, so local z carries nothing and is dropped.
    const Vector3 local = rect.InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

// Compares in the rect's local space, so rotation and scale are already accounted for and the test
// stays a simple range check.
bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) {
        return false;
    }
    const Rect r = rect.rect();
    // Edges belong to the rect, but a rect without area covers nothing: a collapsed cell must not take the
    // touches of what is drawn at its centre.
    if (r.width <= 0.0F || r.height <= 0.0F) {
        return false;
    }
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
    if (!camera) {
        return {worldPoint.x, worldPoint.y};
    }
    const Vector3 screen = camera->WorldToScreenPoint(worldPoint);
    return {screen.x, screen.y};
}

} // namespace Engine
