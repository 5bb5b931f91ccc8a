#pragma once

// A match's networked state as one peer's network layer holds it, to hold each client's copies to the server's
// once the match has ended and its last changes are through.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace VT::SceneMatchTest {

struct ObjectState {
    std::string Name;
    // Each networked behaviour's state, by its place on the object, and its kind.
    std::vector<std::vector<std::uint8_t>> Behaviours;
    std::vector<std::string> Kinds;
    // By place, a second state a client's copy may hold instead of the server's (empty: none).
    std::vector<std::vector<std::uint8_t>> Alternatives;
};
using NetworkedStates = std::map<std::uint32_t, ObjectState>;

// On the server: the net ids of the closing zones that stand mid-move (a match that ends freezes them there).
std::set<std::uint32_t> ZonesInMotion();
// Every networked behaviour's state, by net id, of the objects the current world's network layer holds (its
// server's or its client's). A zone the server holds mid-move (zonesInMotion, read on the server) is taken as
// its stage, its arrival and the server's stage clock: each client runs the zone on its own clock until it sees
// the match end, setting the settled height from its own steps, and one whose run arrived first may hold the
// zone arrived with the clock reset.
NetworkedStates NetworkedState(const std::set<std::uint32_t>& zonesInMotion);
// On the server at a match's end: its clock, the passive regeneration and the health packs' countdown stop, so
// that its state stands still and the clients can catch up with it.
void HoldServerStill();
// How the client's copies differ from the server's state, a line each: an object it lacks or holds beyond the
// server's, a behaviour whose state differs. None once it holds the server's state.
std::vector<std::string> Differences(const std::string& client, const NetworkedStates& server,
                                     const NetworkedStates& seen);

} // namespace VT::SceneMatchTest
