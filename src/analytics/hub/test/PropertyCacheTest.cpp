/*
 * Checks that cached analytics events survive a reopening of the cache file and that the number
 * held stays bounded. Each test writes numbered events through one cache under a temporary
 * persistent data path, then reads them back through a second cache on the same file. The numbers
 * show which events were kept and in what order.
 */
#include "analytics/hub/PropertyCache.h"
#include "engine/resources/Paths.h"
#include "testing/ManualRuntime.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace kstats {
namespace {

struct PropertyCacheTest : ::testing::Test {
    Engine::Testing::TempDir data;
    VT::Testing::ManualRuntime world;

    PropertyCacheTest() { Engine::Paths::SetPersistentDataPath(data.Path().string()); }
    ~PropertyCacheTest() override { Engine::Paths::SetPersistentDataPath({}); }

    static VT::AnalyticsProperties Numbered(int n) {
        // The quotes and the line break test the escaping: written raw, this text would spread one
        // entry over two lines of the file.
        return VT::AnalyticsProperties{{"n", std::to_string(n)}, {"text", std::string("a \"quoted\"\nline")}};
    }
};

TEST_F(PropertyCacheTest, AReopenedCacheRestoresItsEventsInOrderAndSkipsATornLastLine) {
    std::string path;
    {
        PropertyCache cache("properties_cache.dat");
        for (int n = 0; n < 3; ++n) {
            cache.AddProperties(2, "quest", Numbered(n));
        }
        // Copied out because the cache ends with this scope, before the file is cut and reopened.
        path = cache.Path();
    }
    // A crash in the middle of writing the last line.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 5);
    PropertyCache cache("properties_cache.dat");
    const std::vector<PropertyCache::Entry> entries = cache.GetCachedProperties();
    ASSERT_EQ(entries.size(), 2U);
    for (int n = 0; n < 2; ++n) {
        EXPECT_EQ(entries[n].ServiceId, 2);
        EXPECT_EQ(entries[n].EventId, "quest");
        EXPECT_EQ(entries[n].Properties.Texts(), Numbered(n).Texts());
    }
    EXPECT_FALSE(cache.HasCachedProperties());
    EXPECT_EQ(std::filesystem::file_size(path), 0U) << "taking the entries empties the file";
}

TEST_F(PropertyCacheTest, TheCacheHoldsAtMostItsBoundDroppingTheOldestTenth) {
    PropertyCache cache("properties_cache.dat");
    // Adds the numbers 0 to MaxEntries - 2, which leaves room for exactly one more.
    for (std::size_t n = 0; n + 1 < PropertyCache::MaxEntries; ++n) {
        cache.AddProperties(2, "quest", Numbered(static_cast<int>(n)));
    }
    EXPECT_EQ(cache.Count(), PropertyCache::MaxEntries - 1);
    cache.AddProperties(2, "quest", Numbered(-1));
    EXPECT_EQ(cache.Count(), PropertyCache::MaxEntries) << "the bound itself is held";
    // The cache is full here, so a tenth goes before this one is added: a bound of 100 would leave
    // 100 - 10 + 1 = 91.
    cache.AddProperties(2, "quest", Numbered(-2));
    EXPECT_EQ(cache.Count(), PropertyCache::MaxEntries - PropertyCache::MaxEntries / 10 + 1);
    const std::string path = cache.Path();
    cache.Dispose();
    PropertyCache reopened("properties_cache.dat");
    const std::vector<PropertyCache::Entry> entries = reopened.GetCachedProperties();
    ASSERT_EQ(entries.size(), PropertyCache::MaxEntries - PropertyCache::MaxEntries / 10 + 1);
    // Numbering starts at 0, so the oldest survivor's number equals the count of dropped entries.
    EXPECT_EQ(entries.front().Properties.Text("n"), std::to_string(PropertyCache::MaxEntries / 10));
    EXPECT_EQ(entries.back().Properties.Text("n"), "-2");
}

} // namespace
} // namespace kstats
