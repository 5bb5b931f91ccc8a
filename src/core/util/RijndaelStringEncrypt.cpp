#include "core/util/RijndaelStringEncrypt.h"

#include "core/util/KLogger.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"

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

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string ToBase64(const std::vector<unsigned char>& bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t b0 = bytes[i];
        const std::uint32_t b1 = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        const std::uint32_t b2 = i + 2 < bytes.size() ? bytes[i + 2] : 0;
        const std::uint32_t triple = (b0 << 16) | (b1 << 8) | b2;
        text += Alphabet[(triple >> 18) & 0x3F];
        text += Alphabet[(triple >> 12) & 0x3F];
        text += i + 1 < bytes.size() ? Alphabet[(triple >> 6) & 0x3F] : '=';
        text += i + 2 < bytes.size() ? Alphabet[triple & 0x3F] : '=';
    }
    return text;
}

int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

std::optional<std::vector<unsigned char>> FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::vector<unsigned char> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const int padding = last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
        std::uint32_t triple = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const int sextet = j >= 4 - static_cast<std::size_t>(padding) ? 0 : SextetOf(text[i + j]);
            if (sextet < 0) {
                return std::nullopt;
            }
            triple = (triple << 6) | static_cast<std::uint32_t>(sextet);
        }
        bytes.push_back(static_cast<unsigned char>(triple >> 16));
        if (padding < 2) {
            bytes.push_back(static_cast<unsigned char>(triple >> 8));
        }
        if (padding < 1) {
            bytes.push_back(static_cast<unsigned char>(triple));
        }
    }
    return bytes;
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
    return ToBase64(*cipherText);
}

std::optional<std::string> RijndaelStringEncrypt::DecryptString(std::string_view text) {
    const Provider* provider = GetProvider();
    if (!provider) {
        return std::nullopt;
    }
    auto bytes = FromBase64(text);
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
