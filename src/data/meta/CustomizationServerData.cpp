/*
 * Describes the fields of the customization types for reflection and implements the lookups over
 * them. Entry lists are searched from the front, so the first entry with a given id wins and a
 * miss gives null. CustomizationHelper works from the registry instead: it turns the body skins
 * into two tables behind one static pointer, which IsBaseSkin and GetBaseSkinId read through
 * GetTables. New readers must take that path too, since the pointer is null before first use and
 * after a soft reset.
 */
#include "data/meta/CustomizationServerData.h"

#include "core/util/KLogger.h"
#include "data/json/DataAssets.h"
#include "data/records/ViewRecords.h"
#include "data/registry/RegistryData.h"
#include "data/registry/SoftResetHook.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Avatar.h"
#include "engine/json/Json.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace VT::DataContainers::Customization {

// Value refers to an engine object, so it stays out of JSON and merging and Id alone is data. The
// same split recurs below for materials, animator controllers, sprites and object templates.
VT_DESCRIBE(BoneRoot) {
    VT_FIELD(Id);
    VT_FIELD(Value).JsonIgnore().MergeIgnore();
}

VT_DESCRIBE(IdentifiableMaterial) {
    VT_FIELD(Id);
    VT_FIELD(Value).JsonIgnore().MergeIgnore();
}

VT_DESCRIBE(IdentifiableRender) {
    VT_FIELD(Id);
    VT_FIELD(Value);
}

VT_DESCRIBE(IdentifiableRig) {
    VT_FIELD(Id);
    VT_FIELD(Value);
}

VT_DESCRIBE(IdentifableVoiceData) {
    VT_FIELD(Id);
    VT_FIELD(Value);
}

VT_DESCRIBE(IdentifableList) {
    VT_FIELD(Id);
    VT_FIELD(Value);
}

VT_DESCRIBE(IdentifableAnimatorController) {
    VT_FIELD(Id);
    VT_FIELD(Value).JsonIgnore().MergeIgnore();
}

VT_DESCRIBE(VFXData) {
    VT_FIELD(Root);
    VT_FIELD(VFX).JsonIgnore().MergeIgnore();
}
VT_ASSET_SERIALIZED(VFXData, VFX);

VT_DESCRIBE(ComponentMeta::VFXContainer) {
    VT_FIELD(Id);
    VT_FIELD(Value);
}

VT_DESCRIBE(ComponentMeta) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(Id);
    VT_FIELD(CustomizationLOD).JsonIgnore().MergeIgnore();
    VT_FIELD(InGameLOD).JsonIgnore().MergeIgnore();
    VT_FIELD(RigId);
    VT_FIELD(Materials);
    VT_FIELD(LODVFX);
}
VT_ASSET_SERIALIZED(ComponentMeta, CustomizationLOD, InGameLOD);
VT_DATA_ASSET(ComponentMeta);

VT_DESCRIBE(RigData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(Rig).JsonIgnore().MergeIgnore();
    VT_FIELD(CustomizationAnimatorController).JsonIgnore().MergeIgnore();
    VT_FIELD(InGameAnimatirController).JsonIgnore().MergeIgnore();
    VT_FIELD(Avatar).JsonIgnore().MergeIgnore();
}
VT_ASSET_SERIALIZED(RigData, Rig);
VT_DATA_ASSET(RigData);

VT_DESCRIBE(RigsAsset) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(Rigs);
}
VT_DATA_ASSET(RigsAsset);

VT_DESCRIBE(CustomizationServerData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(BodiesAsset);
    VT_FIELD(StuffAsset);
    VT_FIELD(RigsAsset);
    VT_FIELD(VoiceAssets);
    VT_FIELD(Animators);
    VT_FIELD(SkinPackPresets);
    VT_FIELD(PromotedItemIds);
    VT_FIELD(RandomSkinId);
    VT_FIELD(RandomWeaponId);
}
VT_DATA_ASSET(CustomizationServerData);

VT_DESCRIBE(CustomizationHelper) {
    VT_FIELD(_tables).Private();
}

// Null can also mean that the matching entry holds no material, so it does not prove the id is
// unlisted.
std::shared_ptr<Engine::Material> ComponentMeta::GetMaterial(std::string_view id) const {
    if (Materials) {
        for (const auto& entry : *Materials) {
            if (entry.Id == id) {
                return entry.Value;
            }
        }
    }
    return nullptr;
}

