#pragma once

// The announcer of a peer with a player at the device, with its trigger table and voice lines.

#include <string>
#include <string_view>

namespace VT::Gameplay::View::CommentatorSystem {

constexpr std::string_view AnnouncerName = "Announcer";
// The voice line of a track id.
std::string AnnouncerEvent(std::string_view trackId);

void BuildAnnouncer();

} // namespace VT::Gameplay::View::CommentatorSystem
