#pragma once

#include "engine/tasks/Task.h"

#include <string>

// A reference to an object template by its resource path, loaded on demand. Object templates are the
// builders registered by path (Engine::ObjectTemplates); a loaded template is known by its path.
class TemplatePath {
public:
    std::string Path;
    // The loaded template's path; empty while none is loaded (or Path names none).
    std::string Template;

    // Loads at once; gives Template.
    const std::string& LoadTemplateImmediate();
    // Loads as the asynchronous load does: the template is there from the next frame.
    Engine::Task<> LoadTemplateRoutine();
};
