#pragma once
// The transaction state of a unit of work: its connection, whether it runs
// in a transaction and whether it is marked complete. The call that opens a
// state ends its unit (Submit) when it leaves.
#include <memory>

#include "WriterSlot.h"
#include "ZarGlobal/CParse.h"
#include "ZarGlobal/UnitConnection.h"

namespace ZarGlobal {

class TransactionState {
public:
    // `factory` is the data source's, so that a replaced factory serves its states too.
    TransactionState(std::shared_ptr<const UnitConnectionFactory> factory, std::shared_ptr<WriterSlot> writer);

    std::shared_ptr<UnitConnection> connection;  // closed until first requested
    int32_t transLevel = 0;                      // monitored calls running on this state
    bool hasTrans = false;                       // the unit runs in a transaction
    bool isComplete = false;                     // False marks the unit failed
    bool isDirtyRead = false;                    // the client-cursor connection reads uncommitted data
    std::shared_ptr<CParse> parseObject;
    bool hasReUseConnection = false;  // lent its connection to a state with a transaction

    // Gives the state a new, closed connection when it has none.
    void ensureConnectionObject();
    // Neither borrowed, nor lent to a transaction, nor in one itself.
    bool canBeReUse() const;
    // Closes the connection unless borrowed, and drops it and the login
    // properties; errors are swallowed.
    void clear();
    // Borrows the lender's connection and login properties.
    void reUseState(TransactionState& lender, bool withTrans);

    // The connection prepared for client-cursor work, server-cursor work and
    // reading without waiting on writers; each begins the unit's transaction
    // at the first request.
    automation::ObjectPtr getConnection();
    automation::ObjectPtr getConnectionSrv();
    automation::ObjectPtr getUnCommittedConnection();

    // Ends the unit: commits a begun transaction when the unit is complete,
    // else rolls it back; the flags return to False either way. A commit that
    // fails is rolled back and its error raised.
    void submit();

private:
    void ensureConnectionOpen();
    void beginTransIfNeeded();
    void dropTransaction(bool rollBackFirst);
    automation::ObjectPtr prepare(const char* isolation, bool noCount, int32_t cursorLocation);

    std::shared_ptr<const UnitConnectionFactory> factory_;
    std::shared_ptr<WriterSlot> writer_;
    bool connectionBorrowed_ = false;
    bool transactionBegun_ = false;
};

}  // namespace ZarGlobal
