#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Camera;
class Mesh;
class Sprite;
class Transform;

// The world axis-aligned box around a local box placed by the transform.
Bounds TransformBounds(const Transform& transform, const Bounds& local);

// Whether a renderer casts shadows, and of which faces (ShadowsOnly: the shadow without the surface).
enum class ShadowCastingMode : int { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

// Something a camera draws. Headless: it holds its materials, per-renderer overrides and sorting, and
// answers where it is (bounds) and whether a camera would see it.
class Renderer : public Behaviour {
public:
    // The first material slot; setting it replaces slot 0 (adding it when there are no slots).
    std::shared_ptr<Material> sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return _materials; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // This renderer's own copy of slot 0, made from the shared material on first use (null without one);
    // later calls return the same copy. Setting it makes the given material this renderer's own.
    std::shared_ptr<Material> material();
    void setMaterial(std::shared_ptr<Material> material);
    // Every slot as this renderer's own copy.
    std::vector<std::shared_ptr<Material>> materials();

    void SetPropertyBlock(const MaterialPropertyBlock& block) { _propertyBlock = block; }
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = _propertyBlock; }
    bool HasPropertyBlock() const { return !_propertyBlock.isEmpty(); }

    int sortingOrder() const { return _sortingOrder; }
    void setSortingOrder(int order) { _sortingOrder = order; }
    const std::string& sortingLayerName() const { return _sortingLayerName; }
    void setSortingLayerName(std::string name) { _sortingLayerName = std::move(name); }
    ShadowCastingMode shadowCastingMode() const { return _shadowCastingMode; }
    void setShadowCastingMode(ShadowCastingMode mode) { _shadowCastingMode = mode; }

    // World axis-aligned bounds; a renderer without geometry is a point at its position.
    virtual Bounds bounds() const;
    // Enabled on an active object and inside the view of some enabled camera whose culling mask holds
    // the object's layer.
    bool isVisible() const;
    bool IsVisibleFrom(const Camera& camera) const;

protected:
    Renderer() = default;

private:
    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<bool> _instanced;
    MaterialPropertyBlock _propertyBlock;
    int _sortingOrder = 0;
    std::string _sortingLayerName = "Default";
    ShadowCastingMode _shadowCastingMode = ShadowCastingMode::On;
};

// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& mesh() const { return _mesh; }
    void setMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

private:
    std::shared_ptr<Mesh> _mesh;
};

class MeshRenderer : public Renderer {
public:
    // The mesh's bounds (of the MeshFilter on the same object) placed by the transform.
    Bounds bounds() const override;
};

// A mesh deformed by a skeleton: it is bound to bone transforms in the mesh's own bone order (a slot may be
// empty) under a root bone. Headless: the binding is the state; re-binding to another skeleton is done by
// bone name.
class SkinnedMeshRenderer : public Renderer {
public:
    Transform* rootBone() const { return _rootBone.Get(); }
    void setRootBone(Transform* bone);
    // The bound bones; a destroyed or unset slot is null.
    std::vector<Transform*> bones() const;
    void setBones(const std::vector<Transform*>& bones);

private:
    Ref<Transform> _rootBone;
    std::vector<Ref<Transform>> _bones;
};

// How a sprite fills its renderer: at its own size, or stretched (sliced) or repeated (tiled) over the
// renderer's size.
enum class SpriteDrawMode : int { Simple = 0, Sliced = 1, Tiled = 2 };

class SpriteRenderer : public Renderer {
public:
    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void setSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
    const Color& color() const { return _color; }
    void setColor(const Color& color) { _color = color; }
    bool flipX() const { return _flipX; }
    void setFlipX(bool value) { _flipX = value; }
    bool flipY() const { return _flipY; }
    void setFlipY(bool value) { _flipY = value; }
    SpriteDrawMode drawMode() const { return _drawMode; }
    void setDrawMode(SpriteDrawMode mode) { _drawMode = mode; }
    // The drawn size in local units in the sliced and tiled modes (the simple mode draws the sprite's own).
    const Vector2& size() const { return _size; }
    void setSize(const Vector2& value) { _size = value; }

    Bounds bounds() const override;

private:
    std::shared_ptr<Sprite> _sprite;
    Color _color = Color::white;
    bool _flipX = false;
    bool _flipY = false;
    SpriteDrawMode _drawMode = SpriteDrawMode::Simple;
    Vector2 _size{1, 1};
};

} // namespace Engine
