#include "TransactionState.h"

#include "automation/ErrorTrap.h"

namespace ZarGlobal {

namespace {
constexpr int32_t ServerCursor = 2;
constexpr int32_t ClientCursor = 3;
constexpr const char* ReadCommitted = "SET TRANSACTION ISOLATION LEVEL READ COMMITTED";
constexpr const char* ReadUncommitted = "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED";
}  // namespace

TransactionState::TransactionState(std::shared_ptr<const UnitConnectionFactory> factory,
                                   std::shared_ptr<WriterSlot> writer)
    : factory_(std::move(factory)), writer_(std::move(writer)) {}

void TransactionState::ensureConnectionObject() {
    if (!connection) connection = (*factory_)();
}

bool TransactionState::canBeReUse() const { return !connectionBorrowed_ && !hasReUseConnection && !hasTrans; }

void TransactionState::clear() {
    // The state lets go of what it holds whatever closing says, also as a
    // stop of the session passes.
    struct Forget {
        TransactionState& state;
        ~Forget() {
            if (!state.connectionBorrowed_ && state.transactionBegun_) {
                // Closing the connection ended its transaction: the unit has none left to end.
                state.writer_->release(state.connection.get());
                state.transactionBegun_ = false;
            }
            state.connection.reset();
            state.parseObject.reset();
        }
    } forget{*this};
    try {
        if (!connectionBorrowed_ && connection && connection->isOpen()) connection->close();
    } catch (...) {
        // A connection that cannot even close is dropped all the same.
        automation::DropError(automation::Dropped::Cleanup);
    }
}

void TransactionState::reUseState(TransactionState& lender, bool withTrans) {
    connection = lender.connection;
    parseObject = lender.parseObject;
    connectionBorrowed_ = true;
    if (withTrans) lender.hasReUseConnection = true;
    hasTrans = withTrans;
}

void TransactionState::ensureConnectionOpen() {
    ensureConnectionObject();
    if (connection->isOpen()) return;
    if (!parseObject)
        automation::raise(automation::err::ObjectNotSet, "CDataSource.Connection",
                          "No login properties: SetDsn was not called");
    connection->setCommandTimeout(0);
    connection->open(parseObject->conStr());
}

void TransactionState::beginTransIfNeeded() {
    if (!hasTrans || transactionBegun_) return;
    writer_->claim(connection.get());
    try {
        connection->beginTrans();
    } catch (...) {
        writer_->release(connection.get());
        throw;
    }
    transactionBegun_ = true;
}

automation::ObjectPtr TransactionState::prepare(const char* isolation, bool noCount, int32_t cursorLocation) {
    ensureConnectionOpen();
    connection->execute(isolation);
    if (noCount) {
        connection->execute("SET NOCOUNT ON");
        connection->execute("DBCC TRACEOFF");
    } else {
        connection->execute("SET NOCOUNT OFF");
    }
    connection->setCursorLocation(cursorLocation);
    beginTransIfNeeded();
    // While another connection of this data source holds the write
    // transaction, a write here could only wait for it, and it cannot end
    // while this thread waits: a short wait makes such a write fail at once
    // rather than after the long wait of a connection without time limit.
    connection->setCommandTimeout(writer_->heldByAnother(connection.get()) ? 1 : 0);
    return connection->object();
}

automation::ObjectPtr TransactionState::getConnection() {
    return prepare(isDirtyRead ? ReadUncommitted : ReadCommitted, false, ClientCursor);
}

automation::ObjectPtr TransactionState::getConnectionSrv() { return prepare(ReadCommitted, true, ServerCursor); }

automation::ObjectPtr TransactionState::getUnCommittedConnection() {
    return prepare(ReadUncommitted, false, ClientCursor);
}

void TransactionState::submit() {
    const bool begun = transactionBegun_;
    const bool commit = isComplete;
    transactionBegun_ = false;
    isDirtyRead = false;
    isComplete = false;
    hasTrans = false;
    // A unit that never asked for its connection has no transaction to end.
    if (!begun) return;
    struct Release {
        TransactionState& state;
        ~Release() { state.writer_->release(state.connection.get()); }
    } release{*this};
    if (!commit) {
        try {
            connection->rollbackTrans();
        } catch (...) {
            dropTransaction(false);
            throw;
        }
        return;
    }
    try {
        connection->commitTrans();
    } catch (...) {
        // The work is not committed: roll it back so that the connection
        // serves the next unit.
        dropTransaction(true);
        throw;
    }
}

void TransactionState::dropTransaction(bool rollBackFirst) {
    // Called while the failure of the unit's end goes on to the caller: a
    // failure here is let go for that one, but a stop of the session.
    if (rollBackFirst) {
        try {
            connection->rollbackTrans();
            return;
        } catch (...) {
            // The rollback failed too: the connection is closed below.
            automation::DropError(automation::Dropped::Cleanup);
        }
    }
    // Closing the connection makes the database drop what it still holds;
    // the next request opens it again.
    try {
        connection->close();
    } catch (...) {
        // The connection is dropped all the same.
        automation::DropError(automation::Dropped::Cleanup);
    }
}

}  // namespace ZarGlobal
