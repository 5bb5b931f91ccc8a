/*
 * Applies queued profile operations and turns their results into saves for the backend.
 * HandleQueue is the central loop: it runs each operation on a copy of the profile, merges the
 * successful ones into _pendingROD, and moves that to _inTransitROD once the queue has drained.
 * SaveProgression sends it, and OnRequestComplete decides from the answer whether the save is
 * finished, resent after a delay, or folded back into the pending one. _sendNumber ties answers
 * and resend timers to one send, so whatever ends or replaces the save in transit has to raise it.
 * _awaitingResave holds ordinary saves back while a forced update still owes its re-save.
 */
#include "profile/persistence/PersistenceManager.h"

#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "engine/tasks/YieldInstruction.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/persistence/ProfileConverter.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace VT {
namespace {

// Runs a caller's callback; one that throws is logged and does not stop the queue or the save.
template <class F, class... A> void Guarded(const F& callback, std::string_view what, A&&... args) {
    // An unset callback is skipped, so callers can pass on what they were given without testing
    // it.
    if (!callback) {
        return;
    }
    try {
        callback(std::forward<A>(args)...);
    } catch (const std::exception& e) {
        KLogger::LogErrorFormat("[PersistenceManager] {0} failed: {1}", what, e.what());
    }
}

// Keeps the list unique in order of first appearance: adding B to {A, B} leaves {A, B}.
void AddField(std::vector<std::string>& fields, const std::string& field) {
    if (std::find(fields.begin(), fields.end(), field) == fields.end()) {
        fields.push_back(field);
    }
}

// Calls F when the last copy of the action it belongs to goes without having been run.
struct DropGuard {
    std::function<void()> OnDropped;
    // Set by the action when it runs, which silences the destructor. All copies of the action
    // share one guard, so the destructor waits for the last of them.
    bool Used = false;
    ~DropGuard() {
        if (!Used && OnDropped) {
            OnDropped();
        }
    }
};

} // namespace

void PersistenceManager::RequestOperationData::Accumulate(const QueuedOperation& operation,
                                                          std::shared_ptr<DataContainers::ProfileData> workingCopy) {
    // The newest copy replaces the older one without a merge: it was made from the profile after
    // the earlier operations had been written into it, so it already holds their changes.
    Data = std::move(workingCopy);
    std::optional<std::vector<std::string>> fields = operation.Operation->Fields();
    // An operation without a field list asks for the whole record, and that sticks: {A}, then
    // none, then {B} ends as none, because a list is merged only while Fields still holds one.
    if (!fields) {
        Fields.reset();
    } else if (Fields) {
        for (const std::string& field : *fields) {
            AddField(*Fields, field);
        }
    }
    // Senders keep their order and may repeat; SenderTypes stays none until an operation names
    // one.
    if (std::optional<std::string> sender = operation.Operation->SenderType()) {
        if (!SenderTypes) {
            SenderTypes.emplace();
        }
        SenderTypes->push_back(std::move(*sender));
    }
    if (operation.RequestSuccessCallback) {
        RequestSuccessCallbacks.push_back(operation.RequestSuccessCallback);
    }
}

// Data and StampCommitId are left alone, because this save is the newer one and its record stands.
// The moves empty the earlier save, which is to be discarded afterwards.
void PersistenceManager::RequestOperationData::Absorb(RequestOperationData& earlier) {
    // None means the whole record and wins over a list; otherwise earlier {A, B} and own {B, C}
    // give {A, B, C}.
    if (!earlier.Fields || !Fields) {
        Fields.reset();
    } else {
        std::vector<std::string> fields = std::move(*earlier.Fields);
        for (const std::string& field : *Fields) {
            AddField(fields, field);
        }
        Fields = std::move(fields);
    }
    if (earlier.SenderTypes) {
        std::vector<std::string> senders = std::move(*earlier.SenderTypes);
        if (SenderTypes) {
            senders.insert(senders.end(), SenderTypes->begin(), SenderTypes->end());
        }
        SenderTypes = std::move(senders);
    }
    // Earlier callbacks go first, so that once the joint save is accepted they run in the order in
    // which their operations were applied.
    std::vector<Requests::PersistedCallback> callbacks = std::move(earlier.RequestSuccessCallbacks);
    callbacks.insert(callbacks.end(), RequestSuccessCallbacks.begin(), RequestSuccessCallbacks.end());
    RequestSuccessCallbacks = std::move(callbacks);
}

void PersistenceManager::Awake() {
    MonoSingleton::Awake();
    // Only the instance the singleton settled on takes operations; a second component must not
    // install itself in its place.
    if (Instance() == this) {
        Requests::ProfileOperationQueue::Install(*this);
    }
}

