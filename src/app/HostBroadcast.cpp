/*
 * Turns a host's broadcast text into the scene and mode a client may join, by encoding it back to
 * payload bytes for the announcement parser and then filtering the mode.
 */
#include "app/HostBroadcast.h"

#include "app/GameplayScene.h"
#include "data/records/GameModeRecords.h"
#include "engine/net/LanMatchAnnouncement.h"

#include <cstddef>
#include <vector>

namespace VT {

std::optional<HostBroadcast> ParseHostBroadcast(const std::string& message) {
    // The announcement is parsed from its payload form, as it travels.
    const std::optional<std::vector<std::uint8_t>> payload = Engine::EncodeBroadcastText(message, 2 * message.size());
    if (!payload) {
        return std::nullopt;
    }
    // Built once, by the first message that encodes, and reused for later ones.
    static const std::vector<std::string> scenes = GameplaySceneHelper::GameplayScenePaths();
    const Engine::LanAnnouncementParse parsed = Engine::ParseLanMatchAnnouncement(*payload, scenes);
    if (!parsed.Ok()) {
        return std::nullopt;
    }
    const int mode = parsed.Announcement.GameMode;
    // Both ends are accepted: 0 and 10 pass, 2 and 11 do not.
    if (mode < GameModeType::Deathmatch || mode > GameModeType::DuelMaster || mode == GameModeType::LocalTutorial) {
        return std::nullopt;
    }
    return HostBroadcast{parsed.Announcement.Scene, mode};
}

} // namespace VT
