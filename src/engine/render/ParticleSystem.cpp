/*
 * Advances particle systems once per frame and turns their play state, emission rate and bursts
 * into particle records. Awake adds a system to a per-world list and ensures the frame hook, whose
 * pass calls Advance on the listed systems that are active. Advance ages the live particles first,
 * then uses up the start delay, then walks the cycle in slices that end in Emit and EmitOne.
 * Simulate drives the same Advance by hand in fixed steps. Play, Stop, Pause and Clear mostly just
 * switch the state that Advance reads next.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/RefList.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/perworld/PerWorld.h"
#include "engine/time/LoopHook.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <string>

namespace Engine {

Color MinMaxGradient::Evaluate(float time, float random) const {
    // The random value blends from min (0) to max (1) in the two-value modes; the single-value
    // modes read only the max side.
    switch (mode) {
    case ParticleSystemGradientMode::Color:
        return colorMax;
    case ParticleSystemGradientMode::Gradient:
        return gradientMax.Evaluate(time);
    case ParticleSystemGradientMode::TwoColors:
        return Color::Lerp(colorMin, colorMax, random);
    case ParticleSystemGradientMode::TwoGradients:
        return Color::Lerp(gradientMin.Evaluate(time), gradientMax.Evaluate(time), random);
    }
    return colorMax;
}

// The per-frame pass over the systems of the current world. Its list and hook are per world, so
// one world's pass does not step another's systems.
struct ParticlePass {
    static std::vector<Ref<ParticleSystem>>& Systems() {
        static PerWorld<std::vector<Ref<ParticleSystem>>> systems;
        return systems.Get();
    }
    static Detail::LoopHook& Hook() {
        static PerWorld<Detail::LoopHook> hook;
        return hook.Get();
    }
    static void Run() {
        auto& systems = Systems();
        PruneDestroyed(systems);
        // A step may add or remove systems.
        static PerWorld<std::vector<Ref<ParticleSystem>>> room;
        ForEachListed(systems, room.Get(), [](const Ref<ParticleSystem>& ref) {
            ParticleSystem* system = ref.Get();
            // An inactive object's system stays listed but is not advanced, so its clock and
            // particles wait where they were.
            if (!system || !system->gameObject().activeInHierarchy()) {
                return;
            }
            const float dt = system->_main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
            system->Advance(dt * system->_main.simulationSpeed);
        });
    }
};

void ParticleSystem::Awake() {
    if (ParticlePass::Hook().Ensure(PlayerLoopPhase::LateUpdate, 2000, &ParticlePass::Run)) {
        // When Ensure returns true the list is emptied before this system joins it, so no earlier
        // entries are carried into the new pass.
        ParticlePass::Systems().clear();
    }
    ParticlePass::Systems().emplace_back(this);
    // Seeding from the instance id gives each system its own sequence. It must come before Play,
    // which already draws the start delay.
    _random = static_cast<std::uint32_t>(GetInstanceID()) * 2654435761U + 1U;
    if (_main.playOnAwake) {
        // Children are left out because each one's own Awake follows its own playOnAwake.
        Play(false);
    }
}

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
    if (!withChildren) {
        return {this};
    }
    return GetComponentsInChildren<ParticleSystem>();
}

bool ParticleSystem::isEmitting() const {
    return _state == State::Playing && (_main.loop || _time < _main.duration);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* system : Targets(withChildren)) {
        if (system->_state == State::Paused) {
            // Resuming keeps the cycle time, the emission carry and what is left of the delay.
            system->_state = State::Playing;
            continue;
        }
        if (system->_state == State::Playing) {
            continue;
        }
        // A system that was Stopping also starts over here, but its live particles stay.
        system->_state = State::Playing;
        system->_time = 0.0F;
        system->_emitCarry = 0.0F;
        system->_delayLeft = system->_main.startDelay.Evaluate(system->NextRandom());
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
    for (ParticleSystem* system : Targets(withChildren)) {
        if (stopBehavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
            system->_particles.clear();
        }
        // Stopping lasts while particles are alive; Advance or Clear turns it into Stopped once
        // none are left.
        system->_state = system->_particles.empty() ? State::Stopped : State::Stopping;
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* system : Targets(withChildren)) {
        if (system->_state == State::Playing || system->_state == State::Stopping) {
            system->_state = State::Paused;
        }
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* system : Targets(withChildren)) {
        system->_particles.clear();
        // A playing system keeps its state and cycle time, so it goes on emitting after the clear.
        if (system->_state == State::Stopping) {
            system->_state = State::Stopped;
        }
    }
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        EmitOne();
    }
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    constexpr float step = 0.02F;
    for (ParticleSystem* system : Targets(withChildren)) {
        if (restart) {
            system->_particles.clear();
            system->_state = State::Stopped;
        }
        // Advance does nothing while paused, and paused is how an earlier Simulate left the
        // system, so it has to be playing before the steps. Play(false) is enough, as the loop
        // already visits the children.
        if (system->_state != State::Playing) {
            system->Play(false);
        }
        // The last step takes the remainder: t = 0.05 runs as 0.02, 0.02 and 0.01. simulationSpeed
        // is not applied here.
        for (float left = t; left > 0.0F; left -= step) {
            system->Advance(Mathf::Min(step, left));
        }
        system->_state = State::Paused;
    }
}

int ParticleSystem::GetParticles(std::span<Particle> particles) const {
    const std::size_t count = std::min(particles.size(), _particles.size());
    std::copy_n(_particles.begin(), count, particles.begin());
    return static_cast<int>(count);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
    // A negative maxParticles counts as 0; cast directly, it would wrap to a huge limit.
    const std::size_t limit = static_cast<std::size_t>(std::max(_main.maxParticles, 0));
    if (particles.size() > limit) {
        Log::Error("ParticleSystem of '" + name() + "': " + std::to_string(particles.size()) +
                   " particles set, at most " + std::to_string(limit) + " kept");
        particles = particles.first(limit);
    }
    _particles.assign(particles.begin(), particles.end());
}

float ParticleSystem::NextRandom() {
    // A private generator: drawing from the shared Random would disturb seeded game sequences.
    _random = _random * 1664525U + 1013904223U;
    // The upper 24 bits over 2^24 give a value from 0 up to but not including 1, and a float holds
    // it exactly.
    return static_cast<float>(_random >> 8) / static_cast<float>(1U << 24);
}

void ParticleSystem::EmitOne() {
    // At the limit the birth is dropped, not postponed, and no random numbers are drawn for it.
    if (static_cast<int>(_particles.size()) >= _main.maxParticles) {
        return;
    }
    Particle particle;
    particle.position = transform().position();
    particle.velocity = transform().forward() * _main.startSpeed.Evaluate(NextRandom());
    particle.startLifetime = _main.startLifetime.Evaluate(NextRandom());
    particle.remainingLifetime = particle.startLifetime;
    particle.startSize = _main.startSize.Evaluate(NextRandom());
    // Advance moves _time only after emitting, so this is the slice's start: 2 seconds into a
    // duration of 5 gives 0.4.
    const float cycle = _main.duration > 0.0F ? _time / _main.duration : 0.0F;
    particle.startColor = _main.startColor.Evaluate(Mathf::Clamp01(cycle), NextRandom());
    _particles.push_back(particle);
}

// The burst's times that fall in the slice (from, to] of the cycle, the cycle's start included.
void ParticleSystem::EmitBurst(const Burst& burst, float from, float to) {
    // The open start keeps a burst on a slice border from firing twice: one at 0.5 fires in (0.4,
    // 0.5] but not in (0.5, 0.6]. Time 0 needs its own case, as no slice has it as its end.
    const auto falls = [from, to](float at) { return (at > from || (from == 0.0F && at == 0.0F)) && at <= to; };
    // Without a positive interval there are no repeats to step through, and the division below
    // would be invalid.
    if (burst.cycleCount == 1 || burst.repeatInterval <= 0.0F) {
        if (falls(burst.time)) {
            Emit(burst.count);
        }
        return;
    }
    // The first repeat that may fall in the slice, then each one up to its end.
    int k = from > burst.time ? static_cast<int>((from - burst.time) / burst.repeatInterval) : 0;
    // With time 1, interval 0.5 and the slice (2.1, 2.6], k starts at 2 (at 2.0, rejected by
    // falls), fires at 2.5 and ends at 3.0. A cycleCount of 0 or less has no limit of its own, so
    // the break ends the loop.
    for (; burst.cycleCount <= 0 || k < burst.cycleCount; ++k) {
        const float at = burst.time + static_cast<float>(k) * burst.repeatInterval;
        // A repeat at the cycle's end is the next cycle's first.
        if (at > to || (k > 0 && at >= _main.duration)) {
            break;
        }
        if (falls(at)) {
            Emit(burst.count);
        }
    }
}

void ParticleSystem::Advance(float dt) {
    if (_state == State::Paused || dt <= 0.0F) {
        return;
    }
    // Ageing comes before emission, so a particle born in this step keeps its full lifetime and
    // birth position until the next one.
    for (Particle& p : _particles) {
        p.remainingLifetime -= dt;
        p.position += p.velocity * dt;
    }
    // remove_if keeps the order of the survivors, which is what makes GetParticles return the
    // oldest first.
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [](const Particle& p) { return p.remainingLifetime <= 0.0F; }),
                     _particles.end());

    if (_state == State::Playing) {
        float step = dt;
        if (_delayLeft > 0.0F) {
            // Only the time beyond the delay emits: with 0.03 left and a step of 0.1, 0.07 goes on
            // to the loop.
            const float used = Mathf::Min(_delayLeft, step);
            _delayLeft -= used;
            step -= used;
        }
        // One step can cross cycle ends: at 0.9 of a looping duration of 1, a step of 0.3 becomes
        // slices of 0.1 and 0.2.
        while (step > 0.0F && isEmitting()) {
            const float cycleEnd = _main.duration > 0.0F ? _main.duration : step;
            // If the duration was shortened below _time the slice is 0, and a looping system then
            // wraps to the cycle's start.
            const float slice = Mathf::Min(step, Mathf::Max(cycleEnd - _time, 0.0F));
            const float from = _time;
            const float to = _time + slice;
            if (_emission.enabled) {
                // The fraction carries over: a rate of 10 with slices of 0.016 adds 0.16 each, so
                // the seventh reaches 1.12, emits one and keeps 0.12.
                _emitCarry += _emission.rateOverTime.Evaluate(NextRandom()) * slice;
                // A little slack so that rate x dt landing a hair below a whole count still emits it.
                const int whole = static_cast<int>(_emitCarry + 1e-4F);
                _emitCarry -= static_cast<float>(whole);
                Emit(whole);
                for (const Burst& burst : _emission.bursts) {
                    EmitBurst(burst, from, to);
                }
            }
            _time = to;
            step -= slice;
            if (_time >= _main.duration && _main.loop) {
                // Exactly 0 is what EmitBurst recognises as the start of a cycle.
                _time = 0.0F;
            }
            if (slice <= 0.0F && !_main.loop) {
                break;
            }
        }
        // A one-shot system stays Playing after its cycle until its last particle dies.
        if (!_main.loop && _time >= _main.duration && _particles.empty()) {
            _state = State::Stopped;
        }
    } else if (_particles.empty()) {
        _state = State::Stopped;
    }
}

} // namespace Engine
