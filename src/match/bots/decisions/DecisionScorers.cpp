/*
 * Turns one bot's situation into numbers for the decision graphs. RegisterBotDecisions hands the
 * scorer types to the registry, and their Score methods then read the BotContext through the small
 * helpers in the anonymous namespace. The helpers answer a missing player, component or manager
 * with a neutral value, mostly zero, so a scorer can run on a partly built bot. Simple scorers
 * return their configured score or zero through When, while the weighted ones add up signed terms
 * and may go negative. IsInLava and IsNeedToAvoid also write to the bot's movement, and
 * IsNeedToAvoid keeps its last answer in the context.
 */
#include "match/bots/decisions/DecisionScorers.h"

#include "data/records/ArenaRecords.h"
#include "data/records/CardServerData.h"
#include "data/records/GameModeRecords.h"
#include "data/records/ModifierServerData.h"
#include "engine/ai/AITypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "match/arena/Airdrop.h"
#include "match/arena/Bushes.h"
#include "match/arena/HealthPackManager.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/ManaRegenPoint.h"
#include "match/arena/ManasphereModel.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/arena/Rune.h"
#include "match/bots/behaviours/BotAggression.h"
#include "match/bots/behaviours/BotContext.h"
#include "match/bots/behaviours/BotMovement.h"
#include "match/bots/behaviours/BotSession.h"
#include "match/bots/behaviours/Memory.h"
#include "match/bots/behaviours/MoveTargetActions.h"
#include "match/bots/behaviours/WorldReferences.h"
#include "match/bots/creatures/CreatureDecisions.h"
#include "match/bots/decisions/BotAttacking.h"
#include "match/bots/decisions/BotAvoidance.h"
#include "match/bots/decisions/BotSpellSelection.h"
#include "match/bots/decisions/BotTargetSelection.h"
#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"
#include "match/session/SessionPlayers.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/RecoverSpiritBehaviour.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace VT {

// Each block lists the tuning fields that its scorer declares in the header, and an empty block
// means the class declares none. A new tunable needs both the member in the header and a VT_FIELD
// line here.
VT_DESCRIBE(HasAttackTargetInRange) {}
VT_DESCRIBE(HasCurseBuff) {}
VT_DESCRIBE(HasEnemyInRange) {}
VT_DESCRIBE(HasLowHP) {
    VT_FIELD(_hp);
}
VT_DESCRIBE(HasLowMana) {}
VT_DESCRIBE(HasLowestHPEnemyInRange) {
    VT_FIELD(_range);
}
VT_DESCRIBE(IsCircleTooSmall) {}
VT_DESCRIBE(IsHealthBelowPercent) {
    VT_FIELD(_percent);
}
VT_DESCRIBE(IsInLava) {
    VT_FIELD(_radius);
    VT_FIELD(_minRadius);
}
VT_DESCRIBE(IsInRedZone) {}
VT_DESCRIBE(IsNearBushes) {
    VT_FIELD(_range);
}
VT_DESCRIBE(IsNeedToAttackTarget) {
    VT_FIELD(_aggressionMultiplier);
    VT_FIELD(_lowHealthPercent);
    VT_FIELD(_lowHealthPercentScore);
    VT_FIELD(_manaMultiplier);
}
VT_DESCRIBE(IsNeedToFlee) {
    VT_FIELD(_isInMajority);
    VT_FIELD(_distance);
    VT_FIELD(_lowHealthPercent);
    VT_FIELD(_lowHealthScore);
    VT_FIELD(_hasEnemyInRange);
}
VT_DESCRIBE(IsNeedToGoToAlly) {
    VT_FIELD(_isInMajorityScore);
    VT_FIELD(_range);
    VT_FIELD(_allyLowHealthScore);
    VT_FIELD(_lowHealthPercent);
    VT_FIELD(_debuffScore);
}
VT_DESCRIBE(IsNeedToMoveToManaPoint) {
    VT_FIELD(_aggressionMul);
}
VT_DESCRIBE(IsNeedToMoveToManaSphere) {
    VT_FIELD(_k_m);
    VT_FIELD(_k_d);
}
// _playerId is left out on purpose of this list: Score fills it at run time, so it is state and
// not tuning.
VT_DESCRIBE(IsNeedToMoveToRune) {
    VT_FIELD(_runeRange);
    VT_FIELD(_targetEnemiesCount);
    VT_FIELD(_singleEnemyLeftPoints);
    VT_FIELD(_k_6);
    VT_FIELD(_k_7);
    VT_FIELD(_k_a);
    VT_FIELD(_k_p);
    VT_FIELD(_k_d);
    VT_FIELD(_initiativePoints);
}
VT_DESCRIBE(IsRedZoneInPath) {}
VT_DESCRIBE(HasAliveAlly) {
    VT_FIELD(_healSpellScore);
    VT_FIELD(_radius);
    VT_FIELD(_aggressionCoeff);
    VT_FIELD(_multiplier);
}
VT_DESCRIBE(IsBehindCover) {}
VT_DESCRIBE(IsClosestAllySafe) {
    VT_FIELD(_radius);
}
VT_DESCRIBE(IsNeedToAvoid) {}
VT_DESCRIBE(IsNeedToGoToHealthPack) {
    VT_FIELD(_distanceMultiplier);
    VT_FIELD(_healthPercentScore);
    VT_FIELD(_healthPercentMul);
}
VT_DESCRIBE(IsNeedToMoveToAirdrop) {
    VT_FIELD(_aggressionMul);
    VT_FIELD(_manaMul);
    VT_FIELD(_radius);
    VT_FIELD(_majorityMul);
    VT_FIELD(_distanceMul);
}
VT_DESCRIBE(IsSpirit) {}
VT_DESCRIBE(IsNeedToMoveToCenterTutorial) {}
VT_DESCRIBE(IsNeedToMoveToPositionTutorial) {}
VT_DESCRIBE(IsNeedToMoveToRingTutorial) {}

