#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Writes all of the bytes to the open descriptor, resuming after an interruption or a short write; false on a
// failure, with errno telling why.
bool WriteAll(int fd, std::string_view bytes);

// Writes the bytes to a temporary file beside the target (the target's name and `temporarySuffix`), flushes
// it to disk and renames it over the target, so a cut-off write never passes for a whole file. Makes the
// target's folder when missing. A leftover of an earlier run at the temporary name is removed (logged); one
// that cannot be, a directory with something in it, is left alone and the bytes go through a fresh name
// beside it. Gives the reason on failure, leaving the target untouched and no temporary file behind.
std::optional<std::string> WriteAtomically(const std::string& path, std::string_view text,
                                           std::string_view temporarySuffix = ".tmp");

} // namespace Engine
