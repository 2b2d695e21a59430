#pragma once
// Memory for the cells and texts of result sets. A result of a million rows
// needs tens of megabytes at once; taken from the heap in 4 KB pages, filling
// it costs more in page faults than reading the rows from the database does,
// and every doubling of a vector copies what was read so far into pages that
// are new again. So blocks of 2 MB and more are mapped directly, aligned to
// 2 MB and offered to the kernel for huge pages (where it grants none they
// are ordinary pages); they grow by moving their pages, not by copying them.
// Blocks given back are kept for the next results, up to kKeptRowMemory bytes
// in all, so that a list opened again or a report run twice finds its pages
// ready instead of having the kernel clear new ones; the kernel may still
// take kept pages back when memory runs short. Smaller blocks come from
// operator new. Safe to use from several threads.

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace sqldb {

inline constexpr std::size_t kKeptRowMemory = std::size_t(64) << 20;

struct RowBlock {
    void* data = nullptr;
    std::size_t bytes = 0;  // at least what was asked for
};

// Throw std::bad_alloc.
RowBlock allocateRowMemory(std::size_t bytes);
// A block holding the first usedBytes of `block`, which is gone afterwards.
RowBlock growRowMemory(RowBlock block, std::size_t usedBytes, std::size_t newBytes);
void freeRowMemory(RowBlock block) noexcept;
// Gives back the whole 2 MB pages of a mapped block beyond its first
// usedBytes; returns what is left of the block.
RowBlock trimRowMemory(RowBlock block, std::size_t usedBytes) noexcept;
// Bytes kept for reuse now; releaseKeptRowMemory() unmaps them.
std::size_t keptRowMemory();
void releaseKeptRowMemory() noexcept;

// A vector of plain values (copied bytewise) in row memory.
template <class T>
class RowBuffer {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    RowBuffer() = default;
    RowBuffer(const RowBuffer& other) { append(other.data_, other.size_); }
    RowBuffer(RowBuffer&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)),
          bytes_(std::exchange(other.bytes_, 0)) {}
    RowBuffer& operator=(RowBuffer other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
        std::swap(bytes_, other.bytes_);
        return *this;
    }
    ~RowBuffer() { freeRowMemory({data_, bytes_}); }

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

    void reserve(std::size_t n) {
        if (n > capacity_) regrow(n);
    }
    void push_back(const T& value) {
        if (size_ == capacity_) regrow(grown(size_ + 1));
        data_[size_++] = value;
    }
    // The slot after the last value, to be written in place and then
    // counted by takeSlot().
    T& nextSlot() {
        if (size_ == capacity_) regrow(grown(size_ + 1));
        return data_[size_];
    }
    void takeSlot() { ++size_; }
    // Appends n values; `from` may point into this buffer.
    void append(const T* from, std::size_t n) { insert(size_, from, n); }
    // Inserts n values before position `at`; `from` may point into this buffer.
    void insert(std::size_t at, const T* from, std::size_t n) {
        if (n == 0) return;
        if (from >= data_ && from < data_ + size_) {
            RowBuffer copy;
            copy.insert(0, from, n);
            insert(at, copy.data_, n);
            return;
        }
        if (size_ + n > capacity_) regrow(grown(size_ + n));
        std::memmove(data_ + at + n, data_ + at, (size_ - at) * sizeof(T));
        std::memcpy(data_ + at, from, n * sizeof(T));
        size_ += n;
    }
    // Grows with value-initialised values, or keeps the first n.
    void resize(std::size_t n) {
        if (n > size_) {
            if (n > capacity_) regrow(grown(n));
            for (std::size_t i = size_; i < n; ++i) data_[i] = T{};
        }
        size_ = n;
    }
    void erase(std::size_t at, std::size_t n) {
        std::memmove(data_ + at, data_ + at + n, (size_ - at - n) * sizeof(T));
        size_ -= n;
    }
    void clear() { size_ = 0; }
    // Gives back what a big buffer holds beyond its values, in whole 2 MB pages.
    void trim() { adopt(trimRowMemory({data_, bytes_}, size_ * sizeof(T))); }

private:
    std::size_t grown(std::size_t needed) const {
        std::size_t n = capacity_ < 8 ? 8 : capacity_ * 2;
        return n < needed ? needed : n;
    }
    void regrow(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        adopt(growRowMemory({data_, bytes_}, size_ * sizeof(T), n * sizeof(T)));
    }
    void adopt(RowBlock block) {
        data_ = static_cast<T*>(block.data);
        bytes_ = block.bytes;
        capacity_ = block.bytes / sizeof(T);
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::size_t bytes_ = 0;  // of the block, which may hold more than capacity_ values
};

}  // namespace sqldb
