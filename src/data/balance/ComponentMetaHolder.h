#pragma once

// The scene-wide holder of the skin component metas, looked up by identifier without its "_cm" marks. It
// lives with the balance records because its entries are customization records.

#include "core/lifetime/MonoSingleton.h"
#include "data/meta/CustomizationServerData.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT::DataContainers {

class ComponentMetaHolder : public MonoSingleton<ComponentMetaHolder> {
public:
    void SetMetas(std::vector<std::shared_ptr<Customization::ComponentMeta>> metas) { _metas = std::move(metas); }

    // Builds the look-up from the list in order, each meta under its identifier with every "_cm" removed;
    // with two metas under one key the later one stays.
    void Initialize();
    // The meta under the key, building the look-up first when there is none; null when none.
    std::shared_ptr<Customization::ComponentMeta> Get(std::string_view key);

private:
    std::vector<std::shared_ptr<Customization::ComponentMeta>> _metas;
    std::optional<std::map<std::string, std::shared_ptr<Customization::ComponentMeta>, std::less<>>> _metaLookup;
};

} // namespace VT::DataContainers
