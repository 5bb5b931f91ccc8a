/*
 * Fills the drop-down with the engine's render-texture format names at start, and on demand sends
 * one unlock request with the skin ids that pass the filter.
 */
#include "devtools/menu/CustomizationWindowCheat.h"

#include "data/meta/SkinServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/render/Texture.h"
#include "engine/ui/Dropdown.h"
#include "profile/operations/CustomizationOperations.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace VT::DevTools {

void CustomizationWindowCheat::Start() {
    if (Engine::Dropdown* list = _dropDown.Get()) {
        // Cleared first, so the entries are exactly the format names, in their order.
        list->ClearOptions();
        list->AddOptions({std::begin(Engine::RenderTextureFormatNames), std::end(Engine::RenderTextureFormatNames)});
    }
}

std::vector<std::string> CustomizationWindowCheat::UnlockableSkins() {
    std::vector<std::string> ids;
    for (const auto& skin : RegistryData::GetDataList<DataContainers::Customization::SkinServerData>()) {
        // The null test must come first, as the other two read the record.
        if (!skin || skin->Hide ||
            std::find(std::begin(KeptLocked), std::end(KeptLocked), skin->Id) != std::end(KeptLocked)) {
            continue;
        }
        ids.push_back(skin->Id);
    }
    return ids;
}

void CustomizationWindowCheat::UnlockAll() {
    auto request = std::make_shared<Requests::PlayerUnlockInventoryItemsRequest>();
    // Gathered anew at each call; skins the player already owns are not filtered out.
    request->Items = UnlockableSkins();
    request->Execute();
}

void CustomizationWindowCheat::ResizeRenderTexture() {
    if (Engine::Dropdown* list = _dropDown.Get()) {
        (void)list->captionValue();
    }
}

} // namespace VT::DevTools
