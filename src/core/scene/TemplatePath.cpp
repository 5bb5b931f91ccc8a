/*
 * Resolves a template path against the registry, either at once or one frame later.
 */
#include "core/scene/TemplatePath.h"

#include "engine/core/ObjectTemplates.h"
#include "engine/tasks/YieldInstruction.h"

const std::string& TemplatePath::LoadTemplateImmediate() {
    Template = Engine::ObjectTemplates::Contains(Path) ? Path : std::string();
    return Template;
}

Engine::Task<> TemplatePath::LoadTemplateRoutine() {
    // Copied before the wait, so changing Path meanwhile does not alter which template this load
    // resolves.
    const std::string path = Path;
    co_await Engine::NextFrame();
    Template = Engine::ObjectTemplates::Contains(path) ? path : std::string();
}
