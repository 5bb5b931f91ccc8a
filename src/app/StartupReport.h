#pragma once

#include "app/ApplicationStage.h"
#include "engine/core/MonoBehaviour.h"

#include <optional>
#include <string>
#include <string_view>

namespace VT {

// Reports the start-up of a demo run on stdout, each step as it starts, and ends the run (Quit) at the main
// menu (or at its AcceptedRoute) with exit code 0, or with 1 at a failed step, at another route, or at the
// deadline, naming the step it stopped in, or the check that held it before its first step. A report that does not quit at the main menu
// only sets ExitCode 0 there and leaves the run to whatever goes on from the menu. With MainMenuSeconds, a
// report that quits at the main menu stays there that long (real time) first.
class StartupReport : public Engine::MonoBehaviour {
public:
    static constexpr double DefaultDeadline = 60;

    // Made after the first scene, before the first frame, and kept across scene loads.
    static StartupReport& Create(double deadlineSeconds = DefaultDeadline, bool quitAtMainMenu = true);

    double DeadlineSeconds = DefaultDeadline;
    bool QuitAtMainMenu = true;
    double MainMenuSeconds = 0;
    // Another route the start-up may end at and still succeed (a new player's first tutorial battle).
    std::optional<ApplicationStage> AcceptedRoute;
    int ExitCode = 1;

    bool Finished() const { return _done; }
    // The last line printed: how the start-up ended; empty while it runs.
    const std::string& Outcome() const { return _outcome; }

protected:
    void Awake() override;
    void Update() override;

private:
    // What holds the start-up before the stage machine runs its first step.
    static std::string PendingCheck();
    void OnStep(std::string_view step, int attempt);
    void Finish(int code, const std::string& message);

    bool _done = false;
    // When the main menu was reached, while the report stays there before quitting.
    std::optional<double> _stayingSince;
    std::string _current;
    std::string _outcome;
};

} // namespace VT
