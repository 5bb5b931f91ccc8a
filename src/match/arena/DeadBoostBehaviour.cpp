#include "match/arena/DeadBoostBehaviour.h"

#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageParts.h"
#include "match/session/damage/TeamDeadBuffTimer.h"

namespace VT {

namespace {
// The balance read while the records lack one; made with the program, not at the fight's first hit.
const DataContainers::PlayerServerData NoBalance{};
} // namespace

void DeadBoostBehaviour::Awake() {
    _player = GetComponentInParent<VT::Player>();
    Gameplay::Model::DamageServices::Current().DeadBoostMultiplier = &DeadBoostBehaviour::MultiplierOf;
}

float DeadBoostBehaviour::MultiplierOf(std::uint32_t playerNetId) {
    VT::Player* player = VT::Player::GetPlayerByNetID(playerNetId);
    const auto* boost = player ? player->GetComponentInChildren<DeadBoostBehaviour>() : nullptr;
    return boost ? boost->GetDeadBoostMultiplier() : 1.0F;
}

float DeadBoostBehaviour::GetDeadBoostMultiplier() const {
    GameSession* session = GameSession::Instance();
    // Read in place: this runs for every hit, heal and projectile, and the record is large.
    const auto stored = RecordsRegistryData::PlayerServerData();
    const DataContainers::PlayerServerData& data = stored ? *stored : NoBalance;
    VT::Player* player = _player.Get();
    if (!session || session->LocalGameModeType.Get() != GameModeType::Team || !data.DeadBoost || !player) {
        return 1.0F;
    }
    const int index = Team::GetPlayerTeamIndex(player);
    if (index < 0 || static_cast<std::size_t>(index) >= Team::Teams().size()) {
        // Every player of a team match belongs to a team; one that does not gets no boost.
        return 1.0F;
    }
    Team* team = Team::Teams()[static_cast<std::size_t>(index)].Get();
    const auto* timer = team ? team->GetComponent<Gameplay::Model::TeamDeadBuffTimer>() : nullptr;
    if (!timer || !timer->Active()) {
        return 1.0F;
    }
    int dead = 0;
    for (std::uint32_t id : team->PlayersIds) {
        VT::Player* member = VT::Player::GetPlayerByNetID(id);
        if (member && member->DamageAgent && !member->DamageAgent->IsAlive()) {
            ++dead;
        }
    }
    if (dead == 2) {
        return data.DamageBoost2;
    }
    return dead == 1 ? data.DamageBoost : 1.0F;
}

} // namespace VT
