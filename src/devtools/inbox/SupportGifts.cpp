/*
 * Turns a list of gifts into JSON text and posts it through the given inbox service as a support
 * gift message for one recipient, handing back the service's operation.
 */
#include "devtools/inbox/SupportGifts.h"

#include "data/messages/ClientChatMessagePayload.h"
#include "menu/services/InboxService.h"

#include <nlohmann/json.hpp>

namespace VT::DevTools {

std::shared_ptr<AsyncOperation<bool>> SupportGifts::Post(Transport::InboxService& inbox,
                                                         const std::vector<DataContainers::GiftData>& gifts,
                                                         const std::string& recipient,
                                                         std::function<void(bool)> callback) {
    // Starting from an explicit array makes an empty gift list serialize as [] rather than null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& gift : gifts) {
        list.push_back({{"id", gift.GetId()}, {"count", gift.GetCount()}});
    }
    return inbox.PostMessage(DataContainers::Transport::SupportGiftMessagePayload(list.dump(), {recipient}),
                             std::move(callback));
}

} // namespace VT::DevTools
