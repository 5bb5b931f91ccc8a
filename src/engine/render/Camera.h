#pragma once

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/math/Matrix4x4.h"

#include <array>
#include <memory>
#include <vector>

namespace Engine {

class RenderTexture;

enum class CameraClearFlags : int { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A view of the world with real projection math (perspective or orthographic), placed by its transform
// and looking along its forward axis. Viewport coordinates run 0..1 across the camera's rect with z the
// distance in front of the camera; screen coordinates are pixels of the target (the render texture, else
// the screen), from the lower-left corner.
class Camera : public Behaviour {
public:
    float fieldOfView() const { return _fieldOfView; }
    // Vertical, in degrees; clamped to 0.00001..179.
    void setFieldOfView(float degrees);
    float nearClipPlane() const { return _near; }
    void setNearClipPlane(float value) { _near = value; }
    float farClipPlane() const { return _far; }
    void setFarClipPlane(float value) { _far = value; }
    bool orthographic() const { return _orthographic; }
    void setOrthographic(bool value) { _orthographic = value; }
    // Half the vertical size of the view, in world units.
    float orthographicSize() const { return _orthographicSize; }
    void setOrthographicSize(float value) { _orthographicSize = value; }
    // Width over height: the pixel rect's unless set; ResetAspect returns to that.
    float aspect() const;
    void setAspect(float value);
    void ResetAspect() { _aspectSet = false; }

    // The normalised viewport rect on the target (0, 0, 1, 1 by default).
    const Rect& rect() const { return _rect; }
    void setRect(const Rect& value) { _rect = value; }
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    float depth() const { return _depth; }
    void setDepth(float value) { _depth = value; }
    // Bit n set: objects on layer n are drawn (all layers by default).
    int cullingMask() const { return _cullingMask; }
    void setCullingMask(int mask) { _cullingMask = mask; }
    const Color& backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(const Color& color) { _backgroundColor = color; }
    CameraClearFlags clearFlags() const { return _clearFlags; }
    void setClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
    const std::shared_ptr<RenderTexture>& targetTexture() const { return _targetTexture; }
    void setTargetTexture(std::shared_ptr<RenderTexture> texture) { _targetTexture = std::move(texture); }

    // World to camera space (camera space looks down -z, the common convention) and back.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& position) const;
    Vector3 WorldToScreenPoint(const Vector3& position) const;
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToWorldPoint(const Vector3& position) const;
    Vector3 ViewportToScreenPoint(const Vector3& position) const;
    Vector3 ScreenToViewportPoint(const Vector3& position) const;
    // From the near plane through the point (z is ignored).
    Ray ViewportPointToRay(const Vector3& position) const;
    Ray ScreenPointToRay(const Vector3& position) const;

    // Whether any part of the box lies inside the view frustum.
    bool IsVisible(const Bounds& bounds) const;
    // Clears the target texture (when created) to the background colour; nothing else is drawn.
    void Render();

    // The first enabled camera tagged "MainCamera"; null when none.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static std::vector<Camera*> allCameras();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _fieldOfView = 60.0F;
    float _near = 0.3F;
    float _far = 1000.0F;
    bool _orthographic = false;
    float _orthographicSize = 5.0F;
    float _aspect = 1.0F;
    bool _aspectSet = false;
    Rect _rect{0.0F, 0.0F, 1.0F, 1.0F};
    float _depth = 0.0F;
    int _cullingMask = -1;
    Color _backgroundColor{0.19F, 0.3F, 0.47F, 0.0F};
    CameraClearFlags _clearFlags = CameraClearFlags::Skybox;
    std::shared_ptr<RenderTexture> _targetTexture;
};

// Frustum tests. Planes face inwards, in the order left, right, bottom, top, near, far.
class GeometryUtility {
public:
    static std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
    // From a world-to-clip matrix (projection * worldToCamera).
    static std::array<Plane, 6> CalculateFrustumPlanes(const Matrix4x4& worldToClip);
    // True when the box is inside or crosses every plane.
    static bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
};

} // namespace Engine
