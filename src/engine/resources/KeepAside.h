#pragma once

#include <string>

namespace Engine {

// Where a damaged file went, or why it stayed.
struct KeptAside {
    // Copies kept of one file; a file damaged at every start must not fill the disk.
    static constexpr int MaxCopies = 10;

    bool Kept = false;
    bool StillInPlace = false; // the copy is a second name of the file, which is where it was as well
    std::string Path;          // the copy's name, when kept
    std::string Failure;       // why it could not be kept, otherwise
};

// How the copy is made: by moving the file, or by giving it a second name so that it stays in place until
// the caller writes over it (a file system without such names moves it all the same).
enum class KeepBy { Moving, Linking };

// Keeps a damaged file (or whatever is in its place, a directory too) for inspection instead of deleting it or
// writing over it: as "<path>.corrupt", or as "<path>.corrupt.1" up to "<path>.corrupt.9" while earlier copies
// are kept. A kept copy is never replaced. When every name is taken, the oldest copy and the newest stay (the
// newest renamed "<path>.corrupt.1", so the names keep the order the copies were made in) and the ones between
// them go, logged; the file is then kept after them.
KeptAside KeepAside(const std::string& path, KeepBy how = KeepBy::Moving);

} // namespace Engine
