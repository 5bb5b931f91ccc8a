/*
 * Opens the consent update dialog from two sides: a check run once after each enable, and a
 * subscription to the telemetry's required version that moves along when the environment holder
 * changes. Both end in ShowUpdateDialog, where a flag shared by the observers keeps a second
 * dialog from opening. The Continue button accepts through the consent gate, and the flag drops
 * some seconds later. Two small components stand beside this: one passes clicked links to the
 * gate, the other switches a canvas once a consent is stored.
 */
#include "app/PptosVersionObserver.h"

#include "app/Application.h"
#include "app/ApplicationStageController.h"
#include "app/ConsentEnvironment.h"
#include "app/DialogWindowSystem.h"
#include "app/PPToSPopUpInvoker.h"
#include "app/Telemetry.h"
#include "core/commands/YieldUtils.h"
#include "core/lifetime/ResetUtility.h"
#include "core/scene/HyperlinksOpener.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Canvas.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

namespace VT {

namespace {

// Returns 0 when nothing has been stored yet; WaitAccepted relies on 0 meaning no consent.
int StoredVersion() {
    return Engine::PlayerPrefs::GetInt(PPToSPopUpInvoker::AcceptedKey, 0);
}

// No search runs (a client without matchmaking searches nothing) and no stage transition.
bool MenuIsIdle() {
    ApplicationSingleton* holder = ApplicationSingleton::Instance();
    Matchmaking* matchmaking = holder ? holder->Matchmaking() : nullptr;
    if (matchmaking && matchmaking->State() != MatchmakingState::None) {
        return false;
    }
    // Without a stage controller no transition can be running, so the menu counts as idle.
    ApplicationStageController* stages = ApplicationStageController::Current();
    return !stages || !stages->IsTransitioning();
}

// Without a profile the answer is 0, which lies below every positive version, so the version
// stored on the device then decides.
std::int32_t ProfileAcceptedVersion() {
    Profile* profile = Profile::Instance();
    return profile && profile->CurrentProfile() ? profile->CurrentProfile()->LatestAcceptedPptosVersion().Value() : 0;
}

} // namespace

Engine::PerWorld<bool> PptosVersionObserver::_isPptosPoppupInProgress =
    ResetUtility::Register<PptosVersionObserver, bool>("_isPptosPoppupInProgress", [] { return false; });

VT_DESCRIBE(PptosVersionObserver) {
    t.Field<&PptosVersionObserver::_isPptosPoppupInProgress>("_isPptosPoppupInProgress").Private();
}

bool PptosVersionObserver::IsPopupInProgress() {
    return *_isPptosPoppupInProgress;
}

// Subscribing reports later changes of the holder; the call by hand feeds in the one that exists
// now, or null when there is none yet.
void PptosVersionObserver::OnEnable() {
    EnvironmentSingleton::InstanceObservation().Subscribe({this, &PptosVersionObserver::OnEnvironmentHolderChanged});
    OnEnvironmentHolderChanged(nullptr, nullptr, EnvironmentSingleton::InstanceObservation().Value());
    StartCoroutine(CheckTask());
}

// Passing null as the new holder makes the handler drop its telemetry subscription without taking
// a new one, so no version change reaches a disabled observer.
void PptosVersionObserver::OnDisable() {
    EnvironmentSingleton::InstanceObservation().Unsubscribe({this, &PptosVersionObserver::OnEnvironmentHolderChanged});
    OnEnvironmentHolderChanged(nullptr, nullptr, nullptr);
}

// Moves the version subscription from the remembered telemetry to that of the new holder. It
// relies on _telemetry rather than on the old value it is given, which is why OnEnable and
// OnDisable can pass null there.
void PptosVersionObserver::OnEnvironmentHolderChanged(Singleton<EnvironmentSingleton>*, EnvironmentSingleton*,
                                                      EnvironmentSingleton* newValue) {
    // Built anew in each call, but with the same object and method, so it matches the one
    // subscribed earlier.
    const ValueChangedDelegate<std::int32_t> onVersion{this, &PptosVersionObserver::OnPptosVersionChanged};
    if (Telemetry* old = _telemetry.Get()) {
        ObservableExtensions::Unsubscribe(old->PptosVersion(), onVersion);
    }
    _telemetry = newValue ? newValue->Telemetry() : nullptr;
    if (Telemetry* telemetry = _telemetry.Get()) {
        ObservableExtensions::Flush(ObservableExtensions::Subscribe(telemetry->PptosVersion(), onVersion), onVersion);
    }
}

// Both the profile and the device must lag behind. With 5 required, 4 on the device and 3 in the
// profile the dialog opens; with 5 already in the profile it does not, whatever the device holds.
void PptosVersionObserver::OnPptosVersionChanged(std::int32_t, std::int32_t version) {
    if (version != PPToSPopUpInvoker::DEFAULT_PPTOS_VERSION && ProfileAcceptedVersion() < version &&
        StoredVersion() < version && DialogWindowSystem::Instance() && MenuIsIdle() && ConsentEnvironment::IsFixed() &&
        !*_isPptosPoppupInProgress) {
        ShowUpdateDialog();
    }
}

// The waits run one after the other, because the actual version is compared only once the consent
// environment is fixed. The two extra frames come before the comparison.
Engine::Task<> PptosVersionObserver::CheckTask() {
    Engine::WaitUntil idle([] { return MenuIsIdle(); });
    co_await idle;
    Engine::WaitUntil fixed([] { return ConsentEnvironment::IsFixed(); });
    co_await fixed;
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();
    if (StoredVersion() != ConsentEnvironment::ActualVersion()) {
        ShowUpdateDialog();
    }
}

// Called by the version handler and by CheckTask. Without a dialog system it returns before
// raising the flag, so a later check can still open the dialog.
void PptosVersionObserver::ShowUpdateDialog() {
    DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
    // One update dialog at a time, whichever check found the raise first.
    if (!dialogs || *_isPptosPoppupInProgress) {
        return;
    }
    // Raised before the dialog is built, so a check that comes while it is up turns back above.
    _isPptosPoppupInProgress = true;
    dialogs->Builder()
        .SetCaption(Localization::GetText("ID_GDPR_UPDATE_HEADER"))
        .SetContent(Localization::GetText("ID_GDPR_UPDATE_MAIN_DESCRIPTION_TXT"))
        .SetContent(BasementText{"\n" + Localization::GetText("ID_GDPR_UPDATE_SECOND_DESCRIPTION_TXT")})
        .SetHasBlur(true)
        .SetHasBlocking(true)
        .SetHasClose(false)
        .SetButton(Localization::GetText("ID_GDPR_UPDATE_CONTINUE_BTN"), DialogWindowButtonType::Yellow,
                   [self = Engine::Ref<PptosVersionObserver>(this)](DialogWindow&) {
                       if (PPToSPopUpInvoker* gate = PPToSPopUpInvoker::Instance()) {
                           gate->ForcePptosAcceptance();
                       }
                       // The dialog may outlive the observer, hence the Ref instead of a plain
                       // pointer. With the observer gone nothing can run the delay, and the flag
                       // is cleared at once so that it can't stay up.
                       if (PptosVersionObserver* observer = self.Get()) {
                           observer->StartCoroutine(observer->ResetPopupInProgress());
                       } else {
                           PptosVersionObserver::_isPptosPoppupInProgress = false;
                       }
                   })
        .Show();
}

// Keeps the flag up for a while after Continue: with the default of 5 seconds, a version change 3
// seconds after the click opens no second dialog.
Engine::Task<> PptosVersionObserver::ResetPopupInProgress() {
    co_await YieldUtils::WaitForSeconds(_profileUpdateDelay);
    _isPptosPoppupInProgress = false;
}

void DialogWindowPptosHelper::Awake() {
    if (HyperlinksOpener* opener = gameObject().GetComponent<HyperlinksOpener>()) {
        opener->LinkClicked += _onLink;
        // Remembered so that OnDestroy removes the delegate only if it was added.
        _subscribed = true;
    }
}

void DialogWindowPptosHelper::OnDestroy() {
    if (HyperlinksOpener* opener = gameObject().GetComponent<HyperlinksOpener>(); opener && _subscribed) {
        opener->LinkClicked -= _onLink;
    }
}

// Empty links and clicks made while there is no gate are dropped.
void DialogWindowPptosHelper::OnLinkClicked(std::string link) {
    PPToSPopUpInvoker* gate = PPToSPopUpInvoker::Instance();
    if (!link.empty() && gate) {
        gate->LogPptosLinkClicked(link);
    }
}

void SetRenderModeToOverlayAfterPPTOS::Start() {
    StartCoroutine(WaitAccepted());
}

Engine::Task<> SetRenderModeToOverlayAfterPPTOS::WaitAccepted() {
    // Any stored version other than 0 ends the wait, an outdated one included, so a returning
    // player's canvas switches without a new acceptance.
    Engine::WaitUntil accepted([] { return StoredVersion() != 0; });
    co_await accepted;
    if (Engine::Canvas* canvas = gameObject().GetComponent<Engine::Canvas>()) {
        canvas->setRenderMode(Engine::RenderMode::ScreenSpaceOverlay);
    }
}

} // namespace VT
