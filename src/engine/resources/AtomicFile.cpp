#include "engine/resources/AtomicFile.h"

#include "engine/log/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Engine {
namespace fs = std::filesystem;

namespace {

std::string ErrnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISLNK(mode)) {
        return "a link";
    }
    if (S_ISREG(mode)) {
        return "a file";
    }
    return "a special file";
}

int CreateNew(const std::string& name) {
    return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

// Creates the temporary file `temp` for `path`. Whatever an earlier run left at that name is removed first
// (never written through: a link or a pipe there must not take the bytes); what cannot be removed, a
// directory with something in it say, is left alone and the file is made under a fresh name beside it,
// given back in `temp`. -1 with errno on failure.
int CreateTemporary(const std::string& path, std::string& temp) {
    int fd = CreateNew(temp);
    if (fd >= 0 || errno != EEXIST) {
        return fd;
    }
    struct stat info {};
    if (::lstat(temp.c_str(), &info) != 0) {
        return -1;
    }
    const char* kind = KindOf(info.st_mode);
    if ((S_ISDIR(info.st_mode) ? ::rmdir(temp.c_str()) : ::unlink(temp.c_str())) == 0) {
        Log::Warning("[AtomicFile] Removed the leftover \"" + temp + "\" (" + kind + ") to write \"" + path + "\"");
        fd = CreateNew(temp);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    const std::string reason = std::strerror(errno);
    std::string other = temp + ".XXXXXX";
    fd = ::mkostemp(other.data(), O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    Log::Warning("[AtomicFile] The leftover \"" + temp + "\" (" + kind + ") cannot be removed (" + reason +
                 "): writing \"" + path + "\" through \"" + other + "\"");
    temp = std::move(other);
    return fd;
}

} // namespace

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::optional<std::string> WriteAtomically(const std::string& path, std::string_view text,
                                           std::string_view temporarySuffix) {
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
    }
    std::string temp = path + std::string(temporarySuffix);
    int fd = CreateTemporary(path, temp);
    if (fd < 0) {
        return ErrnoText("cannot create \"" + temp + "\"");
    }
    std::optional<std::string> failure;
    if (!WriteAll(fd, text)) {
        failure = ErrnoText("cannot write \"" + temp + "\"");
    }
    if (!failure && ::fsync(fd) != 0) {
        failure = ErrnoText("cannot flush \"" + temp + "\"");
    }
    if (::close(fd) != 0 && !failure) {
        failure = ErrnoText("cannot close \"" + temp + "\"");
    }
    if (!failure && ::rename(temp.c_str(), path.c_str()) != 0) {
        failure = ErrnoText("cannot replace \"" + path + "\"");
    }
    if (failure) {
        ::unlink(temp.c_str());
        return failure;
    }
    // The rename itself reaches the disk with the directory.
    int dirFd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return std::nullopt;
}

} // namespace Engine
