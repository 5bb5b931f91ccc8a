/*
 * Reads and posts squad and clan chat over HTTP and turns pushed frames into chat models. History
 * elements and pushed frames take the same path: ChatFactory makes a record, ChatModelFactory
 * picks the model class for it, and the model copies the record's values level by level up to
 * ChatModel. The send methods differ in the attachment they fill; Body writes it as JSON and Post
 * sends it. Reading and posting both find their target through GetChatIdForType, which for clans
 * depends on the source given to SetCurrentClanId. An empty chat id ends the call as a failure
 * before a request is made.
 */
#include "menu/services/ChatService.h"

#include "app/Matchmaking.h"
#include "backend/client/HTTPRequest.h"
#include "backend/client/RequestManager.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketHandler.h"
#include "core/util/KLogger.h"
#include "core/util/ParameterizedUrlBuilder.h"
#include "core/util/TimeUtils.h"
#include "data/messages/ChatAttachments.h"
#include "data/messages/ChatFactory.h"
#include "data/messages/ClientChatMessagePayload.h"
#include "engine/json/Json.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <nlohmann/json.hpp>

#include <numeric>
#include <utility>

namespace VT::Models {

using namespace DataContainers;

// The record's time is in milliseconds since the Unix epoch, so it is added to second 0: 1500
// becomes 1.5 seconds after midnight UTC on 1 January 1970.
void ChatModel::UpdateFrom(const IChatData& data) {
    Id = data.GetId();
    ChatType = data.GetChatType();
    ChatId = data.GetChatId();
    CreatedAt = TimeUtils::UnixSecondsToUtc(0).AddMilliseconds(static_cast<double>(data.GetCreatedAt()));
    Index = data.GetIndex();
    IsSystemMessage = data.IsSystemMessage();
}

void ChatMessageModel::UpdateFrom(const IChatMessageData& data) {
    SenderId = data.GetSenderId();
    SenderName = data.GetSenderName();
    Text = data.GetText();
    AttachmentType = data.GetAttachmentType();
    ChatModel::UpdateFrom(data);
}

// The cast in this and the following models names the base overload to run, since the using
// declarations bring several UpdateFrom overloads into scope. Each level copies its own fields and
// leaves the shared ones to its base; leaving out the base call would keep id, chat and time at
// their defaults.
void PlayerChatMessageModel::UpdateFrom(const IPlayerChatMessageData& data) {
    SenderAvatarId = data.GetSenderAvatarId();
    ChatMessageModel::UpdateFrom(static_cast<const IChatMessageData&>(data));
}

void DeckChatMessageModel::UpdateFrom(const IDeckChatMessageData& data) {
    Deck = data.GetDeck();
    ChatMessageModel::UpdateFrom(static_cast<const IChatMessageData&>(data));
}

void MessageRefMessageModel::UpdateFrom(const IMessageRefChatMessageData& data) {
    MessageId = data.GetMessageId();
    RefType = data.GetRefType();
    ChatMessageModel::UpdateFrom(static_cast<const IChatMessageData&>(data));
}

void AddFriendMessageModel::UpdateFrom(const IAddFriendMessageData& data) {
    AddUserId = data.GetAddUserId();
    AddUserName = data.GetAddUserName();
    AddUserRating = data.GetAddUserRating();
    ChatMessageModel::UpdateFrom(static_cast<const IChatMessageData&>(data));
}

void ProhibitedLatencyMessageModel::UpdateFrom(const IProhibitedLatencyMessageData& data) {
    ChatMessageModel::UpdateFrom(static_cast<const IChatMessageData&>(data));
}

void ChatNotificationModel::UpdateFrom(const INotificationData& data) {
    Type = data.GetType();
    ChatModel::UpdateFrom(data);
}

void PlayerChatNotificationModel::UpdateFrom(const IPlayerNotificationData& data) {
    PlayerId = data.GetPlayerId();
    ChatNotificationModel::UpdateFrom(static_cast<const INotificationData&>(data));
}

void KickedChatNotificationModel::UpdateFrom(const IKickedNotificationData& data) {
    KickedId = data.GetKickedId();
    KickerId = data.GetKickerId();
    ChatNotificationModel::UpdateFrom(static_cast<const INotificationData&>(data));
}

void HelpNotificationModel::UpdateFrom(const IHelpNotificationData& data) {
    HelpId = data.GetHelpId();
    ClanId = data.GetClanId();
    PlayerId = data.GetPlayerId();
    CardId = data.GetCardId();
    RequestAmount = data.GetRequestAmount();
    Contributions = data.GetContributions();
    // The total is worked out again on each update, not read from the record. Contributions of 4
    // and 6 give 10, and an empty map gives 0.
    ContributionAmount = std::accumulate(Contributions.begin(), Contributions.end(), 0,
                                         [](std::int32_t sum, const auto& entry) { return sum + entry.second; });
    // With a RequestAmount of 10, contributions adding up to 10 set Closed, while 9 leave it
    // false.
    Closed = ContributionAmount == RequestAmount;
    ChatNotificationModel::UpdateFrom(static_cast<const INotificationData&>(data));
}

void JoinRequestNotificationModel::UpdateFrom(const IJoinRequestNotificationData& data) {
    PlayerId = data.GetPlayerId();
    ClanId = data.GetClanId();
    Status = data.GetStatus();
    ChatNotificationModel::UpdateFrom(static_cast<const INotificationData&>(data));
}

void RoleChangedChatNotificationModel::UpdateFrom(const IRoleChangeNotificationData& data) {
    PlayerId = data.GetPlayerId();
    ActorId = data.GetActorId();
    // The record's roles pass through ToRole, so the model holds ClanMemberRole values that can be
    // compared directly.
    PreviousRole = ClanMemberRoleHelper::ToRole(data.GetPreviousRole());
    NewRole = ClanMemberRoleHelper::ToRole(data.GetNewRole());
    ChatNotificationModel::UpdateFrom(static_cast<const INotificationData&>(data));
}

} // namespace VT::Models

