/*
 * Takes demanded profile members from the backend's copy into the local record, as one coroutine
 * that waits in turn for the commands, the copy and the deletion of the commands. onComplete is
 * called at the very end; each earlier exit leaves it uncalled. What such an exit means is kept in
 * _hasUnhandlableFields, which OnOperationComplete turns into the event's argument.
 */
#include "profile/recovery/ForceUpdateHandleRequest.h"

#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "data/profile/ProfileData.h"
#include "engine/json/Json.h"
#include "engine/tasks/WaitUntil.h"
#include "profile/model/ProfileModel.h"
#include "profile/service/ProfileService.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

namespace VT::Requests {

std::optional<Engine::Task<>> ForceUpdateHandleRequest::UpdateProfile(DataContainers::ProfileData& rod,
                                                                      UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

void ForceUpdateHandleRequest::OnOperationComplete(bool /*success*/) {
    // The success argument can't be used here: a run without a demand also ends without
    // onComplete, yet has to be reported as fine.
    OnRequestComplete.Invoke(!_hasUnhandlableFields);
}

Engine::Task<> ForceUpdateHandleRequest::Run(DataContainers::ProfileData& rod, UpdateComplete onComplete) {
    ServiceRef<ProfileService> service = ServiceManager::GetService<ProfileService>();
    if (!service) {
        co_return;
    }
    // Answers land in shared state: a sequence stopped meanwhile leaves nothing behind to write into.
    struct Commands {
        bool Success = false;
        std::optional<ProfileCommandList> List;
    };
    auto commands = std::make_shared<Commands>();
    auto described = service->DescribeCommands([commands](bool success, std::optional<ProfileCommandList> list) {
        commands->Success = success;
        commands->List = std::move(list);
    });
    co_await *described;
    _requestSucceeded = commands->Success;

    bool forced = false;
    const Engine::JsonValue* fieldsValue = nullptr;
    if (_requestSucceeded && commands->List) {
        for (const auto& [name, value] : *commands->List) {
            // The two commands may come in either order, so the whole list is read before anything
            // is decided. A field list without "forceUpdate" has no effect.
            forced = forced || name == "forceUpdate";
            if (name == "forceUpdateFields") {
                fieldsValue = &value;
            }
        }
    }
    std::vector<std::string> names;
    if (forced && fieldsValue) {
        const Engine::JsonNode& list = fieldsValue->Node();
        if (!list.is_array()) {
            KLogger::LogErrorFormat("[ForceUpdateHandleRequest] forceUpdateFields is {0}, not a list of names",
                                    list.dump());
            _hasUnhandlableFields = true;
        } else {
            const std::vector<std::string> handled = FieldsWhichWeCanHandle();
            for (const Engine::JsonNode& entry : list) {
                // One bad entry rejects the whole demand: ["RealRating", "Other"] copies nothing
                // and deletes nothing. The type is tested first because get<std::string>() throws
                // on a node that is not a string.
                if (!entry.is_string() ||
                    std::find(handled.begin(), handled.end(), entry.get<std::string>()) == handled.end()) {
                    _hasUnhandlableFields = true;
                    break;
                }
                names.push_back(entry.get<std::string>());
            }
        }
    }
    if (!forced) {
        co_return;
    }
    if (!fieldsValue) {
        _hasUnhandlableFields = true;
        co_return;
    }
    if (_hasUnhandlableFields) {
        co_return;
    }

    struct Fetched {
        bool Done = false;
        std::shared_ptr<ProfileModel> Model;
    };
    auto fetched = std::make_shared<Fetched>();
    // An empty demand list asks for the profile without a field filter; the copy loop then has
    // nothing to do, but the commands are still deleted.
    service->DescribeProgressByUserId(rod.UserId, names.empty() ? std::nullopt : std::optional(names),
                                      [fetched](bool success, std::shared_ptr<ProfileModel> model) {
                                          fetched->Done = true;
                                          fetched->Model = success ? std::move(model) : nullptr;
                                      });
    // Waits for Done and not for Model, since a failed fetch leaves Model null as well.
    Engine::WaitUntil progressCame([fetched] { return fetched->Done; });
    co_await progressCame;
    if (!fetched->Model) {
        KLogger::LogError("[ForceUpdateHandleRequest] the backend's copy of the profile could not be fetched");
        _hasUnhandlableFields = true;
        co_return;
    }
    // Each name that FieldsWhichWeCanHandle returns needs a branch here; without one the member
    // would be accepted but not copied.
    for (const std::string& name : names) {
        if (name == "RealRating") {
            rod.RealRating = fetched->Model->RealRating().Value();
        }
    }

    auto deleted = std::make_shared<bool>(false);
    service->DeleteCommands(std::vector<std::string>{"forceUpdate", "forceUpdateFields"},
                            [deleted](bool) { *deleted = true; });
    // The answer ends the wait whether or not the deletion succeeded.
    Engine::WaitUntil deletionCame([deleted] { return *deleted; });
    co_await deletionCame;
    onComplete();
}

} // namespace VT::Requests
