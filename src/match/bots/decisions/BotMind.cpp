/*
 * Builds a bot's decision-making object and attaches it to an avatar. Assemble creates a child
 * object, adds the behaviours, gives them their tuning, and adds the context last so that it finds
 * them; the caller supplies the decision graphs, for which BuiltInGraphs offers a copy cached per
 * world. AddAvatarParts is separate because its components belong on the avatar itself, not on the
 * child.
 */
#include "match/bots/decisions/BotMind.h"

#include "data/records/BotRecords.h"
#include "engine/ai/AIGraph.h"
#include "engine/ai/UtilityAIComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/perworld/PerWorld.h"
#include "engine/resources/Resources.h"
#include "match/arena/LevelConfigurator.h"
#include "match/bots/behaviours/BotAggression.h"
#include "match/bots/behaviours/BotContext.h"
#include "match/bots/behaviours/BotManaRegeneration.h"
#include "match/bots/behaviours/BotMovement.h"
#include "match/bots/behaviours/BotPrediction.h"
#include "match/bots/behaviours/BotRating.h"
#include "match/bots/behaviours/BotRotation.h"
#include "match/bots/behaviours/BotsDataHolder.h"
#include "match/bots/behaviours/Memory.h"
#include "match/bots/decisions/BotAttacking.h"
#include "match/bots/decisions/BotCommunication.h"
#include "match/bots/decisions/BotGraphs.h"
#include "match/bots/decisions/BotSpellSelection.h"
#include "match/bots/decisions/BotTargetSelection.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"
#include "match/spells/AbilitySelector.h"

#include <optional>
#include <string>

namespace VT::BotMind {

namespace {

// The asset name is relative to the bots' tuning folder, and the type T must match the record
// stored under that name.
template <class T> std::shared_ptr<T> Tuning(const char* name) {
    return Engine::Resources::Load<T>(std::string(BotsDataHolder::TuningFolder) + "/" + name);
}

// The optional tells "not loaded yet" apart from a finished load, so the files are read at most
// once per world.
Engine::PerWorld<std::optional<std::shared_ptr<const Engine::AIGraphLibrary>>> graphsOfWorld;

} // namespace

void AddAvatarParts(Engine::GameObject& avatar) {
    avatar.AddComponent<Gameplay::Model::AbilitySelector>();
    avatar.AddComponent<Gameplay::Model::MeleeBehaviourModel>();
    avatar.AddComponent<BotPredictionTarget>();
}

Engine::GameObject& Assemble(Engine::GameObject& avatar, const std::shared_ptr<const Engine::AIGraphLibrary>& graphs) {
    Engine::GameObject& mind = Engine::GameObject::Create("AI");
    // Being a child of the avatar lets behaviours reach the avatar's components through their
    // parents, as BotCommunication does to find its player.
    mind.transform().SetParent(&avatar.transform(), false);
    mind.AddComponent<Engine::UtilityAIComponent>()->SetGraphs(graphs);
    mind.AddComponent<BotContextProvider>();
    mind.AddComponent<BotMovement>()->_wallsMask = LevelConfigurator::WALL_MASK;
    mind.AddComponent<BotRotation>();
    mind.AddComponent<Memory>()->TargetInSightMask = LevelConfigurator::WALL_MASK;
    mind.AddComponent<BotTargetSelection>();
    mind.AddComponent<BotAttacking>()->_blockingMask = LevelConfigurator::WALL_MASK;
    mind.AddComponent<BotSpellSelection>();
    mind.AddComponent<BotSunRayController>();
    mind.AddComponent<BotAggression>();
    mind.AddComponent<BotRating>();
    mind.AddComponent<BotManaRegeneration>();
    mind.AddComponent<BotMeleeBehaviour>();
    mind.AddComponent<BotCommunication>();
    // Has to follow the additions above: ApplyTuning looks the behaviours up on the object and
    // silently skips those it does not find.
    ApplyTuning(mind);
    // Last: it finds the behaviours beside it when it wakes.
    mind.AddComponent<BotContext>();
    // An avatar without a player or an AI controller still gets a complete mind; just this link
    // back to it is left out.
    if (auto* player = avatar.GetComponent<Player>(); player && player->AiController) {
        player->AiController->DecisionMaker = &mind;
    }
    return mind;
}

// Loads on the first call in a world and reuses the result afterwards, even if some graph files
// failed. The reference points into the world's own slot, so copy the pointer if it must be kept
// longer than the world.
const std::shared_ptr<const Engine::AIGraphLibrary>& BuiltInGraphs() {
    std::optional<std::shared_ptr<const Engine::AIGraphLibrary>>& graphs = graphsOfWorld.Get();
    if (!graphs) {
        graphs = BotGraphs::Load().Graphs;
    }
    return *graphs;
}

// Each behaviour is optional, so this also works on an object holding only some of them. Calling
// it again replaces the data set before. For the chat, a null Settings is valid and selects its
// built-in defaults.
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
    if (auto* chat = mind.GetComponent<BotCommunication>()) {
        chat->Settings = Tuning<AI::BotCommunicationSettings>("BotCommunicationSettings");
    }
}

} // namespace VT::BotMind
