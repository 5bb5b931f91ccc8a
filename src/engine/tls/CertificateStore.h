#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct x509_st; // OpenSSL's X509, kept out of this header

namespace Engine {

// A parsed X.509 certificate, shared between the store, verifiers and connections.
using Certificate = std::shared_ptr<x509_st>;

// The trusted root certificates. The on-disk form (the "CAStore" resource) is: an int32 count N, the N
// certificate lengths, then the N DER certificates back to back; all integers signed 32-bit little-endian.
// Thread-safe: the main thread may reload it while I/O threads take snapshots for new connections.
class CertificateStore {
public:
    static constexpr std::string_view DEFAULT_CERTIFICATE_RESOURCE = "CAStore";

    CertificateStore() = default;
    explicit CertificateStore(std::span<const std::uint8_t> asset);
    CertificateStore(const CertificateStore&) = delete;
    CertificateStore& operator=(const CertificateStore&) = delete;

    // Replaces the content by the certificates of the asset. An empty asset changes nothing; empty or
    // unparsable entries are skipped with a warning. A malformed file (negative or overlong count or
    // lengths) is refused with an error and changes nothing.
    void LoadFromFile(std::span<const std::uint8_t> asset);
    // Reads the file and loads it as above; false (logged) when it cannot be read.
    bool LoadFromPath(const std::string& path);

    std::vector<Certificate> Certificates() const;
    std::size_t Count() const;
    bool Empty() const { return Count() == 0; }

    // Counts the loads that replaced the roots, so that whoever keeps connections or TLS sessions set up
    // under earlier roots can tell them from those set up now.
    std::uint64_t Generation() const;
    // Called after each replacement, on the loading thread and outside the store's lock. The listener may run
    // on any thread and must only signal (wake a worker); it is removed with the id returned.
    using ListenerId = std::uint64_t;
    ListenerId AddChangeListener(std::function<void()> listener);
    void RemoveChangeListener(ListenerId id);

    // The store file for the given DER certificates (for tools and tests that make their own roots).
    static std::vector<std::uint8_t> Serialize(const std::vector<std::vector<std::uint8_t>>& derCertificates);

private:
    mutable std::mutex _mutex;
    std::vector<Certificate> _certificates;
    std::uint64_t _generation = 0;
    // Held while listeners run, so that a removed listener is never called after RemoveChangeListener returns.
    mutable std::mutex _listenersMutex;
    std::vector<std::pair<ListenerId, std::function<void()>>> _listeners;
    ListenerId _nextListener = 1;
};

// Parses one DER certificate; on failure returns null and sets error to the parser's text.
Certificate ParseDerCertificate(std::span<const std::uint8_t> der, std::string& error);
std::vector<std::uint8_t> ToDer(const Certificate& certificate);
// The subject name in RFC 2253 form ("CN=localhost,O=...").
std::string SubjectName(const Certificate& certificate);

} // namespace Engine
