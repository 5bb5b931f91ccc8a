/*
 * Reads the packed root file into shared X509 handles and hands out snapshots of them. A load
 * first checks the count and the length table against the file size, then parses each entry into a
 * local list, and only then swaps that list in under the store's mutex and raises the generation.
 * Listeners run after the swap under a second mutex. The free functions wrap OpenSSL's parsing,
 * encoding and name printing and are usable without a store.
 */
#include "engine/tls/CertificateStore.h"

#include "engine/tls/OpenSsl.h"
#include "engine/tls/TlsLog.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Engine {
namespace {

// The caller must have checked that four bytes exist at offset, as nothing is checked here. The
// lowest byte comes first: 02 01 00 00 gives 2 + 256 = 258. The value is assembled unsigned so
// that a set top bit is not shifted into a sign bit.
std::int32_t ReadInt32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    std::uint32_t v = static_cast<std::uint32_t>(bytes[offset]) | static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
                      static_cast<std::uint32_t>(bytes[offset + 2]) << 16 |
                      static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
    return static_cast<std::int32_t>(v);
}

// The inverse of ReadInt32: the cast keeps the low eight bits of each shift, so 258 is appended as
// 02 01 00 00.
void WriteInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

// Takes over the caller's reference without adding one; the last copy of the handle releases it
// through X509_free.
Certificate Share(X509* raw) {
    return Certificate(raw, X509_free);
}

} // namespace

Certificate ParseDerCertificate(std::span<const std::uint8_t> der, std::string& error) {
    // TakeError reports the oldest queued error, so one left by earlier work on this thread would
    // otherwise be given as the reason here.
    ERR_clear_error();
    const unsigned char* p = der.data();
    X509* raw = d2i_X509(nullptr, &p, static_cast<long>(der.size()));
    if (raw == nullptr) {
        error = OpenSsl::TakeError("not a DER certificate");
        return nullptr;
    }
    Certificate certificate = Share(raw);
    // d2i_X509 moves p just past what it parsed, so any other end position means that the entry
    // holds more than one certificate's bytes.
    if (p != der.data() + der.size()) {
        error = "trailing bytes after the certificate";
        return nullptr;
    }
    return certificate;
}

std::vector<std::uint8_t> ToDer(const Certificate& certificate) {
    if (!certificate) {
        return {};
    }
    // Called with no buffer, i2d_X509 only reports the encoded size; the second call below writes
    // the bytes.
    int length = i2d_X509(certificate.get(), nullptr);
    if (length <= 0) {
        return {};
    }
    std::vector<std::uint8_t> der(static_cast<std::size_t>(length));
    // i2d_X509 advances the pointer it is given, so it gets a copy and not the vector's own.
    unsigned char* p = der.data();
    i2d_X509(certificate.get(), &p);
    return der;
}

std::string SubjectName(const Certificate& certificate) {
    if (!certificate) {
        return {};
    }
    BIO* bio = BIO_new(BIO_s_mem());
    if (bio == nullptr) {
        return {};
    }
    X509_NAME_print_ex(bio, X509_get_subject_name(certificate.get()), 0, XN_FLAG_RFC2253);
    char* data = nullptr;
    // data points into memory owned by the BIO, so the text must be copied before BIO_free.
    long length = BIO_get_mem_data(bio, &data);
    std::string text(data, static_cast<std::size_t>(length > 0 ? length : 0));
    BIO_free(bio);
    return text;
}

CertificateStore::CertificateStore(std::span<const std::uint8_t> asset) {
    LoadFromFile(asset);
}

