#pragma once

#include "core/lifetime/ResettableMonoSingleton.h"
#include "data/balance/BalanceRecords.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class HttpClient;
}

namespace VT {

// A downloaded asset bundle: the address it came from and its bytes.
struct AssetBundle {
    std::string Url;
    std::string Bytes;
};

// Downloads asset bundles from the content host, by the versions of the "bundles" document, and keeps each
// loaded bundle for the rest of the process. Bundles come over https only: a failed download, or one whose
// CRC-32 differs from the entry's, is logged and neither handed on nor kept.
class BundleLoader : public ResettableMonoSingleton<BundleLoader> {
    VT_REFLECTABLE(BundleLoader);

public:
    using StartedCallback = std::function<void(const std::map<std::string, std::string>& headers)>;
    using ProgressCallback = std::function<void(float fraction, float downloadedBytes)>;
    using CompletedCallback = std::function<void(const std::shared_ptr<const AssetBundle>& bundle)>;

    static constexpr std::string_view NoBundleLog = "GAME_LOG: no bundle";

    // The client that downloads; set by the loader's user.
    std::shared_ptr<Engine::HttpClient> Client;
    // The content host ("host" or "host:port"); a setting of the build.
    std::string ContentHost;
    // Loading happens with request kind 1 only.
    int RequestType = 1;
    // The backend endpoint host that selects the folder on the content host; when empty, the backend host
    // current at the time of the load.
    std::string DefaultEndpoint;
    // Whether bundles are kept on disk by id and version, so a later run loads the same version from there.
    bool IsCached = true;
    // The folder of the cached bundles; under the persistent data path when empty.
    std::string CacheFolder;

    const std::optional<std::vector<DataContainers::PairBundleIdVersion>>& BundleVersions() const {
        return _assetBundleCurrentVersions;
    }
    void BundleVersions(std::optional<std::vector<DataContainers::PairBundleIdVersion>> versions) {
        _assetBundleCurrentVersions = std::move(versions);
    }
    // "https://<content host>/<endpoint>/Bundles/Android".
    std::string AssetBundleURL() const;

    void LoadAssetBundle(std::string bundleId, StartedCallback onDownloadStarted = {},
                         ProgressCallback onDownloadProgress = {}, CompletedCallback onDownloadCompleted = {});

    // The bundle loaded under the id; null when none was.
    std::shared_ptr<const AssetBundle> Loaded(const std::string& bundleId) const;
    // The CRC-32 (IEEE 802.3) of the bytes.
    static std::uint32_t Crc32(std::string_view bytes);
    // The cache file of a bundle id and version; the id is hex-encoded, so no id names another path.
    std::string CachePath(std::string_view bundleId, std::uint32_t version) const;

protected:
    void Awake() override;

private:
    Engine::Task<> LoadTask(std::string bundleId, StartedCallback onDownloadStarted,
                            ProgressCallback onDownloadProgress, CompletedCallback onDownloadCompleted);

    std::map<std::string, std::shared_ptr<const AssetBundle>> _loadedAssetBundles;
    std::optional<std::vector<DataContainers::PairBundleIdVersion>> _assetBundleCurrentVersions;
};

} // namespace VT