void PersistenceManager::Start() {
    _startRoutine = StartCoroutine(StartUp());
}

// The flag is cleared first because closures held by the service or by a re-save action can
// outlive this object; they test their shared copy of it before they touch any member.
void PersistenceManager::OnDestroy() {
    *_alive = false;
    Requests::ProfileOperationQueue::Uninstall(*this);
    // The registry owns the service: unsubscribe only from the one still registered.
    if (_profileService && ServiceManager::Instance()) {
        for (const auto& service : ServiceManager::Instance()->Services()) {
            if (service.get() == _profileService.Get()) {
                _profileService->OnProfileProgressReset.Unsubscribe(
                    Engine::Delegate<void(bool, std::shared_ptr<ProfileModel>, DateTime)>(
                        this, &PersistenceManager::OnProfileReset));
            }
        }
    }
    OnForceUpdateReceived.Clear();
    MonoSingleton::OnDestroy();
}

// Operations queued while this waits stay in _queuedOperations until Initialize starts the queue.
Engine::Task<> PersistenceManager::StartUp() {
    while (!Profile::Instance()) {
        co_await Engine::NextFrame();
    }
    // The instance is tested again on each pass, since it can change between frames and
    // CurrentProfile is read through it.
    while (!Profile::Instance() || !Profile::Instance()->CurrentProfile()) {
        co_await Engine::NextFrame();
    }
    _profileService = ServiceManager::GetService<ProfileService>();
    if (_profileService) {
        _profileService->OnProfileProgressReset.Subscribe(
            Engine::Delegate<void(bool, std::shared_ptr<ProfileModel>, DateTime)>(this,
                                                                                  &PersistenceManager::OnProfileReset));
    }
    Initialize(*Profile::Instance()->CurrentProfile());
}

// Only appends; nothing of the operation runs inside this call. HandleQueue takes it up on a later
// turn, or in the same turn when it is queued from another operation's completion callback.
void PersistenceManager::QueueForProcessing(std::shared_ptr<Requests::AUpdateProfileOperation> operation,
                                            Requests::ProfileUpdatedCallback profileUpdated,
                                            Requests::PersistedCallback persisted) {
    _queuedOperations.push_back({std::move(operation), std::move(profileUpdated), std::move(persisted)});
}

void PersistenceManager::Initialize(const ProfileModel& model) {
    _lastValidState = ProfileConverter::ConvertProfile(model);
    // A profile without a commit number starts at 0.
    CommitId = _lastValidState.CommitId.value_or(0);
    // The old loop has to stop before a new one starts; two loops would both pop operations and
    // both send saves.
    if (_handleQueueRoutine.IsRunning()) {
        StopCoroutine(_handleQueueRoutine);
    }
    _handleQueueRoutine = StartCoroutine(HandleQueue());
}

std::shared_ptr<ProfileModel> PersistenceManager::CurrentModel() const {
    return Profile::Current();
}

Engine::Task<> PersistenceManager::HandleQueue() {
    for (;;) {
        // The queue is drained before a save is considered, so three operations queued together
        // that succeed leave as one save.
        while (!_queuedOperations.empty()) {
            std::shared_ptr<ProfileModel> model = CurrentModel();
            // With no current profile the operations stay queued in order and are tried again next
            // frame.
            if (!model) {
                break;
            }
            // The operation edits this copy, so a failed one leaves the profile as it was and the
            // copy is simply dropped.
            auto workingCopy = std::make_shared<DataContainers::ProfileData>(ProfileConverter::ConvertProfile(*model));
            QueuedOperation queued = std::move(_queuedOperations.front());
            _queuedOperations.pop_front();

            // A completion after the operation's sequence ended does not count.
            auto state = std::make_shared<std::pair<bool, bool>>(false, false); // completed, ended
            // Sequences start lazily: a throw may come at the creation or at any of its waits, nested ones
            // included. Any of them fails this operation alone; the queue goes on.
            bool threw = false;
            try {
                // The flags are shared with the callback because an operation may keep it and call
                // it after this turn. An operation that returns no sequence must call it before
                // UpdateProfile returns to count as successful.
                std::optional<Engine::Task<>> sequence = queued.Operation->UpdateProfile(*workingCopy, [state] {
                    if (!state->second) {
                        state->first = true;
                    }
                });
                if (sequence) {
                    co_await std::move(*sequence);
                }
            } catch (const std::exception& e) {
                threw = true;
                KLogger::LogErrorFormat("[PersistenceManager] {0} failed: {1}", queued.Operation->FullClassName(),
                                        e.what());
            } catch (...) {
                threw = true;
                KLogger::LogErrorFormat("[PersistenceManager] {0} failed", queued.Operation->FullClassName());
            }
            state->second = true;
            const bool success = state->first && !threw;
            if (success) {
                if (!_pendingROD) {
                    _pendingROD = std::make_unique<RequestOperationData>();
                }
                _pendingROD->Accumulate(queued, workingCopy);
                // Fetched again because the operation may have waited for several frames, and the
                // current profile may have been replaced meanwhile.
                if (std::shared_ptr<ProfileModel> current = CurrentModel()) {
                    current->UpdateFrom(*workingCopy);
                }
            }
            // Failures are reported too, with false. On success the profile has already been
            // updated, so the callback can read the new values.
            Guarded(queued.ProfileUpdateCallback, "an operation's completion", success);
        }
        if (!_inTransitROD && _pendingROD && !_awaitingResave) {
            // Moved before it is sent, since an answer may arrive inside SaveProgression, and
            // OnRequestComplete ignores answers while nothing is in transit.
            _inTransitROD = std::move(_pendingROD);
            SaveProgression(*_inTransitROD);
        }
        co_await Engine::NextFrame();
    }
}

