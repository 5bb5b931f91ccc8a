/*
 * Gives tests files and environment variables that are undone when the owning object goes.
 * ScopedEnv changes state shared by the whole process, so objects for the same name must end in
 * reverse order of creation to bring back the first value.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace Engine::Testing {

// A fresh directory under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vt-resources-XXXXXX").string();
        // Replaces the X's inside the buffer itself, so afterwards pattern holds the real name.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        _path = pattern;
    }
    ~TempDir() {
        // With an error code, a failed removal is passed over instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(std::string_view relative) const { return _path / relative; }

    // Writes the file, creating its folders.
    std::filesystem::path Write(std::string_view relative, std::string_view content) const {
        std::filesystem::path file = _path / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, before the path is returned.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        return file;
    }

private:
    std::filesystem::path _path;
};

// An empty file gives an empty string; nullopt means it could not be opened.
inline std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets (or, with nullopt, unsets) an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
        // Copied at once, since changing the variable may invalidate the pointer.
        if (const char* old = std::getenv(name)) {
            _old = old;
        }
        Apply(value);
    }
    ~ScopedEnv() { Apply(_old); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            setenv(_name, value->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }
    // Only the pointer is kept, so the name must outlive the object.
    const char* _name;
    std::optional<std::string> _old;
};

} // namespace Engine::Testing
