// Linked into every program of the sanitized Check build (CMakeLists.txt).
//
// The leak check at a program's exit reads every writable segment of every
// loaded module as a place that may hold a pointer, the sanitizer runtimes'
// own among them: several megabytes of zero-filled tables (liblsan's and
// libubsan's), most of it never touched. Each of those pages costs a page
// fault when the check first reads it, and on a virtual machine whose
// page-table changes go through the host each fault is dear: some 2,700
// faults and a fifth of a short program's processor time. Asking the kernel
// once at start to map the zero-filled parts of large segments
// (MADV_POPULATE_READ) maps them in one call instead: the same zero pages,
// read-only, so a later write still gets a page of its own as before. The
// check reads the same memory and finds the same leaks. Where the kernel lacks
// the call (before Linux 5.14) nothing changes.
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#ifndef MADV_POPULATE_READ
#define MADV_POPULATE_READ 22
#endif

extern "C" void __lsan_do_leak_check() __attribute__((weak));

namespace {

// Segments whose zero-filled part is smaller are left to fault as they are read.
constexpr std::uintptr_t kLeast = std::uintptr_t(1) << 20;

int mapZeroFilled(dl_phdr_info* info, size_t, void* pageSize) {
    const auto page = *static_cast<std::uintptr_t*>(pageSize);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_W)) continue;
        // The part past the file's bytes: the loader maps it as anonymous zero pages.
        std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr + segment.p_filesz;
        std::uintptr_t end = info->dlpi_addr + segment.p_vaddr + segment.p_memsz;
        begin = (begin + page - 1) & ~(page - 1);
        end &= ~(page - 1);
        if (end > begin && end - begin >= kLeast)
            ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_READ);
    }
    return 0;
}

__attribute__((constructor)) void mapZeroFilledSegments() {
    if (!__lsan_do_leak_check) return;  // no leak check in this program
    std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    ::dl_iterate_phdr(mapZeroFilled, &page);
}

}  // namespace
