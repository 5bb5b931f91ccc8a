#include "data/backend/AsyncOperation.h"

namespace VT {

namespace {

class CompletionRunner final : public Engine::IEnumerator {
public:
    explicit CompletionRunner(const AsyncOperation<>& operation) : _operation(operation) {}
    bool MoveNext() override { return !_operation.IsComplete(); }
    Engine::YieldValue Current() const override { return {}; }

private:
    const AsyncOperation<>& _operation;
};

} // namespace

bool AsyncOperation<void>::MoveNext() {
    // Made here, not in the constructor, so that a derived class's Wait is the one called.
    if (!_runner) {
        _runner = Wait();
    }
    return _runner && _runner->MoveNext();
}

Engine::YieldValue AsyncOperation<void>::Current() const {
    return _runner ? _runner->Current() : Engine::YieldValue();
}

std::unique_ptr<Engine::IEnumerator> AsyncOperation<void>::Wait() {
    return std::make_unique<CompletionRunner>(*this);
}

} // namespace VT
