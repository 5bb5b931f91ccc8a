#pragma once

// The match as a stream of fine-grained records on the match server: an action report for each cast, hit,
// heal, modifier change, death and pick-up, with the values involved and a snapshot of both players, and a
// points report of the health, mana and position of up to six players every 5 s of the fight, raised as each
// period ends. While the fight runs each action is a fixed-size sample written into room made before it (no
// allocation in the match's ticks); the samples become reports, raised one by one, when the fight ends, when
// the room is full and when the logger goes.

#include "analytics/telemetry/MatchInfoLogger.h"
#include "analytics/telemetry/TelemetryPlayers.h"
#include "app/AnalyticsHub.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT {
class ManaSphereDropManager;
class ManasphereModel;
namespace DataContainers {
class WeaponCardServerData;
}
} // namespace VT

namespace VT::Gameplay::Model {

struct AttackData;
struct DeathData;
struct HealData;

class GameplayActionLogger : public Engine::MonoBehaviour {
    VT_REFLECTABLE(GameplayActionLogger);

public:
    static constexpr float GAMEPLAY_POINTS_SENDRATE = 5.0F;
    // Samples kept before they go out.
    static constexpr std::size_t ActionRoom = 4096;
    // Modifier ids kept for the samples in room, made before the fight: a player's whole list goes in, and a
    // sample that finds the room full sends the samples before it out first.
    static constexpr std::size_t ModifierRoom = ActionRoom * 24;
    static constexpr int PointsPlayers = 6;

    struct GameplayActionReport {
        static constexpr std::string_view Key = "gameplay";
        std::string MatchId;
        std::int64_t Timestamp = 0;
        std::int64_t LocalTimestamp = 0;
        std::int64_t StartTimestamp = 0;
        std::string ActionType;
        std::string User_1;
        std::string User_2;
        std::int32_t Spell = 0;
        std::int32_t ValueFull = 0;
        std::string ActiveModifiers_1;
        std::string ActiveModifiers_2;
        std::int32_t HP_1 = 0;
        std::int32_t HP_2 = 0;
        std::int32_t MP_1 = 0;
        std::int32_t MP_2 = 0;
        std::int32_t X_1 = 0;
        std::int32_t Z_1 = 0;
        std::int32_t X_2 = 0;
        std::int32_t Z_2 = 0;
        std::int32_t Spell_1 = 0;
        std::int32_t Spell_2 = 0;
        std::int32_t Spell_3 = 0;
        std::int32_t Spell_Next = 0;
        std::int32_t Value = 0;
        std::string Version;

        std::string_view GetKey() const { return Key; }
        AnalyticsProperties GetData() const;
        // Writes the report's values into properties GetData made (of any report), keeping their texts' room:
        // a report every period costs no allocation once its first was written. Other properties are replaced.
        void FillData(AnalyticsProperties& data) const;
    };

    struct GameplayPointsReport {
        static constexpr std::string_view Key = "gameplay_points";
        std::string MatchId;
        std::string Version;
        std::string BalanceVersion;
        std::int64_t Timestamp = 0;
        std::string MatchType;
        std::string MapId;
        std::int32_t MatchTimer = 0;
        std::array<std::int32_t, PointsPlayers> HP{};
        std::array<std::int32_t, PointsPlayers> MP{};
        std::array<std::int32_t, PointsPlayers> X{};
        std::array<std::int32_t, PointsPlayers> Z{};

        std::string_view GetKey() const { return Key; }
        AnalyticsProperties GetData() const;
        // Writes the report's values into properties GetData made (of any report), keeping their texts' room:
        // a report every period costs no allocation once its first was written. Other properties are replaced.
        void FillData(AnalyticsProperties& data) const;
    };

    using GameplayActionReportDelegate = Engine::Event<void(const GameplayActionReport& report)>;
    using GameplayPointsReportDelegate = Engine::Event<void(const GameplayPointsReport& report)>;

    static GameplayActionLogger* Instance() { return _instance->Get(); }
    // Rejected: "200006", "200017", "200019", "200033", "200040", "200043" and "300017".
    static bool CheckAbilityFilter(std::string_view reasonId);
    static bool CheckModifierFilter(std::string_view modifierId);
    // x or z less the arena's offset, times 1000, halves to even.
    static std::int32_t PositionValue(float coordinate, float offset);
    // Seconds rounded to one decimal (halves to even), times 1000, the fraction dropped.
    static std::int32_t TenthsMilliseconds(double seconds);
    // A shield spell's absorb: in the card's modifier, the first attack-receiver buff, in its list the first
    // damage absorber, its entry at the level (clamped). None, with the step that found nothing, on a failure.
    static std::optional<std::int32_t> ShieldAbsorb(const DataContainers::WeaponCardServerData* card,
                                                    std::int32_t level, std::string& failure);
    static std::int64_t GetTimestamp();
    static std::int64_t GetLocalTimestamp();
    static std::int64_t GetLocalTimestampInMilliSeconds();
    static std::int64_t GetLocalTimestampInSeconds();
    static void Log(std::string_view text);

    GameplayActionReportDelegate OnGameplayActionReport;
    GameplayPointsReportDelegate OnGameplayPointsReport;

