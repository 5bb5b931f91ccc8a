/*
 * Turns friend-request events into feed items and answers a sent request with a warning window. An
 * incoming request travels from IFriends through InviteFetchModel to InviteFetchPresenter, which
 * keeps the list and announces additions and removals; InviteHandler then shows the profile of one
 * item. An accepted request leaves the list by the same path as a removed one. Construct has to
 * run before Fetch, which uses the model unchecked, and OnDestroy undoes the subscriptions made
 * there.
 */
#include "menu/friends/FriendRequests.h"

#include "app/Telemetry.h"
#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "data/localization/Localization.h"
#include "engine/math/Vector3.h"
#include "menu/shell/WarningWindow.h"

#include <utility>

namespace VT::MainMenu::Friend {

// ---- answers to sent requests ----

std::string FriendInviteSentStatusHelper::WarningKey(FriendInviteSentStatus status) {
    switch (status) {
    case FriendInviteSentStatus::OK:
        return "UI_SOCIAL_FRIENDSEARCH_TXT_REQUESTSEND";
    case FriendInviteSentStatus::SENDER_WAITING_LIMIT_REACHED:
    case FriendInviteSentStatus::SENDER_FRIEND_LIMIT_REACHED:
        return "UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_FRIENDLIMIT";
    case FriendInviteSentStatus::RECIPIENT_WAITING_LIMIT_REACHED:
    case FriendInviteSentStatus::RECIPIENT_FRIEND_LIMIT_REACHED:
        return "UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_UNABLELIMIT";
    case FriendInviteSentStatus::ALREADY_INVITED:
        return "UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_ALREADYSENT";
    case FriendInviteSentStatus::RECIPIENT_PRIVATE:
        return "UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_BLOCKED";
    default:
        // The empty key makes HandleFriendInviteSentStatus log instead of opening a window, so a
        // status added without its own case ends up in the log.
        return {};
    }
}

void FriendInviteSentStatusHelper::HandleFriendInviteSentStatus(FriendInviteSentStatus status,
                                                                const std::string& source) {
    const std::string key = WarningKey(status);
    if (key.empty()) {
        KLogger::LogErrorFormat("[{0}] Unhandled status {1} (from {2})", "FriendInviteSentStatusHelper", status,
                                source);
        return;
    }
    ShowWarning(key, source);
}

void FriendInviteSentStatusHelper::ShowWarning(const std::string& key, const std::string& source) {
    if (Shell::WarningWindow* warning = Shell::WarningWindow::Instance()) {
        warning->ShowWarning(Engine::Vector3{}, Localization::GetText(key), Shell::WarningWindow::WarningType::MESSAGE,
                             source, nullptr, nullptr, Shell::WarningWindow::WarningIcon::NONE,
                             Shell::WarningWindow::WatningFont::Novarese);
    }
}

// ---- incoming requests ----

void InviteFetchModel::Construct(IFriends& friends) {
    _friends = &friends;
    _friends->FriendInvitationAdded() += {this, &InviteFetchModel::InvitationAdded};
    _friends->FriendInvitationRemoved() += {this, &InviteFetchModel::InvitationRemoved};
    _friends->FriendInviteAcceptHandler() += {this, &InviteFetchModel::InviteAccepted};
}

void InviteFetchModel::OnDestroy() {
    // Null means Construct never ran, so there is nothing to unsubscribe.
    if (_friends) {
        _friends->FriendInvitationAdded() -= {this, &InviteFetchModel::InvitationAdded};
        _friends->FriendInvitationRemoved() -= {this, &InviteFetchModel::InvitationRemoved};
        _friends->FriendInviteAcceptHandler() -= {this, &InviteFetchModel::InviteAccepted};
    }
}

void InviteFetchPresenter::Construct(IInviteFetchModel& inviteFetchModel) {
    _inviteFetchModel = &inviteFetchModel;
    _inviteFetchModel->OnInviteAdded() += {this, &InviteFetchPresenter::InviteAdded};
    _inviteFetchModel->OnInviteRemoved() += {this, &InviteFetchPresenter::InviteRemoved};
}

void InviteFetchPresenter::Awake() {
    _services.Start();
}

void InviteFetchPresenter::OnDestroy() {
    if (_inviteFetchModel) {
        _inviteFetchModel->OnInviteAdded() -= {this, &InviteFetchPresenter::InviteAdded};
        _inviteFetchModel->OnInviteRemoved() -= {this, &InviteFetchPresenter::InviteRemoved};
    }
    // Stopped outside the model check, because Awake starts it whether or not a model was given.
    _services.Stop();
}

void InviteFetchPresenter::Fetch(Completion onComplete) {
    // The completion gets the list as it stands when this call returns; requests announced later
    // reach listeners through _onItemAdded.
    _inviteFetchModel->UpdateInvites();
    if (onComplete) {
        onComplete(_data);
    }
}

void InviteFetchPresenter::InviteAdded(const ShortProfile& profile) {
    if (!profile) {
        return;
    }
    // Keeps one item per user id: a requester announced again is ignored and the first item stays,
    // with no second event.
    const bool known = std::any_of(_data.begin(), _data.end(), [&](const ActivityItem& item) {
        return item->Profile() && StringExtensions::strcmpic(item->Profile()->UserId, profile->UserId);
    });
    if (known) {
        return;
    }
    ActivityItem item = std::make_shared<ActivityItemData>(profile);
    _data.push_back(item);
    _onItemAdded.Invoke(item);
}

void InviteFetchPresenter::InviteRemoved(const std::string& userId) {
    ActivityItems removed;
    // Walks backwards so that erasing never skips an element: erase returns the position after the
    // erased one, and the next decrement lands just before it. Removing A from [A, B, A] erases
    // index 2, passes B, erases index 0 and stops at begin.
    for (auto it = _data.end(); it != _data.begin();) {
        --it;
        if ((*it)->Profile() && StringExtensions::strcmpic((*it)->Profile()->UserId, userId)) {
            removed.push_back(*it);
            it = _data.erase(it);
        }
    }
    // Invoked even when nothing matched, so listeners must accept an empty list.
    _onItemsRemoved.Invoke(removed);
}

void InviteHandler::Show(const ActivityItem& item) {
    // Without a profile the card gets no new data, but the block is still shown.
    if (item && item->Profile()) {
        _profilePresenter->SetData(*item->Profile());
    }
    _inviteView->ShowContent();
}

// ---- the invite link ----

void ShareHelper::ShareFriendLink() {
    Friends* friends = Friends::Instance();
    if (!friends) {
        return;
    }
    if (const auto& share = *ShareText) {
        share(friends->GetCorrectLink());
    }
    // Called whether or not a ShareText function was set.
    friends->Share();
}

} // namespace VT::MainMenu::Friend
