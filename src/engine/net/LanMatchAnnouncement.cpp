/*
 * Turns a LAN match announcement into three lines of text and a received payload back into a
 * checked announcement. Payloads hold UTF-16 code units, low byte first, in a buffer of the size
 * the caller asks for. Parsing decodes the bytes first, then checks line count, game mode and
 * scene in that order; the first failure sets the error and leaves the announcement at its
 * defaults. The functions share no state.
 */
#include "engine/net/LanMatchAnnouncement.h"

#include "engine/net/Utf8.h"

#include <algorithm>
#include <charconv>

namespace Engine {

std::optional<std::vector<std::uint8_t>> EncodeBroadcastText(std::string_view text, std::size_t payloadSize) {
    std::optional<std::u16string> units = Utf8ToUtf16(text);
    // Text that fills the payload exactly is accepted and gets no padding: 8 bytes hold four code
    // units.
    if (!units || units->size() * 2 > payloadSize) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> payload(payloadSize, 0);
    for (std::size_t i = 0; i < units->size(); ++i) {
        payload[2 * i] = static_cast<std::uint8_t>((*units)[i] & 0xFF);
        payload[2 * i + 1] = static_cast<std::uint8_t>((*units)[i] >> 8);
    }
    return payload;
}

std::optional<std::string> DecodeBroadcastText(std::span<const std::uint8_t> payload) {
    if (payload.size() % 2 != 0) {
        return std::nullopt;
    }
    std::u16string units(payload.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(payload[2 * i] | (payload[2 * i + 1] << 8));
    }
    units.erase(units.find_last_not_of(u'\0') + 1); // npos + 1 == 0: all padding
    if (units.find(u'\0') != std::u16string::npos) {
        return std::nullopt;
    }
    return Utf16ToUtf8(units);
}

std::string FormatLanMatchAnnouncement(const LanMatchAnnouncement& announcement) {
    return announcement.DeviceName + "\n" + announcement.Scene + "\n" + std::to_string(announcement.GameMode);
}

LanAnnouncementParse ParseLanMatchAnnouncement(std::span<const std::uint8_t> payload,
                                               std::span<const std::string> builtInScenes) {
    LanAnnouncementParse result;
    std::optional<std::string> text = DecodeBroadcastText(payload);
    if (!text) {
        result.Error = LanAnnouncementError::NotText;
        return result;
    }
    std::size_t first = text->find('\n');
    // Without a first line break, second takes npos too, so the search does not restart at npos +
    // 1, which is 0.
    std::size_t second = first == std::string::npos ? first : text->find('\n', first + 1);
    if (second == std::string::npos || text->find('\n', second + 1) != std::string::npos) {
        result.Error = LanAnnouncementError::WrongLineCount;
        return result;
    }
    std::string_view mode = std::string_view(*text).substr(second + 1);
    std::int32_t gameMode = 0;
    auto [end, error] = std::from_chars(mode.data(), mode.data() + mode.size(), gameMode);
    // std::from_chars accepts leading zeros and "-0"; comparing with the number's own text refuses
    // "007", which would come back as "7".
    if (error != std::errc() || end != mode.data() + mode.size() || std::to_string(gameMode) != mode) {
        result.Error = LanAnnouncementError::BadGameMode;
        return result;
    }
    // For "PC\nArena\n2", first is 2 and second is 8, so this takes 5 characters from index 3:
    // "Arena".
    std::string scene = text->substr(first + 1, second - first - 1);
    if (std::find(builtInScenes.begin(), builtInScenes.end(), scene) == builtInScenes.end()) {
        result.Error = LanAnnouncementError::UnknownScene;
        return result;
    }
    result.Announcement = LanMatchAnnouncement{text->substr(0, first), std::move(scene), gameMode};
    return result;
}

} // namespace Engine
