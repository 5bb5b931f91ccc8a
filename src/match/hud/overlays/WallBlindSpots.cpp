/*
 * Works out, frame by frame, which ground lies behind walls as seen from the local avatar. For
 * single walls, the aim volume's trigger callbacks switch a wall's creator object on and off, and
 * that creator rebuilds a four-vertex shape from the avatar's position. For line-shaped aims, the
 * detector casts its own rays and needs no activators. Both write only vertices, to a mesh found
 * through MeshOf. The billboard at the end is independent of the rest.
 */
#include "match/hud/overlays/WallBlindSpots.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "match/session/Player.h"
#include "match/spells/ACameraOperator.h"

#include <algorithm>
#include <cmath>

namespace VT::Hud {

namespace {
// The local avatar, whose model follows it (a headless peer's model mover stays parked).
Engine::Transform* LocalModel() {
    Player* my = Player::My();
    return my ? &my->transform() : nullptr;
}

std::shared_ptr<Engine::Mesh> MeshOf(Engine::GameObject& object) {
    auto* filter = object.GetComponent<Engine::MeshFilter>();
    if (!filter) {
        return nullptr;
    }
    // A filter without a mesh gets an empty one; without a filter the result is null, which the
    // callers test before writing.
    if (!filter->mesh()) {
        filter->setMesh(std::make_shared<Engine::Mesh>());
    }
    return filter->mesh();
}
} // namespace

// --- Wall

void WallBlindSpotActivator::Awake() {
    const auto* capsule = GetComponent<Engine::CapsuleCollider>();
    if (capsule && _wallBlindSpotCreator) {
        if (auto* creator = _wallBlindSpotCreator->GetComponent<WallBlindSpotCreator>()) {
            creator->Radius = capsule->radius();
        }
    }
}

void WallBlindSpotActivator::Activate() {
    if (_wallBlindSpotCreator) {
        _wallBlindSpotCreator->SetActive(true);
    }
}

void WallBlindSpotActivator::Deactivate() {
    if (_wallBlindSpotCreator) {
        _wallBlindSpotCreator->SetActive(false);
    }
}

// --- Aim volume

void AimWallBlindSpotActivator::OnTriggerEnter(Engine::Collider& other) {
    auto* wall = other.GetComponent<WallBlindSpotActivator>();
    if (!wall) {
        return;
    }
    wall->Activate();
    _activatedWalls.emplace_back(wall);
}

void AimWallBlindSpotActivator::OnTriggerExit(Engine::Collider& other) {
    auto* wall = other.GetComponent<WallBlindSpotActivator>();
    if (!wall) {
        return;
    }
    wall->Deactivate();
    std::erase_if(_activatedWalls, [wall](const auto& listed) { return !listed || listed.Get() == wall; });
}

// Switches off the walls still touched, which would otherwise keep their shadows until an
// OnTriggerExit came.
void AimWallBlindSpotActivator::OnDisable() {
    for (const auto& wall : _activatedWalls) {
        if (wall) {
            wall->Deactivate();
        }
    }
    _activatedWalls.clear();
}

// --- Shadow polygon

void WallBlindSpotCreator::Start() {
    _isCircleWall = _corners.size() < 3;
    if (!_isCircleWall) {
        for (const auto& corner : _corners) {
            if (corner) {
                // World positions, read once before the object is detached and reset, so corners
                // that are its children are still in place.
                _cornersPoints.push_back(corner->position());
            }
        }
        // Empty refs were skipped, so the count is tested again: four entries with two empty leave
        // two points, and the wall counts as round.
        _isCircleWall = _cornersPoints.size() < 3;
    }
    // Out of the wall: the polygon lies in the world's axes, whatever the wall's turn and scale.
    transform().SetParent(nullptr, true);
    transform().setLocalScale({1, 1, 1});
    transform().setRotation(Engine::Quaternion::identity);
    _position = transform().position();
    _player = LocalModel();
    _mesh = MeshOf(gameObject());
}

WallBlindSpotCreator::ExtremeCorners WallBlindSpotCreator::Corners(const Engine::Vector3& p,
                                                                   const Engine::Vector3& position) const {
    const Engine::Vector3 n = (position - p).normalized();
    if (_isCircleWall) {
        // The two results are quarter turns of r on the ground plane. With the viewer at the
        // origin, the wall at (0, 0, 10) and Radius 0.5, left is (-0.5, 0, 10) and right (0.5, 0,
        // 10).
        const Engine::Vector3 r = n * Radius;
        return {position + Engine::Vector3{-r.z, r.y, r.x}, position + Engine::Vector3{r.z, r.y, -r.x}};
    }
    const auto nearest = [&](const Engine::Vector3& direction) {
        // front() needs at least one point: Start clears _isCircleWall only with three or more,
        // and before Start the flag is true.
        Engine::Vector3 best = _cornersPoints.front();
        float bestAngle = std::numeric_limits<float>::max();
        for (const Engine::Vector3& corner : _cornersPoints) {
            // The smallest angle to the sideways direction marks the outermost corner as seen from
            // p; on a tie the earlier one stays.
            const float angle = Engine::Vector3::Angle(direction, corner - p);
            if (angle < bestAngle) {
                bestAngle = angle;
                best = corner;
            }
        }
        return best;
    };
    return {nearest({-n.z, n.y, n.x}), nearest({n.z, n.y, -n.x})};
}

void WallBlindSpotCreator::Update() {
    if (!_player) {
        _player = LocalModel();
        if (!_player) {
            return;
        }
    }
    const Engine::Vector3 p = _player->position();
    const ExtremeCorners corners = Corners(p, transform().position());
    // The near pair are corner offsets from the object; the far pair are directions of length
    // _sizeShadow, laid off from the object's origin. For a round wall of radius 0.5 standing 10
    // ahead of the avatar, the left pair is (-0.5, 0, 0) and about (-2.5, 0, 49.9).
    _vertices = {corners.LeftCorner - _position, corners.RightCorner - _position,
                 (corners.LeftCorner - p).normalized() * _sizeShadow,
                 (corners.RightCorner - p).normalized() * _sizeShadow};
    for (Engine::Vector3& vertex : _vertices) {
        vertex.y = 0;
    }
    Engine::Vector3 own = transform().position();
    // Only the height changes, so _position from Start still fits the x and z offsets above.
    own.y = _yPos;
    transform().setPosition(own);
    if (_mesh) {
        _mesh->SetVertices({_vertices.begin(), _vertices.end()});
    }
}

// --- Stretch beyond the first wall

void WallBlindSpotDetector::Awake() {
    _meshRenderer = GetComponent<Engine::MeshRenderer>();
    _lineRenderer = GetComponent<Engine::LineRenderer>();
    _mesh = MeshOf(gameObject());
}

void WallBlindSpotDetector::OnEnable() {
    if (_lineRenderer) {
        _width = _lineRenderer->startWidth();
    }
}

void WallBlindSpotDetector::LateUpdate() {
    // A world without physics has no walls to find.
    if (!Engine::PhysicsWorld::Current()) {
        return;
    }
    widthOffset = _width / 2;
    const Engine::Transform* model = LocalModel();
    const Engine::Vector3 up = transform().up();
    const Engine::Vector3 right = transform().right();
    _sqrMagnitudeToTheWall = std::numeric_limits<float>::max();
    // One ray runs along each edge of the line, as a wall may clip just one side; the nearer hit
    // counts.
    for (const float side : {-1.0F, 1.0F}) {
        Engine::Vector3 origin = transform().position() + right * (side * widthOffset);
        if (model) {
            origin.y = model->position().y;
        }
        Engine::RaycastHit hit;
        if (Engine::Physics::Raycast(origin, up, hit, _maxDistance, _wallMask)) {
            _sqrMagnitudeToTheWall = std::min(_sqrMagnitudeToTheWall, (hit.point - origin).sqrMagnitude());
        }
    }
    const bool hit = _sqrMagnitudeToTheWall < std::numeric_limits<float>::max();
    if (_meshRenderer) {
        _meshRenderer->setEnabled(hit);
    }
    if (!hit || !_mesh) {
        return;
    }
    // A squared distance of 36 gives d = 6, so with the default values the quad runs from 6 to 15
    // along the line, 0.25 to each side.
    const float d = std::sqrt(_sqrMagnitudeToTheWall);
    _mesh->SetVertices(
        {{-widthOffset, d, 0}, {widthOffset, d, 0}, {-widthOffset, _maxDistance, 0}, {widthOffset, _maxDistance, 0}});
}

// --- Billboard

void LookAtCamera::LateUpdate() {
    // Takes over the camera's rotation, not a direction to its position, so the object stays
    // parallel to the view; without a camera it keeps its last rotation.
    if (const ACameraOperator* camera = ACameraOperator::Instance()) {
        transform().setRotation(camera->transform().rotation());
    }
}

} // namespace VT::Hud
