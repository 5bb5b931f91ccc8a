#pragma once

// The arena's timed objectives and hazards: mana regeneration over the match, mana pick-up points and spheres,
// health packs, airdrops, destructible props, runes, the falling rings, the lava, and the data-driven area
// spells (prison, root trap, sun ray).

#include "data/profile/RecordView.h"
#include "data/registry/Identified.h"
#include "engine/json/DataAsset.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Reflect.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace VT::DataContainers {

// A time mark of the match clock with its mana regeneration speed.
struct TimePoint {
    VT_REFLECTABLE(TimePoint);
    float TimeMark = 0;
    float ManaRegenSpeed = 0;
};

// How fast mana regenerates over the course of a match. The overlay touches its public members only.
class ManaRegenTime : public Engine::DataAsset {
    VT_REFLECTABLE(ManaRegenTime);

public:
    std::string GUID;
    // Every player's mana starts from its own copy.
    NullableList<float> ManaRegenTimes;

    const std::vector<TimePoint>& TimePoints() const { return _timePoints; }
    // True when the table applies to the mode (a VT::GameModeType number).
    bool IsAvaibleGameMode(std::int32_t mode) const;

private:
    std::vector<std::int32_t> _modes;
    std::vector<TimePoint> _timePoints;
};

class ManasphereData : public Engine::DataAsset {
    VT_REFLECTABLE(ManasphereData);

public:
    // Seconds a sphere stays loading after each reset.
    float LoadTime = 0;
    // Carried in the data; the match does not read them.
    float FirstResetTime = 0;
    float SecondResetTime = 0;
};

class HealthPackData : public Engine::DataAsset {
    VT_REFLECTABLE(HealthPackData);

public:
    float InitialDelay = 30;
    float HealPercent = 0.25F;
    std::int32_t SpawnTime = 30;
};

// One airdrop: its fall time and the range its delay is drawn from.
class AirdropSetting {
    VT_REFLECTABLE(AirdropSetting);

public:
    float FallTime = 0;
    Engine::Vector2 TimeRange;
};

class AirdropData : public Identified {
    VT_REFLECTABLE(AirdropData);

public:
    // By airdrop number; the last serves every later one.
    NullableList<AirdropSetting> Setting;
    Engine::Vector2 InitialDelayRange{10, 30};
    float SpawnTimeLimit = 165;
    std::int32_t CountLimit = 1;
    NullableList<std::int32_t> HealthPoints;
    NullableList<float> Weights;
};

// A time window of rune spawns.
// A destructible prop of the arena.
class PropsServerData : public Identified {
    VT_REFLECTABLE(PropsServerData);

public:
    // The prop's health: the damage that destroys it.
    std::int32_t FullHealth = 0;
};

class Times {
    VT_REFLECTABLE(Times);

public:
    float Start = 0;
    float End = 0;
};

// Candidate places of a rune.
class Positions {
    VT_REFLECTABLE(Positions);

public:
    NullableList<Engine::Vector3> Position;
};

class RuneSystemData : public Engine::DataAsset {
    VT_REFLECTABLE(RuneSystemData);

public:
    NullableList<Times> StartTimes;
    NullableList<DataContainers::Positions> Positions;
    float CaptureTime = 0;
    float SpawnTime = 0;
    float TargetDistance = 0;
};

// Per ring stage.
class RingHexSystemData : public Engine::DataAsset {
    VT_REFLECTABLE(RingHexSystemData);

public:
    // The lava's flow has a layer for the surface before any fall and after each ring, up to this many rings.
    static constexpr std::size_t MostRings = 8;

    NullableList<float> GroundFallTime;
    NullableList<float> TimesChangeState;
    NullableList<float> StageProgress;
};

class VoidtideServerData : public Engine::DataAsset {
    VT_REFLECTABLE(VoidtideServerData);

public:
    std::string GUID;
    // Per cent of the avatar's full health.
    float LavaDamagePerSecond = 0;
};

class SunRayData : public Engine::DataAsset {
    VT_REFLECTABLE(SunRayData);

public:
    std::string GUID;
    float Duration = 0;
    float Step = 0;
    std::int32_t TickCountToMaxDamage = 0;
    NullableList<std::int32_t> MaxDamageInTick;
};

// Colours of the prison spell's particle groups: HTML hexadecimal without the leading "#".
class PrisonData : public Engine::DataAsset {
    VT_REFLECTABLE(PrisonData);

public:
    std::string GUID;
    std::string Blue_PrisonPack1;
    std::string Blue_PrisonPack2;
    std::string Blue_PrisonPack3;
    std::string Blue_PrisonStartPack1;
    std::string Blue_PrisonStartPack2;
    std::string Blue_PrisonStartPack3;
    std::string Blue_PrisonStartPack4;
    std::string Red_PrisonPack1;
    std::string Red_PrisonPack2;
    std::string Red_PrisonPack3;
    std::string Red_PrisonStartPack1;
    std::string Red_PrisonStartPack2;
    std::string Red_PrisonStartPack3;
    std::string Red_PrisonStartPack4;
};

// Colours of the root trap per side; only the overlay touches it.
class RootTrapData : public Engine::DataAsset {
    VT_REFLECTABLE(RootTrapData);

public:
    std::string GUID;
    std::string Blue_TrapPack1;
    std::string Blue_TrapPack2;
    std::string Blue_TrapPack3;
    std::string Blue_TrapPack4;
    NullableList<Engine::Gradient> Blue_TrapPack5;
    NullableList<Engine::Gradient> Blue_TrapPack6;
    std::string Blue_TrapModifierPack1;
    std::string Blue_TrapModifierPack2;
    std::string Blue_TrapModifierPack3;
    std::string Blue_TrapModifierPack4;
    std::string Red_TrapPack1;
    std::string Red_TrapPack2;
    std::string Red_TrapPack3;
    std::string Red_TrapPack4;
    NullableList<Engine::Gradient> Red_TrapPack5;
    NullableList<Engine::Gradient> Red_TrapPack6;
    std::string Red_TrapModifierPack1;
    std::string Red_TrapModifierPack2;
    std::string Red_TrapModifierPack3;
    std::string Red_TrapModifierPack4;
};

} // namespace VT::DataContainers

namespace VT {

// A mana pick-up point.
class ManaRegenPointData : public Engine::DataAsset {
    VT_REFLECTABLE(ManaRegenPointData);

public:
    // The modes in which the point is present (bits).
    enum class GameMode : std::int32_t { ALL = 0, FFA = 1, TEAM = 2 };
    VT_NESTED_ENUM(GameMode, ALL, FFA, TEAM);
    // Who may pick it up.
    enum class Access : std::int32_t { ALL = 0, ALLY = 1, ENEMY = 2 };
    VT_NESTED_ENUM(Access, ALL, ALLY, ENEMY);

    bool Enabled = false;

    // Mana gained by the pick of that number (from 1): the last value for every later pick, 0 for an empty
    // list. A count below 1 is a caller error: logged, 0.
    float GetRegentAmount(std::int32_t count) const;
    // True for mode -1; otherwise when every bit of mode + 1 is set in the point's modes.
    bool CheckGameMode(std::int32_t mode) const;
    bool HaveAccess(bool isAlly) const;

private:
    GameMode AvaibleGameMode = GameMode::ALL;
    Access PickUpAccess = Access::ALL;
    // Carried in the data; nothing reads it.
    float _regenSpeed = 1;
    std::vector<float> _regenByPickCount{1.0F};
};

} // namespace VT
