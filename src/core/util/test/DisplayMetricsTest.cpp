#include "core/util/DisplayMetrics.h"

#include <gtest/gtest.h>

namespace VT {
namespace {

TEST(DisplayMetricsTest, OffAndroidNothingIsMeasured) {
    EXPECT_EQ(DisplayMetrics::WidthPixels(), 1);
    EXPECT_EQ(DisplayMetrics::HeightPixels(), 1);
    EXPECT_EQ(DisplayMetrics::DensityDPI(), 1);
    EXPECT_EQ(DisplayMetrics::INCH(), -1.0F);
}

} // namespace
} // namespace VT
