/*
 * Builds a legacy workbook in memory, from single bytes up to the container, and writes it to disk
 * in one go. The byte buffer at the bottom composes records, and the records compose a globals
 * part followed by two sheet parts. Sheet positions are unknown while the globals are written, so
 * they start as zero and are patched once each sheet's start is known. The finished stream is
 * padded to whole 512-byte sectors and wrapped with a header, an allocation table and a directory,
 * whose sector numbers must match the order of the final write.
 */
#pragma once
// A small .xls file made by hand for the reader's tests: a compound file
// holding one "Workbook" stream of BIFF8 records, with shared strings and
// numbers on a first sheet and a second sheet that must not be read.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace xlsfixture {

// Append-only little-endian buffer. Wider integers are split down to u8, so the output does not
// depend on the host's byte order, and the appenders return the object so that calls chain.
class Bytes {
public:
    Bytes& u8(uint8_t v) {
        data_.push_back(v);
        return *this;
    }
    Bytes& u16(uint16_t v) { return u8(static_cast<uint8_t>(v)).u8(static_cast<uint8_t>(v >> 8)); }
    Bytes& u32(uint32_t v) { return u16(static_cast<uint16_t>(v)).u16(static_cast<uint16_t>(v >> 16)); }
    Bytes& f64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return u32(static_cast<uint32_t>(bits)).u32(static_cast<uint32_t>(bits >> 32));
    }
    // UTF-16LE of a text of ASCII and BMP characters given as UTF-8.
    Bytes& utf16(const std::u16string& s) {
        for (char16_t c : s) u16(static_cast<uint16_t>(c));
        return *this;
    }
    Bytes& bytes(const Bytes& b) {
        data_.insert(data_.end(), b.data_.begin(), b.data_.end());
        return *this;
    }
    // The body must be complete first, because its length precedes it. The length field has 16
    // bits and nothing is split into continuation records, so bodies must stay small.
    Bytes& record(uint16_t type, const Bytes& body) {
        return u16(type).u16(static_cast<uint16_t>(body.size())).bytes(body);
    }
    std::size_t size() const { return data_.size(); }
    // Overwrites bytes already present and never grows the buffer: at + 4 must not exceed size().
    void patch32(std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) data_[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    void padTo(std::size_t n) { data_.resize(std::max(n, data_.size()), 0); }
    const std::vector<uint8_t>& data() const { return data_; }

private:
    std::vector<uint8_t> data_;
};

// isText decides which of text and number is written; the other is ignored.
struct XlsCell {
    int row, col;  // from 0
    std::u16string text;
    double number;
    bool isText;
};

inline Bytes bof(uint16_t kind) {
    return Bytes().record(0x0809, Bytes().u16(0x0600).u16(kind).u16(0x0DBB).u16(0x07CC).u32(0).u32(6));
}

inline Bytes sheetStream(const std::vector<XlsCell>& cells, const std::vector<std::u16string>& strings) {
    Bytes s = bof(0x0010);
    int rows = 0, cols = 0;
    // The bounds are one past the last used cell: a cell at row 2, column 1 gives 3 rows and 2
    // columns, and an empty sheet gives 0 and 0.
    for (const auto& c : cells) rows = std::max(rows, c.row + 1), cols = std::max(cols, c.col + 1);
    s.record(0x0200, Bytes().u32(0).u32(static_cast<uint32_t>(rows)).u16(0).u16(static_cast<uint16_t>(cols)).u16(0));
    for (const auto& c : cells) {
        if (c.isText) {
            // The search has no end check, so strings must contain the text of every text cell.
            uint32_t index = 0;
            while (strings[index] != c.text) ++index;
            s.record(0x00FD,
                     Bytes().u16(static_cast<uint16_t>(c.row)).u16(static_cast<uint16_t>(c.col)).u16(15).u32(index));
        } else {
            s.record(0x0203,
                     Bytes().u16(static_cast<uint16_t>(c.row)).u16(static_cast<uint16_t>(c.col)).u16(15).f64(c.number));
        }
    }
    return s.record(0x000A, Bytes());
}

