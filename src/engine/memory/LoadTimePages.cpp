#include "engine/memory/LoadTimePages.h"

#include <cstdint>

#if defined(__linux__)
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace Engine {

#if defined(__linux__)
namespace {

// The relocation table of one loaded object, if it lies in a read-only segment: a page of a writable one may hold
// what was written since, which giving the page back would lose.
bool FindRelocations(const dl_phdr_info& info, std::uintptr_t& start, std::size_t& size) {
    start = 0;
    size = 0;
    for (ElfW(Half) i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info.dlpi_phdr[i];
        if (header.p_type != PT_DYNAMIC) {
            continue;
        }
        std::uintptr_t address = 0;
        for (const auto* entry = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + header.p_vaddr);
             entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_RELA) {
                address = entry->d_un.d_ptr;
            } else if (entry->d_tag == DT_RELASZ) {
                size = entry->d_un.d_val;
            }
        }
        // The loader may have turned the table's address in the dynamic section into a run-time one already.
        start = address != 0 && address < info.dlpi_addr ? info.dlpi_addr + address : address;
    }
    if (start == 0 || size == 0) {
        return false;
    }
    for (ElfW(Half) i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info.dlpi_phdr[i];
        const std::uintptr_t from = info.dlpi_addr + header.p_vaddr;
        if (header.p_type == PT_LOAD && start >= from && start + size <= from + header.p_filesz) {
            return (header.p_flags & PF_W) == 0;
        }
    }
    return false;
}

int ReleaseObjectRelocations(dl_phdr_info* info, std::size_t, void* released) {
    // The program comes first, with no name; libraries by their paths. The kernel's own object (the vDSO) is no
    // file's pages.
    const bool program = info->dlpi_name == nullptr || info->dlpi_name[0] == '\0';
    if (!program && info->dlpi_name[0] != '/') {
        return 0;
    }
    std::uintptr_t start = 0;
    std::size_t size = 0;
    if (FindRelocations(*info, start, size)) {
        *static_cast<std::size_t*>(released) += ReleaseFilePages(reinterpret_cast<const void*>(start), size);
    }
    return 0;
}

} // namespace

std::size_t ReleaseRelocationPages() {
    std::size_t released = 0;
    dl_iterate_phdr(&ReleaseObjectRelocations, &released);
    return released;
}

std::size_t ReleaseFilePages(const void* start, std::size_t size) {
    // Only the pages wholly inside: the ones at its ends may hold what lies beside it.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto from = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t first = (from + page - 1) / page * page;
    const std::uintptr_t end = (from + size) / page * page;
    if (end <= first || madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED) != 0) {
        return 0;
    }
    return end - first;
}
#else
std::size_t ReleaseRelocationPages() {
    return 0;
}

std::size_t ReleaseFilePages(const void*, std::size_t) {
    return 0;
}
#endif

} // namespace Engine
