#pragma once

// The bots' tuning records of the build's resources set on one bot mind. Kept out of the harness's unit,
// which holds the match session (whose mode enumeration clashes with the game data's mode numbers).

#include <memory>

namespace Engine {
class GameObject;
}
namespace VT::DataContainers {
class RingHexSystemData;
}

namespace VT::BotMatchTest {

// The attacking, aggression, movement and target-selection tuning of the build, on the mind's behaviours.
void ApplyTuning(Engine::GameObject& mind);
// The free-for-all ring stages of the build; with `stageSeconds` above 0, every stage falls after that many
// seconds, sinks in a fifth of that and the zone closes to the arena's smallest circle (a zone
// that closes within a short fight).
std::shared_ptr<DataContainers::RingHexSystemData> RingData(float stageSeconds);
// Loads the bots' tuning into a new data holder in this world.
void AddBotsDataHolder();

} // namespace VT::BotMatchTest
