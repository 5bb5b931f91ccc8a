#include "menu/profile/ReactiveSettings.h"

#include <gtest/gtest.h>

namespace VT::MainMenuClasses::View::SettingsWindowClasses {
namespace {

using Device = CameraSetting::Device;

// The screen's shape decides the views offered: the ratio is cut to two decimals before the comparison.
TEST(CameraSettingTest, TheTruncatedRatioChoosesTabletPhoneOrExtraWide) {
    struct Case {
        float Width;
        float Height;
        Device Expected;
    };
    const Case cases[] = {
        {4, 3, Device::Ipad},
        {17699, 10000, Device::Ipad},   // 1.7699 is cut to 1.76
        {1769, 1000, Device::Ipad},
        {177, 100, Device::IPhone},     // 1.77 exactly
        {1771, 1000, Device::IPhone},
        {16, 9, Device::IPhone},        // 1.777…
        {2159, 1000, Device::IPhone},
        {216, 100, Device::Unknown},    // 2.16 exactly: extra wide
        {2161, 1000, Device::Unknown},
        {2400, 1080, Device::Unknown},
        {100, 0, Device::Ipad},         // no height yet: nothing forced
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CameraSetting::DeviceOf(CameraSetting::TruncatedRatio(c.Width, c.Height)), c.Expected)
            << c.Width << " x " << c.Height;
    }
}

} // namespace
} // namespace VT::MainMenuClasses::View::SettingsWindowClasses
