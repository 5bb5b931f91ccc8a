#include "tutorial/battle/HelperHelper.h"

#include "core/util/KLogger.h"
#include "engine/reflect/TypeBuilder.h"
#include "tutorial/battle/GameplayTutorialHelperNew.h"
#include "tutorial/battle/Step.h"
#include "tutorial/battle/TutorialTapChecker.h"

namespace VT::Tutorial {

VT_DESCRIBE(HelperHelper) {}

void HelperHelper::WaitTapAfter(float delay) {
    if (TutorialTapChecker* checker = TutorialTapChecker::Instance()) {
        checker->Activate("Tap", delay);
    } else {
        KLogger::LogError("[Tutorial] WaitTapAfter: the scene has no tap gate");
    }
}

void HelperHelper::UpTutorialStep() {
    if (skipClicked) {
        return;
    }
    skipClicked = true;
    if (GameplayTutorialHelperNew* helper = GameplayTutorialHelperNew::Instance()) {
        helper->SaveBigStep(Runner::BigState().value_or(0) + 1);
    }
}

} // namespace VT::Tutorial
