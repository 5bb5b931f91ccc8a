/*
 * Checks the text form in which a LAN match is announced: three lines with the device name, the
 * scene and the game mode, sent as UTF-16 in a zero-padded payload. The first test encodes and
 * decodes again, up to the size limit; the second feeds hand-made payloads to the parser and
 * expects a particular error for each.
 */
#include "engine/net/LanMatchAnnouncement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

const std::vector<std::string> Scenes{"Arena", "Tutorial"};

// Builds a payload independently of the encoder under test, low byte first: 'H' becomes 0x48,
// 0x00. The text may have at most size / 2 units, since nothing checks the index.
Bytes Units(const std::u16string& text, std::size_t size = 1024) {
    Bytes payload(size, 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        payload[2 * i] = static_cast<std::uint8_t>(text[i] & 0xFF);
        payload[2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
    }
    return payload;
}

TEST(LanMatchAnnouncementTest, TextTravelsAsPaddedUtf16AndBack) {
    std::optional<Bytes> hello = EncodeBroadcastText("HELLO", 1024);
    ASSERT_TRUE(hello.has_value());
    EXPECT_EQ(*hello, Units(u"HELLO")) << "10 bytes of UTF-16 text, then 1014 zero bytes";
    EXPECT_EQ(DecodeBroadcastText(*hello), "HELLO");

    LanMatchAnnouncement sent{"Аня's phone \xF0\x9F\x8E\xAE", "Arena", -3}; // a surrogate pair at the end
    std::optional<Bytes> payload = EncodeBroadcastText(FormatLanMatchAnnouncement(sent), 1024);
    ASSERT_TRUE(payload.has_value());
    LanAnnouncementParse got = ParseLanMatchAnnouncement(*payload, Scenes);
    ASSERT_TRUE(got.Ok());
    EXPECT_EQ(got.Announcement.DeviceName, sent.DeviceName);
    EXPECT_EQ(got.Announcement.Scene, "Arena");
    EXPECT_EQ(got.Announcement.GameMode, -3);

    EXPECT_TRUE(EncodeBroadcastText(std::string(512, 'x'), 1024).has_value());
    // Each character takes two bytes, so 512 fill the 1024 bytes with no padding left, and 513
    // would need 1026.
    EXPECT_FALSE(EncodeBroadcastText(std::string(513, 'x'), 1024).has_value()) << "half the payload in characters";
    EXPECT_FALSE(EncodeBroadcastText("\xFF", 1024).has_value()) << "not UTF-8";
}

TEST(LanMatchAnnouncementTest, AnythingButAnExactAnnouncementOfABuiltInSceneIsRefused) {
    struct Case {
        const char* Name;
        Bytes Payload;
        LanAnnouncementError Error;
    };
    // One more byte makes 1025, which cannot be split into 16-bit units.
    Bytes odd = Units(u"phone\nArena\n1");
    odd.push_back(0);
    // The text with the NUL gives its length, 14, because the constructor would otherwise stop at
    // the NUL. A final newline opens a fourth, empty line, and 2147483648 is one more than a
    // signed 32-bit number holds.
    const Case cases[] = {
        {"an odd size", odd, LanAnnouncementError::NotText},
        {"an unpaired surrogate", Units(u"phone\xD800\nArena\n1"), LanAnnouncementError::NotText},
        {"a NUL before the padding", Units(std::u16string(u"pho\0ne\nArena\n1", 14)), LanAnnouncementError::NotText},
        {"two lines", Units(u"phone\nArena"), LanAnnouncementError::WrongLineCount},
        {"four lines", Units(u"phone\nArena\n1\n"), LanAnnouncementError::WrongLineCount},
        {"nothing", Units(u""), LanAnnouncementError::WrongLineCount},
        {"a mode with a plus sign", Units(u"phone\nArena\n+1"), LanAnnouncementError::BadGameMode},
        {"a mode with a leading zero", Units(u"phone\nArena\n01"), LanAnnouncementError::BadGameMode},
        {"a mode with a fraction", Units(u"phone\nArena\n1.5"), LanAnnouncementError::BadGameMode},
        {"a mode past 32 bits", Units(u"phone\nArena\n2147483648"), LanAnnouncementError::BadGameMode},
        {"no mode", Units(u"phone\nArena\n"), LanAnnouncementError::BadGameMode},
        {"a scene outside the built-in list", Units(u"phone\n../Secret\n1"), LanAnnouncementError::UnknownScene},
        {"a scene that differs in case", Units(u"phone\narena\n1"), LanAnnouncementError::UnknownScene},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseLanMatchAnnouncement(c.Payload, Scenes).Error, c.Error) << c.Name;
    }
    // The name is free text and may be empty, whereas the scene must match the list exactly.
    EXPECT_TRUE(ParseLanMatchAnnouncement(Units(u"\nTutorial\n0"), Scenes).Ok()) << "a device without a name";
}

} // namespace
} // namespace Engine