// The level must match exactly; there is no fallback to a nearby one. The pointer leads into this
// object's own list, so it must not outlive a change to LODVFX, and the list it points to may
// itself be null.
const NullableList<VFXData>* ComponentMeta::GetLODVFX(std::int32_t lod) const {
    if (LODVFX) {
        for (const auto& entry : *LODVFX) {
            if (entry.Id == lod) {
                return &entry.Value;
            }
        }
    }
    return nullptr;
}

std::shared_ptr<RigData> RigsAsset::Get(std::string_view id) const {
    for (const auto& entry : Rigs) {
        if (entry.Id == id) {
            return entry.Value;
        }
    }
    return nullptr;
}

// Positions are those of GetIdList, so Get(2) is the rig whose id is third there. With duplicate
// ids this overload still reaches the later entries, which the lookup by id never returns.
std::shared_ptr<RigData> RigsAsset::Get(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= Rigs.size()) {
        return nullptr;
    }
    return Rigs[static_cast<std::size_t>(index)].Value;
}

std::vector<std::string> RigsAsset::GetIdList() const {
    std::vector<std::string> ids;
    for (const auto& entry : Rigs) {
        ids.push_back(entry.Id);
    }
    return ids;
}

const CustomizationHelper::Tables& CustomizationHelper::GetTables() {
    static bool registered = false;
    if (!registered) {
        // The flag outlives soft resets, so the hook is registered once, while the tables can be
        // rebuilt many times. The hook's factory yields a null pointer, and that null is what
        // triggers the rebuild below.
        registered = true;
        _tables = SoftResetHook::Register<std::shared_ptr<Tables>>(Engine::TypeOf<CustomizationHelper>(), "_tables",
                                                                   [] { return std::shared_ptr<Tables>(); });
    }
    if (!_tables) {
        // Filled locally and stored at the end, so an exception midway leaves _tables null and the
        // next call starts over.
        auto tables = std::make_shared<Tables>();
        for (const auto& skin : RegistryData::GetDataList<SkinServerData>()) {
            if (skin->Slot != SlotType::Body) {
                continue;
            }
            // Both tables gain their entries together, so testing one is enough. Without this skip
            // the assignments below would let the last duplicate win.
            if (tables->IsBaseSkinLookup.count(skin->Id)) {
                KLogger::LogError("[CustomizationHelper] Two body skins have the identifier \"" + skin->Id +
                                  "\": the first is kept.");
                continue;
            }
            const bool isBase = skin->IsBaseSkin();
            tables->IsBaseSkinLookup[skin->Id] = isBase;
            // A base skin maps to itself. For example, base skin "A" and its recolour "B" both
            // give "A". BaseSkinId is taken as written, without a check that it names a body skin.
            tables->RecolorToSkin[skin->Id] = isBase ? skin->Id : skin->BaseSkinId;
        }
        _tables = std::move(tables);
    }
    return *_tables;
}

bool CustomizationHelper::IsBaseSkin(std::string_view id) {
    const auto& lookup = GetTables().IsBaseSkinLookup;
    // The map is keyed by std::string and has no lookup by string_view, hence the copy.
    const auto found = lookup.find(std::string(id));
    if (found == lookup.end()) {
        KLogger::LogError("[CustomizationHelper] \"" + std::string(id) + "\" is no body skin.");
        return false;
    }
    return found->second;
}

// Callers can pass a base skin or a recolour without testing which it is first.
std::string CustomizationHelper::GetBaseSkinId(std::string_view id) {
    const auto& lookup = GetTables().RecolorToSkin;
    const auto found = lookup.find(std::string(id));
    if (found == lookup.end()) {
        KLogger::LogError("[CustomizationHelper] \"" + std::string(id) + "\" is no body skin.");
        return {};
    }
    return found->second;
}

} // namespace VT::DataContainers::Customization

namespace VT::DataContainers {

VT_DESCRIBE(CustomizationPart) {
    VT_BASE(Identified);
    VT_FIELD(CustomizationTarget);
    VT_FIELD(Sprite).JsonIgnore().MergeIgnore();
    VT_FIELD(Price);
    VT_FIELD(ItemName);
}
VT_DATA_ASSET(CustomizationPart);

} // namespace VT::DataContainers
