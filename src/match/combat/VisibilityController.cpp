/*
 * Turns the statuses on a unit into one of four visibility states, chosen for the local viewer.
 * Listeners on the unit's containers keep an invisibility count and an astral flag, and Tick reads
 * these together with the reveal timer to pick the state. ChangeState then tells the listeners of
 * the old and new states. VisibleFor answers the same question for a given target, and the unit's
 * death stops Tick from choosing further states.
 */
#include "match/combat/VisibilityController.h"

#include "engine/time/Time.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/VisibilityBuffs.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"

namespace VT::Gameplay::Model {

namespace Exp = Modifiers::Experimental;

VisibilityController::VisibilityController(ModifiersBehaviour& modifiersBehaviour)
    : _modifiersBehaviour(&modifiersBehaviour) {
    auto& container = modifiersBehaviour.BuffContainer;
    container.OnStatusAdd.AddListener<Exp::IInvisibility>([this] { ++_invisibilitiesCount; });
    container.OnStatusRemove.AddListener<Exp::IInvisibility>([this] { --_invisibilitiesCount; });
    auto& status = modifiersBehaviour.Status;
    status.OnActivate.AddListener<Exp::IAstral>([this] { _astralActive = true; });
    status.OnDeactivate.AddListener<Exp::IAstral>([this] { _astralActive = false; });
}

VisibilityController::~VisibilityController() {
    // After OnDied the pointer is already null, so nothing is unsubscribed twice. The stored agent
    // is used only while the unit still reports one.
    if (_damageAgent && _modifiersBehaviour->DamageAgent) {
        _damageAgent->OnDied.Unsubscribe({this, &VisibilityController::OnDied});
    }
}

void VisibilityController::AttachDamageAgent(ADamageAgent& damageAgent) {
    _damageAgent = &damageAgent;
    damageAgent.OnDied.Subscribe({this, &VisibilityController::OnDied});
}

void VisibilityController::ChangeState(int value) {
    // Staying in a state raises no events, so Tick can ask for the same state every frame. As the
    // controller starts in Visible, listeners get no Enter for it until another state has been
    // left.
    if (value == _internalCurrentVisibleState) {
        return;
    }
    (*this)[_internalCurrentVisibleState].Exit();
    (*this)[value].Enter();
    _internalCurrentVisibleState = value;
}

void VisibilityController::Tick() {
    if (!_isActive) {
        return;
    }
    // Astral matters only without an invisibility; with one active, the branches below decide and
    // the astral flag is not read.
    if (_invisibilitiesCount < 1) {
        ChangeState(_astralActive ? Astral : Visible);
        return;
    }
    const auto& container = _modifiersBehaviour->BuffContainer;
    const int bushes = container.Count<Exp::BushesInvisibilityBuff>();
    const int plain = container.Count<Exp::InvisibleBuff>();
    const bool blocked = container.Count<Exp::IBlockInvisibility>() > 0;
    const float deltaTime = Engine::Time::deltaTime();
    if (bushes >= 1 && bushes >= plain && blocked) {
        ChangeState(Visible);
    } else if (_visibleTimer <= 0) {
        ChangeState(VisibleCheck() ? HalfVisible : Invisible);
    } else {
        ChangeState(Visible);
        // The timer drains only in this branch. From 0.05 with steps of 0.02 it gives three
        // visible frames and ends at -0.01; the fourth goes back to VisibleCheck.
        _visibleTimer -= deltaTime;
    }
    _invisibileTime += deltaTime;
}

bool VisibilityController::EveryInvisibilityLets(std::uint32_t target) const {
    bool visible = true;
    _modifiersBehaviour->BuffContainer.ForEach<Exp::IInvisibility>([&](Exp::IInvisibility* invisibility) {
        // One invisibility that hides is enough to give false, and a null entry counts as hiding.
        visible = visible && invisibility && invisibility->VisibleFor(target);
    });
    return visible;
}

bool VisibilityController::VisibleFor(std::uint32_t target) const {
    const auto& container = _modifiersBehaviour->BuffContainer;
    // Tick picks HalfVisible, not Visible, when the local viewer alone sees through, so Visible
    // doesn't depend on who looks and holds for any target.
    if (_internalCurrentVisibleState == Visible || container.Count<Exp::IBlockInvisibility>() > 0) {
        return true;
    }
    return container.Count<Exp::IInvisibility>() == 0 || EveryInvisibilityLets(target);
}

bool VisibilityController::VisibleCheck() const {
    const Player* my = Player::My();
    // A spectator, a peer without a local player and a dead local player see the unit whatever its
    // buffs say.
    if (PlayerController::Spectator() || !my || !my->IsAlive()) {
        return true;
    }
    return _modifiersBehaviour->BuffContainer.Count<Exp::IInvisibility>() == 0 || EveryInvisibilityLets(my->AsNetId());
}

void VisibilityController::Clear() {
    for (State& state : _visibilityStates) {
        state.Clear();
    }
}

void VisibilityController::OnDied(const Gameplay::Model::DeathData&) {
    if (_damageAgent) {
        _damageAgent->OnDied.Unsubscribe({this, &VisibilityController::OnDied});
        // A null pointer tells the destructor that the subscription is already gone.
        _damageAgent = nullptr;
    }
    Clear();
    _isActive = false;
    ChangeState(Visible);
}

} // namespace VT::Gameplay::Model
