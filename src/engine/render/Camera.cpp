/*
 * Converts points between world, viewport and screen space, builds picking rays, tests boxes
 * against the view frustum and keeps the list of enabled cameras. Screen conversions go through
 * viewport space, where the visible area runs from 0 to 1 and z carries the distance in front of
 * the camera. The matrices and the pixel rectangle are computed anew on each call, so they follow
 * the transform and the target size. OnEnable and OnDisable maintain the registry that allCameras
 * and main read.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/perworld/PerWorld.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
std::vector<Ref<Camera>>& Registry() {
    static PerWorld<std::vector<Ref<Camera>>> cameras;
    return cameras.Get();
}
} // namespace

void Camera::setFieldOfView(float degrees) {
    // Keeps the half angle above 0 and below 90 degrees, where the tangent used by
    // ViewportToWorldPoint is positive and finite.
    _fieldOfView = Mathf::Clamp(degrees, 0.00001F, 179.0F);
}

float Camera::aspect() const {
    // Once setAspect has run, its value wins over the shape of the target, even after a resize.
    if (_aspectSet) {
        return _aspect;
    }
    const Rect pixels = pixelRect();
    return pixels.height > 0.0F ? pixels.width / pixels.height : 1.0F;
}

void Camera::setAspect(float value) {
    _aspect = value;
    _aspectSet = true;
}

Rect Camera::pixelRect() const {
    const float targetWidth = static_cast<float>(_targetTexture ? _targetTexture->width() : Screen::width());
    const float targetHeight = static_cast<float>(_targetTexture ? _targetTexture->height() : Screen::height());
    // The edges are clamped, not the size: x -0.5 with width 1 gives edges 0 and 0.5, so half the
    // target width remains.
    const float xMin = Mathf::Clamp01(_rect.xMin());
    const float yMin = Mathf::Clamp01(_rect.yMin());
    const float xMax = Mathf::Clamp01(_rect.xMax());
    const float yMax = Mathf::Clamp01(_rect.yMax());
    return Rect::MinMaxRect(xMin * targetWidth, yMin * targetHeight, xMax * targetWidth, yMax * targetHeight);
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}

int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    // View space looks down negative z while the transform's forward is positive z, hence the
    // flip. The scale is fixed at one, so scaling the object does not distort the view.
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one) *
           Matrix4x4::Scale({1.0F, 1.0F, -1.0F});
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Exact inverse of cameraToWorldMatrix: the factors swap order, and the z flip is its own
    // inverse. Change both together.
    return Matrix4x4::Scale({1.0F, 1.0F, -1.0F}) *
           Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (_orthographic) {
        return Matrix4x4::Ortho(-_orthographicSize * a, _orthographicSize * a, -_orthographicSize, _orthographicSize,
                                _near, _far);
    }
    return Matrix4x4::Perspective(_fieldOfView, a, _near, _far);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(position);
    const Vector4 clip = projectionMatrix() * Vector4{view.x, view.y, view.z, 1.0F};
    // Avoids dividing by zero for a point in the camera's own plane under perspective.
    const float w = clip.w != 0.0F ? clip.w : 1.0F;
    // Maps -1..1 to 0..1. A point 5 units ahead has view z -5 and returns z 5; a negative z means
    // it lies behind the camera.
    return {(clip.x / w + 1.0F) * 0.5F, (clip.y / w + 1.0F) * 0.5F, -view.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& position) const {
    const Rect pixels = pixelRect();
    return {pixels.x + position.x * pixels.width, pixels.y + position.y * pixels.height, position.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& position) const {
    const Rect pixels = pixelRect();
    // An empty pixel rectangle yields 0 instead of a division by zero.
    const float x = pixels.width != 0.0F ? (position.x - pixels.x) / pixels.width : 0.0F;
    const float y = pixels.height != 0.0F ? (position.y - pixels.y) / pixels.height : 0.0F;
    return {x, y, position.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
    const float ndcX = position.x * 2.0F - 1.0F;
    const float ndcY = position.y * 2.0F - 1.0F;
    const float distance = position.z;
    float halfHeight = _orthographicSize;
    if (!_orthographic) {
        // Half the height of the view at that distance: with a 90 degree field of view and
        // distance 10 it is 10. In orthographic mode it does not depend on distance.
        halfHeight = distance * std::tan(_fieldOfView * Mathf::Deg2Rad * 0.5F);
    }
    const Vector3 view{ndcX * halfHeight * aspect(), ndcY * halfHeight, -distance};
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ViewportPointToRay(const Vector3& position) const {
    // The incoming z is ignored; the ray starts on the near plane.
    const Vector3 onNear = ViewportToWorldPoint({position.x, position.y, _near});
    if (_orthographic) {
        return Ray(onNear, transform().forward());
    }
    // Perspective rays fan out from the camera position, whereas orthographic ones above all run
    // parallel to forward.
    return Ray(onNear, onNear - transform().position());
}

Ray Camera::ScreenPointToRay(const Vector3& position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

bool Camera::IsVisible(const Bounds& bounds) const {
    return GeometryUtility::TestPlanesAABB(GeometryUtility::CalculateFrustumPlanes(*this), bounds);
}

void Camera::Render() {
    if (_targetTexture && _targetTexture->IsCreated()) {
        _targetTexture->Clear(_backgroundColor);
    }
}

Camera* Camera::main() {
    // The first match in registry order wins, and disabled cameras are already filtered out.
    for (Camera* camera : allCameras()) {
        if (camera->gameObject().CompareTag("MainCamera")) {
            return camera;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras;
    auto& registry = Registry();
    // Dead references must go first, because the loop below dereferences each entry. The result is
    // a separate list, so later registry changes do not disturb a caller iterating over it.
    registry.erase(std::remove_if(registry.begin(), registry.end(), [](const Ref<Camera>& c) { return !c; }),
                   registry.end());
    for (const Ref<Camera>& camera : registry) {
        if (camera->isActiveAndEnabled()) {
            cameras.push_back(camera.Get());
        }
    }
    return cameras;
}

void Camera::OnEnable() {
    auto& registry = Registry();
    // Keeps each camera in the list once, even if this is called twice in a row.
    if (std::find(registry.begin(), registry.end(), Ref<Camera>(this)) == registry.end()) {
        registry.emplace_back(this);
    }
}

void Camera::OnDisable() {
    auto& registry = Registry();
    registry.erase(std::remove(registry.begin(), registry.end(), Ref<Camera>(this)), registry.end());
}

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Camera& camera) {
    return CalculateFrustumPlanes(camera.projectionMatrix() * camera.worldToCameraMatrix());
}

// Each plane is the last row plus or minus another, since a point is inside when -w <= x <= w, and
// likewise for y and z. The normals point inward, in the order left, right, bottom, top, near,
// far.
std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Matrix4x4& m) {
    const Vector4 r0 = m.GetRow(0);
    const Vector4 r1 = m.GetRow(1);
    const Vector4 r2 = m.GetRow(2);
    const Vector4 r3 = m.GetRow(3);
    auto make = [](const Vector4& v) {
        const Vector3 normal{v.x, v.y, v.z};
        const float length = normal.magnitude();
        Plane plane;
        // Dividing both parts by the same length makes plane distances true lengths. A zero normal
        // keeps the default Plane.
        if (length > 0.0F) {
            plane.normal = normal / length;
            plane.distance = v.w / length;
        }
        return plane;
    };
    return {make(r3 + r0), make(r3 - r0), make(r3 + r1), make(r3 - r1), make(r3 + r2), make(r3 - r2)};
}

bool GeometryUtility::TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds) {
    for (const Plane& plane : planes) {
        // Picks the corner furthest along the inward normal: for normal x 1, center x 3 and
        // extents x 2, that is x 5. If even this corner is behind the plane, the whole box is
        // outside. Touching counts as visible, and a box near a frustum edge may pass although it
        // is outside, when no single plane excludes it.
        const Vector3 farthest{bounds.center.x + (plane.normal.x >= 0.0F ? bounds.extents.x : -bounds.extents.x),
                               bounds.center.y + (plane.normal.y >= 0.0F ? bounds.extents.y : -bounds.extents.y),
                               bounds.center.z + (plane.normal.z >= 0.0F ? bounds.extents.z : -bounds.extents.z)};
        if (plane.GetDistanceToPoint(farthest) < 0.0F) {
            return false;
        }
    }
    return true;
}

} // namespace Engine
