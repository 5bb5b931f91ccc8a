#pragma once

namespace Engine {

// An object with resources to give back before it goes. The container calls Dispose on the objects it made
// (one shared instance per binding) when the container is disposed, in the reverse order of their making.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

} // namespace Engine