void PersistenceManager::SaveProgression(RequestOperationData& save) {
    // Stamped at each send and not when the save was made, so a resend carries the CommitId that a
    // recovery answer has just set.
    if (save.StampCommitId) {
        save.Data->CommitId = CommitId;
    }
    // Without senders this stays none instead of becoming an empty string; senders A and B go out
    // as "A, B".
    std::optional<std::string> sender;
    if (save.SenderTypes) {
        std::string joined;
        for (const std::string& type : *save.SenderTypes) {
            joined += (joined.empty() ? "" : ", ") + type;
        }
        sender = std::move(joined);
    }
    // Raising the number makes the answer to an earlier send, and a resend timer started for it,
    // stale.
    const std::uint64_t send = ++_sendNumber;
    auto answered = [this, alive = _alive, send](Response response, std::int32_t commitId) {
        // An answer to an earlier send of a save no longer on the wire is stale.
        if (*alive && send == _sendNumber) {
            OnRequestComplete(response, commitId);
        }
    };
    if (!_profileService) {
        _profileService = ServiceManager::GetService<ProfileService>();
    }
    if (!_profileService) {
        // A missing service is handled as a failed save, so the lookup is repeated at the next
        // resend. The -1 is not stored, because the Fail branch does not read the number.
        OnRequestComplete(Response::Fail, -1);
        return;
    }
    if (save.Fields) {
        _profileService->UpdateProgress(*save.Data, *save.Fields, std::move(sender), std::move(answered));
    } else {
        _profileService->UpdateProgress(*save.Data, std::move(sender), std::move(answered));
    }
}

void PersistenceManager::Resend() {
    // Read before it is doubled, so repeated failures wait 0.5, 1, 2, 4, 8, 16 and then 30
    // seconds, 32 being capped.
    const double delay = _resendDelay;
    _resendDelay = std::min(_resendDelay * 2, MaxResendDelay);
    StartCoroutine(ResendLater(_sendNumber, delay));
}

Engine::Task<> PersistenceManager::ResendLater(std::uint64_t send, double delay) {
    Engine::WaitForSecondsRealtime wait(delay);
    co_await wait;
    // If another send, an accepted answer, a fold or a reset came during the wait, the number has
    // moved on and this timer does nothing.
    if (send == _sendNumber && _inTransitROD) {
        // A repeated send goes under the current commit number, a re-save's too.
        _inTransitROD->StampCommitId = true;
        SaveProgression(*_inTransitROD);
    }
}

void PersistenceManager::OnRequestComplete(Response response, std::int32_t commitId) {
    if (!_inTransitROD) {
        return;
    }
    switch (response) {
    case Response::ForceRecovery:
        // Raised for each FORCE answer to a save in transit, also for one that is then ignored
        // during loading.
        OnBeforeForceUpdateReceived.Invoke();
        if (IsInMainMenu && IsInMainMenu()) {
            CommitId = commitId;
            KLogger::LogErrorFormat("[PersistenceManager] Received Response FORCE! CommitId = {0}", commitId);
            // The save waits with the later changes until the forced update has re-saved; nothing stays on
            // the wire meanwhile.
            FoldInTransitIntoPending();
            // Without a listener no action is made and no hold is set here, so the folded save can
            // go out on a later turn of the queue under the new CommitId.
            if (!OnForceUpdateReceived.Empty()) {
                OnForceUpdateReceived.Invoke(MakeResaveAction());
            }
        } else {
            KLogger::LogError("[PersistenceManager] Received Response FORCE! Ignore it on loading!");
            Resend();
        }
        return;
    case Response::ChoiceRecovery:
        CommitId = commitId;
        KLogger::LogErrorFormat("[PersistenceManager] Received Response CHOICE! Re-saving with CommitID: {0}",
                                commitId);
        Resend();
        return;
    case Response::Success: {
        CommitId = commitId;
        _resendDelay = FirstResendDelay;
        // Moved out before the callbacks run: they see no save in transit, and the list being
        // walked stays alive even if one of them causes a reset.
        std::unique_ptr<RequestOperationData> accepted = std::move(_inTransitROD);
        ++_sendNumber;
        _lastValidState = *accepted->Data;
        for (const auto& callback : accepted->RequestSuccessCallbacks) {
            Guarded(callback, "an after-save callback");
        }
        return;
    }
    case Response::Fail:
    // An answer not handled above counts as a failure and is retried as well.
    default:
        KLogger::LogError("[PersistenceManager] Save Progress Failed! Retrying...");
        OnPersistenceFailed.Invoke();
        Resend();
        return;
    }
}

