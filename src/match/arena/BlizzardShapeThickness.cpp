/*
 * Fits the storm's particle ring to the level and plays thunder where its first particle jumps.
 * SetUp waits for the ring system, subscribes to the start and stop of a zone fall, then waits for
 * the fight and for the first player to be free to move. While a fall runs, a coroutine refits the
 * ring's thickness to the safe circle once a second; LateUpdate watches the particles
 * independently of that.
 */
#include "match/arena/BlizzardShapeThickness.h"

#include "engine/audio/AudioSystem.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerPhysicsBehaviour.h"
#include "match/session/SessionPlayers.h"

#include <algorithm>
#include <span>

namespace VT {
namespace {

// The first player of the match may move (no freeze left); false while there is none.
bool FirstPlayerCanMove() {
    GameSession* session = GameSession::Instance();
    if (!session || session->SessionPlayers().AllPlayers().empty()) {
        return false;
    }
    const auto* player = dynamic_cast<const Player*>(session->SessionPlayers().AllPlayers().front());
    // A first entry that is not a Player, or has no physics, counts as unable to move, so the wait
    // goes on.
    const PlayerPhysicsBehaviour* physics = player ? player->PlayerPhysicsBehaviour.Get() : nullptr;
    return physics && physics->RemainFreezeDuration.Get() <= 0;
}

} // namespace

void BlizzardShapeThickness::Start() {
    StartCoroutine(SetUp());
}

Engine::Task<> BlizzardShapeThickness::SetUp() {
    Engine::WaitUntil ringsExist([] { return RingHexSystemModel::Instance() != nullptr; });
    co_await ringsExist;
    _ringHex = RingHexSystemModel::Instance();
    if (Engine::ParticleSystem* storm = _particleSystem.Get()) {
        const LevelConfigurator* level = LevelConfigurator::Instance();
        storm->shape().radius = level ? level->Radius : storm->shape().radius;
        storm->shape().radiusThickness = 0;
    }
    _ringHex->OnPlayZoneFall.Subscribe({this, &BlizzardShapeThickness::StartStorm});
    _ringHex->OnStopZoneFall.Subscribe({this, &BlizzardShapeThickness::StopStorm});
    _onInitialize.Invoke();
    _initialized = true;

    Engine::WaitUntil fightBegun([] {
        const GameSession* session = GameSession::Instance();
        return session && session->State.Get() > GameSessionState::PreStart;
    });
    co_await fightBegun;
    Engine::WaitUntil canMove([] { return FirstPlayerCanMove(); });
    co_await canMove;
    _onPlayerCanMove.Invoke();
}

void BlizzardShapeThickness::StartStorm() {
    // Ending the running loop first keeps a repeated start from leaving two loops, of which
    // _growth could stop only the last.
    StopStorm();
    _growth = StartCoroutine(Grow());
}

void BlizzardShapeThickness::StopStorm() {
    if (_growth.IsRunning()) {
        StopCoroutine(_growth);
    }
}

Engine::Task<> BlizzardShapeThickness::Grow() {
    while (true) {
        UpdateThickness();
        Engine::WaitForSeconds second(1.0);
        co_await second;
    }
}

void BlizzardShapeThickness::UpdateThickness() {
    Engine::ParticleSystem* storm = _particleSystem.Get();
    const LavaChecker* checker = LavaChecker::Instance();
    const LevelConfigurator* level = LevelConfigurator::Instance();
    // With a level radius of 40 and a safe radius of 30 the thickness becomes 0.25. The radius
    // check keeps the division away from zero.
    if (!storm || !checker || !level || level->Radius <= 0) {
        return;
    }
    // The share of the emitter's circle, from its rim inward, that lies outside the safe circle.
    storm->shape().radiusThickness = 1.0F - checker->Radius() / level->Radius;
}

void BlizzardShapeThickness::LateUpdate() {
    Engine::ParticleSystem* storm = _particleSystem.Get();
    if (!_initialized || !storm) {
        return;
    }
    // At least one slot, so that front() below is valid even when the system allows no particles.
    const auto capacity = static_cast<std::size_t>(std::max(storm->main().maxParticles, 1));
    if (_subParticles.size() < capacity) {
        _subParticles.assign(capacity, {});
        _lastPos = _subParticles.front().position;
    }
    if (storm->GetParticles(std::span(_subParticles)) < 1) {
        return;
    }
    const Engine::Vector3 strike = _subParticles.front().position;
    // _lastPos changes on a strike and not on each frame, so slow drift adds up until it passes
    // StrikeSpacing and sounds as well.
    if ((strike - _lastPos).magnitude() <= StrikeSpacing) {
        return;
    }
    _lastPos = strike;
    Engine::Vector3 at = strike + LevelConfigurator::Centre();
    at.y = 0;
    Engine::AudioSystem::PlayOneShot(ThunderEvent, at);
}

void BlizzardShapeThickness::OnDestroy() {
    // Null when the object goes before SetUp has found the ring system; there is nothing to
    // unsubscribe then.
    if (RingHexSystemModel* rings = _ringHex.Get()) {
        rings->OnPlayZoneFall.Unsubscribe({this, &BlizzardShapeThickness::StartStorm});
        rings->OnStopZoneFall.Unsubscribe({this, &BlizzardShapeThickness::StopStorm});
    }
    StopStorm();
}

} // namespace VT
