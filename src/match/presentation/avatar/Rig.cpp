#include "match/presentation/avatar/Rig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace VT::Customization {

Engine::Transform* Rig::GetRoot(std::string_view id) {
    if (auto cached = _rootCache.find(id); cached != _rootCache.end() && cached->second) {
        return cached->second.Get();
    }
    for (const BoneRoot& root : Roots) {
        if (root.Id == id && root.Value) {
            _rootCache[std::string(id)] = root.Value;
            return root.Value.Get();
        }
    }
    return nullptr;
}

Engine::Transform* Rig::FindRoot(std::string_view name) {
    if (!_boneMapBuilt) {
        _boneMapBuilt = true;
        for (const auto& bone : Bones) {
            if (Engine::Transform* transform = bone.Get()) {
                _boneMap[transform->gameObject().name()] = bone;
            }
        }
    }
    auto found = _boneMap.find(name);
    return found == _boneMap.end() ? nullptr : found->second.Get();
}

} // namespace VT::Customization
