#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT {

class PlayerSockets;
class ProfileRoutes;
class TestBackend;

// The chat service's group chats (squads and clans) on a TestBackend. Requests name their player in
// "X-Profile-Id"; only a member of the group may read or post (403 otherwise). Thread-safe.
//   GET  /chat/v1/group/<type>/<id>/messages?sort=<1|-1>[&offset=n][&limit=n]  the group's items, oldest
//                                             or newest first, each {".ServerMessage$GroupMessage":{...}}
//   POST /chat/v1/group/<type>/<id>/message   {".ClientMessage$GroupMessage":{text, attachment}}: stored with the
//                                             poster as sender, the name and avatar (also in the attachment)
//                                             those of the poster's profile whatever the post says, and pushed
//                                             to every member's socket
class ChatRoutes {
public:
    // What the backend's profiles say of a poster.
    struct Sender {
        std::string Username;
        std::int32_t AvatarId = 0;
    };
    using SenderLookup = std::function<Sender(const std::string& userId)>;
    // The stored profile's "Nickname" and "AvatarId" (empty and 0 where missing).
    static Sender FromProfile(const ProfileRoutes& profile);

    ChatRoutes(TestBackend& backend, PlayerSockets& sockets);
    ~ChatRoutes();
    ChatRoutes(const ChatRoutes&) = delete;
    ChatRoutes& operator=(const ChatRoutes&) = delete;
    // Another handle on the same state, for routes that call this one from their own handlers: it keeps the state
    // alive while such a handler runs, in whatever order a test's routes are torn down. It routes nothing itself.
    std::shared_ptr<ChatRoutes> Share() const;

    void SetMembers(const std::string& type, const std::string& groupId, std::vector<std::string> members);
    // Where posters' names and avatars come from; without it a post carries an empty name and avatar 0.
    void SetSenders(SenderLookup lookup);
    // A member's message posted from elsewhere: stored and pushed as a post is.
    void Say(const std::string& type, const std::string& groupId, const std::string& senderId,
             const std::string& username, const std::string& text);
    // A notification item (the inner object's "payload" as JSON): stored and pushed to the members. Given the
    // id of an item stored, it replaces that item in its place (a notice that changes, as a card request's).
    void Notify(const std::string& type, const std::string& groupId, const std::string& payloadJson,
                const std::string& itemId = {});
    // The group's items as stored, each wrapped, in order.
    std::vector<std::string> Items(const std::string& type, const std::string& groupId) const;

private:
    struct State;
    explicit ChatRoutes(std::shared_ptr<State> state) : _state(std::move(state)) {}
    std::shared_ptr<State> _state;
};

} // namespace VT
