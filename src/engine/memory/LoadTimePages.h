#pragma once

#include <cstddef>

namespace Engine {

// The dynamic linker reads the relocation tables of the program and of its libraries once, as it loads them, and
// their pages then stay resident for the process's life: megabytes of a large program's memory that nothing reads
// again. They are clean pages of the objects' files, so giving them back loses nothing; were one read again, the
// kernel would page it back in from the file. Libraries loaded later keep theirs. Returns the bytes given back
// (whole pages inside the tables); 0 where the system cannot say where they are.
std::size_t ReleaseRelocationPages();

// Gives back the whole pages inside the range, which must lie in a private mapping of a file that the process has
// not written to; returns their bytes.
std::size_t ReleaseFilePages(const void* start, std::size_t size);

} // namespace Engine
