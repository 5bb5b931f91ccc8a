#include "core/util/RijndaelStringEncrypt.h"

#include "core/util/KLogger.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/text/Base64.h"

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace VT {

namespace {

constexpr std::string_view DefaultKey = "Q7#vR!m2)kX^p9&Lw-zT4%bN+e8~hS=j";
constexpr std::size_t KeyLength = 32;

bool IsUsableKey(std::string_view key) {
    if (key.size() != KeyLength) {
        return false;
    }
    for (char c : key) {
        if (c < 0x20 || c > 0x7E) {
            return false;
        }
    }
    return true;
}

std::optional<std::vector<unsigned char>> Run(const EVP_CIPHER* cipher, const unsigned char* key, bool encrypt,
                                              const unsigned char* input, std::size_t length) {
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!context || EVP_CipherInit_ex(context.get(), cipher, nullptr, key, nullptr, encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }
    std::vector<unsigned char> output(length + 16);
    int written = 0;
    int last = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input, static_cast<int>(length)) != 1 ||
        EVP_CipherFinal_ex(context.get(), output.data() + written, &last) != 1) {
        return std::nullopt;
    }
    output.resize(static_cast<std::size_t>(written + last));
    return output;
}

} // namespace

// The AES-256-ECB algorithm and the key bytes.
struct RijndaelStringEncrypt::Provider {
    const EVP_CIPHER* cipher = nullptr;
    std::array<unsigned char, KeyLength> key{};
};

std::shared_ptr<RijndaelStringEncrypt::Provider> RijndaelStringEncrypt::_provider;

VT_DESCRIBE(RijndaelStringEncrypt) {
    VT_FIELD(_provider).Private();
}

const RijndaelStringEncrypt::Provider* RijndaelStringEncrypt::GetProvider() {
    if (_provider) {
        return _provider.get();
    }
    std::string key(DefaultKey);
    if (const char* setting = std::getenv(KeySetting); setting && *setting) {
        key = setting;
        if (!IsUsableKey(key)) {
            KLogger::LogErrorFormat("[RijndaelStringEncrypt] The key setting {0} is not {1} printable ASCII "
                                    "characters: nothing can be enciphered or deciphered",
                                    KeySetting, KeyLength);
            return nullptr;
        }
    }
    Engine::Log::AddSecret(key); // kept once however often the cipher is made
    auto provider = std::make_shared<Provider>();
    provider->cipher = EVP_aes_256_ecb();
    for (std::size_t i = 0; i < KeyLength; ++i) {
        provider->key[i] = static_cast<unsigned char>(key[i]);
    }
    _provider = std::move(provider);
    return _provider.get();
}

std::optional<std::string> RijndaelStringEncrypt::EncryptString(std::string_view text) {
    const Provider* provider = GetProvider();
    if (!provider) {
        return std::nullopt;
    }
    auto cipherText = Run(provider->cipher, provider->key.data(), true,
                          reinterpret_cast<const unsigned char*>(text.data()), text.size());
    if (!cipherText) {
        KLogger::LogError("[RijndaelStringEncrypt] Enciphering failed");
        return std::nullopt;
    }
    return Engine::ToBase64(*cipherText);
}

std::optional<std::string> RijndaelStringEncrypt::DecryptString(std::string_view text) {
    const Provider* provider = GetProvider();
    if (!provider) {
        return std::nullopt;
    }
    auto bytes = Engine::FromBase64(text);
    if (!bytes || bytes->empty() || bytes->size() % 16 != 0) {
        return std::nullopt;
    }
    auto plain = Run(provider->cipher, provider->key.data(), false, bytes->data(), bytes->size());
    if (!plain) {
        return std::nullopt;
    }
    return std::string(plain->begin(), plain->end());
}

void RijndaelStringEncrypt::ResetProvider() {
    _provider.reset();
}

Engine::Any RijndaelStringEncrypt::NoProvider() {
    return Engine::Any(std::shared_ptr<Provider>());
}

} // namespace VT
