/*
 * Moves the caster in a straight server-driven dash and strikes the enemies around the place where
 * it stops. Cast starts Rush, which shortens the path at walls and arena bounds, and DashMover
 * then places the caster once per physics step until the end, an enemy or an interruption. The
 * shared `_isActive` flag ties these together: Rush raises it, InterruptDash lowers it and
 * DashMover gives up when it is down. Targets are gathered and damaged once, after the movement.
 * Clients follow through RPCs, and FixedUpdate bridges short gaps between placements.
 */
#include "match/spells/area/RushAbility.h"

#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/net/NetworkTraits.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Movement.h"
#include "match/arena/PlayerForceController.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/area/ShieldAbility.h"
#include "match/spells/area/detail/SpellParts.h"

#include <algorithm>
#include <cmath>

// The dash step travels as its two ground-plane floats.
template <> struct Engine::NetworkTraits<Engine::Vector2> {
    // Read has to take the floats in this same order, x before y, or the axes are swapped on the
    // receiving side.
    static void Write(NetworkWriter& writer, const Vector2& value) {
        writer.WriteFloat(value.x);
        writer.WriteFloat(value.y);
    }
    static Vector2 Read(NetworkReader& reader) {
        const float x = reader.ReadFloat();
        return {x, reader.ReadFloat()};
    }
};

namespace VT::Gameplay::Abilities {

namespace {
namespace Exp = Gameplay::Model::Modifiers::Experimental;
using Gameplay::Model::DamageAgent;

constexpr const char* DashModifier = "300036";
// The dash's end, each server step and the client's guess are all clamped with this margin, so
// they keep to the same bounds.
constexpr float EdgeOffset = 1.0F;

// Drops the height; the result's y holds the world's z.
Engine::Vector2 Plane(Engine::Vector3 v) {
    return {v.x, v.z};
}
} // namespace

VT_NETWORK_DESCRIBE(RushAbility, AbilityModel) {
    t.ClientRpc("RpcSetStep", &RushAbility::RpcSetStep).Channel(0);
    t.ClientRpc("RpcDiscardVelocity", &RushAbility::RpcDiscardVelocity).Channel(0);
    t.ClientRpc("RpcOnActivate", &RushAbility::RpcOnActivate).Channel(0);
    t.ClientRpc("RpcOnDeactivate", &RushAbility::RpcOnDeactivate).Channel(0);
}

VT_NETWORK_DESCRIBE(Ram, RushAbility) {}

Engine::Task<> RushAbility::Initialize() {
    if (Data()) {
        // Cast tests these three before it starts a dash; Rush and DashTargets rely on that and
        // use them unchecked.
        _physicsData = Data()->GetDataModule<DataContainers::PhysicsDataModule>();
        _ragDollData = Data()->GetDataModule<DataContainers::RagDollDataModule>();
        _moveSpeedData = Data()->GetDataModule<DataContainers::MoveSpeedDataModule>();
    }
    // Room for every unit of a full match, so that a dash through more of them than the last does not allocate.
    constexpr std::size_t KeptDashTargets = 32;
    _dashTargets.reserve(KeptDashTargets);
    co_return;
}

Engine::Task<> RushAbility::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) {
    if (_isActive) {
        co_await Engine::NextFrame();
    }
    co_await AbilityModel::Cast(direction, targetPosition, isAutoAimed);
    // Looked up only after the base cast has been awaited, since the caster may have moved or gone
    // meanwhile.
    Engine::Transform* source = CastSource();
    if (!source || !Owner() || !_physicsData || !_ragDollData || !_moveSpeedData) {
        co_return;
    }
    // Runs as a separate coroutine, so Cast completes without waiting for the dash to end.
    StartCoroutine(Rush(source->position(), direction, targetPosition));
}

Engine::Task<> Ram::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) {
    co_await RushAbility::Cast(direction, targetPosition, isAutoAimed);
}

