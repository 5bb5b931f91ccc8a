#pragma once

// A ban record and a ban notification of the inbox.

#include "core/util/DateTime.h"
#include "data/messages/BanData.h"
#include "data/messages/MessageData.h"
#include "engine/reflect/Reflect.h"
#include "profile/model/ACachedModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace VT {

class BanModel : public ACachedModel<DataContainers::IBanData> {
public:
    std::string BanId;
    // UTC; the maximum date for a ban without end.
    DateTime Expires;
    const std::vector<std::string>& Services() const { return _services; }

protected:
    void UpdateFromData(const DataContainers::IBanData& data) override;

private:
    std::vector<std::string> _services;
};

enum class BanNotificationMessageType : std::int32_t {
    Regular = 0,
    ReportAlert = 1,
    ReportFeedback = 2,
    Unblock = 3,
    ProfileBan = 4,
    ChatBan = 5
};
VT_ENUM(BanNotificationMessageType, Regular, ReportAlert, ReportFeedback, Unblock, ProfileBan, ChatBan);

// One ban notification. The inbox message members are those the ban service uses (the inbox's own message
// model comes with the inbox).
class BanNotificationMessageModel {
public:
    virtual ~BanNotificationMessageModel() = default;

    std::string Id;
    std::string SenderId;
    std::string Text;
    bool IsRead = false;
    std::string NotificationId;
    std::string ReportedPlayerId;
    std::string ReportedRuleClause;
    // UTC; the maximum date for no expiry or -1.
    DateTime Expires;

    virtual void UpdateFrom(const DataContainers::IBanNotificationMessageData& data);
    // By the notification id, exactly (letter case counts); any other id is Regular.
    BanNotificationMessageType Type() const;
    // Unblock, restore and report feedback, ignoring letter case.
    bool IsPositiveNotification() const;
};

} // namespace VT
