#pragma once

// Game modes: the mode numbers used everywhere, their backend names, the kinds of the mode info records and the
// per-mode rules (lives, respawn, objectives).

#include "data/profile/RecordView.h"
#include "data/records/GameModeType.h"
#include "data/registry/Identified.h"
#include "engine/json/DataAsset.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class Sprite;
}

namespace VT::DataContainers::AI {

// An inclusive pair of bounds.
struct MinMaxInt {
    VT_REFLECTABLE(MinMaxInt);
    std::int32_t Min = 0;
    std::int32_t Max = 0;

    constexpr bool Contains(std::int32_t value) const { return Min <= value && value <= Max; }
    // Uniform over Min (included) to Max (excluded), from the engine's shared generator.
    std::int32_t Random() const;
};

} // namespace VT::DataContainers::AI

namespace VT::DataContainers {

// The kind of a mode info record (one byte; unrelated to VT::GameModeType).
enum class GameModeType : std::uint8_t { FFA = 0, TeamBattle = 1, Duel = 2 };
VT_ENUM(GameModeType, FFA, TeamBattle, Duel);

// Which of duel and team battle is the main mode.
enum class MainGameMode : std::int32_t { Duel = 1, TeamBattle = 2, Both = 3 };
VT_ENUM(MainGameMode, Duel, TeamBattle, Both);

class IGameModeInfoData {
public:
    virtual ~IGameModeInfoData() = default;
    virtual GameModeType GetType() const = 0;
    virtual void SetType(GameModeType type) = 0;
    virtual const std::string& GetNameId() const = 0;
    virtual void SetNameId(std::string nameId) = 0;
    virtual const std::string& GetDescritionId() const = 0;
    virtual void SetDescritionId(std::string descritionId) = 0;
    virtual const std::shared_ptr<Engine::Sprite>& GetBackground() const = 0;
    virtual void SetBackground(std::shared_ptr<Engine::Sprite> background) = 0;
    virtual const std::shared_ptr<Engine::Sprite>& GetIcon() const = 0;
    virtual void SetIcon(std::shared_ptr<Engine::Sprite> icon) = 0;
};

class GameModeInfoData : public Identified, public IGameModeInfoData {
    VT_REFLECTABLE(GameModeInfoData);

public:
    GameModeType Type = GameModeType::FFA;
    std::string NameId;
    // So spelled.
    std::string DescritionId;
    std::shared_ptr<Engine::Sprite> Background;
    std::shared_ptr<Engine::Sprite> Icon;

    GameModeType GetType() const override { return Type; }
    void SetType(GameModeType type) override { Type = type; }
    const std::string& GetNameId() const override { return NameId; }
    void SetNameId(std::string nameId) override { NameId = std::move(nameId); }
    const std::string& GetDescritionId() const override { return DescritionId; }
    void SetDescritionId(std::string descritionId) override { DescritionId = std::move(descritionId); }
    const std::shared_ptr<Engine::Sprite>& GetBackground() const override { return Background; }
    void SetBackground(std::shared_ptr<Engine::Sprite> background) override { Background = std::move(background); }
    const std::shared_ptr<Engine::Sprite>& GetIcon() const override { return Icon; }
    void SetIcon(std::shared_ptr<Engine::Sprite> icon) override { Icon = std::move(icon); }
};

class RespawnData {
    VT_REFLECTABLE(RespawnData);

public:
    std::int32_t LifeCount = 3;
    float RespawnTime = 10;
    // Seconds of protection after a respawn.
    float ProtectionTime = 10;
};

class MagicBoxPointData {
    VT_REFLECTABLE(MagicBoxPointData);

public:
    bool Enable = false;
    float CaptureRadius = 3;
    float CaptureDuration = 10;
    // The spawn time windows.
    NullableList<AI::MinMaxInt> SpawnTime;
};

class GameModeFeature {
    VT_REFLECTABLE(GameModeFeature);

public:
    bool RuneSystem = true;
    bool MagicBox = false;
    std::shared_ptr<MagicBoxPointData> MagicBoxPoint;
};

class GameModeConfig {
    VT_REFLECTABLE(GameModeConfig);

public:
    // A VT::GameModeType number.
    std::int32_t Mode = 0;
    RespawnData Respawn;
    GameModeFeature Feature;
};

class GameModeServerData : public Engine::DataAsset {
    VT_REFLECTABLE(GameModeServerData);

public:
    // The first config of the mode; when none matches, a new default one (mode 1, one life, no respawn time
    // or protection, runes on, no magic box) whatever mode was asked for.
    GameModeConfig GetConfig(std::int32_t mode) const;

private:
    std::vector<GameModeConfig> Configs;
};

} // namespace VT::DataContainers
