/*
 * Builds ring-shaped meshes from an inner and an outer radius and rebuilds them as those change.
 * UpdateMesh is the common path: it creates the mesh on first use, has the virtual GenerateMesh
 * fill the member arrays, uploads them in SetMesh and then refreshes the collider. The warning
 * band and the curved rim override single steps of that path. The band is driven by the ring
 * model's warnings, while the two radius changers turn zone height into radii through curves.
 */
#include "match/presentation/arena-views/RingMeshGenerators.h"

#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/QualitySettings.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tweens.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/presentation/arena-views/MaterialFadeTweneer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace VT {

namespace {

// Slice 9 of 36 gives 9 * 2 / 36 * pi, a quarter turn. The division needs a nonzero slice count,
// which UpdateMesh checks before any mesh is generated.
float SliceAngle(int i, int slices) {
    return static_cast<float>(i) * 2.0F / static_cast<float>(slices) * std::numbers::pi_v<float>;
}

} // namespace

// Each setter rebuilds at once, so setting two values through setters builds twice, the first time
// with a mixed pair; ChangeRadiuses sets both radii before its one rebuild.
void RingMeshGenerator::Radius(float value) {
    _radius = value;
    UpdateMesh();
}

void RingMeshGenerator::BigRadius(float value) {
    _bigRadius = value;
    UpdateMesh();
}

void RingMeshGenerator::Slices(std::int32_t value) {
    _slices = value;
    UpdateMesh();
}

void RingMeshGenerator::ChangeRadiuses(float big, float small) {
    if (Engine::Mathf::Approximately(_bigRadius, big) && Engine::Mathf::Approximately(_radius, small)) {
        return;
    }
    _bigRadius = big;
    _radius = small;
    UpdateMesh();
}

void RingMeshGenerator::UpdateMesh(float radius, std::int32_t slices) {
    _radius = radius;
    _slices = slices;
    UpdateMesh();
}

// -1 matches no real count, so the next GenerateMesh has to allocate its arrays.
void RingMeshGenerator::Awake() {
    _vertexCount = -1;
    UpdateMesh();
}

void RingMeshGenerator::UpdateMesh() {
    if (_meshFilters.empty()) {
        return;
    }
    // The counts come from the data; a ring of no slices is nothing to draw, not a division by zero.
    if (_slices <= 0) {
        KLogger::LogErrorFormat("[RingMeshGenerator] {0} has {1} slices; nothing is built", gameObject().name(),
                                _slices);
        return;
    }
    // Runs only until the mesh exists. Renderers are collected in the same pass, so later rebuilds
    // do not add them again, and filters added after it are not given the mesh.
    if (!_lavaMesh) {
        _lavaMesh = std::make_shared<Engine::Mesh>();
        _lavaMesh->setName(gameObject().name());
        for (const Engine::Ref<Engine::MeshFilter>& filter : _meshFilters) {
            if (Engine::MeshFilter* shown = filter.Get()) {
                shown->setMesh(_lavaMesh);
                if (auto* renderer = shown->GetComponent<Engine::Renderer>()) {
                    _meshRenderers.emplace_back(renderer);
                }
            }
        }
    }
    // The order matters: SetMesh uploads what GenerateMesh has just written, and the collider
    // below takes the same arrays.
    GenerateMesh();
    SetMesh();
    if (Engine::MeshCollider* collider = _collider.Get()) {
        // Emptied first, so the physics shape is built anew rather than kept from the last mesh.
        collider->setSharedMesh(nullptr);
        collider->setSharedMesh(std::make_shared<const Engine::PhysicsMesh>(Engine::PhysicsMesh{_vertices, _indices}));
    }
}

