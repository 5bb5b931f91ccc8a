/*
 * Feeds token lists to the server's command line parser and to the argument lookup helpers and
 * checks what comes back. A parse gives either a command line or an error text, so the accepting
 * cases assert the command line before they read it and print the error if it is absent. The first
 * token is the mode word; the program's own name is not passed.
 */
#include "app/ServerCommandLine.h"

#include <gtest/gtest.h>

namespace VT {
namespace {

using Args = std::vector<std::string>;

TEST(ServerCommandLine, HelpFormsAndEmptyLineAreHelp) {
    for (const Args& args : {Args{}, Args{"help"}, Args{"--help"}, Args{"-h"}, Args{"help", "-h"}}) {
        auto r = ParseServerCommandLine(args);
        ASSERT_TRUE(r.CommandLine) << r.Error;
        EXPECT_EQ(r.CommandLine->Mode, ServerMode::Help);
    }
}

TEST(ServerCommandLine, LocalTakesModeMapAndDefaultPort) {
    auto r = ParseServerCommandLine({"local", "-g", "FFA", "--game-map", "hex_castle_ready"});
    ASSERT_TRUE(r.CommandLine) << r.Error;
    EXPECT_EQ(r.CommandLine->Mode, ServerMode::Local);
    EXPECT_EQ(r.CommandLine->GameMode, "FFA");
    EXPECT_EQ(r.CommandLine->GameMap, "hex_castle_ready");
    // No port was given, so this is the default that the usage text below also states.
    EXPECT_EQ(r.CommandLine->Port, 7777);

    r = ParseServerCommandLine({"local", "--game-mode", "team", "-m", "hex_castle_3x3_ready", "-p", "9000"});
    ASSERT_TRUE(r.CommandLine) << r.Error;
    EXPECT_EQ(r.CommandLine->Port, 9000);
}

TEST(ServerCommandLine, GameLiftTakesPortRange) {
    auto r = ParseServerCommandLine({"gamelift", "-r", "7000-7100"});
    ASSERT_TRUE(r.CommandLine) << r.Error;
    EXPECT_EQ(r.CommandLine->PortRangeMin, 7000);
    EXPECT_EQ(r.CommandLine->PortRangeMax, 7100);
}

TEST(ServerCommandLine, BadInputIsRefusedWithAReason) {
    // A well-formed option can still be refused for its value: 70000 is above 65535, the highest
    // port, "77x" has a tail after its digits, and 7100-7000 runs backwards. TEAM is a known mode,
    // but hex_castle_ready is not a map it accepts.
    const Args bad[] = {
        {"serve"},
        {"help", "--verbose"},
        {"local"},
        {"local", "-g", "FFA"},
        {"local", "-g", "FFA", "-m"},
        {"local", "-g", "DUEL", "-m", "hex_castle_ready"},
        {"local", "-g", "TEAM", "-m", "hex_castle_ready"},
        {"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "0"},
        {"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "70000"},
        {"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "77x"},
        {"local", "-g", "FFA", "-m", "hex_castle_ready", "--fast"},
        {"gamelift"},
        {"gamelift", "-r", "7100-7000"},
        {"gamelift", "-r", "7000"},
        {"gamelift", "-r", "a-b"},
    };
    for (const auto& args : bad) {
        auto r = ParseServerCommandLine(args);
        EXPECT_FALSE(r.CommandLine) << args.size();
        EXPECT_FALSE(r.Error.empty());
    }
}

TEST(ServerCommandLine, UsageTextHasItsFixedFirstAndLastLines) {
    const auto& lines = ServerUsageLines();
    // Stops the case on a wrong count, since index 13 is read below without a check.
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines.front(), "Usage: <local|gamelift|help> [parameters]");
    EXPECT_EQ(lines[13], "  If port not specified, 7777 will be used.");
    EXPECT_EQ(lines.back(), "  Prints this help");
}

TEST(CommandLineArguments, LookupIsCaseInsensitiveAndNeedsAFollower) {
    Args args{"-STRESS", "3", "-n", "2.5", "-m", "x", "-k"};
    EXPECT_EQ(GetCommandLineArgument(args, "-stress"), "3");
    EXPECT_FALSE(GetCommandLineArgument(args, "-k"));
    EXPECT_TRUE(HasCommandLineArgument(args, "-K"));
    // Starting from 0 shows that the default 5 was really written: for "-m" because "x" is no
    // number, for "-k" because nothing follows it.
    float n = 0, m = 0, k = 0;
    ParseAndSet(args, "-n", 5.0f, n);
    ParseAndSet(args, "-m", 5.0f, m);
    ParseAndSet(args, "-k", 5.0f, k);
    EXPECT_FLOAT_EQ(n, 2.5f);
    EXPECT_FLOAT_EQ(m, 5.0f);
    EXPECT_FLOAT_EQ(k, 5.0f);
}

} // namespace
} // namespace VT
