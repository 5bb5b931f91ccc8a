/*
 * Gives tutorial steps simple calls for speaking through the message box, arming the tap gate,
 * keeping the lava on, saving progress and reordering the hand. It looks up the box, gate and
 * switchboard on each call, so it holds no reference that could go stale. The Say calls show a
 * message and then arm the tap; the WithoutTap ones only show it.
 */
#include "tutorial/battle/HelperHelper.h"

#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/session/Player.h"
#include "tutorial/battle/FirstBigStep.h"
#include "tutorial/battle/GameplayTutorialHelperNew.h"
#include "tutorial/battle/HelperBox.h"
#include "tutorial/battle/Lava.h"
#include "tutorial/battle/Step.h"
#include "tutorial/battle/TutorialTapChecker.h"

#include <string>
#include <utility>

namespace VT::Tutorial {

VT_DESCRIBE(HelperHelper) {}

namespace {

// The box, its object switched on; none (logged) when the scene has no box.
HelperBox* OpenBox(const char* operation) {
    HelperBox* box = HelperBox::Instance();
    if (!box) {
        KLogger::LogError(std::string("[Tutorial] ") + operation + ": the scene has no message box");
        return nullptr;
    }
    box->gameObject().SetActive(true);
    return box;
}

void ArmTap() {
    if (TutorialTapChecker* checker = TutorialTapChecker::Instance()) {
        checker->Activate("Tap");
    } else {
        KLogger::LogError("[Tutorial] Say: the scene has no tap gate");
    }
}

} // namespace

void HelperHelper::Say(std::string text) {
    if (HelperBox* box = OpenBox("Say")) {
        box->Show(std::move(text));
    }
    // Armed even when there is no box, so a missing box costs the player the text but not the tap.
    ArmTap();
}

void HelperHelper::SayWithoutTap(std::string text) {
    if (HelperBox* box = OpenBox("SayWithoutTap")) {
        box->Show(std::move(text));
    }
}

void HelperHelper::SayLocalized(std::string key) {
    Say(Localization::GetText(key));
}

void HelperHelper::SayBigLocalized(std::string key) {
    if (HelperBox* box = OpenBox("SayBigLocalized")) {
        box->ShowBig(Localization::GetText(key));
    }
    ArmTap();
}

void HelperHelper::SayWithoutTapLocalized(std::string key) {
    SayWithoutTap(Localization::GetText(key));
}

// Unlike the Say calls, this neither switches the box's object on nor logs when the scene has no
// box.
void HelperHelper::ShowTemporarilyLocalized(std::string key) {
    if (HelperBox* box = HelperBox::Instance()) {
        box->ShowTemporarilyLocalized(std::move(key));
    }
}

void HelperHelper::ShutUp() {
    if (HelperBox* box = HelperBox::Instance()) {
        box->Hide(true);
    }
}

void HelperHelper::WaitTapAfter(float delay) {
    if (TutorialTapChecker* checker = TutorialTapChecker::Instance()) {
        checker->Activate("Tap", delay);
    } else {
        KLogger::LogError("[Tutorial] WaitTapAfter: the scene has no tap gate");
    }
}

// Runs after the frame's Update calls, so lava that one of them switched off is on again before
// the frame is drawn, for as long as lavaActive is set.
void HelperHelper::LateUpdate() {
    if (!lavaActive) {
        return;
    }
    if (Engine::GameObject* lava = Lava::Instance(); lava && !lava->activeSelf()) {
        lava->SetActive(true);
    }
}

void HelperHelper::UpTutorialStep() {
    if (skipClicked) {
        return;
    }
    skipClicked = true;
    if (GameplayTutorialHelperNew* helper = GameplayTutorialHelperNew::Instance()) {
        // With no big state yet this saves 0 + 1 = 1; with state 2 it saves 3. The flag above is
        // set first, so repeated clicks cannot move the player on more than one stage.
        helper->SaveBigStep(Runner::BigState().value_or(0) + 1);
    }
}

const std::vector<std::string>& HelperHelper::ReorderList() {
    static const std::vector<std::string> order{"200002", "200026", "200003", "200017"};
    return order;
}

void HelperHelper::ChangeOrder() {
    StartCoroutine(ChangeOrderOnceTheHandExists());
}

Engine::Task<> HelperHelper::ChangeOrderOnceTheHandExists() {
    // Looks the player up afresh on every call, because the player or its hand may not exist yet
    // when the wait begins.
    const auto hand = [] {
        Player* my = Player::My();
        return my ? dynamic_cast<Gameplay::Model::AbilitiesBehaviour*>(my->AbilitiesBehaviour.Get()) : nullptr;
    };
    // A hand without cards counts as not ready, since there would be nothing to reorder. Nothing
    // suspends between the last check and ReorderHand, so the player found here is still there for
    // that call.
    while (!hand() || hand()->Abilities.Items().empty()) {
        co_await Engine::NextFrame();
    }
    FirstBigStep::ReorderHand(Player::My(), ReorderList());
}

} // namespace VT::Tutorial
