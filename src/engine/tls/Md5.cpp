/*
 * Computes MD5 and SHA-256 digests in one call to OpenSSL and writes them as lower-case
 * hexadecimal text.
 */
#include "engine/tls/Md5.h"

#include "engine/text/Ascii.h"

#include <openssl/evp.h>

namespace Engine {

namespace {

// The buffer fits OpenSSL's largest digest; length tells how much was filled, so 16 bytes become
// 32 digits. A failed digest gives an empty string.
std::string DigestHex(std::string_view bytes, const EVP_MD* kind) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, kind, nullptr) != 1) {
        return {};
    }
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        AppendHex(hex, digest[i], HexCase::Lower);
    }
    return hex;
}

} // namespace

std::string Md5Hex(std::string_view bytes) {
    return DigestHex(bytes, EVP_md5());
}

std::string Sha256Hex(std::string_view bytes) {
    return DigestHex(bytes, EVP_sha256());
}

} // namespace Engine
