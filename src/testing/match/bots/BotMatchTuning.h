#pragma once

// The build's ring stages and bot tuning records as the bot match harness uses them.

#include <memory>

namespace Engine {
class GameObject;
}
namespace VT::DataContainers {
class RingHexSystemData;
}

namespace VT::BotMatchTest {

// The free-for-all ring stages of the build; with `stageSeconds` above 0, every stage falls after that many
// seconds, sinks in a fifth of that and the zone closes to the arena's smallest circle (a zone
// that closes within a short fight).
std::shared_ptr<DataContainers::RingHexSystemData> RingData(float stageSeconds);
// Loads the bots' tuning into a new data holder in this world.
void AddBotsDataHolder();

} // namespace VT::BotMatchTest
