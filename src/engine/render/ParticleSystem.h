#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

class SkinnedMeshRenderer;

// A value that is either a constant or drawn between two constants per particle.
struct MinMaxCurve {
    float constantMin = 0.0F;
    float constantMax = 0.0F;
    MinMaxCurve() = default;
    MinMaxCurve(float constant) : constantMin(constant), constantMax(constant) {} // NOLINT: implicit like a float
    MinMaxCurve(float min, float max) : constantMin(min), constantMax(max) {}
    float constant() const { return constantMax; }
    // random in 0..1 picks between the two constants.
    float Evaluate(float random) const { return constantMin + (constantMax - constantMin) * random; }
};

enum class ParticleSystemGradientMode : int { Color = 0, Gradient = 1, TwoColors = 2, TwoGradients = 3 };

// A colour that is fixed, follows a gradient over the system's cycle, or is drawn between two per particle.
struct MinMaxGradient {
    ParticleSystemGradientMode mode = ParticleSystemGradientMode::Color;
    Color colorMin = Color::white;
    Color colorMax = Color::white;
    Gradient gradientMin;
    Gradient gradientMax;

    MinMaxGradient() = default;
    MinMaxGradient(const Color& color) : colorMin(color), colorMax(color) {} // NOLINT: implicit like a colour
    MinMaxGradient(const Color& min, const Color& max)
        : mode(ParticleSystemGradientMode::TwoColors), colorMin(min), colorMax(max) {}
    MinMaxGradient(const Gradient& gradient) // NOLINT: implicit like a gradient
        : mode(ParticleSystemGradientMode::Gradient), gradientMax(gradient) {}
    // The single colour of the Color mode (the max colour in the others).
    const Color& color() const { return colorMax; }
    Color Evaluate(float time, float random) const;
};

enum class ParticleSystemStopBehavior : int { StopEmittingAndClear = 0, StopEmitting = 1 };

