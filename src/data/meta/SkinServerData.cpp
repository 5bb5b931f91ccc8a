/*
 * Describes the skin records to reflection and implements SkinAsset, an ordered list whose first
 * entry is the default skin. Entries may be null and repeated identifiers are accepted, so Get and
 * the removal by identifier skip nulls and take the first match. Order therefore matters: removing
 * the first entry makes the next one the default.
 */
#include "data/meta/SkinServerData.h"

#include "data/json/DataAssets.h"
#include "engine/json/Json.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"

#include <algorithm>

namespace VT::DataContainers::Customization {

VT_DESCRIBE(SkinServerData) {
    VT_BASE(Identified);
    VT_FIELD(BaseSkinId);
    VT_FIELD(Slot);
    VT_FIELD(Rarity);
    VT_FIELD(CharacterId);
    VT_FIELD(Hide);
    VT_FIELD(Limited);
}
VT_DATA_ASSET(SkinServerData);

VT_DESCRIBE(SkinMeta) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(Id);
    VT_FIELD(NameId);
    VT_FIELD(DescriptionId);
    VT_FIELD(ChatTextId);
    // The icon is a pointer to an engine sprite, so it stays out of both JSON and merging.
    VT_FIELD(Icon).JsonIgnore().MergeIgnore();
    VT_FIELD(Feature);
}
VT_DATA_ASSET(SkinMeta);

VT_DESCRIBE(SkinAsset) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(_skins).Private();
}
VT_ASSET_SERIALIZED(SkinAsset, _skins);
VT_DATA_ASSET(SkinAsset);

std::shared_ptr<SkinServerData> SkinAsset::Get(std::string_view id) const {
    for (const auto& skin : _skins) {
        if (skin && skin->Id == id) {
            return skin;
        }
    }
    return nullptr;
}

std::shared_ptr<SkinServerData> SkinAsset::GetDefault() const {
    return _skins.empty() ? nullptr : _skins.front();
}

std::vector<std::string> SkinAsset::GetIds() const {
    std::vector<std::string> ids;
    for (const auto& skin : _skins) {
        // A null entry yields an empty string instead of being skipped, so positions match those
        // of GetList.
        ids.push_back(skin ? skin->Id : std::string());
    }
    return ids;
}

void SkinAsset::Add(std::shared_ptr<SkinServerData> skin) {
    _skins.push_back(std::move(skin));
}

void SkinAsset::Remove(std::string_view id) {
    const auto found =
        std::find_if(_skins.begin(), _skins.end(), [&](const auto& skin) { return skin && skin->Id == id; });
    if (found != _skins.end()) {
        _skins.erase(found);
    }
}

// Compares pointers, so a different object with the same identifier stays. A null argument removes
// the first null entry, which the overload above cannot reach.
void SkinAsset::Remove(const std::shared_ptr<SkinServerData>& skin) {
    const auto found = std::find(_skins.begin(), _skins.end(), skin);
    if (found != _skins.end()) {
        _skins.erase(found);
    }
}

} // namespace VT::DataContainers::Customization