// Each string equals its class name, and a described scorer missing from this list would not be
// known to the registry. A new scorer therefore needs its class, its VT_DESCRIBE block and a line
// here.
void RegisterBotDecisions(Engine::AITypeRegistry& types) {
    types.RegisterScorer<HasAttackTargetInRange>("HasAttackTargetInRange");
    types.RegisterScorer<HasCurseBuff>("HasCurseBuff");
    types.RegisterScorer<HasEnemyInRange>("HasEnemyInRange");
    types.RegisterScorer<HasLowHP>("HasLowHP");
    types.RegisterScorer<HasLowMana>("HasLowMana");
    types.RegisterScorer<HasLowestHPEnemyInRange>("HasLowestHPEnemyInRange");
    types.RegisterScorer<IsCircleTooSmall>("IsCircleTooSmall");
    types.RegisterScorer<IsHealthBelowPercent>("IsHealthBelowPercent");
    types.RegisterScorer<IsInLava>("IsInLava");
    types.RegisterScorer<IsInRedZone>("IsInRedZone");
    types.RegisterScorer<IsNearBushes>("IsNearBushes");
    types.RegisterScorer<IsNeedToAttackTarget>("IsNeedToAttackTarget");
    types.RegisterScorer<IsNeedToFlee>("IsNeedToFlee");
    types.RegisterScorer<IsNeedToGoToAlly>("IsNeedToGoToAlly");
    types.RegisterScorer<IsNeedToMoveToManaPoint>("IsNeedToMoveToManaPoint");
    types.RegisterScorer<IsNeedToMoveToManaSphere>("IsNeedToMoveToManaSphere");
    types.RegisterScorer<IsNeedToMoveToRune>("IsNeedToMoveToRune");
    types.RegisterScorer<IsRedZoneInPath>("IsRedZoneInPath");
    types.RegisterScorer<HasAliveAlly>("HasAliveAlly");
    types.RegisterScorer<IsBehindCover>("IsBehindCover");
    types.RegisterScorer<IsClosestAllySafe>("IsClosestAllySafe");
    types.RegisterScorer<IsNeedToAvoid>("IsNeedToAvoid");
    types.RegisterScorer<IsNeedToGoToHealthPack>("IsNeedToGoToHealthPack");
    types.RegisterScorer<IsNeedToMoveToAirdrop>("IsNeedToMoveToAirdrop");
    types.RegisterScorer<IsSpirit>("IsSpirit");
    types.RegisterScorer<IsNeedToMoveToCenterTutorial>("IsNeedToMoveToCenterTutorial");
    types.RegisterScorer<IsNeedToMoveToPositionTutorial>("IsNeedToMoveToPositionTutorial");
    types.RegisterScorer<IsNeedToMoveToRingTutorial>("IsNeedToMoveToRingTutorial");
    RegisterMoveTargetActions(types);
    RegisterCreatureDecisions(types);
}

