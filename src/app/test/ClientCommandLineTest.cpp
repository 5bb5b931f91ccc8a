/*
 * Checks that the client's command line is reduced to its stress options and their values.
 */
#include "app/ClientStartup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT {
namespace {

TEST(ClientCommandLine, KeepsOnlyTheStressOptionsAndTheirValues) {
    using Args = std::vector<std::string>;
    struct Case {
        Args Given;
        Args Kept;
    };
    // A negative number such as -1 stays as the value of -m, an option may lack a value, and
    // --stress does not count as -stress.
    const Case cases[] = {
        {{"local", "-port", "7000", "-stress", "3", "-n", "2.5"}, {"-stress", "3", "-n", "2.5"}},
        {{"-stress", "-m", "-1", "-k"}, {"-stress", "-m", "-1", "-k"}},
        {{"-stress", "-batchmode", "-k", "x"}, {"-stress", "-k", "x"}},
        {{"help", "--stress", "1"}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClientCommandLine(c.Given), c.Kept);
    }
}

} // namespace
} // namespace VT
