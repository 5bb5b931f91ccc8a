/*
 * Checks that the observable connection state starts with the value it is given and tells
 * subscribers the old and new value of a change.
 */
#include "backend/client/ObservableConnectionState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace VT {
namespace {

TEST(ObservableConnectionState, StartsWithItsInitialValueAndReportsChanges) {
    ObservableConnectionState state(ConnectionState::Connected);
    EXPECT_EQ(state.Value(), ConnectionState::Connected);
    EXPECT_EQ(state.ToString(), "Connected");
    std::vector<std::pair<ConnectionState, ConnectionState>> changes;
    state.SubscribeOnChanged(
        [&](ConnectionState before, ConnectionState after) { changes.emplace_back(before, after); });
    state.Value(ConnectionState::Undeterminate);
    // Setting the value it already has must not notify, so two assignments give one recorded pair.
    state.Value(ConnectionState::Undeterminate);
    EXPECT_THAT(changes, ::testing::ElementsAre(std::pair{ConnectionState::Connected, ConnectionState::Undeterminate}));
}

} // namespace
} // namespace VT
