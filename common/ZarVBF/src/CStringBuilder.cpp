/*
 * Builds text in a UTF-16 buffer that is longer than the text it holds, so that repeated appends
 * seldom reallocate. UTF-8 input is converted on the way in and only the first used_ units are
 * converted back on the way out; what lies behind them is filler. Lengths and positions therefore
 * count UTF-16 units, so a character above U+FFFF counts as two. Writers call growTo before they
 * touch the buffer and set used_ last.
 */
#include "ZarVBF/CStringBuilder.h"

#include <cwctype>

#include "vb/Utf8.h"

namespace ZarVBF {

namespace {

std::u16string toUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        char32_t c = vb::utf8::decode(text, pos);
        if (c >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 leaves 0xF600, giving 0xD83D and 0xDE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Joins a high surrogate only with a low one right after it; an unpaired half is passed on
        // as it is.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        vb::utf8::append(out, c);
    }
    return out;
}

char16_t folded(char16_t c) { return static_cast<char16_t>(std::towlower(static_cast<wint_t>(c))); }

// Callers carry on without a return after this, so they rely on the raise leaving the function.
void outOfRange() {
    automation::raise(automation::err::SubscriptOutOfRange, "ZarVBF.CStringBuilder", "Subscript out of range");
}

}  // namespace

void CStringBuilder::setChunkSize(int32_t characters) {
    // A chunk below one character would never make room: the buffer would
    // grow forever.
    if (characters < 1)
        automation::raise(automation::err::InvalidCall, "ZarVBF.CStringBuilder",
                          "Invalid procedure call or argument: ChunkSize must be at least 1");
    chunk_ = characters;
}

void CStringBuilder::growTo(size_t needed) {
    if (buffer_.size() >= needed) return;
    const size_t chunk = static_cast<size_t>(chunk_);
    // Rounds up to whole chunks: with a chunk of 100, growing from 100 to 250 units adds 2 chunks,
    // making 300.
    const size_t chunks = (needed - buffer_.size() + chunk - 1) / chunk;
    buffer_.append(chunks * chunk, u' ');
}

std::string CStringBuilder::toString() const { return toUtf8(std::u16string_view(buffer_).substr(0, used_)); }

void CStringBuilder::setTheString(const std::string& text) {
    if (text.empty()) {
        // Setting an empty text also gives the memory back, whereas a shorter text keeps the
        // buffer.
        buffer_.clear();
        buffer_.shrink_to_fit();
        used_ = 0;
        return;
    }
    auto piece = toUtf16(text);
    growTo(piece.size());
    std::copy(piece.begin(), piece.end(), buffer_.begin());
    used_ = static_cast<int32_t>(piece.size());
}

void CStringBuilder::append(const std::string& piece) { insert(used_, piece); }

void CStringBuilder::insert(int32_t index, const std::string& piece) {
    // Positions count from 0, and used_ itself is allowed: that is how append works.
    if (index < 0 || index > used_) outOfRange();
    auto text = toUtf16(piece);
    if (text.empty()) return;
    growTo(static_cast<size_t>(used_) + text.size());
    // Taken after growTo, which may move the buffer and invalidate iterators.
    auto at = buffer_.begin() + index;
    std::move_backward(at, buffer_.begin() + used_, buffer_.begin() + used_ + static_cast<std::ptrdiff_t>(text.size()));
    std::copy(text.begin(), text.end(), at);
    used_ += static_cast<int32_t>(text.size());
}

void CStringBuilder::remove(int32_t index, int32_t count) {
    // The sum is made in 64 bits so that a huge count cannot overflow past the check.
    if (index < 0 || count < 0 || index > used_ || static_cast<int64_t>(index) + count > used_) outOfRange();
    std::move(buffer_.begin() + index + count, buffer_.begin() + used_, buffer_.begin() + index);
    used_ -= count;
}

int32_t CStringBuilder::find(const std::string& toFind, std::optional<int32_t> start,
                             std::optional<int32_t> compare) const {
    const auto needle = toUtf16(toFind);
    // Start and result count from 1, unlike insert and remove; 0 means not found. An empty needle
    // matches at the start position if that is at most used_ + 1.
    const int32_t from = std::max(start.value_or(1), 1) - 1;
    // Case is ignored unless compare is given as 0.
    const bool text = compare.value_or(1) != 0;
    const auto n = static_cast<int32_t>(needle.size());
    for (int32_t i = from; i + n <= used_; ++i) {
        bool match = true;
        for (int32_t j = 0; j < n && match; ++j) {
            char16_t a = buffer_[static_cast<size_t>(i + j)], b = needle[static_cast<size_t>(j)];
            match = text ? folded(a) == folded(b) : a == b;
        }
        if (match) return i + 1;
    }
    return 0;
}

void CStringBuilder::heapMinimize() {
    // Drops whole chunks until at most one chunk is spare: 500 units with 120 used and a chunk of
    // 100 shrink to 200.
    size_t capacity = buffer_.size();
    const auto chunk = static_cast<size_t>(chunk_);
    while (capacity - static_cast<size_t>(used_) > chunk) capacity -= chunk;
    if (capacity != buffer_.size()) {
        buffer_.resize(capacity);
        buffer_.shrink_to_fit();
    }
}

const automation::ClassInfo& CStringBuilder::classInfo() const {
    static const automation::ClassInfo info = [] {
        auto i = automation::ClassInfo::build<CStringBuilder>("CStringBuilder", [](auto& c) {
            c.property("Length", &CStringBuilder::length);
            c.property("Capacity", &CStringBuilder::capacity);
            c.property("ChunkSize", &CStringBuilder::chunkSize, &CStringBuilder::setChunkSize);
            c.property("ToString", &CStringBuilder::toString);
            c.writeOnly("TheString", &CStringBuilder::setTheString);
            c.method("Append", &CStringBuilder::append);
            c.method("AppendByVal", &CStringBuilder::append);
            c.method("Insert", &CStringBuilder::insert);
            c.method("InsertByVal", &CStringBuilder::insert);
            c.method("Remove", &CStringBuilder::remove);
            c.method("Find", &CStringBuilder::find);
            c.method("HeapMinimize", &CStringBuilder::heapMinimize);
        });
        return i;
    }();
    return info;
}

}  // namespace ZarVBF
