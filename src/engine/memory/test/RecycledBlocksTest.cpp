#include "engine/memory/RecycledBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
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

// Many blocks out at once are carved from shared refills: however they are taken and given back, no block is
// handed out while still in use, nor over another's bytes, nor smaller than asked (each block is filled whole and
// checked before it goes back).
TEST(RecycledBlocksTest, BlocksInUseNeverOverlapAcrossRefillsAndSizes) {
    struct Out {
        std::size_t size;
        unsigned char fill;
    };
    std::map<char*, Out> out; // by address, to find a neighbour that overlaps
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> sizeOf(1, 3000);
    const auto overlapsAnother = [&](char* block, std::size_t size) {
        auto next = out.lower_bound(block);
        if (next != out.end() && next->first < block + size) {
            return true;
        }
        return next != out.begin() && std::prev(next)->first + std::prev(next)->second.size > block;
    };
    const auto release = [&](std::map<char*, Out>::iterator it) {
        for (std::size_t i = 0; i < it->second.size; ++i) {
            ASSERT_EQ(static_cast<unsigned char>(it->first[i]), it->second.fill) << "block overwritten";
        }
        RecycledBlocks::Release(it->first);
        out.erase(it);
    };
    for (int step = 0; step < 20000; ++step) {
        // Mostly taking until a few thousand are out, then as often giving back: counts climb and fall.
        if (!out.empty() && random() % 100 < (out.size() > 3000 ? 70U : 40U)) {
            auto it = out.begin();
            std::advance(it, static_cast<long>(random() % out.size()));
            release(it);
            continue;
        }
        const std::size_t size = random() % 4 == 0 ? sizeOf(random) : 1 + random() % 120;
        auto* block = static_cast<char*>(RecycledBlocks::Allocate(size));
        ASSERT_FALSE(overlapsAnother(block, size)) << size;
        const auto fill = static_cast<unsigned char>(step);
        std::memset(block, fill, size);
        out.emplace(block, Out{size, fill});
    }
    while (!out.empty()) {
        release(out.begin());
    }
}

// A thread that ends gives back its kept blocks, but a refill stays while any of its blocks is still out on
// another thread (AddressSanitizer would report the use after free, the leak checker a refill never freed).
TEST(RecycledBlocksTest, ARefillOutlivesItsThreadWhileItsBlocksAreOut) {
    std::vector<char*> made;
    std::thread maker([&] {
        for (int i = 0; i < 200; ++i) {
            made.push_back(static_cast<char*>(RecycledBlocks::Allocate(40)));
        }
        // Half go back here and are freed with the thread; the other half leave it.
        for (std::size_t i = 0; i < made.size(); i += 2) {
            RecycledBlocks::Release(made[i]);
        }
    });
    maker.join();
    for (std::size_t i = 1; i < made.size(); i += 2) {
        std::memset(made[i], 0x5A, 40);
    }
    std::thread releaser([&] {
        for (std::size_t i = 1; i < made.size(); i += 2) {
            RecycledBlocks::Release(made[i]);
        }
    });
    releaser.join();
}

#if defined(__SANITIZE_ADDRESS__)
// Blocks carved from one refill lie end to end: a write past a block's end is still reported.
TEST(RecycledBlocksDeathTest, AWritePastABlockInARefillIsReported) {
    EXPECT_DEATH(
        {
            std::vector<char*> blocks;
            for (int i = 0; i < 64; ++i) {
                blocks.push_back(static_cast<char*>(RecycledBlocks::Allocate(112)));
            }
            static_cast<volatile char*>(blocks.back())[112] = 1;
        },
        "AddressSanitizer");
}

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