// Vertices lie in pairs, the inner one at 2i and the outer one at 2i + 1. _vertexCount holds 2 *
// slices, two short of the array size, because the seam pair is left out of it. 36 slices give a
// count of 72, 74 vertices and 216 indices. While the count stays, the arrays are overwritten in
// place.
void RingMeshGenerator::GenerateMesh() {
    const int slices = _slices;
    if (_vertexCount != 2 * slices) {
        const auto count = static_cast<std::size_t>(2 * slices + 2);
        _vertices.assign(count, {});
        _normals.assign(count, {});
        _uvs.assign(count, {});
        _indices.assign(static_cast<std::size_t>(6 * slices), 0);
        _vertexCount = 2 * slices;
        ++_allocations;
    }
    for (int i = 0; i < slices; ++i) {
        const float angle = SliceAngle(i, slices);
        SetVertices(std::sin(angle), std::cos(angle), 2 * i, 2 * i + 1);
        SetUVs(2 * i, 2 * i + 1);
        SetNormals(2 * i, 2 * i + 1);
    }
    // The seam has its own pair at angle 0.
    SetVertices(0, 1, 2 * slices, 2 * slices + 1);
    // The pair repeats the position of pair 0 but may carry other UVs: in the warning band it gets
    // u = 1 where pair 0 has u = 0, so the texture does not run backwards across the last slice.
    SetUVs(2 * slices, 2 * slices + 1);
    SetNormals(2 * slices, 2 * slices + 1);
    // Two triangles join pair i to pair i + 1: slice 0 uses 0, 1, 2 and 2, 1, 3. The last slice
    // ends on the seam pair, so no index has to wrap around.
    for (int i = 0; i < slices; ++i) {
        const auto at = static_cast<std::size_t>(6 * i);
        _indices[at] = 2 * i;
        _indices[at + 1] = 2 * i + 1;
        _indices[at + 2] = 2 * i + 2;
        _indices[at + 3] = 2 * i + 2;
        _indices[at + 4] = 2 * i + 1;
        _indices[at + 5] = 2 * i + 3;
    }
}

// Clearing drops the old triangles before the vertices change, so a smaller ring is never paired
// with the indices of a larger one.
void RingMeshGenerator::SetMesh() {
    _lavaMesh->Clear();
    _lavaMesh->SetVertices(_vertices);
    _lavaMesh->SetUVs(_uvs);
    _lavaMesh->SetNormals(_normals);
    _lavaMesh->SetTriangles(_indices);
}

void RingMeshGenerator::SetVertices(float sin, float cos, int f, int s) {
    _vertices[static_cast<std::size_t>(f)] = {_radius * sin, 0, _radius * cos};
    _vertices[static_cast<std::size_t>(s)] = {_bigRadius * sin, 0, _bigRadius * cos};
}

// Projects the ring flat from above onto the square around the outer circle: with an outer radius
// of 20, x = -20 gives 0, x = 0 gives 0.5 and x = 20 gives 1. It reads the stored positions, so
// SetVertices must have run for the same pair.
void RingMeshGenerator::SetUVs(int f, int s) {
    const float size = 2.0F * _bigRadius;
    for (const int at : {f, s}) {
        const Engine::Vector3& vertex = _vertices[static_cast<std::size_t>(at)];
        _uvs[static_cast<std::size_t>(at)] =
            size != 0 ? Engine::Vector2{(vertex.x + _bigRadius) / size, (vertex.z + _bigRadius) / size}
                      : Engine::Vector2{0.5F, 0.5F};
    }
}

void RingMeshGenerator::SetNormals(int f, int s) {
    _normals[static_cast<std::size_t>(f)] = Engine::Vector3::up;
    _normals[static_cast<std::size_t>(s)] = Engine::Vector3::up;
}

// Leaves out the base Awake, which would build at once; _vertexCount still has its initial -1, so
// the first Set allocates.
void NextLavaPositionMeshGenerator::Awake() {
    // Nothing is built before the first warning.
    _materialFadeTweener = GetComponent<MaterialFadeTweneer>();
}

void NextLavaPositionMeshGenerator::Start() {
    StartCoroutine(WaitForRings());
}

// The ring model may appear later than this object, so the subscription waits for it. If the
// object is destroyed before that, _ringHexSystemModel may still be empty, and OnDestroy then has
// nothing to undo.
Engine::Task<> NextLavaPositionMeshGenerator::WaitForRings() {
    Engine::WaitUntil ringsExist([] { return RingHexSystemModel::Instance() != nullptr; });
    co_await ringsExist;
    _ringHexSystemModel = RingHexSystemModel::Instance();
    _ringHexSystemModel->EventBewareTheApocalypse.Subscribe({this, &NextLavaPositionMeshGenerator::Beware});
}

void NextLavaPositionMeshGenerator::OnDestroy() {
    if (RingHexSystemModel* rings = _ringHexSystemModel.Get()) {
        rings->EventBewareTheApocalypse.Unsubscribe({this, &NextLavaPositionMeshGenerator::Beware});
    }
}

bool NextLavaPositionMeshGenerator::Shown() const {
    const MaterialFadeTweneer* fade = _materialFadeTweener.Get();
    return fade && fade->isActiveAndEnabled();
}

// Accepts the radii in either order. The mesh is rebuilt before the fade is switched on, so the
// fade shows the new band and not the last one.
void NextLavaPositionMeshGenerator::Set(float small, float big) {
    _radius = std::min(small, big);
    _bigRadius = std::max(small, big);
    UpdateMesh();
    if (MaterialFadeTweneer* fade = _materialFadeTweener.Get()) {
        fade->setEnabled(true);
    }
}

