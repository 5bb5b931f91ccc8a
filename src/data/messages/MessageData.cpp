/*
 * Turns an inbox message's JSON tree into a typed record in two stages. Populate reads the common
 * fields, flattens the attachment into a map of names to texts and hands it to the PopulateData of
 * the concrete kind, which picks out its own entries with the helpers at the top. Errors travel
 * back as a status, and Populate puts the message id in front of those from the attachment. A
 * failed call can leave some fields already written.
 */
#include "data/messages/MessageData.h"

#include "data/json/JsonSerializationExtension.h"
#include "data/messages/detail/TokenReader.h"

#include <charconv>
#include <system_error>
#include <utility>

namespace VT::DataContainers {

namespace {

// A value of the attachment as text: numbers in decimal, flags "True"/"False", objects and arrays as their
// JSON text, null as the empty text.
std::string TextOf(const Engine::JsonNode& value) {
    switch (value.type()) {
    case Engine::JsonNode::value_t::null:
        return {};
    // Taken without quotes; dump() would add them, and a number sent as "12" could then not be
    // parsed by ParseDecimal.
    case Engine::JsonNode::value_t::string:
        return value.get<std::string>();
    case Engine::JsonNode::value_t::boolean:
        return value.get<bool>() ? "True" : "False";
    // Lists become JSON text here, so GiftMessageData parses "items" the same way whether it came
    // as an array or as a string holding one.
    default:
        return value.dump();
    }
}

template <class N>
Engine::JsonStatus ParseDecimal(const MessageData::Attachment& attachment, std::string_view name, N& out) {
    const auto found = DataContainers::Detail::FindMember(attachment, name);
    if (found == attachment.end()) {
        return Engine::JsonError{"the attachment has no \"" + std::string(name) + "\""};
    }
    const std::string& text = found->second;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), out);
    // The number must take up the whole text: "12a" stops before the "a" and "12.0" before the
    // point, so both fail. 2147483648 fails for a 32-bit N through parsed.ec.
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) {
        return Engine::JsonError{"the attachment's \"" + std::string(name) + "\" is not a number: \"" + text + "\""};
    }
    return {};
}

Engine::JsonStatus Required(const MessageData::Attachment& attachment, std::string_view name, std::string& out) {
    const auto found = DataContainers::Detail::FindMember(attachment, name);
    if (found == attachment.end()) {
        return Engine::JsonError{"the attachment has no \"" + std::string(name) + "\""};
    }
    out = found->second;
    return {};
}

// A member that is present but null gives an empty text, not nullopt, because TextOf has already
// turned the null into one.
std::optional<std::string> Optional(const MessageData::Attachment& attachment, std::string_view name) {
    const auto found = DataContainers::Detail::FindMember(attachment, name);
    if (found == attachment.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace

Engine::JsonStatus MessageData::Populate(const Engine::JsonNode& message, InboxMessageType type) {
    Detail::TokenReader reader(&message, "inbox message");
    _id = reader.String("id");
    _senderId = reader.String("senderId");
    _text = reader.String("text");
    _isRead = reader.Bool("read");
    _postedAt = reader.Has("date") ? reader.Int64("date") : 0;
    // Must be set before PopulateData runs, because InboxMessageData asks GetType() there.
    _type = type;
    const Engine::JsonNode* attachment = reader.Object("attachment");
    // One check covers all the reads above, and it comes before attachment is dereferenced.
    if (!reader.Ok()) {
        return reader.Status();
    }
    Attachment texts;
    for (const auto& [name, value] : attachment->items()) {
        texts[name] = TextOf(value);
    }
    Engine::JsonStatus status = PopulateData(texts);
    if (!status) {
        return Engine::JsonError{"inbox message " + _id + ": " + status.Error()};
    }
    return {};
}

std::string MessageData::GetValueOrEmpty(const Attachment& attachment, std::string_view name) {
    const auto found = DataContainers::Detail::FindMember(attachment, name);
    return found == attachment.end() ? std::string() : found->second;
}

// The base kind takes nothing from the attachment, so any content is accepted.
Engine::JsonStatus MessageData::PopulateData(const Attachment&) {
    return {};
}

Engine::JsonStatus InboxMessageData::PopulateData(const Attachment& attachment) {
    _header = GetValueOrEmpty(attachment, "header");
    // Replaces the "text" that Populate read; for any other type that text stays. A missing
    // "content" leaves the text empty and does not fail.
    if (GetType() == InboxMessageType::Inbox) {
        _text = GetValueOrEmpty(attachment, "content");
    }
    return {};
}

Engine::JsonStatus GiftMessageData::PopulateData(const Attachment& attachment) {
    std::string items;
    if (Engine::JsonStatus status = Required(attachment, "items", items); !status) {
        return status;
    }
    auto gifts = Engine::Json::Deserialize<std::vector<GiftData>>(items, JsonSerializationExtension::ReaderSettings());
    if (!gifts) {
        return Engine::JsonError{"the attachment's \"items\" are not a list of gifts: " + gifts.Error()};
    }
    _gifts = std::move(gifts).Value();
    // Without the entry _localisations stays unset, but an entry that cannot be parsed fails the
    // whole message.
    if (const auto text = Optional(attachment, "localizations")) {
        auto localisations = Engine::Json::Deserialize<DataContainers::Localisations>(
            *text, JsonSerializationExtension::ReaderSettings());
        if (!localisations) {
            return Engine::JsonError{"the attachment's \"localizations\" cannot be read: " + localisations.Error()};
        }
        _localisations = std::move(localisations).Value();
    }
    return {};
}

Engine::JsonStatus HelpMessageData::PopulateData(const Attachment& attachment) {
    if (Engine::JsonStatus status = ParseDecimal(attachment, "grant", _grant); !status) {
        return status;
    }
    return Required(attachment, "helpType", _helpType);
}

Engine::JsonStatus RescaleMessageData::PopulateData(const Attachment& attachment) {
    // The pointers let one loop fill the four members in this order; the first bad entry ends it,
    // with the earlier members already set.
    for (auto [name, value] : {std::pair{"eventId", &_eventId}, std::pair{"realRating", &_realRating},
                               std::pair{"rescaledRating", &_rescaledRating}, std::pair{"rank", &_rank}}) {
        if (Engine::JsonStatus status = ParseDecimal(attachment, name, *value); !status) {
            return status;
        }
    }
    return {};
}

Engine::JsonStatus BanNotificationMessageData::PopulateData(const Attachment& attachment) {
    if (Engine::JsonStatus status = Required(attachment, "code", _notificationId); !status) {
        return status;
    }
    _reportedPlayerId = Optional(attachment, "userId");
    _reportedRuleClause = Optional(attachment, "ruleClause");
    const std::optional<std::string> expires = Optional(attachment, "expires");
    // A JSON null arrives as empty text and the string "null" as itself; both leave _expires
    // unset. Any other text must be a number, or the message fails.
    if (expires && !expires->empty() && *expires != "null") {
        std::int64_t value = 0;
        if (Engine::JsonStatus status = ParseDecimal(attachment, "expires", value); !status) {
            return status;
        }
        _expires = value;
    }
    return {};
}

} // namespace VT::DataContainers
