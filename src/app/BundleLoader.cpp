/*
 * Loads an asset bundle by id from memory, then the disk cache, then an https download.
 * LoadAssetBundle starts the LoadTask coroutine, which looks up the id's version and CRC, so the
 * version list and Client must be set before a load that memory cannot answer. Bytes from disk and
 * network pass the same CRC test before they are kept in memory and handed to the completed
 * callback. A load that fails makes no completed call.
 */
#include "app/BundleLoader.h"

#include "backend/client/DefaultEndpoint.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpTypes.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/AtomicFile.h"
#include "engine/resources/Paths.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/text/Ascii.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace VT {

VT_DESCRIBE(BundleLoader) {}

namespace {

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Blank text gives an empty string, which LoadTask takes as no CRC to check. " 123\n" keeps
// positions 1 to 3, giving "123".
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// One answer of the client and how far its body has come, filled on the main thread as they arrive.
struct Pending {
    bool Done = false;
    Engine::HttpResponse Response;
    Engine::HttpProgress Progress;
};

std::shared_ptr<Pending> Send(Engine::HttpClient& client, std::string method, std::string url) {
    // Both callbacks share ownership of the record, so an answer that comes after the waiting
    // coroutine is gone still has a live place to write.
    auto pending = std::make_shared<Pending>();
    Engine::HttpRequest request;
    request.Method = std::move(method);
    request.Url = std::move(url);
    client.Send(
        std::move(request),
        [pending](const Engine::HttpResponse& response) {
            pending->Response = response;
            pending->Done = true;
        },
        [pending](const Engine::HttpProgress& progress) { pending->Progress = progress; });
    return pending;
}

// A file that cannot be opened gives nullopt; an empty one gives an empty string, which the
// caller's CRC test then judges.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

bool Succeeded(const Engine::HttpResponse& response) {
    return response.HasResponse() && response.StatusCode >= 200 && response.StatusCode < 300;
}

std::string Failure(const Engine::HttpResponse& response) {
    return response.HasResponse() ? "HTTP " + std::to_string(response.StatusCode) : response.ErrorText;
}

} // namespace

void BundleLoader::Awake() {
    ResettableMonoSingleton::Awake();
    // Tested after the base's Awake, so a loader that is not the instance is not kept across
    // scenes here.
    if (Instance() == this) {
        Engine::Object::DontDestroyOnLoad(&gameObject());
    }
}

std::string BundleLoader::AssetBundleURL() const {
    // The class needs its namespace here because the member DefaultEndpoint hides it.
    const std::string endpoint = DefaultEndpoint.empty() ? VT::DefaultEndpoint::Endpoint() : DefaultEndpoint;
    return "https://" + ContentHost + "/" + endpoint + "/Bundles/Android";
}

std::string BundleLoader::CachePath(std::string_view bundleId, std::uint32_t version) const {
    std::string name;
    // Upper-casing first lets "ab" and "AB" share one file, in line with LoadTask's case-blind
    // version search: version 3 of either is "4142_3".
    for (const char c : Upper(std::string(bundleId))) {
        Engine::AppendHex(name, static_cast<std::uint8_t>(c), Engine::HexCase::Lower);
    }
    const std::filesystem::path folder =
        CacheFolder.empty() ? std::filesystem::path(Engine::Paths::PersistentDataPath()) / "BundleCache"
                            : std::filesystem::path(CacheFolder);
    return (folder / (name + "_" + std::to_string(version))).string();
}

std::shared_ptr<const AssetBundle> BundleLoader::Loaded(const std::string& bundleId) const {
    const auto found = _loadedAssetBundles.find(bundleId);
    return found == _loadedAssetBundles.end() ? nullptr : found->second;
}

// Takes one table step per byte, with the table built on the first call. "123456789" gives
// 0xCBF43926; no bytes give 0, as the start value and the final inversion cancel out.
std::uint32_t BundleLoader::Crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> values{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1U) ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            }
            values[i] = c;
        }
        return values;
    }();
    std::uint32_t crc = 0xFFFFFFFFU;
    for (const char byte : bytes) {
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFFU] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFU;
}

void BundleLoader::LoadAssetBundle(std::string bundleId, StartedCallback onDownloadStarted,
                                   ProgressCallback onDownloadProgress, CompletedCallback onDownloadCompleted) {
    // Another request kind returns without a log line or a callback.
    if (RequestType != 1) {
        return;
    }
    // The arguments are moved into the coroutine's own parameters, since it goes on after this
    // call has returned.
    StartCoroutine(LoadTask(std::move(bundleId), std::move(onDownloadStarted), std::move(onDownloadProgress),
                            std::move(onDownloadCompleted)));
}

