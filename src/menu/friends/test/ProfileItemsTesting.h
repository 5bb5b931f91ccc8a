/*
 * Keeps each asynchronous request open by storing its callback in a queue, so that a test chooses
 * when the answer comes and what it says. Code under test calls a fake, the fake writes a log line
 * or keeps the latest value, and the test later takes the callback from the front and calls it.
 * The request fake and the view can share one log, which puts requests and messages in a single
 * order.
 */
#pragma once

// Stand-ins for the friend request actions and the add-friend item's view of a player row.

#include "data/messages/ActivityData.h"
#include "menu/friends/FriendServices.h"
#include "menu/friends/ProfileItems.h"
#include "menu/services/FriendService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace VT::MainMenu::Friend::Testing {

using State = FriendInviteViewState;

// Requests the test answers when it likes; every call is logged.
class FakeRequests final : public IFriendRequestActions {
public:
    // A reference to the caller's vector, which has to outlive this fake.
    std::vector<std::string>& Log;
    std::vector<std::string> TheirRequests;
    // Callbacks wait here in the order of the calls. Nothing removes them but the test, which pops
    // each one after answering it.
    std::deque<SentCallback> Sends;
    std::deque<AcceptedCallback> Accepts;
    std::deque<DeclinedCallback> Declines;
    Engine::Event<void(const std::string&)> Declined;
    Engine::Event<void(const std::string&, const std::string&)> Sent;

    explicit FakeRequests(std::vector<std::string>& log) : Log(log) {}
    Engine::Event<void(const std::string&)>& OnMyRequestDeclined() override { return Declined; }
    Engine::Event<void(const std::string&, const std::string&)>& OnInvitationSent() override { return Sent; }
    // Compares exactly, unlike the row's friend checks, so a test has to list the id in the
    // spelling the row uses. The lookup itself is not logged.
    bool ThisPlayerHasAlreadySentRequest(const std::string& userId) const override {
        return std::find(TheirRequests.begin(), TheirRequests.end(), userId) != TheirRequests.end();
    }
    void SendInvite(const std::string& userId, const std::string& source, SentCallback callback) override {
        Log.push_back("send " + userId + " from " + source);
        Sends.push_back(std::move(callback));
    }
    void AcceptFriendship(const std::string& userId, AcceptedCallback callback) override {
        Log.push_back("accept " + userId);
        Accepts.push_back(std::move(callback));
    }
    void DeclineFriendship(const std::string& userId, DeclinedCallback callback) override {
        Log.push_back("decline " + userId);
        Declines.push_back(std::move(callback));
    }
    void DeleteTheirInvitation(const std::string& userId) override { Log.push_back("delete request " + userId); }
    // Logs the id found in the profile, which must not be null, so a test sees whose profile was
    // handed over.
    void AddAcceptedFriend(const ShortProfile& profile) override { Log.push_back("add friend " + profile->UserId); }
};

// The friend service's invitations, answered when the test likes, as the player "me" sees them.
class FakeFriendService final : public IFriendService {
public:
    std::deque<InvitesReceived> Pending;
    void GetInvites(InvitesReceived callback) override { Pending.push_back(std::move(callback)); }
    // Answers the oldest open request with the players "me" has sent a request that is still open.
    void AnswerSentInvites(bool success, const std::vector<std::string>& userIds) {
        // A fatal assertion ends only this helper, by returning before front() is called on an
        // empty queue; the calling test goes on.
        ASSERT_FALSE(Pending.empty()) << "no invitations request is open";
        // Moved out and popped before it is called, so a callback that asks for invitations again
        // adds a new entry without disturbing this one.
        InvitesReceived callback = std::move(Pending.front());
        Pending.pop_front();
        std::vector<DataContainers::FriendshipRequest> requests;
        for (const std::string& userId : userIds) {
            DataContainers::FriendshipRequest request;
            // The collection below is built for the same "me", which makes each request one that
            // this player has sent.
            request.senderId = "me";
            request.recipientId = userId;
            requests.push_back(request);
        }
        auto invites = std::make_shared<Models::FriendInviteCollectionModel>("me");
        invites->UpdateFrom(DataContainers::FriendshipRequestCollectionData(std::move(requests)));
        // A failure passes a null collection whatever userIds holds; a success without ids passes
        // an empty one.
        callback(success, success ? invites : nullptr);
    }
};

// Shown, Blocked and Current keep only the latest value, while messages go to the log in order. A
// test that needs to see a value being set has to reset it first.
class FakeInviteView final : public Engine::MonoBehaviour, public IProfileItemFriendInviteView {
public:
    // Has to be set before the first message, as the message methods dereference it unchecked.
    std::vector<std::string>* Log = nullptr;
    bool Shown = false;
    bool Blocked = false;
    State Current = State::CannotInvite;
    Engine::Event<void()> Clicked;

    Engine::Event<void()>& OnInviteButtonClicked() override { return Clicked; }
    void ShowInviteButton(bool show) override { Shown = show; }
    void BlockInviteButton(bool block) override { Blocked = block; }
    void SetState(State state) override { Current = state; }
    void ShowAlreadyInvitedMessage(const std::string& source) override { Log->push_back("already invited " + source); }
    void ShowInviteExistsMessage(const std::string& source) override { Log->push_back("request exists " + source); }
    void ShowMessage(FriendInviteSentStatus status, const std::string& source) override {
        // The status is logged by its numeric value, so tests build the expected line with the
        // same cast.
        Log->push_back("message " + std::to_string(static_cast<int>(status)) + " " + source);
    }
};

} // namespace VT::MainMenu::Friend::Testing
