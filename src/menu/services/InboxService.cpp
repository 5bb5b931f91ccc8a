/*
 * Fetches, posts, reads and deletes the player's inbox messages over the backend, and announces
 * messages pushed through the web socket. A fetched list and a pushed frame both go through the
 * message factory, and the typed result is copied into a model: lists reach a callback and then
 * the awaitable operation, pushes fire the event of their type. Pushes are heard from construction
 * to destruction, provided the push handler exists when the service is made. Rescale messages are
 * also converted for the trophy road, which reaches the inbox through an adapter that looks up the
 * live service at each call.
 */
#include "menu/services/InboxService.h"

#include "backend/client/HTTPRequest.h"
#include "backend/client/RequestManager.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketHandler.h"
#include "core/util/KLogger.h"
#include "core/util/ParameterizedUrlBuilder.h"
#include "core/util/TimeUtils.h"
#include "data/messages/InboxMessageFactory.h"
#include "engine/json/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <utility>

namespace VT::Models {

using namespace DataContainers;

void MessageModel::UpdateFrom(const IMessageData& data) {
    Id = data.GetId();
    SenderId = data.GetSenderId();
    Text = data.GetText();
    MessageType = data.GetType();
    // The posted time is taken as milliseconds since the Unix epoch and added to the epoch's date:
    // 1500 becomes one and a half seconds after the start of 1970.
    PostedAt = TimeUtils::UnixSecondsToUtc(0).AddMilliseconds(static_cast<double>(data.GetPostedAt()));
    _isRead = data.GetIsRead();
}

void InboxMessageModel::UpdateFrom(const IInboxMessageData& data) {
    Header = data.GetHeader();
    MessageModel::UpdateFrom(data);
}

void GiftModel::UpdateFrom(const IGiftData& data) {
    Id = data.GetId();
    Count = data.GetCount();
}

void GiftMessageModel::UpdateFrom(const IGiftMessageData& data) {
    const auto gifts = data.GetGifts();
    // Resizing first makes a model that is filled again match the new message: surplus gifts go,
    // and the remaining ones are overwritten in place.
    Gifts.resize(gifts.Count());
    for (std::size_t i = 0; i < gifts.Count(); ++i) {
        Gifts[i].UpdateFrom(gifts[i]);
    }
    // A message without localisations resets the field to an empty set, so a reused model does not
    // keep the texts of its previous message.
    Localisations = data.GetLocalisations().value_or(DataContainers::Localisations{});
    MessageModel::UpdateFrom(data);
}

void HelpMessageModel::UpdateFrom(const IHelpMessageData& data) {
    Grant = data.GetGrant();
    HelpType = data.GetHelpType();
    MessageModel::UpdateFrom(data);
}

void RescaleMessageModel::UpdateFrom(const IRescaleMessageData& data) {
    EventId = data.GetEventId();
    RealRating = data.GetRealRating();
    RescaledRating = data.GetRescaledRating();
    Rank = data.GetRank();
    MessageModel::UpdateFrom(data);
}

} // namespace VT::Models

