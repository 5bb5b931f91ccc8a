/*
 * Turns the play area's requests into calls on the application's matchmaking object and passes
 * that object's state changes on to the screen's listeners. A search is started by storing the
 * mode, balance version and latency tolerance on that object and then calling its Search. The
 * latency checker listens to the re-announced states: when a search completes with a latency
 * result, it shows the bad-connection window or an error message, and accepting in the window
 * restarts the search one frame later. The same checker answers a latency question through a
 * callback.
 */
#include "menu/league/play/MatchmakingSystem.h"

#include "app/Application.h"
#include "app/ApplicationStageController.h"
#include "app/DynamicUpdateController.h"
#include "app/Telemetry.h"
#include "app/settings/GlobalSettings.h"
#include "core/util/KLogger.h"
#include "menu/services/Matchmaking.h"
#include "menu/services/SquadService.h"

#include <utility>

namespace VT::MainMenu {

std::int32_t AppliedBalanceVersion() {
    DynamicUpdateController* updates = DynamicUpdateController::Instance();
    return updates ? updates->CurrentGameDynamicVersion() : 1;
}

void SendReadiness(bool ready, std::int32_t balanceVersion) {
    Transport::SquadService* squads = Transport::SquadService::Live();
    if (!squads) {
        KLogger::LogWarning("[MatchmakingSystem] No squad service: the readiness is not sent");
        return;
    }
    squads->ChangeReadiness(ready, balanceVersion, nullptr);
}

// Seen 23 hours ago, the difference holds 0 whole days and the answer is true; at 24 hours it
// holds 1 and the answer is false.
bool IgnoresSuboptimalLatency(DateTime lastSeen, DateTime now) {
    return (now - lastSeen).Days() < 1;
}

bool IgnoresSuboptimalLatency() {
    GlobalSettings* settings = GlobalSettings::Instance();
    // Without the settings there is no stored time to compare, so the tolerance stays off.
    if (!settings) {
        return false;
    }
    return IgnoresSuboptimalLatency(settings->GameSettings().BadConnectionWindowLastSeenTime(), DateTime::Now());
}

// Subscribes and then announces the present state as both old and new, so listeners that are
// already attached learn of a search that was running before this screen. Without a matchmaking
// object the reference stays empty and the methods that use it fall back or do nothing.
void MatchmakingSystem::Awake() {
    ApplicationSingleton* holder = ApplicationSingleton::Instance();
    VT::Matchmaking* matchmaking = holder ? holder->Matchmaking() : nullptr;
    if (!matchmaking) {
        return;
    }
    _matchmaking = matchmaking;
    const MatchmakingState current = matchmaking->State();
    matchmaking->StateObservation().Subscribe({this, &MatchmakingSystem::OnMatchmakingStateChanged});
    OnMatchmakingStateChanged(matchmaking, current, current);
}

void MatchmakingSystem::OnDestroy() {
    ApplicationSingleton* holder = ApplicationSingleton::Instance();
    VT::Matchmaking* matchmaking = _matchmaking.Get();
    if (!holder || !matchmaking) {
        return;
    }
    // Unsubscribing comes first, so the final change to None below reaches the listeners from here
    // and no later change of the real object follows it.
    matchmaking->StateObservation().Unsubscribe({this, &MatchmakingSystem::OnMatchmakingStateChanged});
    // Listeners see the search as gone with the screen.
    OnMatchmakingStateChanged(matchmaking, matchmaking->State(), MatchmakingState::None);
}

void MatchmakingSystem::OnMatchmakingStateChanged(VT::Matchmaking*, MatchmakingState oldState,
                                                  MatchmakingState newState) {
    _onStateChanged.Invoke(oldState, newState);
}

// Null both when there is no matchmaking object and when it is of another type; callers treat the
// two alike and skip their work.
Model::Matchmaking* MatchmakingSystem::Search() const {
    return dynamic_cast<Model::Matchmaking*>(_matchmaking.Get());
}

void MatchmakingSystem::StartSearch(std::int32_t gameMode) {
    Model::Matchmaking* search = Search();
    if (!search) {
        return;
    }
    // All three values are stored before Search, so that it starts with this call's settings and
    // not with those left by an earlier search.
    search->GameMode = gameMode;
    search->BalanceVersion = AppliedBalanceVersion();
    search->IgnoreSuboptimalLatency = IgnoresSuboptimalLatency();
    search->Search();
}

void MatchmakingSystem::SetReady(bool value) {
    // The version is read once, so the search and the squad get the same number. The readiness is
    // sent even when there is no search object.
    const std::int32_t version = AppliedBalanceVersion();
    if (Model::Matchmaking* search = Search()) {
        search->BalanceVersion = version;
    }
    SendReadiness(value, version);
}

void MatchmakingSystem::StartTutorialMatch() {
    if (ApplicationStageController* stages = ApplicationStageController::Current()) {
        stages->SwitchTo(ApplicationStage::LocalBattle);
    }
}

void MatchmakingSystem::CancelSearch() {
    if (Model::Matchmaking* search = Search()) {
        search->Close(true, false, true);
        search->StopSearch();
    }
}

// Differs from CancelSearch in the last argument to Close alone.
void MatchmakingSystem::CancelSquadSearch() {
    if (Model::Matchmaking* search = Search()) {
        search->Close(true, false, false);
        search->StopSearch();
    }
}

MatchmakingState MatchmakingSystem::GetCurrentState() {
    VT::Matchmaking* matchmaking = _matchmaking.Get();
    return matchmaking ? matchmaking->State() : MatchmakingState::None;
}

MatchmakingResult MatchmakingSystem::GetCurrentResult() {
    VT::Matchmaking* matchmaking = _matchmaking.Get();
    return matchmaking ? matchmaking->Result : MatchmakingResult::None;
}

LatencyQuality MatchmakingSystem::GetLatencyQuality() {
    EnvironmentSingleton* environment = EnvironmentSingleton::Instance();
    Telemetry* telemetry = environment ? environment->Telemetry() : nullptr;
    // Missing telemetry counts as an optimal connection, so a latency check then passes instead of
    // holding the player back.
    return telemetry ? telemetry->RegionsLatenciesQuality().Value() : LatencyQuality::Optimal;
}

void MatchmakingSystem::RestartSearch(bool) {
    if (Model::Matchmaking* search = Search()) {
        // The mode and balance version stay as last stored on the search object; the tolerance is
        // what changes for the repeat.
        search->IgnoreSuboptimalLatency = true;
        search->Search();
    }
}

void BadConnectionWindowPresenter::Show(std::function<void(bool)> onApplied, std::function<void()> onCancelled) {
    if (_badConnectionWindowView) {
        _badConnectionWindowView->Show(std::move(onApplied), std::move(onCancelled));
    } else if (onApplied) {
        // With no window to ask in, the action goes ahead as if the player had accepted, and the
        // cancel callback is dropped.
        onApplied(false);
    }
}

void LatencyChecker::Construct(ILatencyCheckerView& view, IBadConnectionWindowPresenter& window,
                               IMatchmakingSystem& system) {
    _latencyCheckerView = &view;
    _badConnectionWindowPresenter = &window;
    _matchmakingSystem = &system;
    _matchmakingSystem->OnStateChanged().Subscribe({this, &LatencyChecker::OnStateChanged});
}

// A null system means Construct did not run, so there is no subscription to remove.
void LatencyChecker::OnDestroy() {
    if (_matchmakingSystem) {
        _matchmakingSystem->OnStateChanged().Unsubscribe({this, &LatencyChecker::OnStateChanged});
    }
}

// The answer can come before this method returns (prohibited or optimal) or later, once the player
// closes the window (suboptimal), so callers must be ready for both.
void LatencyChecker::CheckLatency(std::function<void(bool)> onChecked) {
    switch (_matchmakingSystem->GetLatencyQuality()) {
    case LatencyQuality::Prohibited:
        if (_latencyCheckerView) {
            _latencyCheckerView->ShowConnectionErrorMessage();
        }
        onChecked(false);
        break;
    case LatencyQuality::Suboptimal:
        // Each lambda holds its own copy of the callback, since either may run after this call has
        // ended. Accepting counts as passed whatever flag the window hands over.
        _badConnectionWindowPresenter->Show([onChecked](bool) { onChecked(true); }, [onChecked] { onChecked(false); });
        break;
    case LatencyQuality::Optimal:
        onChecked(true);
        break;
    default:
        break;
    }
}

void LatencyChecker::OnStateChanged(MatchmakingState, MatchmakingState newState) {
    if (newState != MatchmakingState::Complete) {
        return;
    }
    switch (_matchmakingSystem->GetCurrentResult()) {
    case MatchmakingResult::SuboptimalLatency:
        // The window may answer after this checker is destroyed, so the lambda holds a checked
        // reference instead of a bare pointer. Declining needs no work, because the search has
        // already completed.
        _badConnectionWindowPresenter->Show(
            [self = Engine::Ref<LatencyChecker>(this)](bool) {
                if (LatencyChecker* live = self.Get()) {
                    live->StartCoroutine(live->RestartNextFrame());
                }
            },
            [] {});
        break;
    case MatchmakingResult::ProhibitedLatency:
        if (_latencyCheckerView) {
            _latencyCheckerView->ShowConnectionErrorMessage();
        }
        break;
    default:
        break;
    }
}

// The search finishes its reset to None before the new one starts.
Engine::Task<> LatencyChecker::RestartNextFrame() {
    co_await Engine::WaitForNextFrame();
    _matchmakingSystem->RestartSearch(true);
}

} // namespace VT::MainMenu
