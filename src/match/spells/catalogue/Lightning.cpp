/*
 * Grows a bolt from a start point to a target avatar, then lets it jump on until three avatars are
 * reached or nobody fits. Use starts it on the server and, through RpcInit, on the clients; from
 * there each peer runs the same loop by itself. Init arms the growth, Update stretches the body
 * until the tip arrives, AfterLanding pauses, and Refresh and Scan pick the next target and call
 * Init again. _playersAttacked carries the memory between jumps and is cleared when the component
 * is disabled.
 */
#include "match/spells/catalogue/Lightning.h"

#include "core/lifetime/SyncListExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/SessionPlayers.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/catalogue/UnitChecks.h"

#include <limits>

namespace VT::Gameplay::Abilities {

using Engine::Vector3;

namespace {
// The body gains this many times the full distance per second, so a flight takes about 0.2 seconds
// however far the target is. At distance 6 and a frame of 0.02 seconds it gains 6 * 5 * 0.02 =
// 0.6, about ten frames in all.
constexpr float GrowthPerSecond = 1.0F / 0.2F;
constexpr double LastPause = 0.5;
constexpr double JumpPause = 0.4;

// An avatar without a damage agent counts as 0 health, so Scan ranks it among the weakest.
std::int32_t HealthOf(const VT::Player& player) {
    const Gameplay::Model::DamageAgent* agent = UnitChecks::AgentOf(&player);
    return agent ? agent->RemainHealth.Get() : 0;
}
} // namespace

VT_NETWORK_DESCRIBE(Lightning, Engine::NetworkBehaviour) {
    t.SyncVar("_radius", &Lightning::_radius);
    t.ClientRpc("RpcInit", &Lightning::RpcInit).Channel(0);
}

void Lightning::BuildTemplate(Engine::GameObject& root) {
    auto* bolt = root.AddComponent<Lightning>();
    Engine::GameObject& body = Engine::GameObject::Create("Lightning");
    body.transform().SetParent(&root.transform(), false);
    // The turn lays the body's local x along the root's forward axis. Update can then aim with
    // LookAt and lengthen the bolt by scaling x alone.
    body.transform().setLocalRotation(Engine::Quaternion::Euler(0, -90, 0));
    // Zero x scale is a bolt of no length; the tip, at local x 1, starts on the root.
    body.transform().setLocalScale({0, 1, 1});
    Engine::GameObject& tip = Engine::GameObject::Create("PointHead");
    tip.transform().SetParent(&body.transform(), false);
    tip.transform().setLocalPosition({1, 0, 0});
    Engine::GameObject& head = Engine::GameObject::Create("HeadOfLightning");
    head.transform().SetParent(&root.transform(), false);
    Engine::GameObject& burst = Engine::GameObject::Create("Explode");
    burst.transform().SetParent(&root.transform(), false);
    auto* collider = root.AddComponent<Engine::CapsuleCollider>();
    collider->setIsTrigger(true);
    // Direction 2 is the z axis, so the capsule lies along the bolt's flight.
    collider->setDirection(2);
    bolt->_lightning = &body.transform();
    bolt->_pointHeadOfLightning = &tip.transform();
    bolt->_headOfLightning = &head.transform();
    bolt->_explodeParticle = burst.AddComponent<Engine::ParticleSystem>();
    head.AddComponent<Engine::ParticleSystem>();
    bolt->_collider = collider;
    root.transform().setPosition(HiddenPosition);
}

std::vector<VT::Player*> Lightning::PlayersAttacked() const {
    std::vector<VT::Player*> players;
    for (const auto& player : _playersAttacked) {
        players.push_back(player.Get());
    }
    return players;
}

void Lightning::ShowParts(bool shown) {
    if (Engine::CapsuleCollider* collider = _collider.Get()) {
        collider->setEnabled(shown);
    }
    for (Engine::Transform* part : {_headOfLightning.Get(), _lightning.Get()}) {
        if (part) {
            part->gameObject().SetActive(shown);
        }
    }
    if (Engine::ParticleSystem* burst = _explodeParticle.Get()) {
        burst->gameObject().SetActive(shown);
    }
}

void Lightning::OnEnable() {
    ShowParts(true);
}

// Clearing the list gives the next run a fresh count of three and lets it reach the same avatars
// again.
void Lightning::OnDisable() {
    ShowParts(false);
    _playersAttacked.clear();
}

void Lightning::Use(std::uint32_t ownerId, std::uint32_t targetId, Vector3 from) {
    Init(ownerId, targetId, from);
    SendRpc(&Lightning::RpcInit, ownerId, targetId, from);
}

// A host has already run Init inside Use, so the server is skipped here to avoid starting the bolt
// twice.
void Lightning::RpcInit(std::uint32_t ownerId, std::uint32_t targetId, Vector3 from) {
    if (!isServer()) {
        Init(ownerId, targetId, from);
    }
}

void Lightning::Init(std::uint32_t ownerId, std::uint32_t targetId, Vector3 from) {
    _owner = SyncListExtensions::FromNetId<VT::Player>(ownerId);
    _target = SyncListExtensions::FromNetId<VT::Player>(targetId);
    _from = from;
    if (Engine::Transform* head = _headOfLightning.Get()) {
        if (auto* particles = head->GetComponent<Engine::ParticleSystem>()) {
            particles->Play();
        }
    }
    _startAnim = true;
}

// Aim and distance are taken anew each frame, so the bolt follows a moving target. The tip is
// measured before the body grows, which means a landing is noticed on the frame after the tip gets
// there.
void Lightning::Update() {
    VT::Player* target = _target.Get();
    if (!_startAnim || !target) {
        return;
    }
    transform().setPosition(_from);
    transform().LookAt(target->transform().position());
    const float distance = Vector3::Distance(_from, target->transform().position());
    Engine::Transform* point = _pointHeadOfLightning.Get();
    // Without a tip part the bolt counts as having arrived at once.
    const float tip = point ? Vector3::Distance(_from, point->position()) : distance;
    if (Engine::CapsuleCollider* collider = _collider.Get()) {
        // Only the centre's depth changes, which carries the trigger along with the tip.
        collider->setCenter({collider->center().x, collider->center().y, tip});
    }
    if (Engine::Transform* body = _lightning.Get()) {
        Vector3 scale = body->localScale();
        scale.x += distance * GrowthPerSecond * Engine::Time::deltaTime();
        body->setLocalScale(scale);
    }
    if (Engine::Transform* head = _headOfLightning.Get(); head && point) {
        head->setPosition(point->position());
    }
    if (distance > tip) {
        return;
    }
    if (Engine::Transform* head = _headOfLightning.Get()) {
        if (auto* particles = head->GetComponent<Engine::ParticleSystem>()) {
            particles->Stop();
        }
    }
    if (Engine::ParticleSystem* burst = _explodeParticle.Get()) {
        burst->transform().setPosition(target->transform().position());
        burst->Play();
    }
    // The target is recorded before the count is taken, so the third avatar makes the size 3 and
    // ends the chain. Scan also relies on the record to pass over the avatar it jumps from.
    _playersAttacked.emplace_back(target);
    _startAnim = false;
    StartCoroutine(AfterLanding(_playersAttacked.size() >= MaxTargets));
}

Engine::Task<> Lightning::AfterLanding(bool last) {
    co_await Engine::WaitForSeconds(last ? LastPause : JumpPause);
    if (last) {
        setEnabled(false);
        Hide();
    } else {
        Refresh();
    }
}

// The body shrinks to nothing first, because Init does not reset its length and the next jump has
// to grow from zero.
void Lightning::Refresh() {
    if (Engine::Transform* body = _lightning.Get()) {
        body->setLocalScale({0, 1, 1});
    }
    Scan();
}

// Takes the enemy with the least health within _radius of the last target, and the nearer one on
// equal health. With 300 health at distance 2, 200 at 4 and 200 at 3, the last is chosen. If the
// owner, the target or the session is gone, nobody is chosen and the bolt ends.
void Lightning::Scan() {
    VT::Player* owner = _owner.Get();
    VT::Player* current = _target.Get();
    GameSession* session = GameSession::Instance();
    VT::Player* chosen = nullptr;
    if (owner && current && session) {
        const Vector3 from = current->transform().position();
        std::int32_t leastHealth = std::numeric_limits<std::int32_t>::max();
        float nearest = std::numeric_limits<float>::max();
        for (SessionAvatar* avatar : session->SessionPlayers().AliveEnemiesOf(owner)) {
            auto* candidate = dynamic_cast<VT::Player*>(avatar);
            if (!candidate) {
                continue;
            }
            const float distance = Vector3::Distance(from, candidate->transform().position());
            bool attacked = false;
            for (const auto& reached : _playersAttacked) {
                attacked = attacked || reached.Get() == candidate;
            }
            const Gameplay::Model::ModifiersBehaviour* modifiers = UnitChecks::ModifiersOf(candidate);
            // Visibility is asked for the bolt's owner, and an avatar without modifiers counts as
            // unseen.
            const bool visible = modifiers && modifiers->VisibleFor(owner->AsNetId());
            if (distance > _radius || attacked || !visible) {
                continue;
            }
            const std::int32_t health = HealthOf(*candidate);
            if (health < leastHealth || (health == leastHealth && distance < nearest)) {
                chosen = candidate;
                leastHealth = health;
                nearest = distance;
            }
        }
    }
    if (chosen) {
        // Init rather than Use: every peer scans for itself, so a jump sends no message.
        Init(owner->AsNetId(), chosen->AsNetId(), current->transform().position());
    } else {
        setEnabled(false);
        Hide();
    }
}

void Lightning::Hide() {
    transform().setPosition(HiddenPosition);
}

} // namespace VT::Gameplay::Abilities
