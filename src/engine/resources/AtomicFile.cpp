#include "engine/resources/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Engine {
namespace fs = std::filesystem;

namespace {

std::string ErrnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

} // namespace

std::optional<std::string> WriteAtomically(const std::string& path, std::string_view text,
                                           std::string_view temporarySuffix) {
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
    }
    std::string temp = path + std::string(temporarySuffix);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return ErrnoText("cannot create \"" + temp + "\"");
    }
    std::optional<std::string> failure;
    for (std::size_t written = 0; written < text.size() && !failure;) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            failure = ErrnoText("cannot write \"" + temp + "\"");
        } else {
            written += static_cast<std::size_t>(n);
        }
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
