/*
 * Keeps a map from cleaned identifier to meta, built on the first look-up or by an explicit
 * Initialize.
 */
#include "data/balance/ComponentMetaHolder.h"

namespace VT::DataContainers {

namespace {

std::string WithoutMarks(std::string id) {
    constexpr std::string_view mark = "_cm";
    // Searching on from the place of the erased mark also catches marks in a row: "a_cm_cmb"
    // becomes "ab".
    for (std::size_t at = id.find(mark); at != std::string::npos; at = id.find(mark, at)) {
        id.erase(at, mark.size());
    }
    return id;
}

} // namespace

void ComponentMetaHolder::Initialize() {
    // Starts from an empty map, so a repeat call rebuilds it; after SetMetas on a built map, only
    // such a call shows the new list.
    _metaLookup.emplace();
    for (const auto& meta : _metas) {
        if (meta) {
            (*_metaLookup)[WithoutMarks(meta->Id)] = meta;
        }
    }
}

std::shared_ptr<Customization::ComponentMeta> ComponentMetaHolder::Get(std::string_view key) {
    if (!_metaLookup) {
        Initialize();
    }
    auto found = _metaLookup->find(key);
    return found == _metaLookup->end() ? nullptr : found->second;
}

} // namespace VT::DataContainers
