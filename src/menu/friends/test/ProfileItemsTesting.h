#pragma once

// Stand-ins for the friend request actions and the add-friend item's view of a player row.

#include "menu/friends/ProfileItems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace VT::MainMenu::Friend::Testing {

using State = FriendInviteViewState;

// Requests the test answers when it likes; every call is logged.
class FakeRequests final : public IFriendRequestActions {
public:
    std::vector<std::string>& Log;
    std::vector<std::string> TheirRequests;
    std::deque<SentCallback> Sends;
    std::deque<AcceptedCallback> Accepts;
    std::deque<DeclinedCallback> Declines;
    Engine::Event<void(const std::string&)> Declined;
    Engine::Event<void(const std::string&, const std::string&)> Sent;

    explicit FakeRequests(std::vector<std::string>& log) : Log(log) {}
    Engine::Event<void(const std::string&)>& OnMyRequestDeclined() override { return Declined; }
    Engine::Event<void(const std::string&, const std::string&)>& OnInvitationSent() override { return Sent; }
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
    void AddAcceptedFriend(const ShortProfile& profile) override { Log.push_back("add friend " + profile->UserId); }
    std::deque<SentInvitesCallback> SentInvites;
    void GetSentInvites(SentInvitesCallback callback) override { SentInvites.push_back(std::move(callback)); }
    // Answers the oldest open sent-invites request.
    void AnswerSentInvites(bool success, const std::vector<std::string>& userIds) {
        ASSERT_FALSE(SentInvites.empty()) << "no sent-invites request is open";
        SentInvitesCallback callback = std::move(SentInvites.front());
        SentInvites.pop_front();
        callback(success, userIds);
    }
};

class FakeInviteView final : public Engine::MonoBehaviour, public IProfileItemFriendInviteView {
public:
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
        Log->push_back("message " + std::to_string(static_cast<int>(status)) + " " + source);
    }
};

} // namespace VT::MainMenu::Friend::Testing