namespace {

using Engine::Vector3;
using Agent = Gameplay::Model::DamageAgent;

// An unchecked cast: these scorers must only be run with a context that really is a BotContext,
// since static_cast would not notice another type and the reads after it would be undefined.
BotContext& Bot(Engine::IAIContext& context) {
    return static_cast<BotContext&>(context);
}

// Call sites pass the inherited score field, so the amount comes from the scorer's settings and
// the helper only decides between that and zero.
float When(bool holds, float score) {
    return holds ? score : 0.0F;
}

// Without a player the world origin is returned, so distances computed from it are then measured
// from the origin. Scorers where that matters test bot.Player first.
Vector3 PositionOf(const BotContext& bot) {
    return bot.Player ? bot.Player->transform().position() : Vector3::zero;
}

// Zero stands for no lava checker. That makes IsNearBushes reject all bushes, since no distance is
// below zero, and keeps IsInLava false as long as _minRadius is positive.
float LavaRadius() {
    const LavaChecker* lava = LavaChecker::Instance();
    return lava ? lava->Radius() : 0.0F;
}

Agent* AgentOf(const SessionAvatar* avatar) {
    const auto* player = Engine::ExactCast<const Player>(avatar);
    return player ? Engine::ExactCast<Agent>(player->DamageAgent.Get()) : nullptr;
}

// Gives a fraction, not a percentage: 150 of 600 health is 0.25. A missing agent or a full health
// of zero gives 0, which also guards the division, but callers comparing with "less than" will
// then see the lowest health possible unless they test the agent themselves.
float HealthFraction(const Agent* agent) {
    if (!agent || agent->FullHealth.Get() == 0) {
        return 0.0F;
    }
    return static_cast<float>(agent->RemainHealth.Get()) / static_cast<float>(agent->FullHealth.Get());
}

// A player without a mana behaviour counts as having no mana, so mana differences and sums stay
// defined.
std::int32_t ManaOf(const Player* player) {
    const auto* mana = player ? Engine::ExactCast<const ManaBehaviour>(player->ManaBehaviour.Get()) : nullptr;
    return mana ? mana->CurrentMana() : 0;
}

float AggressionOf(const BotContext& bot) {
    return bot.BotAggression ? bot.BotAggression->Agression() : 0.0F;
}

// An avatar that is not a Player, or has no agent, counts as dead.
bool IsAlive(const SessionAvatar* avatar) {
    const Agent* agent = AgentOf(avatar);
    return agent && agent->IsAlive();
}

// On the same side: the same avatar, or both on one team (an avatar without a team is on no one's side).
bool SameSide(const SessionAvatar* a, const SessionAvatar* b) {
    if (a == b) {
        return true;
    }
    // Team 0 means no team. Two different avatars that both have team 0 are therefore opponents,
    // which makes everyone but the avatar itself an enemy in a mode without teams.
    const std::uint32_t team = a ? Team::ByPlayer(a->AsNetId()) : 0;
    return team != 0 && b && team == Team::ByPlayer(b->AsNetId());
}

bool HasNegativeModifier(const Player& player) {
    const auto* modifiers =
        Engine::ExactCast<const Gameplay::Model::ModifiersBehaviour>(player.ModifiersBehaviour.Get());
    // One active modifier whose data is not positive is enough, and null entries are passed over.
    return modifiers && std::any_of(modifiers->ActiveModifiers.begin(), modifiers->ActiveModifiers.end(),
                                    [](const auto* modifier) { return modifier && !modifier->Data().IsPositive; });
}

bool ModifierActive(const Player* player, const char* id) {
    const auto* modifiers =
        player ? Engine::ExactCast<const Gameplay::Model::ModifiersBehaviour>(player->ModifiersBehaviour.Get())
               : nullptr;
    return modifiers && modifiers->IsModifierActive(id);
}

// The bot's living enemy players within the range of the point (a negative range: all of them), walked in
// place: the scorers ask every frame.
int AliveEnemiesWithin(const BotContext& bot, const Vector3& point, float range) {
    // Without a session or a player the count is 0, which callers can't tell from a field without
    // enemies.
    ISessionPlayers* players = BotSession::Players();
    if (!players || !bot.Player) {
        return 0;
    }
    int count = 0;
    for (SessionAvatar* avatar : players->AliveEnemiesOf(bot.Player.Get())) {
        const auto* player = Engine::ExactCast<const Player>(avatar);
        // The range test comes first so that a negative range skips the distance, and the point is
        // then never used. The comparison is strict: an enemy exactly at the range is not counted.
        if (player && (range < 0.0F || Vector3::Distance(player->transform().position(), point) < range)) {
            ++count;
        }
    }
    return count;
}

int AliveEnemiesCount(const BotContext& bot) {
    // The negative range switches the distance test off, so the zero vector is only a filler.
    return AliveEnemiesWithin(bot, Vector3{}, -1.0F);
}

// Entries are dereferenced without a test, so the list must hold no null pointers. A player
// exactly at the range is left out.
int CountWithin(const std::vector<Player*>& players, const Vector3& point, float range) {
    return static_cast<int>(std::count_if(players.begin(), players.end(), [&](const Player* player) {
        return Vector3::Distance(player->transform().position(), point) < range;
    }));
}

// The bot's living allies, in a list whose room serves the next call.
const std::vector<Player*>& AliveAlliesOf(const Player& player) {
    // One list per thread, shared by all callers: the returned reference is to be used up before
    // the next call on that thread, which writes into the same vector. NearestAlly calls this too,
    // so don't hold the reference across it.
    static thread_local std::vector<Player*> allies;
    BotSession::AliveAllies(player, allies);
    return allies;
}

// Living players other than the bot (and than `except`) within the range of the point, on the side of
// `side` and not.
struct Sides {
    int Same = 0;
    int Other = 0;
};
// `side` decides whose team is Same and may differ from the bot. HasAliveAlly passes the ally both
// as `except` and as `side`, so neither of the pair is counted, while the airdrop scorer passes
// null and the bot, so only the bot is left out.
Sides SidesNear(const Player* bot, const Player* except, const SessionAvatar* side, const Vector3& point, float range) {
    Sides sides;
    ISessionPlayers* players = BotSession::Players();
    if (!players) {
        return sides;
    }
    for (SessionAvatar* avatar : players->AllPlayers()) {
        auto* player = Engine::ExactCast<Player>(avatar);
        if (!player || !avatar->IsAlive()) {
            continue;
        }
        // Excluded players are dropped before sorting into sides. If the bot were counted, each
        // result of Other minus Same would shift by one.
        if (player == bot || player == except || Vector3::Distance(player->transform().position(), point) >= range) {
            continue;
        }
        ++(SameSide(player, side) ? sides.Same : sides.Other);
    }
    return sides;
}

// The living ally nearest to the bot; on equal distance the earlier listed.
Player* NearestAlly(const BotContext& bot) {
    if (!bot.Player) {
        return nullptr;
    }
    Player* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    const Vector3 position = PositionOf(bot);
    for (Player* ally : AliveAlliesOf(*bot.Player)) {
        const float distance = Vector3::Distance(ally->transform().position(), position);
        if (distance < best) {
            nearest = ally;
            best = distance;
        }
    }
    return nearest;
}

// The circle is drawn around the front entry of the rune list. An empty list or an empty reference
// gives 0, the same answer as no enemy nearby.
int EnemiesNearFirstRune(const BotContext& bot, float range) {
    const auto& runes = Rune::Runes();
    const Rune* rune = runes.empty() ? nullptr : runes.front().Get();
    return rune ? AliveEnemiesWithin(bot, rune->transform().position(), range) : 0;
}

// Share of the capture time already reached: 4 of 10 gives 0.4. A missing record or a capture time
// of zero gives 0 instead of a division by zero, and the result is not clamped here.
float RuneProgress(const Rune& rune) {
    const float capture = rune.RuneSystemData ? rune.RuneSystemData->CaptureTime : 0.0F;
    return capture > 0.0F ? rune.PlayersTime.Get() / capture : 0.0F;
}

} // namespace

