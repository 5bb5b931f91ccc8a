/*
 * Gives the reflection layer the member names of Session, DuelSession and ProfileModel, so that
 * code can look members up by text.
 */
#include "core/observables/test/PolledFixture.h"

#include "engine/reflect/TypeBuilder.h"

namespace PolledTest {

VT_DESCRIBE(Session) {
    VT_FIELD(State);
    VT_FIELD(RemainHealth);
    VT_FIELD(Speed);
    VT_FIELD(Title);
    VT_FIELD(CardsIds);
    VT_FIELD(Instance);
    VT_FIELD(AvatarsIds);
    VT_FIELD(_region).Private();
    VT_PROPERTY(AccessType, GetAccessType, SetAccessType);
    // Named with a getter alone, while AccessType also names a setter.
    VT_PROPERTY(Doubled, Doubled);
}

VT_DESCRIBE(DuelSession) {
    VT_BASE(Session);
    VT_FIELD(Round);
}

VT_DESCRIBE(ProfileModel) {
    VT_FIELD(MatchNum);
    VT_FIELD(Friends);
}

} // namespace PolledTest
