#include "core/util/Distributions.h"
#include "core/util/Utils.h"
#include "core/util/WeightedCentile.h"

#include "engine/math/Random.h"
#include "engine/reflect/TypeInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace VT {
namespace {

// A seed whose first unit draw lands in [lo, hi].
int SeedWithFirstValueIn(float lo, float hi) {
    for (int seed = 1;; ++seed) {
        Engine::Random::InitState(seed);
        const float v = Engine::Random::value();
        if (v >= lo && v <= hi) {
            return seed;
        }
    }
}

TEST(DistributionsTest, RandomIndexWalksTheRunningSum) {
    const std::vector<float> table{0.2F, 0.8F};
    const int low = SeedWithFirstValueIn(0.0F, 0.2F);
    const int high = SeedWithFirstValueIn(0.21F, 1.0F);
    Engine::Random::InitState(low);
    EXPECT_EQ(Distributions::StatisticalDistribution_RandomIndex(table), 0);
    Engine::Random::InitState(high);
    EXPECT_EQ(Distributions::StatisticalDistribution_RandomIndex(table), 1);
    const std::vector<float> ones{1.0F, 1.0F, 1.0F};
    const std::vector<float> tooSmall{0.1F, 0.1F};
    for (int seed = 1; seed < 50; ++seed) {
        Engine::Random::InitState(seed);
        EXPECT_EQ(Distributions::StatisticalDistribution_RandomIndex(ones), 0);
    }
    Engine::Random::InitState(high); // draws above 0.2: the remainder goes to index 0
    EXPECT_EQ(Distributions::StatisticalDistribution_RandomIndex(tooSmall), 0);
}

// Makes the next unit draw mantissa / 8388607: with s0 zero the draw is s3 ^ (s3 >> 19).
float ForceNextDraw(std::uint32_t mantissa) {
    std::uint32_t s3 = mantissa;
    s3 ^= s3 >> 19; // x ^ (x >> 19) is its own inverse for 32-bit x
    Engine::Random::setState({0, 0, 0, s3});
    return static_cast<float>(mantissa) / 8388607.0F;
}

TEST(DistributionsTest, ADrawEqualToTheRunningSumPicksThatIndex) {
    // The draw nearest 0.2 (0.2 itself is not a possible draw), as the first entry of the table.
    const float nearTwoTenths = static_cast<float>(1677721U) / 8388607.0F;
    const std::vector<float> table{nearTwoTenths, 1.0F - nearTwoTenths};
    ASSERT_EQ(ForceNextDraw(1677721U), nearTwoTenths);
    EXPECT_EQ(Distributions::StatisticalDistribution_RandomIndex(table), 0);
    ForceNextDraw(1678560U); // 0.2001
    EXPECT_EQ(Distributions::StatisticalDistribution_RandomIndex(table), 1);
    ForceNextDraw(0U);
    EXPECT_EQ(Distributions::StatisticalDistribution_RandomIndex(std::vector<float>{0.0F, 1.0F}), 0);
    ForceNextDraw(8388607U); // a draw of exactly 1 still lands inside a table adding up to 1
    EXPECT_EQ(Distributions::StatisticalDistribution_RandomIndex(std::vector<float>{0.5F, 0.5F}), 1);
}

TEST(DistributionsTest, RandomResortRepeatsEachIndexItsCount) {
    Engine::Random::InitState(5);
    auto resorted = Distributions::UniformDistribution_RandomResort(std::vector<int>{2, 0, -1, 3});
    Engine::Random::InitState(5);
    EXPECT_EQ(Distributions::UniformDistribution_RandomResort(std::vector<int>{2, 0, -1, 3}), resorted);
    std::sort(resorted.begin(), resorted.end());
    EXPECT_EQ(resorted, (std::vector<std::uint8_t>{0, 0, 3, 3, 3}));
}

TEST(WeightedCentileTest, WeightsAreSharesAndCentilesWalkThem) {
    WeightedCentileInt fps;
    fps.Increment(10, 1);
    for (int i = 0; i < 3; ++i) {
        fps.Increment(20, 1);
    }
    EXPECT_FLOAT_EQ(fps.Weights().at(10), 0.25F);
    EXPECT_FLOAT_EQ(fps.Weights().at(20), 0.75F);
    EXPECT_EQ(fps.Amount(), 4);
    EXPECT_EQ(fps.Calculate(0.5F), 20);
    EXPECT_EQ(fps.Calculate(0.2F), 10);
    EXPECT_EQ(fps.Calculate(0.001F), 10);
    EXPECT_EQ(fps[1.0F], 10);
    EXPECT_EQ(fps[1.5F], 20);
    EXPECT_EQ(fps.Calculate(2.0F), 20); // past the total: the last value

    EXPECT_EQ(WeightedCentileInt().Calculate(0.5F), 0);
    const WeightedCentileInt pairs{{5, 2}, {7, 2}};
    EXPECT_FLOAT_EQ(pairs.Weights().at(5), 0.5F);
    EXPECT_FLOAT_EQ(pairs.Weights().at(7), 0.5F);
    EXPECT_EQ(pairs.Amount(), 4);
    EXPECT_EQ(pairs.Calculate(0.5F), 5); // a sum equal to the centile is not below it
}

TEST(WeightedCentileTest, StoredUnderItsJsonNames) {
    const Engine::TypeInfo& type = Engine::TypeOf<WeightedCentileInt>();
    const Engine::MemberInfo* amount = type.FindMember("_amount");
    const Engine::MemberInfo* weights = type.FindMember("_weights");
    ASSERT_TRUE(amount && weights);
    EXPECT_EQ(amount->JsonName(), "amount");
    EXPECT_EQ(weights->JsonName(), "weights");
    const Engine::MemberInfo* total = type.FindMember("Amount");
    ASSERT_TRUE(total);
    EXPECT_FALSE(total->CanWrite());

    WeightedCentileInt stats{{3, 1}};
    Engine::Any boxed = amount->Get(&stats);
    ASSERT_TRUE(boxed.As<std::int64_t>());
    EXPECT_EQ(*boxed.As<std::int64_t>(), 1);
}

TEST(StatisticsAndGeometryTest, MeansBezierAndProjections) {
    using Orvanta::Voidtide::Utils::StatisticUtils;
    EXPECT_FLOAT_EQ(StatisticUtils::WeightedArithmeticMeanByMin(std::vector<float>{10.0F, 10.0F}, 3.0F), 10.0F);
    EXPECT_FLOAT_EQ(StatisticUtils::WeightedArithmeticMean(std::vector<float>{1.0F, 3.0F},
                                                           [](float v) { return v == 1.0F ? 3.0F : 1.0F; }),
                    1.5F);
    const float byMin = StatisticUtils::WeightedArithmeticMeanByMin(std::vector<float>{10.0F, 20.0F}, 10.0F);
    EXPECT_NEAR(byMin, (10.0F + 20.0F / 2.7182817F) / (1.0F + 1.0F / 2.7182817F), 1e-4);

    const Engine::Vector3 p0{0, 0, 0}, p1{1, 1, 0}, p2{2, 0, 0};
    const Engine::Vector3 mid = MathUtils::QuadraticBezier(p0, p1, p2, 0.5F);
    EXPECT_FLOAT_EQ(mid.x, 1.0F);
    EXPECT_FLOAT_EQ(mid.y, 0.5F);
    EXPECT_FLOAT_EQ(MathUtils::QuadraticBezier(p0, p1, p2, 7.0F).x, 2.0F); // t clamped

    const Engine::Vector3 a{0, 0, 0}, b{10, 0, 0};
    EXPECT_FLOAT_EQ(Utils::GetClosestPointOnLine(a, b, {15, 3, 0}).x, 10.0F);
    EXPECT_FLOAT_EQ(Utils::GetClosestPointOnLine(a, b, {-5, 3, 0}).x, 0.0F);
    const Engine::Vector3 onSegment = Utils::GetClosestPointOnLine(a, b, {4, 3, 0});
    EXPECT_FLOAT_EQ(onSegment.x, 4.0F);
    EXPECT_FLOAT_EQ(onSegment.y, 0.0F);

    const Engine::Rect rect(0, 0, 100, 50);
    const Engine::Vector2 right = Utils::PointOnRectBounds({1, 0}, rect, 1.0F);
    EXPECT_FLOAT_EQ(right.x, 100.0F);
    EXPECT_FLOAT_EQ(right.y, 25.0F);
    const Engine::Vector2 up = Utils::PointOnRectBounds({0.5F, -1}, rect, 1.0F);
    EXPECT_FLOAT_EQ(up.x, 50.0F + 50.0F * 0.5F); // steep: the top edge, x by the inverse slope
    EXPECT_FLOAT_EQ(up.y, 0.0F);
    const Engine::Vector2 tiny = Utils::PointOnRectBounds({0.3F, 0.0F}, rect, 1.0F);
    EXPECT_EQ(tiny.x, 0.0F);
    EXPECT_EQ(tiny.y, 0.0F);
}

} // namespace
} // namespace VT
