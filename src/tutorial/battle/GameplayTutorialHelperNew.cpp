/*
 * Shows, hides and locks the pieces of the battle's HUD and presentation for the tutorial's steps,
 * saves the tutorial's progress and takes the player out of the battle. Most HUD switches end in
 * one shared fade, while the arena rings, sounds, indicators and camera are switched directly. A
 * piece that isn't there is skipped, with an error logged for ability buttons. Saving progress and
 * leaving are each guarded by a flag, so repeated presses act once.
 */
#include "tutorial/battle/GameplayTutorialHelperNew.h"

#include "app/Application.h"
#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "match/arena/Movement.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/flow/HudTweens.h"
#include "match/flow/MessagesController.h"
#include "match/hud/bars/ManaBar.h"
#include "match/hud/controls/AbilityJoystick.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/hud/controls/JoystickGroupView.h"
#include "match/hud/controls/JoystickModel.h"
#include "match/hud/controls/MeleeButton.h"
#include "match/hud/overlays/Indicators.h"
#include "match/presentation/audio/GameplaySounds.h"
#include "match/presentation/camera/CameraOperator.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "profile/model/CustomizationModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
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

void GameplayTutorialHelperNew::Start() {
    StartCoroutine(DressMine());
}

// The avatar can appear after this object starts, so the skin waits for it. The avatar is fetched
// again after the wait, and with no profile the coroutine ends without changing anything.
Engine::Task<> GameplayTutorialHelperNew::DressMine() {
    Engine::WaitUntil mine([] { return Player::My() != nullptr; });
    co_await mine;
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    const auto* customization = profile ? profile->Customization().Value().get() : nullptr;
    // A profile not dressed yet leaves the avatar's own skin.
    if (Player* my = Player::My(); my && customization && !customization->SkinId.empty()) {
        my->SkinId = customization->SkinId;
    }
}

void GameplayTutorialHelperNew::OnDestroy() {
    // Another helper may have registered itself since, and its entry must stay.
    if (Instance() == this) {
        *_instance = nullptr;
    }
}

// A piece without a canvas group is switched on or off at once, with no fade or delay. With a
// group the object itself stays active even at alpha 0, so a piece that takes touches must have
// them turned off separately.
void GameplayTutorialHelperNew::Fade(bool active, Engine::GameObject& piece, bool touchInteractable, float delay) {
    auto* group = piece.GetComponent<Engine::CanvasGroup>();
    if (!group) {
        piece.SetActive(active);
        return;
    }
    auto fade = Engine::Tweens::FadeTo(*group, active ? 1.0F : 0.0F, 0.5F);
    // The delay holds back only an appearance; hiding starts at once.
    if (active && delay > 0) {
        fade->SetDelay(delay);
    }
    // Touch changes at once and doesn't wait for the half-second fade, so a vanishing button can't
    // be pressed. Pieces passed with false keep their group's touch settings.
    if (touchInteractable) {
        group->setInteractable(active);
        group->setBlocksRaycasts(active);
    }
    // The piece's own fade would undo this one.
    if (auto* tweener = piece.GetComponent<FadeTweener>()) {
        tweener->setEnabled(false);
    }
}

void GameplayTutorialHelperNew::SetActive(bool active, Engine::Component& piece, bool touchInteractable) {
    Fade(active, piece.gameObject(), touchInteractable, 0);
}

// Unlike the component overload, this one waits half a second before a piece fades in.
void GameplayTutorialHelperNew::SetActive(bool active, Engine::GameObject& piece, bool touchInteractable) {
    Fade(active, piece, touchInteractable, 0.5F);
}

void GameplayTutorialHelperNew::SetAllActive(bool active) {
    SetActiveRingHexSystem(active);
    SetActiveMovementJoystick(active);
    // The mask 7 has bits 0 to 2 set, so the first three buttons appear; a fourth in the list
    // would be faded out in both cases.
    SetActiveAbilityButtons(active ? 7 : 0);
    SetActiveMeleeButton(active);
    SetActiveManaBar(active);
    SetActiveTimer(active);
    SetActiveGameplaySounds(active);
    SetActiveIndicatorSystem(active);
    SetActiveCameraOperator(active);
    SetActiveChatContainer(active);
}

