#pragma once

// The per-player rows of the match info report on the match server: kills, first blood and assists, mana
// spent, runes, heal received by source, damage dealt, attempted and blocked, and for every spell the hits,
// damage and heal it gave each target. A row is made, with its room for the fight, when the avatar comes; at
// the end each row is completed from the player's final state.

#include "analytics/telemetry/MatchInfoLogger.h"
#include "analytics/telemetry/MatchInfoReport.h"
#include "analytics/telemetry/TelemetryPlayers.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace VT::Gameplay::Model {

struct HealData;

class PlayersInfoLogger : public Engine::MonoBehaviour {
public:
    void FillSpells(const Player& player, Reports::PlayerInfo& row);
    void OnManaSpentOnServer(std::uint32_t playerId, std::int32_t amount);
    void OnPlayerCast(std::uint32_t casterId, std::string spellId, bool autoAimed);
    void RuneCaptured(std::uint32_t playerId);
    void OnPlayerDied(Player* target, Player* attacker, DamageReason reason);
    void OnHealRecieve(HealData heal);
    void OnDamageStatistic(std::uint32_t targetId, std::uint32_t attackerId, std::int32_t fullDamage,
                           std::int32_t partDamage, bool fromLava, std::string abilityId);
    static void FillHealInfo(Reports::PlayerInfo& row, Reports::HealInfo::HealSource source, std::int32_t amount);
    void FillSpellInfo(Reports::PlayerInfo* attacker, const Reports::PlayerInfo* target, const std::string& spellId,
                       std::int32_t heal, std::int32_t fullDamage, std::int32_t partDamage);
    static void FillSpellTarget(Reports::SpellInfo& spell, std::int32_t targetSlot, std::int32_t heal,
                                std::int32_t fullDamage, std::int32_t partDamage);
    void CheckActivity();
    // Completes every row from the players' final state.
    const std::vector<Reports::PlayerInfo>& GetPlayerInfoReport();
    void OnGameFinishedOnServer();
    void BindPlayer(SessionAvatar* avatar);
    // A death unbinds the avatar's hit statistics; one that comes back has them bound again.
    void OnPlayerRespawn(std::uint32_t netId);
    // The row of the player, or none.
    Reports::PlayerInfo* RowOf(std::uint32_t netId);
    const std::vector<Reports::PlayerInfo>& Rows() const { return _playersInfoReport; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CollectLastData(const Player& player);
    // A new spell row for the id, from the spare rows while any are left.
    Reports::SpellInfo TakeSpell(const std::string& id);
    void Unbind(Player& player, bool all);

    std::vector<Reports::PlayerInfo> _playersInfoReport;
    std::vector<Reports::SpellInfo> _spareSpells;
    // The row of each slot, -1 for none.
    std::array<std::int32_t, Telemetry::MaxSlots> _rowOfSlot{-1, -1, -1, -1, -1, -1, -1};
    bool _firstBlood = false;
    BoundPlayers _players;
    RespawnFollowing _respawns;
    Engine::Ref<GameSession> _session;
    bool _sessionBound = false;
    float _sinceActivityCheck = 0;
};

} // namespace VT::Gameplay::Model
