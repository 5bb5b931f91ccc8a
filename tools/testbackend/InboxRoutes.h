#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {

class PlayerSockets;
class TestBackend;

// The chat service's inbox on a TestBackend. Every request names its player in "X-Profile-Id" (401
// without). Thread-safe.
//   POST   /chat/v1/inbox/message/            {".ClientMessage$InboxMessage":{text, recipients, attachment}}:
//                                             one message per recipient, pushed as
//                                             {".ServerMessage$InboxMessage":{...}} to a recipient's socket;
//                                             a support gift from a player not allowed to send one is 403,
//                                             and so is every card-help message ("help")
//   GET    /chat/v1/inbox/messages/?type=<kind>  the player's messages of that attachment type (letter case
//                                             ignored), wrapped as in the push, in posting order (each message
//                                             dated a millisecond or more after the one before)
//   POST   /chat/v1/inbox/message/<id>/read   marks the player's message read (404 when not the player's)
//   DELETE /chat/v1/inbox/message/<id>        deletes it (404 likewise)
//   DELETE /chat/v1/inbox/messages/?id=..&id=..  deletes those of the player's messages
class InboxRoutes {
public:
    struct Message {
        std::string Id;
        std::string Recipient;
        std::string SenderId;
        std::string Type; // the attachment's "type"
        bool Read = false;
        std::optional<std::string> Expires; // the "X-Expires" header of the post
        std::string Json;                   // the message object as pushed and listed (without the wrapper)
    };

    InboxRoutes(TestBackend& backend, PlayerSockets& sockets);
    ~InboxRoutes();
    InboxRoutes(const InboxRoutes&) = delete;
    InboxRoutes& operator=(const InboxRoutes&) = delete;

    // Developer tools post support gifts as this sender.
    void AllowSupportGifts(std::string senderId);
    // Whom a player may write a letter (an "inbox" message) to; a post with a recipient it refuses is 403.
    // Without one, anybody. Called outside the inbox's lock.
    using LetterGate = std::function<bool(const std::string& sender, const std::string& recipient)>;
    void GateLetters(LetterGate mayWrite);
    // A message as the backend itself leaves it (a ban or rescale notice): stored, and pushed when the
    // recipient has a socket. Gives its id.
    std::string Deliver(const std::string& recipient, const std::string& senderId, const std::string& attachmentJson,
                        const std::string& text = "");
    std::vector<Message> Messages() const;
    // Every list request answers this status, as an inbox that is down would (0: lists again).
    void RefuseLists(int status);

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace VT
