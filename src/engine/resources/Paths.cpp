/*
 * Settles on one data directory, creates it and hands out its path. The choice is made at the
 * first request and kept, so a later change of the environment has no effect until
 * `SetPersistentDataPath` clears the state. That call releases the preferences store first,
 * because the store saves under the old path as it goes.
 */
#include "engine/resources/Paths.h"

#include "engine/log/Log.h"
#include "engine/resources/PlayerPrefs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace Engine {
namespace fs = std::filesystem;

namespace {

// Resolving and creating are tracked apart: after a failed creation `created` stays false and each
// request tries again, while `failureLogged` keeps the repeats quiet.
struct PathsState {
    std::string explicitPath;
    std::optional<std::string> resolved;
    bool created = false;
    bool failureLogged = false;
};

PathsState& GetPathsState() {
    static PathsState state;
    return state;
}

std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

std::optional<std::string> HomeDirectory() {
    if (auto home = Env("HOME")) {
        return home;
    }
    // `sysconf` gives -1 when it knows no limit, hence the fallback size. `getpwuid_r` returns 0
    // with a null `found` for a user without an entry, so both are checked. `pw_dir` points into
    // `buffer` and is copied before that goes.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && *found->pw_dir != '\0') {
        return std::string(found->pw_dir);
    }
    return std::nullopt;
}

fs::path Resolve(const PathsState& s) {
    if (!s.explicitPath.empty()) {
        return s.explicitPath;
    }
    if (auto dir = Env("VT_DATA_DIR")) {
        return *dir;
    }
    // XDG_DATA_HOME must be absolute; a relative value is ignored.
    if (auto xdg = Env("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
        return fs::path(*xdg) / "voidtide";
    }
    if (auto home = HomeDirectory()) {
        return fs::path(*home) / ".local" / "share" / "voidtide";
    }
    Log::Error("[Paths] No home directory: keeping data in \"voidtide-data\" under the working directory");
    return "voidtide-data";
}

} // namespace

std::string Paths::PersistentDataPath() {
    PathsState& s = GetPathsState();
    if (!s.resolved) {
        std::error_code ec;
        fs::path path = Resolve(s);
        // Made absolute once, so a later change of the working directory does not move the data.
        fs::path absolute = fs::absolute(path, ec);
        s.resolved = (ec ? path : absolute).lexically_normal().string();
    }
    if (!s.created) {
        std::error_code ec;
        fs::create_directories(*s.resolved, ec);
        s.created = !ec && fs::is_directory(*s.resolved, ec);
        if (!s.created && !s.failureLogged) {
            s.failureLogged = true;
            Log::Error("[Paths] Cannot create the persistent data directory \"" + *s.resolved +
                       "\": " + (ec ? ec.message() : "not a directory"));
        }
    }
    return *s.resolved;
}

void Paths::SetPersistentDataPath(std::string path) {
    // Saved now, not at the next use: by then the old folder may be gone, and the save would make it again.
    PlayerPrefs::Release();
    PathsState& s = GetPathsState();
    // Clearing the whole state makes the new setting resolve, create and log a failure afresh.
    s = PathsState{};
    s.explicitPath = std::move(path);
}

} // namespace Engine
