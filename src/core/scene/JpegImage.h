#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace VT {

// An 8-bit RGB image, rows from the top down, as JPEG files hold them.
struct RgbImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels; // Width * Height * 3

    // Bilinear sampling to the new size; an empty image for sizes that are not positive.
    RgbImage Resized(int width, int height) const;
};

class JpegImage {
public:
    // Quality 1 to 100 (clamped). Nullopt for an empty image or when the encoder fails.
    static std::optional<std::vector<std::uint8_t>> Encode(const RgbImage& image, int quality);
    // Nullopt (nothing decoded) for data that is not a JPEG image.
    static std::optional<RgbImage> Decode(std::span<const std::uint8_t> data);
};

} // namespace VT
