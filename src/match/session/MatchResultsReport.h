#pragma once

#include "data/messages/MatchCompleteData.h"
#include "engine/perworld/PerWorld.h"

#include <cstdint>
#include <functional>
#include <string>

namespace VT {

class ScoresManager;

// The match server's final results of its match, in the backend's report form without the report's own
// ids, handed once, when the match is finished, to whoever the server's assembly named (the backend the
// server reports to). Without one nothing leaves the server.
class MatchResultsReport {
public:
    using Sink = std::function<void(const DataContainers::MatchCompleteData& results)>;

    static Sink& Current() { return *_current; }

    // Every counted avatar's place, rating changes, gold, kills, amulets, assists, damage, heal, remaining health and
    // how it left the match (disconnects, abandon, leave status), in the scores' order.
    static DataContainers::MatchCompleteData Build(const ScoresManager& scores, std::int32_t gameModeType,
                                                   std::string map);

private:
    static inline Engine::PerWorld<Sink> _current;
};

} // namespace VT
