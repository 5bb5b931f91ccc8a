/*
 * Waits for a stage transition to report that its initialisation is complete and then opens a
 * blocking one-button notice, at most once, guarded by a shared flag.
 */
#include "app/SupportExpiredDialogWindowCaller.h"

#include "app/ApplicationStageTransitionBase.h"
#include "app/DialogWindowSystem.h"
#include "data/localization/Localization.h"

namespace VT {

Engine::PerWorld<bool> SupportExpiredDialogWindowCaller::_showed{false};

void SupportExpiredDialogWindowCaller::Awake() {
    // Kept apart from the public field, so OnDestroy unsubscribes from the very object subscribed
    // to here even if Stage is reassigned meanwhile.
    _stage = Stage;
    if (ApplicationStageTransitionBase* stage = _stage.Get()) {
        stage->OnCompleteInitialization.Subscribe({this, &SupportExpiredDialogWindowCaller::OnCompleteInitialization});
    }
}

void SupportExpiredDialogWindowCaller::OnDestroy() {
    if (ApplicationStageTransitionBase* stage = _stage.Get()) {
        stage->OnCompleteInitialization.Unsubscribe(
            {this, &SupportExpiredDialogWindowCaller::OnCompleteInitialization});
    }
}

void SupportExpiredDialogWindowCaller::OnCompleteInitialization() {
    if (*_showed) {
        return;
    }
    DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
    if (!dialogs) {
        return;
    }
    // Set only after a dialog system was found: without one the flag stays false and a later
    // completion can still show the notice.
    _showed = true;
    dialogs->Builder()
        .SetCaption(Localization::GetText("ID_EXPIRED_SUPPORT_HEADER"))
        .SetContent(ScrollingText{Localization::GetText("ID_EXPIRED_SUPPORT_DESCRIPTION_TXT")})
        .SetHasClose(false)
        .SetHasBlocking(true)
        .SetHasBlur(true)
        .SetButton(Localization::GetText("ID_EXPIRED_SUPPORT_CONTINUE_BTN"), DialogWindowButtonType::Yellow,
                   [](DialogWindow&) {})
        .Show();
}

} // namespace VT
