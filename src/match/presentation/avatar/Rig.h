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
class Animator;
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

namespace VT {
class PlayerAnimator;
}

namespace VT::Gameplay::View {

// The links a rig template gives the avatar's animation: its bones for the staff, feet, body and head, its
// controller and the avatar's animator (which the cast state raises its events on), and the ragdoll, still
// until a death throws it.
class Rig : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Transform> StaffTransform;
    Engine::Ref<Engine::Transform> AnkleL;
    Engine::Ref<Engine::Transform> AnkleR;
    Engine::Ref<Engine::Transform> RootM;
    Engine::Ref<Engine::Transform> Head;
    Engine::Ref<Engine::Animator> Animator;
    Engine::Ref<VT::PlayerAnimator> PlayerAnimator;
    std::vector<Engine::Ref<Engine::Collider>> RagdollColliders;
    // The body on each collider's object, in the colliders' order.
    std::vector<Engine::Ref<Engine::Rigidbody>> RagdollRigidbodies;

    // A target for animation events; nothing to do.
    void TurnOffIsAiming() {}

protected:
    void Awake() override;
};

} // namespace VT::Gameplay::View

namespace VT {

// On the in-match model, where there is no character to choose: its selection does nothing.
class CharacterSelectionInGame : public Engine::MonoBehaviour {
public:
    void SelectCharacter(int /*index*/) {}
};

} // namespace VT
