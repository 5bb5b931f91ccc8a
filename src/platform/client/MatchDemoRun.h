#pragma once

#include "engine/core/MonoBehaviour.h"
#include "match/hud/controls/FingerScript.h"

#include <cstdint>
#include <functional>
#include <string>

namespace VT::Platform {

// A developer's run of the whole road on the headless client: from the main menu it presses Play, follows the
// search until the backend places it, plays its avatar in the battle on scripted touches of the movement stick
// and the cards, notes the place and the rewards the match's windows show, and once back in the main menu
// waits for the match's report to be applied and saved. Each stage is printed on stdout as it is reached; the
// run quits with exit code 0 once the rewards are stored, else with 1 naming the stage it stopped in (a wait
// past its bound, or the whole run past its deadline).
class MatchDemoRun : public Engine::MonoBehaviour {
public:
    enum class Stage { MainMenu, Searching, Placed, InBattle, Place, Rewards, BackInMenu, Stored, Done };

    // Made after the first scene and kept across scene loads; the start-up's own report covers the way to
    // the main menu.
    static MatchDemoRun& Create(double deadlineSeconds);
    // The layers' hook: a run made with the deadline, and its exit code for the end of the loop.
    static std::function<int()> Start(double deadlineSeconds);

    double DeadlineSeconds = 240;
    int ExitCode = 1;

    Stage Current() const { return _stage; }
    // The main menu is up and no transition runs.
    static bool InMenu();

protected:
    void Update() override;

private:
    struct Figures {
        std::int64_t Rating = 0;
        std::int32_t Gold = 0;
        std::int32_t Keys = 0;
        std::string LastReport;
    };
    static bool ReadFigures(Figures& figures);
    static std::string Describe(Stage stage);
    // How long the run may wait in the stage.
    static double BoundOf(Stage stage);

    void Enter(Stage stage, const std::string& line);
    void Finish(int code, const std::string& line);
    void WatchPlaceWindow();

    Stage _stage = Stage::MainMenu;
    double _stageStart = 0;
    bool _done = false;
    bool _playPressed = false;
    bool _nextPressed = false;
    std::int32_t _shownPlace = -1;
    Figures _before;
    Hud::FingerScript _fingers;
};

} // namespace VT::Platform
