#pragma once
// A text built from many pieces ("ZarVBF.CStringBuilder") without copying
// the whole text for every piece: a UTF-16 buffer larger than the content,
// grown by whole chunks (ChunkSize characters, 8192 by default), each piece
// copied into place. Lengths and positions count UTF-16 characters.
//
//   ZarVBF::CStringBuilder sb;
//   sb.append("abc");
//   sb.insert(0, "x");          // positions of Insert/Remove from 0
//   sb.find("B");               // 3: from 1, without regard to case by default
//   sb.toString();              // "xabc"
//
// Errors: 9 for an Insert or Remove outside the content (nothing changes);
// 5 for a ChunkSize below 1 (the old size stays).
#include <cstdint>
#include <optional>
#include <string>

#include "automation/ClassInfo.h"

namespace ZarVBF {

class CStringBuilder : public automation::Object {
public:
    static constexpr int32_t DefaultChunk = 8192;

    const automation::ClassInfo& classInfo() const override;

    int32_t length() const { return used_; }
    int32_t capacity() const { return static_cast<int32_t>(buffer_.size()); }
    int32_t chunkSize() const { return chunk_; }
    void setChunkSize(int32_t characters);
    std::string toString() const;
    void setTheString(const std::string& text);
    void append(const std::string& piece);
    void insert(int32_t index, const std::string& piece);
    void remove(int32_t index, int32_t count);
    int32_t find(const std::string& toFind, std::optional<int32_t> start = {},
                 std::optional<int32_t> compare = {}) const;
    void heapMinimize();

private:
    void growTo(size_t needed);

    std::u16string buffer_;
    int32_t chunk_ = DefaultChunk;
    int32_t used_ = 0;
};

}  // namespace ZarVBF
