/*
 * Builds a readable hierarchy path by climbing the parent links and then joining the names in
 * reverse.
 */
#include "core/scene/TouchHitLogger.h"

#include "engine/core/Transform.h"

#include <vector>

namespace Utils::UI {

std::string TouchHitLogger::GetParentTree(const Engine::Transform& transform) {
    std::vector<const Engine::Transform*> chain;
    for (const Engine::Transform* current = &transform; current; current = current->parent()) {
        chain.push_back(current);
    }
    std::string tree;
    // The chain starts at the object, so walking it backwards puts the root first, as in "Canvas >
    // Panel > Button".
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!tree.empty()) {
            tree += " > ";
        }
        tree += (*it)->name();
    }
    return tree;
}

} // namespace Utils::UI
