/*
 * Keeps one table of 32 layer names for the whole process and turns names into layer numbers or
 * bit masks, and numbers back into names. Whoever reads or writes the table holds its mutex. A
 * layer that has a name keeps it, so a number once found for a name stays right.
 */
#include "engine/physics/LayerMask.h"

#include "engine/log/Log.h"

#include <array>
#include <mutex>
#include <string>

namespace Engine {
namespace {

struct LayerNames {
    std::mutex mutex;
    std::array<std::string, 32> names{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
};

LayerNames& Names() {
    static LayerNames names;
    return names;
}

// The caller must hold the table's mutex. An empty name would match the first unnamed layer, 3 at
// the start, so callers turn empty names away first.
int Find(const LayerNames& table, std::string_view name) {
    for (int layer = 0; layer < 32; ++layer) {
        if (table.names[static_cast<std::size_t>(layer)] == name) {
            return layer;
        }
    }
    return -1;
}

} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) {
        return -1;
    }
    LayerNames& table = Names();
    std::lock_guard lock(table.mutex);
    return Find(table, name);
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) {
        return {};
    }
    LayerNames& table = Names();
    std::lock_guard lock(table.mutex);
    return table.names[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0) {
            // "Default" and "Water" give 1 | 16 = 17.
            mask |= 1U << static_cast<unsigned>(layer);
        }
    }
    return static_cast<int>(mask);
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer > 31 || name.empty()) {
        Log::Error("LayerMask: cannot name layer " + std::to_string(layer) + " \"" + std::string(name) + "\"");
        return false;
    }
    LayerNames& table = Names();
    std::lock_guard lock(table.mutex);
    std::string& current = table.names[static_cast<std::size_t>(layer)];
    if (current == name) {
        return true;
    }
    // Find rather than NameToLayer: the mutex is already held here and is not recursive, so
    // locking it again would deadlock.
    const int other = Find(table, name);
    if (!current.empty() || other >= 0) {
        Log::Error("LayerMask: layer " + std::to_string(layer) + " cannot be named \"" + std::string(name) + "\": " +
                   (other >= 0 ? "layer " + std::to_string(other) + " has that name" : "it is \"" + current + "\""));
        return false;
    }
    current = name;
    return true;
}

} // namespace Engine
