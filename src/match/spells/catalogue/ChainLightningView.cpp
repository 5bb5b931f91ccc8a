/*
 * Turns the projectile's chain events into sounds, particles and a moving bolt. StartUp subscribes
 * to the projectile, then waits for its card data to size the range and learn how long a jump
 * lasts. OnAttackTarget starts one flight coroutine per jump and holds it in _jump, so that a new
 * jump or a destroyed projectile can cut the running one short. Landed and interrupted flights
 * both finish in BreakChain, which shows the impact, and _targetCount tells whether that impact is
 * the chain's first.
 */
#include "match/spells/catalogue/ChainLightningView.h"

#include "core/lifetime/SyncListExtensions.h"
#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/ChildObject.h"
#include "match/spells/PresentationStandIns.h"
#include "match/spells/catalogue/ChainLightning.h"

namespace VT::Gameplay::Abilities {

using Engine::Vector3;

namespace {
// World height the range is held at during a flight, whatever the bolt's own height.
constexpr float RangeHeight = 0.2F;

// Tries the players first, then falls back to the networked object with this id. Returns null when
// neither is found, which the callers check for.
Engine::Transform* UnitTransform(std::uint32_t netId) {
    if (auto* player = VT::Player::GetPlayerByNetID(netId)) {
        return &player->transform();
    }
    Engine::GameObject* object = SyncListExtensions::FromNetId(netId);
    return object ? &object->transform() : nullptr;
}
} // namespace

VT_NETWORK_DESCRIBE(ChainLightningView, Engine::NetworkBehaviour) {}

// Leaves _headCollider unset, so the collider steps in the rest of the view are skipped for a bolt
// built here.
void ChainLightningView::BuildOn(Engine::GameObject& root) {
    auto* view = root.AddComponent<ChainLightningView>();
    view->_explodeParticle = CreateChild(root, "Explode").AddComponent<Engine::ParticleSystem>();
    // No head collider: on the bolt's body its contacts would reach the bolt's own contact handling.
    view->_headOfLighting = CreateChild(root, "Head").AddComponent<Engine::ParticleSystem>();
    view->_radiusVisuals = &CreateChild(root, "Radius");
}

void ChainLightningView::Start() {
    StartCoroutine(StartUp());
}

// _subscribed makes a repeated call with the same value do nothing, so no handler is added twice.
// The two branches must name the same four events, or a handler would outlive the view.
void ChainLightningView::Subscribe(bool on) {
    ChainLightningProjectileModel* projectile = _projectile.Get();
    if (!projectile || on == _subscribed) {
        return;
    }
    _subscribed = on;
    if (on) {
        projectile->OnAttackTarget.Subscribe({this, &ChainLightningView::OnAttackTarget});
        projectile->OnChainEnd.Subscribe({this, &ChainLightningView::OnChainEnd});
        projectile->OnProjectileDestroy.Subscribe({this, &ChainLightningView::OnBreakChain});
        projectile->OnChainStart.Subscribe({this, &ChainLightningView::OnChainStart});
    } else {
        projectile->OnAttackTarget.Unsubscribe({this, &ChainLightningView::OnAttackTarget});
        projectile->OnChainEnd.Unsubscribe({this, &ChainLightningView::OnChainEnd});
        projectile->OnProjectileDestroy.Unsubscribe({this, &ChainLightningView::OnBreakChain});
        projectile->OnChainStart.Unsubscribe({this, &ChainLightningView::OnChainStart});
    }
}

Engine::Task<> ChainLightningView::StartUp() {
    _projectile = gameObject().GetComponent<ChainLightningProjectileModel>();
    // Subscribing comes before the wait, so chain events raised while the card is still unknown
    // reach the view.
    Subscribe(true);
    if (Engine::Collider* head = _headCollider.Get()) {
        head->setEnabled(false);
    }
    Engine::WaitUntil known([this] { return _projectile && _projectile->Data() != nullptr; });
    co_await known;
    const auto card = _projectile->Data();
    if (Engine::GameObject* range = _radiusVisuals.Get()) {
        // Multiplies the scale the range already has, so it must run once per object: scale 1 with
        // radius 4 becomes 4, and a second pass would make it 16.
        range->transform().setLocalScale(range->transform().localScale() * card->Radius());
    }
    const auto* module = card->GetDataModule<DataContainers::ChainLightningDataModule>();
    // Despite its name this is a duration in seconds. At 0, as when the module is absent, the
    // flight loop in AttackTarget is skipped.
    _mainLightningSpeed = module ? module->LightningDelay() : 0.0F;
}

void ChainLightningView::OnDestroy() {
    Subscribe(false);
}

void ChainLightningView::OnChainStart() {
    // Restarting the count makes the next jump the first one again, which selects the first-impact
    // sound.
    _targetCount = 0;
    if (Engine::GameObject* range = _radiusVisuals.Get()) {
        range->SetActive(true);
    }
    std::string tint;
    // Without a local player or a projectile the entry stays a plain "start".
    if (VT::Player* mine = VT::Player::My(); mine && _projectile) {
        tint =
            Gameplay::Model::DamageAgent::IsFriendly(mine->AsNetId(), _projectile->OwnerId()) ? " friendly" : " enemy";
    }
    Shown.push_back("start" + tint);
}

void ChainLightningView::OnAttackTarget(std::uint32_t start, std::uint32_t target) {
    _prevTargetTransform = UnitTransform(start);
    _newTargetTransform = UnitTransform(target);
    if (_prevTargetTransform) {
        AOneShotPlayer::PlayOneShotAttached(_jumpSound, _prevTargetTransform->gameObject());
    }
    Shown.push_back("jump");
    // The previous bolt is still flying, so it is stopped and its impact shown now. _targetCount
    // has not yet been raised for the new jump, so 1 means the interrupted flight was the first.
    if (_jump) {
        const Engine::TaskHandle running = *_jump;
        _jump.reset();
        StopCoroutine(running);
        BreakChain(_targetCount == 1);
    }
    const bool first = _targetCount == 0;
    ++_targetCount;
    _jump = StartCoroutine(AttackTarget(_prevTargetTransform, _newTargetTransform, first));
}

// Moves the whole bolt object, not just the head. The start point is fixed on entry, while the
// target's position is read again each frame, so the bolt follows a moving unit. If the target
// disappears, the end point becomes the start point.
Engine::Task<> ChainLightningView::AttackTarget(Engine::Ref<Engine::Transform> from, Engine::Ref<Engine::Transform> to,
                                                bool firstDamage) {
    if (Engine::ParticleSystem* head = _headOfLighting.Get()) {
        head->Play();
    }
    if (Engine::Collider* collider = _headCollider.Get()) {
        collider->setEnabled(true);
    }
    const Vector3 start = from ? from->position() : transform().position();
    float elapsed = 0;
    while (elapsed < _mainLightningSpeed) {
        co_await Engine::NextFrame();
        elapsed += Engine::Time::deltaTime();
        // The loop runs only with a positive duration, so the division is defined. The last frame
        // may overshoot: 0.5 s elapsed of 0.4 s gives 1.25, and the clamp keeps k within 0 to 1
        // whatever the curve returns.
        const float k = Engine::Mathf::Clamp01(_animationCurve.Evaluate(elapsed / _mainLightningSpeed));
        const Vector3 end = to ? to->position() : start;
        transform().setPosition(Vector3::Lerp(start, end, k));
        if (Engine::GameObject* range = _radiusVisuals.Get()) {
            const Vector3 at = transform().position();
            range->transform().setPosition({at.x, RangeHeight, at.z});
        }
    }
    // Cleared before the impact, so that a later jump or destroy does not take this finished
    // flight for a running one and show its impact twice.
    _jump.reset();
    BreakChain(firstDamage);
}

// The burst is moved to the head's position before it plays, so it appears where the bolt got to,
// even if that is short of the target.
void ChainLightningView::BreakChain(bool firstDamage) {
    if (Engine::ParticleSystem* head = _headOfLighting.Get()) {
        head->Stop();
        head->Clear();
        if (Engine::ParticleSystem* burst = _explodeParticle.Get()) {
            burst->transform().setPosition(head->transform().position());
        }
    }
    if (Engine::Transform* at = _newTargetTransform.Get()) {
        AOneShotPlayer::PlayOneShotAttached(firstDamage ? _firstImpactSound : _impactSound, at->gameObject());
    }
    if (Engine::ParticleSystem* burst = _explodeParticle.Get()) {
        burst->Play();
    }
    if (Engine::Collider* collider = _headCollider.Get()) {
        collider->setEnabled(false);
    }
    Shown.push_back(firstDamage ? "impact first" : "impact");
}

void ChainLightningView::OnBreakChain(DestroyData) {
    if (_jump) {
        const Engine::TaskHandle running = *_jump;
        _jump.reset();
        StopCoroutine(running);
    }
    // Runs even when no flight was under way, so a destroyed projectile records an impact before
    // the end.
    BreakChain(_targetCount == 1);
    OnChainEnd();
}

// Does not touch _jump: a flight still under way goes on and shows its own impact after the range
// is hidden.
void ChainLightningView::OnChainEnd() {
    if (Engine::GameObject* range = _radiusVisuals.Get()) {
        range->SetActive(false);
    }
    Shown.push_back("end");
}

} // namespace VT::Gameplay::Abilities
