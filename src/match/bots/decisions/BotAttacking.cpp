/*
 * Runs a bot's attack as one coroutine that FixedUpdate starts and supports. Once target, card and
 * mana allow it, StartAttack holds the aim for a delay, calls Attack and then waits until
 * TurnOffIsAttacking clears _isAttacking, which paces the next attack. Meanwhile FixedUpdate moves
 * _focus towards _focusPosition and turns the avatar to face it. Attack repeats the target and
 * card checks, since either may have changed during the delay, then settles the final point by
 * prediction, clamping and path tests. OnDisable undoes an attack that is cut short.
 */
#include "match/bots/decisions/BotAttacking.h"

#include "data/records/BotRecords.h"
#include "data/records/CardServerData.h"
#include "data/records/ModifierServerData.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/SpellDataModules.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/Movement.h"
#include "match/arena/objectives/ObjectiveCrystals.h"
#include "match/bots/behaviours/BotContext.h"
#include "match/bots/behaviours/BotPrediction.h"
#include "match/bots/behaviours/BotRating.h"
#include "match/bots/behaviours/Memory.h"
#include "match/bots/decisions/BotSpellSelection.h"
#include "match/bots/decisions/BotTargetSelection.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilityModel.h"
#include "match/spells/AbilitySelector.h"

#include <algorithm>
#include <limits>

