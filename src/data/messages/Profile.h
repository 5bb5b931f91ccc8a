#pragma once

// The profile envelope and the answers that carry it.

#include "data/profile/ProfileData.h"
#include "engine/json/Json.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace VT::DataContainers::Transport {

// The profile envelope the backend wraps a profile document in.
class Profile {
    VT_REFLECTABLE(Profile);

public:
    // Not read by the client.
    std::string get_id;
    // The player's user identifier.
    std::string _id;
    // The profile's commit number.
    std::int32_t version = 0;
    // Unix seconds, as createdAt.
    std::int64_t updatedAt = 0;
    std::int64_t createdAt = 0;
    // Server-side command state; not interpreted here.
    std::map<std::string, Engine::JsonValue> commands;
    std::optional<ProfileData> progress;
    std::string lastSessionId;
    // The support-desk identifier.
    std::string supportId;
    std::string gameVersion;
    std::string lastMatchId;
    std::string normalizedUsername;
    // Round-trip time in milliseconds per server region.
    std::map<std::string, std::int32_t> regionalPings;
};

class Sync {
    VT_REFLECTABLE(Sync);

public:
    std::string id;
    std::string supportId;
    std::string createdAt;
    std::string facebookId;
};

// The answer to a profile save or reset. Without a profile the save succeeded under commitId; with one, recoveryNeeded
// says what to do ("CHOICE": the player chooses, "FORCE": the server's version is taken, anything else is a failure)
// and the commit number is the profile's version.
class Commit {
    VT_REFLECTABLE(Commit);

public:
    std::optional<Profile> profile;
    bool compatibleProfile = false;
    std::optional<Sync> sync;
    std::int32_t commitId = 0;
    std::string recoveryNeeded;
};

// One element of the lists the profile look-ups return; the client reads profile.
class CompatibleProfile {
    VT_REFLECTABLE(CompatibleProfile);

public:
    bool compatibleProfile = false;
    std::optional<Profile> profile;
    std::optional<Sync> syncIds;
};

class ProfileProgressChangedResponsePayload {
    VT_REFLECTABLE(ProfileProgressChangedResponsePayload);

public:
    std::optional<Profile> profile;
};

} // namespace VT::DataContainers::Transport