    // A report of an action (kept as a sample until the reports go out); spells and the rune regeneration
    // report accumulated values through the match's action hook.
    void Report(std::string_view actionType, std::uint32_t targetId, std::uint32_t casterId, std::int32_t valueFull,
                std::string_view reasonId, std::int32_t value);
    void SendGameplayPointsReport();
    // The match timer in milliseconds, halves to even.
    std::int32_t GetMatchTimer() const;
    // Hands the report to the listeners of OnGameplayActionReport.
    void SendGameplayActionReport(const GameplayActionReport& report);
    // Raises a report for every action kept, then forgets them.
    void Flush();
    std::size_t KeptActions() const { return _actionCount; }

    void BindPlayer(SessionAvatar* avatar);
    void UnBindPlayer(Player* player, Player* killer, DamageReason reason);
    void OnPlayerRespawn(std::uint32_t netId);
    void OnGameStartedOnServer();
    void OnGamePreFinishedOnServer();
    void OnAbilityCastHandler(std::uint32_t casterId, std::string spellId, bool autoAimed);
    void OnRecieveDamageHandler(const AttackData& attack);
    void OnHealReceivedHandler(HealData heal);
    void OnModifierAddHandler(::VT::Gameplay::Model::Modifiers::Experimental::ModifierActivateArgs args);
    void OnModifierRemoveHandler(std::uint32_t senderId, std::uint32_t recieverId, std::string id, std::string sourceId,
                                 bool isInterrupted, const std::map<std::string, float>& stats);
    void OnPlayerDeathHandler(const DeathData& death);
    void OnPlayerKnockDownHandler(const DeathData& death);
    void OnManaSpherePickedHandler(std::uint32_t playerId, ManasphereModel* sphere);
    void OnPickManaRegenPoint(std::uint32_t playerId);
    void OnSuperAbilityPickedHandler(std::uint32_t playerId, std::string spellId);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class Action : std::uint8_t {
        SpellCast,
        Damage,
        Heal,
        ModifierOn,
        ModifierOff,
        Death,
        Manasphere,
        ManaregenSphere,
        Superspell
    };
    // Who a sample names: a slot, or one of these.
    static constexpr std::int16_t Nobody = -1;
    static constexpr std::int16_t RuneName = -2;
    static constexpr std::int16_t SuperspellBox = -3;

    // A player's active modifiers: a run of _modifierIds.
    struct Modifiers {
        // -1: no player ("0").
        std::int32_t Count = -1;
        std::uint32_t First = 0;
    };
    struct Sample {
        Action Kind = Action::SpellCast;
        std::int64_t Timestamp = 0;
        std::int64_t LocalTimestamp = 0;
        std::int16_t User1 = Nobody;
        std::int16_t User2 = Nobody;
        std::int32_t Spell = 0;
        std::int32_t ValueFull = 0;
        std::int32_t Value = 0;
        Modifiers Modifiers1;
        Modifiers Modifiers2;
        std::int32_t HP1 = 0, HP2 = 0, MP1 = 0, MP2 = 0, X1 = 0, Z1 = 0, X2 = 0, Z2 = 0;
        std::array<std::int32_t, 4> Hand{};
    };

    // Once a match session exists: the texts every report copies, then the subscriptions.
    Engine::Task<> Initialize();
    void BindEvents();
    void UnbindEvents();
    void BindManaRegenPoints();
    // The match info's id once it has one.
    void RefreshMatchId();
    void Unbind(Player& player);
    void Record(Action kind, std::uint32_t targetId, std::uint32_t casterId, std::int32_t valueFull,
                std::string_view reasonId, std::int32_t value, std::int16_t user1Override = 0);
    void Snapshot(const Player* player, std::int32_t& hp, std::int32_t& mp, std::int32_t& x, std::int32_t& z) const;
    void KeepModifiers(const Player* player, Modifiers& modifiers);
    bool FillHand(const Player& player, std::array<std::int32_t, 4>& hand) const;
    std::int16_t TargetName(std::uint32_t targetId, const Player* target) const;
    std::int32_t NominalValue(const Player& caster, const std::string& spellId) const;
    // By reference: a copy of the record copies its texts, in the server's tick.
    void ReportDamage(const AttackData& attack);
    void NameInto(std::int16_t who, std::string& name) const;
    void ModifiersInto(const Modifiers& modifiers, std::string& text) const;
    static std::string_view ActionText(Action kind);
    bool Keeping() const { return !OnGameplayActionReport.Empty(); }

    static Engine::PerWorld<Engine::Ref<GameplayActionLogger>> _instance;
    std::string _matchId = "stub";
    std::int64_t _startMatchTimestamp = 0;
    std::string _version;
    std::string _balanceVersion;
    std::string _matchType;
    std::string _mapId;
    float _matchTimer = 0;
    bool _wasServer = false;
    bool _eventsBound = false;
    float _sincePoints = 0;
    Engine::Vector3 _levelOffset;
    // The user id of each slot, learnt as the avatars come.
    std::array<std::string, Telemetry::MaxSlots> _userIds;
    std::vector<Sample> _actions;
    std::size_t _actionCount = 0;
    std::vector<std::int32_t> _modifierIds;
    // One record for every action and one for every period: their texts keep their room from one report to the
    // next.
    GameplayActionReport _actionReport;
    GameplayPointsReport _pointsReport;
    std::array<std::int32_t, 4> _lastHand{};
    // Player 1 of the last action carried the reflective shield alone.
    bool _lastShieldAlone = false;
    BoundPlayers _players;
    RespawnFollowing _respawns;
    Engine::Ref<GameSession> _session;
    Engine::Ref<ManaSphereDropManager> _manaRegenPoints;
};

} // namespace VT::Gameplay::Model
