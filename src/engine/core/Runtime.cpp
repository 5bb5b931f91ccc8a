/*
 * Makes the world current once its base is built, and leaves it before that base is torn down.
 */
#include "engine/core/Runtime.h"

#include <utility>

namespace Engine {

Runtime::Runtime(std::shared_ptr<IClock> clock) : World(std::move(clock)), _entered(std::make_unique<Scope>(*this)) {}

Runtime::~Runtime() {
    _entered.reset();
}

Runtime* Runtime::Current() {
    return dynamic_cast<Runtime*>(World::Current());
}

} // namespace Engine
