/*
 * Draws seeded pseudo-random numbers, points and rotations from one four-word state per world.
 * Random draws all come down to Next(), which advances the words that Current() hands out; seeding
 * and setState() overwrite those same words. The number and order of draws in each function are
 * therefore part of the sequence: one extra draw shifts everything drawn after it.
 */
#include "engine/math/Random.h"

#include "engine/perworld/PerWorld.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace Engine {
namespace {

constexpr std::uint32_t kSeedMultiplier = 1812433253U;
constexpr double kTwoPi = 6.28318530717958647692;
// 100-nanosecond ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kTicksAtUnixEpoch = 621355968000000000LL;

// Unsigned arithmetic makes the wrap mod 2^32 well defined, also for negative seeds (-1 becomes
// 4294967295). The + 1 rules out an all-zero state, which xorshift could never leave: seed 0 still
// gives s1 = 1.
Random::State StateForSeed(int seed) {
    Random::State s;
    s.s0 = static_cast<std::uint32_t>(seed);
    s.s1 = s.s0 * kSeedMultiplier + 1U;
    s.s2 = s.s1 * kSeedMultiplier + 1U;
    s.s3 = s.s2 * kSeedMultiplier + 1U;
    return s;
}

std::int64_t LocalClockTicks() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
    // tm_gmtoff is in seconds east of UTC, so a zone one hour ahead adds 36,000,000,000 ticks.
    return kTicksAtUnixEpoch + sinceEpoch / 100 + static_cast<std::int64_t>(local.tm_gmtoff) * 10'000'000LL;
}

int ClockSeed() {
    return static_cast<int>(static_cast<std::uint32_t>(LocalClockTicks() & 0xFFFFFFFFLL));
}

struct Generator {
    Random::State State;
    bool Seeded = false;
};

// Each world's own: a world seeds it when it is made. Outside every world (tools, start-up) it starts
// from the clock.
Random::State& Current() {
    static PerWorld<Generator> generator;
    Generator& g = generator.Get();
    // A first call from InitState() or setState() also passes here; its clock seed is then
    // overwritten at once.
    if (!g.Seeded) {
        g.State = StateForSeed(ClockSeed());
        g.Seeded = true;
    }
    return g.State;
}

std::uint32_t Next() {
    Random::State& s = Current();
    // Taken before the words move down, because s0 is lost in the next step. From the state 1, 0,
    // 0, 0: t = 1 ^ 2048 = 2049, and the draw is 2049 ^ 8 = 2057.
    const std::uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    return s.s3;
}

} // namespace

void Random::InitState(int seed) {
    Current() = StateForSeed(seed);
}

int Random::SeedFromClock() {
    const int seed = ClockSeed();
    InitState(seed);
    return seed;
}

Random::State Random::state() {
    return Current();
}

void Random::setState(const State& state) {
    Current() = state;
}

float Random::value() {
    // The mask keeps 23 bits, which a float holds exactly.
    return static_cast<float>(Next() & 0x7FFFFFU) / 8388607.0F;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // Unsigned, because a span such as INT_MIN to INT_MAX overflows int. Range(-5, 5) has a span
    // of 10, and a remainder of 7 wraps round to 2.
    const auto lo = static_cast<std::uint32_t>(minInclusive);
    const auto hi = static_cast<std::uint32_t>(maxExclusive);
    if (minInclusive < maxExclusive) {
        return static_cast<int>(lo + Next() % (hi - lo));
    }
    if (minInclusive > maxExclusive) {
        // Range(5, 2) has a span of 3 and yields 5, 4 or 3.
        return static_cast<int>(lo - Next() % (lo - hi));
    }
    return minInclusive;
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = value();
    const float result = (1.0F - t) * minInclusive + t * maxInclusive;
    // Rounding must not leave the range.
    return Mathf::Clamp(result, Mathf::Min(minInclusive, maxInclusive), Mathf::Max(minInclusive, maxInclusive));
}

Vector2 Random::insideUnitCircle() {
    const double angle = kTwoPi * value();
    // Area grows with the square of the radius, so without the root the points would crowd the
    // centre.
    const double radius = std::sqrt(static_cast<double>(value()));
    return {static_cast<float>(radius * std::cos(angle)), static_cast<float>(radius * std::sin(angle))};
}

Vector3 Random::onUnitSphere() {
    // Slices of equal height have equal area on a sphere, so a uniform z gives uniform points.
    const float z = Range(-1.0F, 1.0F);
    const double angle = Range(0.0F, static_cast<float>(kTwoPi));
    const double r = std::sqrt(std::fmax(0.0, 1.0 - static_cast<double>(z) * z));
    return {static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle)), z};
}

Vector3 Random::insideUnitSphere() {
    const Vector3 direction = onUnitSphere();
    return direction * static_cast<float>(std::cbrt(static_cast<double>(value())));
}

Quaternion Random::rotation() {
    // Uniform over rotations (Shoemake's subgroup method).
    const double u1 = value();
    const double u2 = value();
    const double u3 = value();
    // The squares of a and b add up to 1, so the quaternion has unit length.
    const double a = std::sqrt(1.0 - u1);
    const double b = std::sqrt(u1);
    return {static_cast<float>(a * std::sin(kTwoPi * u2)), static_cast<float>(a * std::cos(kTwoPi * u2)),
            static_cast<float>(b * std::sin(kTwoPi * u3)), static_cast<float>(b * std::cos(kTwoPi * u3))};
}

} // namespace Engine
