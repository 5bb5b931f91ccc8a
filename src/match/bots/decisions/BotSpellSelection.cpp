/*
 * Rates the cards in a bot's hand against the current fight and remembers the best one, and
 * separately watches the bot's sun ray cast. A repeating timer, or the attacking behaviour's
 * event, runs SelectNextSpell, which asks SelectSpell for the best slot and then publishes that
 * slot, its card id and its card record. The score of a slot is the sum of independent conditions,
 * which read the target, modifiers and movement through BotContext and the arena through its
 * static helpers. Enemy distances are the one piece of scoring state shared between conditions, so
 * Score has to reset them for each card. The sun ray controller shares only the context and the
 * hand with the selection.
 */
#include "match/bots/decisions/BotSpellSelection.h"

#include "core/util/KLogger.h"
#include "data/records/BotRecords.h"
#include "data/records/CardServerData.h"
#include "data/records/ModifierServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/reflect/TypeBuilder.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Rune.h"
#include "match/bots/behaviours/BotContext.h"
#include "match/bots/behaviours/BotMovement.h"
#include "match/bots/behaviours/BotSession.h"
#include "match/bots/behaviours/WorldReferences.h"
#include "match/bots/decisions/BotAttacking.h"
#include "match/bots/decisions/BotTargetSelection.h"
#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/session/Player.h"
#include "match/session/SessionPlayers.h"
#include "match/spells/AbilityModel.h"

#include <algorithm>

