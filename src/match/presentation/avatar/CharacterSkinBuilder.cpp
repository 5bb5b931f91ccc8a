/*
 * Assembles an avatar's visible parts from registered templates and customization data. CreateRig
 * makes the skeleton and its animator; CreateBody then makes a body and binds its mesh to that
 * rig, while CreateStuff makes a part that needs no binding. The rig has to exist before the body
 * that is to follow it. Missing data is logged and gives a null result, so callers must check what
 * they get.
 */
#include "match/presentation/avatar/CharacterSkinBuilder.h"

#include "core/util/KLogger.h"
#include "data/balance/ComponentMetaHolder.h"
#include "data/meta/CustomizationServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/SkinServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "match/presentation/avatar/AvatarModelTemplates.h"
#include "match/presentation/avatar/Rig.h"

namespace VT::Customization {

namespace DC = DataContainers::Customization;

namespace {

// The customization data must hold an entry with this id for the fallback to work; without it
// CreateRig returns null for an unknown rig.
constexpr std::string_view DefaultRig = "universal";

} // namespace

void CharacterSkinBuilder::ResetLocal(Engine::Transform& transform) {
    transform.setLocalScale(Engine::Vector3::one);
    transform.setLocalPosition(Engine::Vector3::zero);
    transform.setLocalRotation(Engine::Quaternion::identity);
}

// The result is used as a root id on the rig, so the spelling must match the rig's root names. A
// value outside the listed cases also comes out as "Body".
std::string CharacterSkinBuilder::SlotName(DC::SlotType slot) {
    switch (slot) {
    case DC::SlotType::Weapon:
        return "Weapon";
    case DC::SlotType::Emote:
        return "Emote";
    case DC::SlotType::Body:
        break;
    }
    return "Body";
}

std::shared_ptr<DC::SkinServerData> CharacterSkinBuilder::Record(std::string_view id) {
    return RegistryData::GetDataById<DC::SkinServerData>(id);
}

std::shared_ptr<DC::ComponentMeta> CharacterSkinBuilder::Meta(std::string_view id) {
    DataContainers::ComponentMetaHolder* holder = DataContainers::ComponentMetaHolder::Instance();
    std::shared_ptr<DC::ComponentMeta> meta = holder ? holder->Get(id) : nullptr;
    // A missing holder and an unknown id end in the same log line and a null result, so callers
    // need not log the failure again.
    if (!meta) {
        KLogger::LogError("[CharacterSkinBuilder] The skin \"" + std::string(id) + "\" has no component meta");
    }
    return meta;
}

Rig* CharacterSkinBuilder::CreateRig(std::string_view id, Engine::Transform& root) {
    const auto data = MetaRegistryData::CustomizationServerData();
    const auto rigs = data ? data->RigsAsset : nullptr;
    std::shared_ptr<DC::RigData> entry = rigs ? rigs->Get(id) : nullptr;
    if (!entry) {
        KLogger::LogError("[CharacterSkinBuilder] The rig \"" + std::string(id) + "\" has no entry; \"" +
                          std::string(DefaultRig) + "\" stands in");
        entry = rigs ? rigs->Get(DefaultRig) : nullptr;
    }
    Engine::GameObject* object = entry && Engine::ObjectTemplates::Contains(entry->Rig)
                                     ? Engine::Object::Instantiate(entry->Rig, &root)
                                     : nullptr;
    Rig* rig = object ? object->GetComponent<Rig>() : nullptr;
    if (!rig) {
        KLogger::LogError("[CharacterSkinBuilder] The rig \"" + std::string(id) + "\" cannot be built");
        // An object that was instantiated but has no Rig is destroyed, so a failed build leaves
        // nothing under root.
        if (object) {
            Engine::Object::Destroy(object);
        }
        return nullptr;
    }
    // The object takes the requested id even when the default rig stands in for it.
    object->setName(std::string(id));
    auto* animator = object->AddComponent<Engine::Animator>();
    // The entry cannot be null here, because a rig exists only if an entry supplied its template.
    // A controller named by the data takes precedence over the shared one.
    animator->setRuntimeAnimatorController(entry->InGameAnimatirController ? entry->InGameAnimatirController
                                                                           : AvatarModelTemplates::InGameController());
    ResetLocal(object->transform());
    return rig;
}

// Fills meta as a second result. A non-null link means meta is set too, which is why CreateBody
// and CreateStuff use it without a check.
ComponentLink* CharacterSkinBuilder::Instantiate(std::string_view id, Engine::Transform& root,
                                                 std::shared_ptr<DC::ComponentMeta>& meta) {
    meta = Meta(id);
    if (!meta || !Engine::ObjectTemplates::Contains(meta->InGameLOD)) {
        // Logs only the missing model, since Meta has already logged a missing meta.
        if (meta) {
            KLogger::LogError("[CharacterSkinBuilder] The skin \"" + std::string(id) + "\" has no model \"" +
                              meta->InGameLOD + "\"");
        }
        return nullptr;
    }
    Engine::GameObject* part = Engine::Object::Instantiate(meta->InGameLOD, &root);
    auto* link = part ? part->GetComponent<ComponentLink>() : nullptr;
    if (part && !link) {
        KLogger::LogError("[CharacterSkinBuilder] The model \"" + meta->InGameLOD + "\" has no component link");
        Engine::Object::Destroy(part);
    }
    return link;
}

ComponentLink* CharacterSkinBuilder::CreateBody(std::string_view id, std::string_view materialId,
                                                Engine::Transform& root, Rig* rig) {
    std::shared_ptr<DC::ComponentMeta> meta;
    ComponentLink* link = Instantiate(id, root, meta);
    if (!link) {
        return nullptr;
    }
    SetMaterial(link->Renderer(), meta->GetMaterial(materialId));
    const auto record = Record(id);
    // Binding needs both a skinned renderer and a rig; otherwise this step is skipped and the
    // renderer's bones stay as they are.
    if (auto* skinned = dynamic_cast<Engine::SkinnedMeshRenderer*>(link->Renderer()); skinned && rig) {
        const std::string slot = SlotName(record ? record->Slot : DC::SlotType::Body);
        std::vector<Engine::Transform*> rigBones;
        for (const auto& bone : rig->Bones) {
            rigBones.push_back(bone.Get());
        }
        // For a body the slot is "Body", which the built rigs map to Hips, so Hips becomes the
        // mesh's root bone.
        SetRig(*skinned, rig->GetRoot(slot), rigBones);
    }
    Engine::Transform& part = link->transform();
    // Child 0 is the mesh and child 1 the part's own skeleton. This has to come after SetRig,
    // which still reads the names of the old bones.
    if (part.childCount() > 1) {
        Engine::Object::Destroy(&part.GetChild(1)->gameObject());
    }
    return link;
}

ComponentLink* CharacterSkinBuilder::CreateStuff(std::string_view id, std::string_view materialId,
                                                 Engine::Transform& root) {
    std::shared_ptr<DC::ComponentMeta> meta;
    ComponentLink* link = Instantiate(id, root, meta);
    if (link) {
        SetMaterial(link->Renderer(), meta->GetMaterial(materialId));
    }
    return link;
}

void CharacterSkinBuilder::SetMaterial(Engine::Renderer* renderer, const std::shared_ptr<Engine::Material>& material) {
    // A null material is ignored, so the part keeps the one its template gave it.
    if (renderer && material) {
        renderer->setSharedMaterial(material);
    }
}

void CharacterSkinBuilder::SetRig(Engine::SkinnedMeshRenderer& renderer, Engine::Transform* rootBone,
                                  const std::vector<Engine::Transform*>& rigBones) {
    renderer.setRootBone(rootBone);
    renderer.setBones(RecalculateBones(renderer.bones(), rigBones));
}

std::vector<Engine::Transform*>
CharacterSkinBuilder::RecalculateBones(const std::vector<Engine::Transform*>& bones,
                                       const std::vector<Engine::Transform*>& rigBones) {
    const auto lookUp = GetBoneLookUp(rigBones);
    std::vector<Engine::Transform*> bound;
    bound.reserve(bones.size());
    for (Engine::Transform* bone : bones) {
        auto found = bone ? lookUp.find(bone->gameObject().name()) : lookUp.end();
        // An unmatched bone keeps its place as null, because a skinned mesh refers to bones by
        // position. Bones {HandR, Tail} on a rig without Tail become {the rig's HandR, null};
        // dropping the gap would shift every later bone.
        bound.push_back(found == lookUp.end() ? nullptr : found->second);
    }
    return bound;
}

std::map<std::string, Engine::Transform*, std::less<>>
CharacterSkinBuilder::GetBoneLookUp(const std::vector<Engine::Transform*>& bones) {
    std::map<std::string, Engine::Transform*, std::less<>> lookUp;
    for (Engine::Transform* bone : bones) {
        if (bone) {
            // If two bones share a name the later one wins, so names within a rig should be
            // unique.
            lookUp[bone->gameObject().name()] = bone;
        }
    }
    return lookUp;
}

} // namespace VT::Customization
