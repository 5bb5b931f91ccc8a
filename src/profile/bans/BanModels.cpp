/*
 * Copies ban records and ban notifications from their data messages into models, and sorts
 * notifications by their id. Both update methods turn expiry times in Unix milliseconds into dates
 * and use the maximum date for a ban without end, so callers can compare Expires with the current
 * time and need no special case.
 */
#include "profile/bans/BanModels.h"

#include "core/util/StringExtensions.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace VT {

namespace {

// Counts from the Unix epoch: 1000 gives one second past it.
DateTime FromUnixMilliseconds(std::int64_t milliseconds) {
    return DateTime::UnixEpoch().AddMilliseconds(static_cast<double>(milliseconds));
}

} // namespace

void BanModel::UpdateFromData(const DataContainers::IBanData& data) {
    const auto& expires = data.GetExpires();
    Expires = expires ? FromUnixMilliseconds(*expires) : DateTime::MaxValue();
    BanId = data.GetBanId();
    // Cleared first because a model can be updated repeatedly: data without a service list must
    // leave none of the earlier services behind.
    _services.clear();
    if (const auto& services = data.GetServices()) {
        _services = *services;
    }
}

void BanNotificationMessageModel::UpdateFrom(const DataContainers::IBanNotificationMessageData& data) {
    NotificationId = data.GetNotificationId();
    ReportedPlayerId = data.GetReportedPlayerId().value_or("");
    ReportedRuleClause = data.GetReportedRuleClause().value_or("");
    const auto expires = data.GetExpires();
    // The missing value is tested first, so the optional is read only when it holds something.
    Expires = !expires || *expires == -1 ? DateTime::MaxValue() : FromUnixMilliseconds(*expires);
    Id = data.GetId();
    SenderId = data.GetSenderId();
    Text = data.GetText();
    IsRead = data.GetIsRead();
}

BanNotificationMessageType BanNotificationMessageModel::Type() const {
    using enum BanNotificationMessageType;
    // The array size is fixed at the number of entries, so adding an id means raising it too.
    static const std::array<std::pair<std::string_view, BanNotificationMessageType>, 21> types = {{
        {"BANWIN_NOTIFY_REPORTALERT", ReportAlert},
        {"BANWIN_NOTIFY_REPORTFEEDBACK", ReportFeedback},
        {"BANWIN_NOTIFY_UNBLOCK", Unblock},
        {"BANWIN_NOTIFY_RESTORE", Unblock},
        {"BANWIN_REASON_SWEARING", ChatBan},
        {"BANWIN_REASON_DISCRIMINATION", ChatBan},
        {"BANWIN_REASON_SIDEACCOUNT1", ProfileBan},
        {"BANWIN_REASON_SIDEACCOUNT2", ProfileBan},
        {"BANWIN_REASON_BUGUSAGESIGNIFICANT", ProfileBan},
        {"BANWIN_REASON_BUGUSAGENOTSIGNIFICANT", ProfileBan},
        {"BANWIN_REASON_CHANGEGAMEFILES", ProfileBan},
        {"BANWIN_REASON_DIVING", ProfileBan},
        {"BANWIN_REASON_FAKING2", ProfileBan},
        {"BANWIN_REASON_HARRASMENT", ProfileBan},
        {"BANWIN_REASON_CHEAT", ProfileBan},
        {"BANWIN_REASON_RUINING", ProfileBan},
        {"BANWIN_REASON_PUBLISHPERSONALINFO", ProfileBan},
        {"BANWIN_REASON_TEAAMING", ProfileBan},
        {"BANWIN_REASON_FAKEREPORT", ProfileBan},
        {"BANWIN_REASON_FAKING1", Regular},
        {"BANWIN_REASON_NICKNAME", Regular},
    }};
    for (const auto& [id, type] : types) {
        if (NotificationId == id) {
            return type;
        }
    }
    // The two Regular entries in the table give the same answer as this fallback.
    return Regular;
}

bool BanNotificationMessageModel::IsPositiveNotification() const {
    for (std::string_view id : {"BANWIN_NOTIFY_UNBLOCK", "BANWIN_NOTIFY_RESTORE", "BANWIN_NOTIFY_REPORTFEEDBACK"}) {
        // Ignores letter case, unlike Type: "banwin_notify_restore" is positive here yet Regular
        // there.
        if (StringExtensions::strcmpic(NotificationId, id)) {
            return true;
        }
    }
    return false;
}

} // namespace VT