float HasAttackTargetInRange::Score(Engine::IAIContext& /*context*/) {
    return 0.0F;
}

// The modifier is looked up by its string id, and a bot without a player or a modifiers behaviour
// scores zero.
float HasCurseBuff::Score(Engine::IAIContext& context) {
    return When(ModifierActive(Bot(context).Player.Get(), "300006"), score);
}

// Reach is the bot's current cast radius, not a field of the scorer. Without a BotAttacking it is
// 0, and since the comparison is strict, no enemy can then be in range.
float HasEnemyInRange::Score(Engine::IAIContext& context) {
    const BotContext& bot = Bot(context);
    const Agent* enemy = bot.Memory ? bot.Memory->ClosestAttackableEnemy.Get() : nullptr;
    const float radius = bot.BotAttacking ? bot.BotAttacking->CastRadius() : 0.0F;
    return When(enemy && Vector3::Distance(enemy->transform().position(), PositionOf(bot)) < radius, score);
}

// Compares health points, not a fraction: with _hp at 300, an agent with 299 left scores and one
// with exactly 300 does not.
float HasLowHP::Score(Engine::IAIContext& context) {
    const Agent* agent = Bot(context).DamageAgent.Get();
    return When(agent && agent->RemainHealth.Get() < _hp, score);
}

// Low is relative to the card now selected: with a cost of 5, mana of 4 scores and 5 does not. No
// selection or no card means there is nothing to afford, so the result is zero.
float HasLowMana::Score(Engine::IAIContext& context) {
    const BotContext& bot = Bot(context);
    const auto* selection = bot.SpellSelection.Get();
    return When(selection && selection->Card && ManaOf(bot.Player.Get()) < selection->Card->ManaCost(), score);
}

float HasLowestHPEnemyInRange::Score(Engine::IAIContext& context) {
    const BotContext& bot = Bot(context);
    const Agent* enemy = bot.Memory ? bot.Memory->LowestHPEnemy.Get() : nullptr;
    return When(enemy && Vector3::Distance(enemy->transform().position(), PositionOf(bot)) < _range, score);
}

