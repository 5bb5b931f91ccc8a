#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMesh.h"

#include <cstddef>
#include <cstdint>

namespace Engine {

namespace Detail {
class NavigationWorldImpl;
}

// Walks its object over the navigation mesh towards a destination. When enabled it joins the current
// NavigationWorld and places itself on the mesh at its object's position; a destination is planned at
// the agent's next update (pathPending until then), and from then on each frame the agent speeds up
// (acceleration), turns (angularSpeed) and moves along the path's corners, slowing down for the end
// (autoBraking) and stopping within stoppingDistance of it. Moving the object's Transform places the agent
// where it was moved.
class NavMeshAgent final : public Behaviour {
public:
    NavMeshAgent() = default;
    ~NavMeshAgent() override;

    // Metres per second, degrees per second, metres per second squared, metres. Negative or non-finite
    // values are refused (logged).
    float speed() const { return _speed; }
    void setSpeed(float value);
    float angularSpeed() const { return _angularSpeed; }
    void setAngularSpeed(float value);
    float acceleration() const { return _acceleration; }
    void setAcceleration(float value);
    float stoppingDistance() const { return _stoppingDistance; }
    void setStoppingDistance(float value);
    bool autoBraking() const { return _autoBraking; }
    void setAutoBraking(bool value) { _autoBraking = value; }
    int areaMask() const { return _areaMask; }
    void setAreaMask(int value);
    int agentTypeID() const { return _agentTypeID; }
    void setAgentTypeID(int value);
    bool isStopped() const { return _isStopped; }
    void setIsStopped(bool value) { _isStopped = value; }
    // Whether the agent writes its position and heading to its Transform.
    bool updatePosition() const { return _updatePosition; }
    void setUpdatePosition(bool value) { _updatePosition = value; }
    bool updateRotation() const { return _updateRotation; }
    void setUpdateRotation(bool value) { _updateRotation = value; }

    const Vector3& destination() const { return _destination; }
    void setDestination(const Vector3& value) { SetDestination(value); }
    // False (logged) while the agent is disabled or off the mesh.
    bool SetDestination(const Vector3& target);
    void ResetPath();
    // Moves the agent to the mesh point at the position and drops its path; false when that is off the mesh.
    bool Warp(const Vector3& position);
    bool CalculatePath(const Vector3& target, NavMeshPath& path) const;

    bool isOnNavMesh() const { return _onMesh; }
    bool pathPending() const { return _pathPending; }
    bool hasPath() const { return _hasPath; }
    const NavMeshPath& path() const { return _path; }
    NavMeshPathStatus pathStatus() const { return _path.status(); }
    // Along the path from the agent to its end; infinite while a path is pending, 0 without a path.
    float remainingDistance() const;
    const Vector3& velocity() const { return _velocity; }
    // Where the agent is on the mesh (the Transform follows it when updatePosition is set).
    const Vector3& nextPosition() const { return _position; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Detail::NavigationWorldImpl;

    float _speed = 3.5F;
    float _angularSpeed = 120.0F;
    float _acceleration = 8.0F;
    float _stoppingDistance = 0.0F;
    bool _autoBraking = true;
    int _areaMask = NavMesh::AllAreas;
    int _agentTypeID = 0;
    bool _isStopped = false;
    bool _updatePosition = true;
    bool _updateRotation = true;

    Vector3 _destination;
    NavMeshPath _path;
    std::size_t _corner = 0; // the corner being walked to
    bool _pathPending = false;
    bool _hasPath = false;
    bool _onMesh = false;
    Vector3 _position;
    Vector3 _written; // the Transform position as last written
    std::uint32_t _polygon = 0;
    float _currentSpeed = 0.0F;
    Vector3 _velocity;
    Detail::NavigationWorldImpl* _world = nullptr;
};

} // namespace Engine