namespace VT::Transport {

using namespace DataContainers;
using namespace DataContainers::Transport::ChatAttachments;
using DataContainers::Transport::ClientChatMessagePayload;

namespace {

// Both names begin with a dot because they are matched from the character right after the opening
// quote, where the frame's type name starts.
constexpr std::string_view MessageEnvelope = ".ServerMessage$GroupMessage";
constexpr std::string_view NotificationEnvelope = ".ServerMessage$GroupNotification";

// Builds an M and fills it through the interface I. The kind stated in a record does not prove
// that it implements the matching interface, hence the dynamic_cast. When the cast fails, the
// caller still gets an M with the common chat fields set and its own fields at their defaults, so
// the result is never null.
template <class M, class I> std::shared_ptr<Models::ChatModel> Make(const ChatData& data) {
    auto model = std::make_shared<M>();
    if (const auto* typed = dynamic_cast<const I*>(&data)) {
        model->UpdateFrom(*typed);
    } else {
        model->Models::ChatModel::UpdateFrom(data);
    }
    return model;
}

// Writes text and attachment as the JSON body of a post. A failed write is logged here and
// returned as no value, which Post turns into a failed send without logging it again.
template <class T> std::optional<std::string> Body(const std::string& text, T attachment) {
    auto json = ClientChatMessagePayload<T>(text, std::move(attachment)).ToJson();
    if (!json) {
        KLogger::LogError("[ChatService] - the chat message could not be written: " + json.Error());
        return std::nullopt;
    }
    return *json;
}

// Gives a borrowed pointer, null when there is no Profile instance or no current profile. Callers
// test it and use it at once; it should not be stored.
ProfileModel* CurrentProfile() {
    Profile* profile = Profile::Instance();
    return profile ? profile->CurrentProfile().get() : nullptr;
}

} // namespace

// Gives null for a null record and for one that is neither a message nor a notification; both
// callers in this service then skip the item. Messages are tested first, so a record that
// implemented both interfaces would be treated as a message.
std::shared_ptr<Models::ChatModel> ChatModelFactory::CreateModelFor(const ChatData* data) {
    if (!data) {
        return nullptr;
    }
    if (const auto* message = dynamic_cast<const IChatMessageData*>(data)) {
        switch (message->GetAttachmentType()) {
        case ChatAttachmentType::PlayerInfo:
            return Make<Models::PlayerChatMessageModel, IPlayerChatMessageData>(*data);
        case ChatAttachmentType::Deck:
            return Make<Models::DeckChatMessageModel, IDeckChatMessageData>(*data);
        case ChatAttachmentType::MessageRef:
            return Make<Models::MessageRefMessageModel, IMessageRefChatMessageData>(*data);
        case ChatAttachmentType::AddFriend:
            return Make<Models::AddFriendMessageModel, IAddFriendMessageData>(*data);
        case ChatAttachmentType::ProhibitedLatency:
            return Make<Models::ProhibitedLatencyMessageModel, IProhibitedLatencyMessageData>(*data);
        // Standard messages, and attachment types without a case of their own, become plain text
        // messages instead of being lost.
        default:
            return Make<Models::ChatMessageModel, IChatMessageData>(*data);
        }
    }
    const auto* notification = dynamic_cast<const INotificationData*>(data);
    if (!notification) {
        return nullptr;
    }
    switch (notification->GetType()) {
    case SystemMessageType::PlayerKickedClan:
    case SystemMessageType::PlayerKickedSquad:
        return Make<Models::KickedChatNotificationModel, IKickedNotificationData>(*data);
    case SystemMessageType::ClanHelpRequest:
        return Make<Models::HelpNotificationModel, IHelpNotificationData>(*data);
    case SystemMessageType::ClanRoleChange:
        return Make<Models::RoleChangedChatNotificationModel, IRoleChangeNotificationData>(*data);
    case SystemMessageType::ClanJoinRequest:
        return Make<Models::JoinRequestNotificationModel, IJoinRequestNotificationData>(*data);
    // Unknown is kept apart from the default: it is read as a bare notification, while the
    // remaining kinds are taken to concern one player and read a PlayerId. A new kind with further
    // fields needs its own case here, or those fields are not copied.
    case SystemMessageType::Unknown:
        return Make<Models::ChatNotificationModel, INotificationData>(*data);
    default:
        return Make<Models::PlayerChatNotificationModel, IPlayerNotificationData>(*data);
    }
}

// A cheap test on the raw text that spares other pushes a JSON parse. A frame starting
// {".ServerMessage$GroupMessage passes; one without a double quote, or whose first quoted text
// starts differently, does not. Since this is a prefix test, a longer name with the same beginning
// passes as well.
bool ChatModelFactory::CanParseMessage(std::string_view frame) {
    const auto quote = frame.find('"');
    if (quote == std::string_view::npos) {
        return false;
    }
    const std::string_view rest = frame.substr(quote + 1);
    return rest.starts_with(MessageEnvelope) || rest.starts_with(NotificationEnvelope);
}

// Shared by the whole class and empty until SetCurrentClanId is called, so it is tested before
// each use; calling an empty std::function would throw.
std::function<std::string()> ChatService::_currentClanId;

// Readiness is checked before the registry is touched. The dynamic_cast gives null when the chat
// slot holds another implementation of the base service, so callers must test the result.
ChatService* ChatService::Live() {
    if (!ServiceManager::IsReady() || !ServiceManager::Instance()) {
        return nullptr;
    }
    return dynamic_cast<ChatService*>(ServiceManager::GetService<VT::ChatService>().Get());
}

// The subscription holds a pointer to this object, and the destructor removes it with the same key
// and the same method. The two calls have to change together, or the handler would keep a listener
// for a destroyed service.
ChatService::ChatService() {
    if (WebSocketHandler* handler = WebSocketHandler::Instance()) {
        handler->SubscribeListener("", PushListener(this, &ChatService::HandleDynamicChatMessage));
    } else {
        KLogger::LogError("[ChatService] - there is no push handler: chat pushes are not heard");
    }
}

ChatService::~ChatService() {
    if (WebSocketHandler* handler = WebSocketHandler::Instance()) {
        handler->UnsubscribeListener("", PushListener(this, &ChatService::HandleDynamicChatMessage));
    }
}

// Looks the id up afresh on each call, so it follows a change of squad or clan. An empty result
// means there is no such chat at the moment: no current squad, no clan source set, or a type other
// than these two.
std::string ChatService::GetChatIdForType(Models::ChatType type) {
    if (type == Models::ChatType::Squad) {
        const Squad* squad = Squad::Instance();
        const SquadModel* current = squad ? squad->CurrentSquad() : nullptr;
        return current ? current->Id : std::string();
    }
    if (type == Models::ChatType::Clan && _currentClanId) {
        return _currentClanId();
    }
    return {};
}

std::shared_ptr<AsyncOperation<ChatService::ChatList>>
ChatService::GetChatMessages(Models::ChatType type, ChatMessageSorting sort, std::optional<std::int32_t> offset,
                             std::optional<std::int32_t> limit, MessagesCallback callback) {
    auto op = std::make_shared<AsyncOperation<ChatList>>();
    const std::string chatId = GetChatIdForType(type);
    // Fails without a request. The callback is told first and the operation completed after it, so
    // the caller receives an operation that has already finished with an empty list.
    if (!_requestManager || chatId.empty()) {
        if (chatId.empty()) {
            KLogger::LogError("[ChatService] - there is no chat of that kind to read");
        }
        if (callback) {
            callback(false, {});
        }
        op->CompleteWithData({});
        return op;
    }
    // The type's text fills {0} and the chat id {1}, giving /chat/v1/group/, then the type, the id
    // and /messages.
    ParameterizedUrlBuilder url(
        ParameterizedUrlBuilder::FormatPath(CHAT_MESSAGES_REQUEST, {ChatTypeHelper::ToString(type), chatId}));
    url.AddField("sort", std::to_string(static_cast<std::int32_t>(sort)));
    // An offset or limit that is not given is left out of the query, while a given 0 is sent as 0.
    if (offset) {
        url.AddField("offset", std::to_string(*offset));
    }
    if (limit) {
        url.AddField("limit", std::to_string(*limit));
    }
    auto request = _requestManager->CreateRequest("GET", url.ToString(), {}, UserId(), true, false);
    // The lambda holds op by shared pointer, which keeps the operation alive until the answer
    // arrives, and uses this to raise the event. It also keeps the chat id and paging values of
    // the request, so listeners get those even if the player has changed squad meanwhile.
    request->SetFinishCallback(
        [this, op, type, chatId, sort, offset, limit, callback = std::move(callback)](const HTTPRequest& finished) {
            const Engine::HttpResponse* response = finished.Response();
            // Shared by both failure exits, so that the callback and the operation are each told
            // once. It captures by reference and must not outlive this handler.
            auto fail = [&] {
                if (callback) {
                    callback(false, {});
                }
                op->CompleteWithData({});
            };
            if (!IsSuccessfulResponse(response)) {
                fail();
                return;
            }
            // An empty array is a valid answer and succeeds with an empty list; unreadable JSON or
            // another JSON type counts as a failure.
            auto body = Engine::JsonValue::Parse(response->Body);
            if (!body || !body->Node().is_array()) {
                KLogger::LogError("[ChatService] - the chat history is not a JSON array");
                fail();
                return;
            }
            ChatList models;
            for (const Engine::JsonNode& element : body->Node()) {
                // An element that gives no model is skipped and the rest are kept: 20 elements
                // with one unusable give 19 models. The list's size is therefore not a sure count
                // of what the server sent.
                auto data = ChatFactory::CreateData(Engine::JsonValue(element));
                if (auto model = ChatModelFactory::CreateModelFor(data.get())) {
                    models.push_back(std::move(model));
                }
            }
            // Listeners come first, then the callback, then the operation. The list is moved in
            // the last step, so anything that reads models has to stay above it.
            OnChatMessagesReceived.Invoke(type, chatId, sort, offset, limit, models);
            if (callback) {
                callback(true, models);
            }
            op->CompleteWithData(std::move(models));
        });
    return _requestManager->SendRequest(request, op, true, true, true, std::string("ChatService"));
}

// Common end of the send methods. With no request manager, no chat id or no body it sends nothing
// and reports false; here the operation completes before the callback runs, the reverse of
// GetChatMessages.
std::shared_ptr<AsyncOperation<bool>> ChatService::Post(Models::ChatType type, std::optional<std::string> body,
                                                        SentCallback callback) {
    auto op = std::make_shared<AsyncOperation<bool>>();
    const std::string chatId = GetChatIdForType(type);
    if (!_requestManager || chatId.empty() || !body) {
        if (chatId.empty()) {
            KLogger::LogError("[ChatService] - there is no chat of that kind to post to");
        }
        op->CompleteWithData(false);
        if (callback) {
            callback(false);
        }
        return op;
    }
    // The body is moved out here, which is valid because the test above has ruled out a missing
    // one.
    auto request = _requestManager->CreateRequest(
        "POST", ParameterizedUrlBuilder::FormatPath(CHAT_SEND_MESSAGE, {ChatTypeHelper::ToString(type), chatId}),
        RequestData(std::move(*body)), UserId(), true, false);
    // Attached before sending, so the request already knows whom to tell when it finishes.
    SetSuccessCallback(*request, op, std::move(callback));
    return _requestManager->SendRequest(request, op, true, true, true, std::string("ChatService"));
}

std::shared_ptr<AsyncOperation<bool>> ChatService::SendChatMessage(Models::ChatType type, const std::string& text,
                                                                   SentCallback callback) {
    // Without a current profile the message is still sent, with the attachment's default name and
    // avatar.
    PlayerInfoAttachment attachment;
    if (ProfileModel* profile = CurrentProfile()) {
        attachment.Username = profile->Nickname().Value();
        attachment.AvatarId = profile->AvatarId().Value();
    }
    return Post(type, Body(text, std::move(attachment)), std::move(callback));
}

std::shared_ptr<AsyncOperation<bool>>
ChatService::SendDeckMessage(Models::ChatType type, const std::vector<std::string>& deck, SentCallback callback) {
    DeckAttachment attachment;
    attachment.Deck = deck;
    if (ProfileModel* profile = CurrentProfile()) {
        attachment.Username = profile->Nickname().Value();
    }
    // The content is in the attachment, so the text is a fixed filler instead of something the
    // player typed.
    return Post(type, Body("NOT BLANK", std::move(attachment)), std::move(callback));
}

std::shared_ptr<AsyncOperation<bool>>
ChatService::SendAddFriendMessage(Models::ChatType type, const std::string& addedUsername,
                                  const std::string& addedUserId, std::int64_t addedUserRating,
                                  const std::string& username, const std::string& userId, SentCallback callback) {
    // Both players come from the arguments; unlike in the text and deck messages, the current
    // profile is not consulted.
    AddFriendAttachment attachment;
    attachment.AddedUsername = addedUsername;
    attachment.AddedUserId = addedUserId;
    attachment.AddedUserRating = addedUserRating;
    attachment.Username = username;
    attachment.UserId = userId;
    return Post(type, Body("NOT BLANK", std::move(attachment)), std::move(callback));
}

std::shared_ptr<AsyncOperation<bool>> ChatService::SendProhibitedLatencyMessage(Models::ChatType type,
                                                                                const std::string& username,
                                                                                const std::string& userId,
                                                                                SentCallback callback) {
    ProhibitedLatencyAttachment attachment;
    attachment.Username = username;
    attachment.UserId = userId;
    return Post(type, Body("NOT BLANK", std::move(attachment)), std::move(callback));
}

std::shared_ptr<AsyncOperation<bool>> ChatService::SendReferenceMessage(Models::ChatType type,
                                                                        const std::string& messageId,
                                                                        const std::string& refType,
                                                                        SentCallback callback) {
    MessageReferenceAttachment attachment;
    attachment.MessageId = messageId;
    attachment.RefType = refType;
    // As with the other attachment messages the text is a filler, here "_"; the message meant is
    // named by MessageId and RefType.
    return Post(type, Body("_", std::move(attachment)), std::move(callback));
}

// Checks run from cheapest to dearest: with no listener the frame is not even scanned, and only a
// frame with a chat envelope is parsed. A frame that yields no model is dropped without a log
// entry.
void ChatService::HandleDynamicChatMessage(const std::string& frame) {
    if (OnDynamicChatReceived.Empty() || !ChatModelFactory::CanParseMessage(frame)) {
        return;
    }
    auto data = ChatFactory::CreateData(frame);
    if (auto model = ChatModelFactory::CreateModelFor(data.get())) {
        // Listeners get a reference to a model owned by this call, so one that needs the item
        // later must copy what it wants.
        OnDynamicChatReceived.Invoke(*model);
    }
}

} // namespace VT::Transport
