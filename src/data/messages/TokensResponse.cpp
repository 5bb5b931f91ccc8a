/*
 * Describes the token authentication answer, whose profile may be missing.
 */
#include "data/messages/TokensResponse.h"

#include "engine/reflect/TypeBuilder.h"

namespace VT {

VT_DESCRIBE(TokensResponse) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(profile);
    VT_FIELD(tokenType);
}

} // namespace VT