Engine::Task<> RushAbility::Rush(Engine::Vector3 source, Engine::Vector3 direction, Engine::Vector3 targetPosition) {
    VT::Player* owner = Owner();
    auto* modifiers = Detail::ModifiersOf(owner);
    // This aim from the cast source to the target only steers the force passed with the damage.
    // The path itself follows `direction`.
    _direction = Detail::Flat(targetPosition - source).normalized();
    if (modifiers) {
        modifiers->AddModifierOnServer(DashModifier, 1, OwnerId, DataId);
    }
    // Units struck by the previous dash must not be struck again; clearing keeps the reserved
    // room.
    _dashTargets.clear();
    Engine::Vector3 end = FindCollisionPosition(direction.normalized(), MaxDistance());
    if (LevelConfigurator* level = LevelConfigurator::Instance()) {
        end = level->Clamp(end, EdgeOffset);
    }
    const float speed = _moveSpeedData->MoveSpeed();
    // Time follows from the shortened path, so a blocked dash takes less time at the same speed: 6
    // units at 24 per second take 0.25 s. A speed of zero or less gives 0, which DashMover turns
    // into a single step.
    const float duration = speed > 0 ? Engine::Vector3::Distance(owner->transform().position(), end) / speed : 0.0F;
    // Must be raised before DashMover runs, which stops on a lowered flag, and before the
    // subscriptions below, as InterruptDash ignores calls while it is down.
    _isActive = true;
    SendRpc(&RushAbility::RpcOnActivate);
    if (modifiers) {
        modifiers->OnBreakCast.Subscribe({this, &RushAbility::InterruptDash});
    }
    SetInterruptEvents(true);
    co_await DashMover(end, duration);

    // The dash spans many physics steps in which the player may have left, so the owner and its
    // modifiers are fetched afresh.
    owner = Owner();
    if (owner) {
        // Uses the caster's actual position, which after an interruption is not the planned end.
        // The hit is dealt however DashMover finished, as long as the owner exists.
        SetDashTargets(owner->transform().position());
        DashTargets();
    }
    modifiers = Detail::ModifiersOf(owner);
    if (modifiers) {
        modifiers->RemoveModifierOnServer(DashModifier);
    }
    SetInterruptEvents(false);
    _isActive = false;
    SendRpc(&RushAbility::RpcOnDeactivate);
    if (modifiers) {
        modifiers->OnBreakCast.Unsubscribe({this, &RushAbility::InterruptDash});
    }
}

Engine::Vector3 RushAbility::FindCollisionPosition(Engine::Vector3 direction, float distance) const {
    VT::Player* owner = Owner();
    const Engine::Vector3 position = owner ? owner->transform().position() : transform().position();
    const float reach = distance + 1.0F;
    // The sweep starts one unit behind the caster, so that a wall right in front is not already
    // inside the sphere, and `reach` is one longer to make up for it. A distance of 6 sweeps 7
    // units and ends 6 ahead.
    const Engine::Vector3 origin = position - Engine::Vector3{0, 1, 0} - direction;
    Engine::Vector3 result = position + direction.normalized() * reach;
    float nearest = 2147483648.0F;
    for (const Engine::RaycastHit& hit :
         Engine::Physics::SphereCastAll(origin, 0.5F, direction, reach, WallMaskLayer())) {
        Engine::GameObject* object = hit.gameObject();
        // The caster's side can dash through its own shields; a hit on any other shield counts
        // like a wall.
        if (auto* shield = object ? object->GetComponentInParent<ShieldAbility>() : nullptr;
            shield && DamageAgent::IsFriendly(OwnerId, shield->OwnerId)) {
            continue;
        }
        // A sphere that starts inside a collider reports the world origin.
        if (hit.point.sqrMagnitude() < 0.001F) {
            continue;
        }
        // SphereCastAll promises no order, so the nearest hit has to be searched for.
        if (hit.distance < nearest) {
            nearest = hit.distance;
            // Stands off one unit along the level part of the normal: a wall at x = 10 facing the
            // caster gives x = 9.
            result = hit.point + Detail::Flat(hit.normal).normalized();
        }
    }
    return result;
}

