#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class Camera;
class Material;
class Mesh;
} // namespace Engine

// The layered cloud renderer sample: a stack of quads, one above the other through cloudHeight, drawn with
// one material that knows the stack's middle height. The engine draws no immediate-mode meshes, so this
// keeps the stack's placement (matrices) and the material's values; drawing them is left to a renderer
// that can.
class DrawCloudsExample : public Engine::MonoBehaviour {
public:
    std::int32_t horizontalStackSize = 20;
    float cloudHeight = 1.0F;
    std::shared_ptr<Engine::Mesh> quadMesh;
    std::shared_ptr<Engine::Material> cloudMaterial;
    std::int32_t layer = 0;
    Engine::Ref<Engine::Camera> Camera;
    bool castShadows = false;
    bool useGpuInstancing = false;

    // The quads' placements, built when the component starts.
    const std::vector<Engine::Matrix4x4>& Matrices() const { return matrices; }

protected:
    void Start() override;

private:
    float offset = 0.0F;
    std::vector<Engine::Matrix4x4> matrices;
};
