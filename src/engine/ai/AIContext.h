#pragma once

#include "engine/math/Uuid.h"

namespace Engine {

// The decision context that a graph's scorers and actions receive: the game derives its own (a bot's, a
// creature's) and its scorers cast to it.
class IAIContext {
public:
    virtual ~IAIContext() = default;
};

// Answers the context of its object for a graph; null while it has none (the client then skips that
// evaluation).
class IContextProvider {
public:
    virtual ~IContextProvider() = default;
    virtual IAIContext* GetContext(const Uuid& graphId) = 0;
};

} // namespace Engine
