#pragma once

#include "engine/core/Transform.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace VT {

// The transforms from one up to its root with their change stamps, as last captured. While they all stand
// (same transforms, same stamps) so does the world placement, so whatever was derived from it still holds
// and need not be read again, which walks the same chain with the arithmetic of every level. A chain deeper
// than the room kept never counts as standing.
class PlacementStamps {
public:
    bool Same(const Engine::Transform& transform) const {
        std::size_t i = 0;
        for (const Engine::Transform* t = &transform; t; t = t->parent(), ++i) {
            if (i >= _count || _links[i].transform != t || _links[i].stamp != t->changeStamp()) {
                return false;
            }
        }
        return i == _count;
    }
    void Capture(const Engine::Transform& transform) {
        _count = 0;
        for (const Engine::Transform* t = &transform; t; t = t->parent()) {
            if (_count == Room) {
                _count = 0;
                return;
            }
            _links[_count++] = {t, t->changeStamp()};
        }
    }

private:
    struct Link {
        const Engine::Transform* transform = nullptr; // compared, never followed
        std::uint64_t stamp = 0;
    };
    static constexpr std::size_t Room = 6;
    std::array<Link, Room> _links{};
    std::size_t _count = 0;
};

} // namespace VT