void PersistenceManager::FoldInTransitIntoPending() {
    if (!_inTransitROD) {
        return;
    }
    std::unique_ptr<RequestOperationData> earlier = std::move(_inTransitROD);
    ++_sendNumber;
    // StampCommitId is false only for a re-save that has not been repeated. ResendLater sets it,
    // after which the save is folded in like an ordinary one.
    if (!earlier->StampCommitId && earlier->RequestSuccessCallbacks.empty()) {
        return; // a re-save carries nothing that is not already in the profile
    }
    if (!_pendingROD) {
        // With no later changes pending, the new save takes the current profile as its record and
        // starts with an empty field list, so Absorb makes it cover just what the earlier save
        // covered.
        _pendingROD = std::make_unique<RequestOperationData>();
        std::shared_ptr<ProfileModel> model = CurrentModel();
        _pendingROD->Data =
            model ? std::make_shared<DataContainers::ProfileData>(ProfileConverter::ConvertProfile(*model))
                  : earlier->Data;
    }
    _pendingROD->Absorb(*earlier);
}

PersistenceManager::ResaveAction PersistenceManager::MakeResaveAction() {
    // The token's address identifies this action. A newer action replaces it in _awaitingResave,
    // and dropping the older one then no longer lifts the hold.
    auto token = std::make_shared<bool>(true);
    _awaitingResave = token;
    auto guard = std::make_shared<DropGuard>();
    // Lifts the hold if the listener lets go of the action without running it; otherwise ordinary
    // saves would stay blocked. This closure must not capture the guard, which would then keep
    // itself alive and never fire.
    guard->OnDropped = [this, alive = _alive, token] {
        if (*alive && _awaitingResave == token) {
            _awaitingResave.reset();
        }
    };
    return [this, alive = _alive, token, guard] {
        guard->Used = true;
        if (!*alive) {
            return;
        }
        if (_awaitingResave == token) {
            _awaitingResave.reset();
        }
        Resave();
    };
}

void PersistenceManager::Resave() {
    // A save can still be on the wire here, for instance after VeryForceUpdate; folding keeps its
    // changes before its place is taken.
    FoldInTransitIntoPending();
    _inTransitROD = std::make_unique<RequestOperationData>();
    _inTransitROD->Data = std::make_shared<DataContainers::ProfileData>(_lastValidState);
    // None and not the default empty list, because the re-save sends the whole record.
    _inTransitROD->Fields.reset();
    _inTransitROD->StampCommitId = false;
    SaveProgression(*_inTransitROD);
}

void PersistenceManager::VeryForceUpdate() {
    OnBeforeForceUpdateReceived.Invoke();
    if (!_profileService) {
        _profileService = ServiceManager::GetService<ProfileService>();
    }
    if (!_profileService) {
        return;
    }
    _profileService->DescribeCommands(
        [this, alive = _alive](bool success, std::optional<Requests::ProfileCommandList> commands) {
            // Only a non-empty command list counts as a forced update. Listeners are tested before
            // the action is made, so that no hold is set for an action nobody receives.
            if (*alive && success && commands && !commands->empty() && !OnForceUpdateReceived.Empty()) {
                OnForceUpdateReceived.Invoke(MakeResaveAction());
            }
        });
}

void PersistenceManager::OnProfileReset(bool success, std::shared_ptr<ProfileModel> model, DateTime /*createdAt*/) {
    // A failed reset, or one without a model, leaves the queue and the saves untouched.
    if (!success || !model) {
        return;
    }
    _pendingROD.reset();
    _inTransitROD.reset();
    // Answers and timers of the dropped saves must not touch those made after the reset.
    ++_sendNumber;
    _awaitingResave.reset();
    _queuedOperations.clear();
    _resendDelay = FirstResendDelay;
    // Comes after the clearing, so the restarted queue finds nothing left from the old profile.
    Initialize(*model);
}

} // namespace VT
