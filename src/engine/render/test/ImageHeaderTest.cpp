// The size of an encoded picture from its header: PNG's first chunk, JPEG's first frame after any other segments.
#include "engine/render/ImageHeader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Engine {
namespace {

// Writes the lowest bytes of value, most significant first, as both formats store numbers: Be(640,
// 4) gives 00 00 02 80.
std::string Be(unsigned value, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    return out;
}

// Signature, chunk length, chunk type and 13 bytes of data: 4 for the width, 4 for the height and
// 5 more. The string ends there, with no checksum or further chunks.
std::string Png(unsigned width, unsigned height, const std::string& chunk = "IHDR") {
    return std::string("\x89PNG\r\n\x1a\n", 8) + Be(13, 4) + chunk + Be(width, 4) + Be(height, 4) +
           std::string("\x08\x06\x00\x00\x00", 5);
}

std::string Segment(unsigned char marker, const std::string& body) {
    // The length field counts its own two bytes but not the marker, hence the + 2: a body of 7
    // bytes is stored as 9.
    return std::string{'\xFF', static_cast<char>(marker)} + Be(static_cast<unsigned>(body.size()) + 2, 2) + body;
}

// Precision, height, width, one component.
std::string Frame(unsigned char marker, unsigned width, unsigned height) {
    // The format puts the height before the width, the reverse of this function's parameters. The
    // explicit lengths keep zero bytes that a plain literal would end at.
    return Segment(marker, std::string("\x08", 1) + Be(height, 2) + Be(width, 2) + std::string("\x01\x11\x00", 3));
}

const std::string Soi("\xFF\xD8", 2);

TEST(ImageHeaderTest, ReadsTheSizeOfPngsAndJpegsAndRefusesAnythingElse) {
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<ImageFormat> format;
        int width = 0;
        int height = 0;
    };
    // Without the 7 the string would stop at the zero byte after JFIF.
    const std::string app0 = Segment(0xE0, std::string("JFIF\0\x01\x01", 7));
    const std::string huffman = Segment(0xC4, std::string(20, '\x01'));
    const std::string png = Png(640, 360);
    // The PNG cut to 23 bytes lacks only the last byte of its height, as 8 + 4 + 4 + 4 + 4 = 24
    // are needed. The JPEG cut to 8 bytes ends after the first of the two height bytes. The
    // too-short segment gives a length of 1, less than the length field itself.
    const Case cases[] = {
        {"png", png, ImageFormat::Png, 640, 360},
        {"png of one pixel", Png(1, 1), ImageFormat::Png, 1, 1},
        {"png of no width", Png(0, 10), std::nullopt},
        {"png whose first chunk is no header", Png(4, 4, "IDAT"), std::nullopt},
        {"png cut inside its header", png.substr(0, 23), std::nullopt},
        {"png with a wrong signature", "\x89PNX" + png.substr(4), std::nullopt},
        {"baseline jpeg after its app segment", Soi + app0 + Frame(0xC0, 480, 270), ImageFormat::Jpeg, 480, 270},
        {"progressive jpeg after a table and fill bytes", Soi + huffman + "\xFF" + Frame(0xC2, 1280, 720),
         ImageFormat::Jpeg, 1280, 720},
        {"jpeg whose scan comes before any frame", Soi + Segment(0xDA, "xx") + Frame(0xC0, 8, 8), std::nullopt},
        {"jpeg cut inside its frame", (Soi + Frame(0xC0, 8, 8)).substr(0, 8), std::nullopt},
        {"jpeg of no height", Soi + Frame(0xC0, 8, 0), std::nullopt},
        {"jpeg with a segment too short to hold its length", Soi + "\xFF\xE1\x00\x01", std::nullopt},
        {"text", "<html>not found</html>", std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ImageHeader> header = ReadImageHeader(c.bytes);
        // Stops the test on a mismatch, so the format dereferenced below is known to hold a value.
        ASSERT_EQ(header.has_value(), c.format.has_value());
        if (header) {
            EXPECT_EQ(header->Format, *c.format);
            EXPECT_EQ(header->Width, c.width);
            EXPECT_EQ(header->Height, c.height);
        }
    }
}

} // namespace
} // namespace Engine
