/*
 * Applies the difficulty's mana regeneration to a bot's avatar and drives its melee strikes on a
 * timer. The first part waits in a coroutine for the session, its start and a short delay, then
 * writes to the mana component. The second repeats an attack check whose targets are the session's
 * living enemies. Both reach the avatar through the BotContext on their own object and do nothing
 * without it.
 */
#include "match/bots/behaviours/BotManaRegeneration.h"

#include "data/records/BotRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/Movement.h"
#include "match/bots/behaviours/BotContext.h"
#include "match/bots/behaviours/BotSession.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/session/AttackStateModel.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"
#include "match/session/SessionPlayers.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>

namespace VT {

VT_DESCRIBE(BotManaRegeneration) {}
VT_DESCRIBE(BotMeleeBehaviour) {
    // InvokeRepeating names this method by string, so the method, this registration and that
    // string have to change together.
    VT_METHOD(MeleeAttack);
}

void BotManaRegeneration::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> BotManaRegeneration::StartUp() {
    Engine::WaitUntil sessionExists([] { return BotSession::Exists(); });
    co_await sessionExists;
    Engine::WaitUntil started([] { return BotSession::IsPastPreStart(); });
    co_await started;
    Engine::WaitForSeconds settle(StartDelay);
    co_await settle;
    _botContext = GetComponent<BotContext>();
    SetManaRegeration();
}

void BotManaRegeneration::SetManaRegeration() {
    BotContext* context = _botContext.Get();
    Player* player = context ? context->Player.Get() : nullptr;
    PlayerAIController* controller = player ? player->AiController.Get() : nullptr;
    // A human's avatar carries the bot's mind too, so its regeneration must be left as it is.
    if (!controller || !controller->IsBot.Get()) {
        return;
    }
    auto* mana = Engine::ExactCast<ManaBehaviour>(player->ManaBehaviour.Get());
    const DataContainers::AI::BotDifficultySetting* setting = controller->GetDifficultySetting();
    if (!mana) {
        return;
    }
    const float regen = setting ? setting->ManaRegen : DataContainers::AI::BotDifficultySetting{}.ManaRegen;
    // All slots get the same value; without a difficulty setting it is the ManaRegen of a
    // default-built one.
    std::fill(mana->ManaRegenTimes().begin(), mana->ManaRegenTimes().end(), regen);
}

void BotMeleeBehaviour::Start() {
    _botContext = GetComponent<BotContext>();
    BotContext* context = _botContext.Get();
    Gameplay::Model::MeleeBehaviourModel* melee = context ? context->MeleeBehaviourModel.Get() : nullptr;
    const float period = (melee ? melee->FullReloadTime() : 0.0F) + ExtraPeriod;
    // The random part spreads out bots that start together. With a reload time of 1.0 the period
    // is 1.2, and the first strike falls between 1.2 and 2.2 seconds from now.
    InvokeRepeating("MeleeAttack", Engine::Random::Range(0.0F, 1.0F) + period, period);
}

void BotMeleeBehaviour::MeleeAttack() {
    BotContext* context = _botContext.Get();
    if (!context) {
        return;
    }
    Player* self = context->Player.Get();
    Gameplay::Model::DamageAgent* selfAgent = context->DamageAgent.Get();
    Gameplay::Model::MeleeBehaviourModel* melee = context->MeleeBehaviourModel.Get();
    Movement* movement = context->Movement.Get();
    auto* attackState = self ? self->GetComponent<Gameplay::Model::AttackStateModel>() : nullptr;
    // A missing movement or attack-state component does not prevent a strike, whereas a missing
    // player, damage agent or melee model does.
    if (!self || !selfAgent || !selfAgent->IsAlive() || !melee || !melee->CanAttack() ||
        (movement && movement->IsAiming()) || !gameObject().activeInHierarchy() ||
        (attackState && !attackState->IsMeleeControlled())) {
        return;
    }
    ISessionPlayers* players = BotSession::Players();
    if (!players) {
        return;
    }
    const Engine::Vector3 position = self->transform().position();
    for (SessionAvatar* avatar : players->AliveEnemiesOf(self)) {
        auto* enemy = Engine::ExactCast<Player>(avatar);
        if (!enemy) {
            continue;
        }
        auto* modifiers = Engine::ExactCast<Gameplay::Model::ModifiersBehaviour>(enemy->ModifiersBehaviour.Get());
        // An enemy without a modifiers component counts as visible.
        if (modifiers && !modifiers->VisibleFor(self->AsNetId())) {
            continue;
        }
        if (enemy->DamageAgent && enemy->DamageAgent->IsDuelResurrecting()) {
            continue;
        }
        // The loop goes on after a hit, so two enemies in reach mean two Attack calls in one beat.
        if (Engine::Vector3::Distance(enemy->transform().position(), position) < melee->Radius()) {
            melee->Attack();
        }
    }
}

} // namespace VT
