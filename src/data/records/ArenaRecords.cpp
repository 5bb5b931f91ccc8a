/*
 * Describes the arena records field by field for reflection and marks the standalone ones as data
 * assets; their default values stay in the header's initialisers. Small types such as TimePoint,
 * AirdropSetting and Times get a description alone, because they sit inside the lists of an asset.
 * The methods then answer questions from a record's own fields: whether it fits a game mode, who
 * may take a pick-up point and how much mana a pick yields. They are const and count nothing, so
 * the caller supplies the pick number.
 */
#include "data/records/ArenaRecords.h"

#include "core/util/KLogger.h"
#include "data/records/LevelValues.h"
#include "data/records/RecordRegistration.h"

#include <algorithm>
#include <string>

namespace VT::DataContainers {

VT_DESCRIBE(TimePoint) {
    VT_STRUCT();
    VT_FIELD(TimeMark);
    VT_FIELD(ManaRegenSpeed);
}

VT_DESCRIBE(ManaRegenTime) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(GUID);
    VT_FIELD(ManaRegenTimes);
    VT_PRIVATE_FIELD(_modes);
    VT_PRIVATE_FIELD(_timePoints);
}
VT_DATA_ASSET(ManaRegenTime);
VT_ASSET_SERIALIZED(ManaRegenTime, _modes, _timePoints);

// Compares whole mode numbers, unlike ManaRegenPointData::CheckGameMode, which tests bits. With
// _modes {0, 2}, mode 2 is accepted and mode 1 refused; an empty list refuses every mode.
bool ManaRegenTime::IsAvaibleGameMode(std::int32_t mode) const {
    return std::find(_modes.begin(), _modes.end(), mode) != _modes.end();
}

VT_DESCRIBE(ManasphereData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(LoadTime);
    VT_FIELD(FirstResetTime);
    VT_FIELD(SecondResetTime);
}
VT_DATA_ASSET(ManasphereData);

VT_DESCRIBE(HealthPackData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(InitialDelay);
    VT_FIELD(HealPercent);
    VT_FIELD(SpawnTime);
}
VT_DATA_ASSET(HealthPackData);

VT_DESCRIBE(AirdropSetting) {
    VT_FIELD(FallTime);
    VT_FIELD(TimeRange);
}

VT_DESCRIBE(AirdropData) {
    VT_BASE(Identified);
    VT_FIELD(Setting);
    VT_FIELD(InitialDelayRange);
    VT_FIELD(SpawnTimeLimit);
    VT_FIELD(CountLimit);
    VT_FIELD(HealthPoints);
    VT_FIELD(Weights);
}
VT_DATA_ASSET(AirdropData);

VT_DESCRIBE(PropsServerData) {
    VT_BASE(Identified);
    VT_FIELD(FullHealth);
}
VT_DATA_ASSET(PropsServerData);

VT_DESCRIBE(Times) {
    VT_FIELD(Start);
    VT_FIELD(End);
}

VT_DESCRIBE(Positions) {
    VT_FIELD(Position);
}

VT_DESCRIBE(RuneSystemData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(StartTimes);
    // This is the member list, not the class of the same name described above; each element is one
    // Positions object with its own list of places.
    VT_FIELD(Positions);
    VT_FIELD(CaptureTime);
    VT_FIELD(SpawnTime);
    VT_FIELD(TargetDistance);
}
VT_DATA_ASSET(RuneSystemData);

VT_DESCRIBE(RingHexSystemData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(GroundFallTime);
    VT_FIELD(TimesChangeState);
    VT_FIELD(StageProgress);
}
VT_DATA_ASSET(RingHexSystemData);

VT_DESCRIBE(VoidtideServerData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(GUID);
    VT_FIELD(LavaDamagePerSecond);
}
VT_DATA_ASSET(VoidtideServerData);

VT_DESCRIBE(SunRayData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(GUID);
    VT_FIELD(Duration);
    VT_FIELD(Step);
    VT_FIELD(TickCountToMaxDamage);
    VT_FIELD(MaxDamageInTick);
}
VT_DATA_ASSET(SunRayData);

