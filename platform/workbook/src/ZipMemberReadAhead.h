#pragma once
// The open member of a zip archive inflated on a thread of its own, a few
// pieces ahead of its reader: a long sheet is then inflated and its
// checksum summed while the rows already inflated are scanned, instead of
// the two taking turns on one thread. The reader takes the bytes as it
// would from the archive; a failure to inflate reaches it where it was met,
// after every byte before it. The archive is not touched by the reader
// while this lives; the member is closed (and its checksum checked) after.
//
//     {
//         ZipMemberReadAhead ahead(zip);   // zip.openMember(...) before
//         while (std::size_t got = ahead.readSome(buffer, sizeof buffer)) ...
//     }                                    // stops the inflating, waits for it
//     zip.closeMember();
#include <array>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace workbook {

class ZipArchive;

class ZipMemberReadAhead {
public:
    explicit ZipMemberReadAhead(ZipArchive& zip);
    // Stops the inflating where it is, however the reader leaves.
    ~ZipMemberReadAhead();
    ZipMemberReadAhead(const ZipMemberReadAhead&) = delete;
    ZipMemberReadAhead& operator=(const ZipMemberReadAhead&) = delete;

    // As ZipArchive::readSome: up to `room` more bytes, 0 at the member's
    // end; throws what inflating threw once the bytes before it are read.
    std::size_t readSome(char* into, std::size_t room);

private:
    static constexpr std::size_t kPieces = 4;
    static constexpr std::size_t kPieceBytes = std::size_t{1} << 18;
    struct Piece {
        std::vector<char> bytes;
        std::size_t size = 0;
    };

    void inflate();

    ZipArchive& zip_;
    std::array<Piece, kPieces> pieces_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // Pieces inflated and pieces read through, counted from the first: the
    // inflater writes piece filled_ % kPieces only while fewer than kPieces
    // are waiting, the reader reads piece taken_ % kPieces only once filled.
    std::size_t filled_ = 0, taken_ = 0;
    std::size_t readInPiece_ = 0;  // the reader's bytes of piece taken_
    bool ended_ = false, stopping_ = false;
    std::exception_ptr failure_;
    std::thread inflater_;
};

}  // namespace workbook
