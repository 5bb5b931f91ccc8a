#pragma once

#include <string>
#include <utility>

namespace Engine {

// The description of a skeleton an animator's clips are retargeted through. Headless: no pose is computed, so
// the avatar is only carried, by name, for the animator that plays on that skeleton.
class Avatar {
public:
    explicit Avatar(std::string name = {}) : _name(std::move(name)) {}

    const std::string& name() const { return _name; }

private:
    std::string _name;
};

} // namespace Engine