// A particle emitter, simulated on the frame loop after LateUpdate (game time times simulationSpeed, or
// real time). Headless: particles are records (position, velocity, life, size, colour); nothing is drawn.
// Operations that take withChildren act on the particle systems of the object's active descendants too.
class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5.0F;
        bool loop = true;
        bool playOnAwake = true;
        MinMaxCurve startDelay = 0.0F;
        MinMaxCurve startLifetime = 5.0F;
        MinMaxCurve startSpeed = 5.0F;
        MinMaxCurve startSize = 1.0F;
        MinMaxGradient startColor = Color::white;
        int maxParticles = 1000;
        float simulationSpeed = 1.0F;
        bool useUnscaledTime = false;
        // Scales the height of every particle born (headless: a setting for whoever reads it).
        float startSizeYMultiplier = 1.0F;
        // Ring-buffer looping: particles stay alive and replay the share of their life between the range's two
        // fractions (headless: a setting for whoever reads it).
        bool ringBufferLoop = false;
        float ringBufferLoopStart = 0.0F;
        float ringBufferLoopEnd = 1.0F;
    };
    // count particles at time into the cycle, then again every repeatInterval seconds of the cycle, cycleCount
    // times in all (0: until the cycle ends).
    struct Burst {
        float time = 0.0F;
        int count = 0;
        int cycleCount = 1;
        float repeatInterval = 0.01F;
    };
    struct EmissionModule {
        bool enabled = true;
        MinMaxCurve rateOverTime = 10.0F;
        std::vector<Burst> bursts;
    };
    // Where particles are born: a circle of radius whose outer radiusThickness share emits (0: the rim only,
    // 1: the whole disc). Headless emission births particles at the system's position; the shape is for
    // whoever reads it.
    struct ShapeModule {
        bool enabled = true;
        float radius = 1.0F;
        float radiusThickness = 1.0F;
        // Births only at steps of this share of the radius (0: anywhere); for whoever reads it.
        float radiusSpread = 0.0F;
        // The shape's offset from the system, in its local space.
        Vector3 position;
        // A skinned mesh the particles are born on instead (none: the circle).
        Ref<SkinnedMeshRenderer> skinnedMeshRenderer;
    };
    // Scales the speed of every live particle (headless: a setting for whoever reads it).
    struct VelocityOverLifetimeModule {
        float speedModifierMultiplier = 1.0F;
    };
    // Whether particles bounce off colliders, and of which layers (a mask). Headless: a setting for whoever
    // reads it; particles pass through everything.
    struct CollisionModule {
        bool enabled = false;
        int collidesWith = -1;
    };
    // The colour over a particle's life and by its speed, and the trails behind the particles (headless:
    // settings for whoever draws them).
    struct ColorOverLifetimeModule {
        bool enabled = false;
        MinMaxGradient color = Color::white;
    };
    struct ColorBySpeedModule {
        bool enabled = false;
        MinMaxGradient color = Color::white;
    };
    struct TrailModule {
        bool enabled = false;
        MinMaxGradient colorOverLifetime = Color::white;
        MinMaxGradient colorOverTrail = Color::white;
    };
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float startLifetime = 0.0F;
        float remainingLifetime = 0.0F;
        float startSize = 0.0F;
        Color startColor;
    };

    MainModule& main() { return _main; }
    const MainModule& main() const { return _main; }
    EmissionModule& emission() { return _emission; }
    const EmissionModule& emission() const { return _emission; }
    ShapeModule& shape() { return _shape; }
    const ShapeModule& shape() const { return _shape; }
    VelocityOverLifetimeModule& velocityOverLifetime() { return _velocityOverLifetime; }
    const VelocityOverLifetimeModule& velocityOverLifetime() const { return _velocityOverLifetime; }
    CollisionModule& collision() { return _collision; }
    const CollisionModule& collision() const { return _collision; }
    ColorOverLifetimeModule& colorOverLifetime() { return _colorOverLifetime; }
    const ColorOverLifetimeModule& colorOverLifetime() const { return _colorOverLifetime; }
    ColorBySpeedModule& colorBySpeed() { return _colorBySpeed; }
    const ColorBySpeedModule& colorBySpeed() const { return _colorBySpeed; }
    TrailModule& trails() { return _trails; }
    const TrailModule& trails() const { return _trails; }

    // Starts (from the beginning) or resumes a paused system.
    void Play(bool withChildren = true);
    // Stops emitting; live particles run out their lives unless the behaviour clears them.
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Adds particles at once, playing or not (up to maxParticles).
    void Emit(int count);
    // Fast-forwards by t seconds (from the start when restart), then leaves the system paused.
    void Simulate(float t, bool withChildren = true, bool restart = true);

    bool isPlaying() const { return _state == State::Playing; }
    bool isPaused() const { return _state == State::Paused; }
    bool isStopped() const { return _state == State::Stopped && _particles.empty(); }
    bool isEmitting() const;
    int particleCount() const { return static_cast<int>(_particles.size()); }
    // Seconds into the current cycle.
    float time() const { return _time; }
    const std::vector<Particle>& particles() const { return _particles; }
    // Copies the live particles, oldest first, into the buffer as far as it goes; returns how many it copied.
    int GetParticles(std::span<Particle> particles) const;
    // Replaces the live particles with these, which then live on from their own state (a remaining lifetime
    // of 0 or less dies at the next simulation step). More than maxParticles are cut to it (logged).
    void SetParticles(std::span<const Particle> particles);

protected:
    void Awake() override;

private:
    friend struct ParticlePass;
    enum class State : std::uint8_t { Stopped, Playing, Paused, Stopping };

    std::vector<ParticleSystem*> Targets(bool withChildren);
    void Advance(float dt);
    void EmitBurst(const Burst& burst, float from, float to);
    void EmitOne();
    float NextRandom();

    MainModule _main;
    EmissionModule _emission;
    ShapeModule _shape;
    CollisionModule _collision;
    VelocityOverLifetimeModule _velocityOverLifetime;
    ColorOverLifetimeModule _colorOverLifetime;
    ColorBySpeedModule _colorBySpeed;
    TrailModule _trails;
    std::vector<Particle> _particles;
    State _state = State::Stopped;
    float _time = 0.0F;
    float _delayLeft = 0.0F;
    float _emitCarry = 0.0F;
    std::uint32_t _random = 0;
};

} // namespace Engine
