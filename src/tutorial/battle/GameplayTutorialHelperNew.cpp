#include "tutorial/battle/GameplayTutorialHelperNew.h"

#include "app/Application.h"
#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "match/arena/Movement.h"
#include "match/hud/controls/AbilityJoystick.h"
#include "match/hud/controls/MeleeButton.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "profile/operations/TutorialOperations.h"
#include "tutorial/battle/Step.h"

#include <memory>

namespace VT::Tutorial {

Engine::PerWorld<Engine::Ref<GameplayTutorialHelperNew>> GameplayTutorialHelperNew::_instance =
    ResetUtility::Register<GameplayTutorialHelperNew, Engine::Ref<GameplayTutorialHelperNew>>("Instance");

VT_DESCRIBE(GameplayTutorialHelperNew) {
    t.Field<&GameplayTutorialHelperNew::_instance>("Instance").Private();
}

VT_DESCRIBE(Leave) {}

void GameplayTutorialHelperNew::Awake() {
    *_instance = this;
}

void GameplayTutorialHelperNew::OnDestroy() {
    if (Instance() == this) {
        *_instance = nullptr;
    }
}

void GameplayTutorialHelperNew::SetActive(bool active, Engine::Component& piece, bool touchInteractable) {
    auto* group = piece.GetComponent<Engine::CanvasGroup>();
    if (!group) {
        piece.gameObject().SetActive(active);
        return;
    }
    Engine::Tweens::FadeTo(*group, active ? 1.0F : 0.0F, 0.5F);
    if (touchInteractable) {
        group->setInteractable(active);
        group->setBlocksRaycasts(active);
    }
}

void GameplayTutorialHelperNew::SetActiveAbilityButton(int index, bool active) {
    if (index < 0 || static_cast<std::size_t>(index) >= AbilityButtons.size() || !AbilityButtons[index]) {
        KLogger::LogError("[Tutorial] No ability button " + std::to_string(index));
        return;
    }
    SetActive(active, *AbilityButtons[index], true);
}

void GameplayTutorialHelperNew::SetActiveAbilityButtons(std::int32_t activeMask) {
    for (std::size_t i = 0; i < AbilityButtons.size(); ++i) {
        SetActiveAbilityButton(static_cast<int>(i), (activeMask & (1 << i)) != 0);
    }
}

void GameplayTutorialHelperNew::SetActiveAbilityButtonMode(std::int32_t activeMask) {
    for (std::size_t i = 0; i < AbilityButtons.size() && i < HandButtons; ++i) {
        if (Hud::AbilityJoystick* joystick = AbilityButtons[i].Get()) {
            joystick->DragEnabled((activeMask & 2) != 0);
            joystick->TapEnabled((activeMask & 1) != 0);
        }
    }
}

void GameplayTutorialHelperNew::SetActiveAbilityButtonAvailable(std::int32_t activeMask) {
    for (std::size_t i = 0; i < AbilityButtons.size() && i < HandButtons; ++i) {
        if (Hud::AbilityJoystick* joystick = AbilityButtons[i].Get()) {
            joystick->Block((activeMask & (1 << i)) != 0);
        }
    }
}

void GameplayTutorialHelperNew::SetActiveMeleeButton(bool active) {
    if (Hud::MeleeButton* melee = MeleeButton.Get()) {
        SetActive(active, *melee, true);
        melee->Unavailable = !active;
    }
}

void GameplayTutorialHelperNew::SetAvaibleMeleeButton(bool active) {
    if (Hud::MeleeButton* melee = MeleeButton.Get()) {
        melee->Unavailable = !active;
    }
}

void GameplayTutorialHelperNew::SetUnavaibleMeleeButton(bool unavailable) {
    if (Hud::MeleeButton* melee = MeleeButton.Get()) {
        melee->Unavailable = unavailable;
    }
}

void GameplayTutorialHelperNew::UpTutorialStep() {
    if (skipClicked) {
        return;
    }
    skipClicked = true;
    SaveBigStep(Runner::BigState().value_or(0) + 1);
}

void GameplayTutorialHelperNew::ToFinishTutorial() {
    if (skipClicked) {
        return;
    }
    skipClicked = true;
    SaveBigStep(3);
}

void GameplayTutorialHelperNew::SaveBigStep(std::int32_t stepId) {
    auto save = std::make_shared<Requests::TutorialSaveBigStepRequest>();
    save->StepId = stepId;
    save->Execute();
}

void Leave::LeaveGame() {
    if (_sceneChanged) {
        return;
    }
    _sceneChanged = true;
    if (Application* application = Application::Instance()) {
        application->ExecuteLeaveTutorial();
    }
}

void Leave::LeaveGame(float delay) {
    StartCoroutine(LeaveAfter(delay));
}

Engine::Task<> Leave::LeaveAfter(float delay) {
    co_await Engine::WaitForSecondsRealtime(delay);
    LeaveGame();
}

namespace {
Gameplay::Model::DamageAgent* MyAgent() {
    Player* my = Player::My();
    return my ? dynamic_cast<Gameplay::Model::DamageAgent*>(my->DamageAgent.Get()) : nullptr;
}
} // namespace

void Leave::PlayWin() {
    auto* agent = MyAgent();
    if (!agent) {
        KLogger::LogError("PlayWin");
        return;
    }
    agent->IsGodlike = true;
}

void Leave::SetGodlike() {
    auto* agent = MyAgent();
    if (!agent) {
        KLogger::LogError("SetGodlike");
        return;
    }
    agent->IsGodlike = true;
    if (auto* movement = Player::My()->GetComponent<Movement>()) {
        movement->setEnabled(false);
    }
}

} // namespace VT::Tutorial
