#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The text of a LAN discovery payload (BroadcastSender, BroadcastListener): UTF-16 little-endian code units
// from the first byte, padded with zero bytes to the payload size that every broadcast has. Empty when the
// text is not UTF-8 or does not fit.
std::optional<std::vector<std::uint8_t>> EncodeBroadcastText(std::string_view text, std::size_t payloadSize);
// Strict, since anyone on the network can send one: an even size, well-formed UTF-16, and no NUL before the
// zero padding, which is removed. Empty otherwise.
std::optional<std::string> DecodeBroadcastText(std::span<const std::uint8_t> payload);

// What a host announces on the local network: its device name, its online scene and its game mode, one per
// line.
struct LanMatchAnnouncement {
    std::string DeviceName;
    std::string Scene;
    std::int32_t GameMode = 0;
};

enum class LanAnnouncementError : std::uint8_t {
    None,
    NotText,        // the payload does not decode (DecodeBroadcastText)
    WrongLineCount, // not exactly three lines
    BadGameMode,    // the third line is not exactly the decimal text of a 32-bit integer
    UnknownScene,   // the scene is not one of this build's: no broadcast makes a client load another
};

struct LanAnnouncementParse {
    LanAnnouncementError Error = LanAnnouncementError::None;
    LanMatchAnnouncement Announcement;
    bool Ok() const { return Error == LanAnnouncementError::None; }
};

std::string FormatLanMatchAnnouncement(const LanMatchAnnouncement& announcement);
// The announcement in a received payload, refused unless it is exactly what FormatLanMatchAnnouncement makes
// with a scene of the built-in list.
LanAnnouncementParse ParseLanMatchAnnouncement(std::span<const std::uint8_t> payload,
                                               std::span<const std::string> builtInScenes);

} // namespace Engine
