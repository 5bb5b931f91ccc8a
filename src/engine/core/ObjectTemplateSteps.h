#pragma once

#include "engine/core/ObjectTemplates.h"

#include <string_view>

namespace Engine {

// Adds a step to the object template registered at the path in the current world: instantiating runs the
// template's builder, then its steps in the order they were added. A library that sees both a template and the
// parts another library puts on it completes the template this way, without the template's own code knowing
// those parts. Refused (logged, false) without a template at the path or without a step; registering the path
// again drops its steps with its builder.
bool ExtendObjectTemplate(std::string_view path, ObjectTemplates::Builder step);

} // namespace Engine
