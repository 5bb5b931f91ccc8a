#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Transform;
}

namespace VT {

// A world marker of one player colour: shown at a ground point or following an avatar's model for
// ShowTime seconds, with a sound; team matches only; off for good once the match is finished.
class PingArrow : public Engine::MonoBehaviour {
public:
    static constexpr const char* ShowSound = "event:/PLAYER/hud/interface_ping_arrow";

    float ShowTime = 5.0F;
    // The height the marker stands at.
    float _yPos = 0.0F;

    void Show(const Engine::Vector3& position);
    void Show(Engine::Transform& target);
    bool Showing() const { return _left > 0.0F; }
    // The marked point: the followed transform's while it lives.
    Engine::Vector3 Point() const;
    bool Following() const { return static_cast<bool>(_target); }

protected:
    void Update() override;

private:
    bool Finished() const;
    void Begin();

    float _left = 0.0F;
    Engine::Vector3 _point;
    Engine::Ref<Engine::Transform> _target;
};

} // namespace VT
