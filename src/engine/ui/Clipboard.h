#pragma once

// The system clipboard. This platform gives the game none to reach, so the copied text is kept by the process.

#include <string>

namespace Engine {

class Clipboard {
public:
    static void SetText(std::string text);
    static std::string Text();
};

} // namespace Engine