namespace VT::Transport {

using DataContainers::InboxMessageType;
using namespace Models;

namespace {

constexpr std::string_view Envelope = ".ServerMessage$InboxMessage";

// Fills a model of the listed kind from a message of that kind; false when the message is of another.
bool Fill(InboxMessageModel& model, const DataContainers::MessageData& data) {
    const auto* typed = dynamic_cast<const DataContainers::IInboxMessageData*>(&data);
    // The comma expression fills the model and then yields true; the false branch leaves the model
    // untouched. The overloads below use the same form.
    return typed ? (model.UpdateFrom(*typed), true) : false;
}
bool Fill(GiftMessageModel& model, const DataContainers::MessageData& data) {
    // A quick gift is filled with the common message fields alone, and this test has to come
    // before the cast to the full gift interface. The call is qualified because the gift model's
    // own UpdateFrom hides the base one. Gifts and Localisations keep their defaults in a new
    // model.
    if (data.GetType() == InboxMessageType::QuickGift) {
        model.MessageModel::UpdateFrom(data);
        return true;
    }
    const auto* typed = dynamic_cast<const DataContainers::IGiftMessageData*>(&data);
    return typed ? (model.UpdateFrom(*typed), true) : false;
}
bool Fill(HelpMessageModel& model, const DataContainers::MessageData& data) {
    const auto* typed = dynamic_cast<const DataContainers::IHelpMessageData*>(&data);
    return typed ? (model.UpdateFrom(*typed), true) : false;
}
bool Fill(RescaleMessageModel& model, const DataContainers::MessageData& data) {
    const auto* typed = dynamic_cast<const DataContainers::IRescaleMessageData*>(&data);
    return typed ? (model.UpdateFrom(*typed), true) : false;
}
bool Fill(BanNotificationMessageModel& model, const DataContainers::MessageData& data) {
    const auto* typed = dynamic_cast<const DataContainers::IBanNotificationMessageData*>(&data);
    return typed ? (model.UpdateFrom(*typed), true) : false;
}

// Converts the inbox's model to the type the trophy road works with. The numeric event id becomes
// decimal text, 17 turning into "17", and an empty message id is not copied, so the target's Id
// keeps its default.
Services::RescaleMessageModel ForTrophyRoad(const RescaleMessageModel& model) {
    Services::RescaleMessageModel seam;
    if (!model.Id.empty()) {
        seam.Id = model.Id;
    }
    seam.EventId = std::to_string(model.EventId);
    seam.RealRating = model.RealRating;
    seam.RescaledRating = model.RescaledRating;
    seam.Rank = model.Rank;
    return seam;
}

} // namespace

InboxService::InboxService() {
    // The subscription is tried here and nowhere else, so the push handler has to exist before the
    // service is made. Without it, requests still work but no inbox push event is fired by the
    // socket.
    if (WebSocketHandler* handler = WebSocketHandler::Instance()) {
        handler->SubscribeListener("", PushListener(this, &InboxService::OnDynamicMessageReceived));
    } else {
        KLogger::LogError("[InboxService] - there is no push handler: inbox pushes are not heard");
    }
}

InboxService::~InboxService() {
    // The listener holds a raw pointer to this service, so it must be removed before the object is
    // gone. The handler is looked up again, not remembered, because it may no longer exist by
    // then. The same object and method as in the constructor identify the listener.
    if (WebSocketHandler* handler = WebSocketHandler::Instance()) {
        handler->UnsubscribeListener("", PushListener(this, &InboxService::OnDynamicMessageReceived));
    }
}

std::shared_ptr<AsyncOperation<bool>>
InboxService::PostMessage(const DataContainers::Transport::MessagePayload& payload, MessagePostDelegate callback,
                          std::optional<DateTime> expiration) {
    std::shared_ptr<HTTPRequest> request;
    // Without a request manager the request stays null and is still handed to SendForSuccess,
    // which decides how that case is reported. The read and delete calls below follow the same
    // pattern.
    if (_requestManager) {
        request =
            _requestManager->CreateRequest("POST", POST_MESSAGE, RequestData(payload.ToJson()), UserId(), true, false);
        if (expiration) {
            const std::int64_t seconds = TimeUtils::UtcToUnixSeconds(*expiration);
            // The header carries milliseconds, while the conversion gives whole seconds:
            // 1700000000 is sent as 1700000000000, and any fraction of a second is lost. The
            // 64-bit type leaves room for the product.
            request->Http().Headers.push_back({"X-Expires", std::to_string(seconds * 1000)});
        }
    }
    return SendForSuccess(std::move(request), std::move(callback), "InboxService");
}

std::shared_ptr<AsyncOperation<bool>> InboxService::PostInboxMessage(const std::string& header, const std::string& text,
                                                                     std::vector<std::string> recipients,
                                                                     MessagePostDelegate callback) {
    return PostMessage(DataContainers::Transport::InboxMessagePayload(header, text, std::move(recipients)),
                       std::move(callback));
}

std::shared_ptr<AsyncOperation<bool>> InboxService::PostQuickGift(const std::string& recipient, DateTime expiration,
                                                                  MessagePostDelegate callback) {
    // One recipient is sent as a list of one, so single and multiple gifts share the same payload
    // and expiry handling.
    return PostQuickGifts({recipient}, expiration, std::move(callback));
}

std::shared_ptr<AsyncOperation<bool>> InboxService::PostQuickGifts(std::vector<std::string> recipients,
                                                                   DateTime expiration, MessagePostDelegate callback) {
    return PostMessage(DataContainers::Transport::QuickGiftMessagePayload(std::move(recipients)), std::move(callback),
                       expiration);
}

template <class M>
std::shared_ptr<AsyncOperation<InboxService::MessageList<M>>> InboxService::GetMessages(InboxMessageType type,
                                                                                        MessagesReceived<M> callback) {
    // The common path of the typed getters. The type selects both the query word and the messages
    // accepted from the answer, and M is the model each one is copied into, so M needs a matching
    // Fill overload.
    auto op = std::make_shared<AsyncOperation<MessageList<M>>>();
    // Reports a failure to both the callback and the operation, with an empty list. The callback
    // is a parameter and not a capture because it is later moved into the finish callback, which
    // also takes its own copy of this lambda.
    auto fail = [op](const MessagesReceived<M>& done) {
        if (done) {
            done(false, {});
        }
        op->CompleteWithData({});
    };
    if (!_requestManager) {
        fail(callback);
        return op;
    }
    // A type without a word of its own is requested as "inbox".
    const std::string word(DataContainers::InboxMessageTypeHelper::ToString(type).value_or("inbox"));
    const std::string path = ParameterizedUrlBuilder(GET_MESSAGES).AddField("type", word).ToString();
    auto request = _requestManager->CreateRequest("GET", path, {}, UserId(), true, false);
    request->SetFinishCallback([op, type, fail, callback = std::move(callback)](const HTTPRequest& finished) {
        const Engine::HttpResponse* response = finished.Response();
        if (!IsSuccessfulResponse(response)) {
            fail(callback);
            return;
        }
        auto body = Engine::JsonValue::Parse(response->Body);
        if (!body || !body->Node().is_array()) {
            // Without a list nothing can be told apart from an empty inbox: a failure, not an empty list.
            KLogger::LogError("[InboxService] - the message list is not a JSON array");
            fail(callback);
            return;
        }
        MessageList<M> models;
        for (const Engine::JsonNode& element : body->Node()) {
            auto data = InboxMessageFactory::CreateMessageData(Engine::JsonValue(element));
            if (!data) {
                continue; // logged by the factory
            }
            auto model = std::make_shared<M>();
            // The type is compared before filling because Fill alone is not strict enough: the
            // gift overload accepts support gifts and quick gifts alike. A message that does not
            // fit is dropped without failing the list, so five elements with one misfit give four
            // models and success.
            if (data->GetType() != type || !Fill(*model, *data)) {
                KLogger::LogErrorFormat("[InboxService] - message {0} is not of the listed kind: skipped",
                                        data->GetId());
                continue;
            }
            models.push_back(std::move(model));
        }
        if (callback) {
            // The callback must run before the next step, which moves the list into the operation;
            // in the opposite order it could be handed an emptied list.
            callback(true, models);
        }
        op->CompleteWithData(std::move(models));
    });
    return _requestManager->SendRequest(request, op, true, true, true, std::string("InboxService"));
}

std::shared_ptr<AsyncOperation<InboxService::MessageList<InboxMessageModel>>>
InboxService::GetInboxMessages(MessagesReceived<InboxMessageModel> callback) {
    return GetMessages<InboxMessageModel>(InboxMessageType::Inbox, std::move(callback));
}

std::shared_ptr<AsyncOperation<InboxService::MessageList<GiftMessageModel>>>
InboxService::GetSupportGifts(MessagesReceived<GiftMessageModel> callback) {
    return GetMessages<GiftMessageModel>(InboxMessageType::SupportGift, std::move(callback));
}

std::shared_ptr<AsyncOperation<InboxService::MessageList<GiftMessageModel>>>
InboxService::GetQuickGifts(MessagesReceived<GiftMessageModel> callback) {
    return GetMessages<GiftMessageModel>(InboxMessageType::QuickGift, std::move(callback));
}

std::shared_ptr<AsyncOperation<InboxService::MessageList<HelpMessageModel>>>
InboxService::GetHelpMessages(MessagesReceived<HelpMessageModel> callback) {
    return GetMessages<HelpMessageModel>(InboxMessageType::Help, std::move(callback));
}

std::shared_ptr<AsyncOperation<InboxService::MessageList<RescaleMessageModel>>>
InboxService::GetRatingRescales(MessagesReceived<RescaleMessageModel> callback) {
    return GetMessages<RescaleMessageModel>(InboxMessageType::Rescale, std::move(callback));
}

void InboxService::GetBanNotifications(std::function<void(bool success, Notifications notifications)> callback) {
    // The operation returned by GetMessages is dropped, so the callback is the one way to get the
    // result. The wrapper itself is never empty, which is why the test for a missing callback sits
    // inside it.
    GetMessages<BanNotificationMessageModel>(
        InboxMessageType::BanNotification,
        [callback = std::move(callback)](bool success, const MessageList<BanNotificationMessageModel>& messages) {
            if (callback) {
                callback(success, messages);
            }
        });
}

std::shared_ptr<AsyncOperation<bool>> InboxService::ReadMessage(const std::string& messageId,
                                                                MessageReadDelegate callback) {
    std::shared_ptr<HTTPRequest> request;
    if (_requestManager) {
        request = _requestManager->CreateRequest("POST", ParameterizedUrlBuilder::FormatPath(READ_MESSAGE, {messageId}),
                                                 {}, UserId(), true, false);
    }
    // SendForSuccess reports just a success flag. The wrapper adds the message id, so one handler
    // can serve several reads and tell them apart.
    return SendForSuccess(
        std::move(request),
        [messageId, callback = std::move(callback)](bool success) {
            if (callback) {
                callback(success, messageId);
            }
        },
        "InboxService");
}

std::shared_ptr<AsyncOperation<bool>> InboxService::ClaimGift(const std::string& messageId,
                                                              MessageReadDelegate callback) {
    // Claiming sends the same request as reading the message. The gift's items are not granted
    // here.
    return ReadMessage(messageId, std::move(callback));
}

std::shared_ptr<AsyncOperation<bool>> InboxService::DeleteMessage(const std::string& messageId,
                                                                  MessageOperationDelegate callback) {
    std::shared_ptr<HTTPRequest> request;
    if (_requestManager) {
        request = _requestManager->CreateRequest(
            "DELETE", ParameterizedUrlBuilder::FormatPath(DELETE_MESSAGE, {messageId}), {}, UserId(), true, false);
    }
    return SendForSuccess(std::move(request), std::move(callback), "InboxService");
}

std::shared_ptr<AsyncOperation<bool>> InboxService::DeleteMessages(const std::vector<std::string>& messageIds,
                                                                   MessageOperationDelegate callback) {
    std::shared_ptr<HTTPRequest> request;
    if (_requestManager) {
        // One "id" key per message: ids are encoded one by one, so none can add keys of its own.
        ParameterizedUrlBuilder path(DELETE_MESSAGES);
        // The key is repeated instead of joining the ids into one value: "7" and "9" are sent as
        // id=7 and id=9.
        for (const std::string& id : messageIds) {
            path.AddField("id", id);
        }
        request = _requestManager->CreateRequest("DELETE", path.ToString(), {}, UserId(), true, false);
    }
    return SendForSuccess(std::move(request), std::move(callback), "InboxService");
}

void InboxService::SimulateRescaleMessage(const RescaleMessageModel& model) {
    // Real pushes come through here too, so a simulated message reaches the same listeners in the
    // same order: first the inbox's own event with the full model, then the trophy road's. The
    // conversion is skipped while the trophy road has no listener.
    OnDynamicRescaleMessageReceived.Invoke(model);
    if (!_trophyRoadRescales.Empty()) {
        _trophyRoadRescales.Invoke(ForTrophyRoad(model));
    }
}

bool InboxService::CanParseMessage(std::string_view frame) {
    // Looks just behind the first quote of the frame: one that begins
    // [".ServerMessage$InboxMessage passes, while one that mentions the name later does not. The
    // npos test must stay first, since npos + 1 wraps to 0 and the whole frame would then be
    // compared.
    const auto quote = frame.find('"');
    return quote != std::string_view::npos && frame.substr(quote + 1).starts_with(Envelope);
}

void InboxService::OnDynamicMessageReceived(const std::string& frame) {
    // Frames that do not carry the inbox envelope are dropped silently, before any parsing and
    // without an error in the log.
    if (!CanParseMessage(frame)) {
        return;
    }
    auto data = InboxMessageFactory::CreateMessageData(frame);
    if (!data) {
        return; // logged by the factory: a message without its required keys is not delivered
    }
    switch (data->GetType()) {
    case InboxMessageType::SupportGift: {
        GiftMessageModel model;
        Fill(model, *data);
        OnDynamicSupportGiftReceived.Invoke(model);
        break;
    }
    case InboxMessageType::QuickGift: {
        // Quick gifts are announced with the base model, since the common fields are all that is
        // read from them; the sender's id is among these.
        MessageModel model;
        model.UpdateFrom(*data);
        OnDynamicFriendGiftReceived.Invoke(model);
        break;
    }
    case InboxMessageType::Help: {
        HelpMessageModel model;
        Fill(model, *data);
        OnDynamicHelpMessageReceived.Invoke(model);
        break;
    }
    case InboxMessageType::Rescale: {
        RescaleMessageModel model;
        Fill(model, *data);
        // Goes through the shared method so that both rescale events fire; invoking the inbox's
        // own event directly would leave the trophy road uninformed.
        SimulateRescaleMessage(model);
        break;
    }
    case InboxMessageType::BanNotification: {
        // Shared ownership lets a listener keep this model after the call, unlike the local models
        // of the other cases. It is also the form in which the fetched ban list holds its
        // elements.
        auto model = std::make_shared<BanNotificationMessageModel>();
        Fill(*model, *data);
        OnDynamicBanMessageReceived.Invoke(model);
        break;
    }
    // Plain inbox messages have no case of their own and arrive here, as does any type not listed
    // above.
    default: {
        InboxMessageModel model;
        Fill(model, *data);
        OnDynamicInboxMessageReceived.Invoke(model);
        break;
    }
    }
}

namespace {

// The trophy road's view of whichever inbox the live registry holds.
class RescaleInboxSeam final : public Services::IRescaleInbox {
public:
    void FetchRescaleMessages(std::function<void(bool, std::vector<Services::RescaleMessageModel>)> done) override {
        // The service is looked up anew for each call, so the adapter keeps working when the
        // registry replaces its inbox and holds no pointer that could outlive it.
        InboxService* inbox = Live();
        if (!inbox) {
            // With no live inbox the failure is reported before this method returns, so the caller
            // must be ready for an immediate answer. The callback is invoked without a test and
            // must not be empty.
            done(false, {});
            return;
        }
        inbox->GetRatingRescales([done = std::move(done)](bool success, const auto& messages) {
            std::vector<Services::RescaleMessageModel> seam;
            for (const auto& message : messages) {
                seam.push_back(ForTrophyRoad(*message));
            }
            done(success, std::move(seam));
        });
    }
    void DeleteMessages(const std::vector<std::string>& ids) override {
        // The outcome of the deletion is not reported to the trophy road, and without a live inbox
        // the call does nothing.
        if (InboxService* inbox = Live()) {
            inbox->DeleteMessages(ids, nullptr);
        }
    }
    Engine::Event<void(const Services::RescaleMessageModel&)>& OnDynamicRescaleMessageReceived() override {
        InboxService* inbox = Live();
        // The reference belongs to the inbox that is live now. A subscription made through it does
        // not carry over to a later inbox, so the event has to be asked for again then.
        return inbox ? inbox->RescalesForTrophyRoad() : _none;
    }

private:
    static InboxService* Live() {
        if (!ServiceManager::Instance()) {
            return nullptr;
        }
        for (const auto& service : ServiceManager::Instance()->Services()) {
            // The registry's services are held under a common base, so the inbox is found by its
            // dynamic type and the first match wins. An empty slot is skipped, because casting a
            // null pointer gives null.
            if (auto* inbox = dynamic_cast<InboxService*>(service.get())) {
                return inbox;
            }
        }
        return nullptr;
    }
    // Gives OnDynamicRescaleMessageReceived a valid event to return when no inbox is live; this
    // class never fires it.
    Engine::Event<void(const Services::RescaleMessageModel&)> _none;
};

} // namespace

void InstallInboxSeams() {
    // Needs no live inbox at this point, because the adapter searches the registry when it is used
    // and not when it is made.
    Services::TrophyRoadSeams::InstallInbox(std::make_shared<RescaleInboxSeam>());
}

} // namespace VT::Transport
