#include "QelMCardManage/HeadOfficeSession.h"

#include "QelMCardManage/HeadOfficeLink.h"
#include "ado/Connection.h"
#include "automation/ErrorTrap.h"

namespace QelMCardManage {

HeadOfficeSession::~HeadOfficeSession() {
    try {
        if (connection_) connection_->close();
    } catch (...) {
        // A connection already lost leaves nothing to close.
    }
}

std::shared_ptr<ado::Connection> HeadOfficeSession::open(std::string& failure) {
    if (connection_ && connection_->state() >= 1) return connection_;
    connection_ = OpenSharedHeadOffice(failure);
    if (connection_) ++openings_;
    return connection_;
}

void HeadOfficeSession::failed() {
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