// The VT:: prefix is needed because the member of the same name hides the class inside these
// methods.
void GameplayTutorialHelperNew::SetActiveRingHexSystem(bool active) {
    // The arena's rings come with the session, after the scene may have looked for them.
    VT::RingHexSystemModel* rings = RingHexSystemModel ? RingHexSystemModel.Get() : VT::RingHexSystemModel::Instance();
    if (rings) {
        rings->setEnabled(active);
    }
}

void GameplayTutorialHelperNew::SetActiveMovementJoystick(bool active) {
    if (Hud::JoystickModel* joystick = JoystickModel.Get()) {
        SetActive(active, *joystick, true);
        // Fading changes only the canvas group, so a drag already under way is ended explicitly.
        if (!active) {
            joystick->DropDragging();
        }
    }
}

void GameplayTutorialHelperNew::SetActiveAbilityButton(int index, bool active) {
    if (index < 0 || static_cast<std::size_t>(index) >= AbilityButtons.size() || !AbilityButtons[index]) {
        KLogger::LogError("[Tutorial] No ability button " + std::to_string(index));
        return;
    }
    SetActive(active, *AbilityButtons[index], true);
}

// Bit i stands for button i: 5 shows buttons 0 and 2 and hides button 1. An empty slot logs an
// error and the loop goes on.
void GameplayTutorialHelperNew::SetActiveAbilityButtons(std::int32_t activeMask) {
    for (std::size_t i = 0; i < AbilityButtons.size(); ++i) {
        SetActiveAbilityButton(static_cast<int>(i), (activeMask & (1 << i)) != 0);
    }
}

// The mask isn't per button here. Bit 1 allows dragging and bit 0 tapping for the whole hand, so 2
// means drag only and 3 means both.
void GameplayTutorialHelperNew::SetActiveAbilityButtonMode(std::int32_t activeMask) {
    for (std::size_t i = 0; i < AbilityButtons.size() && i < HandButtons; ++i) {
        if (Hud::AbilityJoystick* joystick = AbilityButtons[i].Get()) {
            joystick->DragEnabled((activeMask & 2) != 0);
            joystick->TapEnabled((activeMask & 1) != 0);
        }
    }
}

// The mask is per button again, and a set bit blocks: 5 blocks buttons 0 and 2 and unblocks button
// 1.
void GameplayTutorialHelperNew::SetActiveAbilityButtonAvailable(std::int32_t activeMask) {
    for (std::size_t i = 0; i < AbilityButtons.size() && i < HandButtons; ++i) {
        if (Hud::AbilityJoystick* joystick = AbilityButtons[i].Get()) {
            joystick->Block((activeMask & (1 << i)) != 0);
        }
    }
}

// Hiding also marks the button unavailable, so the flag and the fade stay in step.
void GameplayTutorialHelperNew::SetActiveMeleeButton(bool active) {
    if (Hud::MeleeButton* melee = MeleeButton.Get()) {
        SetActive(active, *melee, true);
        melee->Unavailable = !active;
    }
}

// Changes the flag without a fade, so the button stays as visible as it was.
// SetUnavaibleMeleeButton writes the same flag with the opposite sense.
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

// As with the button mode, the bits apply to the whole hand: bit 1 lets the buttons receive
// touches and bit 0 makes them interactable. Alpha isn't touched.
void GameplayTutorialHelperNew::SetEnabledAbilityButton(std::int32_t activeMask) {
    for (std::size_t i = 0; i < AbilityButtons.size() && i < HandButtons; ++i) {
        Hud::AbilityJoystick* joystick = AbilityButtons[i].Get();
        if (auto* group = joystick ? joystick->GetComponent<Engine::CanvasGroup>() : nullptr) {
            group->setBlocksRaycasts((activeMask & 2) != 0);
            group->setInteractable((activeMask & 1) != 0);
        }
    }
}

void GameplayTutorialHelperNew::SetActiveManaBar(bool active) {
    if (Hud::ManaBar* bar = ManaBar.Get()) {
        SetActive(active, *bar, false);
    }
}

void GameplayTutorialHelperNew::SetActiveTimer(bool active) {
    if (Engine::CanvasGroup* timer = Timer.Get()) {
        SetActive(active, *timer, false);
    }
}

