#pragma once

#include <string>

namespace Engine {

// Where the application keeps its own files across runs.
class Paths {
public:
    // The writable per-application directory: SetPersistentDataPath, else the environment variable
    // VT_DATA_DIR, else $XDG_DATA_HOME/voidtide, else ~/.local/share/voidtide. Relative settings are taken
    // from the working directory. Created when first asked for; a failure is logged (once per setting)
    // and the path is returned all the same, so the writes that follow report their own errors.
    static std::string PersistentDataPath();
    // An empty path goes back to the environment and the default.
    static void SetPersistentDataPath(std::string path);
};

} // namespace Engine
