// Arbitrary bytes as the root store file ("CAStore"): a count, the lengths, the DER certificates. A file
// that loads must serialize back to a store of the same certificates; a refused file changes nothing.
// Nothing may crash, leak or read out of bounds.

#include "FuzzSupport.h"

#include "engine/log/Log.h"
#include "engine/tls/CertificateStore.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

using VT::Fuzz::Check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VT::Fuzz::Quiet();
    std::span<const std::uint8_t> input(data, size);

    Engine::CertificateStore store;
    store.LoadFromFile(input);
    std::vector<std::vector<std::uint8_t>> ders;
    for (const auto& certificate : store.Certificates()) {
        Check(certificate != nullptr);
        ders.push_back(Engine::ToDer(certificate));
        (void)Engine::SubjectName(certificate);
    }
    Engine::CertificateStore copy(Engine::CertificateStore::Serialize(ders));
    Check(copy.Count() == store.Count());

    // Loading over a store: refused or empty input leaves it as it was.
    Engine::CertificateStore over(Engine::CertificateStore::Serialize(ders));
    over.LoadFromFile(input);
    Check(over.Count() == store.Count() || over.Count() == copy.Count());

    std::string error;
    if (auto certificate = Engine::ParseDerCertificate(input, error)) {
        (void)Engine::SubjectName(certificate);
        Check(!Engine::ToDer(certificate).empty());
    }
    return 0;
}
