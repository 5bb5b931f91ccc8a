#pragma once

// Per-match player statistics on the match server: one record per player slot (damage to every other slot,
// zone damage, heal by source, mana, pick-ups, kills, first blood, assists, time alive, in bushes and under
// positive buffs, how the player left). At the end of the match one record per session player goes to the
// listeners of OnPlayerReportsReceived. Its companion GameplayStatsObserver runs wherever a match runs and
// keeps the super spells each player gained, for the game-over screens and the scores.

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
#include <vector>

namespace VT {
class ManasphereModel;
}

namespace VT::Gameplay::Model {

struct DeathData;
struct HealData;

class GameplayStats : public Engine::MonoBehaviour {
    VT_REFLECTABLE(GameplayStats);

public:
    static constexpr int STATS_SIZE = Telemetry::MaxSlots;
    static constexpr std::string_view BushModifier = "300037";
    static constexpr std::string_view HealAuraModifier = "300016";
    static constexpr std::string_view MeleeAbility = "200045";
    // Running positive buffs a slot tracks at once.
    static constexpr std::size_t BuffRoom = 16;

    struct Report {
        float FullHealth = 0;
        std::string PlayerId;
        std::int32_t Lifetime = 0;
        std::uint8_t Kills = 0;
        std::uint8_t AmuletsChange = 0;
        std::uint8_t Assists = 0;
        std::uint8_t Manaspheres = 0;
        std::uint8_t ManaRegenPoints = 0;
        std::uint8_t Runes = 0;
        std::int32_t UsedMana = 0;
        bool FirstBlood = false;
        std::array<std::int32_t, STATS_SIZE> Dmg{};
        std::array<std::int32_t, STATS_SIZE> DmgFull{};
        std::int32_t DmgDealt = 0;
        std::int32_t DmgDealtFull = 0;
        std::int32_t DmgReceived = 0;
        std::int32_t DmgReceivedFull = 0;
        std::int32_t DmgZone = 0;
        std::int32_t DmgZoneFull = 0;
        std::int32_t DmgBlockedTotal = 0;
        std::int32_t Disconnects = 0;
        std::int32_t HealRegen = 0;
        std::int32_t HealRune = 0;
        std::int32_t HealSpell = 0;
        std::int32_t ActiveTime = 0;
        float MaxMoveSpeed = 0;
        std::int32_t Place = 0;
        std::int32_t RatingChange = 0;
        float ManaCost = 0;
        bool Died = false;
        std::vector<std::int32_t> Cards;
        std::int32_t AverageRating = 0;
        bool ConnectionStatusOnDying = true;
        bool Abandoned = false;
        std::int32_t SoloRating = 0;
        std::int32_t GroupRating = 0;
        std::int32_t LeftStatus = 0;
        std::string GameplayBalanceVersion;
        std::string Region;
        std::int32_t Team = -1;
        std::int32_t DmgMelee = 0;
        float BushTime = 0;
        float PositiveBuffsTime = 0;
        float RuneCapturingTime = 0;
        std::int32_t Lives = 0;
        std::int32_t Hitpoint = 0;
        std::int32_t AI_Rating = 0;
        bool PveMatch = false;
        std::int32_t UserLevel = 0;
        std::int32_t RealPlayersCount = 0;
    };

    using PlayerReportsDelegate = Engine::Event<void(const std::vector<Report>& reports)>;

    static GameplayStats* Instance() { return _instance->Get(); }
    // How the player left, 1 to 6 (in the order of the checks): abandoned, disconnected when dying, no place,
    // and for a placed player whether its controller is gone (5) or still there (6), 4 for the last to die
    // while connected.
    static std::int32_t LeftStatusOf(bool abandoned, bool connectedWhenDying, std::int32_t place, bool hasController,
                                     bool lastDiedAndConnected);
    // 0 when dead; 1 alive in a free-for-all or team match, or past the last chance; else 2.
    static std::int32_t RemainingLivesOf(bool alive, std::int32_t gameModeType, bool usedLastChance);
    // The average card cost times 10; 0 without cards.
    static float ManaCostOf(float manaSum, std::size_t cardCount);
    // Whether the damage is an assist: at least AssistShare of a victim's full health above 0.
    static bool IsAssist(std::int32_t damage, float fullHealth);

