#pragma once

#include "engine/reflect/Reflect.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class Any;
}

namespace VT {

// Enciphers a text into Base64 and back: AES-256 in electronic-codebook mode with PKCS#7 padding over the
// UTF-8 bytes, standard Base64 ("+/", "=" padding, no line breaks). The form is fixed so that files
// written earlier stay readable. The key is a setting of exactly 32 printable ASCII characters (the
// environment variable KeySetting, else the built-in default); it is registered with the log's redaction,
// so it never appears in a log line. Writing and reading must use the same key.
//
// The shared cipher is made on first use and kept in the static `_provider`, which the soft-reset registry
// sets back to none (ProviderMember, NoProvider), so the next call after a reset makes it again from the
// setting.
class RijndaelStringEncrypt {
    VT_REFLECTABLE(RijndaelStringEncrypt);

public:
    static constexpr const char* KeySetting = "VT_STRING_CIPHER_KEY";

    // Nullopt (logged) when the configured key is not usable.
    static std::optional<std::string> EncryptString(std::string_view text);
    // Nullopt for text that is not Base64, cipher text that is not whole blocks, a padding that does not
    // check out (a wrong key or a damaged file), or an unusable key. Callers treat it as no data.
    static std::optional<std::string> DecryptString(std::string_view text);

    // Drops the shared cipher, as a soft reset does: the next call builds it again from the setting.
    static void ResetProvider();

    // The soft-reset registration of the shared cipher: the static member's name and its reset value.
    static constexpr std::string_view ProviderMember = "_provider";
    static Engine::Any NoProvider();

private:
    struct Provider;
    static const Provider* GetProvider();
    static std::shared_ptr<Provider> _provider;
};

} // namespace VT
