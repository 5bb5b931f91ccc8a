/*
 * Finds a skin list by its type name and answers lookups on it. The list methods all go through
 * List, which fetches the asset first, so an asset that cannot be loaded gives empty or null
 * results.
 */
#include "data/meta/CustomizationContentProvider.h"

#include "data/meta/MetaRegistryData.h"

namespace VT::Customization {

std::shared_ptr<DataContainers::Customization::CustomizationServerData> CustomizationContentProvider::Asset() {
    return MetaRegistryData::CustomizationServerData();
}

DataContainers::Customization::SkinAsset* CustomizationContentProvider::List(std::string_view type) {
    // The result of this method does not own the list: the asset does, and this local reference to
    // it ends on return. Use the pointer at once and do not store it.
    const auto asset = Asset();
    if (!asset) {
        return nullptr;
    }
    if (type == BodyType) {
        return asset->BodiesAsset.get();
    }
    return type == StuffType ? asset->StuffAsset.get() : nullptr;
}

std::vector<CustomizationContentProvider::Skin> CustomizationContentProvider::GetSkinList(std::string_view type) {
    const auto* list = List(type);
    return list ? list->GetList() : std::vector<Skin>();
}

CustomizationContentProvider::Skin CustomizationContentProvider::Get(std::string_view type, std::string_view id) {
    const auto* list = List(type);
    if (!list) {
        return nullptr;
    }
    Skin skin = list->Get(id);
    // An unknown id falls back here; to learn whether an id exists, use the one-argument Get,
    // which has no fallback.
    return skin ? skin : list->GetDefault();
}

CustomizationContentProvider::Skin CustomizationContentProvider::Get(std::string_view id) {
    for (std::string_view type : {BodyType, StuffType}) {
        if (const auto* list = List(type)) {
            if (Skin skin = list->Get(id)) {
                return skin;
            }
        }
    }
    return nullptr;
}

void CustomizationContentProvider::Remove(std::string_view type, std::string_view id) {
    if (auto* list = List(type)) {
        list->Remove(id);
    }
}

} // namespace VT::Customization
