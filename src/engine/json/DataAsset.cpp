#include "engine/json/DataAsset.h"

#include "engine/reflect/TypeBuilder.h"

namespace Engine {

// The asset's identity and life, not its data.
VT_DESCRIBE(DataAsset) {
    VT_INTERNAL(_name);
    VT_INTERNAL(_assetPath);
    VT_INTERNAL(_destroyed);
}

void DataAsset::SetAssetPath(std::string path) {
    _assetPath = std::move(path);
    const std::size_t slash = _assetPath.rfind('/');
    _name = slash == std::string::npos ? _assetPath : _assetPath.substr(slash + 1);
}

} // namespace Engine
