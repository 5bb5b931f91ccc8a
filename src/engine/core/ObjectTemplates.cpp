/*
 * Keeps no registry of its own: each call looks up the current world afresh, so a path is only
 * found under the world it was registered in.
 */
#include "engine/core/ObjectTemplates.h"

#include "engine/core/detail/ObjectWorld.h"

namespace Engine {

bool ObjectTemplates::Register(std::string path, Builder builder) {
    return Detail::World::Get().RegisterTemplate(std::move(path), std::move(builder));
}

bool ObjectTemplates::Unregister(std::string_view path) {
    return Detail::World::Get().UnregisterTemplate(path);
}

bool ObjectTemplates::Contains(std::string_view path) {
    return Detail::World::Get().HasTemplate(path);
}

} // namespace Engine
