#pragma once

#include "backend/client/BackendServices.h"
#include "core/util/DateTime.h"
#include "data/messages/ChatTypeHelper.h"
#include "data/messages/ClientChatMessagePayload.h"
#include "data/messages/GiftData.h"
#include "data/messages/MessageData.h"
#include "engine/reflect/HandlerList.h"
#include "profile/bans/BanModels.h"
#include "profile/bans/ProfileBanService.h"
#include "profile/services/TrophyRoadSeams.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT::Models {

// One inbox message as the menu reads it.
class MessageModel {
public:
    virtual ~MessageModel() = default;

    std::string Id;
    std::string SenderId;
    std::string Text;
    DataContainers::InboxMessageType MessageType = DataContainers::InboxMessageType::Inbox;
    DateTime PostedAt;
    bool _isRead = false;

    // Help notices never count as unread.
    bool IsRead() const { return _isRead || MessageType == DataContainers::InboxMessageType::Help; }
    virtual void UpdateFrom(const DataContainers::IMessageData& data);
};

class InboxMessageModel : public MessageModel {
public:
    using MessageModel::UpdateFrom;
    std::string Header;
    void UpdateFrom(const DataContainers::IInboxMessageData& data);
};

class GiftModel {
public:
    virtual ~GiftModel() = default;
    std::string Id;
    std::int32_t Count = 0;
    virtual void UpdateFrom(const DataContainers::IGiftData& data);
};

class GiftMessageModel : public MessageModel {
public:
    using MessageModel::UpdateFrom;
    std::vector<GiftModel> Gifts;
    DataContainers::Localisations Localisations;
    void UpdateFrom(const DataContainers::IGiftMessageData& data);
};

class HelpMessageModel : public MessageModel {
public:
    using MessageModel::UpdateFrom;
    std::int32_t Grant = 0;
    std::string HelpType;
    void UpdateFrom(const DataContainers::IHelpMessageData& data);
};

class RescaleMessageModel : public MessageModel {
public:
    using MessageModel::UpdateFrom;
    RescaleMessageModel() = default;
    // Messages developer tools build locally; only the given fields are set.
    explicit RescaleMessageModel(std::int32_t rating) : RealRating(rating) {}
    RescaleMessageModel(std::int32_t rating, std::int32_t rescaled) : RealRating(rating), RescaledRating(rescaled) {}
    RescaleMessageModel(std::int32_t rating, std::int32_t rescaled, std::int32_t eventId, std::int32_t rank)
        : EventId(eventId), RealRating(rating), RescaledRating(rescaled), Rank(rank) {}

    std::int32_t EventId = 0;
    std::int32_t RealRating = 0;
    std::int32_t RescaledRating = 0;
    std::int32_t Rank = 0;
    void UpdateFrom(const DataContainers::IRescaleMessageData& data);
};

} // namespace VT::Models

namespace VT::DevTools {
class SupportGifts;
}

namespace VT::Transport {

// The player's mailbox on the backend's chat service: posting, listing, reading and deleting messages, and
// the untyped push frames that carry a message turned into typed events. It is also the ban notices' inbox
// (the ban service finds it in the registry) and, through InstallInboxSeams, the trophy road's rescale inbox.
// Made by the registry in the inbox slot once the client installs it (InstallMenuServices).
class InboxService : public VT::InboxService, public IBanInbox {
public:
    static constexpr const char* POST_MESSAGE = "/chat/v1/inbox/message/";
    static constexpr const char* GET_MESSAGES = "/chat/v1/inbox/messages/";
    static constexpr const char* DELETE_MESSAGE = "/chat/v1/inbox/message/{0}";
    static constexpr const char* DELETE_MESSAGES = "/chat/v1/inbox/messages/";
    static constexpr const char* READ_MESSAGE = "/chat/v1/inbox/message/{0}/read";

    template <class M> using MessageList = std::vector<std::shared_ptr<M>>;
    template <class M> using MessagesReceived = std::function<void(bool success, const MessageList<M>& messages)>;
    using MessagePostDelegate = std::function<void(bool success)>;
    using MessageReadDelegate = std::function<void(bool success, const std::string& messageId)>;
    using MessageOperationDelegate = std::function<void(bool success)>;

    InboxService();
    ~InboxService() override;

