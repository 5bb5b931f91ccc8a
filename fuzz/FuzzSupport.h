#pragma once

// What the game's fuzz targets share: a quiet log, a failed property as a crash the fuzzer reports, and a
// resource root of their own for targets that read files as the game does.

#include "engine/log/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace VT::Fuzz {

inline void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// Once per process: log lines would only slow the fuzzer down.
inline void Quiet() {
    static const bool quiet = [] {
        Engine::Log::SetStderrEnabled(false);
        return true;
    }();
    (void)quiet;
}

// A directory of the process's own under the temporary directory, made on first use.
inline const std::filesystem::path& ScratchRoot() {
    static const std::filesystem::path root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "vt_fuzz_XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        Check(made != nullptr);
        return std::filesystem::path(made);
    }();
    return root;
}

// Writes the text to the file under the scratch root (folders made as needed).
inline void WriteScratch(std::string_view relative, std::string_view text) {
    const std::filesystem::path path = ScratchRoot() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

} // namespace VT::Fuzz
