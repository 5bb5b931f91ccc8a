/*
 * Runs a timed mana channel split between the server and the owning client. The server's Cast
 * opens the channel and announces it; the owner's CastEvocation then counts time and asks for mana
 * through AddMana. Completion, lost control, death and too much damage all leave through
 * Interrupt, which leads to EndOnServer. isCasting stops the waiting loops on both sides, while
 * _channelling is the server's own mark that a channel is open, so that each channel is closed
 * once.
 */
#include "match/spells/area/EvocationAbility.h"

#include "core/util/CollectionExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/MovementStateModel.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilityView.h"
#include "match/spells/PresentationStandIns.h"
#include "match/spells/area/detail/SpellParts.h"

#include <algorithm>
#include <cmath>

namespace VT::Gameplay::Abilities {

namespace {
using Detail::AgentOf;
using Detail::ModifiersOf;
using Gameplay::Model::DamageAgent;
using Gameplay::Model::ModifiersBehaviour;

ManaBehaviour* ManaOf(VT::Player* avatar) {
    // Null without an avatar or when its mana component is of another type, so callers test the
    // result.
    return avatar ? dynamic_cast<ManaBehaviour*>(avatar->ManaBehaviour.Get()) : nullptr;
}
} // namespace

VT_NETWORK_DESCRIBE(EvocationAbility, AbilityModel) {
    t.Command("CmdOnCastEnd", &EvocationAbility::CmdOnCastEnd);
    t.Command("CmdAddMana", &EvocationAbility::CmdAddMana);
    t.ClientRpc("RpcSetCastingPlayer", &EvocationAbility::RpcSetCastingPlayer).Channel(0);
    t.ClientRpc("RpcOnCastEnd", &EvocationAbility::RpcOnCastEnd).Channel(0);
}

float EvocationAbility::Duration() {
    if (!Data()) {
        return 0;
    }
    const auto& list = Data()->DurationList();
    return ListExtensions::TryGetElementById(list ? &*list : nullptr, std::max(0, CardLevel()));
}

Engine::Task<> EvocationAbility::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) {
    co_await AbilityModel::Cast(direction, targetPosition, isAutoAimed);
    // The budget is reset and the channel opened before the clients are told, because CmdAddMana
    // refuses requests while _channelling is false and measures them from _channelStart.
    _channelStart = Engine::Time::time();
    _granted = 0;
    _bonusGranted = false;
    _channelling = true;
    SendRpc(&EvocationAbility::RpcSetCastingPlayer);
    // Where the server is also a client, RpcSetCastingPlayer sets the block instead.
    if (!isClient()) {
        SetMovementBlock(true);
    }
    isCasting = true;
    // The owner's client ends the channel; past its duration and a margin the server ends it itself.
    const float deadline = _channelStart + Duration() + EndMargin;
    Engine::WaitWhile channel([this, deadline] { return isCasting.Get() && Engine::Time::time() < deadline; });
    co_await channel;
    // Still true only when the deadline passed first; an end through EndOnServer has already
    // cleared it. With a duration of 5 the server steps in after 6 seconds.
    if (_channelling) {
        isCasting = false;
        EndOnServer();
    }
}

void EvocationAbility::RpcSetCastingPlayer() {
    isCasting = true;
    SetMovementBlock(true);
    VT::Player* owner = Owner();
    // Every client marks the cast and blocks movement, but only the owner's goes on to listen for
    // interruptions and run the channel.
    if (!owner || !owner->hasAuthority()) {
        return;
    }
    // Drops handlers left from an earlier channel, which would otherwise be attached twice.
    Unsubscribe();
    if (ModifiersBehaviour* modifiers = ModifiersOf(owner)) {
        modifiers->OnCastControlLost.Subscribe({this, &EvocationAbility::Interrupt});
    }
    if (DamageAgent* agent = AgentOf(owner)) {
        agent->OnDied.Subscribe({this, &EvocationAbility::InterruptEvocation});
        agent->OnDamageReceived.Subscribe({this, &EvocationAbility::AccumulateDamage});
    }
    _subscribed = true;
    damageAccumulated = 0;
    if (_channel.IsRunning()) {
        StopCoroutine(_channel);
    }
    _channel = StartCoroutine(CastEvocation());
}

