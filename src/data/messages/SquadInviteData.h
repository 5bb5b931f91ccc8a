#pragma once

// Squad invitations with their expiry and acceptance, and the readiness of squad members.

#include "data/messages/ClanData.h"
#include "data/profile/RecordView.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <string>
#include <utility>

namespace VT::DataContainers {

class ISquadInviteStateData {
public:
    virtual ~ISquadInviteStateData() = default;
    VT_VIEW(std::int64_t, ExpireTimestamp);
    VT_VIEW(bool, Accepted);
};

// The expiry (Unix seconds, UTC) and acceptance of a squad invitation.
class SquadInviteStateData : public ISquadInviteStateData {
    VT_REFLECTABLE(SquadInviteStateData);

public:
    std::int64_t ExpireTimestamp = 0;
    bool Accepted = false;

    VT_VIEW_OF(ExpireTimestamp)
    VT_VIEW_OF(Accepted)
};

class ISquadInviteData {
public:
    virtual ~ISquadInviteData() = default;
    VT_VIEW(const ISquadData&, Squad);
    VT_VIEW(const ISquadInviteStateData&, State);
};

// A squad invitation: the squad and the state of the invitation.
class SquadInviteData : public ISquadInviteData {
public:
    SquadInviteData(SquadData squad, std::int64_t expireTimestamp, bool accepted)
        : _squad(std::move(squad)), _state(MakeState(expireTimestamp, accepted)) {}

    const ISquadData& GetSquad() const override { return _squad; }
    const ISquadInviteStateData& GetState() const override { return _state; }
    SquadInviteStateData& State() { return _state; }

private:
    static SquadInviteStateData MakeState(std::int64_t expireTimestamp, bool accepted) {
        SquadInviteStateData state;
        state.ExpireTimestamp = expireTimestamp;
        state.Accepted = accepted;
        return state;
    }

    SquadData _squad;
    SquadInviteStateData _state;
};

class ISquadReadinessData {
public:
    virtual ~ISquadReadinessData() = default;
    VT_VIEW(bool, Ready);
    VT_VIEW(std::int32_t, BalanceVersion);
};

// A squad member's readiness, and the balance version the member's client runs.
class SquadReadinessData : public ISquadReadinessData {
    VT_REFLECTABLE(SquadReadinessData);

public:
    bool Ready = false;
    std::int32_t BalanceVersion = 0;

    VT_VIEW_OF(Ready)
    VT_VIEW_OF(BalanceVersion)
};

} // namespace VT::DataContainers
