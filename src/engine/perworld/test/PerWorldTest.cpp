/*
 * Checks that PerWorld statics get a separate copy in each WorldStorage, and that clearing a
 * storage destroys its values in reverse order and lets them be made afresh. Storages are used
 * directly, without worlds: a test either enters one so that Get finds it, or names it through In.
 */
#include "engine/perworld/PerWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
namespace {

using Detail::WorldStorage;

// Enters a storage like a world does, for the test's scope.
struct Entered {
    // Keeps the storage that was current before, so nested scopes put back the outer one.
    explicit Entered(WorldStorage& storage) : previous(WorldStorage::Exchange(&storage)) {}
    ~Entered() { WorldStorage::Exchange(previous); }
    WorldStorage* previous;
};

PerWorld<int> g_count;
PerWorld<std::string> g_endpoint{"https://default"};

TEST(PerWorldTest, EachStorageHasItsOwnCopyStartingFromTheInitialValue) {
    WorldStorage first;
    WorldStorage second;
    {
        Entered entered(first);
        g_count = 3;
        g_endpoint.Get() += "/first";
    }
    {
        Entered entered(second);
        EXPECT_EQ(g_count.Get(), 0);
        EXPECT_EQ(g_endpoint.Get(), "https://default");
        ++g_count.Get();
    }
    EXPECT_EQ(g_count.In(first), 3);
    EXPECT_EQ(g_count.In(second), 1);
    EXPECT_EQ(g_endpoint.In(first), "https://default/first");
    // Outside every world the process's own copy serves.
    EXPECT_EQ(&g_count.Get(), &g_count.In(WorldStorage::Process()));
}

TEST(PerWorldTest, ClearingDestroysTheLastMadeFirstAndForgetsTheValues) {
    // The log pointer is null by default, so a Noted made but never given a log is destroyed
    // silently.
    struct Noted {
        std::vector<std::string>* log = nullptr;
        std::string name;
        ~Noted() {
            if (log) {
                log->push_back(name);
            }
        }
    };
    static PerWorld<Noted> a;
    static PerWorld<Noted> b;
    std::vector<std::string> log;
    WorldStorage storage;
    // The first In call makes the value, so this loop fixes the order of making: a, then b.
    for (auto [value, name] : {std::pair{&a, "a"}, std::pair{&b, "b"}}) {
        value->In(storage).log = &log;
        value->In(storage).name = name;
    }
    storage.Clear();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
    // This makes a new Noted with a null log, which shows the old value was forgotten rather than
    // returned.
    EXPECT_EQ(a.In(storage).log, nullptr);
}

// 64 is more than new guarantees for a byte array, so Room has to add padding itself.
struct alignas(64) Aligned {
    int value = 7;
};
// Bigger than a block of the storage's room.
struct Large {
    std::array<std::uint8_t, WorldStorage::BlockBytes * 2> bytes{};
    int value = 9;
};
struct Medium {
    std::array<std::uint8_t, WorldStorage::BlockBytes / 3> bytes{};
    std::string name = "medium";
};
PerWorld<Aligned> g_aligned;
PerWorld<Large> g_large;
// Three of these exceed 32768 bytes (3 * 10922 is 32766, before the strings), so a block holds two
// and the eight spread over four blocks.
std::array<PerWorld<Medium>, 8> g_media; // past the first block
PerWorld<std::string> g_late{"late"};

// Values of every size and alignment get room of their own, and a cleared storage makes them afresh in
// the room it keeps.
TEST(PerWorldTest, ValuesOfAnySizeAndAlignmentKeepTheirOwnRoomAcrossClears) {
    WorldStorage storage;
    // The second round meets blocks whose bytes the first has overwritten, yet must see the
    // initial values again.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(g_aligned.In(storage).value, 7);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&g_aligned.In(storage)) % alignof(Aligned), 0u);
        g_aligned.In(storage).value = 70;
        EXPECT_EQ(g_large.In(storage).value, 9);
        // Filling the whole array would damage a neighbour if two values overlapped; the checks
        // after all the writes would catch it.
        g_large.In(storage).bytes.fill(0xAB);
        for (std::size_t i = 0; i < g_media.size(); ++i) {
            EXPECT_EQ(g_media[i].In(storage).name, "medium");
            g_media[i].In(storage).name = "medium " + std::to_string(i);
            g_media[i].In(storage).bytes.fill(static_cast<std::uint8_t>(i));
        }
        EXPECT_EQ(g_late.In(storage), "late");
        g_late.In(storage) += " and changed";

        EXPECT_EQ(g_aligned.In(storage).value, 70);
        EXPECT_EQ(g_large.In(storage).bytes.back(), 0xAB);
        for (std::size_t i = 0; i < g_media.size(); ++i) {
            EXPECT_EQ(g_media[i].In(storage).name, "medium " + std::to_string(i));
            EXPECT_EQ(g_media[i].In(storage).bytes.front(), i);
            EXPECT_EQ(g_media[i].In(storage).bytes.back(), i);
        }
        EXPECT_EQ(g_late.In(storage), "late and changed");
        storage.Clear();
    }
}

TEST(PerWorldTest, AValueADestructorReachesDuringTheClearingIsMadeAnewAndGoesToo) {
    struct Reaching {
        std::vector<std::string>* log = nullptr;
        ~Reaching() {
            if (log) {
                g_endpoint.Get() += "/again";
                log->push_back(g_endpoint.Get());
            }
        }
    };
    static PerWorld<Reaching> reaching;
    std::vector<std::string> log;
    WorldStorage storage;
    {
        // The storage must be current during Clear, because the destructor reaches g_endpoint
        // through Get, which uses the current storage.
        Entered entered(storage);
        reaching->log = &log;
        g_endpoint.Get() = "made first";
        // The endpoint was made last and goes first. The destructor of reaching then makes it anew
        // from the default and appends "/again", so "made first" does not appear in the log; that
        // new copy is destroyed before Clear returns.
        storage.Clear();
        EXPECT_EQ(log, (std::vector<std::string>{"https://default/again"}));
        EXPECT_EQ(g_endpoint.Get(), "https://default");
    }
}

} // namespace
} // namespace Engine
