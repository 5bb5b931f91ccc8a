#pragma once

// Ground circles under the avatars: white with a run dot for the local player's own, blue for allies and red
// for enemies; for spectators and viewers blue and red stand for the two sides. A circle follows its
// avatar's model and is off while the avatar is dead, knocked down or invisible. The trail shows when an
// avatar is knocked back: the fire trail for fire and pyro pushes.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
class ParticleSystem;
class Sprite;
class Transform;
} // namespace Engine

namespace VT {

class Movement;
class Player;
class PlayerForceController;
class SessionAvatar;

class PlayerCircles : public Engine::MonoBehaviour {
public:
    struct CirclePair {
        // The avatar's model, whose place the circle takes.
        Engine::Ref<Engine::Transform> Links;
        Engine::Ref<Engine::Transform> CircleTransform;
        Engine::Ref<VT::Player> Player;
    };

    std::vector<Engine::Ref<Engine::GameObject>> Circles;
    std::shared_ptr<Engine::Sprite> White;
    std::shared_ptr<Engine::Sprite> Red;
    std::shared_ptr<Engine::Sprite> Blue;

    const std::vector<CirclePair>& Pairs() const { return _circles; }
    // The circle of the avatar; null when it has none.
    Engine::GameObject* CircleOf(const VT::Player& player) const;

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Engine::Task<> WaitForSession();
    void OnPlayerCreated(SessionAvatar* avatar);
    void SetCircle(std::uint32_t netId, bool active);

    int _currentCircle = 0;
    std::vector<CirclePair> _circles;
    bool _subscribed = false;
    // The local avatar's run dot.
    Engine::Ref<Engine::Transform> _dot;
    Engine::Ref<Engine::Transform> _dotCircle;
    Engine::Ref<Movement> _myMovement;
    float _dotDistance = 0;
};

class PlayerTrail : public Engine::MonoBehaviour {
public:
    enum class Type : std::int32_t { Fire = 0, Simple = 1 };
    static constexpr int TrailParticles = 15;

    Engine::Ref<Engine::ParticleSystem> FireTrail;
    Engine::Ref<Engine::ParticleSystem> Trail;

    void SetPlayer(VT::Player& player);
    static Type TypeOf(std::string_view reason);

protected:
    void OnDestroy() override;

private:
    void OnImpulse(Engine::Vector3 force, const std::string& reason);

    Engine::Ref<Movement> _movement;
    Engine::Ref<PlayerForceController> _forceController;
};

// The scene's circles, with a pool for the largest match.
void BuildPlayerCircles();

} // namespace VT
