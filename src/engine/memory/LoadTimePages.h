#pragma once

#include <cstddef>

namespace Engine {

// The dynamic linker reads the program's relocation table once, as it loads the program, and its pages then stay
// resident for the process's life: megabytes of a large program's memory that nothing reads again. They are clean
// pages of the executable's file, so giving them back loses nothing; were one read again, the kernel would page it
// back in from the file. Returns the bytes given back (whole pages inside the table); 0 where the program has no
// such table or the system cannot say where it is.
std::size_t ReleaseRelocationPages();

// Gives back the whole pages inside the range, which must lie in a private mapping of a file that the process has
// not written to; returns their bytes.
std::size_t ReleaseFilePages(const void* start, std::size_t size);

} // namespace Engine
