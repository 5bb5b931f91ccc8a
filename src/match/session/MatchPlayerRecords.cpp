/*
 * Keeps one record per net id in a plain list that is searched from the front. Writers go through
 * Of, which makes a missing record; the queries go through Find, which changes nothing, so an
 * unknown id has no assists, no disconnects and is not abandoned. Damage builds the sums that
 * Credit later turns into assists, so it must be recorded before the kill is credited.
 */
#include "match/session/MatchPlayerRecords.h"

#include <algorithm>
#include <cmath>

namespace VT {

// The reference holds only until another record is added, since growing the list may move its
// elements.
MatchPlayerRecords::Record& MatchPlayerRecords::Of(std::uint32_t netId) {
    for (Record& record : _records) {
        if (record.NetId == netId) {
            return record;
        }
    }
    Record& added = _records.emplace_back();
    added.NetId = netId;
    return added;
}

const MatchPlayerRecords::Record* MatchPlayerRecords::Find(std::uint32_t netId) const {
    const auto found =
        std::find_if(_records.begin(), _records.end(), [netId](const Record& record) { return record.NetId == netId; });
    return found == _records.end() ? nullptr : &*found;
}

void MatchPlayerRecords::Add(std::uint32_t netId, std::size_t others) {
    Of(netId).DamageTo.reserve(others);
}

void MatchPlayerRecords::Damage(std::uint32_t attackerId, std::uint32_t targetId, std::int32_t dealt) {
    if (attackerId == 0 || attackerId == targetId || dealt <= 0) {
        return;
    }
    auto& damage = Of(attackerId).DamageTo;
    const auto entry =
        std::find_if(damage.begin(), damage.end(), [targetId](const auto& e) { return e.first == targetId; });
    if (entry == damage.end()) {
        damage.emplace_back(targetId, dealt);
    } else {
        entry->second += dealt;
    }
}

void MatchPlayerRecords::Credit(std::uint32_t attackerId, std::uint32_t targetId, std::int32_t targetFullHealth) {
    // Also keeps the division below from a zero or negative health.
    if (attackerId == targetId || targetFullHealth <= 0) {
        return;
    }
    for (Record& record : _records) {
        if (record.NetId == attackerId || record.NetId == targetId) {
            continue;
        }
        for (const auto& [target, dealt] : record.DamageTo) {
            // At full health 1000, hits of 150 and 50 sum to 200, a share of 0.2, and earn an
            // assist; 199 does not.
            if (target == targetId && static_cast<float>(dealt) / static_cast<float>(targetFullHealth) >= AssistShare) {
                ++record.Assists;
            }
        }
    }
}

void MatchPlayerRecords::Died(std::uint32_t targetId, bool connected, float lifetime) {
    Record& record = Of(targetId);
    record.ConnectedOnDying = connected;
    record.Lifetime = lifetime;
    _lastDied = targetId;
}

void MatchPlayerRecords::Disconnected(std::uint32_t netId) {
    ++Of(netId).Disconnects;
}

std::int32_t MatchPlayerRecords::AssistsOf(std::uint32_t netId) const {
    const Record* record = Find(netId);
    return record ? record->Assists : 0;
}

std::int32_t MatchPlayerRecords::DisconnectsOf(std::uint32_t netId) const {
    const Record* record = Find(netId);
    return record ? record->Disconnects : 0;
}

bool MatchPlayerRecords::AbandonedOf(std::uint32_t netId) const {
    const Record* record = Find(netId);
    constexpr float ActiveTime = 0;
    // An avatar with no recorded death keeps ConnectedOnDying true and is never abandoned. For one
    // that died disconnected, a lifetime of 5 counts and one of 0.8 does not.
    return record && !record->ConnectedOnDying && std::fabs(record->Lifetime - ActiveTime) > 1.0F;
}

// The first matching case wins: a marked player is Abandoned whatever else holds, and place 0
// gives NoPlace before the last death is looked at. The last to die gets LastDied only while the
// controller stays, else PlacedAndGone.
std::int32_t MatchPlayerRecords::LeftStatusOf(std::uint32_t netId, std::int32_t place, bool markedAbandoned,
                                              bool controllerStays) const {
    const Record* record = Find(netId);
    if (markedAbandoned) {
        return Abandoned;
    }
    if (record && !record->ConnectedOnDying) {
        return DisconnectedOnDying;
    }
    if (place == 0) {
        return NoPlace;
    }
    if (netId == _lastDied && controllerStays) {
        return LastDied;
    }
    return controllerStays ? PlacedAndStayed : PlacedAndGone;
}

} // namespace VT
