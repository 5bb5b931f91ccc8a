#pragma once

#include "data/backend/AsyncOperation.h"
#include "engine/json/Json.h"
#include "engine/reflect/Reflect.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VT::Requests {

// The backend's pending profile commands, name and value, in the backend's order.
using ProfileCommandList = std::vector<std::pair<std::string, Engine::JsonValue>>;

// Where the profile's pending commands come from: the profile service's command request (GET
// "/profile/v1/command"). The profile service installs itself here; it owns the request.
class IProfileCommandSource {
public:
    virtual ~IProfileCommandSource() = default;
    // Calls back with (success, the commands; none on failure) and returns a result a task can wait on.
    virtual std::shared_ptr<AsyncOperation<bool>>
    DescribeCommands(std::function<void(bool success, std::optional<ProfileCommandList> commands)> callback) = 0;
};

// The installed command source. Soft-reset state (none after a reset).
class ProfileCommands {
    VT_REFLECTABLE(ProfileCommands);

public:
    static void Install(IProfileCommandSource* source) { _source = source; }
    static IProfileCommandSource* Source() { return _source; }

private:
    static IProfileCommandSource* _source;
};

} // namespace VT::Requests