// The radii are worked out at the first warning that finds the list empty and are then kept. A
// band needs two neighbouring entries, so four radii serve rings 0 to 2; index 3 is logged and
// shows nothing.
void NextLavaPositionMeshGenerator::Beware(std::int32_t hexIndex) {
    if (_radiuses.empty() && _ringHexSystemModel) {
        for (const float height : _ringHexSystemModel->StageProgress()) {
            _radiuses.push_back(_heightToRadius.Evaluate(height));
        }
    }
    if (hexIndex < 0 || static_cast<std::size_t>(hexIndex) + 1 >= _radiuses.size()) {
        KLogger::LogErrorFormat("[NextLavaPositionMeshGenerator] No band for ring {0}: {1} radii", hexIndex,
                                static_cast<int>(_radiuses.size()));
        return;
    }
    const auto at = static_cast<std::size_t>(hexIndex);
    Set(_radiuses[at], _radiuses[at + 1]);
    StartCoroutine(HideAfterShrink());
}

// The fixed delay comes before the flag is looked at: were the reduction not yet flagged when the
// warning arrives, the wait would end at once and hide the band. A ring model that is gone also
// ends the wait.
Engine::Task<> NextLavaPositionMeshGenerator::HideAfterShrink() {
    co_await Engine::WaitForSeconds(HideDelay);
    Engine::WaitUntil shrinkEnded([this] {
        const RingHexSystemModel* rings = _ringHexSystemModel.Get();
        return !rings || !rings->IsReductionRing.Get();
    });
    co_await shrinkEnded;
    if (MaterialFadeTweneer* fade = _materialFadeTweener.Get()) {
        // Tweens on the band's material are killed before the fade is switched off, so none goes
        // on writing the alpha that switching off resets.
        Engine::Tweens::Kill(fade->MaterialInstance().get(), true);
        fade->setEnabled(false);
    }
}

// u runs around the ring and v across its width, whatever the radii are. f is the even index of a
// pair, so f / 2 is the slice number: f = 18 with 36 slices gives u = 0.25.
void NextLavaPositionMeshGenerator::SetUVs(int f, int s) {
    const float u = static_cast<float>(f / 2) / static_cast<float>(_slices);
    _uvs[static_cast<std::size_t>(f)] = {u, 0};
    _uvs[static_cast<std::size_t>(s)] = {u, 1};
}

// The slice count is chosen before the base Awake, which already builds with it.
void OstrelMeshGenerator::Awake() {
    if (_qualityChangeable && Engine::QualitySettings::GetQualityLevel() > 0) {
        _slices = _highQualitySlices;
    }
    RingMeshGenerator::Awake();
}

