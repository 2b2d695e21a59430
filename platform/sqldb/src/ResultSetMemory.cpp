#include "sqldb/ResultSetMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace sqldb {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

bool mapped(std::size_t bytes) { return bytes >= kHugePage; }

std::size_t mappedSize(std::size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

char* at(void* block, std::size_t offset) { return static_cast<char*>(block) + offset; }

// Mapped blocks given back, the most recent last.
class KeptBlocks {
public:
    // The smallest kept block of at least `size` bytes, whole.
    RowBlock take(std::size_t size) {
        std::lock_guard lock(mutex_);
        std::size_t best = blocks_.size();
        for (std::size_t i = 0; i < blocks_.size(); ++i)
            if (blocks_[i].bytes >= size && (best == blocks_.size() || blocks_[i].bytes < blocks_[best].bytes))
                best = i;
        if (best == blocks_.size()) return {};
        RowBlock block = blocks_[best];
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(best));
        bytes_ -= block.bytes;
        return block;
    }

    void keep(RowBlock block) noexcept {
        if (block.bytes > kKeptRowMemory) {
            ::munmap(block.data, block.bytes);
            return;
        }
        // The kernel may take the pages back while they are kept; a block
        // taken again after that reads as cleared pages, which nobody reads
        // before writing.
        ::madvise(block.data, block.bytes, MADV_FREE);
        std::vector<RowBlock> dropped;
        {
            std::lock_guard lock(mutex_);
            while (bytes_ + block.bytes > kKeptRowMemory) {
                dropped.push_back(blocks_.front());
                bytes_ -= blocks_.front().bytes;
                blocks_.erase(blocks_.begin());
            }
            try {
                blocks_.push_back(block);
                bytes_ += block.bytes;
            } catch (const std::bad_alloc&) {
                dropped.push_back(block);
            }
        }
        for (auto& b : dropped) ::munmap(b.data, b.bytes);
    }

    std::size_t bytes() {
        std::lock_guard lock(mutex_);
        return bytes_;
    }

    void release() noexcept {
        std::vector<RowBlock> blocks;
        {
            std::lock_guard lock(mutex_);
            blocks.swap(blocks_);
            bytes_ = 0;
        }
        for (auto& b : blocks) ::munmap(b.data, b.bytes);
    }

private:
    std::mutex mutex_;
    std::vector<RowBlock> blocks_;
    std::size_t bytes_ = 0;
};

KeptBlocks& kept() {
    static KeptBlocks* blocks = new KeptBlocks;  // outlives every result set
    return *blocks;
}

// At least `size` bytes (a multiple of the huge page) on a huge-page boundary.
RowBlock mapAligned(std::size_t size) {
    if (RowBlock block = kept().take(size); block.data) return block;
    // Map one huge page more and give back the ends.
    std::size_t span = size + kHugePage;
    void* raw = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    auto start = reinterpret_cast<std::uintptr_t>(raw);
    auto aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start) ::munmap(raw, aligned - start);
    std::size_t tail = start + span - (aligned + size);
    if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    auto* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    ::madvise(block, size, MADV_HUGEPAGE);  // advice only: refused, the block keeps ordinary pages
#endif
    return {block, size};
}

}  // namespace

RowBlock allocateRowMemory(std::size_t bytes) {
    if (!mapped(bytes)) return {::operator new(bytes), bytes};
    return mapAligned(mappedSize(bytes));
}

void freeRowMemory(RowBlock block) noexcept {
    if (!block.data) return;
    if (!mapped(block.bytes)) ::operator delete(block.data);
    else kept().keep(block);
}

RowBlock growRowMemory(RowBlock block, std::size_t usedBytes, std::size_t newBytes) {
    if (newBytes <= block.bytes) return block;
    RowBlock fresh = allocateRowMemory(newBytes);
    if (block.data && mapped(block.bytes)) {
        // The old pages move to the front of the new block: the kernel moves
        // page tables, no byte is copied and no page is cleared again.
        void* moved = ::mremap(block.data, block.bytes, block.bytes, MREMAP_MAYMOVE | MREMAP_FIXED, fresh.data);
        if (moved != MAP_FAILED) return fresh;
    }
    if (usedBytes > 0) std::memcpy(fresh.data, block.data, usedBytes);
    freeRowMemory(block);
    return fresh;
}

RowBlock trimRowMemory(RowBlock block, std::size_t usedBytes) noexcept {
    if (!block.data || !mapped(block.bytes)) return block;
    std::size_t keep = mappedSize(usedBytes < kHugePage ? kHugePage : usedBytes);
    if (keep >= block.bytes) return block;
    kept().keep({at(block.data, keep), block.bytes - keep});
    return {block.data, keep};
}

std::size_t keptRowMemory() { return kept().bytes(); }

void releaseKeptRowMemory() noexcept { kept().release(); }

}  // namespace sqldb
