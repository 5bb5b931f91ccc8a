#include "engine/resources/KeepAside.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

} // namespace

KeptAside KeepAside(const std::string& path) {
    KeptAside result;
    for (int copy = 0; copy < KeptAside::MaxCopies; ++copy) {
        std::string aside = path + ".corrupt";
        if (copy > 0) {
            aside += "." + std::to_string(copy);
        }
        const int error = RenameNoReplace(path, aside);
        if (error == 0) {
            result.Kept = true;
            result.Path = std::move(aside);
            return result;
        }
        if (error != EEXIST) {
            result.Failure = "cannot move it to \"" + aside + "\": " + std::strerror(error);
            return result;
        }
    }
    result.Failure = std::to_string(KeptAside::MaxCopies) + " damaged copies of it are kept already";
    return result;
}

} // namespace Engine