float IsCircleTooSmall::Score(Engine::IAIContext& /*context*/) {
    const WorldReferences* world = WorldReferences::Instance();
    const RingHexSystemModel* ring = world ? world->RingHexSystemModel.Get() : nullptr;
    return When(ring && ring->IsCircleTooSmall(), score);
}

float IsHealthBelowPercent::Score(Engine::IAIContext& context) {
    const Agent* agent = Bot(context).DamageAgent.Get();
    // The agent is tested here because HealthFraction answers 0 for a missing one, which would
    // otherwise pass as low health.
    return When(agent && HealthFraction(agent) < _percent, score);
}

float IsInLava::Score(Engine::IAIContext& context) {
    BotContext& bot = Bot(context);
    BotMovement* movement = bot.BotMovement.Get();
    const float radius = LavaRadius();
    bool inLava = false;
    // Rings smaller than _minRadius do not raise the flag at all, and without a movement there is
    // no target to test.
    if (radius >= _minRadius && movement) {
        const float d = Vector3::Distance(LevelConfigurator::Centre(), PositionOf(bot));
        // Both must hold: the bot is near or past the edge, and its movement target lies in lava.
        // With a ring radius of 10 and _radius at -1.5, a bot 9 from the centre gives -1, which is
        // above -1.5, so the margin starts 1.5 inside the edge; at 8 it gives -2 and the test
        // fails.
        inLava = d - radius > _radius && LavaChecker::InLava(movement->Target());
    }
    // Written on false as well as on true, so that a flag raised on an earlier call is cleared
    // once the bot or its target is out.
    if (movement) {
        movement->IsInLava = inLava;
    }
    return When(inLava, score);
}

float IsInRedZone::Score(Engine::IAIContext& /*context*/) {
    return 0.0F;
}

// Walks the bushes in list order and lets the first one that is empty or has a single guest
// decide; a bush with two or more guests is passed over. The order of the list, not the distance,
// picks among several bushes in range.
float IsNearBushes::Score(Engine::IAIContext& context) {
    const BotContext& bot = Bot(context);
    const Vector3 position = PositionOf(bot);
    const Vector3 centre = LevelConfigurator::Centre();
    const float lava = LavaRadius();
    const auto* self = bot.Player ? bot.Player->ModifiersBehaviour.Get() : nullptr;
    for (const auto& ref : Bushes::AllBushes()) {
        const Bushes* bush = ref.Get();
        if (!bush) {
            continue;
        }
        const Vector3 at = bush->transform().position();
        // A bush counts only when it lies inside the lava ring and within _range of the bot. Both
        // limits are exclusive.
        if (Vector3::Distance(at, centre) >= lava || Vector3::Distance(at, position) >= _range) {
            continue;
        }
        const auto& guests = bush->BushesGuests();
        if (guests.empty()) {
            return score;
        }
        if (guests.size() == 1) {
            const auto* guest = guests.front().Modifiers.Get();
            // A lone guest is acceptable only if it is the bot itself, so a bot already hiding
            // keeps its score. Identity is compared by net id between the two modifiers
            // behaviours.
            return When(guest && self && guest->netId() == self->netId(), score);
        }
    }
    return 0.0F;
}

// Adds a bonus for a weak target to the bot's aggression and mana. For a target at 10% health,
// aggression 0.5 and 10 mana, the defaults give 4 + 0.5 * 8 + 10 * 0.7 = 15. No target gives zero
// whatever the bot's mana.
float IsNeedToAttackTarget::Score(Engine::IAIContext& context) {
    const BotContext& bot = Bot(context);
    const Engine::GameObject* target = bot.TargetSelection ? bot.TargetSelection->Target.Get() : nullptr;
    if (!target) {
        return 0.0F;
    }
    const Agent* agent = target->GetComponent<Agent>();
    // A target that is resurrecting in a duel ends the scoring at zero, before aggression and mana
    // could make it attractive.
    if (agent && agent->IsDuelResurrecting()) {
        return 0.0F;
    }
    // A target without an agent still gets the aggression and mana terms; it only misses the
    // low-health bonus.
    const float low = agent && HealthFraction(agent) < _lowHealthPercent ? _lowHealthPercentScore : 0.0F;
    return low + AggressionOf(bot) * _aggressionMultiplier +
           _manaMultiplier * static_cast<float>(ManaOf(bot.Player.Get()));
}

