#pragma once
// One connection to head office for the steps of one `sync` or start (the
// cards and types taken in, the shop's operations copied in, the landings,
// the members' data head office kept, the alignment): opening head office
// costs a server process each time, reading from it a few milliseconds.
//
//   QelMCardManage::HeadOfficeSession session;
//   auto in = QelMCardManage::HeadOfficeCards::bringIn(session);
//   auto inLine = QelMCardManage::HeadOfficeAlignment::bringInLine(session);
//
// A step asks for the connection and keeps its own transactions; one that
// fails says so (failed()), and the next step opens head office anew, as it
// did on its own, so that a connection a step lost or left in the middle of
// a statement never spoils the steps after it. A step that finds head office
// unreachable tells it as before; the next tries again. The connection is
// closed with the session.
//
// Head office's record of changed cards (schema/CardChanges.h) is read once a
// session for the take-in and the alignment alike: each keeps its own mark,
// and a read from the lower mark names every card changed since either.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "schema/CardChanges.h"

namespace ado {
class Connection;
}

namespace QelMCardManage {

class HeadOfficeSession {
public:
    HeadOfficeSession() = default;
    HeadOfficeSession(const HeadOfficeSession&) = delete;
    HeadOfficeSession& operator=(const HeadOfficeSession&) = delete;
    ~HeadOfficeSession();

    // Head office's connection, opened at the first use or after a step
    // failed: nullptr at a shop that shares no cards (`failure` left empty),
    // or with `failure` set to HeadOfficeUnreachableText() where head office
    // cannot be reached (OpenSharedHeadOffice).
    std::shared_ptr<ado::Connection> open(std::string& failure);
    // The step using the connection failed: it is closed, the next step opens anew.
    void failed();
    // How many times head office was opened (the benchmark's count).
    int openings() const { return openings_; }

    // Head office's record read from `since` (schema::readCardChanges) on
    // the open connection: the read this session made already where it was
    // from `since` or below (its cards then name every card changed since
    // `since`, and maybe some before), else a new one, kept for the next step.
    // nullopt where head office keeps no record. Raises head office's error.
    std::optional<schema::CardChanges> cardChanges(std::optional<int64_t> since);
    // How many times the record was read (the benchmark's count).
    int changeReads() const { return changeReads_; }

private:
    struct ChangesRead {
        std::optional<int64_t> since;
        std::optional<schema::CardChanges> read;
    };

    std::shared_ptr<ado::Connection> connection_;
    int openings_ = 0;
    std::optional<ChangesRead> changes_;
    int changeReads_ = 0;
};

}  // namespace QelMCardManage
