/*
 * Keeps group chats in memory, lets members read and post over HTTP, and pushes each new item to
 * the members' sockets. Posts, Say and Notify all end in State::Store, which stamps the item,
 * pushes it and files it under its group. Reads page through the stored items. Membership comes
 * from SetMembers alone and is checked for HTTP requests, not for Say, Notify or Items. One mutex
 * guards all of the state, and Store and IsMember expect it to be held already.
 */
#include "testbackend/ChatRoutes.h"

#include "testbackend/PlayerSockets.h"
#include "testbackend/ProfileRoutes.h"
#include "testbackend/StateRoutes.h"
#include "testbackend/TestBackend.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <string_view>

namespace VT {

using Json = nlohmann::ordered_json;

struct ChatRoutes::State {
    explicit State(PlayerSockets& sockets) : Sockets(sockets) {}

    struct Group {
        std::vector<std::string> Members;
        // Each item is an object with a single key, the envelope name, whose value holds the
        // fields. Items are appended or replaced but not removed, so an item's "index" stays equal
        // to its position here.
        std::vector<Json> Items; // wrapped
    };

    PlayerSockets& Sockets;
    mutable std::mutex Lock;
    // Called while Lock is held, and the mutex is not recursive, so the look-up must not call back
    // into a ChatRoutes that shares this state.
    SenderLookup Senders;
    std::map<std::string, Group> Groups; // by "<type>/<id>"
    // Shared by all groups: after "c-1" in one group, the next generated id is "c-2" even in
    // another. Items that bring their own id do not advance it.
    std::uint64_t NextId = 1;

