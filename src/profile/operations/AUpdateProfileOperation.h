#pragma once

#include "data/backend/AsyncOperation.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::DataContainers {
class ProfileData;
}

namespace VT::Requests {

class AUpdateProfileOperation;

// The profile-updated callback (the operation's outcome) and the after-save callback an operation is
// queued with.
using ProfileUpdatedCallback = std::function<void(bool success)>;
using PersistedCallback = std::function<void()>;

// Where Execute hands an operation: the persistence queue, which runs operations one at a time on a fresh
// copy of the current profile, applies each successful edit to the profile model and saves the edits.
class IProfileOperationQueue {
public:
    virtual ~IProfileOperationQueue() = default;
    virtual void QueueForProcessing(std::shared_ptr<AUpdateProfileOperation> operation,
                                    ProfileUpdatedCallback profileUpdated, PersistedCallback persisted) = 0;
};

// The base of every change the client makes to the player's profile. An operation never writes the profile
// model: it edits the record the queue hands it, and reports success by invoking onComplete before its
// sequence ends. Construct one with std::make_shared, set its parameters, then Execute it.
class AUpdateProfileOperation : public std::enable_shared_from_this<AUpdateProfileOperation> {
    VT_REFLECTABLE(AUpdateProfileOperation);

public:
    // The only way an operation reports success; further invocations change nothing.
    using UpdateComplete = std::function<void()>;

    virtual ~AUpdateProfileOperation() = default;
    AUpdateProfileOperation(const AUpdateProfileOperation&) = delete;
    AUpdateProfileOperation& operator=(const AUpdateProfileOperation&) = delete;

    // The top-level record members the operation changes (compared ignoring case); none: the whole
    // profile is saved.
    virtual std::optional<std::vector<std::string>> Fields() const { return std::nullopt; }
    // A label that travels with the save into the log lines of a failed save; none adds nothing.
    virtual std::optional<std::string> SenderType() const { return std::nullopt; }
    // Edits the record in place and invokes onComplete once the edit has succeeded: on the spot (no
    // sequence), or during the sequence it returns (waits for requests, timers, nested operations).
    virtual std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod,
                                                        UpdateComplete onComplete) = 0;
    // Runs once for every operation run, with its outcome, after the profile model holds a successful edit.
    virtual void OnOperationComplete(bool success);
    // Runs once the backend has accepted a save that carried this operation's edit.
    virtual void OnOperationPersisted();

    // Queues the operation and returns at once a result that completes with its outcome, after
    // OnOperationComplete. Until a queue is installed, executed operations wait and are handed to it in
    // order. An operation not owned by a std::shared_ptr cannot be queued: logged, the result is false.
    std::shared_ptr<AsyncOperation<bool>> Execute();

    // Runs `other` on this operation's own record as a step of this operation's sequence: its edits stay in
    // the record whatever it reports (nothing is rolled back); its Fields, SenderType and after-save action
    // play no part. Not finishing with success is logged. Then other's OnOperationComplete and the callback
    // get the outcome.
    Engine::Task<> ExecuteOther(std::shared_ptr<AUpdateProfileOperation> other, DataContainers::ProfileData& data,
                                std::function<void(bool success)> callback = nullptr);

    // "VT.Requests.SaveProfile": the operation's namespace and class as the logs and labels spell them.
    std::string FullClassName() const;
    // "SaveProfile".
    std::string ClassName() const;

protected:
    AUpdateProfileOperation() = default;
};

// The queue Execute hands operations to. Operations executed while none is installed wait here and go to
// the queue, in order, when it is installed. Soft-reset state: after a reset neither a queue nor waiting
// operations remain.
class ProfileOperationQueue {
    VT_REFLECTABLE(ProfileOperationQueue);

public:
    struct Entry {
        std::shared_ptr<AUpdateProfileOperation> Operation;
        ProfileUpdatedCallback ProfileUpdated;
        PersistedCallback Persisted;
    };

    // The queue keeps the pointer until Uninstall (its owner's lifetime).
    static void Install(IProfileOperationQueue& queue);
    // Only the installed queue removes itself.
    static void Uninstall(IProfileOperationQueue& queue);
    static IProfileOperationQueue* Installed() { return _queue; }
    static void QueueForProcessing(Entry entry);
    static std::size_t WaitingCount() { return _waiting.size(); }

private:
    static IProfileOperationQueue* _queue;
    static std::vector<Entry> _waiting;
};

} // namespace VT::Requests
