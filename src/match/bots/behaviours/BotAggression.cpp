/*
 * Computes a bot's aggression on demand and lets spells change it for a while. A base value is
 * settled at start, and each query then adds or substitutes values for the avatar's current
 * statuses and modifiers. Boosters on spell objects place marks in the caster's buff container,
 * where the same query finds them and adds the value of their id. A booster owns its marks and the
 * container only points to them, so a mark has to leave the container before it is freed.
 */
#include "match/bots/behaviours/BotAggression.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/CommonExtensions.h"
#include "data/records/BotRecords.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/bots/behaviours/BotSession.h"
#include "match/bots/behaviours/BotsDataHolder.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"
#include "match/spells/AbilityModel.h"
#include "match/spells/UnitAbilityModel.h"

#include <algorithm>

namespace VT {

namespace Exp = Gameplay::Model::Modifiers::Experimental;

Engine::PerWorld<std::int32_t> BotAggression::_aggressionIndexer =
    ResetUtility::Register<BotAggression, std::int32_t>("AggressionIndexer");

VT_DESCRIBE(BotAggression) {
    t.Field<&BotAggression::_aggressionIndexer>("AggressionIndexer").Private();
}

void BotAggression::Start() {
    _modifiersBehaviour = GetComponentInParent<Gameplay::Model::ModifiersBehaviour>(true);
    // A value set before start is kept, and no index is drawn here, so such a bot does not advance
    // the shared counter. A value of about 0 counts as unset and is replaced.
    if (CommonExtensions::Approximately(_initialAgression, 0.0F)) {
        _initialAgression = GetInitialAggression();
    }
}

std::int32_t BotAggression::AggressionIndex() {
    if (_aggressionIndex == -1) {
        _aggressionIndex = (*_aggressionIndexer)++;
        // The test follows the increment: with three bots the third takes 2, the counter reaches 3
        // and returns to 0.
        if (*_aggressionIndexer >= BotSession::GetBotsCount()) {
            *_aggressionIndexer = 0;
        }
    }
    return _aggressionIndex;
}

float BotAggression::GetInitialAggression() {
    BotsDataHolder* holder = BotsDataHolder::Instance();
    // This returns before an index is drawn, so a bot starting without a holder or a session
    // leaves the counter alone.
    if (!holder || !BotSession::Exists()) {
        return 0;
    }
    return holder->GetBotAggression(BotSession::LocalGameModeType(), BotSession::GetBotsCount(), AggressionIndex());
}

float BotAggression::GetAggression() const {
    static const DataContainers::AI::BotAggressionData defaults;
    const DataContainers::AI::BotAggressionData& data = BotAggressionData ? *BotAggressionData : defaults;
    const Gameplay::Model::ModifiersBehaviour* modifiers = _modifiersBehaviour.Get();
    float a = _initialAgression;
    if (!modifiers) {
        return a;
    }
    const Exp::StatusReporter& status = modifiers->Status;
    if (status.Check<Exp::ICastDisable>()) {
        a += data.CastDisableAggressionValue;
    }
    if (status.Check<Exp::IReflective>()) {
        a += data.ReflectiveAggressionValue;
    }
    // This term scales with the count, so two attack receivers add twice the value, while the
    // status checks around it add theirs at most once.
    a += data.AttackReceiverAggressionValue * static_cast<float>(status.CheckCount<Exp::IAttackReciever>());
    if (modifiers->IsModifierActive("300024")) {
        a += data.PurifyAggressionValue;
    }
    // Healing and weakness replace everything before them.
    if (modifiers->IsModifierActive("300015")) {
        a = data.HealAggressionValue;
    }
    if (modifiers->IsModifierActive("300017")) {
        a += data.HealthRegenAggressionValue;
    }
    if (status.Check<Exp::IManaRegeneration>()) {
        a += data.ManaRegenAggressionValue;
    }
    // Order decides the result. With a base of 1, a cast-disable value of 2, a heal value of 5 and
    // a health regeneration value of 3, the sum runs 1, 3, 5, 8, and weakness then discards the 8
    // as well. What follows still adds on top.
    if (modifiers->IsModifierActive("300035")) {
        a = data.WeaknessAggressionValue;
    }
    if (modifiers->IsModifierActive("300028")) {
        a += data.RageRuneAggressionValue;
    }
    if (modifiers->IsModifierActive("300013")) {
        a += data.GetAgressionValue("haste");
    }
    if (status.Check<Exp::IInvisibility>()) {
        a += data.GetAgressionValue("invisibility");
    }
    if (status.Check<Exp::IAstral>()) {
        a += data.GetAgressionValue("astral_shift");
    }
    modifiers->BuffContainer.ForEach<Exp::IBotAgressionBooster>([&](Exp::IBotAgressionBooster* booster) {
        if (booster) {
            a += data.GetAgressionValue(booster->GetId());
        }
    });
    return a;
}

void BotAggressionBooster::StartBoost(Gameplay::Model::ModifiersBehaviour* modifiers) {
    if (!modifiers) {
        return;
    }
    // The container receives a raw pointer while _marks owns the object. The mark lives on the
    // heap, so moving its unique_ptr or growing the vector leaves that pointer valid.
    auto mark = std::make_unique<BotAggressionBoosterMark>(Id);
    modifiers->BuffContainer.Add<Exp::IBotAgressionBooster>(mark.get());
    _marks.push_back({modifiers, std::move(mark)});
}

void BotAggressionBooster::FinishBoost(Gameplay::Model::ModifiersBehaviour* modifiers) {
    // Finds the oldest mark on this avatar, so overlapping boosts are taken out in the order they
    // were placed.
    auto placed = std::find_if(_marks.begin(), _marks.end(),
                               [modifiers](const Placed& entry) { return entry.Modifiers.Get() == modifiers; });
    // A null argument can match an entry whose avatar is gone, hence the test for it; such an
    // entry stays until OnDestroy clears the list.
    if (!modifiers || placed == _marks.end()) {
        return;
    }
    modifiers->BuffContainer.Remove<Exp::IBotAgressionBooster>(placed->Mark.get());
    _marks.erase(placed);
}

void BotAggressionBooster::OnDestroy() {
    // A mark never outlives its booster in a container that still exists.
    for (Placed& placed : _marks) {
        if (Gameplay::Model::ModifiersBehaviour* modifiers = placed.Modifiers.Get()) {
            modifiers->BuffContainer.Remove<Exp::IBotAgressionBooster>(placed.Mark.get());
        }
    }
    _marks.clear();
}

namespace {

Gameplay::Model::ModifiersBehaviour* OwnerModifiers(const Gameplay::Abilities::AbilityModel* ability) {
    const Player* owner = ability ? ability->Owner() : nullptr;
    // The spell learns its owner once it has started; its owner's id is known from its spawn.
    if (!owner && ability) {
        owner = Player::GetPlayerByNetID(ability->OwnerId.Get());
    }
    return owner ? Engine::ExactCast<Gameplay::Model::ModifiersBehaviour>(owner->ModifiersBehaviour.Get()) : nullptr;
}

} // namespace

void ChainLightningAggressionBooster::Awake() {
    if (auto* ability = GetComponent<Gameplay::Abilities::AbilityModel>()) {
        ability->OnCast.Subscribe({this, &ChainLightningAggressionBooster::OnCastData});
        _subscribed = true;
    }
}

void ChainLightningAggressionBooster::OnDestroy() {
    if (auto* ability = GetComponent<Gameplay::Abilities::AbilityModel>(); ability && _subscribed) {
        ability->OnCast.Unsubscribe({this, &ChainLightningAggressionBooster::OnCastData});
    }
    // The base call takes out the marks whose time had not run out when the spell object is
    // destroyed.
    BotAggressionBooster::OnDestroy();
}

void ChainLightningAggressionBooster::OnCastData(Gameplay::Abilities::CastData /*data*/) {
    Gameplay::Model::ModifiersBehaviour* modifiers = OwnerModifiers(GetComponent<Gameplay::Abilities::AbilityModel>());
    if (!modifiers) {
        return;
    }
    StartBoost(modifiers);
    StartCoroutine(AgressionBoost(modifiers, ChainLightningBoostTime));
}

// The avatar is held as a Ref because it may be destroyed during the wait; Get then gives null and
// FinishBoost returns without effect.
Engine::Task<>
ChainLightningAggressionBooster::AgressionBoost(Engine::Ref<Gameplay::Model::ModifiersBehaviour> modifiers,
                                                float duration) {
    Engine::WaitForSeconds wait(duration);
    co_await wait;
    FinishBoost(modifiers.Get());
}

void ActiveStatusAggressionBooster::Awake() {
    if (auto* ability = GetComponent<Gameplay::Abilities::Model::UnitAbilityModel>()) {
        ability->OnActiveStatusChange.Subscribe({this, &ActiveStatusAggressionBooster::OnActiveStatusChange});
        _subscribed = true;
    }
}

void ActiveStatusAggressionBooster::OnDestroy() {
    if (auto* ability = GetComponent<Gameplay::Abilities::Model::UnitAbilityModel>(); ability && _subscribed) {
        ability->OnActiveStatusChange.Unsubscribe({this, &ActiveStatusAggressionBooster::OnActiveStatusChange});
    }
    BotAggressionBooster::OnDestroy();
}

void ActiveStatusAggressionBooster::OnActiveStatusChange(bool active) {
    // Repeated reports of the same status change nothing, so one activation places one mark. If no
    // owner is found, _boosting stays false and a later true tries again.
    if (active && !_boosting) {
        // Remembering the marked avatar lets the finish address the same one without another owner
        // look-up.
        _boosted = OwnerModifiers(GetComponent<Gameplay::Abilities::AbilityModel>());
        if (_boosted) {
            StartBoost(_boosted.Get());
            _boosting = true;
        }
    } else if (!active && _boosting) {
        FinishBoost(_boosted.Get());
        _boosting = false;
        _boosted = nullptr;
    }
}

} // namespace VT
