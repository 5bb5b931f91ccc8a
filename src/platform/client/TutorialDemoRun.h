#pragma once

#include "engine/core/MonoBehaviour.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Engine {
class GameObject;
}

namespace VT::Platform {

// A developer's run of the tutorial on the headless client of a new player: the hero choice and the first
// battle on the device's own host, the menu tutorial's hard steps by taps on the menu, the second battle and
// the soft steps after it, to the tutorial's end. Each stage, and each menu step as it comes, is printed on stdout; the
// run quits with exit code 0 once the tutorial has finished at its last big state and all is saved, else with 1 naming
// the stage or step it stopped in (a wait past its bound, or the whole run past its deadline).
class TutorialDemoRun : public Engine::MonoBehaviour {
public:
    enum class Stage {
        FirstBattle,
        HeroChoice,
        Gate,
        Move,
        FirstCast,
        FirstWin,
        MenuTutorial,
        SecondBattle,
        SoftTutorial,
        Saved,
        Done
    };

    // The big state the run plays to: the tutorial's end.
    static constexpr std::int32_t FinalBigState = 3;

    static TutorialDemoRun& Create(double deadlineSeconds);
    // The layers' hook: a run made with the deadline, and its exit code for the end of the loop.
    static std::function<int()> Launch(double deadlineSeconds);

    double DeadlineSeconds = 300;
    int ExitCode = 1;

    Stage Current() const { return _stage; }

protected:
    void Update() override;

private:
    static std::string Describe(Stage stage);
    static double BoundOf(Stage stage);

    void Enter(Stage stage, const std::string& line);
    void Finish(int code, const std::string& line);
    // One frame of the menu tutorial: the current step's tap, once the last has had its time.
    void PlayMenuStep(double now);
    bool TapMenuStep(const std::string& step);
    // A finger down on the object's centre this frame and up the next.
    void Tap(const Engine::GameObject& object);
    // One frame of a swipe across the hero choice; true on the frame the finger lets go.
    bool SwipeHeroChoice();

    Stage _stage = Stage::FirstBattle;
    double _stageStart = 0;
    bool _done = false;
    std::size_t _heroButton = 0;
    int _swipeFrame = 0;
    std::string _step;
    double _stepStart = 0;
    double _lastTapTime = 0;
    // The object of the last tap, and what was on top of it when not itself.
    std::string _lastTap;
    int _stepPhase = 0;
    bool _fingerDown = false;
    // The menu tutorial has raised its end.
    bool _finished = false;
    // The second battle's rewards window has been sent on.
    bool _rewardsLeft = false;
};

} // namespace VT::Platform
