#include "engine/tls/Md5.h"

#include "engine/text/Ascii.h"

#include <openssl/evp.h>

namespace Engine {

std::string Md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        return {};
    }
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        AppendHex(hex, digest[i], HexCase::Lower);
    }
    return hex;
}

} // namespace Engine
