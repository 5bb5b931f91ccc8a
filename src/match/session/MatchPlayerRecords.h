#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace VT {

class Player;

// The server's account of how each avatar fought and left its match, beyond its score: the assists, whether it was
// still connected when it died, how long it lived, how often its connection went and who died last. The match's
// report reads it.
class MatchPlayerRecords {
public:
    // The share of a victim's full health an attacker's damage must reach to count as an assist.
    static constexpr float AssistShare = 0.2F;

    // How a player left the match, as the report carries it.
    enum LeftStatus : std::int32_t {
        Abandoned = 1,
        DisconnectedOnDying = 2,
        NoPlace = 3,
        LastDied = 4,
        PlacedAndGone = 5,
        PlacedAndStayed = 6,
    };

    // Makes the avatar's record with room for damage to that many others, so that the fight allocates nothing.
    void Add(std::uint32_t netId, std::size_t others);
    // Damage from the attacker that reached the target's health; the closing zone's never counts.
    void Damage(std::uint32_t attackerId, std::uint32_t targetId, std::int32_t dealt);
    // A kill or knock-down: every other avatar whose damage to the target reached the share gets an assist.
    void Credit(std::uint32_t attackerId, std::uint32_t targetId, std::int32_t targetFullHealth);
    // A death: whether the avatar still had its connection, and the match seconds it was alive.
    void Died(std::uint32_t targetId, bool connected, float lifetime);
    void Disconnected(std::uint32_t netId);

    std::int32_t AssistsOf(std::uint32_t netId) const;
    std::int32_t DisconnectsOf(std::uint32_t netId) const;
    // Gone when it died, and alive for some time of the match (it played no active time of its own).
    bool AbandonedOf(std::uint32_t netId) const;
    // The avatar's place (0 the winner), whether it is marked abandoned and whether a controller with its user id
    // is still on the server.
    std::int32_t LeftStatusOf(std::uint32_t netId, std::int32_t place, bool markedAbandoned,
                              bool controllerStays) const;

private:
    struct Record {
        std::uint32_t NetId = 0;
        // Per target net id, the damage that reached its health.
        std::vector<std::pair<std::uint32_t, std::int32_t>> DamageTo;
        std::int32_t Assists = 0;
        std::int32_t Disconnects = 0;
        bool ConnectedOnDying = true;
        float Lifetime = 0;
    };
    Record& Of(std::uint32_t netId);
    const Record* Find(std::uint32_t netId) const;

    std::vector<Record> _records;
    std::uint32_t _lastDied = 0;
};

} // namespace VT