// Pays one point per interval, then the bonus. With a duration of 5, a bonus of 5 and frames of
// 0.25, points fall at 1, 2, 3 and 4 seconds; at 5 the loop ends before a fifth, and the bonus
// brings the total to 9. Full mana ends the loop early and still leads to the bonus, while an
// interruption clears isCasting and forfeits it.
Engine::Task<> EvocationAbility::CastEvocation() {
    const float duration = Duration();
    // The floor of 1 keeps the divisor positive: a bonus of 0 makes the whole duration one
    // interval.
    const float threshold = duration / std::max(_bonusMana, 1.0F);
    float castTimer = 0;
    float tickTimer = 0;
    auto manaBelowMax = [this] {
        ManaBehaviour* mana = ManaOf(Owner());
        return mana && mana->CurrentMana() < mana->MaxMana;
    };
    while (castTimer < duration && isCasting.Get() && manaBelowMax()) {
        if (tickTimer >= threshold) {
            tickTimer = 0;
            AddMana(1);
        }
        castTimer += Engine::Time::deltaTime();
        tickTimer += Engine::Time::deltaTime();
        co_await Engine::NextFrame();
    }
    if (isCasting.Get()) {
        // Asked for before Interrupt, since ending the channel makes the server refuse further
        // mana.
        AddMana(static_cast<std::int32_t>(std::trunc(_bonusMana)));
    }
    if (isCasting.Get()) {
        Interrupt();
    }
}

void EvocationAbility::AccumulateDamage(const Gameplay::Model::AttackData& data) {
    damageAccumulated += data.DamageDealt;
    const std::int32_t threshold = ListExtensions::TryGetElementById(_damageTreshold, std::max(0, CardLevel()));
    // Damage equal to the threshold is still tolerated: at 100, hits of 60 and 40 leave the
    // channel running and one more point breaks it.
    if (threshold < damageAccumulated) {
        Interrupt();
    }
}

void EvocationAbility::InterruptEvocation(const Gameplay::Model::DeathData&) {
    Interrupt();
}

void EvocationAbility::Interrupt() {
    // The hand breaks every card of the caster; only a running channel has something to end.
    const bool running = isCasting.Get() || _subscribed;
    if (!running) {
        return;
    }
    isCasting = false;
    OnCastEnd();
    if (isServer()) {
        // A host runs the command's body itself; a dedicated server's own interrupt (a stun, a death) ends
        // the channel on every client too.
        EndOnServer();
    } else if (hasAuthority()) {
        SendCommand(&EvocationAbility::CmdOnCastEnd);
    }
}

void EvocationAbility::OnCastEnd() {
    VT::Player* owner = Owner();
    if (auto* animator = owner ? owner->GetComponent<ANetworkAnimator>() : nullptr) {
        animator->SetTrigger("ChannelingEnd");
    }
    Unsubscribe();
    if (Engine::ParticleSystem* effect = _completedEffect.Get(); effect && owner) {
        // Parented to the caster and zeroed, so the effect plays at the caster's origin and
        // follows it.
        effect->transform().SetParent(&owner->transform(), false);
        effect->transform().setLocalPosition({});
        effect->Play();
    }
}

void EvocationAbility::CmdOnCastEnd() {
    isCasting = false;
    EndOnServer();
}

void EvocationAbility::EndOnServer() {
    // An end command that arrives after the deadline has closed the channel stops here, so clients
    // are not told twice.
    if (!_channelling) {
        return;
    }
    _channelling = false;
    SetMovementBlock(false);
    StopCastParticleEffect();
    SendRpc(&EvocationAbility::RpcOnCastEnd);
}

void EvocationAbility::RpcOnCastEnd() {
    SetMovementBlock(false);
    StopCastParticleEffect();
    // When the server ends the channel first, this stops the owner's loop without a bonus request
    // or an end command.
    isCasting = false;
}

