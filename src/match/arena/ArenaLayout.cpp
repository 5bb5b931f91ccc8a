/*
 * Searches the loaded objects for the layout on each call, caching nothing.
 */
#include "match/arena/ArenaLayout.h"

#include "engine/core/Object.h"

namespace VT {

ArenaLayout* ArenaLayout::Current() {
    return Engine::Object::FindObjectOfType<ArenaLayout>(true);
}

} // namespace VT
