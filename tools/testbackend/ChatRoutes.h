#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VT {

class PlayerSockets;
class TestBackend;

// The chat service's group chats (squads and clans) on a TestBackend. Requests name their player in
// "X-Profile-Id"; only a member of the group may read or post (403 otherwise). Thread-safe.
//   GET  /chat/v1/group/<type>/<id>/messages?sort=<1|-1>[&offset=n][&limit=n]  the group's items, oldest
//                                             or newest first, each {".ServerMessage$GroupMessage":{...}}
//   POST /chat/v1/group/<type>/<id>/message   {".ClientMessage$GroupMessage":{text, attachment}}: stored with the
//                                             poster as sender (the sender name from the attachment's
//                                             "username") and pushed to every member's socket
class ChatRoutes {
public:
    ChatRoutes(TestBackend& backend, PlayerSockets& sockets);
    ~ChatRoutes();
    ChatRoutes(const ChatRoutes&) = delete;
    ChatRoutes& operator=(const ChatRoutes&) = delete;

    void SetMembers(const std::string& type, const std::string& groupId, std::vector<std::string> members);
    // A member's message posted from elsewhere: stored and pushed as a post is.
    void Say(const std::string& type, const std::string& groupId, const std::string& senderId,
             const std::string& username, const std::string& text);
    // A notification item (the inner object's "payload" as JSON): stored and pushed to the members.
    void Notify(const std::string& type, const std::string& groupId, const std::string& payloadJson);
    // The group's items as stored, each wrapped, in order.
    std::vector<std::string> Items(const std::string& type, const std::string& groupId) const;

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace VT