Engine::Task<> BundleLoader::LoadTask(std::string bundleId, StartedCallback onDownloadStarted,
                                      ProgressCallback onDownloadProgress, CompletedCallback onDownloadCompleted) {
    // A bundle already in memory completes with no started or progress call.
    if (const auto loaded = Loaded(bundleId)) {
        if (onDownloadCompleted) {
            onDownloadCompleted(loaded);
        }
        co_return;
    }
    const DataContainers::PairBundleIdVersion* entry = nullptr;
    if (_assetBundleCurrentVersions) {
        const std::string wanted = Upper(bundleId);
        for (const auto& version : *_assetBundleCurrentVersions) {
            if (Upper(version.BundleId) == wanted) {
                entry = &version;
                break;
            }
        }
    }
    if (!entry || !Client) {
        KLogger::LogError(NoBundleLog);
        co_return;
    }
    // What is needed from the entry is copied before the first co_await: BundleVersions can
    // replace the list during a wait, leaving the pointer dangling.
    const std::string url = AssetBundleURL() + bundleId + "_" + std::to_string(entry->Version);
    const std::string expectedCrc = Trimmed(entry->CRC);
    // The CRC is compared as decimal text: "3421780262" matches the bytes "123456789", while
    // "cbf43926" does not. An empty CRC lets any bytes pass.
    const auto matches = [&expectedCrc](const std::string& bytes) {
        return expectedCrc.empty() || std::to_string(Crc32(bytes)) == expectedCrc;
    };
    const std::string cached = IsCached ? CachePath(entry->BundleId, entry->Version) : std::string();
    if (IsCached) {
        // A cache file that is missing or fails the CRC is no error: the load goes on to the
        // download, which then replaces the file.
        if (std::optional<std::string> bytes = ReadFile(cached); bytes && matches(*bytes)) {
            auto bundle = std::make_shared<const AssetBundle>(AssetBundle{url, std::move(*bytes)});
            _loadedAssetBundles[bundleId] = bundle;
            if (onDownloadCompleted) {
                onDownloadCompleted(bundle);
            }
            co_return;
        }
    }

    // The header answer comes before any progress or the bundle, so that the callbacks keep their order
    // however fast the download is.
    std::shared_ptr<Pending> download = Send(*Client, "GET", url);
    std::shared_ptr<Pending> head = Send(*Client, "HEAD", url);
    Engine::WaitUntil headDone([head] { return head->Done; });
    co_await headDone;
    // An error status still reports its headers; no response at all only skips this call, and the
    // download goes on. Of headers with the same name, the last one wins.
    if (onDownloadStarted && head->Response.HasResponse()) {
        std::map<std::string, std::string> headers;
        for (const Engine::HttpHeader& header : head->Response.Headers) {
            headers[header.Name] = header.Value;
        }
        onDownloadStarted(headers);
    }
    while (!download->Done) {
        co_await Engine::WaitForSeconds(0.1);
        // Done is tested again because the download may have ended during the wait; the closing
        // call with 1.0 comes only after the status and CRC checks.
        if (onDownloadProgress && !download->Done) {
            onDownloadProgress(download->Progress.Fraction(), static_cast<float>(download->Progress.Downloaded));
        }
    }
    const Engine::HttpResponse& response = download->Response;
    if (!Succeeded(response)) {
        KLogger::LogError("[BundleLoader] the bundle \"" + bundleId + "\" at " + url +
                          " failed to download: " + Failure(response));
        co_return;
    }
    if (!matches(response.Body)) {
        KLogger::LogError("[BundleLoader] the bundle \"" + bundleId + "\" at " + url + " does not match its CRC " +
                          expectedCrc);
        co_return;
    }
    if (onDownloadProgress) {
        onDownloadProgress(1.0F, static_cast<float>(response.Body.size()));
    }
    auto bundle = std::make_shared<const AssetBundle>(AssetBundle{url, response.Body});
    // Renamed into place once whole, so a cut-off write never passes for a cached bundle.
    if (IsCached) {
        // A failed write costs only the disk copy: the bundle is still kept in memory and handed
        // on.
        if (const auto failure = Engine::WriteAtomically(cached, response.Body, ".part")) {
            KLogger::LogWarning("[BundleLoader] the bundle \"" + bundleId + "\" could not be cached at " + cached +
                                ": " + *failure);
        }
    }
    // Stored before the callback runs, so a callback that asks for the same id finds the bundle.
    _loadedAssetBundles[bundleId] = bundle;
    if (onDownloadCompleted) {
        onDownloadCompleted(bundle);
    }
}

} // namespace VT
