#pragma once

// The ground in a wall's shadow while the local player aims: every wall the aim volume touches casts a flat
// shadow polygon away from the local avatar, and an aim line shows the stretch beyond its first wall.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsCallbacks.h"

#include <array>
#include <limits>
#include <memory>
#include <vector>

namespace Engine {
class GameObject;
class LineRenderer;
class Mesh;
class MeshRenderer;
class Transform;
} // namespace Engine

namespace VT::Hud {

class WallBlindSpotCreator;

// On a wall: shows and hides the wall's shadow.
class WallBlindSpotActivator : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::GameObject> _wallBlindSpotCreator;

    void Activate();
    void Deactivate();

protected:
    void Awake() override;
};

// On the aim volume: the walls it touches cast their shadows until it is switched off.
class AimWallBlindSpotActivator : public Engine::MonoBehaviour, public Engine::ITriggerCallbacks {
public:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    const std::vector<Engine::Ref<WallBlindSpotActivator>>& ActivatedWalls() const { return _activatedWalls; }

protected:
    void OnDisable() override;

private:
    std::vector<Engine::Ref<WallBlindSpotActivator>> _activatedWalls;
};

// The shadow polygon of one wall: 4 vertices from the wall's two extreme corners, as seen from the avatar.
class WallBlindSpotCreator : public Engine::MonoBehaviour {
public:
    struct ExtremeCorners {
        Engine::Vector3 LeftCorner;
        Engine::Vector3 RightCorner;
    };

    float Radius = 0.5F;
    std::vector<Engine::Ref<Engine::Transform>> _corners;
    float _sizeShadow = 50;
    float _yPos = 0.1F;

    // The corners bounding the wall from the viewer at p, the wall (its creator) standing at position.
    ExtremeCorners Corners(const Engine::Vector3& p, const Engine::Vector3& position) const;
    const std::array<Engine::Vector3, 4>& Vertices() const { return _vertices; }
    bool IsCircleWall() const { return _isCircleWall; }

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Ref<Engine::Transform> _player;
    std::shared_ptr<Engine::Mesh> _mesh;
    std::vector<Engine::Vector3> _cornersPoints;
    std::array<Engine::Vector3, 4> _vertices{};
    Engine::Vector3 _position;
    bool _isCircleWall = true;
};

// Along a line-shaped aim element: the part of the line beyond the first wall within its length.
class WallBlindSpotDetector : public Engine::MonoBehaviour {
public:
    static constexpr int WallLayer = 19;

    int _wallMask = 1 << WallLayer;
    float _maxDistance = 15;
    float _width = 0.5F;
    float widthOffset = 0.25F;

    float SqrMagnitudeToTheWall() const { return _sqrMagnitudeToTheWall; }

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::MeshRenderer> _meshRenderer;
    std::shared_ptr<Engine::Mesh> _mesh;
    Engine::Ref<Engine::LineRenderer> _lineRenderer;
    float _sqrMagnitudeToTheWall = std::numeric_limits<float>::max();
};

// Turns its object to the match camera.
class LookAtCamera : public Engine::MonoBehaviour {
protected:
    void LateUpdate() override;
};

} // namespace VT::Hud
