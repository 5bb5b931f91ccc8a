#include "engine/perworld/PerWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Engine {
namespace {

using Detail::WorldStorage;

// Enters a storage like a world does, for the test's scope.
struct Entered {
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
    for (auto [value, name] : {std::pair{&a, "a"}, std::pair{&b, "b"}}) {
        value->In(storage).log = &log;
        value->In(storage).name = name;
    }
    storage.Clear();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(a.In(storage).log, nullptr);
}

} // namespace
} // namespace Engine
