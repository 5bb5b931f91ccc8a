#include "match/bots/behaviours/BotSession.h"

#include <gtest/gtest.h>

namespace VT {
namespace {

// With no match session there is no one to ask: no teams, so nobody has allies.
TEST(BotSessionTest, WithoutASessionThereAreNoTeams) {
    ASSERT_FALSE(BotSession::Exists());
    EXPECT_FALSE(BotSession::HasTeams());
}

} // namespace
} // namespace VT
