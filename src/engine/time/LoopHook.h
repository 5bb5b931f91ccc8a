#pragma once

#include "engine/time/PlayerLoop.h"

#include <functional>
#include <memory>
#include <utility>

namespace Engine::Detail {

// Puts a layer's per-frame pass on the current frame loop, once per loop. The pass holds a token that dies
// with the loop's system list, so a layer notices that the loop it was bound to is gone (tests make a new
// Runtime per case, often at the same address) and binds afresh; Ensure reports that so the layer can drop
// the state it kept for the old loop.
class LoopHook {
public:
    // True when the pass was (re)added to the current loop by this call; false when it was already there or
    // when there is no current loop.
    bool Ensure(PlayerLoopPhase phase, int order, std::function<void()> pass) {
        if (!_token.expired()) {
            return false;
        }
        PlayerLoop* loop = PlayerLoop::Current();
        if (!loop) {
            return false;
        }
        auto token = std::make_shared<int>(0);
        _token = token;
        loop->AddSystem(
            phase, [token, run = std::move(pass)] { run(); }, order);
        return true;
    }
    bool Bound() const { return !_token.expired(); }

private:
    std::weak_ptr<int> _token;
};

} // namespace Engine::Detail
