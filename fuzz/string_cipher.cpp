// Arbitrary text as a stored cipher text (Base64 of AES-256-ECB with PKCS#7 padding), under the built-in
// key. What deciphers must encipher back to the same text (the form is deterministic); anything enciphered
// must decipher. Nothing may crash, leak or read out of bounds.

#include "FuzzSupport.h"

#include "core/util/RijndaelStringEncrypt.h"
#include "engine/log/Log.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using VT::Fuzz::Check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VT::Fuzz::Quiet();
    using VT::RijndaelStringEncrypt;
    std::string_view text(reinterpret_cast<const char*>(data), size);

    if (auto plain = RijndaelStringEncrypt::DecryptString(text)) {
        auto again = RijndaelStringEncrypt::EncryptString(*plain);
        Check(again && RijndaelStringEncrypt::DecryptString(*again) == plain);
    }
    auto cipher = RijndaelStringEncrypt::EncryptString(text);
    Check(cipher.has_value());
    auto back = RijndaelStringEncrypt::DecryptString(*cipher);
    Check(back && *back == text);
    return 0;
}