    // Under the lock.
    bool IsMember(const std::string& key, const std::string& player) const {
        const auto group = Groups.find(key);
        return group != Groups.end() && std::find(group->second.Members.begin(), group->second.Members.end(), player) !=
                                            group->second.Members.end();
    }
    // Under the lock.
    // An item given an id already stored replaces that item in its place, keeping its index.
    void Store(const std::string& type, const std::string& groupId, const std::string& envelope, Json inner,
               const std::string& id = {}) {
        // Creates the group if it is not there yet. Without members its items are stored but
        // pushed to nobody, and they can be read once SetMembers names someone.
        Group& group = Groups[type + "/" + groupId];
        Json* replaced = nullptr;
        for (Json& item : group.Items) {
            // An item matches only under the same envelope, so a notification cannot replace a
            // message that has the same id.
            if (!id.empty() && item.contains(envelope) && item[envelope].value("id", "") == id) {
                replaced = &item;
            }
        }
        inner["id"] = id.empty() ? "c-" + std::to_string(NextId++) : id;
        inner["groupType"] = type;
        inner["groupId"] = groupId;
        // A new item takes the count before it is added: with three items stored it gets index 3,
        // while replacing the item at index 1 keeps 1.
        inner["index"] = replaced ? (*replaced)[envelope]["index"] : Json(group.Items.size());
        inner["date"] =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        Json item = {{envelope, std::move(inner)}};
        // Replacements are pushed as well, and the sender gets a copy too if a member. The text
        // must be dumped before the item is moved into the group below.
        for (const std::string& member : group.Members) {
            Sockets.Push(member, item.dump());
        }
        if (replaced) {
            *replaced = std::move(item);
        } else {
            group.Items.push_back(std::move(item));
        }
    }
};

namespace {

// "<type>/<id>" of "/chat/v1/group/<type>/<id>/<last>", decoded; empty when the path is not of that shape.
std::string GroupKey(const std::string& path, std::string_view last) {
    constexpr std::string_view prefix = "/chat/v1/group/";
    // The path must start with the prefix, which the route patterns ensure; substr would throw on
    // a shorter one.
    std::string_view rest = std::string_view(path).substr(prefix.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) {
        return {};
    }
    const std::string_view type = rest.substr(0, slash);
    rest.remove_prefix(slash + 1);
    const std::size_t end = rest.find('/');
    // For last "messages", "clan/7/messages" gives "clan/7", while "clan/7/x/messages" gives an
    // empty key because "x/messages" is compared as a whole.
    if (end == std::string_view::npos || rest.substr(end + 1) != last) {
        return {};
    }
    // Decoding comes after the split, so an encoded slash in the id stays part of the id:
    // "clan/a%2Fb/messages" gives "clan/a/b".
    return PercentDecode(type) + "/" + PercentDecode(rest.substr(0, end));
}

} // namespace

ChatRoutes::ChatRoutes(TestBackend& backend, PlayerSockets& sockets) : _state(std::make_shared<State>(sockets)) {
    std::weak_ptr<State> weak = _state;
    RouteToState<State>(backend, weak, "GET", "/chat/v1/group/*", [](State& state, const BackendRequest& request) {
        const std::string key = GroupKey(request.Path, "messages");
        const std::optional<std::string> player = request.Header("X-Profile-Id");
        std::lock_guard lock(state.Lock);
        if (key.empty()) {
            return JsonReply(404);
        }
        if (!player || !state.IsMember(key, *player)) {
            return JsonReply(403);
        }
        // Works on a copy, so reversing it leaves the stored order alone. The membership check has
        // already shown that the group exists, so the subscript adds none.
        std::vector<Json> items = state.Groups[key].Items;
        if (request.QueryParameter("sort") == "-1") {
            std::reverse(items.begin(), items.end());
        }
        const std::size_t offset = std::stoul(request.QueryParameter("offset").value_or("0"));
        const std::size_t limit = std::stoul(request.QueryParameter("limit").value_or("1000"));
        Json page = Json::array();
        // Paging follows the sort: with five items, sort=-1, offset=1 and limit=2 return indexes 3
        // and 2. An offset past the end gives an empty array.
        for (std::size_t i = offset; i < items.size() && page.size() < limit; ++i) {
            page.push_back(items[i]);
        }
        return JsonReply(200, page.dump());
    });
    RouteToState<State>(backend, weak, "POST", "/chat/v1/group/*", [](State& state, const BackendRequest& request) {
        const std::string key = GroupKey(request.Path, "message");
        const std::optional<std::string> player = request.Header("X-Profile-Id");
        // Parsing without exceptions turns malformed text into a discarded value, which is not an
        // object and so ends in the 400 below.
        const Json body = Json::parse(request.Body, nullptr, false);
        const auto message = body.is_object() ? body.find(".ClientMessage$GroupMessage") : body.end();
        if (key.empty() || message == body.end() || !message->is_object()) {
            return JsonReply(400);
        }
        std::lock_guard lock(state.Lock);
        if (!player || !state.IsMember(key, *player)) {
            return JsonReply(403);
        }
        // Who posted is the caller's profile, not what the post claims.
        const Sender sender = state.Senders ? state.Senders(*player) : Sender{};
        const auto text = message->find("text");
        Json inner = {{"senderId", *player},
                      {"username", sender.Username},
                      {"text", text != message->end() && text->is_string() ? *text : Json("")}};
        // A "playerInfo" attachment gets the sender's name and avatar even if it lacked them;
        // other types have them overwritten only where present. Remaining fields are kept as
        // posted, and an attachment that is not an object is dropped.
        if (message->contains("attachment") && (*message)["attachment"].is_object()) {
            Json attachment = (*message)["attachment"];
            if (attachment.value("type", "") == "playerInfo" || attachment.contains("username")) {
                attachment["username"] = sender.Username;
            }
            if (attachment.value("type", "") == "playerInfo" || attachment.contains("avatarId")) {
                attachment["avatarId"] = sender.AvatarId;
            }
            if (attachment.contains("userId")) {
                attachment["userId"] = *player;
            }
            inner["attachment"] = std::move(attachment);
        }
        // Splitting at the first slash undoes the join in GroupKey even when the id holds slashes:
        // "clan/a/b" becomes "clan" and "a/b".
        const std::size_t slash = key.find('/');
        state.Store(key.substr(0, slash), key.substr(slash + 1), ".ServerMessage$GroupMessage", std::move(inner));
        return JsonReply(200);
    });
}

ChatRoutes::~ChatRoutes() = default;

// The new object works on the same State, so members, items and the sender look-up set through
// either are seen by both, and the state lives until the last of them is gone.
std::shared_ptr<ChatRoutes> ChatRoutes::Share() const {
    return std::shared_ptr<ChatRoutes>(new ChatRoutes(_state));
}

// Replaces the whole list and keeps the items, so a newly added member can read what was said
// before. Nothing is pushed.
void ChatRoutes::SetMembers(const std::string& type, const std::string& groupId, std::vector<std::string> members) {
    std::lock_guard lock(_state->Lock);
    _state->Groups[type + "/" + groupId].Members = std::move(members);
}

// Member's result is parsed as JSON text. A value that does not parse or has another type leaves
// that field of Sender at its default.
ChatRoutes::Sender ChatRoutes::FromProfile(const ProfileRoutes& profile) {
    Sender sender;
    const Json nickname = Json::parse(profile.Member("Nickname"), nullptr, false);
    if (nickname.is_string()) {
        sender.Username = nickname.get<std::string>();
    }
    const Json avatar = Json::parse(profile.Member("AvatarId"), nullptr, false);
    if (avatar.is_number_integer()) {
        sender.AvatarId = avatar.get<std::int32_t>();
    }
    return sender;
}

void ChatRoutes::SetSenders(SenderLookup lookup) {
    std::lock_guard lock(_state->Lock);
    _state->Senders = std::move(lookup);
}

// The name is used as given, without asking the sender look-up, and the sender need not be a
// member.
void ChatRoutes::Say(const std::string& type, const std::string& groupId, const std::string& senderId,
                     const std::string& username, const std::string& text) {
    std::lock_guard lock(_state->Lock);
    _state->Store(type, groupId, ".ServerMessage$GroupMessage",
                  Json{{"senderId", senderId},
                       {"username", username},
                       {"text", text},
                       {"attachment", {{"type", "playerInfo"}, {"username", username}, {"avatarId", 0}}}});
}

// Reusing an itemId updates the earlier notification in place and pushes it again; an empty one
// gets a generated id. The payload must be valid JSON, since this parse throws otherwise, before
// anything is stored.
void ChatRoutes::Notify(const std::string& type, const std::string& groupId, const std::string& payloadJson,
                        const std::string& itemId) {
    std::lock_guard lock(_state->Lock);
    _state->Store(type, groupId, ".ServerMessage$GroupNotification", Json{{"payload", Json::parse(payloadJson)}},
                  itemId);
}

std::vector<std::string> ChatRoutes::Items(const std::string& type, const std::string& groupId) const {
    std::lock_guard lock(_state->Lock);
    std::vector<std::string> items;
    // Uses find so that asking for an unknown group returns an empty list without creating the
    // group.
    const auto group = _state->Groups.find(type + "/" + groupId);
    if (group != _state->Groups.end()) {
        for (const Json& item : group->second.Items) {
            items.push_back(item.dump());
        }
    }
    return items;
}

} // namespace VT