// Sums low health, being outnumbered and the enemy's mana lead. With low health, two enemies
// against the bot alone, and 8 mana against 5, the defaults give 5 + 5 * (2 - 1) + 1 * 3 = 13.
float IsNeedToFlee::Score(Engine::IAIContext& context) {
    const BotContext& bot = Bot(context);
    ISessionPlayers* players = BotSession::Players();
    if (!players || !bot.Player) {
        return 0.0F;
    }
    // The limit is inclusive here, while the attack and ally scorers use a strict one. A bot
    // without an agent has fraction 0 and so gets the low-health score.
    const float h = HealthFraction(bot.DamageAgent.Get()) <= _lowHealthPercent ? _lowHealthScore : 0.0F;
    const Vector3 position = PositionOf(bot);
    int enemies = 0;
    int allies = 0;
    for (SessionAvatar* avatar : players->AllPlayers()) {
        auto* player = Engine::ExactCast<Player>(avatar);
        if (!player || !IsAlive(player) || Vector3::Distance(player->transform().position(), position) > _distance) {
            continue;
        }
        // The bot is not filtered out, so while listed and alive it counts as its own ally. With
        // nobody else near, the difference is -1 and the term lowers the score by _isInMajority.
        // The distance test keeps players exactly at _distance.
        ++(SameSide(player, bot.Player.Get()) ? allies : enemies);
    }
    const float m = enemies > 0 ? _hasEnemyInRange : 0.0F;
    const Agent* closest = bot.Memory ? bot.Memory->ClosestAttackableEnemy.Get() : nullptr;
    // Positive when the closest attackable enemy has more mana than the bot, negative when it has
    // less. It counts only through m, which is zero with no enemy inside _distance.
    const float manaTerm = closest ? static_cast<float>(ManaOf(closest->GetPlayer()) - ManaOf(bot.Player.Get())) : 0.0F;
    return h + _isInMajority * static_cast<float>(enemies - allies) + m * manaTerm;
}

// Rates how much the remembered closest ally needs help. With three enemies and one listed ally
// around it, the bot also in range, low health and a negative modifier, the defaults give 10 + 5 +
// 5 * (3 - 1 - 1) = 20.
float IsNeedToGoToAlly::Score(Engine::IAIContext& context) {
    const BotContext& bot = Bot(context);
    const Player* ally = bot.Memory ? bot.Memory->ClosestAlly.Get() : nullptr;
    if (!bot.Player || !ally) {
        return 0.0F;
    }
    const std::vector<Player*>& allies = AliveAlliesOf(*bot.Player);
    if (allies.empty()) {
        return 0.0F;
    }
    const Vector3 at = ally->transform().position();
    const int an = CountWithin(allies, at, _range);
    // The bot is added by hand as one more defender when it already stands within range, which
    // lowers the pull towards the ally.
    const int b = Vector3::Distance(PositionOf(bot), at) < _range ? 1 : 0;
    const int en = AliveEnemiesWithin(bot, at, _range);
    const float h = HealthFraction(AgentOf(ally)) < _lowHealthPercent ? _allyLowHealthScore : 0.0F;
    const float db = HasNegativeModifier(*ally) ? _debuffScore : 0.0F;
    return db + h + _isInMajorityScore * static_cast<float>(en - an - b);
}

// Trades aggression against distance: at aggression 0.5 the default gives 10 minus the distance,
// so a point 6 away scores 4 and one 15 away scores -5. No active point gives 0, which ranks above
// a point that is too far.
float IsNeedToMoveToManaPoint::Score(Engine::IAIContext& context) {
    const BotContext& bot = Bot(context);
    if (!bot.Player) {
        return 0.0F;
    }
    const Vector3 position = PositionOf(bot);
    const ManaRegenPoint* point =
        ManaRegenPoint::FindClosestActiveManaPointByTeam(position, Team::ByPlayer(bot.Player->AsNetId()));
    if (!point) {
        return 0.0F;
    }
    return _aggressionMul * AggressionOf(bot) - Vector3::Distance(position, point->transform().position());
}

float IsNeedToMoveToManaSphere::Score(Engine::IAIContext& context) {
    const BotContext& bot = Bot(context);
    const Vector3 position = PositionOf(bot);
    const ManasphereModel* sphere = ManasphereModel::FindClosestActiveManasphere(position);
    const auto* mana = bot.Player ? Engine::ExactCast<const ManaBehaviour>(bot.Player->ManaBehaviour.Get()) : nullptr;
    if (!sphere || !mana) {
        return 0.0F;
    }
    // Missing mana pulls and distance pushes back: 4 mana missing and a sphere 3 away give 2.5 * 4
    // - 2 * 3 = 4. At full mana only the distance is left, so the score can't rise above zero.
    return _k_m * static_cast<float>(mana->MaxMana - mana->CurrentMana()) -
           _k_d * Vector3::Distance(position, sphere->transform().position());
}

