/*
 * Describes the profile envelope and the answers around it for reflection, with empty texts
 * treated as absent. No field is given a separate JSON name, so renaming a member, even one such
 * as _id, would break the match with the backend's keys.
 */
#include "data/messages/Profile.h"

#include "engine/reflect/TypeBuilder.h"

namespace VT::DataContainers::Transport {

VT_DESCRIBE(Profile) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(get_id);
    VT_FIELD(_id);
    VT_FIELD(version);
    VT_FIELD(updatedAt);
    VT_FIELD(createdAt);
    VT_FIELD(commands);
    VT_FIELD(progress);
    VT_FIELD(lastSessionId);
    VT_FIELD(supportId);
    VT_FIELD(gameVersion);
    VT_FIELD(lastMatchId);
    VT_FIELD(normalizedUsername);
    VT_FIELD(regionalPings);
}

VT_DESCRIBE(Sync) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(id);
    VT_FIELD(supportId);
    VT_FIELD(createdAt);
    VT_FIELD(facebookId);
}

VT_DESCRIBE(Commit) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(profile);
    VT_FIELD(compatibleProfile);
    VT_FIELD(sync);
    // The member starts at 0, so a 0 alone does not prove that a number was sent.
    VT_FIELD(commitId);
    VT_FIELD(recoveryNeeded);
}

VT_DESCRIBE(CompatibleProfile) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(compatibleProfile);
    VT_FIELD(profile);
    VT_FIELD(syncIds);
}

VT_DESCRIBE(ProfileProgressChangedResponsePayload) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(profile);
}

} // namespace VT::DataContainers::Transport
