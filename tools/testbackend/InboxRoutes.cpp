/*
 * Keeps a player inbox in memory and serves it over HTTP. Requests pass through one wrapper that
 * finds the calling player before the route's own handler runs on the shared State. Posts from
 * players and messages left by the backend meet in State::Store, which numbers, dates, pushes and
 * keeps them. The message list, the sender rules and the counters share one mutex, and Store
 * expects its caller to hold it. The letter gate is copied under that mutex and called after it is
 * released.
 */
#include "testbackend/InboxRoutes.h"

#include "testbackend/PlayerSockets.h"
#include "testbackend/StateRoutes.h"
#include "testbackend/TestBackend.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>
#include <set>
#include <string_view>

namespace VT {

using Json = nlohmann::ordered_json;

// Shared by the InboxRoutes object and its route handlers, which reach it through a weak pointer.
// The fields after Lock are read and written under it.
struct InboxRoutes::State {
    explicit State(PlayerSockets& sockets) : Sockets(sockets) {}

    // Held by reference, not owned, so the sockets must outlive this state.
    PlayerSockets& Sockets;
    mutable std::mutex Lock;
    std::vector<Message> Stored;
    std::set<std::string> SupportSenders;
    LetterGate Letters;
    // Only ever rises, so the id of a deleted message is not given out again.
    std::uint64_t NextId = 1;
    // Milliseconds since the Unix epoch of the newest message, kept even when that message is
    // deleted.
    std::int64_t LastDate = 0;
    // An HTTP status for list requests; 0 means lists are served.
    int ListRefusal = 0;

    // Under the lock. Pushing only queues the frame on the I/O thread.
    std::string Store(const std::string& recipient, const std::string& sender, const Json& attachment,
                      const std::string& text, std::optional<std::string> expires) {
        Message message;
        message.Id = "m-" + std::to_string(NextId++);
        message.Recipient = recipient;
        message.SenderId = sender;
        // A missing or non-text type is kept as an empty string. Such a message is found by a list
        // request that names no type.
        message.Type = attachment.contains("type") && attachment["type"].is_string()
                           ? attachment["type"].get<std::string>()
                           : std::string();
        // Kept on the stored record alone; the JSON that is pushed and listed does not carry it.
        message.Expires = std::move(expires);
        // Each message is posted after the one before it, to the millisecond.
        const std::int64_t now = std::max<std::int64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count(),
            LastDate + 1);
        // If the last message was dated 5000 and the clock still reads 5000, or has stepped back
        // to 4990, this one is dated 5001.
        LastDate = now;
        Json body = {{"id", message.Id}, {"senderId", sender}, {"text", text},
                     {"read", false},    {"date", now},        {"attachment", attachment}};
        message.Json = body.dump();
        Sockets.Push(recipient, Json{{".ServerMessage$InboxMessage", body}}.dump());
        // Stored as a copy, so message.Id is still there to return.
        Stored.push_back(message);
        return message.Id;
    }
};

