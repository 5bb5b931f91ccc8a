/*
 * Converts between RGB pixels and JPEG bytes in memory through libjpeg, and resizes the pixels in
 * between. Encode and Decode check sizes and own the buffers, while EncodeInto and DecodeInto
 * drive the library and report failure as false. A libjpeg error jumps back to the setjmp in
 * whichever of those two is running, which then destroys its codec state. Decode runs DecodeInto
 * twice, first for the dimensions and then for the pixels.
 */
#include "core/scene/JpegImage.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace VT {

namespace {

// Larger images than a device screen many times over are not decoded.
constexpr std::uint64_t MaxPixels = 1ULL << 26;

// libjpeg reports errors by calling error_exit, which must not return: it jumps back to the call's start.
struct ErrorManager {
    // Must stay the first member: OnError receives a pointer to Base and casts it back to the
    // whole ErrorManager.
    jpeg_error_mgr Base;
    std::jmp_buf Jump;
};

void OnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->Jump, 1);
}

// Replaces the library's message hook so warnings and trace output are dropped; data that only
// causes warnings still decodes.
void Silence(j_common_ptr /*info*/, int /*level*/) {}

// The C parts keep no C++ objects alive across the jump points.
bool EncodeInto(const RgbImage& image, int quality, unsigned char** buffer, unsigned long* size) {
    // Zeroed so that destroying it is harmless even if an error strikes while it is being created.
    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.Base);
    errors.Base.error_exit = &OnError;
    // Has to be set before the first libjpeg call that can fail, because OnError jumps here;
    // setjmp then returns 1 and the branch cleans up.
    if (setjmp(errors.Jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(image.Width);
    info.image_height = static_cast<JDIMENSION>(image.Height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; they also reset the quality
    // tables, so the quality comes after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const auto stride = static_cast<std::size_t>(image.Width) * 3;
    while (info.next_scanline < info.image_height) {
        // libjpeg takes non-const rows although it only reads them here. next_scanline is advanced
        // by each write, which moves the loop on.
        auto* row = const_cast<JSAMPLE*>(image.Pixels.data() + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// Call only after the caller has armed errors.Jump, since every libjpeg call here may jump. On
// success decompression has started, so the output size is known and rows can be read.
bool ReadHeader(jpeg_decompress_struct& info, ErrorManager& errors, std::span<const std::uint8_t> data) {
    info.err = jpeg_std_error(&errors.Base);
    errors.Base.error_exit = &OnError;
    errors.Base.emit_message = &Silence;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        return false;
    }
    // Takes effect only between reading the header and starting; a greyscale file then also yields
    // three bytes per pixel, the layout the stride in DecodeInto counts on.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    return info.output_components == 3;
}

bool DecodeInto(std::span<const std::uint8_t> data, std::uint8_t* pixels, std::size_t capacity, int& width,
                int& height) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    if (setjmp(errors.Jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (!ReadHeader(info, errors, data)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    const auto stride = static_cast<std::size_t>(width) * 3;
    // A null pixels pointer asks for the size only, so width and height are filled and no row is
    // read.
    if (pixels) {
        if (stride * static_cast<std::size_t>(height) > capacity) {
            jpeg_destroy_decompress(&info);
            return false;
        }
        while (info.output_scanline < info.output_height) {
            JSAMPLE* row = pixels + info.output_scanline * stride;
            jpeg_read_scanlines(&info, &row, 1);
        }
        // Finishing is valid only once all rows are read, so the size-only pass skips it and just
        // destroys the state.
        jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

RgbImage RgbImage::Resized(int width, int height) const {
    RgbImage result;
    if (width <= 0 || height <= 0 || Width <= 0 || Height <= 0) {
        return result;
    }
    result.Width = width;
    result.Height = height;
    result.Pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    // Source pixels per target pixel on each axis: above 1 when shrinking, below 1 when enlarging.
    const float scaleX = static_cast<float>(Width) / static_cast<float>(width);
    const float scaleY = static_cast<float>(Height) / static_cast<float>(height);
    auto at = [this](int x, int y, int c) {
        return static_cast<float>(
            Pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 3 +
                   static_cast<std::size_t>(c)]);
    };
    for (int y = 0; y < height; ++y) {
        // Maps pixel centres rather than corners, hence the two halves. Shrinking 4 rows to 2
        // gives scaleY 2, so row 0 samples at 0.5 and row 1 at 2.5. Enlarging 2 rows to 4 gives
        // -0.25 for row 0, which the clamp lifts to 0.
        const float sy =
            std::clamp((static_cast<float>(y) + 0.5F) * scaleY - 0.5F, 0.0F, static_cast<float>(Height - 1));
        const int y0 = static_cast<int>(sy);
        // On the last row there is no next one, so the row is blended with itself instead of
        // reading past the end.
        const int y1 = std::min(y0 + 1, Height - 1);
        const float fy = sy - static_cast<float>(y0);
        for (int x = 0; x < width; ++x) {
            const float sx =
                std::clamp((static_cast<float>(x) + 0.5F) * scaleX - 0.5F, 0.0F, static_cast<float>(Width - 1));
            const int x0 = static_cast<int>(sx);
            const int x1 = std::min(x0 + 1, Width - 1);
            const float fx = sx - static_cast<float>(x0);
            for (int c = 0; c < 3; ++c) {
                const float top = at(x0, y0, c) * (1.0F - fx) + at(x1, y0, c) * fx;
                const float bottom = at(x0, y1, c) * (1.0F - fx) + at(x1, y1, c) * fx;
                // The weights add up to 1, so the blend stays within 0 to 255 and fits a byte
                // after rounding.
                result.Pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)) *
                                  3 +
                              static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>(std::lround(top * (1.0F - fy) + bottom * fy));
            }
        }
    }
    return result;
}

std::optional<std::vector<std::uint8_t>> JpegImage::Encode(const RgbImage& image, int quality) {
    // EncodeInto computes row addresses from the dimensions alone, so the buffer must match them
    // exactly: 480 by 270 needs 388800 bytes.
    if (image.Width <= 0 || image.Height <= 0 ||
        image.Pixels.size() != static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height) * 3) {
        return std::nullopt;
    }
    // Starting from null makes jpeg_mem_dest allocate the output with malloc, which is why it is
    // released with free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool encoded = EncodeInto(image, std::clamp(quality, 1, 100), &buffer, &size);
    std::optional<std::vector<std::uint8_t>> result;
    if (encoded && buffer) {
        result.emplace(buffer, buffer + size);
    }
    std::free(buffer);
    return result;
}

std::optional<RgbImage> JpegImage::Decode(std::span<const std::uint8_t> data) {
    if (data.empty()) {
        return std::nullopt;
    }
    RgbImage image;
    // The size is checked before the pixel buffer is allocated, which caps that buffer at 3 * 2^26
    // bytes, about 201 MB.
    if (!DecodeInto(data, nullptr, 0, image.Width, image.Height) || image.Width <= 0 || image.Height <= 0 ||
        static_cast<std::uint64_t>(image.Width) * static_cast<std::uint64_t>(image.Height) > MaxPixels) {
        return std::nullopt;
    }
    image.Pixels.resize(static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height) * 3);
    if (!DecodeInto(data, image.Pixels.data(), image.Pixels.size(), image.Width, image.Height)) {
        return std::nullopt;
    }
    return image;
}

} // namespace VT
