#pragma once

// The format and pixel size of an encoded picture, read from its header alone: enough to size a texture and to
// refuse a picture too large to decode before any pixel memory is taken.

#include <optional>
#include <string_view>

namespace Engine {

enum class ImageFormat : int { Png = 0, Jpeg = 1 };

struct ImageHeader {
    ImageFormat Format = ImageFormat::Png;
    int Width = 0;
    int Height = 0;
};

// Nullopt for data that is neither a PNG nor a JPEG, for a header cut short and for a size that is not positive.
std::optional<ImageHeader> ReadImageHeader(std::string_view bytes);

} // namespace Engine