// Every slice line holds three vertices per band: inner edge, outer edge and quad centre. 36
// slices and 2 parts make one band with 3 * 36 + 3 = 111 vertices and 432 indices. Indices, sines
// and cosines are filled only when the vertex count changes; positions and UVs are rewritten on
// every call.
void OstrelMeshGenerator::GenerateMesh() {
    _range = _bigRadius - _radius;
    const int slices = _slices;
    const int parts = _parts;
    // Fewer than two parts would make bands zero or negative, and bands is a divisor below. The
    // emptied arrays upload an empty mesh, and -1 forces a full fill once the parts are valid.
    if (parts < 2) {
        KLogger::LogErrorFormat("[OstrelMeshGenerator] {0} has {1} parts; a rim needs two", gameObject().name(), parts);
        _vertices.clear();
        _normals.clear();
        _uvs.clear();
        _indices.clear();
        _vertexCount = -1;
        return;
    }
    const int bands = parts - 1;
    const int count = bands * (3 * slices + 3);
    if (_vertexCount != count) {
        _vertices.assign(static_cast<std::size_t>(count), {});
        _normals.assign(static_cast<std::size_t>(count), up);
        _uvs.assign(static_cast<std::size_t>(count), {});
        _indices.assign(static_cast<std::size_t>(12 * slices * bands), 0);
        heights.assign(static_cast<std::size_t>(parts), 0);
        chapters.assign(static_cast<std::size_t>(parts), 0);
        sins.assign(static_cast<std::size_t>(slices + 1), 0);
        cosins.assign(static_cast<std::size_t>(slices + 1), 0);
        for (int k = 0; k < slices; ++k) {
            const float angle = SliceAngle(k, slices);
            sins[static_cast<std::size_t>(k)] = std::sin(angle);
            cosins[static_cast<std::size_t>(k)] = std::cos(angle);
            for (int j = 0; j < bands; ++j) {
                // p is the quad's inner vertex and q the same vertex one slice line on, 3 * bands
                // further. Each quad writes 12 indices from 4 * p: with 2 bands, k = 1 and j = 0,
                // p is 6, c is 8, q is 12 and writing starts at 24.
                const int p = 3 * (bands * k + j);
                const int c = p + 2;
                const int q = p + 3 * bands;
                const int fan[12] = {p, c, q, p, p + 1, c, q, c, q + 1, c, p + 1, q + 1};
                std::copy(std::begin(fan), std::end(fan), _indices.begin() + 4 * p);
            }
        }
        // Written as exact values rather than computed from a full turn, so the last slice line
        // meets the first without a rounding gap.
        sins[static_cast<std::size_t>(slices)] = 0;
        cosins[static_cast<std::size_t>(slices)] = 1;
        _vertexCount = count;
        ++_allocations;
    }
    // chapters holds the radius of each edge ring: an inner radius of 20, a range of 4 and a curve
    // value of 0.5 give 22.
    for (int i = 0; i < parts; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(bands);
        heights[static_cast<std::size_t>(i)] = _heightCurve.Evaluate(t);
        chapters[static_cast<std::size_t>(i)] = _curve.Evaluate(t) * _range + _radius;
    }
    const auto s = static_cast<float>(slices);
    const auto b = static_cast<float>(bands);
    for (int k = 0; k <= slices; ++k) {
        const auto ks = static_cast<std::size_t>(k);
        for (int j = 0; j < bands; ++j) {
            const auto js = static_cast<std::size_t>(j);
            const auto at = static_cast<std::size_t>(3 * (bands * k + j));
            _vertices[at] = {sins[ks] * chapters[js], heights[js], chapters[js] * cosins[ks]};
            _uvs[at] = {static_cast<float>(k) / s, static_cast<float>(j) / b};
            _vertices[at + 1] = {sins[ks] * chapters[js + 1], heights[js + 1], chapters[js + 1] * cosins[ks]};
            _uvs[at + 1] = {static_cast<float>(k) / s, static_cast<float>(j + 1) / b};
            // The closing line k = slices has no quad after it; its centre slots keep their
            // defaults and no index refers to them.
            if (k < slices) {
                // The 0.25 makes the centre the mean of the quad's four corners: it halves the sum
                // of the two radii and the sum of the two sines or cosines. Radii 20 and 24 give m
                // = 11.
                const float m = (chapters[js] + chapters[js + 1]) * 0.25F;
                _vertices[at + 2] = {m * (sins[ks] + sins[ks + 1]), (heights[js] + heights[js + 1]) * 0.5F,
                                     m * (cosins[ks] + cosins[ks + 1])};
                _uvs[at + 2] = {(static_cast<float>(k) + 0.5F) / s, (static_cast<float>(j) + 0.5F) / b};
            }
        }
    }
}

void OstrelMeshGenerator::SetMesh() {
    RingMeshGenerator::SetMesh();
    // Equal radii leave no width, so the renderers are switched off at each such rebuild. They are
    // switched on again only at the first rebuild with a width; after that, their enabled state is
    // left alone.
    const bool flat = Engine::Mathf::Approximately(_bigRadius - _radius, 0);
    if (flat || !active) {
        active = !flat;
        for (const Engine::Ref<Engine::Renderer>& renderer : _meshRenderers) {
            if (Engine::Renderer* drawn = renderer.Get()) {
                drawn->setEnabled(active);
            }
        }
    }
}

// Found on first use, so a height change works without any earlier setup step, and a reference
// that is already set is kept.
RingMeshGenerator* LavaRadiusChanger::LavaMeshGenerator() {
    if (!_lavaMeshGenerator) {
        _lavaMeshGenerator = GetComponent<RingMeshGenerator>();
    }
    return _lavaMeshGenerator.Get();
}

void LavaRadiusChanger::OnChange(float newPos) {
    if (RingMeshGenerator* generator = LavaMeshGenerator()) {
        generator->Radius(_heightToRadius.Evaluate(newPos));
    }
}

void RingMeshRadiusChanger::Awake() {
    _ringMeshGenerator = GetComponent<RingMeshGenerator>();
}

// Both curves are read before the single call, so one height change costs at most one rebuild, and
// none when both radii stay approximately equal.
void RingMeshRadiusChanger::OnChange(float newPos) {
    if (RingMeshGenerator* generator = _ringMeshGenerator.Get()) {
        generator->ChangeRadiuses(BigRadius.Evaluate(newPos), Radius.Evaluate(newPos));
    }
}

} // namespace VT