VT_DESCRIBE(PrisonData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(GUID);
    VT_FIELD(Blue_PrisonPack1);
    VT_FIELD(Blue_PrisonPack2);
    VT_FIELD(Blue_PrisonPack3);
    VT_FIELD(Blue_PrisonStartPack1);
    VT_FIELD(Blue_PrisonStartPack2);
    VT_FIELD(Blue_PrisonStartPack3);
    VT_FIELD(Blue_PrisonStartPack4);
    VT_FIELD(Red_PrisonPack1);
    VT_FIELD(Red_PrisonPack2);
    VT_FIELD(Red_PrisonPack3);
    VT_FIELD(Red_PrisonStartPack1);
    VT_FIELD(Red_PrisonStartPack2);
    VT_FIELD(Red_PrisonStartPack3);
    VT_FIELD(Red_PrisonStartPack4);
}
VT_DATA_ASSET(PrisonData);

VT_DESCRIBE(RootTrapData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(GUID);
    VT_FIELD(Blue_TrapPack1);
    VT_FIELD(Blue_TrapPack2);
    VT_FIELD(Blue_TrapPack3);
    VT_FIELD(Blue_TrapPack4);
    // Packs 5 and 6 of each side are lists of gradients and use VT_VIEW_FIELD; the other packs are
    // colour strings.
    VT_VIEW_FIELD(Blue_TrapPack5);
    VT_VIEW_FIELD(Blue_TrapPack6);
    VT_FIELD(Blue_TrapModifierPack1);
    VT_FIELD(Blue_TrapModifierPack2);
    VT_FIELD(Blue_TrapModifierPack3);
    VT_FIELD(Blue_TrapModifierPack4);
    VT_FIELD(Red_TrapPack1);
    VT_FIELD(Red_TrapPack2);
    VT_FIELD(Red_TrapPack3);
    VT_FIELD(Red_TrapPack4);
    VT_VIEW_FIELD(Red_TrapPack5);
    VT_VIEW_FIELD(Red_TrapPack6);
    VT_FIELD(Red_TrapModifierPack1);
    VT_FIELD(Red_TrapModifierPack2);
    VT_FIELD(Red_TrapModifierPack3);
    VT_FIELD(Red_TrapModifierPack4);
}
VT_DATA_ASSET(RootTrapData);

} // namespace VT::DataContainers

namespace VT {

VT_DESCRIBE(ManaRegenPointData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(Enabled);
    VT_PRIVATE_FIELD(AvaibleGameMode);
    VT_PRIVATE_FIELD(PickUpAccess);
    VT_PRIVATE_FIELD(_regenSpeed);
    VT_PRIVATE_FIELD(_regenByPickCount);
}
VT_DATA_ASSET(ManaRegenPointData);
VT_ASSET_SERIALIZED(ManaRegenPointData, AvaibleGameMode, PickUpAccess, _regenSpeed, _regenByPickCount);

float ManaRegenPointData::GetRegentAmount(std::int32_t count) const {
    // A count of 0 or less would become a negative index below.
    if (count < 1) {
        KLogger::LogError("[ManaRegenPointData] pick number " + std::to_string(count) + " is below 1");
        return 0;
    }
    // Picks count from 1 and the list from 0. With {3, 2, 1}, pick 1 reads 3, while pick 5 asks
    // for index 4 and gets the last value, 1.
    return DataContainers::AtLevel(_regenByPickCount, count - 1);
}

bool ManaRegenPointData::CheckGameMode(std::int32_t mode) const {
    if (mode == -1) {
        return true;
    }
    // Adding 1 turns mode 0 into the FFA bit and mode 1 into the TEAM bit; mode 2 becomes 3, which
    // needs both. The sum is made in 64 bits because the largest 32-bit mode would overflow.
    const std::int64_t bits = static_cast<std::int64_t>(mode) + 1;
    return (static_cast<std::int64_t>(AvaibleGameMode) & bits) == bits;
}

bool ManaRegenPointData::HaveAccess(bool isAlly) const {
    switch (PickUpAccess) {
    case Access::ALL:
        return true;
    case Access::ALLY:
        return isAlly;
    case Access::ENEMY:
        return !isAlly;
    }
    // Reached when the stored number matches no Access value, which an enum with a fixed
    // underlying type can hold; access is then refused.
    return false;
}

} // namespace VT
