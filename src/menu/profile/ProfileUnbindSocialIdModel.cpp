/*
 * Each request runs as one profile service call whose callback completes a shared bool operation.
 * The caller receives that operation at once and waits on it for the answer; with no service it
 * comes back already completed with false. Checking and removing act on the pending command named
 * by CommandName, while unlinking sends the bare sync id key and then runs the unlink action.
 */
#include "menu/profile/ProfileUnbindSocialIdModel.h"

#include "backend/client/ServiceManager.h"
#include "engine/text/Ascii.h"
#include "profile/service/ProfileService.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace VT::MainMenuClasses::Model {

namespace {

ProfileService* UnbindProfiles() {
    return ServiceManager::Instance() ? ServiceManager::GetService<ProfileService>().Get() : nullptr;
}

std::shared_ptr<AsyncOperation<bool>> Failed(std::shared_ptr<AsyncOperation<bool>> operation) {
    operation->CompleteWithData(false);
    return operation;
}

} // namespace

ProfileUnbindSocialIdModel::ProfileUnbindSocialIdModel(std::string syncIdKey, UnlinkActionDelegate unlinkAction)
    : _syncIdKey(std::move(syncIdKey)), _unlinkAction(std::move(unlinkAction)) {}

bool ProfileUnbindSocialIdModel::SetUserConfirmationString(const std::string& userConfirmationString) {
    return Engine::EqualsIgnoreCase(userConfirmationString, UNLINK_CONFIRMATION_STRING);
}

std::shared_ptr<AsyncOperation<bool>> ProfileUnbindSocialIdModel::CheckUnbindCommand() {
    auto operation = std::make_shared<AsyncOperation<bool>>();
    ProfileService* service = UnbindProfiles();
    if (!service) {
        return Failed(operation);
    }
    // The callback owns a copy of the name and a share of the operation, so it needs neither this
    // object nor the caller's pointer to still exist.
    service->DescribeCommands([operation, name = CommandName()](bool success,
                                                                std::optional<Requests::ProfileCommandList> commands) {
        // A failed request and a missing command both give false; the caller can't tell them
        // apart.
        const bool found = success && commands &&
                           std::ranges::any_of(*commands, [&](const auto& command) { return command.first == name; });
        operation->CompleteWithData(found);
    });
    return operation;
}

std::shared_ptr<AsyncOperation<bool>> ProfileUnbindSocialIdModel::RemoveUnbindCommand() {
    auto operation = std::make_shared<AsyncOperation<bool>>();
    ProfileService* service = UnbindProfiles();
    if (!service) {
        return Failed(operation);
    }
    service->DeleteCommand(CommandName(), [operation](bool success) { operation->CompleteWithData(success); });
    return operation;
}

std::shared_ptr<AsyncOperation<bool>> ProfileUnbindSocialIdModel::Unbind() {
    auto operation = std::make_shared<AsyncOperation<bool>>();
    ProfileService* service = UnbindProfiles();
    // The operation completes before the action runs, so its result is already set by then. The
    // action is copied, so it doesn't depend on this model's lifetime.
    auto answered = [operation, action = _unlinkAction](bool success) {
        operation->CompleteWithData(success);
        if (action) {
            action();
        }
    };
    if (!service) {
        answered(false);
        return operation;
    }
    service->UnlinkSyncIds(_syncIdKey, std::move(answered));
    return operation;
}

} // namespace VT::MainMenuClasses::Model
