#pragma once

#include "core/lifetime/ResettableMonoSingleton.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AudioEmitter;
class Collider;
class Component;
class GameObject;
} // namespace Engine

namespace VT {

namespace DataContainers {
class MapSoundData;
class RingHexSystemData;
class RuneSystemData;
} // namespace DataContainers
class LevelChecker;

enum class BlueZoneType : std::int32_t { LAVA = 0, MYSTIC_WATER = 1, ELECTRIC_WATER = 2, BLIZZARD = 3 };

// The arena of the scene: where the level is, where it ends, what surrounds it, and the per-mode set-up.
// A circle of Radius around LevelOffset unless a baked LevelChecker polygon replaces it. The same on
// every peer; nothing here is networked.
class LevelConfigurator : public ResettableMonoSingleton<LevelConfigurator> {
    VT_REFLECTABLE(LevelConfigurator);

public:
    static constexpr float PLAYER_RADIUS = 0.6F;
    static constexpr std::int32_t WALL_LAYER = 19;
    static constexpr std::int32_t WALL_MASK = 1 << WALL_LAYER;

    struct Configuration {
        std::shared_ptr<DataContainers::RingHexSystemData> RingHexSystemData;
    };

    std::string ArenaName = "LDSCR_TXT_CASTLE";
    BlueZoneType BlueZone = BlueZoneType::LAVA;
    Engine::Vector3 LevelOffset;
    float Radius = 26.0F;
    float WaterMinRadius = 23.0F;
    float BlinkOffset = 6.0F;
    float HeightRuneSpawn = 1.0F;
    // The arena's rune settings; the runes and their spawner take them in place of their own.
    std::shared_ptr<DataContainers::RuneSystemData> RuneSystemData;
    // The arena's sounds: its battle music, ambience and the music's intensity plans; none when it has none.
    std::shared_ptr<DataContainers::MapSoundData> SoundData;
    Configuration FFA;
    Configuration Team;
    Configuration Tutorial;
    Configuration Duel;
    std::vector<Engine::Ref<Engine::GameObject>> _startEnablingObjects;
    std::vector<Engine::Ref<Engine::GameObject>> ObjectsDisableOfGameOver;
    // The arena's ambient sound sources, where someone is at the device; a developer command switches them.
    std::vector<Engine::Ref<Engine::AudioEmitter>> AmbientEmitters;
    Engine::Event<void()> OnLevelConfigured;

    // The polygon boundary; an unbaked one is refused (logged) and the circle stays. Null goes back to the
    // circle.
    bool SetLevelChecker(LevelChecker* checker);
    LevelChecker* GetLevelChecker() const;

    // The loaded arena's centre (its LevelOffset); the origin while none is loaded.
    static Engine::Vector3 Centre();
    bool InLevel(const Engine::Vector3& position) const;
    bool InLevel(const Engine::Vector3& position, float offset) const;
    Engine::Vector3 Clamp(const Engine::Vector3& vector) const;
    Engine::Vector3 Clamp(const Engine::Vector3& vector, float offset) const;
    // A place near the target inside the level and clear of the walls under it.
    Engine::Vector3 GetNearestSafePosition(const Engine::Vector3& targetPos) const;
    // On the wall layer and tagged "BlockProjectiles".
    static bool IsWall(const Engine::Component& other);

    // Applies the mode's set-up (a GameModeType number), then raises OnLevelConfigured, then sets
    // IsConfigurated. Ring data that is not complete is refused (logged) and the data before it kept.
    void SetupLevel(std::int32_t mode);
    // A fall duration for every ring and a zone height for every stage (one more than the rings, when any).
    static bool IsRingDataComplete(const DataContainers::RingHexSystemData& data);
    bool IsConfigurated() const { return _isConfigurated; }
    // The ring data the ring system runs with: the scene's until a mode's set-up supplies its own.
    const std::shared_ptr<DataContainers::RingHexSystemData>& RingData() const { return _ringData; }
    void SetSceneRingData(std::shared_ptr<DataContainers::RingHexSystemData> data) { _ringData = std::move(data); }

    void EnableStartEnablingObjects();
    void DisableObjectsOfGameOver();
    bool HasWalkableWater() const {
        return BlueZone == BlueZoneType::MYSTIC_WATER || BlueZone == BlueZoneType::ELECTRIC_WATER;
    }
    const std::vector<Engine::Ref<Engine::Collider>>& LowWalls() const { return _lowWalls; }
    const std::vector<Engine::Ref<Engine::Collider>>& HighWalls() const { return _highWalls; }
    const std::vector<Engine::Ref<Engine::Collider>>& AllWalls() const { return _allWalls; }
    // Collects the wall sets from the tagged objects (done when the component starts).
    void CollectWalls();

protected:
    void Start() override;

private:
    Engine::Ref<LevelChecker> _levelChecker;
    std::shared_ptr<DataContainers::RingHexSystemData> _ringData;
    bool _isConfigurated = false;
    std::vector<Engine::Ref<Engine::Collider>> _lowWalls;
    std::vector<Engine::Ref<Engine::Collider>> _highWalls;
    std::vector<Engine::Ref<Engine::Collider>> _allWalls;
};

} // namespace VT
