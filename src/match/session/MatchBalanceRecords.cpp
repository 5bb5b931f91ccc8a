// The balance records the session's rewards read. They sit apart because the balance registry's
// headers name a VT::GameModeType of their own, which cannot meet the session's.
#include "data/balance/BalanceRecords.h"
#include "data/balance/BalanceRegistryData.h"
#include "match/session/BattleRewardSystem.h"

namespace VT::Detail {

std::optional<std::int32_t> RateWindowMatchesCount() {
    const auto window = BalanceRegistryData::GameReviewsWindowData();
    return window ? std::optional<std::int32_t>(window->MatchesCount) : std::nullopt;
}

} // namespace VT::Detail
