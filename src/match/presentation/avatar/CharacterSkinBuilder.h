#pragma once

// The stateless steps of building an avatar's skin: the rig, the body bound to the rig's bones, the weapon,
// and the bone re-binding by name.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Material;
class Renderer;
class SkinnedMeshRenderer;
class Transform;
} // namespace Engine

namespace VT::DataContainers::Customization {
class ComponentMeta;
class SkinServerData;
enum class SlotType : std::int32_t;
} // namespace VT::DataContainers::Customization

namespace VT::Customization {

class ComponentLink;
class Rig;

class CharacterSkinBuilder {
public:
    // The rig of that id under root, with its animation controller; an id without a rig entry falls back
    // to "universal" (logged); none when that has no entry either.
    static Rig* CreateRig(std::string_view id, Engine::Transform& root);
    // The body part of the skin, bound to the rig's bones; none when the skin has no template (logged).
    static ComponentLink* CreateBody(std::string_view id, std::string_view materialId, Engine::Transform& root,
                                     Rig* rig);
    // The weapon part of the skin under root, at its template's own placement; none without a template.
    static ComponentLink* CreateStuff(std::string_view id, std::string_view materialId, Engine::Transform& root);
    // A null material leaves the renderer's own.
    static void SetMaterial(Engine::Renderer* renderer, const std::shared_ptr<Engine::Material>& material);
    static void SetRig(Engine::SkinnedMeshRenderer& renderer, Engine::Transform* rootBone,
                       const std::vector<Engine::Transform*>& rigBones);
    // Each of the renderer's bones, in order, as the rig's bone of the same name (none when the rig has none).
    static std::vector<Engine::Transform*> RecalculateBones(const std::vector<Engine::Transform*>& bones,
                                                            const std::vector<Engine::Transform*>& rigBones);
    // Bone by name; with duplicate names the last bone wins.
    static std::map<std::string, Engine::Transform*, std::less<>>
    GetBoneLookUp(const std::vector<Engine::Transform*>& bones);

    // Local scale one, position zero, rotation identity.
    static void ResetLocal(Engine::Transform& transform);
    // The slot's value as text, the name of the rig root its part binds to.
    static std::string SlotName(DataContainers::Customization::SlotType slot);

    // The skin record (none when there is none) and its component meta (none, logged, when it has none).
    static std::shared_ptr<DataContainers::Customization::SkinServerData> Record(std::string_view id);
    static std::shared_ptr<DataContainers::Customization::ComponentMeta> Meta(std::string_view id);

private:
    static ComponentLink* Instantiate(std::string_view id, Engine::Transform& root,
                                      std::shared_ptr<DataContainers::Customization::ComponentMeta>& meta);
};

} // namespace VT::Customization
