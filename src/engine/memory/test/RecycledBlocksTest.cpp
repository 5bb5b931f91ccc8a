#include "engine/memory/RecycledBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace Engine {
namespace {

TEST(RecycledBlocksTest, AReleasedBlockServesTheNextRequestOfItsSizeClass) {
    void* first = RecycledBlocks::Allocate(100);
    RecycledBlocks::Release(first);
    // 100 and 110 bytes share the 128-byte class; a block of another class is a new one.
    void* again = RecycledBlocks::Allocate(110);
    EXPECT_EQ(again, first);
    void* other = RecycledBlocks::Allocate(1000);
    EXPECT_NE(other, first);
    RecycledBlocks::Release(again);
    RecycledBlocks::Release(other);
}

TEST(RecycledBlocksTest, BlocksAreAlignedWritableAndDistinct) {
    // Sizes across the classes' edges, past the largest kept and zero.
    const std::vector<std::size_t> sizes = {
        0,      1, 15, 16, 17, 48, 49, 4080, 4096, 65535, RecycledBlocks::LargestKept, RecycledBlocks::LargestKept + 1,
        1 << 20};
    std::vector<void*> blocks;
    for (std::size_t size : sizes) {
        void* block = RecycledBlocks::Allocate(size);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0U) << size;
        std::memset(block, 0xAB, size);
        blocks.push_back(block);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        for (std::size_t j = i + 1; j < blocks.size(); ++j) {
            EXPECT_NE(blocks[i], blocks[j]);
        }
    }
    for (void* block : blocks) {
        RecycledBlocks::Release(block);
    }
    RecycledBlocks::Release(nullptr);
}

// A block may end on another thread than the one it came from, and a thread that ends frees what it kept (the
// leak checker of the sanitized build sees any block lost).
TEST(RecycledBlocksTest, BlocksCrossThreadsAndAThreadsKeptBlocksGoWithIt) {
    std::vector<void*> made;
    std::thread maker([&] {
        for (int i = 0; i < 64; ++i) {
            made.push_back(RecycledBlocks::Allocate(static_cast<std::size_t>(24 * (i + 1))));
        }
    });
    maker.join();
    std::thread releaser([&] {
        for (void* block : made) {
            RecycledBlocks::Release(block);
        }
        // Served from what this thread was given back.
        void* reused = RecycledBlocks::Allocate(24);
        EXPECT_NE(std::find(made.begin(), made.end(), reused), made.end());
        RecycledBlocks::Release(reused);
    });
    releaser.join();
}

#if defined(__SANITIZE_ADDRESS__)
// Kept blocks stay poisoned for AddressSanitizer until they are handed out again, so recycling hides no use
// after release.
TEST(RecycledBlocksDeathTest, AUseOfAReleasedBlockIsStillReported) {
    EXPECT_DEATH(
        {
            auto* block = static_cast<volatile char*>(RecycledBlocks::Allocate(100));
            RecycledBlocks::Release(const_cast<char*>(block));
            block[40] = 1;
        },
        "use-after-poison");
}
#endif

} // namespace
} // namespace Engine
