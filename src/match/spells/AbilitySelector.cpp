/*
 * Chooses the unit a cast is aimed at and keeps it in Target. Scan filters the registered damage
 * agents into _targetsBuffer and takes the nearest; ScanRoutine repeats it every ScanPeriod
 * between StartScan and StopScan, and sets _isActive on its first pass. SendTarget passes the
 * choice on as a network id, which ChangeTarget turns back into a unit on the server. Id 0 stands
 * for no target.
 */
#include "match/spells/AbilitySelector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/LevelConfigurator.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageParts.h"

namespace VT::Gameplay::Model {

using Engine::Vector3;

VT_NETWORK_DESCRIBE(AbilitySelector, Engine::NetworkBehaviour) {
    // Any id is in range: one that names no unit leaves the target empty, as the unit may have just gone.
    t.Command("CmdSendTarget", &AbilitySelector::CmdSendTarget);
}

VT::Player* AbilitySelector::Owner() const {
    return gameObject().GetComponent<VT::Player>();
}

bool AbilitySelector::AimAssist() const {
    const VT::Player* owner = Owner();
    const AAbilitiesBehaviour* hand = owner ? owner->AbilitiesBehaviour.Get() : nullptr;
    return hand && hand->UsesAutoAim();
}

bool AbilitySelector::SendsToServer() const {
    return !isServer() && (hasAuthority() || isLocalPlayer());
}

DamageAgent* AbilitySelector::OwnerAgent() const {
    const VT::Player* owner = Owner();
    return owner ? dynamic_cast<DamageAgent*>(owner->DamageAgent.Get()) : nullptr;
}

// The caster's own agent may be missing: then nobody counts as friendly, so a living unit passes
// as Enemy and fails as Ally. A dead unit fails under any filter.
bool AbilitySelector::TargetIsValid(const DamageAgent& agent) const {
    const DamageAgent* self = OwnerAgent();
    const bool isSelf = self == &agent;
    const bool friendly = self && DamageAgent::IsFriendly(agent.AsNetId(), self->AsNetId());
    if (!agent.IsAlive()) {
        return false;
    }
    switch (ScanFilter) {
    case TargetType::Ally:
        return friendly || isSelf;
    case TargetType::Enemy:
        return !friendly;
    case TargetType::Others:
        return !isSelf;
    case TargetType::All:
        return true;
    }
    return false;
}

bool AbilitySelector::CheckAvailbable(const VT::Player& candidate) const {
    const VT::Player* owner = Owner();
    if (!owner) {
        return false;
    }
    const auto* agent = dynamic_cast<const DamageAgent*>(candidate.DamageAgent.Get());
    const IDamageStatus* status = agent ? agent->Status() : nullptr;
    // This test comes before the team test, so a teammate for whom VisibleFor is false is refused
    // too.
    if (status && !status->VisibleFor(owner->AsNetId())) {
        return false;
    }
    return Team::Same(&candidate, owner) || !status || !status->IsAstral();
}

bool AbilitySelector::BehindWall(const Vector3& from, const Vector3& to) {
    const Vector3 offset = to - from;
    const float distance = offset.magnitude();
    if (distance <= 0) {
        return false;
    }
    // Hits on these layers without the tag do not block, so all hits along the segment are
    // examined and not just the first.
    const int mask = Engine::LayerMask::GetMask({"Wall"}) | LevelConfigurator::WALL_MASK;
    for (const Engine::RaycastHit& hit : Engine::Physics::RaycastAll(from, offset / distance, distance, mask)) {
        if (hit.collider() && hit.collider()->CompareTag("BlockProjectiles")) {
            return true;
        }
    }
    return false;
}

Engine::Transform& AbilitySelector::ReferenceOf(DamageAgent& agent) {
    if (const auto* avatar = agent.gameObject().GetComponent<VT::Player>(); avatar && avatar->PlayerModelMover) {
        return avatar->PlayerModelMover->transform();
    }
    return agent.transform();
}

// Showing needs Target to be set, since it is dereferenced for the parent; Scan checks that before
// it passes true.
void AbilitySelector::ShowMarker(bool shown) {
    Engine::GameObject* marker = _lineTarget.Get();
    if (!marker) {
        return;
    }
    if (shown) {
        marker->transform().SetParent(&ReferenceOf(*Target), false);
        marker->transform().setLocalPosition(Vector3::zero);
    } else if (marker->transform().parent() != &transform()) {
        // Back under its owner: a target that leaves the match must not take the marker with it.
        marker->transform().SetParent(&transform(), false);
    }
    marker->SetActive(shown);
}

void AbilitySelector::Scan(bool fast, TargetType filter, bool refreshMarker) {
    ScanFilter = filter;
    _targetsBuffer.clear();
    const VT::Player* owner = Owner();
    // Without an owner the scan ends here: the new filter is kept, but Target and the marker stay
    // as they were.
    if (!owner) {
        return;
    }
    const Vector3 origin = owner->transform().position();
    const Vector3 forward = owner->transform().forward();
    const Vector3 own = transform().position();
    for (const auto& ref : DamageAgent::DamageAgents()) {
        DamageAgent* agent = ref.Get();
        if (!agent || agent->IsGodlike.Get() || agent->IsShield || !TargetIsValid(*agent)) {
            continue;
        }
        const Vector3 at = agent->transform().position();
        // With Radius 5, a unit whose reference point is 5.4 away gives d = 4.9 and is in range;
        // at 5.6 it gives 5.1 and is skipped.
        const float d = Vector3::Distance(origin, ReferenceOf(*agent).position()) - UnitEdge;
        const float dot = Vector3::Dot((at - origin).normalized(), forward);
        // A dot of 0.6 fails the facing test unless the scan is fast and aim assist is on; the
        // range test holds in both cases.
        if (d > Radius || !(dot > FacingDot || (fast && AimAssist()))) {
            continue;
        }
        if (const auto* candidate = agent->gameObject().GetComponent<VT::Player>();
            candidate && !CheckAvailbable(*candidate)) {
            continue;
        }
        const Vector3 toward = at - origin;
        const float length = toward.magnitude();
        // The ray starts at the selector itself and runs along the owner-to-unit direction; adding
        // UnitEdge back restores the full distance to the reference point. A unit at the owner's
        // exact position gives no direction, so it skips the wall test.
        if (length > 0 && BehindWall(own, own + toward.normalized() * (d + UnitEdge))) {
            continue;
        }
        _targetsBuffer.push_back(agent);
    }
    if (_targetsBuffer.size() > 1) {
        // The bound shrinks to each nearer unit: with Radius 5 and distances 4, 3 and 3 it goes 6,
        // 4, 3, and the second unit wins, as an equal distance does not replace it.
        float bound = Radius + 1;
        for (DamageAgent* candidate : _targetsBuffer) {
            const float distance = Vector3::Distance(own, candidate->transform().position());
            if (distance < bound) {
                Target = candidate;
                bound = distance;
            }
        }
    } else if (_targetsBuffer.size() == 1) {
        Target = _targetsBuffer.front();
    } else {
        // With nobody in the buffer a living caster becomes its own target under Ally or All;
        // under Others the result is null.
        DamageAgent* self = OwnerAgent();
        Target = self && TargetIsValid(*self) ? self : nullptr;
    }
    // A scan without refreshMarker hides the marker even when it finds a target.
    ShowMarker(Target && refreshMarker);
    _targetsBuffer.clear();
}

void AbilitySelector::SendTarget(float /*preparation*/) {
    if (_isActive) {
        Scan(false, ScanFilter, false);
    }
    const std::uint32_t id = Target ? Target->AsNetId() : 0U;
    // A host takes this branch too, so it sets the target directly and sends no command.
    if (isServer()) {
        ChangeTarget(id);
    } else if (SendsToServer()) {
        SendCommand(&AbilitySelector::CmdSendTarget, id);
    }
}

void AbilitySelector::ChangeTarget(std::uint32_t netId) {
    Engine::GameObject* object = nullptr;
    if (Engine::NetworkIdentity* identity = netIdentity(); identity && netId != 0) {
        if (Engine::NetworkServer* server = identity->server()) {
            object = server->FindLocalObject(netId);
        } else if (Engine::NetworkClient* client = identity->client()) {
            object = client->FindLocalObject(netId);
        }
    }
    Target = object ? object->GetComponent<DamageAgent>() : nullptr;
}

void AbilitySelector::CmdSendTarget(std::uint32_t netId) {
    ChangeTarget(netId);
}

void AbilitySelector::Clean() {
    Target = nullptr;
    if (SendsToServer()) {
        SendCommand(&AbilitySelector::CmdSendTarget, 0U);
    }
}

void AbilitySelector::StartScan() {
    if (_scan.IsRunning()) {
        return;
    }
    _scan = StartCoroutine(ScanRoutine());
}

// Target is kept, so a SendTarget after the stop still sends the last choice without another scan.
void AbilitySelector::StopScan() {
    if (!_isActive && !_scan.IsRunning()) {
        return;
    }
    if (_scan.IsRunning()) {
        StopCoroutine(_scan);
    }
    _scan = {};
    // The next ScanRoutine relies on this being false to drop the old target on its first pass.
    _isActive = false;
    ShowMarker(false);
}

void AbilitySelector::OnDestroy() {
    if (_scan.IsRunning()) {
        StopCoroutine(_scan);
    }
    _isActive = false;
    // A marker left on another unit goes with its owner.
    if (Engine::GameObject* marker = _lineTarget.Get(); marker && marker->transform().parent() != &transform()) {
        Engine::Object::Destroy(marker);
    }
}

Engine::Task<> AbilitySelector::ScanRoutine() {
    while (true) {
        if (!_isActive) {
            Target = nullptr;
            _isActive = true;
        }
        Scan(false, ScanFilter, true);
        co_await Engine::WaitForSeconds(ScanPeriod);
    }
}

} // namespace VT::Gameplay::Model
