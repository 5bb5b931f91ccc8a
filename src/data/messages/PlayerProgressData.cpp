/*
 * Describes the two progress records for reflection. The outer one names its JSON keys in lower
 * camel case; the inner one keeps the member spelling, which is also how the request names those
 * fields.
 */
#include "data/messages/PlayerProgressData.h"

#include "engine/reflect/TypeBuilder.h"

namespace VT::DataContainers {

VT_DESCRIBE(PlayerProgressData) {
    VT_FIELD(Nickname);
    VT_FIELD(RealRating);
}

VT_DESCRIBE(MatchPlayersProgressData) {
    VT_FIELD(Id).JsonName("id");
    VT_FIELD(Version).JsonName("version");
    VT_FIELD(UpdatedAt).JsonName("updatedAt");
    VT_FIELD(CreatedAt).JsonName("createdAt");
    VT_FIELD(Commands).JsonName("commands");
    VT_FIELD(Progress).JsonName("progress");
    VT_FIELD(LastSessionId).JsonName("lastSessionId");
    VT_FIELD(SupportId).JsonName("supportId");
    VT_FIELD(Tags).JsonName("tags");
}

} // namespace VT::DataContainers
