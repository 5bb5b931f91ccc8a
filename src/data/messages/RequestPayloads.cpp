/*
 * Describes the login and registration records and the pair of texts; the ping and pong records
 * are registered without fields, as they hold none.
 */
#include "data/messages/RequestPayloads.h"

#include "engine/reflect/TypeBuilder.h"

namespace VT::DataContainers {

VT_DESCRIBE(LoginRequestPayload) {
    VT_FIELD(id);
    VT_FIELD(ping);
}

VT_DESCRIBE(RegisterRequestPayload) {
    VT_FIELD(gameVersion);
    VT_FIELD(vendorId);
    VT_FIELD(adId);
    VT_FIELD(ping);
}

VT_DESCRIBE(PingResponsePayload) {}

VT_DESCRIBE(PongRequestPayload) {}

VT_DESCRIBE(ServiceTokens) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(Sandbox);
    VT_FIELD(Production);
}

} // namespace VT::DataContainers
