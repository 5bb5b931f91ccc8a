/*
 * Runs a target that is parked aside at the start, brought back by Show, and broken once its
 * health falls below one. Show restores the place, lists the transform, refills the health and
 * reveals the model a second later. Each hit then reaches OnAttacked, which keeps track of melee
 * use and passes the last hit to Break. Break swaps in the death model, raises the events, leaves
 * the list and has the object disabled after a delay. Show adds the parking offset on every call,
 * so one call matches one Start.
 */
#include "match/arena/Maneken.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>

namespace VT {

namespace {
constexpr const char* Melee = "Melee";
}

Engine::PerWorld<std::vector<Engine::Ref<Engine::Transform>>> Maneken::_manekenTransforms =
    ResetUtility::Register<Maneken, std::vector<Engine::Ref<Engine::Transform>>>("manekenTransforms");

VT_DESCRIBE(Maneken) {
    t.Field<&Maneken::_manekenTransforms>("manekenTransforms").Private();
}

VT_NETWORK_DESCRIBE(Maneken, Engine::NetworkBehaviour) {}

// Takes the last two characters as the code, so "Fire07" gives "07", while an ending of "LL" gives
// "02". Shorter names are returned whole; the size check keeps the subtraction from wrapping below
// zero.
std::string Maneken::SpellCode(const std::string& abilityName) {
    const std::string code = abilityName.size() >= 2 ? abilityName.substr(abilityName.size() - 2) : abilityName;
    return code == "LL" ? "02" : code;
}

void Maneken::Start() {
    if (Engine::NetworkServer* server = netIdentity() ? netIdentity()->server() : nullptr) {
        server->Spawn(gameObject());
    }
    // Show adds this same offset, which brings the target back to where it stood before.
    transform().setPosition(transform().position() - Engine::Vector3{ParkingOffset, 0, 0});
}

void Maneken::OnDestroy() {
    Leave();
    if (Gameplay::Model::DamageAgent* agent = _damageAgent.Get(); agent && _listening) {
        agent->OnDamageReceived.Unsubscribe({this, &Maneken::OnAttacked});
    }
}

// Accepts null, so a part that is not set is simply passed over.
void Maneken::SetShown(Engine::GameObject* object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

void Maneken::Show() {
    transform().setPosition(transform().position() + Engine::Vector3{ParkingOffset, 0, 0});
    manekenTransforms().emplace_back(&transform());
    _damageAgent = GetComponent<Gameplay::Model::DamageAgent>();
    SetShown(_arrow.Get(), false);
    SetShown(_circle.Get(), false);
    SetShown(_model.Get(), false);
    if (Engine::GameObject* arrow = _arrow.Get()) {
        // Placed from the target's position, so this has to follow the move out of parking.
        arrow->transform().setPosition(transform().position() + Engine::Vector3{0, 1, 1});
        arrow->transform().setRotation(Engine::Quaternion::Euler(50, 0, 0));
    }
    if (Gameplay::Model::DamageAgent* agent = _damageAgent.Get()) {
        // Keeps a repeated Show from subscribing twice, which would handle every hit twice.
        if (!_listening) {
            agent->OnDamageReceived.Subscribe({this, &Maneken::OnAttacked});
            _listening = true;
        }
        agent->Alive = true;
        agent->RemainHealth = hp;
        agent->FlushReceiver();
    }
    StartCoroutine(ShowModelLater());
}

Engine::Task<> Maneken::ShowModelLater() {
    co_await Engine::WaitForSeconds(1.0);
    ShowModel();
}

void Maneken::ShowModel() {
    // The target can break during the one-second delay; without this check the late call would
    // show the model again beside the death model.
    if (_isBroken) {
        return;
    }
    SetShown(_model.Get(), true);
    SetShown(_arrow.Get(), true);
    SetShown(_circle.Get(), true);
}

void Maneken::OnAttacked(const Gameplay::Model::AttackData& data) {
    const Gameplay::Model::DamageAgent* agent = _damageAgent.Get();
    if (_isBroken || !agent) {
        return;
    }
    // A remaining health of 1 survives and 0 breaks. The breaking hit goes straight to Break and
    // skips the melee tracking below.
    if (agent->RemainHealth.Get() < 1) {
        Break(data);
        return;
    }
    if (data.AbilityName == Melee) {
        if (!_firstMeleeHit) {
            _firstMeleeHit = true;
            OnFirstMeleeHit.Invoke();
        }
    } else {
        _usedOnlyMelee = false;
    }
}

void Maneken::Break(const Gameplay::Model::AttackData& data) {
    // Turns the target to the point of attack around the vertical axis only, dropping the height
    // so that it stays upright. A point straight above or below gives no direction, and the
    // rotation is kept.
    const Engine::Vector3 towards = data.AttackPoint - transform().position();
    if (towards.x != 0 || towards.z != 0) {
        transform().setRotation(Engine::Quaternion::LookRotation({towards.x, 0, towards.z}));
    }
    if (Gameplay::Model::DamageAgent* agent = _damageAgent.Get()) {
        agent->Alive = false;
    }
    SetShown(_arrow.Get(), false);
    SetShown(_circle.Get(), false);
    SetShown(_model.Get(), false);
    SetShown(_deathModel.Get(), true);
    if (data.AbilityName == Melee) {
        OnBreakByMelee.Invoke();
    } else {
        OnBreakBySpell.Invoke();
        BreakSpellCode.Invoke(SpellCode(data.AbilityName));
    }
    if (_usedOnlyMelee) {
        OnBreakOnlyMelee.Invoke();
    }
    OnBreak.Invoke();
    OnBreakAction.Invoke(transform().position());
    _isBroken = true;
    // Leaves the list at once, while the object itself stays for two more seconds so that the
    // death model can be seen.
    Leave();
    Hide();
}

void Maneken::Hide() {
    StartCoroutine(DisableLater());
}

Engine::Task<> Maneken::DisableLater() {
    co_await Engine::WaitForSeconds(2.0);
    Disable();
}

void Maneken::Disable() {
    gameObject().SetActive(false);
}

// Also drops entries whose transform is gone. Break and OnDestroy both call this, and a second
// call finds nothing of its own to remove.
void Maneken::Leave() {
    std::erase_if(manekenTransforms(),
                  [this](const Engine::Ref<Engine::Transform>& t) { return !t || t.Get() == &transform(); });
}

} // namespace VT
