#include "engine/core/Application.h"

#include "engine/core/World.h"

namespace Engine {
void Application::NotifyFocus(bool hasFocus) {
    Detail::World::Get().SendApplicationEvent(Detail::ApplicationEvent::Focus, hasFocus);
}

void Application::NotifyPause(bool pauseStatus) {
    Detail::World::Get().SendApplicationEvent(Detail::ApplicationEvent::Pause, pauseStatus);
}

void Application::NotifyQuit() {
    isQuitting = true;
    Detail::World::Get().SendApplicationEvent(Detail::ApplicationEvent::Quit, true);
}

void Application::Reset() noexcept {
    isQuitting = false;
}

} // namespace Engine
