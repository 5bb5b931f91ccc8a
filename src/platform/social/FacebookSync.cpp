/*
 * Supplies the Facebook-specific steps of profile linking: the vendor token, the wait for the
 * player's own id, and the dialog answers passed on to the model.
 */
#include "platform/social/FacebookSync.h"

#include "data/messages/VendorToken.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "profile/login/SocialNetworks.h"

#include <optional>

namespace VT::Social {

std::string FacebookNetwork::Token(const Facebook& provider) {
    // Without a token the result is an empty string.
    return provider.Token().value_or("");
}

std::shared_ptr<DataContainers::VendorToken> FacebookNetwork::MakeToken(const std::string& token) {
    auto vendor = std::make_shared<DataContainers::FacebookVendorToken>();
    vendor->inputToken = token;
    return vendor;
}

Engine::Task<std::string> FacebookSyncModel::OwnId() {
    Facebook::Instance().GetUserData(std::nullopt, nullptr);
    // The own id may never come (a failed or cancelled request): the wait ends as a failed sign-in.
    const auto timedOut = std::make_shared<bool>(false);
    // The flag is a parameter, not a capture: the coroutine keeps its parameters, while the
    // temporary lambda and its captures are gone before the wait ends.
    StartCoroutine([](std::shared_ptr<bool> flag) -> Engine::Task<> {
        co_await Engine::WaitForSeconds(UserDataTimeoutSeconds);
        *flag = true;
    }(timedOut));
    // Ends at whichever comes first, the id or the timeout; after a timeout the id returned is
    // still empty.
    Engine::WaitUntil ownId([timedOut] { return *timedOut || !Facebook::Instance().OwnUser.Id.empty(); });
    co_await ownId;
    co_return Facebook::Instance().OwnUser.Id;
}

void FacebookSyncView::Cancel(FacebookSyncModel& model, const std::shared_ptr<ProfileModel>& profile, bool) {
    model.CancelSync(profile, true);
}

void FacebookSyncView::Confirm(FacebookSyncModel& model, const std::shared_ptr<ProfileModel>& profile, bool) {
    model.ConfirmSync(profile);
}

} // namespace VT::Social
