// The sanitized build maps the sanitizer runtimes' zero-filled tables when a
// program starts (cmake/check-runtime/ZeroPagesMapped.cpp), so that the leak
// check at exit reads them without a page fault for each page.
#include <gtest/gtest.h>

#include <link.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

extern "C" void __lsan_do_leak_check() __attribute__((weak));

namespace {

struct Range {
    std::string module;
    std::uintptr_t begin, end;
};

// The zero-filled parts (past the file's bytes) of writable segments of at least 1 MB.
std::vector<Range> zeroFilledParts() {
    std::vector<Range> out;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& s = info->dlpi_phdr[i];
                if (s.p_type != PT_LOAD || !(s.p_flags & PF_W)) continue;
                std::uintptr_t begin = (info->dlpi_addr + s.p_vaddr + s.p_filesz + page - 1) & ~(page - 1);
                std::uintptr_t end = (info->dlpi_addr + s.p_vaddr + s.p_memsz) & ~(page - 1);
                if (end > begin && end - begin >= (std::uintptr_t(1) << 20))
                    static_cast<std::vector<Range>*>(data)->push_back({info->dlpi_name, begin, end});
            }
            return 0;
        },
        &out);
    return out;
}

#ifndef MADV_POPULATE_READ
#define MADV_POPULATE_READ 22
#endif

// Kernels before 5.14 lack the call: the tables then fault page by page as before.
bool kernelMapsAhead() {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    void* probe = ::mmap(nullptr, page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED) return false;
    const bool mapped = ::madvise(probe, page, MADV_POPULATE_READ) == 0;
    ::munmap(probe, page);
    return mapped;
}

long minorFaults() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

TEST(ZeroPages, TheLeakChecksTablesAreReadWithoutAFaultAPage) {
    if (!__lsan_do_leak_check) GTEST_SKIP() << "a build without the leak check";
    if (!kernelMapsAhead()) GTEST_SKIP() << "this kernel cannot map pages ahead (before Linux 5.14)";
    const auto parts = zeroFilledParts();
    ASSERT_FALSE(parts.empty()) << "the sanitizer runtimes hold no large zero-filled table";
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    for (const auto& part : parts) {
        const long pages = long((part.end - part.begin) / page);
        const long before = minorFaults();
        std::uintptr_t sum = 0;
        for (std::uintptr_t p = part.begin; p < part.end; p += page) sum += *reinterpret_cast<volatile char*>(p);
        const long faults = minorFaults() - before;
        // A handful may come from pages the kernel took back meanwhile; a
        // module left as loaded faults on nearly every page it has not written.
        EXPECT_LT(faults, pages / 20) << part.module << ": " << faults << " faults reading " << pages << " pages "
                                      << sum;
    }
}

}  // namespace
