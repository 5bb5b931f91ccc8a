#pragma once

// The model of the unlinking the backend orders for a social identity: it leaves a pending profile command
// "unbind_sync_" + the sync id's kind; the player confirms by typing a fixed code.

#include "data/backend/AsyncOperation.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace VT::MainMenuClasses::Model {

class IProfileUnbindSyncIdModel {
public:
    virtual ~IProfileUnbindSyncIdModel() = default;
    // Whether the typed text confirms the unlinking.
    virtual bool SetUserConfirmationString(const std::string& userConfirmationString) = 0;
    // True when the profile holds the pending unlink command.
    virtual std::shared_ptr<AsyncOperation<bool>> CheckUnbindCommand() = 0;
    virtual std::shared_ptr<AsyncOperation<bool>> RemoveUnbindCommand() = 0;
    // Removes the sync id from the profile.
    virtual std::shared_ptr<AsyncOperation<bool>> Unbind() = 0;
};

class ProfileUnbindSocialIdModel final : public IProfileUnbindSyncIdModel {
public:
    using UnlinkActionDelegate = std::function<void()>;

    static constexpr std::string_view UNLINK_CONFIRMATION_STRING = "20517";
    static constexpr std::string_view CommandPrefix = "unbind_sync_";

    // The action runs after every unlink answer, failed ones too, so this device signs out either way.
    ProfileUnbindSocialIdModel(std::string syncIdKey, UnlinkActionDelegate unlinkAction);

    // The code in any letter case; nothing else, an empty text included.
    bool SetUserConfirmationString(const std::string& userConfirmationString) override;
    std::shared_ptr<AsyncOperation<bool>> CheckUnbindCommand() override;
    std::shared_ptr<AsyncOperation<bool>> RemoveUnbindCommand() override;
    std::shared_ptr<AsyncOperation<bool>> Unbind() override;

    std::string CommandName() const { return std::string(CommandPrefix) + _syncIdKey; }

private:
    std::string _syncIdKey;
    UnlinkActionDelegate _unlinkAction;
};

} // namespace VT::MainMenuClasses::Model
