/*
 * Pins the random generator to known sequences and ranges, and checks that nothing else disturbs
 * them. The generator is reached through static calls that share one current state, so nearly
 * every test seeds it first and none relies on what an earlier test left behind. Each world
 * storage holds a state of its own, and the calls use that of the storage installed at the time.
 * Uuid is tested here as well because making one must not advance the seeded sequence.
 */
#include "engine/math/Random.h"
#include "engine/math/Uuid.h"
#include "engine/perworld/PerWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace Engine {
namespace {

// Golden values of seed 42, computed independently from the documented algorithm. They pin the
// sequence that seeded game data (chest cycles, generated profiles) depends on.
TEST(RandomTest, SeedFixesTheSequence) {
    Random::InitState(42);
    EXPECT_EQ(Random::state(), (Random::State{42U, 3107752595U, 1225807616U, 4076950273U}));
    EXPECT_FLOAT_EQ(Random::value(), 0.00085771095F);
    EXPECT_FLOAT_EQ(Random::value(), 0.41775447F);
    EXPECT_FLOAT_EQ(Random::value(), 0.67634338F);

    // Seeding again starts the sequence over, so these integers come from the same first draws as
    // the floats above.
    Random::InitState(42);
    std::vector<int> draws;
    for (int i = 0; i < 5; ++i) {
        draws.push_back(Random::Range(0, 100));
    }
    EXPECT_THAT(draws, testing::ElementsAre(83, 62, 95, 47, 94));

    // Reversed bounds count down from min: min - draw % (min - max).
    Random::InitState(42);
    // min - max is 7, so the remainder runs from 0 to 6 and the results from 10 down to 4; 3 is
    // left out. The remainders here are 4, 2 and 5.
    EXPECT_EQ(Random::Range(10, 3), 6);
    EXPECT_EQ(Random::Range(10, 3), 8);
    EXPECT_EQ(Random::Range(10, 3), 5);

    Random::InitState(-1);
    // A negative seed keeps its bits and is read as unsigned.
    EXPECT_EQ(Random::state().s0, 0xFFFFFFFFU);
}

TEST(RandomTest, RangesStayInBounds) {
    // Integer ranges leave out the second bound in either direction, so -3 to 4 gives -3 up to 3
    // and the reversed call gives 4 down to -2. Float ranges may reach both ends. ASSERT stops at
    // the first miss instead of reporting thousands.
    Random::InitState(7);
    for (int i = 0; i < 2000; ++i) {
        const int n = Random::Range(-3, 4);
        ASSERT_GE(n, -3);
        ASSERT_LT(n, 4);
        const int reversed = Random::Range(4, -3);
        ASSERT_GT(reversed, -3);
        ASSERT_LE(reversed, 4);
        const float f = Random::Range(0.1F, 0.3F);
        ASSERT_GE(f, 0.1F);
        ASSERT_LE(f, 0.3F);
        const float v = Random::value();
        ASSERT_GE(v, 0.0F);
        ASSERT_LE(v, 1.0F);
    }
    // The full int range does not overflow.
    const int wide = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // The span is 4294967295, which does not fit in an int, so the arithmetic has to be unsigned.
    // The upper bound itself stays excluded.
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(RandomTest, EqualBoundsGiveTheBoundWithoutADraw) {
    Random::InitState(99);
    const Random::State before = Random::state();
    // Equal bounds leave a span of 0, and a remainder by 0 is undefined, so this case must be
    // answered before any draw.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::state(), before);
    EXPECT_EQ(Random::Range(2.5F, 2.5F), 2.5F);
}

TEST(RandomTest, StateSaveAndRestoreReplaysTheSequence) {
    Random::InitState(1234);
    // One draw first, so that the saved state lies inside the sequence and could not be had by
    // seeding again.
    Random::value();
    const Random::State saved = Random::state();
    std::vector<float> first;
    for (int i = 0; i < 8; ++i) {
        first.push_back(Random::Range(-10.0F, 10.0F));
    }
    Random::InitState(5); // something else in between
    Random::value();
    Random::setState(saved);
    for (const float expected : first) {
        // Exact equality is right here: the same state goes through the same float arithmetic.
        EXPECT_EQ(Random::Range(-10.0F, 10.0F), expected);
    }
}

TEST(RandomTest, GeometricDrawsAreWhereTheyClaim) {
    Random::InitState(3);
    for (int i = 0; i < 500; ++i) {
        ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0F + 1e-5F);
        ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0F + 1e-5F);
        ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.0F, 1e-5F);
        const Quaternion q = Random::rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0F, 1e-5F);
    }
    // Fixed number of draws per call: the same seed gives the same points.
    Random::InitState(3);
    const Vector2 a = Random::insideUnitCircle();
    Random::InitState(3);
    EXPECT_TRUE(Random::insideUnitCircle().Equals(a));
}

