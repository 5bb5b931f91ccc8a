#include "app/TweenController.h"

#include "core/util/KLogger.h"
#include "engine/tween/Tween.h"

namespace VT {

std::shared_ptr<Engine::Tween> TweenController::Play(const std::string& name) {
    Kill(name);
    const auto animation = Animations.find(name);
    if (animation == Animations.end() || !animation->second) {
        KLogger::LogError("[TweenController] There is no animation \"" + name + "\"");
        return nullptr;
    }
    std::shared_ptr<Engine::Tween> tween = animation->second();
    if (tween) {
        _running[name] = tween;
    }
    return tween;
}

void TweenController::Kill(const std::string& name) {
    const auto running = _running.find(name);
    if (running == _running.end()) {
        return;
    }
    running->second->Kill();
    _running.erase(running);
}

std::shared_ptr<Engine::Tween> TweenController::Running(const std::string& name) const {
    const auto running = _running.find(name);
    return running == _running.end() || !running->second->IsActive() ? nullptr : running->second;
}

void TweenController::OnDestroy() {
    for (auto& [name, tween] : _running) {
        tween->Kill();
    }
    _running.clear();
}

} // namespace VT