float RushAbility::DistancePointToSegment(Engine::Vector2 point, Engine::Vector2 a, Engine::Vector2 b) {
    const Engine::Vector2 ab = b - a;
    // This is the squared length, so the division below yields a fraction of the segment. For a
    // (0,0), b (4,0) and point (1,3), t is 4 / 16 = 0.25, the nearest point is (1,0) and the
    // distance is 3. Point (6,0) gives t = 1.5 and is measured from b instead, giving 2.
    const float length = ab.sqrMagnitude();
    // Equal endpoints would otherwise divide by zero.
    if (length <= 0) {
        return (point - a).magnitude();
    }
    const float t = Engine::Vector2::Dot(point - a, ab) / length;
    if (t < 0) {
        return (point - a).magnitude();
    }
    if (t > 1) {
        return (point - b).magnitude();
    }
    return (point - (a + ab * t)).magnitude();
}

Engine::Task<> RushAbility::DashMover(Engine::Vector3 end, float time) {
    VT::Player* owner = Owner();
    if (!owner) {
        co_return;
    }
    const Engine::Vector3 start = owner->transform().position();
    // The search for walls works below the caster's position, so the end takes the starting height
    // to keep the dash level.
    end.y = start.y;
    // Rounding up keeps the dash from exceeding its speed: 0.25 s in steps of 0.02 s is 12.5, so
    // 13 steps. The minimum of one protects the division below when the time is 0.
    const int ticks = std::max(1, static_cast<int>(std::ceil(time / Engine::Time::fixedDeltaTime())));
    const Engine::Vector3 step = (end - start) / static_cast<float>(ticks);
    SendRpc(&RushAbility::RpcSetStep, Engine::Vector2{step.x, step.z});
    LevelConfigurator* level = LevelConfigurator::Instance();
    Engine::Vector3 pos = start;
    for (int i = 0; i < ticks; ++i) {
        // Tests the stretch about to be covered before moving, so a long step cannot jump over an
        // enemy.
        if (CheckTargetOnTheWay(start, end, pos, pos + step)) {
            co_return;
        }
        // The path is carried in `pos` and not read back from the transform, so outside pushes do
        // not bend it.
        pos = level ? level->Clamp(pos + step, EdgeOffset) : pos + step;
        owner = Owner();
        if (!owner) {
            co_return;
        }
        // A zero vector gives no facing, so a dash without length keeps the current rotation.
        if (Detail::Flat(end - start).sqrMagnitude() > 0) {
            owner->transform().setRotation(Engine::Quaternion::LookRotation(Detail::Flat(end - start)));
        }
        // An interruption between steps shows up here, and the caster stays at its last placement.
        if (!_isActive) {
            co_return;
        }
        PlaceCaster(pos);
        co_await Engine::WaitForFixedUpdate();
    }
    // Lands on the exact end, without the rounding error of the summed steps.
    PlaceCaster(end);
}

void RushAbility::PlaceCaster(Engine::Vector3 position) {
    VT::Player* owner = Owner();
    if (!owner) {
        return;
    }
    DiscardVelocity();
    if (VT::Movement* movement = Detail::MovementOf(owner)) {
        movement->ForceTeleportOnServer(position, owner->transform().rotation());
    }
    // Clients also take this as the sign of a fresh placement, so it has to go out with each one;
    // FixedUpdate counts the steps since the last.
    SendRpc(&RushAbility::RpcDiscardVelocity);
}