TEST(RandomTest, SeedFromClockSeedsWithTheSeedItReturns) {
    // The seed differs from run to run, so no fixed values can be expected. What counts is that
    // the returned seed alone is enough to reach the same state again.
    const int seed = Random::SeedFromClock();
    const Random::State seeded = Random::state();
    Random::InitState(seed);
    EXPECT_EQ(Random::state(), seeded);
}

TEST(RandomTest, EachWorldDrawsFromItsOwnGenerator) {
    Detail::WorldStorage first;
    Detail::WorldStorage second;
    // Exchange installs a storage and returns the one before it, which is put back after the call,
    // so the code between two uses runs outside both worlds.
    auto in = [](Detail::WorldStorage& storage, auto&& call) {
        Detail::WorldStorage* previous = Detail::WorldStorage::Exchange(&storage);
        call();
        Detail::WorldStorage::Exchange(previous);
    };
    std::vector<int> firstDraws;
    std::vector<int> secondDraws;
    in(first, [] { Random::InitState(42); });
    in(second, [] { Random::InitState(42); });
    Random::InitState(7); // outside every world
    in(first, [&] { firstDraws = {Random::Range(0, 1000), Random::Range(0, 1000), Random::Range(0, 1000)}; });
    in(second, [&] { secondDraws = {Random::Range(0, 1000), Random::Range(0, 1000), Random::Range(0, 1000)}; });
    // If the worlds shared a generator, the seed 7 would have changed the first draws, and the
    // second world would have carried on where the first stopped.
    EXPECT_EQ(firstDraws, secondDraws);
    Random::InitState(42);
    // The same seed gives the same draw outside the worlds too: the state is separate, the
    // algorithm is not.
    EXPECT_EQ(Random::Range(0, 1000), firstDraws[0]);
}

TEST(UuidTest, VersionFourTextForm) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string text = Uuid::NewV4().ToString();
        // The fixed 4 is the version digit. The digit 8, 9, a or b carries the variant, whose top
        // two bits are 10.
        ASSERT_THAT(text, testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 100U);

    Uuid fixed;
    for (std::size_t i = 0; i < fixed.bytes.size(); ++i) {
        // 17 is 0x11, so byte i prints as its own hex digit twice, up to 15 * 17 = 255. Any byte
        // out of order would show in the text.
        fixed.bytes[i] = static_cast<std::uint8_t>(i * 17);
    }
    EXPECT_EQ(fixed.ToString(), "00112233-4455-6677-8899-aabbccddeeff");
}

TEST(UuidTest, DoesNotDisturbTheSeededSequence) {
    Random::InitState(42);
    const float first = Random::value();
    for (int i = 0; i < 10; ++i) {
        Uuid::NewV4();
    }
    // This is the second value of seed 42, as in SeedFixesTheSequence, so the ten identifiers in
    // between took no draw from the generator.
    EXPECT_FLOAT_EQ(Random::value(), 0.41775447F);
    EXPECT_FLOAT_EQ(first, 0.00085771095F);
}

} // namespace
} // namespace Engine