namespace VT {

using CardData = DataContainers::WeaponCardServerData;
using Behavior = CardData::BehaviorList;
namespace AI = DataContainers::AI;

VT_DESCRIBE(BotAttacking) {
    // StartFocus, FinishFocus and OnDisable refer to this method by the string "UpdateFocus", so a
    // rename has to change all of them together.
    VT_METHOD(UpdateFocus);
}

namespace {

// Ids are compared as strings. MegaburstCard and StompCard are matched against the crystal super
// ability, the others against the card chosen from the hand.
constexpr const char* DashCard = "200010";
constexpr const char* HealCard = "200017";
constexpr const char* TrapCard = "200038";
constexpr const char* BurstCard = "200026";
constexpr const char* SwapCard = "200039";
constexpr const char* MegaburstCard = "200046";
constexpr const char* StompCard = "200047";
constexpr const char* BlockProjectilesTag = "BlockProjectiles";

// Walks from context to player to controller and falls back at the first gap. The defaults are
// static so that the returned reference stays valid after the call.
const AI::BotDifficultySetting& DifficultyOf(const BotContext* context) {
    static const AI::BotDifficultySetting defaults;
    const Player* player = context ? context->Player.Get() : nullptr;
    const PlayerAIController* controller = player ? player->AiController.Get() : nullptr;
    const AI::BotDifficultySetting* setting = controller ? controller->GetDifficultySetting() : nullptr;
    return setting ? *setting : defaults;
}

// False when the card has no modifier module or the module holds no modifier. Attack uses the
// answer to redirect the cast to an ally.
bool HasPositiveModifier(const CardData& card) {
    const auto* module = card.GetDataModule<DataContainers::ModifierDataModule>();
    return module && module->Modifier() && module->Modifier()->IsPositive;
}

// How far an area card of projectile type reaches: its flight and its shrapnel.
float ProjectileAreaReach(const CardData& card) {
    // A flight of 6 with shrapnel reaching 2 gives 8; without a shrapnel module the flight alone
    // counts.
    const auto* shrapnel = card.GetDataModule<DataContainers::ShrapnelDataModule>();
    return card.MaxDistance() + (shrapnel ? shrapnel->MaxDistance() : 0.0F);
}

bool IsProjectileArea(const CardData& card) {
    return card.Behavior() == Behavior::AoE && card.Type() == DataContainers::CardType::Projectile;
}

} // namespace

// The static defaults let callers read radii and delays without checking whether _data was set.
const AI::BotAttackingData& BotAttacking::Data() const {
    static const AI::BotAttackingData defaults;
    return _data ? *_data : defaults;
}

float BotAttacking::CastRadius() const {
    return Data().DefaultCastRadius;
}

void BotAttacking::Start() {
    _botContext = GetComponent<BotContext>();
    // Room for what one cast's path crosses (walls, pillars, units), kept across the bot's checks.
    constexpr std::size_t KeptCastHits = 16;
    _castHits.reserve(KeptCastHits);
}

// Prefers the player's avatar, because the bot component's own transform is only the fallback when
// no player is linked.
Engine::Vector3 BotAttacking::SelfPosition() const {
    const BotContext* context = _botContext.Get();
    const Player* player = context ? context->Player.Get() : nullptr;
    return player ? player->transform().position() : transform().position();
}

Engine::GameObject* BotAttacking::TargetObject() const {
    const BotContext* context = _botContext.Get();
    const BotTargetSelection* selection = context ? context->TargetSelection.Get() : nullptr;
    return selection ? selection->Target.Get() : nullptr;
}

// Reports 0 when the mana component is missing or is not exactly a ManaBehaviour, so only a card
// that costs nothing would then pass the mana tests.
std::int32_t BotAttacking::CurrentMana() const {
    const BotContext* context = _botContext.Get();
    const Player* player = context ? context->Player.Get() : nullptr;
    const auto* mana = player ? Engine::ExactCast<const ManaBehaviour>(player->ManaBehaviour.Get()) : nullptr;
    return mana ? mana->CurrentMana() : 0;
}

std::string BotAttacking::CurrentCardId() const {
    const BotContext* context = _botContext.Get();
    const BotSpellSelection* selection = context ? context->SpellSelection.Get() : nullptr;
    return selection ? selection->CardId : std::string();
}

void BotAttacking::Cancel(const std::string& cardId) {
    BotContext* context = _botContext.Get();
    Gameplay::Model::AbilitiesBehaviour* hand = context ? context->AbilitiesBehaviour.Get() : nullptr;
    // Only the server shows a bot's aim (a hand torn down with the match is no longer one).
    if (hand && hand->isServer()) {
        hand->AimCancel(cardId);
    }
}

void BotAttacking::FixedUpdate() {
    BotContext* context = _botContext.Get();
    if (!context) {
        return;
    }
    // Returning here also pauses the aim glide and the turning below, while a StartAttack already
    // under way keeps counting down. Attack meets the same modifier test again through CanCast.
    if (const auto* modifiers = context->ModifiersBehaviour.Get(); modifiers && !modifiers->CanCast()) {
        return;
    }
    Engine::GameObject* target = TargetObject();
    const Engine::Vector3 position = SelfPosition();
    const Memory* memory = context->Memory.Get();
    const BotSpellSelection* selection = context->SpellSelection.Get();
    // The default cast radius gates the start of every attack, even for a card whose own reach is
    // longer. Both flags are tested because _isAttacking can outlast the coroutine that set it.
    if (!_attackRoutine.IsRunning() && !_isAttacking && memory && memory->HasTargetInSight() && target &&
        Engine::Vector3::Distance(position, target->transform().position()) < CastRadius() && selection &&
        selection->Card && CurrentMana() >= selection->Card->ManaCost()) {
        _attackRoutine = StartCoroutine(StartAttack());
    }
    if (_attackRoutine.IsRunning()) {
        // Each step covers a share of the remaining gap, so the aim slows as it closes in. With a
        // step of 0.02 s and a speed of 3, the share is 0.06: a gap of 10 shrinks to 9.4, then to
        // about 8.84.
        _focus = Engine::Vector3::Lerp(_focus, _focusPosition, Engine::Time::deltaTime() * _focusSpeed);
    }
    if (target && _isAttacking) {
        const Engine::Vector3 look = (_focus - position).normalized();
        // A zero vector has no direction to look along, so the avatar keeps its rotation when the
        // aim point lies on the bot itself.
        if (Movement* movement = context->Movement.Get(); movement && look.sqrMagnitude() > 0.0F) {
            const Engine::Quaternion rotation = Engine::Quaternion::LookRotation(look);
            movement->AttackRotation = rotation;
            movement->MovingRotation = rotation;
        }
    }
}

// The steps run in a fixed order: show the aim, wait, release the focus, cast, settle, then wait
// for the attack flag to clear. FixedUpdate starts no second attack while this is running.
Engine::Task<> BotAttacking::StartAttack() {
    // A turn-off still pending from an earlier attack would otherwise clear _isAttacking in the
    // middle of this aim.
    StopCoroutine(_turnOffIsAttackingRoutine);
    BotContext* context = _botContext.Get();
    _isAttacking = true;
    if (Movement* movement = context->Movement.Get()) {
        movement->SetIsAiming(true);
    }
    BotSpellSelection* selection = context->SpellSelection.Get();
    // The hand index and card id are taken before the delay, whereas Attack reads the current card
    // again afterwards. They agree only while the selection stays put, which is why StartFocus
    // sets LockSelection for the length of the aim.
    _abilityIndex = selection ? selection->NextSpell : 0;
    const std::string cardId = CurrentCardId();
    if (Gameplay::Model::AbilitiesBehaviour* hand = context->AbilitiesBehaviour.Get()) {
        hand->AimAbility(cardId, true);
    }
    const AI::BotDifficultySetting& difficulty = DifficultyOf(context);
    const auto balance = RecordsRegistryData::PlayerServerData();
    const float reload = balance ? balance->TimeToReload : DataContainers::PlayerServerData{}.TimeToReload;
    // The reload time is a lower bound on the random delay. With a reload of 1 s, a draw of 0.6 s
    // still waits 1 s, while a draw of 1.4 s waits 1.4 s.
    const float delay = std::max(reload, Engine::Random::Range(difficulty.MinCastDelay, difficulty.MaxCastDelay));
    StartFocus();
    Engine::WaitForSeconds aim(delay);
    co_await aim;
    // Unlocks the selection right before Attack. Nothing is awaited between the two, so the
    // coroutine does not give way before the cast reads the card.
    FinishFocus();
    if (Movement* movement = context->Movement.Get()) {
        movement->SetIsAiming(false);
    }
    const bool ok = Attack(_abilityIndex);
    if (Gameplay::Model::AbilitiesBehaviour* hand = context->AbilitiesBehaviour.Get()) {
        if (ok) {
            // A successful cast ends the aim normally, a refused one cancels it. The id saved
            // before the delay is used, so the aim that was shown is the one taken down.
            hand->AimAbility(cardId, false);
        } else {
            hand->AimCancel(cardId);
        }
    }
    Engine::WaitForSeconds settle(Engine::Random::Range(difficulty.MinCastDelay, difficulty.MaxCastDelay));
    co_await settle;
    // Attack always starts TurnOffIsAttacking before it can return, so this wait has something to
    // end it.
    Engine::WaitUntil cleared([this] { return !_isAttacking; });
    co_await cleared;
    // Reset last: from here on FixedUpdate may start the next attack.
    _attackRoutine = {};
}

// Ends the attack in two stages: a pause that grows with the rating gap, then a wait for the hand
// to finish casting. Only after both does _isAttacking drop and StartAttack move on.
Engine::Task<> BotAttacking::TurnOffIsAttacking() {
    const BotContext* context = _botContext.Get();
    const BotRating* rating = context ? context->Rating.Get() : nullptr;
    // With a parameter of 0.01 and a gap of 200, x is 2 and the pause falls between 1 and 2 s.
    // Without a rating x is 0 and there is no added pause.
    const float x = Data().AttackingDelayParam * static_cast<float>(rating ? rating->DeltaByMax() : 0);
    Engine::WaitForSeconds pause(Engine::Random::Range(0.5F * x, x));
    co_await pause;
    // Counted from the end of the pause, not from the cast. If IsCasting never drops, the bot
    // still gets free after CastEndWaitLimit seconds.
    const float giveUp = Engine::Time::time() + CastEndWaitLimit;
    Engine::WaitUntil castEnded([this, giveUp] {
        const BotContext* self = _botContext.Get();
        const auto* hand = self ? self->AbilitiesBehaviour.Get() : nullptr;
        return !hand || !hand->IsCasting.Get() || Engine::Time::time() >= giveUp;
    });
    co_await castEnded;
    _isAttacking = false;
}

void BotAttacking::IsCastingMultipleProjectiles(bool value) {
    _isCastingMultipleProjectiles = value;
    if (value) {
        StopCoroutine(_multipleProjectilesRoutine);
        _multipleProjectilesRoutine = StartCoroutine(ResetMultipleProjectiles());
    }
}

Engine::Task<> BotAttacking::ResetMultipleProjectiles() {
    Engine::WaitForSeconds wait(MultipleProjectilesTime);
    co_await wait;
    _isCastingMultipleProjectiles = false;
}

void BotAttacking::StartFocus() {
    BotContext* context = _botContext.Get();
    if (BotSpellSelection* selection = context ? context->SpellSelection.Get() : nullptr) {
        selection->LockSelection = true;
    }
    if (Engine::GameObject* target = TargetObject()) {
        // Starts the glide on the target itself, so the aim does not sweep in from wherever the
        // previous attack left it.
        _focus = target->transform().position();
    }
    _focusSpeed = AimFocusSpeed;
    // Called directly because the repeating timer first fires only after a full period; with 0.5 s
    // the updates come at 0, 0.5, 1 s and so on.
    UpdateFocus();
    InvokeRepeating("UpdateFocus", FocusUpdatePeriod, FocusUpdatePeriod);
}

// Undoes StartFocus and raises the glide speed, so that the avatar turns faster towards the final
// point Attack is about to set.
void BotAttacking::FinishFocus() {
    _focusSpeed = ReleasedFocusSpeed;
    BotContext* context = _botContext.Get();
    if (BotSpellSelection* selection = context ? context->SpellSelection.Get() : nullptr) {
        selection->LockSelection = false;
    }
    CancelInvoke("UpdateFocus");
}

// Refreshes only the goal of the glide; FixedUpdate moves the aim itself. When the target is gone
// the last goal is kept.
void BotAttacking::UpdateFocus() {
    Engine::GameObject* target = TargetObject();
    if (!target) {
        return;
    }
    BotContext* context = _botContext.Get();
    BotSpellSelection* selection = context ? context->SpellSelection.Get() : nullptr;
    const BotTargetSelection* targets = context ? context->TargetSelection.Get() : nullptr;
    // For these cards the aim shown already leads the target. For the others it follows the
    // target's present position, and prediction comes in only when Attack casts.
    if (selection && selection->Card && AimingPresentRequired(selection->CardId) && targets) {
        _focusPosition = PredictTargetPosition(targets->AttackPosition, *selection->Card);
    } else {
        _focusPosition = target->transform().position();
    }
}

// Checks the cast again after the aim delay, tries the super ability first, then picks a point and
// casts the card. Each refusal cancels the aim and returns false, and StartAttack relies on that
// result to close the aim.
bool BotAttacking::Attack(int handIndex) {
    // Started before any check, so that every early return still leads to _isAttacking being
    // cleared. Otherwise StartAttack would wait forever.
    _turnOffIsAttackingRoutine = StartCoroutine(TurnOffIsAttacking());
    BotContext* context = _botContext.Get();
    const std::string cardId = CurrentCardId();
    Gameplay::Model::DamageAgent* self = context ? context->DamageAgent.Get() : nullptr;
    const Memory* memory = context ? context->Memory.Get() : nullptr;
    Engine::GameObject* target = TargetObject();
    Gameplay::Model::AbilitiesBehaviour* hand = context ? context->AbilitiesBehaviour.Get() : nullptr;
    const auto* targetAgent = target ? target->GetComponent<Gameplay::Model::DamageAgent>() : nullptr;
    BotSpellSelection* selection = context ? context->SpellSelection.Get() : nullptr;
    const std::shared_ptr<CardData> card = selection ? selection->Card : nullptr;
    if (!self || !self->IsAlive() || !memory || !memory->HasTargetInSight() || !target || !hand ||
        (targetAgent && (!targetAgent->IsAlive() || targetAgent->IsDuelResurrecting())) || !card) {
        Cancel(cardId);
        return false;
    }
    const bool positive = HasPositiveModifier(*card);
    // A card with a positive modifier goes on even if CanCast refuses, since CanCast measures
    // range to the enemy while such a card may go to an ally. CanCast still runs first for it, and
    // with a Unit card that call also sets up the ability selector.
    if (!CanCast(card.get()) && !positive) {
        Cancel(cardId);
        return false;
    }
    const Engine::Vector3 position = SelfPosition();
    // Not checked for null: the target tested above comes from this same component.
    const BotTargetSelection* targets = context->TargetSelection.Get();
    _castDirection = (targets->AttackPosition - position).normalized();
    // Comes ahead of the card-specific checks, so a ready super ability replaces the card whose
    // aim was being shown.
    if (TryCastSuperAbility()) {
        return true;
    }
    if (cardId == DashCard && !memory->HasTargetInSightForDash()) {
        Cancel(cardId);
        return false;
    }
    // Prediction runs before clamping, because leading a moving target can push the point out of
    // the card's reach.
    Engine::Vector3 point = LimitAttackPositionByRadius(PredictTargetPosition(_focus, *card), *card);
    const Player* ally = memory->ClosestAlly.Get();
    auto* allyAgent = ally ? Engine::ExactCast<Gameplay::Model::DamageAgent>(ally->DamageAgent.Get()) : nullptr;
    // A living ally within unit range takes the place of the predicted enemy point. This happens
    // after the clamp, so the distance test here is what keeps the point in range.
    if (positive && allyAgent && allyAgent->IsAlive() &&
        Engine::Vector3::Distance(ally->transform().position(), position) < Data().UnitCastRadius) {
        if (auto* selector = context->Player->GetComponent<Gameplay::Model::AbilitySelector>()) {
            // Overwrites the target that CanCast's scan may have left in the selector.
            selector->Target = allyAgent;
        }
        point.x = ally->transform().position().x;
        point.z = ally->transform().position().z;
    }
    // Levels the point with the bot, so that the cast runs horizontally whatever height the target
    // stands at.
    point.y = position.y;
    // The coroutine is still running after the cast, so FixedUpdate goes on turning the avatar
    // towards this final point.
    _focusPosition = point;
    if (CanCastToPosition(point, *card)) {
        if (cardId == BurstCard) {
            IsCastingMultipleProjectiles(true);
        }
        hand->Attack(point, handIndex, false);
        return true;
    }
    Cancel(cardId);
    return false;
}

// More than a query: for a Unit card it writes the radius and filter to the player's
// AbilitySelector and scans, leaving the target found there. Call it with that side effect in
// mind.
bool BotAttacking::CanCast(const CardData* card) {
    BotContext* context = _botContext.Get();
    if (!card || !context) {
        return false;
    }
    if (const auto* modifiers = context->ModifiersBehaviour.Get(); modifiers && !modifiers->CanCast()) {
        return false;
    }
    Engine::GameObject* target = TargetObject();
    const Engine::Vector3 position = SelfPosition();
    // With no target the distance is infinite, so each range test fails. HealCard and TrapCard
    // skip the default range test and can still pass on mana if their behavior sets no range of
    // its own.
    const float d = target ? Engine::Vector3::Distance(position, target->transform().position())
                           : std::numeric_limits<float>::infinity();
    const AI::BotAttackingData& data = Data();
    switch (card->Behavior()) {
    case Behavior::Conic:
        if (d > data.ConicCastRadius) {
            return false;
        }
        break;
    case Behavior::Unit: {
        if (d > data.UnitCastRadius) {
            return false;
        }
        auto* selector = context->Player ? context->Player->GetComponent<Gameplay::Model::AbilitySelector>() : nullptr;
        if (!selector) {
            return false;
        }
        selector->Radius = data.UnitCastRadius;
        selector->ScanFilter = card->AutoAimTarget();
        selector->FastScan(card->AutoAimTarget());
        if (!selector->Target) {
            return false;
        }
        break;
    }
    case Behavior::AoE:
        if (card->Type() == DataContainers::CardType::Projectile) {
            // The combined reach alone decides for such a card; the default radius further down
            // does not cap it.
            return d <= ProjectileAreaReach(*card);
        }
        if (d > data.AoECastRadius) {
            return false;
        }
        break;
    default:
        break;
    }
    // This applies on top of the radius tests in the switch, so the smaller radius wins. With an
    // area radius of 12 and a default of 9, a target at 10 passes the first test and fails here.
    if (card->Id != HealCard && card->Id != TrapCard && d > data.DefaultCastRadius) {
        return false;
    }
    return CurrentMana() >= card->ManaCost();
}

// Returns false while the crystals are inactive or a needed component is missing, and Attack then
// goes on with the ordinary card.
bool BotAttacking::TryCastSuperAbility() {
    BotContext* context = _botContext.Get();
    Player* player = context ? context->Player.Get() : nullptr;
    auto* crystals = player ? player->GetComponent<ObjectiveCrystals>() : nullptr;
    if (!crystals || !crystals->Active()) {
        return false;
    }
    Gameplay::Abilities::AbilityModel* ability = crystals->CurrentAbility();
    const std::string abilityId = ability ? ability->DataId.Get() : std::string();
    if (abilityId == MegaburstCard) {
        IsCastingMultipleProjectiles(true);
    }
    if (abilityId == StompCard) {
        const auto card = RegistryData::GetDataById<CardData>(abilityId);
        // The offset of -1 asks for an enemy well inside the area: with a card radius of 5, one at
        // 3.9 counts and one at 4.5 does not.
        if (!card || !HasEnemyInAttackRadius(*card, -1.0F)) {
            return false;
        }
    }
    Gameplay::Model::AbilitiesBehaviour* hand = context->AbilitiesBehaviour.Get();
    const BotTargetSelection* targets = context->TargetSelection.Get();
    if (!hand || !targets) {
        return false;
    }
    // The aim on show belongs to the hand card, so it is taken down before the super ability fires
    // in its place.
    hand->AimCancel(CurrentCardId());
    hand->SuperAbilityAttack(targets->AttackPosition, false);
    return true;
}

bool BotAttacking::CanCastToPosition(const Engine::Vector3& position, const CardData& card) {
    if (card.Id == SwapCard) {
        // Looks past the landing point along the same line. For a bot at x = 0, a point at x = 4
        // and a distance of 3, the spot tested is x = 7. Lava there raises the event and refuses
        // the cast.
        const Engine::Vector3 beyond = position + (position - SelfPosition()).normalized() * _swapLavaSafeDistance;
        if (LavaChecker::InLava(beyond)) {
            OnCantCastCurrentSpell.Invoke();
            return false;
        }
    }
    // Only directional cards need a clear path; the other behaviors accept the point as it is.
    if (card.Behavior() != Behavior::Direction) {
        return true;
    }
    return !CheckLayerMaskForDirection(position);
}

// Returns true when the path is blocked. A hit counts only if it lies on _blockingMask, carries
// the blocking tag and does not belong to the bot's own avatar.
bool BotAttacking::CheckLayerMaskForDirection(const Engine::Vector3& position) const {
    const Engine::Vector3 from = SelfPosition();
    const Engine::Vector3 along = position - from;
    const float distance = along.magnitude();
    // Guards the division by distance below; a cast onto the bot's own spot has no path to block.
    if (distance <= 0.0F) {
        return false;
    }
    const Engine::GameObject* avatar = nullptr;
    if (const BotContext* context = _botContext.Get(); context && context->Player) {
        avatar = &context->Player->gameObject();
    }
    std::vector<Engine::RaycastHit>& hits = _castHits;
    // The sphere has radius 1 and its start is raised by 1, so its lowest point travels level with
    // the starting position instead of dipping beneath it.
    Engine::Physics::SphereCastAll(from + Engine::Vector3::up, 1.0F, along / distance, hits, distance,
                                   _blockingMask.value);
    const bool blocked = std::any_of(hits.begin(), hits.end(), [avatar](const Engine::RaycastHit& hit) {
        const Engine::Collider* collider = hit.collider();
        if (!collider) {
            return false;
        }
        const Engine::GameObject& object = collider->gameObject();
        // The bot's own body is no obstacle.
        if (avatar && object.GetComponentInParent<Player>(true) == avatar->GetComponent<Player>()) {
            return false;
        }
        return object.CompareTag(BlockProjectilesTag);
    });
    // No hit outlives the check: its colliders may be gone by the next.
    hits.clear();
    return blocked;
}

bool BotAttacking::HasEnemyInAttackRadius(const CardData& card, float offset) const {
    const BotContext* context = _botContext.Get();
    Gameplay::Model::DamageAgent* self = context ? context->DamageAgent.Get() : nullptr;
    const Engine::Vector3 position = SelfPosition();
    for (const auto& ref : Gameplay::Model::DamageAgent::DamageAgents()) {
        Gameplay::Model::DamageAgent* agent = ref.Get();
        // Skips empty entries, the bot itself, the dead and friends. Without a DamageAgent of its
        // own the bot cannot tell friends, and every living agent counts.
        if (!agent || agent == self || !agent->IsAlive() || (self && self->IsFriendly(agent->OwnerId()))) {
            continue;
        }
        if (Engine::Vector3::Distance(agent->transform().position(), position) <= card.Radius() + offset) {
            return true;
        }
    }
    return false;
}

// Picks the radius by behavior and pulls a farther point back along the same line. With a radius
// of 8, a point 12 away ends up 8 away in the same direction, and a nearer one is returned
// unchanged.
Engine::Vector3 BotAttacking::LimitAttackPositionByRadius(const Engine::Vector3& position, const CardData& card) const {
    const AI::BotAttackingData& data = Data();
    float radius = data.DefaultCastRadius;
    if (card.Behavior() == Behavior::Unit) {
        // The projectile test has to come before the plain AoE one, because such a card satisfies
        // both.
        radius = data.UnitCastRadius;
    } else if (IsProjectileArea(card)) {
        radius = ProjectileAreaReach(card);
    } else if (card.Behavior() == Behavior::AoE) {
        radius = data.AoECastRadius;
    }
    const Engine::Vector3 self = SelfPosition();
    const Engine::Vector3 offset = position - self;
    if (offset.magnitude() > radius) {
        return self + offset.normalized() * radius;
    }
    return position;
}

// The given position is only a fallback, returned for other behaviors or when target or player is
// missing. Otherwise the result comes from the target object itself.
Engine::Vector3 BotAttacking::PredictTargetPosition(const Engine::Vector3& position, const CardData& card) const {
    if (card.Behavior() != Behavior::Direction && card.Behavior() != Behavior::AoE) {
        return position;
    }
    const Engine::GameObject* target = TargetObject();
    const BotContext* context = _botContext.Get();
    const Player* player = context ? context->Player.Get() : nullptr;
    if (!target || !player) {
        return position;
    }
    const Movement* movement = context->Movement.Get();
    const BotPrediction::Shooter shooter{.Bot = &player->transform(),
                                         .RotationSpeed = movement ? movement->GetRotationSpeed() : 0.0F,
                                         .PredictionAdditionalTime = DifficultyOf(context).PredictionAdditionalTime,
                                         .DefaultPredictionDistance = Data().DefaultPredictionDistance};
    const auto* physics = card.GetDataModule<DataContainers::PhysicsDataModule>();
    // The time before the card takes effect is passed on for the lead: an activation delay of 0.2
    // s and a preparation of 0.3 s give 0.5 s. A card without a physics module counts as having no
    // acceleration.
    return BotPrediction::PredictPositionFor(*target, shooter, card.ActivationDelay() + card.PreparationDuration(),
                                             physics ? physics->Acceleration() : 0.0F);
}

std::optional<AI::AimingExtraTime> BotAttacking::GetExtraTime() const {
    const BotContext* context = _botContext.Get();
    const Player* player = context ? context->Player.Get() : nullptr;
    if (!player || !player->AiController || !Data().ExtraTimes) {
        return std::nullopt;
    }
    const std::int32_t rating = player->AiController->Rating.Get();
    // Where ranges overlap, the earlier entry wins, so the order of the table matters.
    for (const AI::AimingExtraTime& extra : *Data().ExtraTimes) {
        if (extra.Rating.Contains(rating)) {
            return extra;
        }
    }
    return std::nullopt;
}

void BotAttacking::OnDisable() {
    // Read before the stop, while the handle still tells whether an attack was under way. It is
    // also true during the waits after the cast.
    const bool wasAiming = _attackRoutine.IsRunning();
    StopCoroutine(_attackRoutine);
    StopCoroutine(_turnOffIsAttackingRoutine);
    _attackRoutine = {};
    CancelInvoke("UpdateFocus");
    BotContext* context = _botContext.Get();
    // On application quit the other components are left alone; only this object's own state is
    // reset.
    if (!_isQuitting && context) {
        if (Movement* movement = context->Movement.Get()) {
            movement->SetIsAiming(false);
        }
        if (BotSpellSelection* selection = context->SpellSelection.Get()) {
            // The stopped coroutine will never reach FinishFocus, so the lock has to be released
            // here.
            selection->LockSelection = false;
        }
        // A routine stopped mid-aim would leave the aim showing on every peer.
        if (wasAiming) {
            Cancel(CurrentCardId());
        }
    }
    // The turn-off routine was stopped above. A flag left set would keep FixedUpdate from starting
    // an attack after the bot is enabled again.
    _isAttacking = false;
}

} // namespace VT