bool RushAbility::CheckTargetOnTheWay(Engine::Vector3 start, Engine::Vector3 end, Engine::Vector3 p1,
                                      Engine::Vector3 p2) {
    VT::Player* owner = Owner();
    DamageAgent* own = Detail::AgentOf(owner);
    if (!owner) {
        return false;
    }
    const Engine::Vector3 casterPosition = owner->transform().position();
    const Engine::Vector2 s = Plane(start);
    const Engine::Vector2 span = Plane(end) - s;
    for (const auto& ref : DamageAgent::DamageAgents()) {
        DamageAgent* agent = ref.Get();
        // Dead or resurrecting units, friends, astral players and units beyond the hit radius do
        // not stop the dash.
        if (!agent || agent == own || !agent->IsAlive() || agent->IsDuelResurrecting() ||
            DamageAgent::IsFriendly(OwnerId, agent->OwnerId()) ||
            Engine::Vector3::Distance(casterPosition, agent->transform().position()) > HitRadius ||
            (agent->IsPlayer() && Detail::IsAstral(agent->OwnPlayer.Get()))) {
            continue;
        }
        const Engine::Vector2 a = Plane(agent->transform().position());
        // The projection is left multiplied by the span's length and so is compared with the
        // squared length. On a dash from x = 0 to 10, an enemy at x = 4 gives 40, within 0 to 100,
        // while one at x = -1 gives -10 and is passed over as behind the start.
        const float along = Engine::Vector2::Dot(a - s, span);
        if (along < 0 || along > span.sqrMagnitude()) {
            continue;
        }
        if (DistancePointToSegment(a, Plane(p1), Plane(p2)) < HitRadius) {
            // Leaves one unit between the two: an enemy 3 away gives a move of 2. One closer than
            // a unit gives a negative reach, which moves the caster back.
            const float reach = Engine::Vector3::Distance(p1, agent->transform().position()) - 1.0F;
            if (VT::Movement* movement = Detail::MovementOf(owner)) {
                movement->ForceTeleportOnServer(casterPosition + owner->transform().forward() * reach,
                                                owner->transform().rotation());
            }
            // Lowers the flag and informs the clients. The first match ends the dash, and other
            // enemies close by are still gathered by SetDashTargets afterwards.
            InterruptDash();
            return true;
        }
    }
    return false;
}

void RushAbility::SetDashTargets(Engine::Vector3 point) {
    DamageAgent* own = Detail::AgentOf(Owner());
    for (const auto& ref : DamageAgent::DamageAgents()) {
        DamageAgent* agent = ref.Get();
        if (!agent || agent == own || DamageAgent::IsFriendly(OwnerId, agent->OwnerId()) ||
            (agent->transform().position() - point).sqrMagnitude() > HitRadius * HitRadius ||
            (agent->IsPlayer() && Detail::IsAstral(agent->OwnPlayer.Get()))) {
            continue;
        }
        // A unit is kept once, however often targets are gathered in one dash, so it takes the
        // damage once.
        if (std::find(_dashTargets.begin(), _dashTargets.end(), ref) == _dashTargets.end()) {
            _dashTargets.push_back(ref);
        }
    }
}

void RushAbility::DashTargets() {
    VT::Player* owner = Owner();
    DamageAgent* own = Detail::AgentOf(owner);
    if (!owner || !own) {
        return;
    }
    bool hitAny = false;
    const float force = _ragDollData->ForceData().Force;
    const float explosion = _physicsData->ExplosionForce();
    for (const auto& ref : _dashTargets) {
        DamageAgent* agent = ref.Get();
        // A unit can disappear after it was gathered, for instance during the attacks of this
        // loop.
        if (!agent) {
            continue;
        }
        hitAny = true;
        own->AttackOther(agent->AsNetId(), Damage(), DataId, DamageReason::Weapon, Data()->NameId(),
                         owner->transform().position(), CardLevel(), _direction * force, false, false);
        auto* forces = agent->GetComponent<VT::PlayerForceController>();
        // Checked after the attack, so a unit that has died from it by now gets no impulse. The
        // push follows the caster's facing, whereas the attack's force follows the aim.
        if (explosion > 0 && forces && agent->IsAlive() && !agent->IsDuelResurrecting()) {
            forces->AddImpulseOnServer(owner->transform().forward().normalized() * explosion, {});
        }
    }
    // Without this the caster could slide on with leftover speed; the call below passes the stop
    // to its movement as well.
    DiscardVelocity();
    if (VT::Movement* movement = Detail::MovementOf(owner)) {
        movement->CallRpcSetVelocity({});
    }
    // The impact is reported once per dash, not once per target.
    if (hitAny) {
        InvokeOnImpact(HitData{{}, false}, Threshold::NETWORKED);
    }
}