namespace VT {

using CardData = DataContainers::WeaponCardServerData;
using Scorer = DataContainers::BotSpellScorer;

// Start hands this method's name to InvokeRepeating as a string, so renaming the method means
// changing the entry here and that string together.
VT_DESCRIBE(BotSpellSelection) {
    VT_METHOD(SelectNextSpell);
}

namespace {

// The sun ray's card: its spell object is the one the controller watches.
constexpr const char* SunRayCard = "200019";

// Falls back to the world origin when the context has no player. Conditions for which a distance
// from the origin would be misleading check context.Player before they call this.
Engine::Vector3 BotPosition(const BotContext& context) {
    return context.Player ? context.Player->transform().position() : Engine::Vector3::zero;
}

// The target is whatever the target selection last published, so it can be one selection period
// old. Null means either no selector or no target, and the target conditions score zero for both.
Engine::GameObject* TargetOf(const BotContext& context) {
    return context.TargetSelection ? context.TargetSelection->Target.Get() : nullptr;
}

// Any active modifier of the unit whose positivity is `positive`.
bool HasModifier(const Gameplay::Model::ModifiersBehaviour* modifiers, bool positive) {
    // A null behaviour counts as having no modifiers of either kind, which lets callers pass the
    // result of a failed lookup straight in.
    return modifiers && std::any_of(modifiers->ActiveModifiers.begin(), modifiers->ActiveModifiers.end(),
                                    [positive](const Gameplay::Model::Modifiers::Experimental::Modifier* modifier) {
                                        return modifier && modifier->Data().IsPositive == positive;
                                    });
}

// Accepts null so that it can be chained directly onto TargetOf.
const Gameplay::Model::ModifiersBehaviour* ModifiersOf(const Engine::GameObject* object) {
    return object ? object->GetComponent<Gameplay::Model::ModifiersBehaviour>() : nullptr;
}

const Gameplay::Model::ModifiersBehaviour* ModifiersOf(const Player& player) {
    return Engine::ExactCast<const Gameplay::Model::ModifiersBehaviour>(player.ModifiersBehaviour.Get());
}

} // namespace

// Counts strictly nearer enemies: with distances 3, 5 and 8 and a range of 5 the result is 1.
// Without session players or an own player the list stays empty and the result is 0 for every
// range.
int SpellScorer::EnemiesCloserThan(BotContext& context, float range) {
    if (!_enemiesMeasured) {
        // Measured once for each card scored: two conditions count the living enemies near, and nothing moves
        // while a card is scored.
        _enemyDistances.clear();
        ISessionPlayers* players = BotSession::Players();
        if (players && context.Player) {
            // Room for every avatar at once, so that no later enemy count makes a match tick allocate.
            _enemyDistances.reserve(players->AllPlayers().size());
            const Engine::Vector3 position = BotPosition(context);
            for (SessionAvatar* avatar : players->AliveEnemiesOf(context.Player.Get())) {
                if (auto* enemy = Engine::ExactCast<Player>(avatar)) {
                    _enemyDistances.push_back(Engine::Vector3::Distance(enemy->transform().position(), position));
                }
            }
        }
        // Set even when nothing could be measured, so the second condition of the same card reuses
        // the empty list instead of trying again.
        _enemiesMeasured = true;
    }
    return static_cast<int>(
        std::count_if(_enemyDistances.begin(), _enemyDistances.end(), [range](float d) { return d < range; }));
}

// The comparison is strict, so a target standing exactly at the range earns nothing.
float SpellScorer::HasTargetInRange(BotContext& context, const Scorer& data) {
    const Engine::GameObject* target = TargetOf(context);
    return target && Engine::Vector3::Distance(target->transform().position(), BotPosition(context)) <
                         data.HasTargetInRange.Range
               ? data.HasTargetInRange.Points
               : 0.0F;
}

// The configured count is a minimum. With a range of 6 and a count of 2, enemies at 3, 4 and 9
// give two hits and the points are paid once, not per enemy.
float SpellScorer::MultipleEnemiesInRange(BotContext& context, const Scorer& data) {
    const auto& condition = data.MultipleEnemiesInRange;
    return EnemiesCloserThan(context, condition.Range) >= condition.Count ? condition.Points : 0.0F;
}

// The player check comes first because BotPosition would otherwise have the origin tested for
// lava.
float SpellScorer::IsSelfInLava(BotContext& context, const Scorer& data) {
    return context.Player && LavaChecker::InLava(BotPosition(context)) ? data.IsSelfInLava.Points : 0.0F;
}

// Nearness is measured from the arena centre, not from a rune object, and it only counts while
// some rune is active.
float SpellScorer::TargetNearRune(BotContext& context, const Scorer& data) {
    const Engine::GameObject* target = TargetOf(context);
    return Rune::HasActiveRune() && target &&
                   Engine::Vector3::Distance(target->transform().position(), LevelConfigurator::Centre()) <
                       data.TargetNearRune.Range
               ? data.TargetNearRune.Points
               : 0.0F;
}

// A debuff here is any active modifier whose data is not marked positive; one is enough, and more
// do not raise the points.
float SpellScorer::IsSelfUnderDeBuff(BotContext& context, const Scorer& data) {
    return HasModifier(context.ModifiersBehaviour.Get(), false) ? data.IsSelfUnderDeBuff.Points : 0.0F;
}

float SpellScorer::TargetIsUnderDeBuff(BotContext& context, const Scorer& data) {
    return HasModifier(ModifiersOf(TargetOf(context)), false) ? data.TargetIsUnderDeBuff.Points : 0.0F;
}

float SpellScorer::TargetIsNearEdge(BotContext& context, const Scorer& data) {
    const Engine::GameObject* target = TargetOf(context);
    const WorldReferences* world = WorldReferences::Instance();
    const LavaChecker* lava = LavaChecker::Instance();
    // Scores nothing until there is a target and both the ring system and the lava checker exist;
    // the radius below is read from the latter.
    if (!target || !world || !world->RingHexSystemModel || !lava) {
        return 0.0F;
    }
    const float inside =
        lava->Radius() - Engine::Vector3::Distance(target->transform().position(), LevelConfigurator::Centre());
    return inside > data.TargetIsNearEdge.Range ? data.TargetIsNearEdge.Points : 0.0F;
}

// The counterpart of MultipleEnemiesInRange, fed by the same measured distances. As an empty list
// counts zero enemies, these points are also given when there are no session players to measure.
float SpellScorer::HasNoEnemiesInRange(BotContext& context, const Scorer& data) {
    return EnemiesCloserThan(context, data.NoEnemiesInRange.Range) == 0 ? data.NoEnemiesInRange.Points : 0.0F;
}

float SpellScorer::TargetIsInLava(BotContext& context, const Scorer& data) {
    const Engine::GameObject* target = TargetOf(context);
    return target && LavaChecker::InLava(target->transform().position()) ? data.TargetIsInLava.Points : 0.0F;
}

float SpellScorer::TargetIsUnderBuff(BotContext& context, const Scorer& data) {
    return HasModifier(ModifiersOf(TargetOf(context)), true) ? data.TargetIsUnderBuff.Points : 0.0F;
}

// Stops at the first living ally that is both in range and debuffed, so several such allies are
// worth no more than one.
float SpellScorer::IsAllyUnderDebuff(BotContext& context, const Scorer& data) {
    if (!context.Player) {
        return 0.0F;
    }
    const Engine::Vector3 position = BotPosition(context);
    for (Player* ally : BotSession::AliveAllies(*context.Player)) {
        if (Engine::Vector3::Distance(ally->transform().position(), position) < data.AllyUnderDebuff.Range &&
            HasModifier(ModifiersOf(*ally), false)) {
            return data.AllyUnderDebuff.Points;
        }
    }
    return 0.0F;
}

// Looks at no projectile itself: it trusts the movement behaviour's avoiding flag, and there is no
// range to tune in this condition.
float SpellScorer::HasProjectilesInRange(BotContext& context, const Scorer& data) {
    return context.BotMovement && context.BotMovement->IsAvoiding ? data.IsAvoiding.Points : 0.0F;
}

// Data keeps the scorer asset alive while the conditions read it by reference, and it still points
// to the last rated card's asset afterwards.
float SpellScorer::Score(BotContext& context, const CardData& card) {
    Data = card.BotSpellScorer();
    if (!Data) {
        return 0.0F;
    }
    const Scorer& data = *Data;
    // Distances belong to one rating only. Without this reset every later card would be scored
    // with the enemy positions of the first one.
    _enemiesMeasured = false;
    return HasTargetInRange(context, data) + MultipleEnemiesInRange(context, data) + IsSelfInLava(context, data) +
           TargetNearRune(context, data) + IsSelfUnderDeBuff(context, data) + TargetIsUnderDeBuff(context, data) +
           TargetIsNearEdge(context, data) + HasNoEnemiesInRange(context, data) + TargetIsInLava(context, data) +
           TargetIsUnderBuff(context, data) + IsAllyUnderDebuff(context, data) + HasProjectilesInRange(context, data);
}

// The context must be fetched before the timer first fires, since without it every slot scores -1.
// The _subscribed flag keeps the handler from being added twice and tells OnDestroy whether there
// is one to remove.
void BotSpellSelection::Start() {
    _botContext = GetComponent<BotContext>();
    if (auto* attacking = GetComponent<BotAttacking>(); attacking && !_subscribed) {
        attacking->OnCantCastCurrentSpell.Subscribe({this, &BotSpellSelection::SelectNextSpell});
        _subscribed = true;
    }
    // The random first delay of up to a second spreads the scoring of bots that start together
    // over different ticks; after it the period is fixed.
    InvokeRepeating("SelectNextSpell", Engine::Random::Range(0.0F, 1.0F), SelectPeriod);
}

// Removes the handler bound to this object, which the event would otherwise still hold after the
// object is gone.
void BotSpellSelection::OnDestroy() {
    if (auto* attacking = GetComponent<BotAttacking>(); attacking && _subscribed) {
        attacking->OnCantCastCurrentSpell.Unsubscribe({this, &BotSpellSelection::SelectNextSpell});
    }
}

Gameplay::Model::AbilitiesBehaviour* BotSpellSelection::Hand() const {
    const BotContext* context = _botContext.Get();
    return context ? context->AbilitiesBehaviour.Get() : nullptr;
}

// Does nothing at all while locked, so slot, id and card stay as they were when the lock was
// taken. This holds for the timer and for the attacking event alike.
void BotSpellSelection::SelectNextSpell() {
    if (LockSelection) {
        return;
    }
    NextSpell = SelectSpell();
    Gameplay::Model::AbilitiesBehaviour* hand = Hand();
    // The slot is an index, so slot 2 needs at least three abilities. When the hand is missing or
    // shorter, NextSpell has already been updated but CardId and Card keep their previous values.
    if (!hand || hand->Abilities.Count() < static_cast<std::size_t>(NextSpell) + 1) {
        return;
    }
    const Gameplay::Abilities::AbilityModel* ability = hand->AbilityAt(NextSpell);
    if (!ability) {
        KLogger::LogError("Ability is null");
        return;
    }
    CardId = ability->DataId.Get();
    Card = RegistryData::GetDataById<CardData>(CardId);
}

// The strict comparison gives ties to the lower slot: scores of -1, 3 and 3 choose slot 1. When
// every slot scores -1, slot 0 is returned, so the result is always a valid index but not proof of
// a usable card.
int BotSpellSelection::SelectSpell() {
    int best = 0;
    float bestScore = GetScoreForSpellIndex(0);
    for (int slot = 1; slot < Gameplay::Model::AbilitiesBehaviour::HandSize; ++slot) {
        const float score = GetScoreForSpellIndex(slot);
        if (score > bestScore) {
            best = slot;
            bestScore = score;
        }
    }
    return best;
}

float BotSpellSelection::GetScoreForSpellIndex(int index) {
    const std::shared_ptr<CardData> card = GetAbilityData(index);
    BotContext* context = _botContext.Get();
    // The -1 sets an unrateable slot below a card whose conditions all fail, which scores 0. Score
    // would return 0 for a missing scorer too, so this check has to come first.
    if (!card || !card->BotSpellScorer() || !context) {
        return -1.0F;
    }
    return _spellScorer.Score(*context, *card);
}

// Looks up the record through the ability's data id; a missing hand or ability gives null, which
// the caller turns into -1.
std::shared_ptr<CardData> BotSpellSelection::GetAbilityData(int index) const {
    const Gameplay::Model::AbilitiesBehaviour* hand = Hand();
    const Gameplay::Abilities::AbilityModel* ability = hand ? hand->AbilityAt(index) : nullptr;
    return ability ? RegistryData::GetDataById<CardData>(ability->DataId.Get()) : nullptr;
}

void BotSunRayController::Start() {
    _botContext = GetComponent<BotContext>();
    _abilitiesBehaviour = GetComponentInParent<Gameplay::Model::AbilitiesBehaviour>(true);
}

// Works in two stages: it searches the hand until the sun ray is found, then follows that
// ability's casting state from update to update.
void BotSunRayController::Update() {
    Gameplay::Model::AbilitiesBehaviour* hand = _abilitiesBehaviour.Get();
    if (!_found && hand) {
        for (std::size_t slot = 0; slot < hand->Abilities.Count(); ++slot) {
            Gameplay::Abilities::AbilityModel* ability = hand->AbilityAt(static_cast<int>(slot));
            if (ability && ability->DataId.Get() == SunRayCard) {
                _sunRayAbility = ability;
                _found = true;
            }
        }
        // A shorter hand may still be filling, so the search goes on next update. Only a full list
        // without the card ends it, by disabling this behaviour.
        if (!_found && hand->Abilities.Count() == FullAbilityListLength) {
            setEnabled(false);
            return;
        }
    }
    Gameplay::Abilities::AbilityModel* sunRay = _sunRayAbility.Get();
    if (!sunRay) {
        return;
    }
    if (sunRay->IsCasting()) {
        const BotContext* context = _botContext.Get();
        // Remembers a cast once it has been seen with a target. Losing the target later in the
        // cast does not clear the flag.
        if (context && TargetOf(*context)) {
            _oldIsCasting = true;
        }
    } else if (_oldIsCasting) {
        // Reached on the first update after a remembered cast has ended. Clearing the flag makes
        // the interrupt happen once per cast rather than on every idle update.
        sunRay->Interrupt();
        _oldIsCasting = false;
    }
}

} // namespace VT
