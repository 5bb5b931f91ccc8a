#pragma once

#include "engine/core/MonoBehaviour.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Engine {
class Tween;
}

namespace VT {

// The named animations of a screen object. The scene gives each name the tween it plays; Play starts a fresh
// one (stopping the running one of that name) and hands it out so the caller can set its loops and
// completion; Kill stops it.
class TweenController : public Engine::MonoBehaviour {
public:
    using Factory = std::function<std::shared_ptr<Engine::Tween>()>;

    std::map<std::string, Factory, std::less<>> Animations;

    // Null (logged) for a name without an animation.
    std::shared_ptr<Engine::Tween> Play(const std::string& name);
    void Kill(const std::string& name);
    // The running tween of a name; null when none runs.
    std::shared_ptr<Engine::Tween> Running(const std::string& name) const;

protected:
    void OnDestroy() override;

private:
    std::map<std::string, std::shared_ptr<Engine::Tween>, std::less<>> _running;
};

} // namespace VT
