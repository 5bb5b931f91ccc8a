#pragma once

// The customization data asset's skin lists by their type name: "Body" for the body skins, "Stuff" for
// the weapons and emotes.

#include "data/meta/CustomizationServerData.h"

#include <memory>
#include <string_view>
#include <vector>

namespace VT::Customization {

class CustomizationContentProvider {
public:
    using Skin = std::shared_ptr<DataContainers::Customization::SkinServerData>;

    static constexpr std::string_view BodyType = "Body";
    static constexpr std::string_view StuffType = "Stuff";

    // Loaded on first use from the game data; null when it cannot be.
    static std::shared_ptr<DataContainers::Customization::CustomizationServerData> Asset();
    // The chosen list; an empty one for another type.
    static std::vector<Skin> GetSkinList(std::string_view type);
    // The chosen list's skin of that id, else its first skin; null for another type.
    static Skin Get(std::string_view type, std::string_view id);
    // The skin of that id in the body list, else in the stuff list; null in neither.
    static Skin Get(std::string_view id);
    // Takes the skin out of the chosen list, in memory; nothing for another type.
    static void Remove(std::string_view type, std::string_view id);

private:
    static DataContainers::Customization::SkinAsset* List(std::string_view type);
};

} // namespace VT::Customization
