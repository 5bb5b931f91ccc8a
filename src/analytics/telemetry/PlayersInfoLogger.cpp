/*
 * Builds one report row per player slot from the fight's events. Binding an avatar makes its
 * slot's row and attaches the damage, heal, mana and cast handlers; each handler then finds its
 * row again through the net id and the slot. Casts create the spell rows that damage and heals are
 * booked on, and a death reads those bookings back to award assists. Values that are only final
 * late, such as place and rating change, are copied from the players when the report is requested.
 * Death takes off the damage handler alone, and a respawn puts it back.
 */
#include "analytics/telemetry/PlayersInfoLogger.h"

#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/time/Time.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/Movement.h"
#include "match/arena/RuneSystem.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilityModel.h"

#include <algorithm>

namespace VT::Gameplay::Model {

namespace {

// Room made with each row: a deck's spells and super spells, a target per slot, a row per heal source.
constexpr std::size_t SpellRoom = 16;
// FillHealInfo keeps one entry per source and there are five sources, so this room is never
// outgrown.
constexpr std::size_t HealRoom = 5;
// Spell rows made before the fight for spells first cast in it (melee, a super spell): a row made mid-fight would
// allocate its room for targets in the server's tick.
constexpr std::size_t SpareSpellRoom = 4 * Telemetry::MaxSlots;

// The result points into the row's vector, so it must not be kept across an append to SpellsInfo.
Reports::SpellInfo* FindSpell(Reports::PlayerInfo& row, std::string_view id) {
    for (Reports::SpellInfo& spell : row.SpellsInfo) {
        if (spell.Id == id) {
            return &spell;
        }
    }
    return nullptr;
}

// The room for targets belongs to the vector and travels with a move, but a copy need not keep it.
// Pass these rows on with std::move.
Reports::SpellInfo NewSpell(std::string id, std::int32_t level) {
    Reports::SpellInfo spell;
    spell.Id = std::move(id);
    spell.Level = level;
    spell.SpellTargets.reserve(Telemetry::MaxSlots);
    return spell;
}

} // namespace

// Room is made before the first bind, because BindPlayer appends rows. A slot gets at most one
// row, so the report vector never outgrows its reserve and the pointers RowOf gives stay valid
// while further avatars are bound.
void PlayersInfoLogger::Start() {
    _playersInfoReport.reserve(Telemetry::MaxSlots + 3);
    _spareSpells.reserve(SpareSpellRoom);
    for (std::size_t i = 0; i < SpareSpellRoom; ++i) {
        _spareSpells.push_back(NewSpell(std::string(), 0));
    }
    // Avatars that exist already are bound by the loop below, later ones by this event. One that
    // comes by both ways is bound once, as BindPlayer skips the avatars it holds.
    SessionAvatar::OnPlayerCreated() += {this, &PlayersInfoLogger::BindPlayer};
    for (const auto& [netId, avatar] : SessionAvatar::PlayersByNetIds()) {
        if (SessionAvatar* live = avatar.Get()) {
            BindPlayer(live);
        }
    }
    Player::OnPlayerDied() += {this, &PlayersInfoLogger::OnPlayerDied};
    RuneSystem::OnRuneCaptured() += {this, &PlayersInfoLogger::RuneCaptured};
    if ((_session = GameSession::Instance())) {
        _session->OnGameFinishedOnServer += {this, &PlayersInfoLogger::OnGameFinishedOnServer};
        _sessionBound = true;
    }
}

// Safe to call again for the same avatar. An avatar whose slot lies outside 0 to MaxSlots - 1 is
// left out entirely, without handlers, since the slot indexes _rowOfSlot.
void PlayersInfoLogger::BindPlayer(SessionAvatar* avatar) {
    Player* player = avatar ? avatar->AsPlayer() : nullptr;
    if (!player || _players.Contains(*player)) {
        return;
    }
    const std::int32_t slot = Telemetry::SlotOf(*player);
    if (slot < 0 || slot >= Telemetry::MaxSlots) {
        return;
    }
    _players.Add(*player);
    // A negative entry means the slot has no row yet. A second avatar in the same slot goes on
    // with the existing row, so its counts add to what is there.
    if (_rowOfSlot[static_cast<std::size_t>(slot)] < 0) {
        Reports::PlayerInfo row;
        row.UserId = player->UserId();
        row.PlayerSlot = slot;
        row.HealInfo.reserve(HealRoom);
        row.SpellsInfo.reserve(SpellRoom);
        FillSpells(*player, row);
        // The index is the size before the append: with two rows present the new one gets index 2.
        // Taken after push_back it would point one past the row.
        _rowOfSlot[static_cast<std::size_t>(slot)] = static_cast<std::int32_t>(_playersInfoReport.size());
        _playersInfoReport.push_back(std::move(row));
    }
    if (DamageAgent* agent = Telemetry::AgentOf(*player)) {
        agent->OnHealReceived += {this, &PlayersInfoLogger::OnHealRecieve};
        agent->DamageStatistic += {this, &PlayersInfoLogger::OnDamageStatistic};
    }
    if (ManaBehaviour* mana = Telemetry::ManaOf(*player)) {
        mana->OnManaSpentOnServer += {this, &PlayersInfoLogger::OnManaSpentOnServer};
    }
    if (player->AbilitiesBehaviour) {
        player->AbilitiesBehaviour->OnAbilityUse += {this, &PlayersInfoLogger::OnPlayerCast};
    }
    _respawns.Follow(*player, {this, &PlayersInfoLogger::OnPlayerRespawn});
}

void PlayersInfoLogger::OnPlayerRespawn(std::uint32_t netId) {
    // Only avatars it bound are followed, and it keeps every one it bound.
    Player* player = Player::GetPlayerByNetID(netId);
    if (DamageAgent* agent = player ? Telemetry::AgentOf(*player) : nullptr) {
        // Removing before adding keeps the handler bound once. A self-inflicted death leaves
        // OnPlayerDied early with the handler still on, and a plain add would then count each hit
        // twice after the respawn.
        agent->DamageStatistic -= {this, &PlayersInfoLogger::OnDamageStatistic};
        agent->DamageStatistic += {this, &PlayersInfoLogger::OnDamageStatistic};
    }
}

// With all false, as on a death, only the damage handler goes; heal, mana and cast handlers stay,
// so a respawn has just that one to restore. With all true the avatar is left completely.
void PlayersInfoLogger::Unbind(Player& player, bool all) {
    if (DamageAgent* agent = Telemetry::AgentOf(player)) {
        agent->DamageStatistic -= {this, &PlayersInfoLogger::OnDamageStatistic};
        if (all) {
            agent->OnHealReceived -= {this, &PlayersInfoLogger::OnHealRecieve};
        }
    }
    if (!all) {
        return;
    }
    if (ManaBehaviour* mana = Telemetry::ManaOf(player)) {
        mana->OnManaSpentOnServer -= {this, &PlayersInfoLogger::OnManaSpentOnServer};
    }
    if (player.AbilitiesBehaviour) {
        player.AbilitiesBehaviour->OnAbilityUse -= {this, &PlayersInfoLogger::OnPlayerCast};
    }
}

void PlayersInfoLogger::OnDestroy() {
    SessionAvatar::OnPlayerCreated() -= {this, &PlayersInfoLogger::BindPlayer};
    Player::OnPlayerDied() -= {this, &PlayersInfoLogger::OnPlayerDied};
    RuneSystem::OnRuneCaptured() -= {this, &PlayersInfoLogger::RuneCaptured};
    // The session may be gone by now, or OnGameFinishedOnServer may have unbound it already and
    // cleared the flag; either way there is nothing to take off.
    if (GameSession* session = _session.Get(); session && _sessionBound) {
        session->OnGameFinishedOnServer -= {this, &PlayersInfoLogger::OnGameFinishedOnServer};
    }
    for (const Engine::Ref<Player>& bound : _players.Players) {
        if (Player* player = bound.Get()) {
            Unbind(*player, true);
        }
    }
    _players.Players.clear();
    _respawns.LeaveAll({this, &PlayersInfoLogger::OnPlayerRespawn});
}

void PlayersInfoLogger::Update() {
    _sinceActivityCheck += Engine::Time::deltaTime();
    if (_sinceActivityCheck >= 1) {
        // The overshoot is dropped, so checks come slightly more than a second apart. That does
        // not add up in the report, because CheckActivity writes the elapsed match time and does
        // not count checks.
        _sinceActivityCheck = 0;
        CheckActivity();
    }
}

// Gives null for an unknown net id, a slot out of range or a slot without a row, so callers must
// test the result before they write.
Reports::PlayerInfo* PlayersInfoLogger::RowOf(std::uint32_t netId) {
    const Player* player = Telemetry::PlayerOf(netId);
    const std::int32_t slot = player ? Telemetry::SlotOf(*player) : -1;
    if (slot < 0 || slot >= Telemetry::MaxSlots) {
        return nullptr;
    }
    const std::int32_t row = _rowOfSlot[static_cast<std::size_t>(slot)];
    return row < 0 ? nullptr : &_playersInfoReport[static_cast<std::size_t>(row)];
}

// Enters the deck with zero uses, so that spells never cast still show in the report and hits on
// the others find their row. Without a hand the row starts empty and OnPlayerCast adds spells as
// they are cast.
void PlayersInfoLogger::FillSpells(const Player& player, Reports::PlayerInfo& row) {
    const AbilitiesBehaviour* hand = Telemetry::HandOf(player);
    if (!hand) {
        return;
    }
    for (std::size_t slot = 0; slot < hand->Abilities.Count(); ++slot) {
        if (const Abilities::AbilityModel* model = hand->AbilityAt(static_cast<int>(slot))) {
            row.SpellsInfo.push_back(NewSpell(model->DataId.Get(), model->GetCardLevel()));
        }
    }
}

void PlayersInfoLogger::OnManaSpentOnServer(std::uint32_t playerId, std::int32_t amount) {
    if (Reports::PlayerInfo* row = RowOf(playerId)) {
        row->ManaSpent += amount;
    }
}

// Moves a prepared row out, which keeps its reserved target room. Once the spares run out it falls
// back to a fresh row, which allocates. The level stays 0 until the caller sets it.
Reports::SpellInfo PlayersInfoLogger::TakeSpell(const std::string& id) {
    if (_spareSpells.empty()) {
        return NewSpell(id, 0);
    }
    Reports::SpellInfo spell = std::move(_spareSpells.back());
    _spareSpells.pop_back();
    spell.Id = id;
    return spell;
}

void PlayersInfoLogger::OnPlayerCast(std::uint32_t casterId, std::string spellId, bool autoAimed) {
    Reports::PlayerInfo* row = RowOf(casterId);
    if (!row) {
        return;
    }
    if (Reports::SpellInfo* spell = FindSpell(*row, spellId)) {
        ++spell->UseCount;
        spell->AutoAimCount += autoAimed ? 1 : 0;
        return;
    }
    const std::shared_ptr<DataContainers::WeaponCardServerData> card =
        RegistryData::GetDataById<DataContainers::WeaponCardServerData>(spellId);
    // An id without a weapon card gets no row, so damage or healing reported under it is not
    // booked on a spell either.
    if (!card) {
        return;
    }
    Reports::SpellInfo spell = TakeSpell(card->Id);
    spell.UseCount = 1;
    spell.AutoAimCount = autoAimed ? 1 : 0;
    // The level comes from the caster's hand. A spell that is not in the hand matches no slot and
    // keeps level 0.
    if (const Player* caster = Telemetry::PlayerOf(casterId)) {
        if (const AbilitiesBehaviour* hand = Telemetry::HandOf(*caster)) {
            for (std::size_t slot = 0; slot < hand->Abilities.Count(); ++slot) {
                if (const Abilities::AbilityModel* model = hand->AbilityAt(static_cast<int>(slot));
                    model && model->DataId.Get() == card->Id) {
                    spell.Level = model->GetCardLevel();
                    break;
                }
            }
        }
    }
    row->SpellsInfo.push_back(std::move(spell));
}

void PlayersInfoLogger::RuneCaptured(std::uint32_t playerId) {
    if (Reports::PlayerInfo* row = RowOf(playerId)) {
        ++row->RuneCount;
    }
}

void PlayersInfoLogger::OnPlayerDied(Player* target, Player* attacker, DamageReason) {
    // A self-inflicted death stops here: no kill, first blood, assist or life time is recorded for
    // it. A death without an attacker goes on, but gives no kill.
    if (!target || (attacker && attacker->AsNetId() == target->AsNetId())) {
        return;
    }
    Reports::PlayerInfo* attackerRow = attacker ? RowOf(attacker->AsNetId()) : nullptr;
    Reports::PlayerInfo* targetRow = RowOf(target->AsNetId());
    if (attackerRow) {
        // The flag is set only by an attacker with a row, so a death without one leaves first
        // blood open for the next kill.
        if (!_firstBlood) {
            _firstBlood = true;
            attackerRow->FirstBlood = true;
        }
        ++attackerRow->Kills;
    }
    const DamageAgent* agent = Telemetry::AgentOf(*target);
    const std::int32_t fullHealth = agent ? agent->FullHealth.Get() : 0;
    // Without a damage agent the full health is 0, and a share of it would mean nothing, so no
    // assists are awarded.
    if (targetRow && fullHealth > 0) {
        // Rows are told from the attacker by its user id, which an attacker without a row has as well.
        for (Reports::PlayerInfo& row : _playersInfoReport) {
            if (attacker && row.UserId == attacker->UserId()) {
                continue;
            }
            // Adds up the full damage of this row's spells on the victim's slot: 300 from one
            // spell and 200 from another make 500, which IsAssist weighs against the full health.
            // The sum is 64 bits wide so that several 32-bit totals cannot overflow it.
            std::int64_t dealt = 0;
            for (const Reports::SpellInfo& spell : row.SpellsInfo) {
                for (const Reports::TargetInfo& hit : spell.SpellTargets) {
                    if (hit.PlayerSlot == targetRow->PlayerSlot) {
                        dealt += hit.MaxFullDamage;
                        // FillSpellTarget keeps one entry per slot in a spell, so no further match
                        // can follow.
                        break;
                    }
                }
            }
            if (Telemetry::IsAssist(dealt, fullHealth)) {
                ++row.Assists;
            }
        }
    }
    if (targetRow) {
        if (const MatchInfoLogger* logger = MatchInfoLogger::Instance()) {
            // Each recorded death overwrites the time, so after a respawn the latest one counts.
            // CollectLastData replaces it for players still alive when the report is read.
            targetRow->LifeTime = logger->GetMatchTimer();
        }
    }
    if (_players.Contains(*target)) {
        Unbind(*target, false);
    }
}

void PlayersInfoLogger::FillHealInfo(Reports::PlayerInfo& row, Reports::HealInfo::HealSource source,
                                     std::int32_t amount) {
    for (Reports::HealInfo& heal : row.HealInfo) {
        if (heal.Source == source) {
            heal.Amount += amount;
            return;
        }
    }
    row.HealInfo.push_back({source, amount});
}

// The reason and the healer are judged separately, so one heal can count under two sources. A
// 50-point spell heal from a teammate adds 50 to spells and 50 to team; the amounts per source
// therefore need not add up to the health received.
void PlayersInfoLogger::OnHealRecieve(HealData heal) {
    Reports::PlayerInfo* target = RowOf(heal.TargetId);
    Reports::PlayerInfo* healer = RowOf(heal.HealerId);
    if (!target) {
        return;
    }
    using Source = Reports::HealInfo::HealSource;
    if (heal.HealReasonId == "200064") {
        FillHealInfo(*target, Source::healthpack, heal.HealAmountReceived);
    } else if (heal.HealReasonId == "300017" || heal.HealReasonId == "300050") {
        FillHealInfo(*target, Source::rune, heal.HealAmountReceived);
    } else if (heal.Source == HealSource::AbilityModifier) {
        FillHealInfo(*target, Source::spells, heal.HealAmountReceived);
        // The healer may be null here; FillSpellInfo then books nothing, while the target's own
        // total above stands.
        FillSpellInfo(healer, target, heal.HealReasonId, heal.HealAmountReceived, 0, 0);
    }
    if (heal.TargetId == heal.HealerId) {
        if (heal.HealAmountReceived >= 1) {
            FillHealInfo(*target, Source::regeneration, heal.HealAmountReceived);
        }
    } else if (Team::Same(heal.TargetId, heal.HealerId)) {
        FillHealInfo(*target, Source::team, heal.HealAmountReceived);
    }
}

void PlayersInfoLogger::OnDamageStatistic(std::uint32_t targetId, std::uint32_t attackerId, std::int32_t fullDamage,
                                          std::int32_t partDamage, bool fromLava, std::string abilityId) {
    Reports::PlayerInfo* target = RowOf(targetId);
    if (Reports::PlayerInfo* attacker = RowOf(attackerId)) {
        attacker->MaxTrueDamage += partDamage;
        attacker->MaxFullDamage += fullDamage;
        // Lava damage stays in the attacker's totals but is not booked on a spell, so the spell
        // rows can add up to less than those totals.
        if (!fromLava) {
            FillSpellInfo(attacker, target, abilityId, 0, fullDamage, partDamage);
        }
    }
    if (target) {
        // The blocked part is the difference: a hit with fullDamage 120 and partDamage 90 adds 30.
        // It is booked even when the attacker has no row.
        target->BlockedDamage += fullDamage - partDamage;
    }
}

void PlayersInfoLogger::FillSpellInfo(Reports::PlayerInfo* attacker, const Reports::PlayerInfo* target,
                                      const std::string& spellId, std::int32_t heal, std::int32_t fullDamage,
                                      std::int32_t partDamage) {
    if (!attacker || !target) {
        return;
    }
    // Does not create spell rows: an effect whose id is neither in the starting hand nor cast
    // before is left out here.
    if (Reports::SpellInfo* spell = FindSpell(*attacker, spellId)) {
        FillSpellTarget(*spell, target->PlayerSlot, heal, fullDamage, partDamage);
    }
}

void PlayersInfoLogger::FillSpellTarget(Reports::SpellInfo& spell, std::int32_t targetSlot, std::int32_t heal,
                                        std::int32_t fullDamage, std::int32_t partDamage) {
    for (Reports::TargetInfo& hit : spell.SpellTargets) {
        if (hit.PlayerSlot == targetSlot) {
            ++hit.HitCount;
            hit.MaxTrueDamage += partDamage;
            hit.MaxFullDamage += fullDamage;
            hit.MaxHeal += heal;
            return;
        }
    }
    // The values go in by member order, so partDamage (true) stands before fullDamage. Hits on one
    // slot of 100 full and 80 part, then 50 and 50, end as HitCount 2, MaxTrueDamage 130 and
    // MaxFullDamage 150. A heal counts as a hit too.
    spell.SpellTargets.push_back({targetSlot, 1, partDamage, fullDamage, heal});
}

void PlayersInfoLogger::CheckActivity() {
    const GameSession* session = GameSession::Instance();
    if (!session || session->State.Get() != GameSessionState::InProgress) {
        return;
    }
    const auto active = static_cast<std::int32_t>(Telemetry::ElapsedMatchSeconds(*session));
    for (SessionAvatar* avatar : const_cast<GameSession*>(session)->SessionPlayers().AllPlayers()) {
        const Player* player = avatar ? avatar->AsPlayer() : nullptr;
        if (!player || player->IsBot() || !player->IsAlive() || !player->IsConnected()) {
            continue;
        }
        if (Reports::PlayerInfo* row = RowOf(player->AsNetId())) {
            // Holds the last moment the player was seen alive and connected, not a sum. One who
            // drops out at 95 seconds and returns at 120 keeps about 95 meanwhile and then jumps
            // to 120. Bots stay at 0.
            row->ActiveTime = active;
        }
    }
}

// Assigns and never adds, so it can run any number of times; the event counts such as kills and
// mana spent are left alone.
void PlayersInfoLogger::CollectLastData(const Player& player) {
    Reports::PlayerInfo* row = RowOf(player.AsNetId());
    if (!row) {
        return;
    }
    row->UserId = player.UserId();
    row->NickName = player.Nickname();
    row->UserLevel = player.Level();
    row->SoloRating = player.SoloRating;
    row->GroupRating = player.GroupRating;
    row->AIRating = player.BotRating.Get();
    row->Cosmetics = {std::to_string(player.AvatarId.Get()), player.SkinId.Get(), player.WeaponId.Get()};
    row->Place = player.Place.Get();
    row->RatingChange = player.RatingDelta.Get();
    if (const Movement* movement = Telemetry::MovementOf(player)) {
        row->MaxMoveSpeed = movement->MaxMatchSpeed();
    }
    if (const DamageAgent* agent = Telemetry::AgentOf(player)) {
        row->HealthPackCount = agent->HealthPackTakenCount();
    }
    if (const ManaBehaviour* mana = Telemetry::ManaOf(player)) {
        row->ManasphereCount = mana->ManasphereTakenCount();
    }
    // A dead player keeps the time OnPlayerDied wrote; for a living one the life lasts until now.
    if (player.IsAlive()) {
        if (const MatchInfoLogger* logger = MatchInfoLogger::Instance()) {
            row->LifeTime = logger->GetMatchTimer();
        }
    }
}

// Reading refreshes the rows first, so the result depends on when it is called. Without a session,
// or for a player no longer in it, the rows keep what they last held. The reference is to the live
// vector, not a snapshot.
const std::vector<Reports::PlayerInfo>& PlayersInfoLogger::GetPlayerInfoReport() {
    if (GameSession* session = GameSession::Instance()) {
        for (SessionAvatar* avatar : session->SessionPlayers().AllPlayers()) {
            if (const Player* player = avatar ? avatar->AsPlayer() : nullptr) {
                CollectLastData(*player);
            }
        }
    }
    return _playersInfoReport;
}

void PlayersInfoLogger::OnGameFinishedOnServer() {
    if (GameSession* session = _session.Get(); session && _sessionBound) {
        session->OnGameFinishedOnServer -= {this, &PlayersInfoLogger::OnGameFinishedOnServer};
        // Tells OnDestroy that the session is already unbound. Rune captures stop counting here as
        // well, while the avatars' handlers stay on until OnDestroy.
        _sessionBound = false;
    }
    RuneSystem::OnRuneCaptured() -= {this, &PlayersInfoLogger::RuneCaptured};
}

} // namespace VT::Gameplay::Model
