/*
 * Declares the scorers as small classes over one interface: a Score override, plus public fields
 * that hold the tuning with its defaults. A scorer without fields of its own works with the score
 * value inherited from ContextualScorer, or returns a value it doesn't tune. Fields are weights,
 * limits or ranges in the formulas of Score, so a change of default shifts how that scorer weighs
 * against the others in a graph. Apart from the player id kept by IsNeedToMoveToRune, the classes
 * declare no state of their own.
 */
#pragma once

// The bots' decision scorers: each looks at the bot's situation (its BotContext) and returns a number; the
// decision graphs sum them per option. IsInLava and IsNeedToAvoid also keep the movement's lava and
// avoiding flags current on every call.

#include "engine/ai/ContextualScorer.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>

namespace Engine {
class AITypeRegistry;
}

namespace VT {

// Registers every bot scorer below, the move-target actions and the creature decisions: every type the
// bots' graphs may name.
void RegisterBotDecisions(Engine::AITypeRegistry& types);

class HasAttackTargetInRange final : public Engine::ContextualScorer {
    VT_REFLECTABLE(HasAttackTargetInRange);

public:
    float Score(Engine::IAIContext& context) override;
};

class HasCurseBuff final : public Engine::ContextualScorer {
    VT_REFLECTABLE(HasCurseBuff);

public:
    float Score(Engine::IAIContext& context) override;
};

class HasEnemyInRange final : public Engine::ContextualScorer {
    VT_REFLECTABLE(HasEnemyInRange);

public:
    float Score(Engine::IAIContext& context) override;
};

class HasLowHP final : public Engine::ContextualScorer {
    VT_REFLECTABLE(HasLowHP);

public:
    float Score(Engine::IAIContext& context) override;
    // In health points; the agent must have fewer than this.
    std::int32_t _hp = 300;
};

class HasLowMana final : public Engine::ContextualScorer {
    VT_REFLECTABLE(HasLowMana);

public:
    float Score(Engine::IAIContext& context) override;
};

class HasLowestHPEnemyInRange final : public Engine::ContextualScorer {
    VT_REFLECTABLE(HasLowestHPEnemyInRange);

public:
    float Score(Engine::IAIContext& context) override;
    // At the default of 0 the scorer can't fire, because the distance must be strictly below it. A
    // positive value has to be set for it to have any effect.
    float _range = 0.0F;
};

class IsCircleTooSmall final : public Engine::ContextualScorer {
    VT_REFLECTABLE(IsCircleTooSmall);

public:
    float Score(Engine::IAIContext& context) override;
};

class IsHealthBelowPercent final : public Engine::ContextualScorer {
    VT_REFLECTABLE(IsHealthBelowPercent);

public:
    float Score(Engine::IAIContext& context) override;
    // A fraction of full health from 0 to 1 despite the name, so 0.5 means half.
    float _percent = 0.5F;
};

class IsInLava final : public Engine::ContextualScorer {
    VT_REFLECTABLE(IsInLava);

public:
    float Score(Engine::IAIContext& context) override;
    // Offset from the lava edge, compared with the bot's distance beyond that edge. A negative
    // value reaches inwards, so the default starts 1.5 before the edge.
    float _radius = -1.5F;
    // Smallest lava radius at which the scorer still reports lava.
    float _minRadius = 4.0F;
};

class IsInRedZone final : public Engine::ContextualScorer {
    VT_REFLECTABLE(IsInRedZone);

public:
    float Score(Engine::IAIContext& context) override;
};

class IsNearBushes final : public Engine::ContextualScorer {
    VT_REFLECTABLE(IsNearBushes);

public:
    float Score(Engine::IAIContext& context) override;
    // Search distance around the bot; at the default of 0 no bush qualifies.
    float _range = 0.0F;
};

class IsNeedToAttackTarget final : public Engine::ContextualScorer {
    VT_REFLECTABLE(IsNeedToAttackTarget);

public:
    float Score(Engine::IAIContext& context) override;
    // Aggression and mana scale their terms, while _lowHealthPercentScore is a flat bonus added
    // when the target's health fraction is below _lowHealthPercent.
    float _aggressionMultiplier = 8.0F;
    float _lowHealthPercent = 0.15F;
    float _lowHealthPercentScore = 4.0F;
    float _manaMultiplier = 0.7F;
};

class IsNeedToFlee final : public Engine::ContextualScorer {
    VT_REFLECTABLE(IsNeedToFlee);

public:
    float Score(Engine::IAIContext& context) override;
    // A weight per player of difference between enemies and allies, not a flag. It acts in both
    // directions, so being in the majority lowers the wish to flee.
    float _isInMajority = 5.0F;
    float _distance = 10.0F;
    float _lowHealthPercent = 0.15F;
    float _lowHealthScore = 5.0F;
    // Also a weight: it multiplies the mana difference to the closest enemy, and counts as zero
    // while no enemy is within _distance.
    float _hasEnemyInRange = 1.0F;
};

class IsNeedToGoToAlly final : public Engine::ContextualScorer {
    VT_REFLECTABLE(IsNeedToGoToAlly);

public:
    float Score(Engine::IAIContext& context) override;
    // Points for each enemy in excess of the defenders around the ally; more defenders than
    // enemies make the term negative.
    float _isInMajorityScore = 5.0F;
    // Used for three counts, all around the ally and not around the bot: other allies, enemies,
    // and the bot itself.
    float _range = 10.0F;
    float _allyLowHealthScore = 5.0F;
    float _lowHealthPercent = 0.15F;
    float _debuffScore = 10.0F;
};

class IsNeedToMoveToManaPoint final : public Engine::ContextualScorer {
    VT_REFLECTABLE(IsNeedToMoveToManaPoint);

public:
    float Score(Engine::IAIContext& context) override;
    // At full weight this is also the break-even distance per unit of aggression: at aggression 1
    // a point 20 away scores zero.
    float _aggressionMul = 20.0F;
};

class IsNeedToMoveToManaSphere final : public Engine::ContextualScorer {
    VT_REFLECTABLE(IsNeedToMoveToManaSphere);

public:
    float Score(Engine::IAIContext& context) override;
    // Points per missing mana, against _k_d points lost per unit of distance. With the defaults,
    // one missing mana pays for 1.25 units of distance.
    float _k_m = 2.5F;
    float _k_d = 2.0F;
};

class IsNeedToMoveToRune final : public Engine::ContextualScorer {
    VT_REFLECTABLE(IsNeedToMoveToRune);

public:
    float Score(Engine::IAIContext& context) override;
    // Radius in which enemies near the rune are counted, outside the team mode.
    float _runeRange = 3.5F;
    // Number of enemies near the rune at which its pull drops to zero; used, like
    // _singleEnemyLeftPoints, only outside the team and duel modes.
    std::int32_t _targetEnemiesCount = 2;
    std::int32_t _singleEnemyLeftPoints = 19;
    // _k_6 weighs aggression and _k_7 the capture progress, both in the team mode only.
    float _k_6 = 33.0F;
    float _k_7 = 10.0F;
    // The duel weights: aggression, capture progress, and the cost per unit of distance, which
    // applies only with an enemy near the rune.
    float _k_a = 20.0F;
    float _k_p = 10.0F;
    float _k_d = 1.5F;
    // Flat bonus of the team mode, for equal numbers of living players on both sides.
    float _initiativePoints = 10.0F;

private:
    // Filled by Score at its first call with a player; 0 until then.
    std::uint32_t _playerId = 0;
};

class IsRedZoneInPath final : public Engine::ContextualScorer {
    VT_REFLECTABLE(IsRedZoneInPath);

public:
    float Score(Engine::IAIContext& context) override;
};

class HasAliveAlly final : public Engine::ContextualScorer {
    VT_REFLECTABLE(HasAliveAlly);

public:
    float Score(Engine::IAIContext& context) override;
    // Flat bonus while the nearest ally carries the modifier that Score looks up; _multiplier does
    // not scale it.
    float _healSpellScore = 19.0F;
    float _radius = 5.0F;
    // Subtracted from the head count before _multiplier applies, so with the defaults it costs 4.5
    // points.
    float _aggressionCoeff = 0.5F;
    float _multiplier = 9.0F;
};

class IsBehindCover final : public Engine::ContextualScorer {
    VT_REFLECTABLE(IsBehindCover);

public:
    float Score(Engine::IAIContext& context) override;
};

class IsClosestAllySafe final : public Engine::ContextualScorer {
    VT_REFLECTABLE(IsClosestAllySafe);

public:
    float Score(Engine::IAIContext& context) override;
    float _radius = 5.0F;
};

class IsNeedToAvoid final : public Engine::ContextualScorer {
    VT_REFLECTABLE(IsNeedToAvoid);

public:
    float Score(Engine::IAIContext& context) override;
};

class IsNeedToGoToHealthPack final : public Engine::ContextualScorer {
    VT_REFLECTABLE(IsNeedToGoToHealthPack);

public:
    float Score(Engine::IAIContext& context) override;
    float _distanceMultiplier = 0.5F;
    // Set above 1 so that the health term stays positive even at full health: (1.5 - 1) * 20 = 10
    // points, which a distance of 20 uses up at the default multiplier.
    float _healthPercentScore = 1.5F;
    float _healthPercentMul = 20.0F;
};

// The tutorial battles' movement switches, which their script sets on WorldReferences (20000 on, 0 off).
class IsNeedToMoveToCenterTutorial final : public Engine::ContextualScorer {
    VT_REFLECTABLE(IsNeedToMoveToCenterTutorial);

public:
    float Score(Engine::IAIContext& context) override;
};

class IsNeedToMoveToPositionTutorial final : public Engine::ContextualScorer {
    VT_REFLECTABLE(IsNeedToMoveToPositionTutorial);

public:
    float Score(Engine::IAIContext& context) override;
};

class IsNeedToMoveToRingTutorial final : public Engine::ContextualScorer {
    VT_REFLECTABLE(IsNeedToMoveToRingTutorial);

public:
    float Score(Engine::IAIContext& context) override;
};

class IsNeedToMoveToAirdrop final : public Engine::ContextualScorer {
    VT_REFLECTABLE(IsNeedToMoveToAirdrop);

public:
    float Score(Engine::IAIContext& context) override;
    float _aggressionMul = 32.0F;
    float _manaMul = 1.0F;
    float _radius = 5.0F;
    // Points lost for each enemy in excess of allies near the airdrop, and gained when the allies
    // are more.
    float _majorityMul = 4.0F;
    float _distanceMul = 0.25F;
};

class IsSpirit final : public Engine::ContextualScorer {
    VT_REFLECTABLE(IsSpirit);

public:
    float Score(Engine::IAIContext& context) override;
};

} // namespace VT
