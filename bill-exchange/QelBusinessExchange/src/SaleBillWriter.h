#pragma once
// Writes the sales-out bills of the POS run: the bill's id and number, its
// entries (taken from the tickets' POS rows of the bill's direction, all of
// them), the record of its tickets in T_Pos_Build_Bill, the payment summary
// in its explanation, the stock change and the invoice with its hook group,
// with the invoice's id and number. A bill whose tickets another run
// converted meanwhile is refused; a failed bill leaves nothing.
//
// A few bills go into one transaction (writeTogether): a commit writes every
// page the bills touched, and consecutive bills touch the same pages, so
// one commit for several bills costs little more than one for a single
// bill. When any of them fails, the transaction is given up whole and the
// bills are written again one transaction each, so that only the failing
// bill is left out and the others end exactly as written one by one.
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "BillRecords.h"
#include "PosSelection.h"
#include "sqldb/Value.h"

namespace ado {
class Connection;
}

namespace QelBusinessExchange {

// A bill to write: its head and its tickets.
struct SaleBill {
    SaleBillHead head;
    std::vector<std::string> flowNos;
};

class SaleBillWriter {
public:
    using Written = std::function<void(const SaleBillHead& head)>;
    using Failed = std::function<void(const SaleBillHead& head, const std::string& description)>;

    SaleBillWriter(std::string props, bool refuseShortage);

    // Writes the bill of the tickets in a transaction of its own and sets
    // the head's FInterID and FBillNo. Raises the error that failed the bill
    // (and logs its batch); then nothing of the bill is stored and the head
    // keeps 0 and "".
    void write(SaleBillHead& head, const std::vector<std::string>& flowNos);

    // Writes the bills, in order, in one transaction; tells of each bill,
    // in order, once it is stored (its head with its id and number) or has
    // failed (its head with 0 and "", and the error; its batch is logged).
    // A transaction that failed is tried again a bill at a time, but for a
    // cause that stands for every write (host::stopsEveryWrite): every bill
    // of the group is then told failed with it, none tried again.
    void writeTogether(std::span<SaleBill> bills, const Written& onWritten, const Failed& onFailed);

private:
    // What a bill sent: the batch of its direction and its values (the
    // bill's, then its tickets in the first In list they fit in, NULL in
    // every other slot).
    struct SentBatch {
        const std::string* text = nullptr;
        std::vector<sqldb::Value> values;
        std::size_t ticketsAt = 0;  // where the bill's tickets are among the values
        std::size_t tickets = 0;
        // The batch and the values given, for the log of a failed bill.
        std::string logText() const;
    };

    // The batch of every bill of the direction (rob) whose tickets fit in
    // the slots; the bill's values are its parameters.
    std::string batchText(int16_t rob, std::size_t ticketSlots) const;
    const std::string& batchOf(int16_t rob, std::size_t tickets);
    // The batch's parameters for a bill whose ids and numbers are drawn.
    static std::vector<sqldb::Value> batchValues(const SaleBillHead& head, const std::vector<std::string>& flowNos,
                                                 int32_t invoiceId, const std::string& invoiceNo);
    // The writer's connection, opened when there is none.
    void openConnection();
    // The bill inside the transaction that the caller holds.
    void writeInUnit(SaleBillHead& head, const std::vector<std::string>& flowNos, SentBatch& sent);

    std::string props_;
    bool refuseShortage_;
    // Kept from bill to bill, so that its parsed texts serve the next bill;
    // a failed bill's connection is dropped with whatever it was left holding.
    std::shared_ptr<ado::Connection> connection_;
    std::map<std::pair<int16_t, std::size_t>, std::string> texts_;
};

}  // namespace QelBusinessExchange
