#pragma once

#include <string>
#include <vector>

namespace Engine {

// A set of inline sprites a text's "<sprite=N>" tags draw from: N indexes `sprites`.
struct SpriteAsset {
    std::string name;
    std::vector<std::string> sprites;
};

} // namespace Engine