// Uses three formulas by game mode: team, duel, and the rest. All need an active rune and a
// player, and only the last one reads the inherited score field.
float IsNeedToMoveToRune::Score(Engine::IAIContext& context) {
    const BotContext& bot = Bot(context);
    const Rune* rune = Rune::GetActiveRune();
    if (!rune || !bot.Player) {
        return 0.0F;
    }
    // Zero means not taken yet. The id is stored at the first call that has a player and kept, and
    // the team branch uses it to find its own team and to skip its own entry among the rune's
    // players.
    if (_playerId == 0) {
        _playerId = bot.Player->AsNetId();
    }
    const std::int32_t mode = BotSession::LocalGameModeType();
    const float aggression = AggressionOf(bot);
    if (mode == GameModeType::Team) {
        const float progress = RuneProgress(*rune);
        int ar = 0;
        int er = 0;
        const std::uint32_t team = Team::ByPlayer(_playerId);
        for (std::uint32_t id : rune->PlayersBuffer()) {
            if (id != _playerId) {
                // Players in the rune's buffer are split into teammates and others. If the
                // scorer's own team is 0, everyone else lands among the others.
                ++(team != 0 && Team::ByPlayer(id) == team ? ar : er);
            }
        }
        ISessionPlayers* players = BotSession::Players();
        // The living avatars of the bot's team, itself included, counted in place; the session's lists know
        // the teams once it is ready.
        const int alliedTeam = players && players->IsReady() ? players->GetAliveAlliesCount(bot.Player.Get()) : 0;
        // The bonus is given when the living are equal in number on both sides. While the session
        // is not ready, the team count is 0, so the bonus then needs an enemy count of 0 as well.
        const float p = AliveEnemiesCount(bot) == alliedTeam ? _initiativePoints : 0.0F;
        // The pull weakens as one side dominates the rune, and the added 1 keeps the divisor above
        // zero. At aggression 0.5 and progress 0.4, with one teammate and three others on it, the
        // defaults give (16.5 + 4) / 3, about 6.8, before the bonus.
        return p + (aggression * _k_6 + progress * _k_7) / static_cast<float>(std::abs(er - ar) + 1);
    }
    if (GameModeType::IsDuel(mode)) {
        const float d = Vector3::Distance(PositionOf(bot), rune->transform().position());
        const int e = EnemiesNearFirstRune(bot, _runeRange);
        // Distance costs only while an enemy is near the rune. At aggression 0.5, progress 0.4 and
        // distance 6 the defaults give 10 + 4 = 14 with no enemy there, and 14 - 9 = 5 with one.
        return _k_a * aggression + RuneProgress(*rune) * _k_p - (e >= 1 ? d * _k_d : 0.0F);
    }
    const int e = EnemiesNearFirstRune(bot, _runeRange);
    // Each enemy near the rune takes away one step, down to zero: with a target of 2, no enemies
    // give 2, one gives 1, and three still give 0 instead of a negative factor.
    const int k = std::max(_targetEnemiesCount - e, 0);
    ISessionPlayers* players = BotSession::Players();
    const auto alive = [](const SessionAvatar* avatar) { return avatar->IsAlive(); };
    // Exactly two living avatars in the whole session, whatever their teams, earn the flat bonus,
    // which is added even when k is zero.
    const bool lastTwo =
        players && std::count_if(players->AllPlayers().begin(), players->AllPlayers().end(), alive) == 2;
    const float s = lastTwo ? static_cast<float>(_singleEnemyLeftPoints) : 0.0F;
    return s + score * aggression * static_cast<float>(k);
}

float IsRedZoneInPath::Score(Engine::IAIContext& /*context*/) {
    return 0.0F;
}

float HasAliveAlly::Score(Engine::IAIContext& context) {
    const BotContext& bot = Bot(context);
    const Player* ally = NearestAlly(bot);
    if (!ally) {
        return 0.0F;
    }
    const Sides sides = SidesNear(bot.Player.Get(), ally, ally, ally->transform().position(), _radius);
    const float heal = ModifierActive(ally, "300016") ? _healSpellScore : 0.0F;
    // Enemies around the ally raise the score, while helpers already there and the bot's own
    // aggression lower it. With three others, one helper and aggression 0.5 the defaults give (2 -
    // 0.5 - 0.5) * 9 = 9; with nobody around it is -9.
    return heal + (static_cast<float>(sides.Other - sides.Same) - _aggressionCoeff - AggressionOf(bot)) * _multiplier;
}

float IsBehindCover::Score(Engine::IAIContext& context) {
    const BotContext& bot = Bot(context);
    // Relies on the visibility flag in the bot's memory and traces nothing itself. Without a
    // memory the answer is zero.
    return When(bot.Memory && !bot.Memory->ClosestAttackableEnemyIsVisible, score);
}

float IsClosestAllySafe::Score(Engine::IAIContext& context) {
    // The allies considered are those of the living-allies list whose agent is not alive: none, ever.
    (void)context;
    return 0.0F;
}

