#pragma once

#include "match/session/MatchResultDataModel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace VT {

// The match result a client shows at the end of a match, built from what it knows at that moment: the
// session, the avatars' synchronised values and statistics, and the server's six-slot ranking list.
class MatchResultBuilder {
public:
    struct Built {
        std::shared_ptr<MatchResultDataModel> Match;
        // The local player's line inside Match, or none.
        std::shared_ptr<PlayerResultDataModel> Mine;
    };

    // topList: the players' net ids in ranking order (in team matches the winners in slots 0 to 2, the
    // losers in 3 to 5), 0 where no player stands. Also marks the battle as ended.
    static Built Build(const std::vector<std::uint32_t>& topList);
};

} // namespace VT
