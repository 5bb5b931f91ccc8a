#pragma once

#include "backend/client/ServiceRef.h"
#include "core/lifetime/MonoSingleton.h"
#include "core/util/DateTime.h"
#include "data/profile/ProfileData.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/service/ProfileService.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {

class ProfileModel;

// The one place through which every profile change is applied and saved. Executed operations are queued
// here and applied one at a time, each to a fresh copy of the current profile; each success updates the
// profile model and joins the pending save. At most one save is on the wire; it goes out when the queue is
// empty, stamped with CommitId, and is sent again (paced, never dropped) until the backend accepts it. The
// backend's recovery answers ("CHOICE", "FORCE") are handled here; the forced-update handling hangs on the
// events. Main thread only.
class PersistenceManager : public MonoSingleton<PersistenceManager>, public Requests::IProfileOperationQueue {
public:
    using Response = ProfileService::UpdateProgressResponse;
    // The re-save of the last valid state that OnForceUpdateReceived hands out.
    using ResaveAction = std::function<void()>;

    // Pacing of the repeated sends of a save the backend did not accept: the first after this many seconds,
    // each further one after twice the previous delay, at most MaxResendDelay; reset by an accepted save.
    static constexpr double FirstResendDelay = 0.5;
    static constexpr double MaxResendDelay = 30;

    // The commit number the next save is stamped with.
    std::int32_t CommitId = 0;
    Engine::Event<void()> OnPersistenceFailed;
    Engine::Event<void(ResaveAction resave)> OnForceUpdateReceived;
    Engine::Event<void()> OnBeforeForceUpdateReceived;
    // Whether the application is in its main menu; the stage machine lives above the profile layer and
    // sets this. Unset: never.
    std::function<bool()> IsInMainMenu;

    // From AUpdateProfileOperation::Execute.
    void QueueForProcessing(std::shared_ptr<Requests::AUpdateProfileOperation> operation,
                            Requests::ProfileUpdatedCallback profileUpdated,
                            Requests::PersistedCallback persisted) override;
    // (Re)starts from the model: the last valid state and CommitId are taken from it, the queue task restarts.
    // Queued operations and saves stay.
    void Initialize(const ProfileModel& model);
    // Looks for a forced update the backend announced through its pending commands.
    void VeryForceUpdate();
    // The answer to the save in transit; ignored when none is.
    void OnRequestComplete(Response response, std::int32_t commitId);
    // A successful progress reset drops the saves and the queued operations and starts from the new profile.
    void OnProfileReset(bool success, std::shared_ptr<ProfileModel> model, DateTime createdAt);

    std::size_t QueuedCount() const { return _queuedOperations.size(); }
    bool HasPendingSave() const { return _pendingROD != nullptr; }
    bool HasSaveInTransit() const { return _inTransitROD != nullptr; }
    const DataContainers::ProfileData& LastValidState() const { return _lastValidState; }
    // The delay before the next repeated send.
    double ResendDelay() const { return _resendDelay; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct QueuedOperation {
        std::shared_ptr<Requests::AUpdateProfileOperation> Operation;
        Requests::ProfileUpdatedCallback ProfileUpdateCallback;
        Requests::PersistedCallback RequestSuccessCallback;
    };
    // One save.
    struct RequestOperationData {
        std::shared_ptr<DataContainers::ProfileData> Data;
        // None: the whole record.
        std::optional<std::vector<std::string>> Fields = std::vector<std::string>{};
        std::optional<std::vector<std::string>> SenderTypes;
        std::vector<Requests::PersistedCallback> RequestSuccessCallbacks;
        // The re-save of the last valid state carries its own commit number.
        bool StampCommitId = true;

        void Accumulate(const QueuedOperation& operation, std::shared_ptr<DataContainers::ProfileData> workingCopy);
        // Takes an earlier save's members, labels and callbacks in front of its own.
        void Absorb(RequestOperationData& earlier);
    };

    Engine::Task<> StartUp();
    Engine::Task<> HandleQueue();
    Engine::Task<> ResendLater(std::uint64_t send, double delay);
    void SaveProgression(RequestOperationData& save);
    void Resend();
    ResaveAction MakeResaveAction();
    void Resave();
    // Moves the save in transit into the pending save (made from the current profile when there is none).
    void FoldInTransitIntoPending();
    std::shared_ptr<ProfileModel> CurrentModel() const;

    DataContainers::ProfileData _lastValidState;
    std::unique_ptr<RequestOperationData> _pendingROD;
    std::unique_ptr<RequestOperationData> _inTransitROD;
    std::deque<QueuedOperation> _queuedOperations;
    ServiceRef<ProfileService> _profileService;
    Engine::TaskHandle _handleQueueRoutine;
    Engine::TaskHandle _startRoutine;
    // Every send is numbered: only the answer to the latest send of the save in transit counts.
    std::uint64_t _sendNumber = 0;
    double _resendDelay = FirstResendDelay;
    // Set while a forced update handed out a re-save that has neither run nor been dropped.
    std::shared_ptr<bool> _awaitingResave;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace VT
