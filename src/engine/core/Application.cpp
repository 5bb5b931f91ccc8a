/*
 * Keeps the quit request in a process-wide atomic flag and passes focus, pause and quit reports to
 * the object world as application events.
 */
#include "engine/core/Application.h"

#include "engine/core/detail/ObjectWorld.h"

#include <atomic>

namespace Engine {
namespace {
// Set by Quit, from any thread or a signal handler.
std::atomic<bool> g_quitRequested{false};
// An atomic built on a lock could deadlock a handler that interrupts the thread holding it.
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets it");
} // namespace

void Application::Quit() noexcept {
    g_quitRequested.store(true);
}

bool Application::IsQuitRequested() noexcept {
    return g_quitRequested.load();
}

void Application::NotifyFocus(bool hasFocus) {
    Detail::World::Get().SendApplicationEvent(Detail::ApplicationEvent::Focus, hasFocus);
}

void Application::NotifyPause(bool pauseStatus) {
    Detail::World::Get().SendApplicationEvent(Detail::ApplicationEvent::Pause, pauseStatus);
}

void Application::NotifyQuit() {
    // Set before the event goes out, so handlers already see the application quitting.
    isQuitting = true;
    Detail::World::Get().SendApplicationEvent(Detail::ApplicationEvent::Quit, true);
}

void Application::Reset() noexcept {
    targetFrameRate = -1;
    isQuitting = false;
    internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    g_quitRequested.store(false);
}

} // namespace Engine
