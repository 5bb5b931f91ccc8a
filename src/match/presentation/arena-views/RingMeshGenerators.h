#pragma once

// The flat annulus meshes that draw the closing zone, generated at run time and rebuilt as the zone moves: the
// plain ring, the lava's ring, the warning band of the current shrink and the curved rim, with the two height
// followers that turn the zone height into their radii.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"
#include "match/arena/LavaPositionChangedHandler.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class Mesh;
class MeshCollider;
class MeshFilter;
class Renderer;
} // namespace Engine

namespace VT {

class MaterialFadeTweneer;
class RingHexSystemModel;

class RingMeshGenerator : public Engine::MonoBehaviour {
public:
    float _radius = 23.1F;
    float _bigRadius = 23.1F;
    std::int32_t _slices = 36;
    // Every filter shows the one mesh; without filters nothing is ever built.
    std::vector<Engine::Ref<Engine::MeshFilter>> _meshFilters;
    std::vector<Engine::Ref<Engine::Renderer>> _meshRenderers;
    // Optional: given every rebuilt mesh as its physics shape.
    Engine::Ref<Engine::MeshCollider> _collider;

    float Radius() const { return _radius; }
    void Radius(float value);
    float BigRadius() const { return _bigRadius; }
    void BigRadius(float value);
    std::int32_t Slices() const { return _slices; }
    void Slices(std::int32_t value);

    // Rebuilds once when either radius changed, not at all otherwise.
    void ChangeRadiuses(float big, float small);
    void UpdateMesh(float radius, std::int32_t slices);
    void UpdateMesh();

    const std::shared_ptr<Engine::Mesh>& Mesh() const { return _lavaMesh; }
    // How many times the arrays were allocated; they are reused while the counts stay.
    int Allocations() const { return _allocations; }

protected:
    void Awake() override;
    virtual void GenerateMesh();
    virtual void SetMesh();
    virtual void SetUVs(int f, int s);
    virtual void SetVertices(float sin, float cos, int f, int s);
    virtual void SetNormals(int f, int s);

    std::shared_ptr<Engine::Mesh> _lavaMesh;
    std::vector<Engine::Vector3> _vertices;
    std::vector<Engine::Vector3> _normals;
    std::vector<Engine::Vector2> _uvs;
    std::int32_t _vertexCount = -1;
    std::vector<int> _indices;
    int _allocations = 0;
};

// The lava's ring, under its own type.
class LavaMeshGenerator : public RingMeshGenerator {};

// The band the zone closes to during the current shrink: each warning fades it in through the fade on its
// object, which hides it again when its fade is done; at the latest it is hidden once the shrink has ended.
class NextLavaPositionMeshGenerator : public RingMeshGenerator {
public:
    static constexpr float HideDelay = 0.4F;

    // One radius per stage; the band of ring i lies between entries i and i + 1. When empty at a warning, it
    // is the ring data's stage heights taken to radii by _heightToRadius.
    std::vector<float> _radiuses;
    Engine::AnimationCurve _heightToRadius;
    Engine::Ref<MaterialFadeTweneer> _materialFadeTweener;
    Engine::Ref<RingHexSystemModel> _ringHexSystemModel;

    void Set(float small, float big);
    void Beware(std::int32_t hexIndex);
    // The band's fade is showing it.
    bool Shown() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void SetUVs(int f, int s) override;

private:
    Engine::Task<> WaitForRings();
    Engine::Task<> HideAfterShrink();
};

// A rim of P edge rings across the width, placed and raised by curves; every quad is a fan around its centre.
class OstrelMeshGenerator : public RingMeshGenerator {
public:
    static inline const Engine::Vector3 up{0, 1, 0};

    std::int32_t _parts = 2;
    Engine::AnimationCurve _curve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::AnimationCurve _heightCurve = Engine::AnimationCurve::Linear(0, 0, 1, 0);
    bool _qualityChangeable = false;
    std::int32_t _highQualitySlices = 36;
    bool active = true;

protected:
    void Awake() override;
    void GenerateMesh() override;
    void SetMesh() override;

private:
    std::vector<float> sins;
    std::vector<float> cosins;
    std::vector<float> heights;
    std::vector<float> chapters;
    float _range = 0;
};

// Follows the zone height with the generator's inner radius.
class LavaRadiusChanger : public LavaPositionChangedHandler {
public:
    Engine::AnimationCurve _heightToRadius;
    Engine::Ref<RingMeshGenerator> _lavaMeshGenerator;

    RingMeshGenerator* LavaMeshGenerator();

protected:
    void OnChange(float newPos) override;
};

// Follows the zone height with both radii of the generator.
class RingMeshRadiusChanger : public LavaPositionChangedHandler {
public:
    Engine::AnimationCurve Radius = Engine::AnimationCurve::Constant(0, 1, 1);
    Engine::AnimationCurve BigRadius = Engine::AnimationCurve::Constant(0, 1, 1);
    Engine::Ref<RingMeshGenerator> _ringMeshGenerator;

protected:
    void Awake() override;
    void OnChange(float newPos) override;
};

} // namespace VT
