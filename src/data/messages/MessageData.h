#pragma once

// The messages of the player's inbox: plain messages, support and quick gifts, card-help results, ban
// notices and rating rescales. The inbox message factory picks the record for a message, which fills itself
// from the message's tree; its attachment is first flattened into a map of texts that the record reads.

#include "data/messages/ChatTypeHelper.h"
#include "data/messages/GiftData.h"
#include "data/profile/RecordView.h"
#include "engine/json/Json.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT::DataContainers {

class IMessageData {
public:
    virtual ~IMessageData() = default;
    virtual const std::string& GetId() const = 0;
    virtual const std::string& GetSenderId() const = 0;
    virtual const std::string& GetText() const = 0;
    virtual bool GetIsRead() const = 0;
    // Unix milliseconds; 0 when the message has no date.
    virtual std::int64_t GetPostedAt() const = 0;
    virtual InboxMessageType GetType() const = 0;
};

class IInboxMessageData : public virtual IMessageData {
public:
    virtual const std::string& GetHeader() const = 0;
};

using Localisations = std::map<std::string, std::map<std::string, std::string>>;

class IGiftMessageData : public virtual IMessageData {
public:
    virtual ViewList<IGiftData> GetGifts() const = 0;
    // Language to text identifier to text; none when the message carries no localizations.
    virtual const std::optional<DataContainers::Localisations>& GetLocalisations() const = 0;
};

class IHelpMessageData : public virtual IMessageData {
public:
    virtual std::int32_t GetGrant() const = 0;
    virtual const std::string& GetHelpType() const = 0;
};

class IBanNotificationMessageData : public virtual IMessageData {
public:
    virtual const std::string& GetNotificationId() const = 0;
    // None when the attachment lacks them.
    virtual const std::optional<std::string>& GetReportedPlayerId() const = 0;
    virtual const std::optional<std::string>& GetReportedRuleClause() const = 0;
    // Unix milliseconds; none for a ban without end (the message model also takes -1 so).
    virtual std::optional<std::int64_t> GetExpires() const = 0;
};

class IRescaleMessageData : public virtual IMessageData {
public:
    virtual std::int32_t GetEventId() const = 0;
    virtual std::int32_t GetRealRating() const = 0;
    virtual std::int32_t GetRescaledRating() const = 0;
    virtual std::int32_t GetRank() const = 0;
};

// A message of the quick-gift kind as it is, and the base of the others.
class MessageData : public virtual IMessageData {
public:
    using Attachment = std::map<std::string, std::string>;

    MessageData() = default;

    // Fills the record from the message's tree: "id", "senderId", "text", "read" (a boolean), "date"
    // (optional) and the "attachment" object, which the kind then reads. A required value that is missing
    // or malformed fails; the record is then to be dropped.
    Engine::JsonStatus Populate(const Engine::JsonNode& message, InboxMessageType type);

    // The attachment's text for the name; empty when absent.
    static std::string GetValueOrEmpty(const Attachment& attachment, std::string_view name);

    const std::string& GetId() const override { return _id; }
    const std::string& GetSenderId() const override { return _senderId; }
    const std::string& GetText() const override { return _text; }
    bool GetIsRead() const override { return _isRead; }
    std::int64_t GetPostedAt() const override { return _postedAt; }
    InboxMessageType GetType() const override { return _type; }

protected:
    virtual Engine::JsonStatus PopulateData(const Attachment& attachment);

    std::string _text;

private:
    std::string _id;
    std::string _senderId;
    bool _isRead = false;
    std::int64_t _postedAt = 0;
    InboxMessageType _type = InboxMessageType::Inbox;
};

class InboxMessageData final : public MessageData, public IInboxMessageData {
public:
    const std::string& GetHeader() const override { return _header; }

private:
    // "header"; an inbox message's text is its "content".
    Engine::JsonStatus PopulateData(const Attachment& attachment) override;
    std::string _header;
};

class GiftMessageData final : public MessageData, public IGiftMessageData {
public:
    ViewList<IGiftData> GetGifts() const override { return _gifts; }
    const std::optional<DataContainers::Localisations>& GetLocalisations() const override { return _localisations; }

private:
    // "items" (a JSON list of gifts), "localizations" (optional).
    Engine::JsonStatus PopulateData(const Attachment& attachment) override;
    std::vector<GiftData> _gifts;
    std::optional<DataContainers::Localisations> _localisations;
};

class HelpMessageData final : public MessageData, public IHelpMessageData {
public:
    std::int32_t GetGrant() const override { return _grant; }
    const std::string& GetHelpType() const override { return _helpType; }

private:
    // "grant" (a decimal number), "helpType".
    Engine::JsonStatus PopulateData(const Attachment& attachment) override;
    std::int32_t _grant = 0;
    std::string _helpType;
};

class BanNotificationMessageData final : public MessageData, public IBanNotificationMessageData {
public:
    const std::string& GetNotificationId() const override { return _notificationId; }
    const std::optional<std::string>& GetReportedPlayerId() const override { return _reportedPlayerId; }
    const std::optional<std::string>& GetReportedRuleClause() const override { return _reportedRuleClause; }
    std::optional<std::int64_t> GetExpires() const override { return _expires; }

private:
    // "code"; "userId", "ruleClause" and "expires" optional ("expires" empty or "null" is none).
    Engine::JsonStatus PopulateData(const Attachment& attachment) override;
    std::string _notificationId;
    std::optional<std::string> _reportedPlayerId;
    std::optional<std::string> _reportedRuleClause;
    std::optional<std::int64_t> _expires;
};

class RescaleMessageData final : public MessageData, public IRescaleMessageData {
public:
    std::int32_t GetEventId() const override { return _eventId; }
    std::int32_t GetRealRating() const override { return _realRating; }
    std::int32_t GetRescaledRating() const override { return _rescaledRating; }
    std::int32_t GetRank() const override { return _rank; }

private:
    // "eventId", "realRating", "rescaledRating", "rank" (decimal numbers).
    Engine::JsonStatus PopulateData(const Attachment& attachment) override;
    std::int32_t _eventId = 0;
    std::int32_t _realRating = 0;
    std::int32_t _rescaledRating = 0;
    std::int32_t _rank = 0;
};

} // namespace VT::DataContainers
