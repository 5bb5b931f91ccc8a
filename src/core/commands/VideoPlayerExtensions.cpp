#include "core/commands/VideoPlayerExtensions.h"

#include "core/commands/YieldUtils.h"

namespace {

Engine::Task<> WaitSeconds(float seconds) {
    co_await VT::YieldUtils::WaitForSeconds(seconds);
}

} // namespace

Engine::Task<> VideoPlayerExtensions::WaitForComplete(const Engine::VideoPlayer& player) {
    // The length is read at the call, so the task does not hold on to the player.
    return WaitSeconds(static_cast<float>(player.length()));
}
