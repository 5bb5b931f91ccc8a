#pragma once

#include <string>

namespace Engine {

// Where a damaged file went, or why it stayed.
struct KeptAside {
    // Copies kept of one file; a file damaged at every start must not fill the disk.
    static constexpr int MaxCopies = 10;

    bool Kept = false;
    std::string Path;    // the copy's name, when kept
    std::string Failure; // why it could not be kept, otherwise
};

// Moves a damaged file (or whatever is in its place, a directory too) out of the way for inspection instead
// of deleting it or writing over it: renamed to "<path>.corrupt", or to "<path>.corrupt.1" up to
// "<path>.corrupt.9" while earlier copies are kept. A kept copy is never replaced.
KeptAside KeepAside(const std::string& path);

} // namespace Engine
