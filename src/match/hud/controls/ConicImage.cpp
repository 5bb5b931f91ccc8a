/*
 * Builds the nine-vertex cone mesh for a conic card's aim preview and hands it to the mesh filters
 * that draw it. Init turns the card's widths and range into vertices, and Apply uploads them with
 * the fixed UVs and triangles.
 */
#include "match/hud/controls/ConicImage.h"

#include "data/records/CardServerData.h"
#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "match/hud/controls/ArrowControllerBase.h"

#include <vector>

namespace VT::Hud {

// The order must match ConeVertices and Triangles. At the waist, the body uses the inner points 4
// and 5, while the band spans the outer points 3 and 6.
const std::array<Engine::Vector2, 9> ConicImage::Uv{
    Engine::Vector2{0, 0},        Engine::Vector2{0.5F, 0},     Engine::Vector2{1, 0},
    Engine::Vector2{0, 0.78F},    Engine::Vector2{0.014F, 0.78F}, Engine::Vector2{0.986F, 0.78F},
    Engine::Vector2{1, 0.78F},    Engine::Vector2{0, 1},        Engine::Vector2{1, 1}};

void ConicImage::Init(const DataContainers::WeaponCardServerData& card, float maxDistance) {
    const auto* conic = card.GetDataModule<DataContainers::ConicDataModule>();
    // Stands in for a card without conic data; it must live as long as the reference below.
    const DataContainers::ConicDataModule defaults;
    const DataContainers::ConicDataModule& widths = conic ? *conic : defaults;
    Apply(ArrowControllerBase::ConeVertices(widths.ConicMinWidth(), widths.ConicMaxWidth(), maxDistance, _milestone));
}

void ConicImage::Apply(const std::array<Engine::Vector3, 9>& vertices) {
    // The mesh is made once and shared by both filters, so later calls only rewrite its contents.
    if (!_mesh) {
        _mesh = std::make_shared<Engine::Mesh>();
        _mesh->setName("Cone");
        if (auto* filter = GetComponent<Engine::MeshFilter>()) {
            filter->setMesh(_mesh);
        }
        if (_blindSpot) {
            _blindSpot->setMesh(_mesh);
        }
    }
    // The triangles go last, once the vertices they index exist.
    _mesh->SetVertices({vertices.begin(), vertices.end()});
    _mesh->SetUVs({Uv.begin(), Uv.end()});
    _mesh->SetTriangles({Triangles.begin(), Triangles.end()});
}

} // namespace VT::Hud
