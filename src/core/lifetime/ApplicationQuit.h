#pragma once

#include "engine/core/Application.h"

namespace VT {

// Whether the application has begun to quit: the engine's flag (Engine::Application::isQuitting), which
// the engine sets when the application quits, before its objects go. From then on singletons are neither
// created nor handed out. Main thread only.
class ApplicationQuit {
public:
    static bool IsQuitting() { return Engine::Application::isQuitting; }
    static void Begin() { Engine::Application::isQuitting = true; }
    // A new run of the application in the same process (each test runs one).
    static void Clear() { Engine::Application::isQuitting = false; }
};

} // namespace VT
