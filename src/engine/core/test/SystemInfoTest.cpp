/*
 * Checks how SystemInfo turns meminfo text into megabytes and how a set memory size covers the
 * device's until a negative one is set.
 */
#include "engine/core/QualitySettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

namespace Engine {
namespace {

TEST(SystemInfoTest, TheMemTotalLineGivesWholeMegabytes) {
    // Kilobytes are divided by 1024 and the remainder dropped: 2098175 gives 2048, 2098176 gives
    // 2049. No MemTotal line, no number or no kB unit gives -1.
    const std::pair<std::string_view, int> table[] = {
        {"MemTotal:       16314248 kB\nMemFree:         1000 kB\n", 15931},
        {"MemFree:         1000 kB\nMemTotal: 2097152 kB", 2048},
        {"MemTotal: 2098175 kB\n", 2048},
        {"MemTotal: 2098176 kB\n", 2049},
        {"MemTotal:\t1023 kB\n", 0},
        {"MemFree: 1000 kB\n", -1},
        {"MemTotal: lots kB\n", -1},
        {"MemTotal: 1024\n", -1},
        {"", -1},
    };
    for (const auto& [text, megabytes] : table) {
        EXPECT_EQ(SystemInfo::MemTotalMegabytes(text), megabytes) << text;
    }
}

TEST(SystemInfoTest, UntilSetTheMemoryIsTheDevicesAndASetValueHoldsForItsWorld) {
    std::ifstream file("/proc/meminfo");
    ASSERT_TRUE(file) << "the device layer reads Linux's meminfo";
    std::stringstream text;
    text << file.rdbuf();
    const int device = SystemInfo::MemTotalMegabytes(text.str());
    // Rules out the -1 of a failed parse, which could otherwise match on both sides below.
    ASSERT_GT(device, 0);
    EXPECT_EQ(SystemInfo::systemMemorySize(), device);
    SystemInfo::setSystemMemorySize(1024);
    EXPECT_EQ(SystemInfo::systemMemorySize(), 1024);
    SystemInfo::setSystemMemorySize(-1);
    EXPECT_EQ(SystemInfo::systemMemorySize(), device) << "a negative value gives the device's back";
}

} // namespace
} // namespace Engine
