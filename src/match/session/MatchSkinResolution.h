#pragma once

#include <memory>

namespace VT {

class Player;
class ProfileModel;

// Chooses the avatar's body and weapon skins once its participant's profile is known (server): what the
// profile chose for a human, a drawn one for a bot. The avatar set-up calls it between the ratings and the
// league.
void ResolveSkin(Player& avatar, const std::shared_ptr<ProfileModel>& profile);

} // namespace VT
