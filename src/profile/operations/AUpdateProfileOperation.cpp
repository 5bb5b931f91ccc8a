/*
 * Carries an operation from Execute to the installed queue and brings its outcome back. Execute
 * binds the operation to two callbacks and hands all three over as an entry, which waits in a
 * static list while no queue is installed. When the queue reports the outcome, the operation hears
 * it first and the returned result completes second. ExecuteOther goes around the queue and runs
 * another operation directly on the caller's record.
 */
#include "profile/operations/AUpdateProfileOperation.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "data/profile/ProfileData.h"
#include "engine/reflect/TypeBuilder.h"

#include <typeinfo>
#include <utility>

namespace VT::Requests {

VT_DESCRIBE(AUpdateProfileOperation) {}

IProfileOperationQueue* ProfileOperationQueue::_queue =
    ResetUtility::Register<ProfileOperationQueue, IProfileOperationQueue*>(
        "_queue", [] { return static_cast<IProfileOperationQueue*>(nullptr); });
std::vector<ProfileOperationQueue::Entry> ProfileOperationQueue::_waiting =
    ResetUtility::Register<ProfileOperationQueue, std::vector<ProfileOperationQueue::Entry>>("_waiting");

VT_DESCRIBE(ProfileOperationQueue) {
    VT_FIELD(_queue).Private();
    VT_FIELD(_waiting).Private();
}

void ProfileOperationQueue::Install(IProfileOperationQueue& queue) {
    _queue = &queue;
    // The list is emptied before the loop, and _queue is set before that. If the queue runs an
    // operation at once and that one executes another, the new one goes straight to the queue and
    // the vector being walked stays untouched.
    std::vector<Entry> waiting = std::exchange(_waiting, {});
    for (Entry& entry : waiting) {
        queue.QueueForProcessing(std::move(entry.Operation), std::move(entry.ProfileUpdated),
                                 std::move(entry.Persisted));
    }
}

void ProfileOperationQueue::Uninstall(IProfileOperationQueue& queue) {
    // If a new queue was installed before the old one left, the old one must not remove its
    // successor.
    if (_queue == &queue) {
        _queue = nullptr;
    }
}

void ProfileOperationQueue::QueueForProcessing(Entry entry) {
    if (_queue) {
        _queue->QueueForProcessing(std::move(entry.Operation), std::move(entry.ProfileUpdated),
                                   std::move(entry.Persisted));
    } else {
        _waiting.push_back(std::move(entry));
    }
}

void AUpdateProfileOperation::OnOperationComplete(bool /*success*/) {}

void AUpdateProfileOperation::OnOperationPersisted() {}

std::shared_ptr<AsyncOperation<bool>> AUpdateProfileOperation::Execute() {
    auto result = std::make_shared<AsyncOperation<bool>>();
    // Gives null for an object that no shared pointer owns, where shared_from_this would throw.
    std::shared_ptr<AUpdateProfileOperation> self = weak_from_this().lock();
    if (!self) {
        KLogger::LogErrorFormat("AUpdateProfileOperation - {0} was executed without being owned by a shared pointer",
                                FullClassName());
        result->CompleteWithData(false);
        return result;
    }
    // Every handler of the result runs after the operation's own completion action.
    auto profileUpdated = [self, result](bool success) {
        self->OnOperationComplete(success);
        result->CompleteWithData(success);
    };
    auto persisted = [self] { self->OnOperationPersisted(); };
    ProfileOperationQueue::QueueForProcessing({self, std::move(profileUpdated), std::move(persisted)});
    return result;
}

Engine::Task<> AUpdateProfileOperation::ExecuteOther(std::shared_ptr<AUpdateProfileOperation> other,
                                                     DataContainers::ProfileData& data,
                                                     std::function<void(bool success)> callback) {
    // The flag is shared with the callback, so a callback that is kept and invoked after this
    // coroutine has ended still writes to live memory.
    auto completed = std::make_shared<bool>(false);
    std::optional<Engine::Task<>> sequence = other->UpdateProfile(data, [completed] { *completed = true; });
    // Without a sequence the operation has finished inside UpdateProfile, and the flag already
    // tells the outcome.
    if (sequence) {
        co_await std::move(*sequence);
    }
    const bool success = *completed;
    if (!success) {
        KLogger::LogErrorFormat(
            "AUpdateProfileOperation - Internal ExecuteOther exited early -->  {0} -- called from {1}.",
            other->FullClassName(), ClassName());
    }
    other->OnOperationComplete(success);
    if (callback) {
        callback(success);
    }
}

std::string AUpdateProfileOperation::FullClassName() const {
    // typeid on the object itself yields its most derived class, so this base method names the
    // concrete operation.
    std::string name = Engine::TypeRegistry::NameOf(typeid(*this));
    // Each "::" shrinks to one character, so the search goes on right behind it:
    // VT::Requests::SaveProfile becomes VT.Requests.SaveProfile.
    for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1)) {
        name.replace(at, 2, ".");
    }
    return name;
}

std::string AUpdateProfileOperation::ClassName() const {
    const std::string full = FullClassName();
    const std::size_t dot = full.rfind('.');
    // A class outside any namespace has no dot, and its name is returned whole.
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

} // namespace VT::Requests
