#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <string>
#include <vector>

namespace Engine {
class Text;
}

namespace VT::DevTools {

// A scrolling text panel over the game: each line shown stays SHOW_TIME seconds, counted down by one task
// that ticks once a second while any line is shown. Switching it off clears it.
class BaseLogger : public Engine::MonoBehaviour {
public:
    static constexpr int SHOW_TIME = 5;

    Engine::Ref<Engine::Text> _panelText;
    Engine::Ref<Engine::Text> _panelTextBackGround;
    bool IsActive = false;

    void SetActive();
    void SetActive(bool active);
    void Enable() { SetActive(true); }
    void Disable() { SetActive(false); }

    const std::string& Text() const { return _text; }
    const std::vector<int>& Timers() const { return _timers; }
    bool CountdownRunning() const { return _countdown.IsRunning(); }

protected:
    void Awake() override { OnCreated(); }
    void OnDestroy() override;

    virtual void OnCreated() = 0;
    virtual void OnDestroyed() = 0;
    virtual void ToggleLogger() = 0;

    void ShowLine(const std::string& line);
    void Clear();

private:
    Engine::Task<> Countdown();
    void ApplyText();

    std::string _text;
    std::vector<int> _timers;
    Engine::TaskHandle _countdown;
};

} // namespace VT::DevTools
