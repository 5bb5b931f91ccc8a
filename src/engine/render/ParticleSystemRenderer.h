#pragma once

#include "engine/render/Renderer.h"

#include <memory>
#include <utility>

namespace Engine {

// Draws the particle system on its object with its material (slot 0) and, for particles that leave trails,
// the trail material.
class ParticleSystemRenderer : public Renderer {
public:
    const std::shared_ptr<Material>& trailMaterial() const { return _trailMaterial; }
    void setTrailMaterial(std::shared_ptr<Material> material) { _trailMaterial = std::move(material); }

private:
    std::shared_ptr<Material> _trailMaterial;
};

} // namespace Engine
