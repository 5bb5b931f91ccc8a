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

struct Table {
    std::uintptr_t Start = 0;
    std::size_t Size = 0;
};

// The first object the C library lists is the program itself.
int FindProgramRelocations(dl_phdr_info* info, std::size_t, void* out) {
    auto& table = *static_cast<Table*>(out);
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_DYNAMIC) {
            continue;
        }
        const auto* entry = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + header.p_vaddr);
        std::uintptr_t address = 0;
        for (; entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_RELA) {
                address = entry->d_un.d_ptr;
            } else if (entry->d_tag == DT_RELASZ) {
                table.Size = entry->d_un.d_val;
            }
        }
        // The loader may have turned the table's address in the dynamic section into a run-time one already.
        table.Start = address != 0 && address < info->dlpi_addr ? info->dlpi_addr + address : address;
    }
    return 1;
}

} // namespace

std::size_t ReleaseRelocationPages() {
    Table table;
    dl_iterate_phdr(&FindProgramRelocations, &table);
    if (table.Start == 0) {
        return 0;
    }
    return ReleaseFilePages(reinterpret_cast<const void*>(table.Start), table.Size);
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
