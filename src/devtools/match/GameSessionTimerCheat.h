#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <string>

namespace Engine {
class Text;
}

namespace VT {

// The tester's remaining-time label: once a second while enabled, the match's remaining game time in whole
// seconds, rounded down ("12s"). Without a session the label keeps its text.
class GameSessionTimerCheat : public Engine::MonoBehaviour {
public:
    static constexpr float RefreshSeconds = 1.0F;

    Engine::Ref<Engine::Text> Label;

    // What the label reads for a remaining time.
    static std::string Format(float remainingSeconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Task<> Refresh();

    Engine::TaskHandle _refreshing;
};

// Buttons wired to these change nothing.
class GameSessionTimeChanger : public Engine::MonoBehaviour {
public:
    void AddTime(float /*time*/) {}
    void ChangeTo(float /*time*/) {}
};

// Markers the panel's scene carries; no data, no behaviour.
class SpellSet : public Engine::MonoBehaviour {};
class AbilitiesChanger : public Engine::MonoBehaviour {};

} // namespace VT
