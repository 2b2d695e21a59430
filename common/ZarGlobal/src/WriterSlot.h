#pragma once
// The one write transaction that SQLite allows on an account set at a time,
// as seen by one data source: which of its connections holds it. A second
// connection of the same data source that began one would only wait for the
// first, which cannot end while the same thread waits, until the busy timeout
// gave up; it is refused at once instead.
#include "ZarGlobal/UnitConnection.h"
#include "automation/Error.h"

namespace ZarGlobal {

class WriterSlot {
public:
    void claim(const UnitConnection* connection) {
        if (holder_ && holder_ != connection)
            automation::raise(100, "CDataSource.BeginTrans",
                              "A unit of work cannot begin a transaction of its own on another connection while an "
                              "enclosing unit of this process holds the account set's write transaction");
        holder_ = connection;
    }
    // Whether a connection other than this one holds the write transaction.
    bool heldByAnother(const UnitConnection* connection) const { return holder_ && holder_ != connection; }
    void release(const UnitConnection* connection) {
        if (holder_ == connection) holder_ = nullptr;
    }

private:
    const UnitConnection* holder_ = nullptr;
};

}  // namespace ZarGlobal
