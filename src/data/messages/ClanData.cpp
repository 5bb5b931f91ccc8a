/*
 * Lists the fields of the clan and squad records for reflection, with JsonName giving the JSON key
 * where it is set apart from the member's name. The view getters in the header do not go through
 * these lists, so a field can be described here and still be absent from its view.
 */
#include "data/messages/ClanData.h"

#include "engine/reflect/TypeBuilder.h"

namespace VT::DataContainers {

// UpdateClanRequestParameters serializes this record as the EDIT_EMBLEM value, so a change here
// also changes that request.
VT_DESCRIBE(BannerData) {
    VT_FIELD(Id);
}

VT_DESCRIBE(ClanMemberData) {
    VT_FIELD(Id).JsonName("id");
    VT_FIELD(Role).JsonName("role");
    VT_FIELD(JoinedAt).JsonName("joinedAt");
    VT_FIELD(Score).JsonName("score");
    VT_FIELD(LastVisited).JsonName("lastVisited");
}

// The clan's identifier is under "_id", whereas a member's is under "id". MemberCount comes from
// "memberAmount" and is separate from the size of members.
VT_DESCRIBE(ClanInfoData) {
    VT_FIELD(Id).JsonName("_id");
    VT_FIELD(CreatedAt).JsonName("createdAt");
    VT_FIELD(Name).JsonName("name");
    VT_FIELD(Country).JsonName("country");
    VT_FIELD(Description).JsonName("description");
    VT_FIELD(Owner).JsonName("owner");
    VT_FIELD(Score).JsonName("score");
    VT_FIELD(AccessType).JsonName("accessType");
    VT_FIELD(MinLevel).JsonName("minLevel");
    VT_FIELD(MemberCount).JsonName("memberAmount");
    VT_FIELD(emblem);
    VT_FIELD(members);
}

VT_DESCRIBE(ClanJoinRequestData) {
    VT_FIELD(GUID);
    VT_FIELD(InvokerId);
    VT_FIELD(ClanId);
    VT_FIELD(PlayerId);
    VT_FIELD(JoiningHash);
    VT_FIELD(MessageIndex);
}

VT_DESCRIBE(ClanHelpRequestData) {
    VT_FIELD(GUID);
    VT_FIELD(ClanId);
    VT_FIELD(PlayerId);
    VT_FIELD(Grant);
    VT_FIELD(Type);
    VT_FIELD(ContributorsAmount);
    VT_FIELD(CreatedAt);
    VT_FIELD(IsClosed);
    VT_FIELD(Contributions);
}

VT_DESCRIBE(ClanData) {
    VT_FIELD(Info);
    VT_FIELD(JoinRequests);
    VT_FIELD(HelpRequests);
}

VT_DESCRIBE(ClanJoinResultData) {
    VT_FIELD(status);
    VT_FIELD(request);
    VT_FIELD(clan);
}

// ReadyPlayers is under the shorter key "ready".
VT_DESCRIBE(SquadData) {
    VT_FIELD(Id).JsonName("_id");
    VT_FIELD(Players).JsonName("players");
    VT_FIELD(Invites).JsonName("invites");
    VT_FIELD(ReadyPlayers).JsonName("ready");
    VT_FIELD(CreatedAt).JsonName("createdAt");
}

} // namespace VT::DataContainers
