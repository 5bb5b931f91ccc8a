#pragma once

#include "backend/client/AService.h"
#include "data/backend/AsyncOperation.h"
#include "data/messages/GiftData.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VT::Transport {
class InboxService;
}

namespace VT::DevTools {

// Support gifts from the game's team: only developer tools post them, never a player's screen, so the
// player's inbox service offers no way to.
class SupportGifts {
public:
    // POST of a support gift (the gift list as the attachment's content) to the recipient's inbox.
    static std::shared_ptr<AsyncOperation<bool>> Post(Transport::InboxService& inbox,
                                                      const std::vector<DataContainers::GiftData>& gifts,
                                                      const std::string& recipient, std::function<void(bool)> callback);
};

} // namespace VT::DevTools
