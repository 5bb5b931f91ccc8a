/*
 * Builds random UUIDs from std::random_device words and formats them as text.
 */
#include "engine/math/Uuid.h"

#include "engine/text/Ascii.h"

#include <mutex>
#include <random>

namespace Engine {

Uuid Uuid::NewV4() {
    static std::mutex mutex;
    static std::random_device device;
    Uuid uuid;
    {
        // Held for all four words, because the shared device is not guaranteed to allow concurrent
        // calls.
        const std::lock_guard<std::mutex> lock(mutex);
        for (std::size_t i = 0; i < uuid.bytes.size(); i += 4) {
            const std::uint32_t word = device();
            for (std::size_t k = 0; k < 4; ++k) {
                uuid.bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
            }
        }
    }
    // These two lines fix six bits and leave 122 random: 0xAB becomes 0x4B here, and 0xFF becomes
    // 0xBF in byte 8.
    uuid.bytes[6] = static_cast<std::uint8_t>((uuid.bytes[6] & 0x0F) | 0x40); // version 4
    uuid.bytes[8] = static_cast<std::uint8_t>((uuid.bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return uuid;
}

std::string Uuid::ToString() const {
    std::string text;
    text.reserve(36);
    AppendTo(text);
    return text;
}

void Uuid::AppendTo(std::string& text) const {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += '-';
        }
        AppendHex(text, bytes[i], HexCase::Lower);
    }
}

} // namespace Engine
