#include "QelMCardManage/HeadOfficeSession.h"

#include "QelMCardManage/HeadOfficeLink.h"
#include "ado/Connection.h"
#include "automation/ErrorTrap.h"

#include <stdexcept>

namespace QelMCardManage {

HeadOfficeSession::~HeadOfficeSession() { failed(); }

std::shared_ptr<ado::Connection> HeadOfficeSession::open(std::string& failure) {
    if (connection_ && connection_->state() >= 1) return connection_;
    changes_.reset();
    connection_ = OpenSharedHeadOffice(failure);
    if (connection_) ++openings_;
    return connection_;
}

std::optional<schema::CardChanges> HeadOfficeSession::cardChanges(std::optional<int64_t> since) {
    // A read from no mark names no card: it serves only a step with none.
    const bool covers = changes_ && (changes_->since ? since && *changes_->since <= *since : !since);
    if (!covers) {
        if (!connection_) throw std::logic_error("head office's record read without its connection");
        changes_ = ChangesRead{since, schema::readCardChanges(connection_->connection(), since)};
        ++changeReads_;
    }
    return changes_->read;
}

void HeadOfficeSession::failed() {
    changes_.reset();
    auto connection = std::move(connection_);
    if (!connection) return;
    try {
        connection->close();
    } catch (...) {
        // A connection already lost: nothing is left to close.
        automation::DropError(automation::Dropped::Cleanup);
    }
}

}  // namespace QelMCardManage
