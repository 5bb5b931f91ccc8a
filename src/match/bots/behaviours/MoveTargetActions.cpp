/*
 * Turns what a bot knows of the match into one point to walk to. An action casts its context to
 * BotContext, takes a point from the bot's Memory, from its attack target, from a scene registry
 * or from a random draw, and passes it through Write to the bot's BotMovement. Searches over a
 * list share the Closest helper, whose callback both locates a candidate and can reject it. Two
 * actions also touch the movement lock: LockMovementForCurseDuration sets it, and
 * RunAwayFromAvoidanceTarget releases it after writing its target.
 */
#include "match/bots/behaviours/MoveTargetActions.h"

#include "engine/ai/AITypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "match/arena/Airdrop.h"
#include "match/arena/Bushes.h"
#include "match/arena/HealthPackManager.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/ManaRegenPoint.h"
#include "match/arena/ManasphereModel.h"
#include "match/arena/Rune.h"
#include "match/bots/BotGeometry.h"
#include "match/bots/behaviours/BotContext.h"
#include "match/bots/behaviours/BotMovement.h"
#include "match/bots/behaviours/BotSession.h"
#include "match/bots/behaviours/Memory.h"
#include "match/bots/creatures/Influence.h"
#include "match/bots/decisions/BotAvoidance.h"
#include "match/bots/decisions/BotTargetSelection.h"
#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/LinkContainer.h"

#include <optional>

