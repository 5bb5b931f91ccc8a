#pragma once

#include "data/messages/MessageData.h"
#include "engine/json/Json.h"

#include <memory>
#include <string_view>

namespace VT {

// Makes the inbox record of one inbox frame: the tree under ".ServerMessage$InboxMessage" is the message,
// and its attachment's "type" word picks the record (an unknown word a plain inbox message). A frame
// without a message, or a message that cannot be read, is logged and gives null; other messages are not
// affected.
class InboxMessageFactory {
public:
    static std::shared_ptr<DataContainers::MessageData> CreateMessageData(const Engine::JsonValue& frame);
    static std::shared_ptr<DataContainers::MessageData> CreateMessageData(std::string_view text);
};

} // namespace VT
