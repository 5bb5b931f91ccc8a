/*
 * Calls two static helpers of InitializationToReady with plain values, without an application or a
 * backend.
 */
#include "app/InitializationToReady.h"

#include <gtest/gtest.h>

namespace VT {
namespace {

TEST(PostLoginActions, AnOldProfileIsResetOnlyEarlyInTheTutorial) {
    struct Case {
        int SerializationVersion;
        int BigState;
        bool Reset;
    };
    // The pairs sit on both sides of each limit: version 0 resets up to big state 9, versions 3
    // and 4 up to 3, and version 5 not even at 0.
    const Case cases[] = {{0, 9, true}, {0, 10, false}, {3, 3, true},  {3, 4, false},
                          {4, 3, true}, {4, 4, false},  {5, 0, false}, {5, 3, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(InitializationToReady::ShouldResetProfile(c.SerializationVersion, c.BigState), c.Reset)
            << "version " << c.SerializationVersion << ", big state " << c.BigState;
    }
}

TEST(PostLoginActions, TheUpdateVersionIsTheVersionTextWithoutItsPoints) {
    EXPECT_EQ(InitializationToReady::UpdateVersionText("1.4.0"), "140");
    EXPECT_EQ(InitializationToReady::UpdateVersionText(" 2.10.3 "), "2103");
    EXPECT_EQ(InitializationToReady::UpdateVersionText(""), "");
}

} // namespace
} // namespace VT
