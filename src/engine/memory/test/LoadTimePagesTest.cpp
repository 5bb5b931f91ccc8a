#include "engine/memory/LoadTimePages.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace Engine {
namespace {

// Whether each page from the address on is mapped in, from the process's page map.
std::vector<bool> Resident(const void* start, std::size_t pages) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    std::vector<bool> resident;
    std::FILE* map = std::fopen("/proc/self/pagemap", "rb");
    if (map == nullptr) {
        return resident;
    }
    const std::uintptr_t index = reinterpret_cast<std::uintptr_t>(start) / page;
    std::vector<std::uint64_t> entries(pages);
    if (std::fseek(map, static_cast<long>(index * sizeof(std::uint64_t)), SEEK_SET) == 0 &&
        std::fread(entries.data(), sizeof(std::uint64_t), pages, map) == pages) {
        for (std::uint64_t entry : entries) {
            resident.push_back((entry >> 63) != 0);
        }
    }
    std::fclose(map);
    return resident;
}

TEST(LoadTimePagesTest, OnlyTheWholePagesInsideTheRangeGoAndTheyReadTheSameAfter) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    char path[] = "/tmp/vt-load-time-pages-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    unlink(path);
    std::string bytes(5 * page, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 7 + i / page);
    }
    ASSERT_EQ(write(file, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    void* mapped = mmap(nullptr, bytes.size(), PROT_READ, MAP_PRIVATE, file, 0);
    close(file);
    ASSERT_NE(mapped, MAP_FAILED);
    const char* base = static_cast<const char*>(mapped);
    unsigned sum = 0;
    for (std::size_t i = 0; i < bytes.size(); i += page) {
        sum += static_cast<unsigned char>(base[i]);
    }
    ASSERT_EQ(Resident(base, 5), std::vector<bool>(5, true)) << sum;

    EXPECT_EQ(ReleaseFilePages(base + 1, page - 2), 0U) << "no whole page inside";
    EXPECT_EQ(Resident(base, 5), std::vector<bool>(5, true));
    // From a byte into the first page to a byte into the fifth: pages 1-3 are wholly inside.
    EXPECT_EQ(ReleaseFilePages(base + 1, 4 * page), 3 * page);
    EXPECT_EQ(Resident(base, 5), (std::vector<bool>{true, false, false, false, true}));
    EXPECT_EQ(std::string(base, bytes.size()), bytes);
    EXPECT_EQ(ReleaseFilePages(base, 5 * page), 5 * page);
    EXPECT_EQ(Resident(base, 5), std::vector<bool>(5, false));
    EXPECT_EQ(std::string(base, bytes.size()), bytes);
    munmap(mapped, bytes.size());
}

TEST(LoadTimePagesTest, TheRelocationTablesGoWhileTheProgramRunsOn) {
    // Whatever goes is whole pages, and a second call finds the same tables. A wrong address would give back
    // pages the program still uses, and it would fail on.
    // The C++ library's table alone spans whole pages.
    const std::size_t released = ReleaseRelocationPages();
    EXPECT_GT(released, 0U);
    EXPECT_EQ(released % static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), 0U);
    EXPECT_EQ(ReleaseRelocationPages(), released);
    std::vector<std::string> after(3, "still here");
    EXPECT_EQ(after.back(), "still here");
}

} // namespace
} // namespace Engine
