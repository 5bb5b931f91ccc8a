/*
 * Supplies the roots that TLS connections are checked against. One shared store is built on first
 * use; a scene component reloads that same object, while a process whose environment names a file
 * gets a separate store.
 */
#include "backend/client/RootCertificatesLoader.h"

#include "core/util/KLogger.h"
#include "engine/resources/Resources.h"
#include "engine/tls/CertificateStore.h"

#include <cstdint>
#include <cstdlib>
#include <span>

namespace VT {

namespace {

std::span<const std::uint8_t> BytesOf(const Engine::TextAsset& asset) {
    const auto bytes = asset.bytes();
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

} // namespace

std::shared_ptr<Engine::CertificateStore> DefaultRootStore() {
    // The static's initialiser runs once, so later calls share this one object.
    static const std::shared_ptr<Engine::CertificateStore> store = [] {
        auto roots = std::make_shared<Engine::CertificateStore>();
        if (auto asset =
                Engine::Resources::Load<Engine::TextAsset>(Engine::CertificateStore::DEFAULT_CERTIFICATE_RESOURCE)) {
            roots->LoadFromFile(BytesOf(*asset));
        }
        return roots;
    }();
    return store;
}

std::shared_ptr<Engine::CertificateStore> ConfiguredRootStore() {
    const char* path = std::getenv("VT_ROOT_STORE");
    // A setting that is present but empty counts as unset.
    if (!path || !*path) {
        return DefaultRootStore();
    }
    auto loaded = std::make_shared<Engine::CertificateStore>();
    if (!loaded->LoadFromPath(path)) {
        KLogger::LogError("[RootCertificatesLoader] Cannot read the root store the setting VT_ROOT_STORE names");
        return nullptr;
    }
    return loaded;
}

void RootCertificatesLoader::Awake() {
    if (Store) {
        // Loads into the shared object instead of putting a new one in its place, so clients
        // already holding the pointer see the change.
        DefaultRootStore()->LoadFromFile(BytesOf(*Store));
    }
}

} // namespace VT
