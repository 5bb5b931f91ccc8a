/*
 * Passes a rating change to the assigned adapter, or to the shared instance when none is set.
 */
#include "devtools/league/LeagueCheat.h"

#include "profile/facade/PlayerClientDataAdapter.h"

namespace VT::DevTools {

void LeagueCheat::AddRating(std::int32_t ratingDelta) {
    IPlayerClientDataAdapter& adapter = _adapter ? *_adapter : PlayerClientDataAdapter::Instance();
    adapter.CheatChangeRating(ratingDelta);
}

} // namespace VT::DevTools
