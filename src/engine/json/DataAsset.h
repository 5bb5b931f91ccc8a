#pragma once

#include "engine/reflect/Reflect.h"

#include <memory>
#include <string>

namespace Engine {

// A data record the engine manages: built into the build's resources in the asset form of the JSON
// mapping (loaded once per asset and shared), or made at run time. Held by shared_ptr; a destroyed asset
// stays in memory for its holders but tests as gone (IsAlive).
class DataAsset {
    VT_REFLECTABLE(DataAsset);

public:
    DataAsset() = default;
    DataAsset(const DataAsset&) = default;
    DataAsset& operator=(const DataAsset&) = default;
    virtual ~DataAsset() = default;

    // The asset's name: the last segment of its resource path; empty for one made at run time.
    const std::string& name() const { return _name; }
    // The resource path it was loaded from ("DataContainers/Server/SunRayData"); empty when made at run time.
    const std::string& AssetPath() const { return _assetPath; }
    // Called by the asset loader.
    void SetAssetPath(std::string path);

    bool IsDestroyed() const { return _destroyed; }
    void Destroy() { _destroyed = true; }

private:
    std::string _name;
    std::string _assetPath;
    bool _destroyed = false;
};

// The null test of data assets: false for an empty pointer and for a destroyed asset.
template <class T> bool IsAlive(const std::shared_ptr<T>& asset) {
    return asset && !static_cast<const DataAsset&>(*asset).IsDestroyed();
}

} // namespace Engine
