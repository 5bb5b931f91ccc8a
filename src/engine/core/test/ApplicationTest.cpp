#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/test/CoreFixture.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Engine::Testing {
namespace {

// Records the application events, and its own destruction, as "<label>.<event>".
class AppTracer final : public MonoBehaviour {
public:
    AppTracer(std::vector<std::string>& trace, std::string label) : _trace(trace), _label(std::move(label)) {}

    std::function<void()> onEvent;

protected:
    void OnApplicationFocus(bool hasFocus) override { Record(std::string("Focus(") + Text(hasFocus) + ")"); }
    void OnApplicationPause(bool pauseStatus) override { Record(std::string("Pause(") + Text(pauseStatus) + ")"); }
    void OnApplicationQuit() override { Record(Application::isQuitting ? "Quit" : "Quit before isQuitting"); }
    void OnDestroy() override { _trace.push_back(_label + ".OnDestroy"); }

private:
    static const char* Text(bool value) { return value ? "true" : "false"; }
    void Record(const std::string& event) {
        _trace.push_back(_label + "." + event);
        if (onEvent) {
            onEvent();
        }
    }

    std::vector<std::string>& _trace;
    std::string _label;
};

struct ApplicationTest : CoreFixture {
    ApplicationTest() { Application::Reset(); }
    ~ApplicationTest() override { Application::Reset(); }

    AppTracer& Add(GameObject& gameObject, const char* label) {
        return *gameObject.AddComponent<AppTracer>(trace, label);
    }
};

TEST_F(ApplicationTest, EventsReachEveryBehaviourOnAnActiveObjectEnabledOrNot) {
    Add(GameObject::Create("A"), "A");
    Add(GameObject::Create("B"), "B").setEnabled(false);
    GameObject& inactive = GameObject::Create("C");
    Add(inactive, "C");
    inactive.SetActive(false);
    AppTracer& failing = Add(GameObject::Create("D"), "D");
    failing.onEvent = [] { throw std::runtime_error("handler failed"); };
    bool added = false;
    Add(GameObject::Create("E"), "E").onEvent = [&] {
        if (!std::exchange(added, true)) {
            Add(GameObject::Create("F"), "F"); // added during an event: it gets the next one
        }
    };

    LogCapture capture;
    Application::NotifyFocus(false);
    inactive.SetActive(true);
    Application::NotifyPause(true);
    EXPECT_FALSE(Application::isQuitting);
    Application::NotifyQuit();
    EXPECT_EQ(Join(trace), "A.Focus(false) B.Focus(false) D.Focus(false) E.Focus(false) "
                           "A.Pause(true) B.Pause(true) C.Pause(true) D.Pause(true) E.Pause(true) F.Pause(true) "
                           "A.Quit B.Quit C.Quit D.Quit E.Quit F.Quit");
    EXPECT_TRUE(capture.Contains(LogLevel::Exception, "OnApplicationFocus of 'D' failed: handler failed"));
    EXPECT_TRUE(Application::isQuitting);
}

} // namespace
} // namespace Engine::Testing
