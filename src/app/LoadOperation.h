#pragma once

#include "engine/core/AsyncOperation.h"

#include <memory>
#include <utility>

namespace VT {

// A load that runs over frames: its progress (0 to 1) and whether it is done.
class ILoadOperation {
public:
    virtual ~ILoadOperation() = default;
    virtual float Progress() const = 0;
    virtual bool IsDone() const = 0;
};

// An engine operation (a scene load) seen as a load.
class EngineLoadOperation final : public ILoadOperation {
public:
    explicit EngineLoadOperation(std::shared_ptr<Engine::AsyncOperation> operation)
        : _operation(std::move(operation)) {}
    float Progress() const override { return _operation->progress(); }
    bool IsDone() const override { return _operation->isDone(); }

private:
    std::shared_ptr<Engine::AsyncOperation> _operation;
};

} // namespace VT
