#include "engine/render/ImageHeader.h"

#include <cstddef>
#include <cstdint>

namespace Engine {

namespace {

std::uint32_t BigEndian(std::string_view bytes, std::size_t at, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    }
    return value;
}

std::optional<ImageHeader> Sized(ImageFormat format, std::uint32_t width, std::uint32_t height) {
    // Above this a dimension is no picture anyone sends, and would not fit the texture's int.
    constexpr std::uint32_t Largest = 1U << 30;
    if (width == 0 || height == 0 || width > Largest || height > Largest) {
        return std::nullopt;
    }
    return ImageHeader{format, static_cast<int>(width), static_cast<int>(height)};
}

std::optional<ImageHeader> Png(std::string_view bytes) {
    // The signature, then the first chunk, which must be the header chunk: length, "IHDR", width, height.
    constexpr std::string_view Signature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.size() < 24 || bytes.substr(0, 8) != Signature || bytes.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    return Sized(ImageFormat::Png, BigEndian(bytes, 16, 4), BigEndian(bytes, 20, 4));
}

bool IsFrameMarker(std::uint8_t marker) {
    // SOF0..SOF15, less the Huffman table (C4), the arithmetic extension (C8) and its conditioning (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<ImageHeader> Jpeg(std::string_view bytes) {
    if (bytes.size() < 4 || static_cast<std::uint8_t>(bytes[0]) != 0xFF ||
        static_cast<std::uint8_t>(bytes[1]) != 0xD8) {
        return std::nullopt;
    }
    std::size_t at = 2;
    while (at + 1 < bytes.size()) {
        if (static_cast<std::uint8_t>(bytes[at]) != 0xFF) {
            return std::nullopt;
        }
        const auto marker = static_cast<std::uint8_t>(bytes[at + 1]);
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        at += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue; // no length
        }
        if (marker == 0xD9 || marker == 0xDA || at + 2 > bytes.size()) {
            return std::nullopt; // the image data or its end before any frame
        }
        const std::uint32_t length = BigEndian(bytes, at, 2);
        if (IsFrameMarker(marker)) {
            // Length, precision, height, width.
            if (length < 7 || at + 7 > bytes.size()) {
                return std::nullopt;
            }
            return Sized(ImageFormat::Jpeg, BigEndian(bytes, at + 5, 2), BigEndian(bytes, at + 3, 2));
        }
        if (length < 2) {
            return std::nullopt;
        }
        at += length;
    }
    return std::nullopt;
}

} // namespace

std::optional<ImageHeader> ReadImageHeader(std::string_view bytes) {
    if (auto png = Png(bytes)) {
        return png;
    }
    return Jpeg(bytes);
}

} // namespace Engine