float IsNeedToAvoid::Score(Engine::IAIContext& context) {
    BotContext& bot = Bot(context);
    BotMovement* movement = bot.BotMovement.Get();
    // The movement graph asks twice in one scoring (whether to wander, whether to dodge): the dangers and the bot
    // stand as they stood at the first ask.
    const std::uint64_t pass = context.scoringPass();
    bool avoiding = false;
    // A pass of 0 never reuses the stored answer. The pass number and the answer sit in the
    // context, so the reuse holds per context and not per scorer object.
    if (pass != 0 && bot.AvoidingPass == pass) {
        avoiding = bot.Avoiding;
    } else if (const Agent* agent = bot.DamageAgent.Get()) {
        for (const auto& ref : BotAvoidanceTarget::AvoidanceTargets()) {
            if (const BotAvoidanceTarget* target = ref.Get(); target && target->IsInDangerZone(*agent)) {
                avoiding = true;
                break;
            }
        }
    }
    // Stored after each call, so that a second ask in the same pass skips the walk over the
    // avoidance targets. The movement flag below is set from the reused answer too.
    bot.AvoidingPass = pass;
    bot.Avoiding = avoiding;
    if (movement) {
        movement->IsAvoiding = avoiding;
    }
    return When(avoiding, score);
}

// Scores the first suitable pack in the manager's order, not the nearest one. At half health and
// distance 16 the defaults give (1.5 - 0.5) * 20 - 16 * 0.5 = 12; at full health the same pack
// gives only 2.
float IsNeedToGoToHealthPack::Score(Engine::IAIContext& context) {
    const BotContext& bot = Bot(context);
    const HealthPackManager* manager = HealthPackManager::Instance();
    if (!manager) {
        return 0.0F;
    }
    const Vector3 position = PositionOf(bot);
    for (const auto& [index, ref] : manager->Entities()) {
        const HealthPack* pack = ref.Get();
        if (!pack) {
            continue;
        }
        const Vector3 at = pack->transform().position();
        const float distance = Vector3::Distance(position, at);
        // An inactive pack also qualifies if the gap left on the spawn timer is small enough for
        // the distance: at distance 16 the limit is 16 / 3.2 = 5, so a gap of 4 passes and a gap
        // of 6 does not.
        const bool soon = manager->SpawnTime() - manager->CurrentSpawnTime() <= distance / 3.2F;
        if (!LavaChecker::InLava(at) && (pack->IsActive() || soon)) {
            return (_healthPercentScore - HealthFraction(bot.DamageAgent.Get())) * _healthPercentMul -
                   distance * _distanceMultiplier;
        }
    }
    return 0.0F;
}

float IsNeedToMoveToAirdrop::Score(Engine::IAIContext& context) {
    const BotContext& bot = Bot(context);
    const auto& airdrops = Airdrop::Airdrops();
    const auto ready = std::find_if(airdrops.begin(), airdrops.end(), [](const Engine::Ref<Airdrop>& airdrop) {
        return airdrop && airdrop->ReadyToCapture();
    });
    // The end test must stay ahead of the dereference below, as find_if returns end when no
    // airdrop is ready.
    if (ready == airdrops.end() || !bot.Player) {
        return 0.0F;
    }
    const Vector3 at = (*ready)->transform().position();
    const Sides sides = SidesNear(bot.Player.Get(), nullptr, bot.Player.Get(), at, _radius);
    // Aggression and mana pull, while enemies around the drop and distance push back. At
    // aggression 0.5 with 10 mana, two others against one ally and distance 20, the defaults give
    // 16 + 10 - 4 - 5 = 17. The bot is in neither count.
    return _aggressionMul * AggressionOf(bot) + _manaMul * static_cast<float>(ManaOf(bot.Player.Get())) -
           _majorityMul * static_cast<float>(sides.Other - sides.Same) -
           Vector3::Distance(PositionOf(bot), at) * _distanceMul;
}

float IsSpirit::Score(Engine::IAIContext& context) {
    const BotContext& bot = Bot(context);
    const auto* spirit = bot.Player ? bot.Player->GetComponent<Gameplay::Model::RecoverSpiritBehaviour>() : nullptr;
    return When(spirit && spirit->IsSpirit(), score);
}

float IsNeedToMoveToCenterTutorial::Score(Engine::IAIContext& /*context*/) {
    // The switch value itself is the score: the inherited score field and the bot's context play
    // no part, here or in the two scorers below.
    return static_cast<float>(WorldReferences::SpecialBotToCenter());
}

float IsNeedToMoveToPositionTutorial::Score(Engine::IAIContext& /*context*/) {
    return static_cast<float>(WorldReferences::SpecialBotToPosition());
}

float IsNeedToMoveToRingTutorial::Score(Engine::IAIContext& /*context*/) {
    return static_cast<float>(WorldReferences::BotsToRing());
}

} // namespace VT