void RushAbility::SetInterruptEvents(bool set) {
    VT::Player* owner = Owner();
    auto* modifiers = Detail::ModifiersOf(owner);
    VT::Movement* movement = Detail::MovementOf(owner);
    DamageAgent* own = Detail::AgentOf(owner);
    // Old listeners are removed first even when setting, so repeated calls with true never
    // register a handler twice.
    if (_interruptEventsSet) {
        if (modifiers) {
            modifiers->Status.OnActivate.RemoveListener<Exp::IControlDisable>({this, &RushAbility::InterruptDash});
            modifiers->Status.OnActivate.RemoveListener<Exp::IMoveDisable>({this, &RushAbility::InterruptDash});
        }
        if (movement) {
            movement->OnTeleport.Unsubscribe({this, &RushAbility::InterruptDashAt});
        }
        if (own) {
            own->OnDieEvent.Unsubscribe({this, &RushAbility::InterruptDash});
        }
        _interruptEventsSet = false;
    }
    if (!set) {
        return;
    }
    if (modifiers) {
        // Losing control, losing movement, being teleported and dying each cut the dash short.
        // OnBreakCast is handled by Rush itself.
        modifiers->Status.OnActivate.AddListener<Exp::IControlDisable>({this, &RushAbility::InterruptDash});
        modifiers->Status.OnActivate.AddListener<Exp::IMoveDisable>({this, &RushAbility::InterruptDash});
    }
    if (movement) {
        movement->OnTeleport.Subscribe({this, &RushAbility::InterruptDashAt});
    }
    if (own) {
        own->OnDieEvent.Subscribe({this, &RushAbility::InterruptDash});
    }
    _interruptEventsSet = true;
}

void RushAbility::InterruptDash() {
    // Several causes may fire for the same dash; only the first finds the flag raised and sends
    // the message.
    if (!isServer() || !_isActive) {
        return;
    }
    // Nothing is cancelled here: DashMover sees the lowered flag at its next step, and Rush then
    // deals the hit and cleans up.
    _isActive = false;
    SendRpc(&RushAbility::RpcOnDeactivate);
}

void RushAbility::DiscardVelocity() {
    VT::Player* owner = Owner();
    if (auto* body = owner ? owner->GetComponent<Engine::Rigidbody>() : nullptr) {
        body->setVelocity({});
    }
}

void RushAbility::RpcSetStep(Engine::Vector2 step) {
    VT::Player* owner = Owner();
    const Engine::Vector3 forward = owner ? owner->transform().forward() : Engine::Vector3::forward;
    // Only the length of the sent step is used, laid along the owner's level facing on this
    // client: a step of (0.3, 0.4) becomes 0.5 forward.
    _step = Detail::Flat(forward) * Engine::Vector3{step.x, 0, step.y}.magnitude();
}

void RushAbility::RpcDiscardVelocity() {
    // A server has already cleared the velocity in PlaceCaster before sending.
    if (!isServer()) {
        DiscardVelocity();
    }
    // The count starts over from this placement, and one new guess is allowed.
    _gotRPC = 0;
    _carried = false;
}

void RushAbility::RpcOnActivate() {
    // A server places the caster itself and must not start guessing, but listeners of OnActivate
    // are told on both sides.
    if (!isServer()) {
        _clientDashing = true;
        _gotRPC = 0;
    }
    OnActivate.Invoke();
}

void RushAbility::RpcOnDeactivate() {
    _clientDashing = false;
    OnDeactivate.Invoke();
}

void RushAbility::FixedUpdate() {
    // The server places the caster itself every physics step; a client that missed two of those placements
    // in a row moves it on by one step. Never on the caster's own client, whose position reports would carry
    // the guess back to the server, and never more than one step past the latest placement, as a frame may
    // hold several physics steps whose placements all arrived before it.
    VT::Player* owner = Owner();
    if (!_clientDashing || isServer() || !owner || owner == VT::Player::My()) {
        return;
    }
    // The count is compared before it is raised: after a placement the first two steps see 0 and
    // 1, and the third sees 2 and moves the caster. `_carried` then blocks further moves until the
    // next placement.
    if (_gotRPC > 1 && !_carried) {
        Engine::Vector3 position = owner->transform().position() + _step;
        if (LevelConfigurator* level = LevelConfigurator::Instance()) {
            // The guess may point past the arena's edge, so it is clamped like the server's own
            // steps.
            position = level->Clamp(position, EdgeOffset);
        }
        owner->transform().setPosition(position);
        _carried = true;
    }
    ++_gotRPC;
}

} // namespace VT::Gameplay::Abilities
