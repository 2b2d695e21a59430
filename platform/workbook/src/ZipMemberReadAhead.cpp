/*
 * Inflates the open member on a second thread into a ring of pieces, while the caller's thread
 * copies them out in readSome. filled_ and taken_ change under the mutex, and one condition
 * variable wakes whichever side waits for them. The bytes themselves are written and copied
 * without the lock, since the counts give a slot to one side at a time.
 */
#include "ZipMemberReadAhead.h"

#include <algorithm>
#include <cstring>

#include "ZipArchive.h"

namespace workbook {

ZipMemberReadAhead::ZipMemberReadAhead(ZipArchive& zip) : zip_(zip) {
    for (Piece& piece : pieces_) piece.bytes.resize(kPieceBytes);
    // Started once the pieces have their room, as inflate() writes into them at once.
    inflater_ = std::thread([this] { inflate(); });
}

ZipMemberReadAhead::~ZipMemberReadAhead() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    inflater_.join();
}

void ZipMemberReadAhead::inflate() {
    for (;;) {
        Piece* piece = nullptr;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || filled_ - taken_ < kPieces; });
            if (stopping_) return;
            piece = &pieces_[filled_ % kPieces];
        }
        std::size_t got = 0;
        std::exception_ptr failure;
        try {
            got = zip_.readSome(piece->bytes.data(), kPieceBytes);
        } catch (...) {
            // Handed to the reader, which throws it after the bytes before it.
            failure = std::current_exception();
        }
        {
            std::lock_guard lock(mutex_);
            piece->size = got;
            if (got > 0) ++filled_;
            else ended_ = true, failure_ = failure;
        }
        changed_.notify_all();
        if (got == 0) return;
    }
}

std::size_t ZipMemberReadAhead::readSome(char* into, std::size_t room) {
    const Piece* piece = nullptr;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return filled_ > taken_ || ended_; });
        // Waiting pieces come before the end or a failure, so this is reached with the ring empty.
        if (filled_ == taken_) {
            if (failure_) std::rethrow_exception(failure_);
            return 0;
        }
        piece = &pieces_[taken_ % kPieces];
    }
    const std::size_t n = std::min(room, piece->size - readInPiece_);
    std::memcpy(into, piece->bytes.data() + readInPiece_, n);
    readInPiece_ += n;
    if (readInPiece_ == piece->size) {
        readInPiece_ = 0;
        {
            // Counted after the copy: from here on the inflater may write over the slot.
            std::lock_guard lock(mutex_);
            ++taken_;
        }
        changed_.notify_all();
    }
    return n;
}

}  // namespace workbook
