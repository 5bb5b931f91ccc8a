#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

namespace Detail {
class World;
}

enum class LoadSceneMode : std::uint8_t {
    Single = 0,   // replaces every loaded scene (objects kept with DontDestroyOnLoad survive)
    Additive = 1, // adds the scene beside the loaded ones
};

// A value naming one loaded (or once loaded) scene. Its name, path and build index stay readable after
// the scene is unloaded; isLoaded and the root objects are looked up live. Two values are equal when they
// name the same load of a scene: loading a scene again gives a different one.
class Scene {
public:
    Scene() = default;

    bool IsValid() const { return _handle != 0; }
    int handle() const { return _handle; }
    const std::string& name() const { return _name; }
    const std::string& path() const { return _path; }
    // -1 for scenes outside the build list, the initial scene and the DontDestroyOnLoad scene.
    int buildIndex() const { return _buildIndex; }
    bool isLoaded() const;
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;

    friend bool operator==(const Scene& a, const Scene& b) { return a._handle == b._handle; }

private:
    friend class Detail::World;

    int _handle = 0;
    std::string _name;
    std::string _path;
    int _buildIndex = -1;
};

} // namespace Engine
