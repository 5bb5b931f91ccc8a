#include "match/session/MatchSkinResolution.h"

namespace VT {

// The skin rules are the match's equipment resolvers; until they are in, every avatar keeps its template's
// skins.
void ResolveSkin(Player& /*avatar*/, const std::shared_ptr<ProfileModel>& /*profile*/) {}

} // namespace VT
