#pragma once

// The clan administration bodies, sent as the body of PUT "/clan/v1/{0}" with the current clan's id in
// place of {0}.

#include "data/messages/ChatTypeHelper.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace VT::DataContainers::Transport {

class IClanRequestPayload {
public:
    virtual ~IClanRequestPayload() = default;
    virtual std::string ToJson() const = 0;
};

// Accepting or removing a join request: {"<Key>":["<request id>"]}. The ids are written as JSON strings,
// so any text arrives as it is and the body stays well-formed.
class AClanJoinRequestPayload : public IClanRequestPayload {
public:
    virtual std::string_view Key() const = 0;
    std::string ToJson() const override;

protected:
    explicit AClanJoinRequestPayload(std::string requestId) : _requestId(std::move(requestId)) {}

private:
    std::string _requestId;
};

class AcceptClanJoinRequestPayload final : public AClanJoinRequestPayload {
public:
    explicit AcceptClanJoinRequestPayload(std::string requestId) : AClanJoinRequestPayload(std::move(requestId)) {}
    std::string_view Key() const override { return "ACCEPT_REQUESTS"; }
};

class RemoveClanJoinRequestPayload final : public AClanJoinRequestPayload {
public:
    explicit RemoveClanJoinRequestPayload(std::string requestId) : AClanJoinRequestPayload(std::move(requestId)) {}
    std::string_view Key() const override { return "REMOVE_REQUESTS"; }
};

// {"KICK_MEMBERS":["<member id>"]}
class KickClanMemberPayload final : public IClanRequestPayload {
public:
    explicit KickClanMemberPayload(std::string memberId) : _memberId(std::move(memberId)) {}
    std::string ToJson() const override;

private:
    std::string _memberId;
};

// {"EDIT_MEMBER_PERMISSIONS":{"<member id>":"<role word>"}}, the role as "USUAL", "ELDER", "HELPER" or
// "DIRECTOR" (null for a value outside the roles).
class EditClanMemberRolePayload final : public IClanRequestPayload {
public:
    EditClanMemberRolePayload(std::string memberId, ClanMemberRole role)
        : _memberId(std::move(memberId)), _role(role) {}
    std::string ToJson() const override;

private:
    std::string _memberId;
    ClanMemberRole _role;
};

// The clan settings body: one line per edited setting, in a fixed order.
class UpdateClanRequestParameters {
public:
    bool IsEditEmblem = false;
    std::string NewEmblem;
    bool IsEditName = false;
    std::string NewName = "newName";
    bool IsEditDescription = false;
    std::string NewDescription = "newDescription";
    bool IsEditAccessType = false;
    ClanAccessType NewAccessType = ClanAccessType::Private;
    bool IsEditMinLevel = false;
    std::int32_t NewMinLevel = 100;

    // "{", then for each set flag a line `"KEY":value,` (the last without its comma), then "}". The
    // emblem is a BannerData record in the tab-indented form; texts are JSON strings. With no flag set
    // the body is the empty object "{\n}".
    std::string ToJSON() const;
};

} // namespace VT::DataContainers::Transport
