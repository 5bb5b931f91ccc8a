#pragma once

// The skeleton of a hero model and the marker of a model part, as the skin templates carry them.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Collider;
class ParticleSystem;
class Rigidbody;
class Transform;
} // namespace Engine

namespace VT::Customization {

// A named attachment point of a skeleton ("Body", "Head", "AnkleL", "AnkleR", "Stuff").
struct BoneRoot {
    std::string Id;
    Engine::Ref<Engine::Transform> Value;
};

// The skeleton on a rig template: its bones, named roots, the ragdoll's parallel collider and body lists, the
// wrists and the ally force effects.
class Rig : public Engine::MonoBehaviour {
public:
    using Bones_ = std::map<std::string, Engine::Ref<Engine::Transform>, std::less<>>;

    Engine::Ref<Engine::Transform> Root;
    std::vector<Engine::Ref<Engine::Transform>> Bones;
    std::vector<BoneRoot> Roots;
    std::vector<Engine::Ref<Engine::Collider>> RagdollColliders;
    std::vector<Engine::Ref<Engine::Rigidbody>> RagdollRigidbodies;
    std::vector<Engine::Ref<Engine::Transform>> Wrists;
    std::vector<Engine::Ref<Engine::ParticleSystem>> AllyForceEffects;

    // The bones by name, built on first use.
    const Bones_& BoneMap();
    // The first root with that id, looked up once: an id not found stays none, for FindRoot too.
    Engine::Transform* GetRoot(std::string_view id);
    // What the shared cache holds for the id; else the bone of that name, then cached; else none, not cached.
    Engine::Transform* FindRoot(std::string_view id);

private:
    std::map<std::string, Engine::Ref<Engine::Transform>, std::less<>> _rootCache;
    Bones_ _boneMap;
    bool _boneMapBuilt = false;
};

// The marker on every skin part template: the part's renderer and whether it is skinned.
class ComponentLink : public Engine::MonoBehaviour {
public:
    bool IsSkinned() const { return _skinned; }
    Engine::Renderer* Renderer() const { return _renderer.Get(); }
    void Set(Engine::Renderer* renderer, bool skinned) {
        _renderer = renderer;
        _skinned = skinned;
    }

private:
    bool _skinned = false;
    Engine::Ref<Engine::Renderer> _renderer;
};

} // namespace VT::Customization
