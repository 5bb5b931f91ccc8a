#pragma once

// The cone of a conic card's aim preview: a tapering body from the caster to the waist and a full-width band
// from the waist to the tip, on the ground plane.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <array>
#include <memory>

namespace Engine {
class Mesh;
class MeshFilter;
} // namespace Engine

namespace VT::DataContainers {
class WeaponCardServerData;
}

namespace VT::Hud {

class ConicImage : public Engine::MonoBehaviour {
public:
    static constexpr std::array<int, 15> Triangles{0, 4, 1, 1, 4, 5, 1, 5, 2, 3, 8, 6, 3, 7, 8};
    static const std::array<Engine::Vector2, 9> Uv;

    float _milestone = 0.72F;
    Engine::Ref<Engine::MeshFilter> _blindSpot;

    void Init(const DataContainers::WeaponCardServerData& card, float maxDistance);
    const std::shared_ptr<Engine::Mesh>& mesh() const { return _mesh; }

private:
    void Apply(const std::array<Engine::Vector3, 9>& vertices);

    std::shared_ptr<Engine::Mesh> _mesh;
};

} // namespace VT::Hud
