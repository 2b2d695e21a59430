#include "sqldb/DbConnection.h"

#include <mutex>

#include "sqldb/DbError.h"
#include "sqldb/Deadline.h"
#include "sqldb/Executor.h"

namespace sqldb {

namespace {

std::mutex defaultExecutorMutex;

std::shared_ptr<Executor>& defaultExecutorSlot() {
    static std::shared_ptr<Executor> executor;
    return executor;
}

}  // namespace

DbConnection::CopiedAsHeld::CopiedAsHeld(DbConnection& connection) : connection_(connection) {
    if (connection_.copiedAsHeld_++ == 0) {
        try {
            connection_.copiedAsHeldChanged(true);
        } catch (...) {
            --connection_.copiedAsHeld_;
            throw;
        }
    }
}

DbConnection::CopiedAsHeld::~CopiedAsHeld() {
    if (--connection_.copiedAsHeld_ != 0) return;
    try {
        connection_.copiedAsHeldChanged(false);
    } catch (...) {
        // Destructors must not throw; the connection reports the state on next use.
    }
}

void DbConnection::failClosed() const { throw DbError(ErrorCode::Other, "the database is closed"); }

BatchResult DbConnection::execute(std::string_view text, std::span<const Value> params) {
    // Whether the connection is open is the executor's first look (the
    // engine's; a database file's own statements for the others). Looking
    // here as well would look twice per text, and on a server each look is
    // a system call on the socket.
    Deadline limit(*this, timeLimit());
    if (running_) return running_->execute(*this, text, params);
    auto ex = executor();
    if (!ex) {
        if (!isOpen()) failClosed();
        throw DbError(ErrorCode::Unsupported,
                      "No executor runs texts on the server: the T-SQL engine is not installed.");
    }
    return ex->execute(*this, text, params);
}

std::shared_ptr<Executor> DbConnection::executor() const {
    if (executor_) return executor_;
    {
        std::lock_guard<std::mutex> lock(defaultExecutorMutex);
        if (defaultExecutorSlot()) return defaultExecutorSlot();
    }
    return fallbackExecutor();
}

void DbConnection::setDefaultExecutor(std::shared_ptr<Executor> executor) {
    std::lock_guard<std::mutex> lock(defaultExecutorMutex);
    defaultExecutorSlot() = std::move(executor);
}

std::shared_ptr<Executor> DbConnection::defaultExecutor() {
    std::lock_guard<std::mutex> lock(defaultExecutorMutex);
    return defaultExecutorSlot();
}

BatchUnit::BatchUnit(DbConnection& db, Mode mode) : db_(db), index_(db.openUnit(mode)) {}

BatchUnit::~BatchUnit() {
    if (!done_) {
        try {
            rollback();
        } catch (...) {
            // Destructors must not throw; the connection reports the state on next use.
        }
    }
}

void BatchUnit::commit() {
    if (done_) return;
    db_.commitUnit(index_);
    done_ = true;
}

void BatchUnit::rollback() {
    if (done_) return;
    done_ = true;
    db_.rollbackUnit(index_);
}

}  // namespace sqldb