void EvocationAbility::AddMana(std::int32_t mana) {
    if (isServer()) {
        ChangeOwnerMana(mana);
    } else if (hasAuthority()) {
        // Negative amounts become 0 before the unsigned cast, where -1 would turn into 4294967295.
        SendCommand(&EvocationAbility::CmdAddMana, static_cast<std::uint32_t>(std::max(0, mana)));
    }
}

// The amount tells the requests apart: 1 is a tick, the truncated bonus is the completion. A tick
// ahead of its time falls through to the refusal at the end.
void EvocationAbility::CmdAddMana(std::uint32_t mana) {
    if (!isCasting.Get() || !_channelling) {
        RefuseCommand("EvocationAbility: mana asked outside a channel, ignored");
        return;
    }
    const float interval = Duration() / std::max(_bonusMana, 1.0F);
    const auto bonus = static_cast<std::uint32_t>(std::trunc(_bonusMana));
    if (mana == 1) {
        // One point per interval of the server's clock since the channel began.
        const float elapsed = Engine::Time::time() - _channelStart;
        // With an interval of 1, the second point is allowed from 1.75 seconds, as 1.75 + 0.25
        // floors to 2; at 1.7 only one is.
        const float allowed = interval > 0 ? std::floor(elapsed / interval + TickTolerance) : 0.0F;
        if (static_cast<float>(_granted + 1) <= allowed) {
            ++_granted;
            ChangeOwnerMana(1);
            return;
        }
    }
    // A bonus that truncates to 1 is indistinguishable from a tick, so it is handled only by the
    // branch above.
    if (mana == bonus && mana > 1 && !_bonusGranted) {
        // The completion bonus: once the channel has run its course on the server's clock (the owner's
        // started later, when the cast reached it), or early when the caster's mana is full.
        const ManaBehaviour* owner = ManaOf(Owner());
        const bool full = owner && owner->CurrentMana() >= owner->MaxMana;
        // The same tolerance applies here: with a duration of 5 and an interval of 1, the bonus is
        // accepted from 4.75 seconds.
        const bool ranItsCourse = Engine::Time::time() - _channelStart + interval * TickTolerance >= Duration();
        if (!full && !ranItsCourse) {
            RefuseCommand("EvocationAbility: refused the completion bonus before the channel ran its course", true);
            return;
        }
        _bonusGranted = true;
        ChangeOwnerMana(static_cast<std::int32_t>(mana));
        return;
    }
    // A bonus below 1 truncates to 0, so a completed channel can ask for nothing; that is ignored
    // without a refusal.
    if (mana == 0) {
        return;
    }
    RefuseCommand("EvocationAbility: refused " + std::to_string(mana) + " mana beyond what the channel allows");
}

void EvocationAbility::ChangeOwnerMana(std::int32_t mana) {
    if (ManaBehaviour* behaviour = ManaOf(Owner())) {
        // Held between 0 and the maximum: 8 plus 5 with a maximum of 10 gives 10.
        behaviour->CurrentMana(std::clamp(behaviour->CurrentMana() + mana, 0, behaviour->MaxMana));
    }
}

void EvocationAbility::SetMovementBlock(bool blocked) {
    VT::Player* owner = Owner();
    if (auto* state = owner ? owner->GetComponent<MovementStateModel>() : nullptr) {
        state->IsBlockedByAbility = blocked;
    }
}

void EvocationAbility::StopCastParticleEffect() {
    auto* view = GetComponent<AbilityView>();
    if (Engine::ParticleSystem* particle = view ? view->CastParticle.Get() : nullptr) {
        // Clearing also removes the particles already in the air, not just new emission.
        particle->Stop(true, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    }
}

void EvocationAbility::Unsubscribe() {
    if (!_subscribed) {
        return;
    }
    _subscribed = false;
    VT::Player* owner = Owner();
    if (ModifiersBehaviour* modifiers = ModifiersOf(owner)) {
        modifiers->OnCastControlLost.Unsubscribe({this, &EvocationAbility::Interrupt});
    }
    if (DamageAgent* agent = AgentOf(owner)) {
        agent->OnDied.Unsubscribe({this, &EvocationAbility::InterruptEvocation});
        agent->OnDamageReceived.Unsubscribe({this, &EvocationAbility::AccumulateDamage});
    }
}

} // namespace VT::Gameplay::Abilities
