/*
 * Keeps a renderer's material slots and answers where it is and which cameras would see it. The
 * slots and the _instanced flags are parallel lists that must keep the same length; a set flag
 * means the slot's material is this renderer's own. material() and materials() swap an unflagged
 * slot for a copy, while the shared setters clear the flags. Visibility runs from isVisible
 * through IsVisibleFrom to the virtual bounds(), so a subclass only has to supply its box.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"

namespace Engine {

Bounds TransformBounds(const Transform& transform, const Bounds& local) {
    const Vector3 min = local.min();
    const Vector3 max = local.max();
    // Starts as a point on the first corner, so the world origin is not drawn into the box by
    // accident.
    Bounds world(transform.TransformPoint(min), Vector3::zero);
    for (int corner = 1; corner < 8; ++corner) {
        // The bits of corner choose max over min for x, y and z: 5 (binary 101) is max x, min y,
        // max z. Under rotation any of the eight can be the outermost, so all are needed.
        const Vector3 p{(corner & 1) != 0 ? max.x : min.x, (corner & 2) != 0 ? max.y : min.y,
                        (corner & 4) != 0 ? max.z : min.z};
        world.Encapsulate(transform.TransformPoint(p));
    }
    return world;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return _materials.empty() ? nullptr : _materials.front();
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (_materials.empty()) {
        _materials.push_back(std::move(material));
        _instanced.push_back(false);
    } else {
        _materials.front() = std::move(material);
        _instanced.front() = false;
    }
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    _instanced.assign(_materials.size(), false);
}

std::shared_ptr<Material> Renderer::material() {
    if (_materials.empty() || !_materials.front()) {
        return nullptr;
    }
    if (!_instanced.front()) {
        // The copy takes the slot itself, so sharedMaterial() returns it from now on too.
        _materials.front() = _materials.front()->Instantiate();
        _instanced.front() = true;
    }
    return _materials.front();
}

void Renderer::setMaterial(std::shared_ptr<Material> material) {
    setSharedMaterial(std::move(material));
    // Flagged only after the call, which clears the flag and makes sure slot 0 exists.
    _instanced.front() = true;
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (std::size_t i = 0; i < _materials.size(); ++i) {
        if (_materials[i] && !_instanced[i]) {
            _materials[i] = _materials[i]->Instantiate();
            _instanced[i] = true;
        }
    }
    return _materials;
}

Bounds Renderer::bounds() const {
    return Bounds(transform().position(), Vector3::zero);
}

bool Renderer::IsVisibleFrom(const Camera& camera) const {
    if (!isActiveAndEnabled() || !camera.isActiveAndEnabled()) {
        return false;
    }
    // The mask holds one bit per layer: layer 3 is tested against 8.
    if ((camera.cullingMask() & (1 << gameObject().layer())) == 0) {
        return false;
    }
    return camera.IsVisible(bounds());
}

bool Renderer::isVisible() const {
    for (Camera* camera : Camera::allCameras()) {
        if (IsVisibleFrom(*camera)) {
            return true;
        }
    }
    return false;
}

Bounds MeshRenderer::bounds() const {
    const auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->mesh()) {
        return Renderer::bounds();
    }
    return TransformBounds(transform(), filter->mesh()->bounds());
}

Bounds SpriteRenderer::bounds() const {
    if (!_sprite) {
        return Renderer::bounds();
    }
    Bounds local = _sprite->bounds();
    if (_drawMode != SpriteDrawMode::Simple) {
        // The sized area keeps the sprite's pivot: the same share of the size off centre.
        const Vector3 own = local.size();
        const Vector3 offset = local.center;
        // A sprite 2 wide with its centre at 0.5 has a share of 0.25, so drawn 4 wide its centre
        // sits at 1. A zero extent gets share 0 instead of a division by zero.
        const float shareX = own.x > 0 ? offset.x / own.x : 0.0F;
        const float shareY = own.y > 0 ? offset.y / own.y : 0.0F;
        local = Bounds({shareX * _size.x, shareY * _size.y, 0.0F}, {_size.x, _size.y, 0.0F});
    }
    return TransformBounds(transform(), local);
}

void SkinnedMeshRenderer::setRootBone(Transform* bone) {
    _rootBone = bone;
}

std::vector<Transform*> SkinnedMeshRenderer::bones() const {
    std::vector<Transform*> bound;
    bound.reserve(_bones.size());
    for (const Ref<Transform>& bone : _bones) {
        // Empty slots are kept as null, so indices still match the bone order.
        bound.push_back(bone.Get());
    }
    return bound;
}

void SkinnedMeshRenderer::setBones(const std::vector<Transform*>& bones) {
    _bones.assign(bones.begin(), bones.end());
}

} // namespace Engine