    Engine::Event<void(const Models::GiftMessageModel&)> OnDynamicSupportGiftReceived;
    Engine::Event<void(const Models::MessageModel&)> OnDynamicFriendGiftReceived;
    Engine::Event<void(const Models::HelpMessageModel&)> OnDynamicHelpMessageReceived;
    Engine::Event<void(const Models::RescaleMessageModel&)> OnDynamicRescaleMessageReceived;
    Engine::Event<void(const Models::InboxMessageModel&)> OnDynamicInboxMessageReceived;
    Engine::Event<void(std::shared_ptr<BanNotificationMessageModel>)> OnDynamicBanMessageReceived;

    std::shared_ptr<AsyncOperation<bool>> PostInboxMessage(const std::string& header, const std::string& text,
                                                           std::vector<std::string> recipients,
                                                           MessagePostDelegate callback);
    std::shared_ptr<AsyncOperation<bool>> PostQuickGift(const std::string& recipient, DateTime expiration,
                                                        MessagePostDelegate callback);
    std::shared_ptr<AsyncOperation<bool>> PostQuickGifts(std::vector<std::string> recipients, DateTime expiration,
                                                         MessagePostDelegate callback);

    std::shared_ptr<AsyncOperation<MessageList<Models::InboxMessageModel>>>
    GetInboxMessages(MessagesReceived<Models::InboxMessageModel> callback);
    std::shared_ptr<AsyncOperation<MessageList<Models::GiftMessageModel>>>
    GetSupportGifts(MessagesReceived<Models::GiftMessageModel> callback);
    // Quick gifts are read as plain messages: they carry no gift list.
    std::shared_ptr<AsyncOperation<MessageList<Models::GiftMessageModel>>>
    GetQuickGifts(MessagesReceived<Models::GiftMessageModel> callback);
    std::shared_ptr<AsyncOperation<MessageList<Models::HelpMessageModel>>>
    GetHelpMessages(MessagesReceived<Models::HelpMessageModel> callback);
    std::shared_ptr<AsyncOperation<MessageList<Models::RescaleMessageModel>>>
    GetRatingRescales(MessagesReceived<Models::RescaleMessageModel> callback);
    // The ban notices (also the ban service's inbox read).
    void GetBanNotifications(std::function<void(bool success, Notifications notifications)> callback) override;

    std::shared_ptr<AsyncOperation<bool>> ReadMessage(const std::string& messageId, MessageReadDelegate callback);
    // Claiming a gift marks its message read.
    std::shared_ptr<AsyncOperation<bool>> ClaimGift(const std::string& messageId, MessageReadDelegate callback);
    std::shared_ptr<AsyncOperation<bool>> DeleteMessage(const std::string& messageId,
                                                        MessageOperationDelegate callback);
    void DeleteMessage(const std::string& messageId) override { DeleteMessage(messageId, nullptr); }
    // One query key "id" per message, in order.
    std::shared_ptr<AsyncOperation<bool>> DeleteMessages(const std::vector<std::string>& messageIds,
                                                         MessageOperationDelegate callback);

    void SimulateRescaleMessage(const Models::RescaleMessageModel& model);

    Engine::Event<void(std::shared_ptr<BanNotificationMessageModel>)>& OnBanNotificationReceived() override {
        return OnDynamicBanMessageReceived;
    }
    // The rescale pushes in the trophy road's terms.
    Engine::Event<void(const Services::RescaleMessageModel&)>& RescalesForTrophyRoad() { return _trophyRoadRescales; }

    // Whether a push frame is an inbox message: the text after its first double quote starts with the
    // message's envelope name.
    static bool CanParseMessage(std::string_view frame);
    void OnDynamicMessageReceived(const std::string& frame);

private:
    // Support gifts go out only through developer tools.
    friend class DevTools::SupportGifts;

    // POST of the payload; with an expiration, "X-Expires" carries it in whole seconds times 1000.
    std::shared_ptr<AsyncOperation<bool>> PostMessage(const DataContainers::Transport::MessagePayload& payload,
                                                      MessagePostDelegate callback,
                                                      std::optional<DateTime> expiration = std::nullopt);
    template <class M>
    std::shared_ptr<AsyncOperation<MessageList<M>>> GetMessages(DataContainers::InboxMessageType type,
                                                                MessagesReceived<M> callback);

    Engine::Event<void(const Services::RescaleMessageModel&)> _trophyRoadRescales;
};

// Makes the trophy road follow the registry's inbox for rescale messages.
void InstallInboxSeams();

} // namespace VT::Transport
