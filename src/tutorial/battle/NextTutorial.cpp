/*
 * Steps the tutorial through the Pairs list by a static position, and routes each stage either to
 * the menu callback or into a local battle. Next moves the position and picks the route; a battle
 * key must parse completely as a number before the SaveThenBattle coroutine starts. That coroutine
 * waits for the save and gives up on failure, so the application's mode and stage change only
 * after the save returned data.
 */
#include "tutorial/battle/NextTutorial.h"

#include "app/Application.h"
#include "app/ApplicationStage.h"
#include "app/ApplicationStageController.h"
#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "data/records/GameModeType.h"
#include "app/NetworkManager.h"
#include "engine/reflect/TypeBuilder.h"
#include "profile/operations/TutorialOperations.h"

#include <charconv>
#include <memory>
#include <system_error>

namespace VT::Tutorial {

// Starting at -1 lets the first increment in Next land on entry 0.
Engine::PerWorld<std::int32_t> NextTutorial::_index =
    ResetUtility::Register<NextTutorial, std::int32_t>("index", [] { return -1; });

VT_DESCRIBE(NextTutorial) {
    t.Field<&NextTutorial::_index>("index").Private();
}

void NextTutorial::Next() {
    ++index();
    // Past the last pair the call ends without a message, but the position has already moved on.
    if (index() < 0 || static_cast<std::size_t>(index()) >= Pairs.size()) {
        return;
    }
    const Pair& pair = Pairs[static_cast<std::size_t>(index())];
    if (pair.Type == type::ui) {
        if (_runUIStep) {
            _runUIStep(pair.Key);
        } else {
            KLogger::LogError("[Tutorial] NextTutorial: no menu tutorial for step " + pair.Key);
        }
        return;
    }
    std::int32_t bigState = 0;
    const char* end = pair.Key.data() + pair.Key.size();
    // from_chars stops at the first character that is no digit, so "2x" yields 2 with last short
    // of end; comparing the two rejects such a key.
    const auto [last, error] = std::from_chars(pair.Key.data(), end, bigState);
    if (pair.Key.empty() || error != std::errc{} || last != end) {
        KLogger::LogError("[Tutorial] NextTutorial: the battle stage's key is no big state: " + pair.Key);
        return;
    }
    StartCoroutine(SaveThenBattle(bigState));
}

Engine::Task<> NextTutorial::SaveThenBattle(std::int32_t bigState) {
    auto save = std::make_shared<Requests::TutorialSaveBigStepRequest>();
    save->StepId = bigState;
    auto saved = save->Execute();
    co_await *saved;
    if (!saved->Data()) {
        KLogger::LogError("[Tutorial] NextTutorial: big state " + std::to_string(bigState) +
                          " was not saved; the battle does not start");
        co_return;
    }
    Application* application = Application::Instance();
    ApplicationStageController* stages = ApplicationStageController::Current();
    if (!application || !stages) {
        KLogger::LogError("[Tutorial] NextTutorial: no application to start the battle");
        co_return;
    }
    // The scene name has to be in place before SwitchTo below starts the battle stage.
    if (VT::NetworkManager* network = application->NetworkManager.Get()) {
        network->onlineScene = sceneId;
    }
    application->GameMode(GameModeType::LocalTutorial);
    stages->SwitchTo(ApplicationStage::LocalBattle);
}

} // namespace VT::Tutorial