namespace {

// Compares byte by byte, ignoring letter case. The cast to unsigned char is needed because tolower
// is undefined for negative char values other than EOF.
bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The message id of "/chat/v1/inbox/message/<id>[/read]", decoded; empty when the path holds none.
std::string MessageId(const std::string& path, bool read) {
    constexpr std::string_view prefix = "/chat/v1/inbox/message/";
    // The path must be at least as long as the prefix, or substr throws; the routes that call this
    // are registered under it. For "/chat/v1/inbox/message/m-3/read" the rest is "m-3/read", and
    // the suffix step leaves "m-3".
    std::string_view rest = std::string_view(path).substr(prefix.size());
    if (read) {
        constexpr std::string_view suffix = "/read";
        if (!rest.ends_with(suffix)) {
            return {};
        }
        rest.remove_suffix(suffix.size());
    }
    // Looks for a slash before decoding, so an encoded slash stays part of the id while a real one
    // marks a longer path.
    if (rest.empty() || rest.find('/') != std::string_view::npos) {
        return {};
    }
    return PercentDecode(rest);
}

// Every value of the query key, decoded, in order.
std::vector<std::string> QueryValues(const std::string& query, std::string_view key) {
    std::vector<std::string> values;
    std::size_t at = 0;
    // The bound includes the size so that the last pair is handled too. For "id=m-1&id=m-2" (13
    // characters) the pairs start at 0 and 7, then at becomes 14 and the loop ends.
    while (at <= query.size()) {
        const std::size_t end = std::min(query.find('&', at), query.size());
        const std::string_view pair = std::string_view(query).substr(at, end - at);
        const std::size_t equals = pair.find('=');
        // Splits at the first "=" and decodes afterwards, so an encoded "&" or "=" stays inside
        // its value. A pair without "=" is skipped.
        if (equals != std::string_view::npos && PercentDecode(pair.substr(0, equals)) == key) {
            values.push_back(PercentDecode(pair.substr(equals + 1)));
        }
        at = end + 1;
    }
    return values;
}

} // namespace

InboxRoutes::InboxRoutes(TestBackend& backend, PlayerSockets& sockets) : _state(std::make_shared<State>(sockets)) {
    std::weak_ptr<State> weak = _state;
    using Handler = std::function<BackendResponse(State&, const BackendRequest&, const std::string& player)>;
    // The handlers keep a reference to the backend and ask it for the caller on each request, so
    // the backend must outlive them.
    auto route = [&backend, weak](std::string method, std::string path, Handler handler) {
        RouteToState<State>(backend, weak, std::move(method), std::move(path),
                            [handler = std::move(handler), &backend](State& state, const BackendRequest& request) {
                                // Every message is the caller's own: sent as, read and deleted by itself alone.
                                const std::optional<std::string> player = backend.Caller(request);
                                if (!player || player->empty()) {
                                    return JsonReply(401);
                                }
                                return handler(state, request, *player);
                            });
    };
    // Builds the handler for both routes that address a single message. Id and recipient must both
    // match, so another player's message gets the same 404 as an unknown id.
    auto readOrDelete = [](bool read) {
        return [read](State& state, const BackendRequest& request, const std::string& player) {
            const std::string id = MessageId(request.Path, read);
            std::lock_guard lock(state.Lock);
            auto found = std::find_if(state.Stored.begin(), state.Stored.end(), [&](const Message& message) {
                return message.Id == id && message.Recipient == player;
            });
            if (found == state.Stored.end()) {
                return JsonReply(404);
            }
            if (read) {
                // The read mark lives twice, as a flag and inside the JSON text, and both must
                // change together. The ordered JSON type keeps the field order through the round
                // trip.
                found->Read = true;
                Json body = Json::parse(found->Json);
                body["read"] = true;
                found->Json = body.dump();
            } else {
                state.Stored.erase(found);
            }
            return JsonReply(200);
        };
    };
    route("POST", "/chat/v1/inbox/message/*", readOrDelete(true));
    route("DELETE", "/chat/v1/inbox/message/*", readOrDelete(false));
    route("POST", "/chat/v1/inbox/message/",
          [](State& state, const BackendRequest& request, const std::string& player) {
              // Parsing without exceptions gives a discarded value for bad text, which is no
              // object and so ends in the 400 below.
              const Json body = Json::parse(request.Body, nullptr, false);
              const auto message = body.is_object() ? body.find(".ClientMessage$InboxMessage") : body.end();
              if (!body.is_object() || message == body.end() || !message->is_object() ||
                  !message->contains("recipients") || !(*message)["recipients"].is_array() ||
                  !message->contains("attachment") || !(*message)["attachment"].is_object()) {
                  return JsonReply(400);
              }
              const Json& attachment = (*message)["attachment"];
              const std::string type = attachment.contains("type") && attachment["type"].is_string()
                                           ? attachment["type"].get<std::string>()
                                           : "";
              if (SameWord(type, "inbox")) {
                  // The gate is copied and called with the lock released, so it may use this inbox
                  // itself without blocking on the mutex, which is not recursive.
                  LetterGate mayWrite;
                  {
                      std::lock_guard lock(state.Lock);
                      mayWrite = state.Letters;
                  }
                  // Asks about the text recipients before anything is stored, so a single refusal
                  // means nobody gets the letter.
                  for (const Json& recipient : (*message)["recipients"]) {
                      if (mayWrite && recipient.is_string() && !mayWrite(player, recipient.get<std::string>())) {
                          return JsonReply(403);
                      }
                  }
              }
              std::lock_guard lock(state.Lock);
              if (SameWord(type, "supportGift") && !state.SupportSenders.contains(player)) {
                  return JsonReply(403);
              }
              // Gifts of cards are left by the clan service as help is given, never posted by a player.
              if (SameWord(type, "help")) {
                  return JsonReply(403);
              }
              const std::string text = message->contains("text") && (*message)["text"].is_string()
                                           ? (*message)["text"].get<std::string>()
                                           : "";
              // Each text entry gets a message and id of its own, so a name listed twice receives
              // two. Other entries are skipped, and an empty list still answers 200.
              for (const Json& recipient : (*message)["recipients"]) {
                  if (recipient.is_string()) {
                      state.Store(recipient.get<std::string>(), player, attachment, text, request.Header("X-Expires"));
                  }
              }
              return JsonReply(200);
          });
    route("GET", "/chat/v1/inbox/messages/",
          [](State& state, const BackendRequest& request, const std::string& player) {
              const std::string type = request.QueryParameter("type").value_or("");
              Json list = Json::array();
              std::lock_guard lock(state.Lock);
              // Affects this route alone: posting, reading and deleting go on while lists are
              // refused.
              if (state.ListRefusal != 0) {
                  return JsonReply(state.ListRefusal);
              }
              for (const Message& message : state.Stored) {
                  if (message.Recipient == player && SameWord(message.Type, type)) {
                      list.push_back(Json{{".ServerMessage$InboxMessage", Json::parse(message.Json)}});
                  }
              }
              return JsonReply(200, list.dump());
          });
    route("DELETE", "/chat/v1/inbox/messages/",
          [](State& state, const BackendRequest& request, const std::string& player) {
              const std::vector<std::string> ids = QueryValues(request.Query, "id");
              std::lock_guard lock(state.Lock);
              // Ids that are unknown or belong to another player are passed over without an error;
              // with no ids nothing is deleted.
              std::erase_if(state.Stored, [&](const Message& message) {
                  return message.Recipient == player && std::find(ids.begin(), ids.end(), message.Id) != ids.end();
              });
              return JsonReply(200);
          });
}