namespace VT {
namespace {

using Engine::Vector3;

// A walking speed the health-pack choice assumes, metres a second.
constexpr float PackWalkingSpeed = 3.2F;
// Radius of the disc around the arena centre from which SetRandomMoveTarget draws; GoToCenter
// makes the same draw with a field as its radius.
constexpr float SetRandomMoveTargetRadius = 20.0F;
// Start value of the nearest-point search in GoToRandomDestinationInNearCircle. A listed point
// must be closer than this to be chosen.
constexpr float NearCircleMaxDistance = 1000.0F;
constexpr const char* CurseModifier = "300006";
// Length of the escape step, counted from the bot's own position and not from the edge of the
// zone.
constexpr float AvoidanceEscapeDistance = 4.0F;

// The cast is unchecked, so these actions may run only in a graph whose context really is a
// BotContext; with another context type the behaviour is undefined.
BotContext& Bot(Engine::IAIContext& context) {
    return static_cast<BotContext&>(context);
}

// The player's transform comes first, because the context is a component of its own and need not
// sit on the player's object. Without a player the context's transform stands in.
Vector3 BotPosition(const BotContext& bot) {
    return bot.Player ? bot.Player->transform().position() : bot.transform().position();
}

// The one place where a point reaches the movement. A bot without a BotMovement drops the point
// silently, so callers need no test of their own.
void Write(BotContext& bot, const Vector3& point) {
    if (BotMovement* movement = bot.BotMovement.Get()) {
        movement->Target(point);
    }
}

// The candidate nearest to the bot; among equals the first met (a later one must be strictly nearer).
template <class Range, class PositionOf>
std::optional<Vector3> Closest(const Vector3& from, const Range& candidates, PositionOf positionOf) {
    std::optional<Vector3> best;
    // Has no meaning until best is set, which is why the comparison below tests best first. The
    // first usable candidate is taken whatever its distance.
    float bestDistance = 0.0F;
    for (const auto& candidate : candidates) {
        const std::optional<Vector3> at = positionOf(candidate);
        // An empty position is a veto: callbacks return it for dead references and for candidates
        // that fail their own conditions.
        if (!at) {
            continue;
        }
        const float distance = Vector3::Distance(from, *at);
        // With distances 7, 4 and 4 the second candidate wins: 4 < 7 replaces the first, and 4 < 4
        // does not replace the second.
        if (!best || distance < bestDistance) {
            best = at;
            bestDistance = distance;
        }
    }
    // Empty when the range held nothing or the callback vetoed whatever it held; callers then
    // write no target.
    return best;
}

} // namespace

// The empty descriptions belong to actions without fields of their own; the four parameterised
// destinations further down list theirs.
VT_DESCRIBE(SetSelfAsMoveTarget) {}
VT_DESCRIBE(SetAttackTargetAsMoveTarget) {}
VT_DESCRIBE(SetClosestEnemyAsMoveTarget) {}
VT_DESCRIBE(SetLowestHPEnemyAsMoveTarget) {}
VT_DESCRIBE(SetRandomLocationAsMoveTarget) {}
VT_DESCRIBE(SetClosestAllyAsMoveTarget) {}
VT_DESCRIBE(SetClosestBushesAsMoveTarget) {}
VT_DESCRIBE(SetClosestManaPointAsMoveTarget) {}
VT_DESCRIBE(SetClosestManaSphereAsMoveTarget) {}
VT_DESCRIBE(SetReadyAirdropAsMoveTarget) {}
VT_DESCRIBE(SetClosestRuneAsMoveTarget) {}
VT_DESCRIBE(GoToHealthPack) {}
VT_DESCRIBE(SetRandomMoveTarget) {}
VT_DESCRIBE(GetInCoverFromClosestEnemy) {}
VT_DESCRIBE(RunAwayFromClosestEnemy) {}
VT_DESCRIBE(LockMovementForCurseDuration) {}
VT_DESCRIBE(RunAwayFromAvoidanceTarget) {}
VT_DESCRIBE(RunAwayFromRedZone) {}
VT_DESCRIBE(SetClosestEnemyAsAttackTarget) {}
VT_DESCRIBE(SetLowestHPEnemyAsAttackTarget) {}
VT_DESCRIBE(GoToCenter) {
    VT_FIELD(_maxOffset);
}
VT_DESCRIBE(GoToRandomDestinationInTheCircle) {
    VT_FIELD(_radius);
    VT_FIELD(_centerPosition);
}
VT_DESCRIBE(GoToRandomDestinationInNearCircle) {
    VT_FIELD(_radius);
    VT_FIELD(_positions);
}
VT_DESCRIBE(GoToRandomDestinationInTheRing) {
    VT_FIELD(_minDistance);
    VT_FIELD(_maxDistance);
}

// A new action needs three entries that agree: its declaration in the header, its description
// above and its line here under the same name.
void RegisterMoveTargetActions(Engine::AITypeRegistry& types) {
    types.RegisterAction<SetSelfAsMoveTarget>("SetSelfAsMoveTarget");
    types.RegisterAction<SetAttackTargetAsMoveTarget>("SetAttackTargetAsMoveTarget");
    types.RegisterAction<SetClosestEnemyAsMoveTarget>("SetClosestEnemyAsMoveTarget");
    types.RegisterAction<SetLowestHPEnemyAsMoveTarget>("SetLowestHPEnemyAsMoveTarget");
    types.RegisterAction<SetRandomLocationAsMoveTarget>("SetRandomLocationAsMoveTarget");
    types.RegisterAction<SetClosestAllyAsMoveTarget>("SetClosestAllyAsMoveTarget");
    types.RegisterAction<SetClosestBushesAsMoveTarget>("SetClosestBushesAsMoveTarget");
    types.RegisterAction<SetClosestManaPointAsMoveTarget>("SetClosestManaPointAsMoveTarget");
    types.RegisterAction<SetClosestManaSphereAsMoveTarget>("SetClosestManaSphereAsMoveTarget");
    types.RegisterAction<SetReadyAirdropAsMoveTarget>("SetReadyAirdropAsMoveTarget");
    types.RegisterAction<SetClosestRuneAsMoveTarget>("SetClosestRuneAsMoveTarget");
    types.RegisterAction<GoToHealthPack>("GoToHealthPack");
    types.RegisterAction<SetRandomMoveTarget>("SetRandomMoveTarget");
    types.RegisterAction<GetInCoverFromClosestEnemy>("GetInCoverFromClosestEnemy");
    types.RegisterAction<RunAwayFromClosestEnemy>("RunAwayFromClosestEnemy");
    types.RegisterAction<RunAwayFromAvoidanceTarget>("RunAwayFromAvoidanceTarget");
    types.RegisterAction<LockMovementForCurseDuration>("LockMovementForCurseDuration");
    types.RegisterAction<RunAwayFromRedZone>("RunAwayFromRedZone");
    types.RegisterAction<SetClosestEnemyAsAttackTarget>("SetClosestEnemyAsAttackTarget");
    types.RegisterAction<SetLowestHPEnemyAsAttackTarget>("SetLowestHPEnemyAsAttackTarget");
    types.RegisterAction<GoToCenter>("GoToCenter");
    types.RegisterAction<GoToRandomDestinationInTheCircle>("GoToRandomDestinationInTheCircle");
    types.RegisterAction<GoToRandomDestinationInNearCircle>("GoToRandomDestinationInNearCircle");
    types.RegisterAction<GoToRandomDestinationInTheRing>("GoToRandomDestinationInTheRing");
}

// Holds the bot in place by targeting the spot it stands on now. If the current target already
// lies within StoppingDistance of that spot, BotMovement keeps the old one.
void SetSelfAsMoveTarget::Execute(Engine::IAIContext& context) {
    BotContext& bot = Bot(context);
    Write(bot, BotPosition(bot));
}

// Follows the object picked by target selection, which can differ from the closest enemy in
// Memory. The position is a snapshot, so a moving target is followed only by running the action
// again.
void SetAttackTargetAsMoveTarget::Execute(Engine::IAIContext& context) {
    BotContext& bot = Bot(context);
    if (const BotTargetSelection* selection = bot.TargetSelection.Get()) {
        if (const Engine::GameObject* target = selection->Target.Get()) {
            Write(bot, target->transform().position());
        }
    }
}

// Memory picks the enemy on a timer, so the choice can be slightly old, but the enemy's position
// is read at this moment.
void SetClosestEnemyAsMoveTarget::Execute(Engine::IAIContext& context) {
    BotContext& bot = Bot(context);
    if (const Memory* memory = bot.Memory.Get(); memory && memory->ClosestAttackableEnemy) {
        Write(bot, memory->ClosestAttackableEnemy->transform().position());
    }
}

void SetLowestHPEnemyAsMoveTarget::Execute(Engine::IAIContext& context) {
    BotContext& bot = Bot(context);
    if (const Memory* memory = bot.Memory.Get(); memory && memory->LowestHPEnemy) {
        Write(bot, memory->LowestHPEnemy->transform().position());
    }
}

// Takes the point as Memory last drew it, without a lava test here. Memory's timer entry allows 3
// attempts and tests at most 2 points, so a third draw is kept untested.
void SetRandomLocationAsMoveTarget::Execute(Engine::IAIContext& context) {
    BotContext& bot = Bot(context);
    if (const Memory* memory = bot.Memory.Get()) {
        Write(bot, memory->RandomLocation);
    }
}

void SetClosestAllyAsMoveTarget::Execute(Engine::IAIContext& context) {
    BotContext& bot = Bot(context);
    // Without a session there is no ally list to ask for, and the player is dereferenced in the
    // call below.
    if (!BotSession::Exists() || !bot.Player) {
        return;
    }
    // The callback reads the ally's transform without a test, so the list must hold no null
    // entries.
    const auto closest = Closest(BotPosition(bot), BotSession::AliveAllies(*bot.Player),
                                 [](const Player* ally) { return std::optional(ally->transform().position()); });
    if (closest) {
        Write(bot, *closest);
    }
}

void SetClosestBushesAsMoveTarget::Execute(Engine::IAIContext& context) {
    BotContext& bot = Bot(context);
    const auto closest =
        Closest(BotPosition(bot), Bushes::AllBushes(), [](const Engine::Ref<Bushes>& bush) -> std::optional<Vector3> {
            // A registry entry can be an empty reference; the veto keeps it out of the comparison
            // and its transform unread.
            if (!bush) {
                return std::nullopt;
            }
            return bush->transform().position();
        });
    if (closest) {
        Write(bot, *closest);
    }
}

void SetClosestManaPointAsMoveTarget::Execute(Engine::IAIContext& context) {
    BotContext& bot = Bot(context);
    if (!bot.Player) {
        return;
    }
    // The team id narrows the search to points that suit this bot. It is looked up from the
    // player's net id, hence the early return without a player.
    const std::uint32_t team = Team::ByPlayer(bot.Player->netId());
    if (const ManaRegenPoint* point = ManaRegenPoint::FindClosestActiveManaPointByTeam(BotPosition(bot), team)) {
        Write(bot, point->transform().position());
    }
}

// Unlike the mana points, spheres are searched without a team, so a bot that has no player can
// still run this from its context's position.
void SetClosestManaSphereAsMoveTarget::Execute(Engine::IAIContext& context) {
    BotContext& bot = Bot(context);
    if (const ManasphereModel* sphere = ManasphereModel::FindClosestActiveManasphere(BotPosition(bot))) {
        Write(bot, sphere->transform().position());
    }
}

void SetReadyAirdropAsMoveTarget::Execute(Engine::IAIContext& context) {
    BotContext& bot = Bot(context);
    // The first ready airdrop in registry order wins, not the nearest one; the return ends the
    // search after a single write.
    for (const Engine::Ref<Airdrop>& airdrop : Airdrop::Airdrops()) {
        if (airdrop && airdrop->ReadyToCapture()) {
            Write(bot, airdrop->transform().position());
            return;
        }
    }
}

void SetClosestRuneAsMoveTarget::Execute(Engine::IAIContext& context) {
    BotContext& bot = Bot(context);
    const Vector3 from = BotPosition(bot);
    // Height counts in the distance that picks the rune and is replaced only in the written point:
    // a rune at (3, 1, 4) and a bot at height 0 give the target (3, 0, 4).
    const std::optional<Vector3> closest =
        Closest(from, Rune::Runes(), [](const Engine::Ref<Rune>& rune) -> std::optional<Vector3> {
            return rune ? std::optional<Vector3>(rune->transform().position()) : std::nullopt;
        });
    if (closest) {
        // The bot walks on its own floor whatever height the rune stands at.
        Write(bot, {closest->x, from.y, closest->z});
    }
}

void GoToHealthPack::Execute(Engine::IAIContext& context) {
    BotContext& bot = Bot(context);
    const HealthPackManager* manager = HealthPackManager::Instance();
    if (!manager) {
        return;
    }
    const Vector3 from = BotPosition(bot);
    // Time left on the manager's one spawn timer, applied to each inactive pack. With SpawnTime 20
    // and CurrentSpawnTime 15 it is 5 s: an inactive pack 17 m away takes 17 / 3.2 = 5.3 s to
    // reach and qualifies, while one 10 m away takes 3.1 s and is rejected. The distance is a
    // straight line, so a detour makes the real walk longer than the estimate.
    const float untilSpawn = manager->SpawnTime() - manager->CurrentSpawnTime();
    const auto closest = Closest(from, manager->Entities(), [&](const auto& entry) -> std::optional<Vector3> {
        const HealthPack* pack = entry.second.Get();
        if (!pack) {
            return std::nullopt;
        }
        const Vector3 at = pack->transform().position();
        // Available: out of the zone, and there already or there by the time the bot arrives.
        const bool inTime = pack->IsActive() || untilSpawn <= Vector3::Distance(from, at) / PackWalkingSpeed;
        // Lava rules out even an active pack. The test uses the zone as it is now, not as it will
        // be on arrival.
        if (LavaChecker::InLava(at) || !inTime) {
            return std::nullopt;
        }
        return at;
    });
    if (closest) {
        Write(bot, *closest);
    }
}

// The offset is drawn anew on each run, so repeated runs scatter the target over the disc. The
// default _maxOffset of 0 shrinks that disc to the centre itself.
void GoToCenter::Execute(Engine::IAIContext& context) {
    Write(Bot(context), LevelConfigurator::Centre() + BotGeometry::RandomInDisc(_maxOffset));
}

void SetRandomMoveTarget::Execute(Engine::IAIContext& context) {
    Write(Bot(context), LevelConfigurator::Centre() + BotGeometry::RandomInDisc(SetRandomMoveTargetRadius));
}

// _centerPosition is a world position, not an offset from the arena centre that the neighbouring
// actions use.
void GoToRandomDestinationInTheCircle::Execute(Engine::IAIContext& context) {
    Write(Bot(context), _centerPosition + BotGeometry::RandomInDisc(_radius));
}

void GoToRandomDestinationInNearCircle::Execute(Engine::IAIContext& context) {
    // Without this return an empty list would leave centre at the world origin and send the bot to
    // a disc around it.
    if (_positions.empty()) {
        return;
    }
    BotContext& bot = Bot(context);
    const Vector3 from = BotPosition(bot);
    Vector3 centre = Vector3::zero;
    float nearest = NearCircleMaxDistance;
    for (const Vector3& point : _positions) {
        // Height is dropped on both sides, so points compete by ground distance alone: a bot at
        // (0, 2, 0) and a point at (3, 9, 4) are 5 apart.
        const float distance = Vector3::Distance({from.x, 0.0F, from.z}, {point.x, 0.0F, point.z});
        if (distance < nearest) {
            nearest = distance;
            centre = point;
        }
    }
    // The scatter comes after the choice, so it cannot change which circle counts as nearest.
    Write(bot, centre + BotGeometry::RandomInDisc(_radius));
}

void GoToRandomDestinationInTheRing::Execute(Engine::IAIContext& context) {
    BotContext& bot = Bot(context);
    const Vector3 centre = LevelConfigurator::Centre();
    // Direction from the arena centre to the bot. Building on it keeps the new point on the bot's
    // side, so the bot does not cross the middle to reach it.
    const Vector3 side = (BotPosition(bot) - centre).normalized();
    // An offset of up to 0.125 on a unit vector turns it by about 7 degrees at most when bot and
    // centre are level. Normalizing again lets the distance drawn below set the length alone.
    const Vector3 scattered = (side + BotGeometry::RandomInDisc(0.125F)).normalized();
    const Vector3 q = centre + scattered * Engine::Random::Range(_minDistance, _maxDistance);
    // The height is forced to 0. If the bot stands above or below the centre, part of the drawn
    // length was vertical and is lost, so the point ends a little closer in than the distance
    // drawn.
    Write(bot, {q.x, 0.0F, q.z});
}

void GetInCoverFromClosestEnemy::Execute(Engine::IAIContext& context) {
    BotContext& bot = Bot(context);
    const Memory* memory = bot.Memory.Get();
    if (!memory || !memory->ClosestAttackableEnemy) {
        return;
    }
    // The hit was stored by Memory together with its closest enemy, so it describes the last sight
    // check and not a new cast. Without a collider there is no known obstacle to hide behind.
    const Engine::Collider* obstacle = memory->ClosestAttackableEnemyRaycastHit.collider();
    if (!obstacle) {
        return;
    }
    // The centre of the collider's bounds is used, not the point that was hit. The enemy is
    // mirrored through it: an enemy at x = 2 and an obstacle at x = 5 give 5 + (5 - 2) = 8. The
    // farther the enemy is from the obstacle, the farther behind it the target lies.
    const Vector3 cover = obstacle->bounds().center;
    const Vector3 enemy = memory->ClosestAttackableEnemy->transform().position();
    // Behind the obstacle as the enemy sees it.
    Write(bot, cover + (cover - enemy));
}

void RunAwayFromClosestEnemy::Execute(Engine::IAIContext& context) {
    BotContext& bot = Bot(context);
    const Memory* memory = bot.Memory.Get();
    Influence* influence = Influence::Instance();
    // The enemy and the LinkContainer serve here as conditions alone. The destination comes from
    // the influence map, which is asked for this player's safest probe.
    if (!memory || !memory->ClosestAttackableEnemy || !bot.Player || !Gameplay::LinkContainer::Instance() ||
        !influence) {
        return;
    }
    if (const InfluenceProbe* probe = influence->GetSafestProbe(*bot.Player)) {
        Write(bot, probe->transform().position());
    }
}

void RunAwayFromAvoidanceTarget::Execute(Engine::IAIContext& context) {
    BotContext& bot = Bot(context);
    if (!bot.Player) {
        return;
    }
    const Vector3 position = BotPosition(bot);
    const std::uint32_t self = bot.Player->AsNetId();
    const BotAvoidanceTarget* closest = nullptr;
    float closestDistance = 0.0F;
    for (const auto& ref : BotAvoidanceTarget::AvoidanceTargets()) {
        const BotAvoidanceTarget* zone = ref.Get();
        // Skips zones that are gone, inactive or owned by the bot's own team; without the team
        // test a bot would run from its allies' zones.
        if (!zone || !zone->Active() || Team::Same(self, zone->OwnerID)) {
            continue;
        }
        // Measured to the zone's transform, not its edge, so a small zone nearby is preferred to a
        // wide one whose centre is farther off.
        const float distance = Vector3::Distance(position, zone->transform().position());
        if (!closest || distance < closestDistance) {
            closest = zone;
            closestDistance = distance;
        }
    }
    // With nothing to flee from, the movement lock stays as it is too.
    if (!closest) {
        return;
    }
    // The direction is asked for at the bot's present position: a bot at (10, 0, 0) told to flee
    // along (1, 0, 0) gets the target (14, 0, 0).
    Write(bot, position + closest->DirectionToAvoidFromPosition(position) * AvoidanceEscapeDistance);
    // A locked bot would stay in the zone despite its new target. Nothing here asks who set the
    // lock, so this can cut short the wait started by LockMovementForCurseDuration.
    if (BotMovement* movement = bot.BotMovement.Get()) {
        movement->UnlockMovement();
    }
}

void LockMovementForCurseDuration::Execute(Engine::IAIContext& context) {
    BotContext& bot = Bot(context);
    const Gameplay::Model::ModifiersBehaviour* modifiers = bot.ModifiersBehaviour.Get();
    BotMovement* movement = bot.BotMovement.Get();
    if (!modifiers || !movement) {
        return;
    }
    // Chosen only while the curse holds; without it there is nothing to wait out.
    const auto* curse = modifiers->GetById(CurseModifier);
    // Being listed and being active are separate tests. The pointer test is needed in any case,
    // because the timer is read through it below.
    if (!curse || !modifiers->IsModifierActive(CurseModifier)) {
        return;
    }
    movement->LockMovementForSecond(curse->DurationTimer());
}

void RunAwayFromRedZone::Execute(Engine::IAIContext& /*context*/) {}
void SetClosestEnemyAsAttackTarget::Execute(Engine::IAIContext& /*context*/) {}
void SetLowestHPEnemyAsAttackTarget::Execute(Engine::IAIContext& /*context*/) {}

} // namespace VT
