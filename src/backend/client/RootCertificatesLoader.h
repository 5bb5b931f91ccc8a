#pragma once

#include "engine/core/MonoBehaviour.h"

#include <memory>

namespace Engine {
class CertificateStore;
class TextAsset;
} // namespace Engine

namespace VT {

// The trusted roots the backend's HTTP client starts every connection from: one store per process, filled
// from the "CAStore" resource at first use (empty, and so trusting no server, when the resource is missing).
std::shared_ptr<Engine::CertificateStore> DefaultRootStore();

// The roots a process trusts when it is not the client: those of the root store file the setting VT_ROOT_STORE
// names, else the default ones; null (logged) when that file cannot be read.
std::shared_ptr<Engine::CertificateStore> ConfiguredRootStore();

// Replaces the default roots by those of its `Store` asset when it is created, so a scene can ship its own.
// A reload reaches every connection set up afterwards, those of requests made earlier included. A missing
// or empty asset changes nothing; a malformed one is refused (logged) and changes nothing.
class RootCertificatesLoader : public Engine::MonoBehaviour {
public:
    // A root store file: an int32 count N, the N certificate lengths, the N DER certificates.
    std::shared_ptr<Engine::TextAsset> Store;

protected:
    void Awake() override;
};

} // namespace VT