void CertificateStore::LoadFromFile(std::span<const std::uint8_t> asset) {
    if (asset.empty()) {
        return;
    }
    // The whole layout is checked before anything changes: a truncated or corrupt file keeps the old roots.
    if (asset.size() < 4) {
        LogCertificateVerifier(LogLevel::Error, "Root certificate store is truncated: no certificate count");
        return;
    }
    std::int32_t count = ReadInt32(asset, 0);
    // Dividing the space after the count by four avoids a product that might overflow. A 12-byte
    // file has room for (12 - 4) / 4 = 2 lengths, so a count of 3 is refused. The sign is tested
    // first because the cast would turn a negative count into a huge one.
    if (count < 0 || static_cast<std::size_t>(count) > (asset.size() - 4) / 4) {
        LogCertificateVerifier(LogLevel::Error, "Root certificate store is invalid: count " + std::to_string(count) +
                                                    " does not fit a file of " + std::to_string(asset.size()) +
                                                    " bytes");
        return;
    }
    std::vector<std::size_t> lengths;
    lengths.reserve(static_cast<std::size_t>(count));
    // The DER bytes start after the count and the lengths: at byte 12 for two certificates. offset
    // stays there for the parsing loop while end runs ahead to check the lengths.
    std::size_t offset = 4 + 4 * static_cast<std::size_t>(count);
    std::size_t end = offset;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t length = ReadInt32(asset, 4 + 4 * static_cast<std::size_t>(i));
        // end never exceeds the file size, so the subtraction cannot wrap. In a 100-byte file with
        // two certificates, a first length of 50 moves end from 12 to 62, and a second length
        // above 38 is refused.
        if (length < 0 || static_cast<std::size_t>(length) > asset.size() - end) {
            LogCertificateVerifier(LogLevel::Error, "Root certificate store is truncated: certificate with index [" +
                                                        std::to_string(i) + "] of " + std::to_string(length) +
                                                        " bytes runs past the end of the file");
            return;
        }
        lengths.push_back(static_cast<std::size_t>(length));
        end += static_cast<std::size_t>(length);
    }

    std::vector<Certificate> loaded;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        std::span<const std::uint8_t> der = asset.subspan(offset, lengths[i]);
        // Advanced before the entry is examined, so that a skipped entry does not shift those
        // after it.
        offset += lengths[i];
        if (der.empty()) {
            LogCertificateVerifier(LogLevel::Warning,
                                   "Root certificate with index [" + std::to_string(i) + "] is empty");
            continue;
        }
        std::string error;
        Certificate certificate = ParseDerCertificate(der, error);
        if (!certificate) {
            LogCertificateVerifier(LogLevel::Warning,
                                   "Cannot parse root certificate with index [" + std::to_string(i) + "]: " + error);
            continue;
        }
        loaded.push_back(std::move(certificate));
    }
    {
        // The list and its generation change under one lock. A valid file with no usable entry
        // also gets here: it empties the store and counts as a replacement.
        std::lock_guard lock(_mutex);
        _certificates = std::move(loaded);
        ++_generation;
    }
    // The store's mutex is already released, so a listener may read the store. It must not add or
    // remove listeners, because this mutex is held during the calls and is not recursive.
    std::lock_guard lock(_listenersMutex);
    for (const auto& [id, listener] : _listeners) {
        listener();
    }
}

std::uint64_t CertificateStore::Generation() const {
    std::lock_guard lock(_mutex);
    return _generation;
}

CertificateStore::ListenerId CertificateStore::AddChangeListener(std::function<void()> listener) {
    std::lock_guard lock(_listenersMutex);
    ListenerId id = _nextListener++;
    _listeners.emplace_back(id, std::move(listener));
    return id;
}

void CertificateStore::RemoveChangeListener(ListenerId id) {
    std::lock_guard lock(_listenersMutex);
    std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
}

bool CertificateStore::LoadFromPath(const std::string& path) {
    std::error_code ec;
    std::ifstream file(path, std::ios::binary);
    // Opening a directory as a stream can succeed on some platforms, hence the file type check;
    // with ec it reports failure without throwing.
    if (!std::filesystem::is_regular_file(path, ec) || !file) {
        LogCertificateVerifier(LogLevel::Error, "Cannot open root certificate store \"" + path + "\"");
        return false;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        LogCertificateVerifier(LogLevel::Error, "Cannot read root certificate store \"" + path + "\"");
        return false;
    }
    // The result only tells that the file was read. Malformed content is logged by LoadFromFile,
    // keeps the old roots and still returns true.
    LoadFromFile(bytes);
    return true;
}

// Copies the handles, not the certificates, so a snapshot stays valid after a later load replaces
// the list.
std::vector<Certificate> CertificateStore::Certificates() const {
    std::lock_guard lock(_mutex);
    return _certificates;
}

std::size_t CertificateStore::Count() const {
    std::lock_guard lock(_mutex);
    return _certificates.size();
}

// All lengths precede the first DER byte, as LoadFromFile expects: entries of 3 and 5 bytes give 4
// + 8 + 8 = 20 bytes.
std::vector<std::uint8_t> CertificateStore::Serialize(const std::vector<std::vector<std::uint8_t>>& derCertificates) {
    std::vector<std::uint8_t> out;
    WriteInt32(out, static_cast<std::int32_t>(derCertificates.size()));
    for (const auto& der : derCertificates) {
        WriteInt32(out, static_cast<std::int32_t>(der.size()));
    }
    for (const auto& der : derCertificates) {
        out.insert(out.end(), der.begin(), der.end());
    }
    return out;
}

} // namespace Engine
