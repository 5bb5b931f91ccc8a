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
class Rigidbody;
class Transform;
} // namespace Engine

namespace VT::Customization {

// A named attachment point of a skeleton ("Body", "Head", "AnkleL", "AnkleR", "Stuff").
struct BoneRoot {
    std::string Id;
    Engine::Ref<Engine::Transform> Value;
};

// The skeleton on a rig template: its bones, named roots and the ragdoll's parallel collider and body lists.
class Rig : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Transform> Root;
    std::vector<Engine::Ref<Engine::Transform>> Bones;
    std::vector<BoneRoot> Roots;
    std::vector<Engine::Ref<Engine::Collider>> RagdollColliders;
    std::vector<Engine::Ref<Engine::Rigidbody>> RagdollRigidbodies;

    // The root with that id, or none.
    Engine::Transform* GetRoot(std::string_view id);
    // The bone with that name, or none.
    Engine::Transform* FindRoot(std::string_view name);

private:
    std::map<std::string, Engine::Ref<Engine::Transform>, std::less<>> _rootCache;
    std::map<std::string, Engine::Ref<Engine::Transform>, std::less<>> _boneMap;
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
