#pragma once

// The match server's analytics record of one match: its identity and settings, its timings, one row per
// player (spells used and what each did to whom, heal received by source) and five time-stamped logs of match
// events. The loggers fill it during the match; the report sender turns its match-level members into the event
// "match_info". It lives in the match server's memory for one match and is never sent over the match network.
// Times are match time in whole seconds; positions are x and z of the arena.

#include "app/AnalyticsHub.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT::Gameplay::Model::Reports {

class ChatInfo {
public:
    std::int32_t StartTime = 0;
    std::string NickName;
    std::int32_t PlayerSlot = 0;
    std::string Key;
};

class PingSystemInfo {
public:
    std::int32_t StartTime = 0;
    std::string NickName;
    std::int32_t PlayerSlot = 0;
    float XPos = 0;
    float ZPos = 0;
};

class ConnectionInfo {
public:
    enum class ConnectEventEnum : std::int32_t { disconnect = 0, reconnect = 1 };

    std::int32_t StartTime = 0;
    ConnectEventEnum Event = ConnectEventEnum::disconnect;
    std::int32_t PlayerSlot = 0;
};

class ModifiersInfo {
public:
    enum class ModifierStatus : std::int32_t { start = 0, finish = 1 };

    std::int32_t StartTime = 0;
    std::int32_t ModifierId = 0;
    std::int32_t PlayerSlot = 0;
    std::int32_t TargetSlot = 0;
    ModifierStatus Status = ModifierStatus::start;
};

class ObjectivesInfo {
public:
    enum class ObjectivesType : std::int32_t {
        rune_appeared = 0,
        rune_captured = 1,
        health_pack_appeared = 2,
        manasphere_appeared = 3,
        superspell_appeared = 4,
        superspell_captured = 5,
        player_death = 6,
        zone_decrease_start = 7,
        zone_decrease_end = 8,
        manaregen_sphere_pickup = 9,
    };

    std::int32_t StartTime = 0;
    ObjectivesType Type = ObjectivesType::rune_appeared;
    // None for the kinds without a key (kept apart from the empty text some kinds carry).
    std::optional<std::string> Key;
    std::int32_t PlayerSlot = 0;
    float XPos = 0;
    float ZPos = 0;
};

class HealInfo {
public:
    enum class HealSource : std::int32_t { regeneration = 0, healthpack = 1, rune = 2, spells = 3, team = 4 };

    HealSource Source = HealSource::regeneration;
    std::int32_t Amount = 0;
};

class TargetInfo {
public:
    std::int32_t PlayerSlot = 0;
    std::int32_t HitCount = 0;
    std::int32_t MaxTrueDamage = 0;
    std::int32_t MaxFullDamage = 0;
    std::int32_t MaxHeal = 0;
};

class SpellInfo {
public:
    std::string Id;
    std::int32_t Level = 0;
    std::int32_t UseCount = 0;
    std::int32_t AutoAimCount = 0;
    std::vector<TargetInfo> SpellTargets;
};

class PlayerInfo {
public:
    std::string UserId;
    std::string NickName;
    std::int32_t UserLevel = 0;
    std::int32_t SoloRating = 0;
    std::int32_t GroupRating = 0;
    std::int32_t AIRating = 0;
    std::int32_t PlayerSlot = 0;
    // Avatar id as decimal text, skin id, weapon id.
    std::vector<std::string> Cosmetics;
    bool FirstBlood = false;
    std::int32_t Kills = 0;
    std::int32_t Assists = 0;
    std::int32_t Place = 0;
    std::int32_t RatingChange = 0;
    std::int32_t LifeTime = 0;
    std::int32_t ActiveTime = 0;
    float MaxMoveSpeed = 0;
    std::int32_t ManaSpent = 0;
    std::int32_t HealthPackCount = 0;
    std::int32_t ManasphereCount = 0;
    std::int32_t RuneCount = 0;
    // Sums, despite their names.
    std::int32_t MaxTrueDamage = 0;
    std::int32_t MaxFullDamage = 0;
    std::int32_t BlockedDamage = 0;
    std::vector<Reports::HealInfo> HealInfo;
    std::vector<SpellInfo> SpellsInfo;
};

class MatchInfoReport {
public:
    std::string MatchId;
    std::string Version;
    std::string Region;
    std::string IPAdress;
    std::string MatchType;
    bool ForcedBotMatch = false;
    std::string MapId;
    std::int64_t StartTime = 0;
    std::int32_t MatchDuration = 0;
    std::int32_t FirstBloodTime = 0;
    std::int32_t AvgSoloRating = 0;
    std::int32_t PlayersCount = 0;
    const std::vector<Reports::ChatInfo>* ChatInfo = nullptr;
    const std::vector<Reports::PingSystemInfo>* PingSystemInfo = nullptr;
    const std::vector<Reports::ConnectionInfo>* ConnectionInfo = nullptr;
    const std::vector<Reports::ModifiersInfo>* ModifiersInfo = nullptr;
    const std::vector<Reports::ObjectivesInfo>* ObjectivesInfo = nullptr;
    const std::vector<PlayerInfo>* PlayersInfo = nullptr;
};

// The phrase name of a quick-chat identifier, 0 to 28; the empty text outside.
std::string_view QuoteKey(std::int64_t quoteId);
// The identifier read as a decimal integer; 0 when it is not one.
std::int32_t ModifierIdNumber(std::string_view id);
// The twelve properties of "match_info", in their order.
AnalyticsProperties MatchInfoProperties(const MatchInfoReport& report);

} // namespace VT::Gameplay::Model::Reports
