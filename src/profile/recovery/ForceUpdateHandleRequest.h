#pragma once

#include "engine/reflect/HandlerList.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <optional>
#include <string>
#include <vector>

namespace VT::Requests {

// Takes over the profile members the backend demands ("forceUpdate" with "forceUpdateFields") from the
// backend's copy, deletes the two commands and saves the whole profile. Reports whether every demanded
// member could be taken over: a member the client cannot take over, a demand without a member list (or
// with one that is not a list of names) and a fetch of the backend's copy that fails all report not fine.
// Without a demand (or when the commands cannot be read) it fails quietly and reports fine.
class ForceUpdateHandleRequest : public AUpdateProfileOperation {
public:
    using ForceUpdateHandlerDelegate = Engine::Delegate<void(bool everythingIsFine)>;

    Engine::Event<void(bool everythingIsFine)> OnRequestComplete;

    // The members the client can take over; a new list on every call.
    static std::vector<std::string> FieldsWhichWeCanHandle() { return {"RealRating"}; }

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);

    bool _requestSucceeded = false;
    bool _hasUnhandlableFields = false;
};

} // namespace VT::Requests
