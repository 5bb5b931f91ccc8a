/*
 * Holds a token and a switch per world, and raises TokenReceived when a change leaves the switch
 * on and a token present. The two may arrive in either order.
 */
#include "sdk/push/PushMessaging.h"

#include "engine/perworld/PerWorld.h"

#include <utility>

namespace Sdk {

namespace {

struct State {
    Engine::Event<void(std::string)> TokenReceived;
    bool AutoInit = false;
    std::string Token;
};

Engine::PerWorld<State> s_state;

void HandOut() {
    State& state = s_state.Get();
    if (state.AutoInit && !state.Token.empty()) {
        state.TokenReceived.Invoke(state.Token);
    }
}

} // namespace

Engine::Event<void(std::string)>& PushMessaging::TokenReceived() {
    return s_state->TokenReceived;
}

bool PushMessaging::AutoInitEnabled() {
    return s_state->AutoInit;
}

void PushMessaging::SetAutoInitEnabled(bool enabled) {
    const bool was = std::exchange(s_state->AutoInit, enabled);
    // Only a change from off to on hands out the token, so enabling twice does not repeat it.
    if (enabled && !was) {
        HandOut();
    }
}

void PushMessaging::SetDeviceToken(std::string token) {
    s_state->Token = std::move(token);
    HandOut();
}

void PushMessaging::Reset() {
    // Handlers subscribed to TokenReceived stay subscribed.
    s_state->AutoInit = false;
    s_state->Token.clear();
}

} // namespace Sdk
