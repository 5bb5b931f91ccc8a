/*
 * Describes the invitation state and the readiness record; only the readiness keys are renamed to
 * lower camel case.
 */
#include "data/messages/SquadInviteData.h"

#include "engine/reflect/TypeBuilder.h"

namespace VT::DataContainers {

VT_DESCRIBE(SquadInviteStateData) {
    VT_FIELD(ExpireTimestamp);
    VT_FIELD(Accepted);
}

VT_DESCRIBE(SquadReadinessData) {
    VT_FIELD(Ready).JsonName("ready");
    VT_FIELD(BalanceVersion).JsonName("balanceVersion");
}

} // namespace VT::DataContainers
