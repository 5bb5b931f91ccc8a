/*
 * Hands the step on to the current world by move, and returns its answer.
 */
#include "engine/core/ObjectTemplateSteps.h"

#include "engine/core/detail/ObjectWorld.h"

namespace Engine {

bool ExtendObjectTemplate(std::string_view path, ObjectTemplates::Builder step) {
    return Detail::World::Get().ExtendTemplate(path, std::move(step));
}

} // namespace Engine
