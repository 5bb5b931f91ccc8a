/*
 * Checks two small building blocks. Queries are built from a start by adding steps and then run
 * over a container, with each surviving element handed to a callback. Tuples are checked for their
 * text form, for standing in as a shorter tuple, and for identity when used as map keys.
 */
#include "core/observables/KQuery.h"
#include "core/observables/OurTuple.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using KQuery::QueryFactory;

TEST(KQueryTest, CreateAloneVisitsEveryElementInOrderAndRunsRepeatably) {
    auto all = QueryFactory::Create<int>();
    std::vector<int> seen;
    all.Execute(std::vector<int>{3, 1, 2}, [&](int v) { seen.push_back(v); });
    all.Execute(std::vector<int>{3, 1, 2}, [&](int v) { seen.push_back(v); });
    all.Execute(std::vector<int>{}, [&](int v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 2, 3, 1, 2}));
}

TEST(KQueryTest, StepsComposeWithoutChangingTheirStart) {
    auto start = QueryFactory::Create<int>();
    auto evens = start.Where([](int v) { return v % 2 == 0; });
    auto none = start.Where([](int) { return false; });
    std::vector<int> mapped;
    std::vector<int> mapInputs;
    evens
        .Map([&](int v) {
            mapInputs.push_back(v);
            return v * 10;
        })
        .Execute(std::vector<int>{1, 2, 3, 4}, [&](int v) { mapped.push_back(v); });
    // 1 and 3 are rejected by the Where; 2 and 4 pass and are multiplied to 20 and 40.
    EXPECT_EQ(mapped, (std::vector<int>{20, 40}));
    // The Map after the Where also saw the rejected elements, as the default value.
    EXPECT_EQ(mapInputs, (std::vector<int>{0, 2, 0, 4}));

    int calls = 0;
    none.Execute(std::vector<int>{1, 2}, [&](int) { ++calls; });
    start.Execute(std::vector<int>{1, 2}, [&](int) { ++calls; });
    // The run of none adds nothing and the run of start adds 2, so deriving none left start
    // unfiltered.
    EXPECT_EQ(calls, 2);
}

TEST(KQueryTest, AFailingStepEndsTheRun) {
    std::vector<int> seen;
    auto query = QueryFactory::Create<int>().Map([](int v) {
        if (v == 2) {
            throw std::runtime_error("step");
        }
        return v;
    });
    EXPECT_THROW(query.Execute(std::vector<int>{1, 2, 3}, [&](int v) { seen.push_back(v); }), std::runtime_error);
    // 1 reached the callback before 2 was mapped: elements go through the whole chain one at a
    // time, and 3 is not visited.
    EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST(OurTupleTest, TextFormsAndChain) {
    const VT::OurTuple<int, int> pair(5, 7);
    EXPECT_EQ(pair.ToString(), "(5, 7)");
    const VT::OurTuple<int, std::shared_ptr<int>> withAbsent(5, nullptr);
    // A null pointer item prints as empty text, but its separator stays.
    EXPECT_EQ(withAbsent.ToString(), "(5, )");
    const VT::OurTuple<int, std::string, int, int, int, int, int, bool> eight(1, "two", 3, 4, 5, 6, 7, true);
    EXPECT_EQ(eight.ToString(), "(1, two, 3, 4, 5, 6, 7, True)");
    EXPECT_TRUE(eight.Rest());

    // A tuple of n items is a tuple of its first n - 1.
    const VT::OurTuple<int>& first = pair;
    EXPECT_EQ(first.Item1(), 5);
    // The text is still that of the whole pair, although the reference has the one-item type.
    EXPECT_EQ(first.ToString(), "(5, 7)");
}

TEST(OurTupleTest, EqualItemsAreStillTwoTuples) {
    auto a = std::make_shared<VT::OurTuple<std::string, int>>("card", 2);
    auto b = std::make_shared<VT::OurTuple<std::string, int>>("card", 2);
    std::map<std::shared_ptr<VT::OurTuple<std::string, int>>, int> counts;
    ++counts[a];
    ++counts[b];
    // The map orders its keys by pointer, so equal contents do not merge the two entries.
    EXPECT_EQ(counts.size(), 2u);
}

} // namespace
