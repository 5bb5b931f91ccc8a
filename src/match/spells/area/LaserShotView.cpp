/*
 * Turns the ability's start, cast, shot and cancel events into sound and particles. Once the card
 * data is there, the set-up subscribes and records the effects' authored sizes; StartCharge then
 * runs a per-frame visual until _charging is cleared. Break marks the charge as released, and
 * Shoot scales the beam from the recorded sizes before ending the charge effects. _release decides
 * whether that ending plays the closing effect or lets the sound fade away.
 */
#include "match/spells/area/LaserShotView.h"

#include "data/records/CardServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/session/Player.h"
#include "match/spells/area/LaserShotAbility.h"

#include <algorithm>

namespace VT::Gameplay::Abilities {

namespace {
constexpr float WallTouch = 0.01F;

// Lines are stretched along their local z; width and height stay at 1.
void SetDepthScale(Engine::ParticleSystem* line, float depth) {
    if (line) {
        line->transform().setLocalScale({1, 1, depth});
    }
}
} // namespace

void LaserShotView::Looper::SetLoop() {
    Engine::ParticleSystem* particle = Particle.Get();
    if (!particle) {
        return;
    }
    auto& main = particle->main();
    // The effect's own values are saved before being overwritten. Reset without an earlier SetLoop
    // writes the defaults of the saved fields: no loop, region 0 to 1.
    _loop = main.ringBufferLoop;
    _region = {main.ringBufferLoopStart, main.ringBufferLoopEnd};
    main.ringBufferLoop = true;
    main.ringBufferLoopStart = LoopRegion.x;
    main.ringBufferLoopEnd = LoopRegion.y;
}

void LaserShotView::Looper::Reset() {
    if (Engine::ParticleSystem* particle = Particle.Get()) {
        auto& main = particle->main();
        main.ringBufferLoop = _loop;
        main.ringBufferLoopStart = _region.x;
        main.ringBufferLoopEnd = _region.y;
    }
}

void LaserShotView::Start() {
    StartCoroutine(Initialise());
}

Engine::Task<> LaserShotView::Initialise() {
    // The wait also ends when the ability is gone, so the coroutine does not hang on a destroyed
    // spell.
    Engine::WaitUntil card([this] { return !_laserShotAbility || _laserShotAbility->Data() != nullptr; });
    co_await card;
    LaserShotAbility* laser = _laserShotAbility.Get();
    if (!laser) {
        co_return;
    }
    laser->OnStartCharge.Subscribe({this, &LaserShotView::StartCharge});
    laser->OnShoot.Subscribe({this, &LaserShotView::Shoot});
    laser->OnCancel.Subscribe({this, &LaserShotView::EndChargeParticles});
    laser->OnCast.Subscribe({this, &LaserShotView::Break});
    _subscribed = true;
    _castSourceTransform = laser->CastSource();
    _castOffset = laser->Data()->ParticleOffset();
    for (const auto& beam : _beamParticles) {
        // An empty slot still pushes a 0, which keeps the two lists matched index for index.
        _beamParticleStartSizes.push_back(beam ? beam->main().startSizeYMultiplier : 0.0F);
    }
    if (Engine::ParticleSystem* blast = _blastParticles.Get()) {
        _blastParticlesStartRadius = blast->shape().radius;
    }
    if (Engine::ParticleSystem* shoot = _shootParticles.Get()) {
        // Detached with its world position kept, so a beam already fired does not move along with
        // the caster.
        shoot->transform().SetParent(nullptr, true);
    }
    SetDepthScale(_chargeLine.Get(), 0);
    if (Engine::ParticleSystem* glow = _chargeGroundGlow.Get()) {
        glow->transform().setLocalScale(Engine::Vector3::zero);
    }
    if (Engine::ParticleSystem* charge = _chargeParticles.Get()) {
        charge->transform().SetParent(_castSourceTransform.Get(), false);
        charge->transform().setLocalPosition(_castOffset);
        charge->transform().setLocalRotation(Engine::Quaternion::identity);
    }
}

void LaserShotView::OnDestroy() {
    // _subscribed is false if the view dies while still waiting for the card data, and then there
    // is nothing to detach.
    if (LaserShotAbility* laser = _laserShotAbility.Get(); laser && _subscribed) {
        laser->OnStartCharge.Unsubscribe({this, &LaserShotView::StartCharge});
        laser->OnShoot.Unsubscribe({this, &LaserShotView::Shoot});
        laser->OnCancel.Unsubscribe({this, &LaserShotView::EndChargeParticles});
        laser->OnCast.Unsubscribe({this, &LaserShotView::Break});
    }
    _chargeSound.Stop(Engine::StopMode::AllowFadeout);
    _chargeSound.Release();
}

Engine::Transform* LaserShotView::ChargePoint() const {
    Engine::ParticleSystem* charge = _chargeParticles.Get();
    return charge ? &charge->transform() : nullptr;
}

void LaserShotView::PlayChargeSound() {
    if (!_chargeSound.IsValid() && Engine::AudioSystem::HasEvent(ChargeSoundPath)) {
        Engine::AudioSystem::CreateInstance(ChargeSoundPath, _chargeSound);
    }
    // The instance is reused from shot to shot, and Break leaves this parameter at 1.
    _chargeSound.SetParameter(EndParameter, 0);
    if (Engine::Transform* source = _castSourceTransform.Get()) {
        _chargeSound.AttachTo(&source->gameObject());
        _chargeSound.Set3DAttributes(source->position());
    }
    _chargeSound.Start();
}

void LaserShotView::StartCharge() {
    OnStartChargeEvent.Invoke();
    PlayChargeSound();
    // Stopping the previous visual keeps two loops from driving the same effects.
    StopCoroutine(_chargeVisual);
    _chargeVisual = StartCoroutine(ChargeLasershotVisual());
}

Engine::Task<> LaserShotView::ChargeLasershotVisual() {
    _charging = true;
    _release = false;
    if (Engine::ParticleSystem* charge = _chargeParticles.Get()) {
        charge->transform().setLocalPosition(_castOffset);
        charge->transform().setLocalRotation(Engine::Quaternion::identity);
    }
    for (Looper& looper : _loopers) {
        looper.SetLoop();
    }
    while (_charging) {
        UpdateBeamLength();
        if (Engine::ParticleSystem* glow = _chargeGroundGlow.Get(); glow && _laserShotAbility) {
            const float d = _laserShotAbility->ChargedDistance();
            glow->transform().setLocalScale({d, d, d});
        }
        co_await Engine::NextFrame();
    }
}

void LaserShotView::UpdateBeamLength() {
    LaserShotAbility* laser = _laserShotAbility.Get();
    Engine::Transform* point = ChargePoint();
    if (!laser || !point || !laser->Data()) {
        return;
    }
    const float d = laser->ChargedDistance();
    const float reach = laser->MaxDistance();
    const float halfWidth = laser->Data()->ArrowWidth() * 0.5F;
    float detected = 0;
    // Right against a wall, detected stays 0 and the line has no length. Otherwise a ray runs from
    // each edge of the arrow's width, so a wall that meets just one side of the beam still
    // shortens the line; a width of 1 puts the rays 0.5 to either side.
    if (Engine::Physics::OverlapSphere(point->position(), WallTouch, _wallMask).empty()) {
        const Engine::Vector3 side = point->right() * halfWidth;
        detected = WallDetection({point->position() - side, point->position() + side}, point->forward(), reach * d);
    }
    // reach is 0 at zero charge, so the division is guarded.
    const float shown = reach > 0 ? std::min(detected / reach * d, d) : 0.0F;
    SetDepthScale(_prewarmLine.Get(), shown);
    SetDepthScale(_chargeLine.Get(), shown);
}

float LaserShotView::WallDetection(const std::vector<Engine::Vector3>& origins, Engine::Vector3 direction,
                                   float length) const {
    VT::Player* me = VT::Player::My();
    float nearest = length;
    for (Engine::Vector3 origin : origins) {
        if (me) {
            origin.y = me->transform().position().y;
        }
        Engine::RaycastHit hit;
        if (Engine::Physics::Raycast(origin, direction, hit, length, _wallMask)) {
            nearest = std::min(nearest, hit.distance);
        }
    }
    return nearest;
}

void LaserShotView::Break(CastData) {
    _charging = false;
    _release = true;
    // OnStartCharge is raised just where the peer has authority, so elsewhere the sound has not
    // begun by the release and is started here before it is told to end.
    if (!_chargeSound.IsPlaying()) {
        PlayChargeSound();
    }
    _chargeSound.SetParameter(EndParameter, 1);
    _chargeSound.TriggerCue();
}

void LaserShotView::Shoot(float ratio, Engine::Vector3 direction) {
    _charging = false;
    Engine::Transform* point = ChargePoint();
    // A zero direction has no heading to look along, so the present rotation is kept.
    const bool facing = direction.sqrMagnitude() > 0;
    if (point && facing) {
        point->setRotation(Engine::Quaternion::LookRotation(direction));
    }
    if (Engine::ParticleSystem* shoot = _shootParticles.Get(); shoot && point) {
        shoot->transform().setPosition(point->position());
        if (facing) {
            shoot->transform().setRotation(Engine::Quaternion::LookRotation(direction));
        }
    }
    for (std::size_t i = 0; i < _beamParticles.size() && i < _beamParticleStartSizes.size(); ++i) {
        if (Engine::ParticleSystem* beam = _beamParticles[i].Get()) {
            // Scaled from the recorded size, not the current one, or successive shots would
            // compound. A size of 4 at ratio 1.1 becomes 4.4, as the unclamped form allows ratios
            // past 1.
            beam->main().startSizeYMultiplier = Engine::Mathf::LerpUnclamped(0, _beamParticleStartSizes[i], ratio);
        }
    }
    if (Engine::ParticleSystem* blast = _blastParticles.Get()) {
        const float radius = Engine::Mathf::LerpUnclamped(0, _blastParticlesStartRadius, ratio);
        blast->shape().radius = radius;
        // Moving the centre forward by the radius keeps the near edge of the blast at the emitter:
        // radius 2 at ratio 0.85 gives 1.7 for both.
        blast->shape().position.z = radius;
        blast->velocityOverLifetime().speedModifierMultiplier = ratio;
    }
    OnShootEvent.Invoke();
    // Runs after the charge point has been turned, because the closing effect copies its rotation.
    EndChargeParticles();
}

// For a shot this runs twice, from Shoot and from the ability's cancel that follows, so its steps
// must bear repeating; Looper::Reset writes the same saved values each time.
void LaserShotView::EndChargeParticles() {
    // A cancelled charge ends its visual too (a shot or a release has ended it already).
    _charging = false;
    Engine::Transform* point = ChargePoint();
    if (_release) {
        if (Engine::ParticleSystem* shoot = _shootParticles.Get(); shoot && point) {
            shoot->transform().setPosition(point->position());
        }
        if (Engine::ParticleSystem* end = _endChargeParticles.Get(); end && point) {
            end->transform().setPosition(point->position());
            end->transform().setRotation(point->rotation());
            end->Play();
        }
    } else {
        _chargeSound.Stop(Engine::StopMode::AllowFadeout);
    }
    if (Engine::ParticleSystem* charge = _chargeParticles.Get()) {
        charge->Stop(true, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    }
    for (Looper& looper : _loopers) {
        looper.Reset();
    }
}

} // namespace VT::Gameplay::Abilities
