#pragma once

#include <string>

namespace Engine {
class Transform;
}

namespace Utils::UI {

class TouchHitLogger {
public:
    // The names of the object's parents from the root down to the object itself, joined with " > ".
    static std::string GetParentTree(const Engine::Transform& transform);
};

} // namespace Utils::UI
