#pragma once

// The customization collections: skins, rigs, voices, animators and skin packs, the per-component
// presentation with materials and effects by level of detail, and the lookup of base skins.

#include "data/meta/SkinServerData.h"
#include "data/profile/RecordView.h"
#include "data/registry/Identified.h"
#include "engine/core/Ref.h"
#include "engine/json/DataAsset.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {
class AnimatorController;
class Avatar;
class Material;
class Sprite;
class Transform;
} // namespace Engine

namespace VT::DataContainers {
class CharacterVoiceData;
}

namespace VT::DataContainers::Customization {

class RigData;

// A named bone.
class BoneRoot : public Identifiable<std::string, Engine::Ref<Engine::Transform>> {
    VT_REFLECTABLE(BoneRoot);
};

class IdentifiableMaterial : public Identifiable<std::string, std::shared_ptr<Engine::Material>> {
    VT_REFLECTABLE(IdentifiableMaterial);
};

class IdentifiableRender : public Identifiable<std::string, std::shared_ptr<SkinServerData>> {
    VT_REFLECTABLE(IdentifiableRender);
};

class IdentifiableRig : public Identifiable<std::string, std::shared_ptr<RigData>> {
    VT_REFLECTABLE(IdentifiableRig);
};

// So spelled.
class IdentifableVoiceData : public Identifiable<std::string, std::shared_ptr<CharacterVoiceData>> {
    VT_REFLECTABLE(IdentifableVoiceData);
};

class IdentifableList : public Identifiable<std::string, NullableList<std::string>> {
    VT_REFLECTABLE(IdentifableList);
};

class IdentifableAnimatorController : public Identifiable<std::string, std::shared_ptr<Engine::AnimatorController>> {
    VT_REFLECTABLE(IdentifableAnimatorController);
};

// An effect and the bone it attaches to.
class VFXData {
    VT_REFLECTABLE(VFXData);

public:
    std::string Root;
    // The effect's object template (its resource path).
    std::string VFX;
};

// The presentation of one skin component.
class ComponentMeta : public Engine::DataAsset {
    VT_REFLECTABLE(ComponentMeta);

public:
    // The effects of one level of detail.
    class VFXContainer : public Identifiable<std::int32_t, NullableList<VFXData>> {
        VT_REFLECTABLE(VFXContainer);
    };

    std::string Id;
    // The object templates of the models shown in the menu and in matches.
    std::string CustomizationLOD;
    std::string InGameLOD;
    std::string RigId = "universal";
    NullableList<IdentifiableMaterial> Materials;
    NullableList<VFXContainer> LODVFX;

    // The material of the first entry with the identifier; null when none.
    std::shared_ptr<Engine::Material> GetMaterial(std::string_view id) const;
    // The effects of the first entry with the level; null when none.
    const NullableList<VFXData>* GetLODVFX(std::int32_t lod) const;
};

class RigData : public Engine::DataAsset {
    VT_REFLECTABLE(RigData);

public:
    // The rig's object template.
    std::string Rig;
    std::shared_ptr<Engine::AnimatorController> CustomizationAnimatorController;
    // So spelled.
    std::shared_ptr<Engine::AnimatorController> InGameAnimatirController;
    // The skeleton the rig's animators play on.
    std::shared_ptr<Engine::Avatar> Avatar;
};

class RigsAsset : public Engine::DataAsset {
    VT_REFLECTABLE(RigsAsset);

public:
    std::vector<IdentifiableRig> Rigs;

    // The rig of the first entry with the identifier; null when none.
    std::shared_ptr<RigData> Get(std::string_view id) const;
    // Null outside the list.
    std::shared_ptr<RigData> Get(std::int32_t index) const;
    std::vector<std::string> GetIdList() const;
};

class CustomizationServerData : public Engine::DataAsset {
    VT_REFLECTABLE(CustomizationServerData);

public:
    // Body skins; weapons and emotes.
    std::shared_ptr<SkinAsset> BodiesAsset;
    std::shared_ptr<SkinAsset> StuffAsset;
    std::shared_ptr<Customization::RigsAsset> RigsAsset;
    NullableList<IdentifableVoiceData> VoiceAssets;
    NullableList<IdentifableAnimatorController> Animators;
    // Named lists of skin identifiers.
    NullableList<IdentifableList> SkinPackPresets;
    NullableList<std::string> PromotedItemIds;
    // The identifiers that stand for a random body skin and a random weapon.
    std::string RandomSkinId;
    std::string RandomWeaponId;
};

// Which body skin is a base skin, and which base skin a recolour belongs to. The tables are built once,
// on first use, from the registry's body skins; the soft reset drops them.
class CustomizationHelper {
    VT_REFLECTABLE(CustomizationHelper);

public:
    struct Tables {
        std::unordered_map<std::string, std::string> RecolorToSkin;
        std::unordered_map<std::string, bool> IsBaseSkinLookup;
    };

    // False (logged) for an identifier that is no body skin.
    static bool IsBaseSkin(std::string_view id);
    // The base skin of a recolour, a base skin itself; empty (logged) for an identifier that is no body skin.
    static std::string GetBaseSkinId(std::string_view id);
    static const Tables& GetTables();

private:
    static inline std::shared_ptr<Tables> _tables;
};

} // namespace VT::DataContainers::Customization

namespace VT::DataContainers {

class CustomizationPart : public Identified {
    VT_REFLECTABLE(CustomizationPart);

public:
    VT::CustomizationTarget CustomizationTarget = VT::CustomizationTarget::Hat;
    std::shared_ptr<Engine::Sprite> Sprite;
    std::int32_t Price = 0;
    std::string ItemName;
};

} // namespace VT::DataContainers