void GameplayTutorialHelperNew::SetActiveGameplaySounds(bool active) {
    // The match's sounds come with the session, after the scene may have looked for them.
    if (VT::GameplaySounds* sounds = GameplaySounds ? GameplaySounds.Get() : VT::GameplaySounds::Instance()) {
        // The whole object is switched here, while for the rings and the camera only the component
        // is.
        sounds->gameObject().SetActive(active);
    }
}

void GameplayTutorialHelperNew::SetActiveIndicatorSystem(bool active) {
    if (Hud::IndicatorSystem* indicators = IndicatorSystem.Get()) {
        indicators->gameObject().SetActive(active);
    }
}

// The result can still be null when neither source has a camera, so callers check it.
VT::CameraOperator* GameplayTutorialHelperNew::cameraOperator() const {
    // Like the sounds, the match's camera may come after the scene looked for it.
    return CameraOperator ? CameraOperator.Get() : VT::CameraOperator::Instance();
}

void GameplayTutorialHelperNew::SetActiveCameraOperator(bool active) {
    if (VT::CameraOperator* camera = cameraOperator()) {
        camera->setEnabled(active);
    }
}

void GameplayTutorialHelperNew::SetActiveChatContainer(bool active) {
    if (MessagesController* chat = ChatContainer.Get()) {
        chat->setEnabled(active);
        SetActive(active, *chat, false);
    }
}

Hud::JoystickGroup* GameplayTutorialHelperNew::joystickGroup() {
    // The search runs only while the reference is empty, and a later call tries again if nothing
    // was found.
    if (!_joystickGroup) {
        _joystickGroup = Engine::Object::FindObjectOfType<Hud::JoystickGroup>(true);
    }
    return _joystickGroup.Get();
}

void GameplayTutorialHelperNew::ForceAbilityChange(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= AbilityButtons.size() || !AbilityButtons[index]) {
        KLogger::LogError("[Tutorial] No ability button " + std::to_string(index));
        return;
    }
    AbilityButtons[index]->ForceAbilityChange();
    Hud::JoystickGroup* group = joystickGroup();
    // The button's change is already made by now, so a missing group or view only leaves the
    // cooldown as it was.
    if (auto* view = group ? group->GetComponent<Hud::JoystickGroupView>() : nullptr) {
        view->CooldownTime = 0;
    }
}

void GameplayTutorialHelperNew::InitCamera() {
    // This check comes before Player::My() is dereferenced below. The method doesn't wait for the
    // avatar, so a step has to call it once the avatar is ready.
    if (!Player::IsPlayerMyOk()) {
        KLogger::LogError("InitCamera");
        return;
    }
    if (VT::CameraOperator* camera = cameraOperator()) {
        camera->InitCameraPos(&Player::My()->transform(), CameraBehavior::Start);
    }
}

// Shares its flag with ToFinishTutorial, so whichever is called first decides the saved step. A
// current state of 1 saves 2, and an unknown state counts as 0 and saves 1.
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
    // The number is absolute: the current state is neither read nor compared.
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
    // Set before the hand-over, so a second press or a delay that runs out later does nothing.
    _sceneChanged = true;
    if (Application* application = Application::Instance()) {
        application->ExecuteLeaveTutorial();
    }
}

void Leave::LeaveGame(float delay) {
    StartCoroutine(LeaveAfter(delay));
}

Engine::Task<> Leave::LeaveAfter(float delay) {
    // Real time passes even when the game's time scale is 0. The flag is checked only after the
    // wait, so an immediate LeaveGame meanwhile takes effect first.
    co_await Engine::WaitForSecondsRealtime(delay);
    LeaveGame();
}

namespace {
// Null covers both a missing avatar and an agent of another type, so callers need a single check.
Gameplay::Model::DamageAgent* MyAgent() {
    Player* my = Player::My();
    return my ? dynamic_cast<Gameplay::Model::DamageAgent*>(my->DamageAgent.Get()) : nullptr;
}
} // namespace

// Only makes the avatar's agent godlike; its movement stays on, unlike in SetGodlike.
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
    // A non-null agent already proves that the avatar exists, so Player::My() needs no check of
    // its own here.
    if (auto* movement = Player::My()->GetComponent<Movement>()) {
        movement->setEnabled(false);
    }
}

} // namespace VT::Tutorial
