#include "testing/match/bots/BotMatchTuning.h"

#include "data/records/ArenaRecords.h"
#include "data/records/BotRecords.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "match/bots/behaviours/BotAggression.h"
#include "match/bots/behaviours/BotMovement.h"
#include "match/bots/behaviours/BotsDataHolder.h"
#include "match/bots/decisions/BotAttacking.h"
#include "match/bots/decisions/BotTargetSelection.h"

#include <string>
#include <vector>

namespace VT::BotMatchTest {

namespace {
template <class T> std::shared_ptr<T> Tuning(const char* name) {
    return Engine::Resources::Load<T>(std::string(BotsDataHolder::TuningFolder) + "/" + name);
}
} // namespace

void ApplyTuning(Engine::GameObject& mind) {
    namespace AI = DataContainers::AI;
    if (auto* attacking = mind.GetComponent<BotAttacking>()) {
        attacking->_data = Tuning<AI::BotAttackingData>("BotAttackingData");
    }
    if (auto* aggression = mind.GetComponent<BotAggression>()) {
        aggression->BotAggressionData = Tuning<AI::BotAggressionData>("BotAggressionData");
    }
    if (auto* movement = mind.GetComponent<BotMovement>()) {
        movement->BotMovementData = Tuning<AI::BotMovementData>("BotMovementData");
    }
    if (auto* targets = mind.GetComponent<BotTargetSelection>()) {
        targets->SetData(Tuning<AI::BotTargetSelectionData>("BotTargetSelectionData"));
    }
}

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