    PlayerReportsDelegate OnPlayerReportsReceived;
    // Match-level properties that go into every record's event.
    AnalyticsProperties CurrentMatchData;

    void Initialize();
    Report CollectPlayerReport(const Player& avatar);
    const Report& RunningReport(std::int32_t slot) const { return _reports[static_cast<std::size_t>(slot)]; }

    void OnGameFinishedOnServer();
    void OnPlayerDied(Player* target, Player* attacker, DamageReason reason);
    void OnAgentOnKnockDowned(const DeathData& data);
    void OnAgentDiedHandler(const DeathData& data);
    void OnDamageStatistic(std::uint32_t targetId, std::uint32_t attackerId, std::int32_t fullDamage,
                           std::int32_t partDamage, bool fromLava, std::string abilityId);
    void OnHealReceived(HealData heal);
    void OnManaSpentOnServer(std::uint32_t playerId, std::int32_t amount);
    void OnModifierActivateHandler(Modifiers::Experimental::ModifierActivateArgs args);
    void OnModifierDeactivateHandler(std::uint32_t senderId, std::uint32_t recieverId, std::string id,
                                     std::string sourceId, bool interrupted, const std::map<std::string, float>& stats);
    void OnRuneCaptured(std::uint32_t playerId);
    void OnRuneCapturingHandler(std::uint32_t playerId, float seconds);
    void OnManaspherePickup(std::uint32_t playerId, ManasphereModel* sphere);
    void OnPickManaRegenPoint(std::uint32_t playerId);
    void BindPlayer(SessionAvatar* avatar);
    void OnPlayerConnectionChanged(Player* player);
    void OnPlayerRespawn(std::uint32_t netId);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct BuffStart {
        std::string Id;
        double Since = 0;
        bool Running = false;
    };

    Report* RecordOf(std::uint32_t netId);
    Report* RecordOf(const Player& player);
    void CreditKill(Player* target, Player* attacker);
    void SetLifetime(const Player& target);
    void SetLeaveStatus(const Player& avatar, Report& record);
    bool IsPositive(std::string_view id) const;
    void UnbindStatics();
    // What a death unbinds: the hits, the heals and the mana the avatar spends.
    void BindDamage(Player& player);
    void UnbindDamage(Player& player);
    void CheckActivity();
    static double Now();

    static Engine::PerWorld<Engine::Ref<GameplayStats>> _instance;
    std::array<Report, STATS_SIZE> _reports{};
    bool _firstBlood = false;
    std::int32_t _averageRating = 0;
    std::uint32_t _lastDied = 0;
    bool _gameIsFinished = false;
    // The positive modifiers of the game data, sorted, fetched once.
    std::vector<std::string> _positiveModifiers;
    std::array<std::array<BuffStart, BuffRoom>, STATS_SIZE> _positiveBuffsActivationTime{};
    std::array<std::optional<double>, STATS_SIZE> _bushActivationTime{};
    BoundPlayers _players;
    RespawnFollowing _respawns;
    Engine::Ref<GameSession> _session;
    bool _staticsBound = false;
    float _sinceActivityCheck = 0;
};

class GameplayStatsObserver : public Engine::MonoBehaviour {
    VT_REFLECTABLE(GameplayStatsObserver);

public:
    static GameplayStatsObserver* Instance() { return _instance->Get(); }

    // The player's super spells in the order gained, read in place; null for one never subscribed to.
    const std::vector<std::string>* FindSuperSpells(std::uint32_t playerNetId) const;
    void Subscribe();
    void Unsubscribe();
    void GotExtraAbilityHandler(std::uint32_t playerNetId, std::string abilityId);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> WaitForTheFight();

    static Engine::PerWorld<Engine::Ref<GameplayStatsObserver>> _instance;
    std::map<std::uint32_t, std::vector<std::string>> _superSpells;
    BoundPlayers _players;
};

} // namespace VT::Gameplay::Model
