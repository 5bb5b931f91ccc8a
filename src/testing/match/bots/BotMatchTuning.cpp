#include "testing/match/bots/BotMatchTuning.h"

#include "data/records/ArenaRecords.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "match/bots/behaviours/BotsDataHolder.h"

#include <string>
#include <vector>

namespace VT::BotMatchTest {

std::shared_ptr<DataContainers::RingHexSystemData> RingData(float stageSeconds) {
    auto built =
        Engine::Resources::Load<DataContainers::RingHexSystemData>("DataContainers/Server/Arena/RingHex/RingHexFFA");
    if (!built || stageSeconds <= 0.0F) {
        return built;
    }
    auto quick = std::make_shared<DataContainers::RingHexSystemData>(*built);
    // A stage falls after stageSeconds and takes a fifth of that to sink.
    if (quick->GroundFallTime) {
        for (float& seconds : *quick->GroundFallTime) {
            seconds = stageSeconds;
        }
    }
    // And the zone closes all the way, to the arena's smallest circle.
    quick->StageProgress = std::vector<float>{0.0F, 0.75F, 1.5F, 2.25F, 3.0F};
    if (quick->TimesChangeState) {
        for (float& seconds : *quick->TimesChangeState) {
            seconds = stageSeconds / 5.0F;
        }
    }
    return quick;
}

void AddBotsDataHolder() {
    Engine::GameObject::Create("BotsData").AddComponent<BotsDataHolder>()->LoadTuning();
}

} // namespace VT::BotMatchTest
