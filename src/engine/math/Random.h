#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace Engine {

// The seedable pseudo-random generator of the current world (each world has its own). A seed yields the same sequence
// on every device and build, which seeded game logic (chest cycles, generated profiles) depends on, so the algorithm is
// fixed here and must not change:
//
//   Marsaglia's xorshift128 over four 32-bit words. InitState(seed) sets (all arithmetic mod 2^32)
//     s0 = seed, s1 = s0 * 1812433253 + 1, s2 = s1 * 1812433253 + 1, s3 = s2 * 1812433253 + 1.
//   Each draw: t = s0 ^ (s0 << 11); s0 = s1; s1 = s2; s2 = s3; s3 = s3 ^ (s3 >> 19) ^ t ^ (t >> 8);
//     the draw is the new s3.
//   value                  = (draw & 0x7FFFFF) / 8388607.0f, so 0 and 1 are both possible.
//   Range(int min, int max): min < max: min + draw % (max - min), max excluded;
//                           min == max: min, consuming no draw;
//                           min > max: min - draw % (min - max), i.e. in (max, min]. The bounds are not
//                           swapped: callers of Range(a, b) with a > b get values counting down from a,
//                           and the draw sequence stays the one fixed above. Differences are mod 2^32.
//   Range(float min, float max) = (1 - v) * min + v * max for one value v, so both ends are included.
//   insideUnitCircle: angle = 2 pi * value, radius = sqrt(value) (two draws, in that order).
//   onUnitSphere: z = Range(-1, 1), angle = Range(0, 2 pi) (two draws); insideUnitSphere: onUnitSphere
//     then its radius cbrt(value) (three draws); rotation: three values (uniform over all rotations).
//
// A world's generator starts from the world's seed (World), so a match replays from its seed; outside
// every world the generator starts from the clock until seeded. The world's thread only: no other code
// may draw between a seeding and the draws that depend on it.
class Random {
public:
    struct State {
        std::uint32_t s0 = 0;
        std::uint32_t s1 = 0;
        std::uint32_t s2 = 0;
        std::uint32_t s3 = 0;
        friend constexpr bool operator==(const State&, const State&) = default;
    };

    static void InitState(int seed);
    // Seeds with the low 32 bits of the local clock's tick count (100-nanosecond units since
    // 0001-01-01 in local time) and returns that seed.
    static int SeedFromClock();

    // The whole generator, for saving and restoring a sequence.
    static State state();
    static void setState(const State& state);

    static float value();
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
};

// Puts the current world's generator back as it was when the scope ends, for code that seeds it for draws
// of its own (a chest, a port) while the world's seeded sequence must go on unchanged.
class KeepRandomState {
public:
    KeepRandomState() : _kept(Random::state()) {}
    ~KeepRandomState() { Random::setState(_kept); }
    KeepRandomState(const KeepRandomState&) = delete;
    KeepRandomState& operator=(const KeepRandomState&) = delete;

private:
    Random::State _kept;
};

} // namespace Engine
