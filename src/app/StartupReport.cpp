/*
 * Follows the start-up and prints its progress to standard output, ending with a result line and
 * an exit code. OnStep records each step as it is announced, while Update checks every frame
 * whether the stage machine has arrived, gone elsewhere or run past the deadline. Both report
 * through Finish, which accepts only the first outcome. After a success the report may stay at the
 * menu for a while before Update quits.
 */
#include "app/StartupReport.h"

#include "app/ApplicationStageController.h"
#include "app/InitializationToReady.h"
#include "app/StageTransitions.h"
#include "app/StartupGates.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/time/Time.h"

#include <cstdio>

namespace VT {

StartupReport& StartupReport::Create(double deadlineSeconds, bool quitAtMainMenu) {
    Engine::GameObject& object = Engine::GameObject::Create("StartupReport");
    auto* report = object.AddComponent<StartupReport>();
    // These are set only after AddComponent, so Awake must not depend on them.
    report->DeadlineSeconds = deadlineSeconds;
    report->QuitAtMainMenu = quitAtMainMenu;
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(object);
    return *report;
}

// The start-up has not begun: the stage machine runs its first step on a later frame.
void StartupReport::Awake() {
    ApplicationStageControllerSingleton* holder = ApplicationStageControllerSingleton::Instance();
    if (InitializationToReady* startup = holder ? holder->InitializationToReady() : nullptr) {
        // The handler holds a Ref instead of `this`, so a step announced after the report is
        // destroyed does nothing.
        startup->OnStepStarted += [report = Engine::Ref<StartupReport>(this)](std::string_view step, int attempt) {
            if (StartupReport* live = report.Get()) {
                live->OnStep(step, attempt);
            }
        };
    }
}

void StartupReport::Update() {
    ApplicationStageControllerSingleton* holder = ApplicationStageControllerSingleton::Instance();
    InitializationToReady* startup = holder ? holder->InitializationToReady() : nullptr;
    ApplicationStageController* stages = holder ? holder->ApplicationStageController() : nullptr;
    // Comes before the _done test: Finish has already set _done when the stay begins, so the
    // return below would otherwise prevent the quit.
    if (_stayingSince) {
        if (Engine::Time::realtimeSinceStartupAsDouble() - *_stayingSince >= MainMenuSeconds) {
            // Cleared so that the quit is requested once; later frames end at the _done test.
            _stayingSince.reset();
            std::printf("start-up: left the main menu after %d s\n", static_cast<int>(MainMenuSeconds));
            std::fflush(stdout);
            Engine::Application::Quit();
        }
        return;
    }
    if (!startup || !stages || _done) {
        return;
    }
    // A stage counts as reached only when no transition is still running.
    const bool idle = !stages->IsTransitioning();
    if (stages->Stage() == ApplicationStage::MainMenu && idle) {
        Finish(0, "start-up: main menu reached");
    } else if (idle && AcceptedRoute && startup->RequestedRoute() == AcceptedRoute) {
        // The way there is the stage machine's transition, which may not have started yet.
        if (stages->Stage() == *AcceptedRoute) {
            Finish(0, "start-up: " + Engine::ToText(*AcceptedRoute) + " reached");
        }
    } else if (idle && startup->RequestedRoute() && startup->RequestedRoute() != ApplicationStage::MainMenu) {
        Finish(1, "start-up: ended at " + Engine::ToText(*startup->RequestedRoute()) + ", not the main menu");
    } else if (Engine::Time::realtimeSinceStartupAsDouble() > DeadlineSeconds) {
        const std::string after = " (still there after " + std::to_string(static_cast<int>(DeadlineSeconds)) + " s)";
        if (!_current.empty()) {
            Finish(1, "start-up: stopped in step " + _current + after);
        } else {
            Finish(1, "start-up: stopped before its first step, in " + PendingCheck() + after);
        }
    }
}

// Asks in start-up order, so the earliest gate still closed is the one named.
std::string StartupReport::PendingCheck() {
    if (PermissionAsker* asker = PermissionAsker::Instance(); asker && !asker->IsChecked) {
        return "the storage access check (audio group, preferences and built-in resources)";
    }
    ApplicationStageController* stages = ApplicationStageController::Current();
    if (stages && stages->Stage() == ApplicationStage::Initialization && !stages->IsTransitioning()) {
        return "the boot, which has not asked for Ready";
    }
    return "the stage machine, which has not started the start-up transition";
}

void StartupReport::OnStep(std::string_view step, int attempt) {
    // A step is known to have passed only when the next one makes its first attempt; a repeat of
    // the same step must not print this.
    if (!_current.empty() && attempt == 1) {
        std::printf("start-up: passed %s\n", _current.c_str());
    }
    std::size_t number = 0;
    while (number < InitializationToReady::StepNames.size() && InitializationToReady::StepNames[number] != step) {
        ++number;
    }
    // Steps are numbered from 1: the third name is found at index 2 and gives 3. An unknown name
    // gets one more than the number of names.
    _current = std::to_string(number + 1) + " " + std::string(step);
    // A second attempt means the first one failed, so the report ends here without waiting for the
    // retry's result.
    if (attempt > 1) {
        Finish(1, "start-up: stopped in step " + _current + " (it failed)");
        return;
    }
    std::printf("start-up: step %s\n", _current.c_str());
    // Flushed at once, so the step being run is already visible if the process hangs or dies in
    // it.
    std::fflush(stdout);
}

void StartupReport::Finish(int code, const std::string& message) {
    // Keeps the first result: a later step or retry cannot change the message or the exit code.
    if (_done) {
        return;
    }
    _done = true;
    // The last step has no successor to print its "passed" line, so a success prints it here.
    if (code == 0 && !_current.empty()) {
        std::printf("start-up: passed %s\n", _current.c_str());
    }
    std::printf("%s\n", message.c_str());
    std::fflush(stdout);
    _outcome = message;
    ExitCode = code;
    // Success with QuitAtMainMenu and MainMenuSeconds at 10 stays 10 s, and at 0 quits at once.
    // Success without QuitAtMainMenu leaves the client running; a failure quits in either case.
    if (code == 0 && QuitAtMainMenu && MainMenuSeconds > 0) {
        _stayingSince = Engine::Time::realtimeSinceStartupAsDouble();
    } else if (code != 0 || QuitAtMainMenu) {
        Engine::Application::Quit();
    }
}

} // namespace VT
