#include "engine/resources/KeepAside.h"

#include "engine/log/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Engine {

namespace {

// Renames without replacing an existing name: 0, or the errno (EEXIST when the name is taken).
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // A file system without the flag: main thread only, so looking first is enough.
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) {
        return EEXIST;
    }
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string CopyName(const std::string& path, int copy) {
    std::string aside = path + ".corrupt";
    if (copy > 0) {
        aside += "." + std::to_string(copy);
    }
    return aside;
}

// Keeps `path` as `aside`: 0, or the errno (EEXIST when the name is taken).
int KeepAs(const std::string& path, const std::string& aside, KeepBy how, bool& stillInPlace) {
    stillInPlace = false;
    if (how == KeepBy::Linking) {
        // A second name never replaces one that exists.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            stillInPlace = true;
            return 0;
        }
        if (errno == EEXIST) {
            return EEXIST;
        }
        // No such names here (or a directory): moved instead.
    }
    return RenameNoReplace(path, aside);
}

// Makes room once every name is taken: the oldest copy stays, the newest moves next to it so that the names
// keep the order the copies were made in, and the ones between them go.
void LetGoOfMiddleCopies(const std::string& path) {
    constexpr int Newest = KeptAside::MaxCopies - 1;
    for (int copy = 1; copy < Newest; ++copy) {
        std::error_code ec;
        std::filesystem::remove_all(CopyName(path, copy), ec);
        if (ec) {
            Log::Error("[KeepAside] Cannot let the damaged copy \"" + CopyName(path, copy) + "\" go: " + ec.message());
        }
    }
    const bool moved = RenameNoReplace(CopyName(path, Newest), CopyName(path, 1)) == 0;
    Log::Warning("[KeepAside] " + std::to_string(KeptAside::MaxCopies) + " damaged copies of \"" + path +
                 "\" are kept: let the ones between the oldest, \"" + CopyName(path, 0) + "\", and the newest go" +
                 (moved ? ", the newest is now \"" + CopyName(path, 1) + "\"" : std::string()));
}

// Keeps `path` under the first free name: false when every name is taken, else done (kept, or failed).
bool KeepUnderAFreeName(const std::string& path, KeepBy how, KeptAside& result) {
    for (int copy = 0; copy < KeptAside::MaxCopies; ++copy) {
        std::string aside = CopyName(path, copy);
        const int error = KeepAs(path, aside, how, result.StillInPlace);
        if (error == 0) {
            result.Kept = true;
            result.Path = std::move(aside);
            return true;
        }
        if (error != EEXIST) {
            result.Failure = "cannot keep it as \"" + aside + "\": " + std::strerror(error);
            return true;
        }
    }
    return false;
}

} // namespace

KeptAside KeepAside(const std::string& path, KeepBy how) {
    KeptAside result;
    if (KeepUnderAFreeName(path, how, result)) {
        return result;
    }
    LetGoOfMiddleCopies(path);
    if (!KeepUnderAFreeName(path, how, result)) {
        result.Failure = std::to_string(KeptAside::MaxCopies) + " damaged copies of it are kept already";
    }
    return result;
}

} // namespace Engine
