/*
 * Records each request in per-world state, keeping a running count and only the latest argument.
 */
#include "engine/core/AndroidActivity.h"

#include "engine/log/Log.h"

namespace Engine {

void AndroidActivity::moveTaskToBack(bool nonRoot) {
    Requests& requests = *_requests;
    ++requests.Count;
    requests.LastNonRoot = nonRoot;
    Log::Info("[Activity] moveTaskToBack");
}

} // namespace Engine
