#pragma once

#include "data/messages/ChatData.h"
#include "engine/json/Json.h"

#include <memory>
#include <string_view>

namespace VT {

// Makes the chat record of one chat item. The item names its kind: ".ServerMessage$GroupMessage" holds a
// message, whose attachment's "type" word picks the message record; ".ServerMessage$GroupNotification"
// holds a notification, whose payload's "event" word (with "body" as the payload tree), or else its
// "type" word (with the payload itself as the tree), picks the notification record. An item of any other
// kind, or one that cannot be read, is logged and gives null; the other items of a list are not affected.
class ChatFactory {
public:
    static std::shared_ptr<DataContainers::ChatData> CreateData(std::string_view text);
    static std::shared_ptr<DataContainers::ChatData> CreateData(const Engine::JsonValue& item);
};

} // namespace VT