InboxRoutes::~InboxRoutes() = default;

// An empty function lifts the gate. A post that has already copied the old gate finishes with it.
void InboxRoutes::GateLetters(LetterGate mayWrite) {
    std::lock_guard lock(_state->Lock);
    _state->Letters = std::move(mayWrite);
}

void InboxRoutes::AllowSupportGifts(std::string senderId) {
    std::lock_guard lock(_state->Lock);
    _state->SupportSenders.insert(std::move(senderId));
}

std::string InboxRoutes::Deliver(const std::string& recipient, const std::string& senderId,
                                 const std::string& attachmentJson, const std::string& text) {
    // Neither the letter gate nor the support sender check applies here. Unlike a post, attachment
    // text that is not valid JSON throws, and nothing is stored.
    std::lock_guard lock(_state->Lock);
    return _state->Store(recipient, senderId, Json::parse(attachmentJson), text, std::nullopt);
}

void InboxRoutes::RefuseLists(int status) {
    std::lock_guard lock(_state->Lock);
    _state->ListRefusal = status;
}

// Returns a copy, so later posts, reads and deletions do not show in it.
std::vector<InboxRoutes::Message> InboxRoutes::Messages() const {
    std::lock_guard lock(_state->Lock);
    return _state->Stored;
}

} // namespace VT
