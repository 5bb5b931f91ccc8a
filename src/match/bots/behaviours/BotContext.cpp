#include "match/bots/behaviours/BotContext.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "match/arena/Movement.h"
#include "match/bots/behaviours/BotAggression.h"
#include "match/bots/behaviours/BotManaRegeneration.h"
#include "match/bots/behaviours/BotMovement.h"
#include "match/bots/behaviours/BotRating.h"
#include "match/bots/behaviours/Memory.h"
#include "match/bots/decisions/BotAttacking.h"
#include "match/bots/decisions/BotSpellSelection.h"
#include "match/bots/decisions/BotTargetSelection.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"
#include "match/session/damage/DamageAgent.h"

namespace VT {

VT_DESCRIBE(BotContext) {}

void BotContext::Awake() {
    FindReferences();
}

void BotContext::FindReferences() {
    if (_found) {
        return;
    }
    _found = true;
    // Avatar parts: on the AI object or a parent (the avatar); the bot's own behaviours: on the AI object.
    AbilitiesBehaviour = GetComponentInParent<Gameplay::Model::AbilitiesBehaviour>(true);
    BotAggression = GetComponent<VT::BotAggression>();
    BotAttacking = GetComponent<VT::BotAttacking>();
    BotMovement = GetComponent<VT::BotMovement>();
    DamageAgent = GetComponentInParent<Gameplay::Model::DamageAgent>(true);
    MeleeBehaviourModel = GetComponentInParent<Gameplay::Model::MeleeBehaviourModel>(true);
    Memory = GetComponent<VT::Memory>();
    ModifiersBehaviour = GetComponentInParent<Gameplay::Model::ModifiersBehaviour>(true);
    Movement = GetComponentInParent<VT::Movement>(true);
    Player = GetComponentInParent<VT::Player>(true);
    SpellSelection = GetComponent<BotSpellSelection>();
    TargetSelection = GetComponent<BotTargetSelection>();
    ManaRegeneration = GetComponent<BotManaRegeneration>();
    Rating = GetComponent<VT::BotRating>();
    if (Gameplay::Model::DamageAgent* agent = DamageAgent.Get()) {
        agent->OnDied.Subscribe({this, &BotContext::OnDied});
        agent->OnInitialized.Subscribe({this, &BotContext::OnInitialized});
        _subscribed = true;
    }
}

namespace {

// Every avatar carries the mind, a human's too; it thinks only for a bot, on the server.
bool ThinksHere(const VT::Player* player) {
    return player && player->isServer() && player->AiController && player->AiController->IsBot.Get();
}

} // namespace

void BotContext::Start() {
    // A copy of the bot on a client never thinks, nor does a human's avatar: the local tutorial never switches
    // a human's mind off at the match's start, and it would swing the player's melee on its own.
    if (!ThinksHere(Player.Get())) {
        SetActive(false);
    }
}

void BotContext::OnDestroy() {
    if (!_subscribed) {
        return;
    }
    if (Gameplay::Model::DamageAgent* agent = DamageAgent.Get()) {
        agent->OnDied.Unsubscribe({this, &BotContext::OnDied});
        agent->OnInitialized.Unsubscribe({this, &BotContext::OnInitialized});
    }
}

void BotContext::OnDied(const Gameplay::Model::DeathData& /*data*/) {
    SetActive(false);
}

void BotContext::OnInitialized(std::uint32_t /*netId*/) {
    if (ThinksHere(Player.Get())) {
        SetActive(true);
    }
}

void BotContext::SetActive(bool value) {
    gameObject().SetActive(value);
}

Engine::IAIContext* BotContextProvider::GetContext(const Engine::Uuid& /*graphId*/) {
    return _botContext.Get();
}

void BotContextProvider::Start() {
    _botContext = GetComponent<BotContext>();
}

} // namespace VT
