#pragma once

#include "engine/math/Uuid.h"

#include <cstdint>

namespace Engine {

class AIGraphInstance;

// The decision context that a graph's scorers and actions receive: the game derives its own (a bot's, a
// creature's) and its scorers cast to it.
class IAIContext {
public:
    virtual ~IAIContext() = default;

    // While a graph's options are scored with the context, a number no other scoring with it has; 0 at any other
    // time. No action runs until the scoring ends, so a scorer may keep what it read for the rest of it.
    std::uint64_t scoringPass() const { return _scoringPass; }

private:
    friend class AIGraphInstance;

    std::uint64_t _scoringPass = 0;
    std::uint64_t _scorings = 0;
};

// Answers the context of its object for a graph; null while it has none (the client then skips that
// evaluation).
class IContextProvider {
public:
    virtual ~IContextProvider() = default;
    virtual IAIContext* GetContext(const Uuid& graphId) = 0;
};

} // namespace Engine