inline void writeXls(const std::filesystem::path& file, const std::vector<XlsCell>& first,
                     const std::vector<XlsCell>& second) {
    // One table serves both sheets: each distinct text is kept once, in order of first appearance,
    // and cells refer to it by index.
    std::vector<std::u16string> strings;
    for (const auto* sheet : {&first, &second})
        for (const auto& c : *sheet)
            if (c.isText && std::find(strings.begin(), strings.end(), c.text) == strings.end())
                strings.push_back(c.text);
    Bytes globals = bof(0x0005);
    globals.record(0x0042, Bytes().u16(1200));
    for (int i = 0; i < 16; ++i)  // style formats, then the cells' format 0 (General)
        globals.record(0x00E0,
                       Bytes().u16(0).u16(0).u16(i < 15 ? 0xFFF5 : 0x0001).u16(0x20).u16(0).u32(0).u32(0).u16(0x20C0));
    std::size_t boundAt[2];
    const std::u16string names[2] = {u"价格", u"Other"};
    for (int i = 0; i < 2; ++i) {
        Bytes b;
        b.u32(0).u16(0).u8(static_cast<uint8_t>(names[i].size())).u8(1).utf16(names[i]);
        // Skips the record's two-byte type and two-byte length, to reach the offset field that
        // opens the body.
        boundAt[i] = globals.size() + 4;
        globals.record(0x0085, b);
    }
    Bytes sst;
    sst.u32(static_cast<uint32_t>(strings.size())).u32(static_cast<uint32_t>(strings.size()));
    for (const auto& s : strings) sst.u16(static_cast<uint16_t>(s.size())).u8(1).utf16(s);
    globals.record(0x00FC, sst);
    globals.record(0x000A, Bytes());
    Bytes stream = globals;
    // The globals sit at the start of the stream, so boundAt still holds here. Patch before
    // appending: the current size is where the sheet will begin.
    stream.patch32(boundAt[0], static_cast<uint32_t>(stream.size()));
    stream.bytes(sheetStream(first, strings));
    stream.patch32(boundAt[1], static_cast<uint32_t>(stream.size()));
    stream.bytes(sheetStream(second, strings));
    // Large enough to live in ordinary sectors (no mini stream).
    stream.padTo(4096);
    // Rounds up: 4096 bytes take 8 sectors, 5000 take 10.
    std::size_t streamSectors = (stream.size() + 511) / 512;
    stream.padTo(streamSectors * 512);

    const uint32_t endOfChain = 0xFFFFFFFE, freeSector = 0xFFFFFFFF, noStream = 0xFFFFFFFF;
    // Sector 0 is the FAT and the stream starts at 1, so 8 stream sectors put the directory at 9.
    const uint32_t dirSector = static_cast<uint32_t>(1 + streamSectors);
    Bytes header;
    header.u32(0xE011CFD0).u32(0xE11AB1A1);
    for (int i = 0; i < 4; ++i) header.u32(0);
    header.u16(0x003E).u16(0x0003).u16(0xFFFE).u16(9).u16(6).u16(0).u32(0);
    header.u32(0).u32(1).u32(dirSector).u32(0).u32(4096).u32(endOfChain).u32(0).u32(endOfChain).u32(0);
    header.u32(0);  // the FAT is sector 0
    for (int i = 1; i < 109; ++i) header.u32(freeSector);
    Bytes fat;
    fat.u32(0xFFFFFFFD);
    // Each entry names the next sector: with 8 stream sectors, entries 1 to 7 hold 2 to 8 and
    // entry 8 ends the chain. The single FAT sector has 128 entries, which limits the stream to
    // 126 sectors.
    for (std::size_t i = 0; i < streamSectors; ++i)
        fat.u32(i + 1 < streamSectors ? static_cast<uint32_t>(i + 2) : endOfChain);
    fat.u32(endOfChain);
    while (fat.size() < 512) fat.u32(freeSector);
    // Yields 128 bytes, so the four entries below fill one sector. The stored name length counts
    // bytes including the terminator: "Workbook" gives 18.
    auto entry = [&](const std::u16string& name, uint8_t type, uint32_t child, uint32_t start, uint32_t size) {
        Bytes e;
        e.utf16(name);
        if (!name.empty()) e.u16(0);
        e.padTo(64);
        e.u16(static_cast<uint16_t>(name.empty() ? 0 : (name.size() + 1) * 2)).u8(type).u8(1);
        e.u32(noStream).u32(noStream).u32(child);
        for (int i = 0; i < 4; ++i) e.u32(0);
        e.u32(0).u32(0).u32(0).u32(0).u32(0).u32(start).u32(size).u32(0);
        return e;
    };
    Bytes dir;
    dir.bytes(entry(u"Root Entry", 5, 1, endOfChain, 0));
    dir.bytes(entry(u"Workbook", 2, noStream, 1, static_cast<uint32_t>(stream.size())));
    dir.bytes(entry(u"", 0, noStream, 0, 0));
    dir.bytes(entry(u"", 0, noStream, 0, 0));
    header.padTo(512);
    Bytes all;
    all.bytes(header).bytes(fat).bytes(stream).bytes(dir);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(all.data().data()), static_cast<std::streamsize>(all.size()));
}

}  // namespace xlsfixture
