/*
 * Translates between backend mode names and mode numbers, and serves the per-mode rules. Both
 * translations scan one table from the top, so its order decides the outcome when a mode has
 * several names. Neither the translations nor the config lookup report a miss: an unknown name or
 * number gets a fallback value instead.
 */
#include "data/records/GameModeRecords.h"

#include "data/records/RecordRegistration.h"
#include "engine/math/Random.h"
#include "engine/render/Sprite.h"

#include <array>

namespace VT {

namespace {

struct ServiceName {
    std::string_view Name;
    std::int32_t Mode;
};

// Names may share a mode, but ToServices returns the first row of it: TEAM3x3PVE reads as 1, and 1
// goes back out as TEAM3x3.
constexpr std::array<ServiceName, 10> ServiceNames{{
    {"TUTORIAL1x5", GameModeType::RemoteTutorial_Tier1},
    {"TUTORIAL2x4", GameModeType::RemoteTutorial_Tier2},
    {"TUTORIAL3x3", GameModeType::RemoteTutorial_Tier3},
    {"TEAM3x3", GameModeType::Team},
    {"TEAM3x3PVE", GameModeType::Team},
    {"TEAM3x3SILVER", GameModeType::Team},
    {"DUEL", GameModeType::Duel},
    {"DUEL_PVE", GameModeType::DuelPvE},
    {"DUEL_PVE_FAST", GameModeType::DuelPvEFast},
    {"DUEL_MASTER", GameModeType::DuelMaster},
}};

} // namespace

std::int32_t GameModeType::FromServices(std::string_view name) {
    for (const ServiceName& entry : ServiceNames) {
        if (entry.Name == name) {
            return entry.Mode;
        }
    }
    // FFA has no row, so it lands here as 0, and ToServices turns 0 back into FFA.
    return Deathmatch;
}

std::string GameModeType::ToServices(std::int32_t mode) {
    // The first name of each mode is the one the backend is sent.
    for (const ServiceName& entry : ServiceNames) {
        if (entry.Mode == mode) {
            return std::string(entry.Name);
        }
    }
    return "FFA";
}

} // namespace VT

namespace VT::DataContainers::AI {

VT_DESCRIBE(MinMaxInt) {
    VT_STRUCT();
    VT_FIELD(Min);
    VT_FIELD(Max);
}

// With Min 2 and Max 5 this gives 2, 3 or 4, although Contains accepts 5 as well.
std::int32_t MinMaxInt::Random() const {
    return Engine::Random::Range(Min, Max);
}

} // namespace VT::DataContainers::AI

namespace VT::DataContainers {

VT_DESCRIBE(GameModeInfoData) {
    VT_BASE(Identified);
    VT_FIELD(Type);
    VT_FIELD(NameId);
    VT_FIELD(DescritionId);
    VT_VIEW_FIELD(Background);
    VT_VIEW_FIELD(Icon);
}
VT_DATA_ASSET(GameModeInfoData);

VT_DESCRIBE(RespawnData) {
    VT_FIELD(LifeCount);
    VT_FIELD(RespawnTime);
    VT_FIELD(ProtectionTime);
}

VT_DESCRIBE(MagicBoxPointData) {
    VT_FIELD(Enable);
    VT_FIELD(CaptureRadius);
    VT_FIELD(CaptureDuration);
    VT_FIELD(SpawnTime);
}

VT_DESCRIBE(GameModeFeature) {
    VT_FIELD(RuneSystem);
    VT_FIELD(MagicBox);
    VT_FIELD(MagicBoxPoint);
}

VT_DESCRIBE(GameModeConfig) {
    VT_FIELD(Mode);
    VT_FIELD(Respawn);
    VT_FIELD(Feature);
}

VT_DESCRIBE(GameModeServerData) {
    VT_BASE(Engine::DataAsset);
    VT_PRIVATE_FIELD(Configs);
}
VT_DATA_ASSET(GameModeServerData);
VT_ASSET_SERIALIZED(GameModeServerData, Configs);

GameModeConfig GameModeServerData::GetConfig(std::int32_t mode) const {
    for (const GameModeConfig& config : Configs) {
        if (config.Mode == mode) {
            return config;
        }
    }
    GameModeConfig fallback;
    fallback.Mode = VT::GameModeType::Team;
    // RespawnData starts with 3 lives and 10 for both times, so each has to be overwritten here.
    fallback.Respawn.LifeCount = 1;
    fallback.Respawn.RespawnTime = 0;
    fallback.Respawn.ProtectionTime = 0;
    // The pointer is null by default; a fresh object, with Enable false, lets users of the
    // fallback read it without a null check.
    fallback.Feature.MagicBoxPoint = std::make_shared<MagicBoxPointData>();
    return fallback;
}

} // namespace VT::DataContainers
