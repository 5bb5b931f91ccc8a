/*
 * Looks up skeleton transforms by name and puts a ragdoll to rest. GetRoot and FindRoot share one
 * cache: the first fills it from the named roots, the second from the bone map, so an entry
 * written by either is what both return for that id from then on. Awake belongs to the other rig
 * class and uses none of this; it pairs the ragdoll's colliders with their bodies.
 */
#include "match/presentation/avatar/Rig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace VT::Customization {

const Rig::Bones_& Rig::BoneMap() {
    if (!_boneMapBuilt) {
        _boneMapBuilt = true;
        for (const auto& bone : Bones) {
            if (Engine::Transform* transform = bone.Get()) {
                // Empty bone references are left out, and of two bones with the same name the
                // later one stays.
                _boneMap[transform->gameObject().name()] = bone;
            }
        }
    }
    return _boneMap;
}

Engine::Transform* Rig::GetRoot(std::string_view id) {
    auto cached = _rootCache.find(id);
    if (cached == _rootCache.end()) {
        Engine::Ref<Engine::Transform> value;
        for (const BoneRoot& root : Roots) {
            if (root.Id == id) {
                value = root.Value;
                break;
            }
        }
        cached = _rootCache.emplace(std::string(id), value).first;
    }
    return cached->second.Get();
}

Engine::Transform* Rig::FindRoot(std::string_view id) {
    if (auto cached = _rootCache.find(id); cached != _rootCache.end()) {
        return cached->second.Get();
    }
    const Bones_& bones = BoneMap();
    if (auto bone = bones.find(id); bone != bones.end()) {
        _rootCache.emplace(std::string(id), bone->second);
        return bone->second.Get();
    }
    return nullptr;
}

} // namespace VT::Customization

namespace VT::Gameplay::View {

void Rig::Awake() {
    // One empty entry for each collider, so that an index means the same object in both lists even
    // where the collider is none or has no body.
    RagdollRigidbodies.assign(RagdollColliders.size(), {});
    for (std::size_t i = 0; i < RagdollColliders.size(); ++i) {
        Engine::Collider* collider = RagdollColliders[i].Get();
        if (!collider) {
            continue;
        }
        collider->setEnabled(false);
        if (auto* body = collider->gameObject().GetComponent<Engine::Rigidbody>()) {
            body->setUseGravity(false);
            body->setVelocity(Engine::Vector3::zero);
            RagdollRigidbodies[i] = body;
        }
    }
}

} // namespace VT::Gameplay::View
