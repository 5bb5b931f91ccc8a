#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VT {

class ProfileModel;

// An expected participant of a match, human or bot. The session's list of them drives acceptance, bots,
// teams and the avatars made.
class KnownPlayer {
public:
    std::string UserId;
    std::string TeamId;
    std::string SquadId;
    std::string PreferredTeam;
    bool IsBot = false;
    bool IsRespawnable = false;
    bool HasFixedSpawn = false;
    bool AutoShoot = false;
    Engine::Vector3 FixedSpawnPosition;
    Engine::Quaternion FixedSpawnRotation = Engine::Quaternion::identity;
    std::int32_t BalanceVersion = 0;
    bool HasEntered = false;
    bool HasLeft = false;
    // Raised whenever Profile is set, even to the same value.
    Engine::Event<void(KnownPlayer* player)> OnProfileChanged;

    const std::shared_ptr<ProfileModel>& Profile() const { return _profile; }
    void Profile(std::shared_ptr<ProfileModel> profile);

private:
    std::shared_ptr<ProfileModel> _profile;
};

using KnownPlayers = std::vector<std::shared_ptr<KnownPlayer>>;

enum class PlayerAcceptanceMode : std::int32_t {
    All = 0,        // the game mode decides
    OnlyListed = 1, // only known players take part
    DontAccept = 2, // every connection is dropped
};

} // namespace VT
