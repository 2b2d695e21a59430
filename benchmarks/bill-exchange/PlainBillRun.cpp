/*
 * Turns the point-of-sale tickets of a SQLite file into stock bills, invoices, hook relations and
 * changed stock, and then sums up or compares the tables so written. A run gathers the tickets not
 * yet converted, groups them by day, position and sign, cuts the groups into bills and writes the
 * bills a few to a transaction. Each bill is worked out in memory against a per-bill copy of the
 * stock rows, and its first database write comes only after the last point at which it can be
 * refused. All SQL goes through one small statement wrapper, whose prepared statements are shared
 * by name and lose their current row when bound again. The comparison opens one database, attaches
 * the other and reports the rows found on one side only, letting tiny differences in decimal
 * figures pass.
 */
#include "PlainBillRun.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "sqldb/Text.h"

namespace plainbills {

namespace {

using QelBusinessExchange::PosRange;
using QelBusinessExchange::SaleBillChoices;

// The SQL texts in prepare() spell 21 and 80 out as literals, and so do the queries of billTables
// and kWrittenRows, so a change to either constant has to be made there too.
constexpr int32_t kSaleTranType = 21;
constexpr int32_t kInvoiceTranType = 80;
constexpr int32_t kHooker = 16394;
using QelBusinessExchange::kBillRows;
// Bills of one day share a transaction up to this number. A larger value means fewer commits, but
// more finished bills are rolled back when a later one in the same group throws.
constexpr std::size_t kBillsPerCommit = 8;

// A prepared statement, bound by position from 1, reset at each run.
class Statement {
public:
    // When preparing fails the constructor throws, so the destructor does not run; SQLite leaves
    // the handle null in that case and there is nothing to finalize. The persistent flag tells
    // SQLite that the statement will be kept and used many times.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db)) + ": " + sql);
    }
    ~Statement() { sqlite3_finalize(s_); }
    // The object owns its handle, and a copy would finalize the same handle a second time.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // The values go to parameters 1, 2, 3 and so on, in the order given. Returning the statement
    // itself allows bind(...).run() and bind(...).row() in one expression.
    template <class... Values>
    Statement& bind(const Values&... values) {
        // SQLite refuses new values on a statement that is in the middle of a run, so the reset
        // comes first. It also ends any loop still reading from this statement. Clearing the
        // bindings makes parameters that get no value null instead of keeping the last run's.
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
        int at = 0;
        (put(++at, values), ...);
        return *this;
    }
    // Answers true while there is a row to read and false at the end. Calling it again after false
    // would start the statement over, since SQLite resets a finished statement by itself, so
    // callers stop at the first false.
    bool row() {
        int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        return false;
    }
    // Steps to the end exactly once. An insert or update does its work in the first step; rows a
    // query might give are passed over.
    void run() {
        while (row()) {}
    }
    // The column readers count from 0, unlike the parameters, and hold good only after row() has
    // answered true and before the next step or bind.
    int64_t integer(int column) const { return sqlite3_column_int64(s_, column); }
    double number(int column) const { return sqlite3_column_double(s_, column); }
    // A null column reads as an empty text, so the two cannot be told apart here. The bytes are
    // copied, because SQLite's own buffer goes away with the next step.
    std::string text(int column) const {
        auto* t = sqlite3_column_text(s_, column);
        return t ? reinterpret_cast<const char*>(t) : "";
    }
    bool null(int column) const { return sqlite3_column_type(s_, column) == SQLITE_NULL; }

private:
    // The C++ type of the value picks the overload and with it the type SQLite stores: 0 is bound
    // as an integer, 0.0 as a real.
    void put(int at, int32_t v) { sqlite3_bind_int(s_, at, v); }
    void put(int at, int64_t v) { sqlite3_bind_int64(s_, at, v); }
    void put(int at, double v) { sqlite3_bind_double(s_, at, v); }
    void put(int at, const std::string& v) {
        // SQLite takes its own copy, because the string is often a temporary that is gone before a
        // later step of the same loop.
        sqlite3_bind_text(s_, at, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    // Here only the pointer is kept, so the text must outlive the run of the statement. That holds
    // for string literals.
    void put(int at, const char* v) { sqlite3_bind_text(s_, at, v, -1, SQLITE_STATIC); }
    void put(int at, std::nullopt_t) { sqlite3_bind_null(s_, at); }
    void put(int at, const std::optional<std::string>& v) {
        // An optional without a value becomes a null column, not an empty text.
        if (v) put(at, *v);
        else sqlite3_bind_null(s_, at);
    }

    // Borrowed, for the error text only; whoever opened the connection closes it.
    sqlite3* db_;
    sqlite3_stmt* s_ = nullptr;
};

// The account set's text comparison: blanks at the end left out, ASCII
// letters without case.
int compareText(void*, int n1, const void* p1, int n2, const void* p2) {
    // Bytes are compared as unsigned, so that the bytes of non-ASCII UTF-8 letters sort after
    // ASCII instead of before it.
    auto* a = static_cast<const unsigned char*>(p1);
    auto* b = static_cast<const unsigned char*>(p2);
    while (n1 > 0 && a[n1 - 1] == ' ') --n1;
    while (n2 > 0 && b[n2 - 1] == ' ') --n2;
    for (int i = 0; i < n1 && i < n2; ++i) {
        unsigned char x = a[i] >= 'A' && a[i] <= 'Z' ? a[i] + 32 : a[i];
        unsigned char y = b[i] >= 'A' && b[i] <= 'Z' ? b[i] + 32 : b[i];
        if (x != y) return x < y ? -1 : 1;
    }
    // Up to the shorter length the texts are equal, so the shorter one sorts first: "ab" comes
    // before "abc", while "Ab  " and "aB" are the same.
    return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
}

// A figure as the account set's decimal columns hold it: to 10 places, and
// money to 2, half away from 0. The hundredths are rounded from the figure
// in whole ten-billionths, so that 1.235, which a double holds as a little
// less, rounds up as the decimal does.
int64_t tenBillionths(double v) { return std::llround(v * 1e10); }
// The figure must stay below about 922 million in size, as its ten-billionths have to fit a signed
// 64-bit integer.
double exact(double v) { return static_cast<double>(tenBillionths(v)) / 1e10; }
double money(double v) {
    const int64_t t = tenBillionths(v);
    // 1.235 is 12350000000 ten-billionths; adding 50000000 gives 12400000000, and the division
    // gives 124 cents, so 1.24. Integer division cuts towards 0, so a negative figure is turned
    // positive first and -1.235 becomes -1.24.
    const int64_t cents = t >= 0 ? (t + 50000000) / 100000000 : -((-t + 50000000) / 100000000);
    return static_cast<double>(cents) / 100;
}

// Days from 1970-01-01 of a "yyyy-mm-dd" date ("" is 1900-01-01, as the
// account set's dates read an empty text), and back.
int64_t dayNumber(const std::string& date) {
    int y = 1900, m = 1, d = 1;
    // A text shorter than ten characters keeps the 1900-01-01 set above. A time after the date is
    // not read.
    if (date.size() >= 10) std::sscanf(date.c_str(), "%d-%d-%d", &y, &m, &d);
    // January and February count as the last months of the year before, which puts the leap day at
    // the end of the counted year, where it shifts no later month.
    y -= m <= 2;
    // Years are taken in blocks of 400, which always have 146097 days. The 399 makes the division
    // round down for negative years too.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Days since 1 March: April the 1st gives (153 * 1 + 2) / 5 = 31. For 2024-03-01 this is 0,
    // and the whole sum is 730485 + 8760 + 6 - 719468 = 19783.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}
std::string dateOf(int64_t z) {
    // Undoes dayNumber step by step, starting by moving day 0 from 1970-01-01 back to 1 March of
    // year 0.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out of the day within the block, so that dividing by 365 gives the year
    // even on the last day of a leap year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, so 10 and 11 are January and February, and the year printed
    // below goes up by one for them.
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp + (mp < 10 ? 3 : -9);
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", static_cast<int>(yoe + era * 400 + (m <= 2)), static_cast<int>(m),
                  static_cast<int>(d));
    return out;
}
std::string dateTime(const std::string& day) { return day.substr(0, 10) + " 00:00:00.000"; }

// An item that t_ICItem does not list gets both flags false, because the lookups in items_ add a
// default entry, and is then handled as a plain item.
struct Item {
    bool batch = false;
    bool shelfLife = false;
};

// The rows of one flow number with one sign. The sign, rob, is 1 for sales and -1 for returns, and
// the day is that of the earliest row found in the range.
struct Ticket {
    std::string posNo, flowNo, day;
    int rob = 1;
    int rows = 0;
};

// A stock row of a warehouse, item and auxiliary property, as the bill
// changes it.
struct StockRow {
    int64_t rowid = 0;  // 0: made by this bill
    int32_t place = 0;
    std::string batchNo, kfDate;
    int32_t kfPeriod = 0;
    double qty = 0;
    // Rows read from the table but left alone keep this false and are not written back.
    bool changed = false;
    // First-expiring first: the end of its shelf life, its production
    // date, batch and place.
    auto firstKey() const { return std::make_tuple(dayNumber(kfDate) + kfPeriod, dayNumber(kfDate), batchNo, place); }
};
using StockKey = std::tuple<int32_t, int32_t, int32_t>;  // warehouse, item, auxiliary property

// One line of a bill in the making. Quantities and amount are already multiplied by the ticket's
// sign. The invoice entries and hook relations are written from the same list as the bill entries.
struct Entry {
    std::string flowNo;
    int32_t stock = 0, item = 0, aux = 0, unit = 0, place = 0;
    double qty = 0, auxQty = 0, consignPrice = 0, consignAmount = 0;
    std::string batchNo;
    // Left without a value, these are stored as null.
    std::optional<std::string> kfDate, periodDate;
    int32_t kfPeriod = 0;
    int32_t entryId = 0;
};

// Holds one connection with its prepared statements and the lookup tables read at the start. The
// stock kept here belongs to the bill being written and is dropped when the next one begins.
class PlainRun {
public:
    PlainRun(const std::filesystem::path& file, const SaleBillChoices& choices) : choices_(choices) {
        if (sqlite3_open(file.string().c_str(), &db_) != SQLITE_OK)
            throw std::runtime_error("cannot open " + file.string());
        // Has to come before any statement is prepared, since SQLite must know a collation when it
        // compiles a statement that uses it.
        sqlite3_create_collation(db_, "TEXTCI", SQLITE_UTF8, nullptr, compareText);
        // With write-ahead logging and NORMAL, a commit does not wait for the disk each time; a
        // power cut can lose the last commits but leaves the file consistent. A negative cache
        // size counts in KiB, so this one is 16 MiB.
        exec(
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA temp_store=MEMORY; PRAGMA cache_size=-16384; "
            "PRAGMA wal_autocheckpoint=8000");
        prepare();
        Statement items(db_, "select FItemID, FBatchManager, FISKFPeriod from t_ICItem");
        for (items.bind(); items.row();)
            items_[static_cast<int32_t>(items.integer(0))] = {items.integer(1) == 1, items.integer(2) == 1};
        Statement ways(db_, "select FPayWay, FPayName from T_Pos_PaymentType");
        for (ways.bind(); ways.row();) payNames_[ways.text(0)] = ways.text(1);
        const auto now = std::chrono::system_clock::now();
        // The day by UTC, not local time. It stays the same for the whole run, even one that goes
        // past midnight.
        today_ = dateOf(std::chrono::duration_cast<std::chrono::days>(now.time_since_epoch()).count());
    }
    ~PlainRun() {
        // The statements are finalized while the connection is still open; otherwise SQLite would
        // keep the connection alive until the last of them is gone. If a bill threw, closing rolls
        // back the transaction it left open.
        statements_.clear();
        sqlite3_close_v2(db_);
    }

    // Works in calendar order, as the map's "yyyy-mm-dd" keys sort that way, so that an earlier
    // day takes its stock before a later one.
    Written run(const PosRange& range) {
        Written written;
        std::map<std::string, std::vector<Ticket>> days;
        // Grouping by column 3, the sign, makes two tickets of a flow number that has both sales
        // and returns. The first two characters of the flow number serve as the position. The
        // range takes in its start and leaves out its end.
        Statement tickets(db_,
                          "select substr(FFlowNo,1,2), FFlowNo, case FSellWay when 'B' then -1 else 1 end, count(*), "
                          "substr(min(FOperDate),1,10), max(FOperDate) from T_Pos_SaleList "
                          "where FOperDate>=? and FOperDate<? group by 3, FFlowNo");
        Statement rowsUpTo(db_,
                           "select count(*) from T_Pos_SaleList where FFlowNo=? and case FSellWay when 'B' then -1 "
                           "else 1 end=? and FOperDate<?");
        for (tickets.bind(range.startDay, range.endNextDay); tickets.row();) {
            Ticket t{tickets.text(0), tickets.text(1), tickets.text(4), static_cast<int>(tickets.integer(2)),
                     static_cast<int>(tickets.integer(3))};
            // A ticket that goes on past the day after it began counts its
            // rows up to then.
            const std::string after = dateOf(dayNumber(t.day) + 2);
            // For a ticket begun on 2024-03-01 the limit is "2024-03-03", so rows up to the end of
            // 2 March count. Comparing as text works because a date with a time sorts after the
            // bare date.
            if (tickets.text(5) >= after) {
                // A count gives one row even when it is 0, so the answer of row() needs no test.
                rowsUpTo.bind(t.flowNo, t.rob, after).row();
                t.rows = static_cast<int>(rowsUpTo.integer(0));
            }
            // Leaving converted tickets out lets a range be run again without billing them twice.
            // Tickets of a refused bill have no such mark and are tried again.
            if (!converted(t)) days[t.day].push_back(std::move(t));
        }
        for (auto& [day, list] : days) {
            // Returns, with sign -1, sort before the sales of the same position, so the goods
            // brought back that day are in stock when its sales are checked.
            std::sort(list.begin(), list.end(), [](const Ticket& a, const Ticket& b) {
                return std::tie(a.posNo, a.rob, a.flowNo) < std::tie(b.posNo, b.rob, b.flowNo);
            });
            // The bills point into the list, which must therefore not be sorted or grown from here
            // on.
            std::vector<std::vector<const Ticket*>> bills;
            int rows = 0;
            for (const auto& t : list) {
                // With a limit of 500, tickets of 300, 150 and 100 rows would give bills of 450
                // and 100 rows. A ticket is not split: one larger than the limit gets a bill to
                // itself.
                if (bills.empty() || t.posNo != bills.back().front()->posNo || t.rob != bills.back().front()->rob ||
                    rows + t.rows > kBillRows) {
                    bills.emplace_back();
                    rows = 0;
                }
                bills.back().push_back(&t);
                rows += t.rows;
            }
            // Twenty bills of a day go out in transactions of 8, 8 and 4.
            for (std::size_t first = 0; first < bills.size(); first += kBillsPerCommit) {
                // Takes the write lock at once. Stock and number counters are read first and
                // written back later as whole values, which is right only if no other connection
                // can write in between.
                exec("BEGIN IMMEDIATE");
                for (std::size_t b = first; b < std::min(bills.size(), first + kBillsPerCommit); ++b) {
                    // A refused bill has written nothing, so the others of its transaction can
                    // still be committed. A database error throws instead and ends the run.
                    if (writeBill(day, bills[b])) ++written.bills;
                    else ++written.failed;
                }
                exec("COMMIT");
            }
        }
        return written;
    }

private:
    void exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            // The message belongs to SQLite, so it is copied before being freed.
            std::string what = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(what + ": " + sql);
        }
    }
    // There is one object to a name: using a name again while a loop still reads from it would cut
    // that loop off. An unknown name throws.
    Statement& statement(const char* name) { return *statements_.at(name); }
    // Compiles every statement before any work starts, so a missing table or column stops the run
    // while nothing has been written yet.
    void prepare() {
        // The question marks are filled by position alone. Whoever adds, drops or moves a column
        // here has to change the matching bind call in the same order.
        const std::pair<const char*, const char*> texts[] = {
            {"converted",
             "select 1 from T_Pos_Build_Bill P join ICStockBill S on S.FBillNo=P.FBillNo and S.FTranType=21 and "
             "S.FROB=? where P.FFlowNo=? limit 1"},
            {"headTable", "select FHeadTable from ICTransactionType where FID=?"},
            {"maxNum", "select FMaxNum from ICMaxNum where FTableName=?"},
            {"setMaxNum", "update ICMaxNum set FMaxNum=? where FTableName=?"},
            {"newMaxNum", "insert into ICMaxNum(FTableName,FMaxNum) values (?,?)"},
            {"billNo", "update t_BillNoRule set FCurNo=FCurNo+1 where FSource=0 and FBillType=?"},
            {"billNoRule", "select FPrefix, FLength, FCurNo from t_BillNoRule where FSource=0 and FBillType=?"},
            {"posRows",
             "select FBranchId, FItemID, FAuxPropID, FUnitID, FSecSaleQty, FSaleQty, FSecSalePrice from "
             "T_Pos_SaleList where FFlowNo=? and case FSellWay when 'B' then -1 else 1 end=? order by FComNo, FSaleID"},
            {"payments", "select FPayWay, FPayAmount from T_Pos_PayList where FFlowNo=?"},
            {"groupNo", "select ifnull(max(FGroupNo),0)+1 from ICHookRelations"},
            {"stockRows",
             "select rowid, FStockPlaceID, FBatchNo, FKFDate, FKFPeriod, FQty from ICInventory where FStockID=? and "
             "FItemID=? and FAuxPropID=?"},
            {"setStock", "update ICInventory set FQty=? where rowid=?"},
            {"newStock",
             "insert into ICInventory(FBrNo,FItemID,FBatchNo,FStockID,FQty,FBal,FStockPlaceID,FKFPeriod,FKFDate,"
             "FQtyLock,FAuxPropID,FSecQty) values (?,?,?,?,?,0,?,0,?,0,?,0)"},
            {"bill",
             "insert into ICStockBill(FBrNo,FInterID,FTranType,FBillNo,FROB,FDate,FSupplyID,FSaleStyle,FStatus,"
             "FCheckerID,FCheckDate,FDeptID,FBillerID,FEmpID,FExplanation,FFManagerID,FSManagerID,FVchInterID,"
             "FRelateBrID,FBrID,FRelateInvoiceID,FChildren,FHookInterID,FHookStatus) values "
             "('0',?,21,?,?,?,?,?,1,?,?,?,?,?,?,0,0,0,0,0,?,?,?,?)"},
            {"entry",
             "insert into ICStockBillEntry(FBrNo,FInterID,FEntryID,FItemID,FAuxPropID,FDCStockID,FUnitID,FDCSPID,"
             "FBatchNo,FKFDate,FKFPeriod,FPeriodDate,FAuxPrice,FAmount,FQty,FAuxQty,FConsignPrice,FConsignAmount,"
             "FDiscountRate,FDiscountAmount,FNote,FDVStockID,FSnListID,FAuxQtyInvoice,FQtyInvoice,FAllHookQTY,"
             "FCurrentHookQTY,FAllHookAmount,FCurrentHookAmount,FHookInterID,FHookStatus) values "
             "('0',?,?,?,?,?,?,?,?,?,?,?,0,0,?,?,?,?,0,0,'',0,0,?,?,?,?,0,0,?,?)"},
            {"built", "insert into T_Pos_Build_Bill(FFlowNo,FBillNo,FInvoice) values (?,?,?)"},
            {"invoice",
             "insert into ICSale(FBrNo,FInterID,FBillNo,FROB,FTranType,FDate,FCustID,FSettleID,FCheckerID,FCheckDate,"
             "FStatus,FManagerID,FDeptID,FBillerID,FCurrencyID,FExchangeRate,FSaleStyle,FYearPeriod,FYear,FPeriod,"
             "FNote,FSelTranType,FEmpID,FPayDate,FFIncDate,FClassTypeID,FItemClassID,FFromPos,FCompactNo,FHookerID,"
             "FAcctID,FVchInterID,FYtdIntRate,FBrID,FSubSystemID,FInvoiceAmount,FInvoiceAmountFor,"
             "FUnReceiveAmountFor,FHookInterID,FHookStatus) values "
             "('0',?,?,?,80,?,?,1,?,?,1,0,?,?,1,1,?,?,?,?,?,21,?,?,?,1000002,1,1,'',?,0,0,0,0,-1,?,?,?,?,2)"},
            {"invoiceEntry",
             "insert into ICSaleEntry(FBrNo,FInterID,FEntryID,FItemID,FAuxPropID,FUnitID,FTaxRate,FDiscountRate,"
             "FTaxPrice,FQty,FAuxTaxPrice,FAuxQty,FAllAmount,FAmtDiscount,FKFDate,FKFperiod,FPeriodDate,FBatchNo,"
             "FNote,FSourceBillNo,FSourceTranType,FSourceInterId,FSourceEntryID,FPrice,FAuxPrice,FPriceDiscount,"
             "FAuxPriceDiscount,FAmount,FStdAmount,FTaxAmount,FStdTaxAmount,FAmountincludetax,FStdAmountincludetax,"
             "FStdAmtDiscount,FAllHookQty,FAllHookAmount,FCurrentHookQty,FCurrentHookAmount,FStdAllHookAmount,"
             "FStdCurrentHookAmount,FHookInterID,FHookStatus) values "
             "('0',?,?,?,?,?,17,0,?,?,?,?,?,0,?,?,?,?,'',?,21,?,?,?,?,?,?,?,?,?,?,?,?,0,?,?,?,?,?,?,?,2)"},
            {"hook",
             "insert into ICHookRelations(FGroupNo,FHookType,FBrNo,FIBTag,FIBInterID,FIBNo,FYear,FPeriod,FTranType,"
             "FEntryID,FHookQty,FItemID,FAuxPropID,FDate,FHookerID,FHookAmount,FCustID,FSaleStyle,FSupplyID,FPostyle) "
             "values (?,1,'0',?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,0)"},
        };
        for (const auto& [name, sql] : texts) statements_[name] = std::make_unique<Statement>(db_, sql);
    }

    // A flow number counts as converted only for the sign of the bill it led to, so a billed sale
    // does not hide a return under the same number.
    bool converted(const Ticket& t) { return statement("converted").bind(t.rob, t.flowNo).row(); }

    // The counter belongs to the table that holds the bill type, so types kept in one table share
    // it. It stores the last number given: with 1041 stored, 1042 is written back and returned. A
    // table without a counter begins at 1000.
    int32_t nextId(int32_t tranType) {
        auto& head = statement("headTable").bind(tranType);
        if (!head.row()) throw std::runtime_error("no bill table");
        const std::string table = head.text(0);
        auto& max = statement("maxNum").bind(table);
        if (max.row()) {
            const int32_t id = static_cast<int32_t>(max.integer(0)) + 1;
            statement("setMaxNum").bind(id, table).run();
            return id;
        }
        statement("newMaxNum").bind(table, int32_t{1000}).run();
        return 1000;
    }
    std::string nextBillNo(int32_t tranType) {
        // Counts up first and reads afterwards, so the number read is the new one. If the rule is
        // missing, the update changes nothing and the query below finds no row and throws.
        statement("billNo").bind(tranType).run();
        auto& rule = statement("billNoRule").bind(tranType);
        if (!rule.row()) throw std::runtime_error("no bill number rule");
        std::string number = std::to_string(rule.integer(2));
        const auto width = static_cast<std::size_t>(rule.integer(1));
        // Padding only ever lengthens: 42 with length 6 becomes 000042 after the prefix, while a
        // number already longer than the length stays whole.
        if (number.size() < width) number.insert(0, width - number.size(), '0');
        return rule.text(0) + number;
    }

    // Reads the rows of a key once for each bill and afterwards returns the same list with the
    // changes made so far, so later entries see what earlier ones took. The reference stays valid
    // while other keys are added, as a std::map does not move its elements.
    std::vector<StockRow>& stockOf(const StockKey& key) {
        auto found = stock_.find(key);
        if (found != stock_.end()) return found->second;
        auto& rows = stock_[key];
        auto& read = statement("stockRows").bind(std::get<0>(key), std::get<1>(key), std::get<2>(key));
        while (read.row())
            rows.push_back({read.integer(0), static_cast<int32_t>(read.integer(1)), read.text(2), read.text(3),
                            static_cast<int32_t>(read.integer(4)), read.number(5)});
        return rows;
    }
    static StockRow* latest(std::vector<StockRow>& rows) {
        // Null for an empty list; among equal keys the first row is kept.
        StockRow* last = nullptr;
        for (auto& r : rows)
            if (!last || r.firstKey() > last->firstKey()) last = &r;
        return last;
    }
    // Takes `qty` from the positive rows, first-expiring first, the rest from
    // the row that expires last; answers the parts taken (row, quantity).
    static std::vector<std::pair<StockRow*, double>> take(std::vector<StockRow>& rows, double qty) {
        // With 3 in the row that expires first, 5 in the last and 10 asked, the loop takes 3 and
        // 5; the 2 left over come off the last row as well, which ends at -2, and the parts are 3
        // and 7. The pointers returned hold only until the list grows.
        std::vector<StockRow*> order;
        for (auto& r : rows)
            if (r.qty > 0) order.push_back(&r);
        std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->firstKey() < b->firstKey(); });
        std::vector<std::pair<StockRow*, double>> parts;
        for (StockRow* r : order) {
            const double part = r->qty >= qty ? qty : r->qty;
            r->qty -= part;
            r->changed = true;
            parts.emplace_back(r, part);
            qty -= part;
            if (qty <= 0) break;
        }
        if (qty > 0)
            if (StockRow* last = latest(rows)) {
                // This row can go below 0, and it may be one that the loop passed over because it
                // had nothing in stock.
                last->qty -= qty;
                last->changed = true;
                auto at = std::find_if(parts.begin(), parts.end(), [&](auto& p) { return p.first == last; });
                // Adding to the part already there keeps one batch from giving two entries.
                if (at != parts.end()) at->second += qty;
                else parts.emplace_back(last, qty);
                qty = 0;
            }
        // Reached only when the list has no rows at all. The caller gets a null row and has to
        // supply batch and dates itself.
        if (qty > 0) parts.emplace_back(nullptr, qty);
        return parts;
    }

    // Answers false for a bill without rows or without enough stock. Both refusals must stay ahead
    // of the first write below, because the surrounding transaction is committed with the other
    // bills either way.
    bool writeBill(const std::string& day, const std::vector<const Ticket*>& tickets) {
        // The first ticket speaks for all, since run() starts a new bill whenever the sign
        // changes.
        const int rob = tickets.front()->rob;
        // Rows made by the last bill still have rowid 0 here and would be inserted a second time
        // if they were kept.
        stock_.clear();
        // The bill's POS rows, ticket by ticket.
        std::vector<Entry> rows;
        for (const Ticket* t : tickets) {
            for (auto& r = statement("posRows").bind(t->flowNo, rob); r.row();) {
                Entry e;
                e.flowNo = t->flowNo;
                e.stock = static_cast<int32_t>(r.integer(0));
                e.item = static_cast<int32_t>(r.integer(1));
                e.aux = static_cast<int32_t>(r.integer(2));
                e.unit = static_cast<int32_t>(r.integer(3));
                // Rounding to ten places takes off the noise a double product carries, so that the
                // sums and comparisons below work on the figures as the columns hold them.
                e.auxQty = exact(r.number(4) * rob);
                e.qty = exact(r.number(5) * rob);
                e.consignPrice = r.number(6);
                e.consignAmount = money(exact(r.number(6) * r.number(4) * rob));
                rows.push_back(std::move(e));
            }
        }
        if (rows.empty()) return false;
        // 2024-03-05 gives 202403050001.
        const std::string batchOfDay = day.substr(0, 4) + day.substr(5, 2) + day.substr(8, 2) + "0001";
        std::vector<Entry> entries;
        if (rob == 1) {
            // The stock each warehouse must give: refused where it has not
            // enough.
            std::map<StockKey, double> need;
            // Adding up first matters when an item appears in several rows: each row might be
            // covered by the stock while all of them together are not.
            for (const auto& e : rows)
                if (e.qty != 0) need[{e.stock, e.item, e.aux}] += e.qty;
            // All keys are checked before anything is taken. Rows below 0 are left out rather than
            // set against the positive ones.
            for (const auto& [key, qty] : need) {
                double store = 0;
                for (const auto& r : stockOf(key))
                    if (r.qty > 0) store += r.qty;
                if (qty > store) return false;
            }
            // Plain items: the whole need of a warehouse at once; batch and
            // shelf-life items entry by entry, each split into its batches.
            for (const auto& [key, qty] : need) {
                const Item& item = items_[std::get<1>(key)];
                if (item.batch || item.shelfLife) continue;
                auto& stock = stockOf(key);
                if (stock.size() == 1) {
                    stock.front().qty -= qty;
                    stock.front().changed = true;
                } else if (stock.empty()) {
                    // A positive need with no stock rows was refused above, so only a need of 0 or
                    // less gets here, and the new row does not start below 0.
                    stock.push_back({0, 0, "", "", 0, -qty, true});
                } else {
                    // The parts are not needed, as entries of plain items carry no batch or place.
                    take(stock, qty);
                }
            }
            // Split entries are kept apart and added after the others, which settles the entry
            // numbers given below.
            std::vector<Entry> split;
            for (const auto& e : rows) {
                const Item& item = items_[e.item];
                // An entry without quantity has nothing to take, and the shares below divide by
                // that quantity.
                if (e.qty == 0 || !(item.batch || item.shelfLife)) {
                    entries.push_back(e);
                    continue;
                }
                for (const auto& [row, qty] : take(stockOf({e.stock, e.item, e.aux}), e.qty)) {
                    Entry part = e;
                    part.qty = qty;
                    // Quantity and amount are shared out in proportion: of an entry of 10 for
                    // 25.00, a batch giving 3 gets 7.50 and one giving 7 gets 17.50.
                    part.auxQty = exact(e.auxQty * qty / e.qty);
                    part.consignAmount = money(e.consignAmount * qty / e.qty);
                    part.place = row ? row->place : 0;
                    part.batchNo = row ? row->batchNo : (item.batch ? batchOfDay : "");
                    const std::string kfDate = row ? row->kfDate : (item.shelfLife ? today_ : "");
                    part.kfPeriod = row ? row->kfPeriod : 0;
                    // Without a production date both date columns stay null. Otherwise the end
                    // date is that day plus the shelf life: 2024-03-01 and 30 days give
                    // 2024-03-31.
                    if (!kfDate.empty()) {
                        part.kfDate = kfDate;
                        if (item.shelfLife) part.periodDate = dateTime(dateOf(dayNumber(kfDate) + part.kfPeriod));
                    }
                    split.push_back(std::move(part));
                }
            }
            entries.insert(entries.end(), split.begin(), split.end());
        } else {
            // Returns go back onto the row that expires last, or a new one.
            for (auto e : rows) {
                const Item& item = items_[e.item];
                auto& stock = stockOf({e.stock, e.item, e.aux});
                StockRow* row = latest(stock);
                if (!row) {
                    // The new row has rowid 0, so it is inserted further down. Later returns of
                    // the same key find it through latest() and add to it instead of making
                    // another.
                    stock.push_back({0, 0, item.batch ? batchOfDay : "", item.shelfLife ? day : "", 0, 0, true});
                    row = &stock.back();
                }
                // Returned goods always raise the stock, whichever sign the quantity has after the
                // multiplication by rob.
                row->qty += std::abs(e.qty);
                row->changed = true;
                e.batchNo = row->batchNo;
                e.kfPeriod = row->kfPeriod;
                if (item.shelfLife) {
                    e.kfDate = row->kfDate;
                    e.periodDate = dateTime(dateOf(dayNumber(row->kfDate) + row->kfPeriod));
                }
                entries.push_back(std::move(e));
            }
        }
        // Numbers from 1, given once the order is final. Bill entry, invoice entry and hook
        // relations use the same number, which is how they are matched.
        for (std::size_t i = 0; i < entries.size(); ++i) entries[i].entryId = static_cast<int32_t>(i + 1);
        // Stock is written as the new total and not as a difference, which relies on the write
        // lock held since the rows were read.
        for (auto& [key, stock] : stock_)
            for (auto& r : stock) {
                if (r.rowid == 0)
                    statement("newStock")
                        .bind(rob == 1 ? "" : "0", std::get<1>(key), r.batchNo, std::get<0>(key), r.qty, r.place,
                              r.kfDate, std::get<2>(key))
                        .run();
                else if (r.changed) statement("setStock").bind(r.qty, r.rowid).run();
            }

        // The bill, its invoice and their hook group.
        const int32_t billId = nextId(kSaleTranType);
        const std::string billNo = nextBillNo(kSaleTranType);
        // The invoice's numbers are taken even when no invoice follows. Taking them only when
        // needed would shift all later numbers and the counters that differingRows compares.
        const int32_t invoiceId = nextId(kInvoiceTranType);
        const std::string invoiceNo = nextBillNo(kInvoiceTranType);
        // A bill gets an invoice only with a biller chosen and at least one entry whose amount is
        // not 0.
        const bool invoiced = choices_.billerId != 0 && std::any_of(entries.begin(), entries.end(), [](const Entry& e) {
                                  return e.consignAmount != 0;
                              });
        // One above the highest group so far. The hook rows inserted below raise that maximum, so
        // the next bill gets a new group; without an invoice the number stays free.
        auto& groupNo = statement("groupNo").bind();
        groupNo.row();
        const int32_t group = static_cast<int32_t>(groupNo.integer(0));
        // Adds up the payments of all the bill's tickets by way. The map's order by way also fixes
        // the order in the explanation.
        std::map<std::string, double> paid;
        for (const Ticket* t : tickets)
            for (auto& p = statement("payments").bind(t->flowNo); p.row();) paid[p.text(0)] += p.number(1);
        std::string explanation = "收银机:" + tickets.front()->posNo;
        std::string notes;
        for (const auto& [way, amount] : paid) {
            char figure[40];
            std::snprintf(figure, sizeof figure, "%.2f", amount);
            // Gives pieces such as "Cash:12.50" joined by commas. A way without a known name
            // leaves only the colon and the figure.
            notes += (notes.empty() ? "" : ",") + payNames_[way] + ":" + figure;
        }
        if (!notes.empty()) explanation += " " + notes;
        const std::string date = dateTime(day);
        // The biller is stored as checker too, with the bill's day as the check date. The last
        // four values link to the invoice and its group and are 0 without one.
        statement("bill")
            .bind(billId, billNo, rob, date, choices_.customerId, choices_.saleStyleId, choices_.billerId, date,
                  choices_.departmentId, choices_.billerId, choices_.salesmanId, explanation, invoiced ? invoiceId : 0,
                  invoiced ? 1 : 0, invoiced ? group : 0, invoiced ? 2 : 0)
            .run();
        double invoiceAmount = 0;
        for (const auto& e : entries) {
            // The invoice covers the whole bill at once, so each entry is marked as fully hooked,
            // or not at all.
            const double hooked = invoiced ? e.qty : 0;
            statement("entry")
                .bind(billId, e.entryId, e.item, e.aux, e.stock, e.unit, e.place, e.batchNo, e.kfDate, e.kfPeriod,
                      e.periodDate, e.qty, e.auxQty, e.consignPrice, e.consignAmount, invoiced ? e.auxQty : 0, hooked,
                      hooked, hooked, invoiced ? group : 0, invoiced ? 2 : 0)
                .run();
            invoiceAmount += e.consignAmount;
        }
        // This is the mark converted() looks for. It goes in with the bill's own transaction and
        // before the early return, so that bills without an invoice count as converted too.
        for (const Ticket* t : tickets) statement("built").bind(t->flowNo, billNo, invoiced ? invoiceNo : "").run();
        if (!invoiced) return true;

        // For 2024-03-05 these are 2024 and 3; the year-period column takes the first seven
        // characters, 2024-03.
        const int year = std::stoi(day.substr(0, 4)), month = std::stoi(day.substr(5, 2));
        // The invoice's note holds the start of the explanation its
        // varchar(255) column takes, as the run writes it.
        const std::string note(sqldb::leftByDeclaredLength(explanation, 255, false));
        statement("invoice")
            .bind(invoiceId, invoiceNo, rob, date, choices_.customerId, choices_.billerId, date, choices_.departmentId,
                  choices_.billerId, choices_.saleStyleId, day.substr(0, 7), year, month, note,
                  choices_.salesmanId, date, date, kHooker, money(invoiceAmount), money(invoiceAmount),
                  money(invoiceAmount), group)
            .run();
        for (const auto& e : entries) {
            const double a = e.consignAmount;
            // Prices are worked back from the rounded amount, so they agree with it rather than
            // with the ticket's price. An entry without quantity gets 0 instead of a division by
            // 0.
            const double taxPrice = e.qty == 0 ? 0 : exact(a / e.qty);
            const double auxTaxPrice = e.auxQty == 0 ? 0 : exact(a / e.auxQty);
            // The amount includes the tax: 117.00 gives 100.00 net and 17.00 tax. The 1.17 belongs
            // with the rate of 17 written into the invoiceEntry text, and the two have to change
            // together.
            const double net = money(a / 1.17);
            const double tax = money(a - a / 1.17);
            statement("invoiceEntry")
                .bind(invoiceId, e.entryId, e.item, e.aux, e.unit, taxPrice, e.qty, auxTaxPrice, e.auxQty, a, e.kfDate,
                      e.kfPeriod, e.periodDate, e.batchNo, billNo, billId, e.entryId, exact(taxPrice / 1.17),
                      exact(auxTaxPrice / 1.17), taxPrice, auxTaxPrice, net, net, tax, tax, a, a, e.qty, net, e.qty,
                      net, net, net, group)
                .run();
            // The invoice side of the relation, with tag 0, carries the net amount.
            statement("hook")
                .bind(group, int32_t{0}, invoiceId, invoiceNo, year, month, kInvoiceTranType, e.entryId, e.qty, e.item,
                      e.aux, date, kHooker, net, choices_.customerId, choices_.saleStyleId)
                .run();
        }
        // The bill side, with tag 1 and the same group and entry numbers, has its amount as 0.0,
        // so that a real is bound as on the invoice side.
        for (const auto& e : entries)
            statement("hook")
                .bind(group, int32_t{1}, billId, billNo, year, month, kSaleTranType, e.entryId, e.qty, e.item, e.aux,
                      date, kHooker, 0.0, choices_.customerId, choices_.saleStyleId)
                .run();
        return true;
    }

    sqlite3* db_ = nullptr;
    SaleBillChoices choices_;
    std::string today_;
    std::map<int32_t, Item> items_;
    std::map<std::string, std::string> payNames_;
    std::map<StockKey, std::vector<StockRow>> stock_;
    // Kept by pointer because a Statement can be neither copied nor moved.
    std::map<std::string, std::unique_ptr<Statement>> statements_;
};

}  // namespace

// The PlainRun is a temporary, so its connection is closed by the time the caller has the counts
// and can open the file again.
Written plainSaleBillRun(const std::filesystem::path& file, const PosRange& range, const SaleBillChoices& choices) {
    return PlainRun(file, choices).run(range);
}

namespace {

// The rows the run writes in each table it writes (the bills and invoices
// of its transaction types, with their entries and hook relations), as the
// part of a query that follows "select <columns> from": its alias is "T",
// its schema "%s".
const std::pair<const char*, const char*> kWrittenRows[] = {
    {"ICStockBill", "%s.ICStockBill T where FTranType=21"},
    {"ICStockBillEntry",
     "%s.ICStockBillEntry T where exists(select 1 from %s.ICStockBill B where B.FInterID=T.FInterID and "
     "B.FTranType=21)"},
    {"ICSale", "%s.ICSale T where FTranType=80"},
    {"ICSaleEntry",
     "%s.ICSaleEntry T where exists(select 1 from %s.ICSale S where S.FInterID=T.FInterID and S.FTranType=80)"},
    {"ICHookRelations", "%s.ICHookRelations T where FTranType in (21,80)"},
    {"ICInventory", "%s.ICInventory T"},
    {"T_Pos_Build_Bill", "%s.T_Pos_Build_Bill T"},
    {"ICMaxNum", "%s.ICMaxNum T"},
    {"t_BillNoRule", "%s.t_BillNoRule T"},
};

// "%s.ICSale T" becomes "plain.ICSale T", at every place the mark stands. The schema name must not
// contain "%s" itself, as the search goes on from the spot where the name was put in.
std::string inSchema(const char* rows, const char* schema) {
    std::string text = rows;
    for (auto at = text.find("%s"); at != std::string::npos; at = text.find("%s", at)) text.replace(at, 2, schema);
    return text;
}

}  // namespace

// Gives one line of totals for each table, such as "ICSale: 12 rows, 340.50, 10".
std::vector<std::string> billTables(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    // (Read and written: a log the converting process left is read in.)
    sqlite3_open(file.string().c_str(), &db);
    sqlite3_create_collation(db, "TEXTCI", SQLITE_UTF8, nullptr, compareText);
    // In count(x<>0 or null) a false comparison turns into null, which count leaves out, so only
    // the rows that meet the condition are counted.
    const char* queries[] = {
        "select 'ICStockBill', count(*), sum(FROB), count(FRelateInvoiceID<>0 or null) from ICStockBill "
        "where FTranType=21",
        "select 'ICStockBillEntry', count(*), round(sum(FQty),2), round(sum(FConsignAmount),2) from ICStockBillEntry E "
        "where exists(select 1 from ICStockBill B where B.FInterID=E.FInterID and B.FTranType=21)",
        "select 'ICSale', count(*), round(sum(FInvoiceAmount),2), sum(FROB) from ICSale where FTranType=80",
        "select 'ICSaleEntry', count(*), round(sum(FQty),2), round(sum(FAmount),2) from ICSaleEntry E "
        "where exists(select 1 from ICSale S where S.FInterID=E.FInterID and S.FTranType=80)",
        "select 'ICHookRelations', count(*), round(sum(FHookQty),2), round(sum(FHookAmount),2) from ICHookRelations "
        "where FTranType in (21,80)",
        "select 'ICInventory', count(*), round(sum(FQty),2), count(FQty<0 or null) from ICInventory",
        "select 'T_Pos_Build_Bill', count(*), count(distinct FBillNo), count(FInvoice<>'' or null) from "
        "T_Pos_Build_Bill",
    };
    std::vector<std::string> lines;
    for (const char* sql : queries) {
        Statement s(db, sql);
        s.bind();
        // The figures are taken as text. A sum over no rows is null and shows as nothing between
        // the commas.
        if (s.row()) lines.push_back(s.text(0) + ": " + s.text(1) + " rows, " + s.text(2) + ", " + s.text(3));
    }
    sqlite3_close_v2(db);
    return lines;
}

// Compares in two passes: an exact one that leaves out the rows found alike in both databases,
// then one that pairs the rest with a tolerance for figures. The result is empty when no
// difference is left.
std::vector<std::string> differingRows(const std::filesystem::path& run, const std::filesystem::path& plain) {
    sqlite3* db = nullptr;
    sqlite3_open(run.string().c_str(), &db);
    sqlite3_create_collation(db, "TEXTCI", SQLITE_UTF8, nullptr, compareText);
    std::vector<std::string> lines;
    const auto exec = [&](const std::string& sql) { Statement(db, sql.c_str()).bind().run(); };
    const auto count = [&](const std::string& sql) {
        Statement s(db, sql.c_str());
        s.bind().row();
        return s.integer(0);
    };
    try {
        // The path is bound as a value, so quotes in it need no escaping.
        Statement attach(db, "attach ? as plain");
        attach.bind(plain.string()).run();
        for (const auto& [table, rows] : kWrittenRows) {
            // Every column but a key the database numbers itself (the run
            // takes numbers it gives back).
            const bool ownKey =
                count("select count(*) from sqlite_sequence where name='" + std::string(table) + "'") > 0;
            // Four texts grow together over the columns: the select list, the printed form of a
            // row, the test whether two rows match, and the columns that can be indexed.
            std::string columns, shown, same, exactColumns;
            Statement info(
                db, ("select name, pk, lower(type) from pragma_table_info('" + std::string(table) + "')").c_str());
            for (info.bind(); info.row();) {
                if (ownKey && info.integer(1) == 1) continue;
                const std::string name = "\"" + info.text(0) + "\"", type = info.text(2);
                columns += (columns.empty() ? "T." : ", T.") + name;
                // Joining text with a null gives null in SQL, so each value goes through quote(),
                // which prints a null as a word and keeps the rest of the row visible.
                shown += (shown.empty() ? "" : " || ' ' || ") + std::string("quote(r.") + name + ")";
                // A figure the two roads' arithmetic leaves apart below a
                // millionth is the same figure; any other value is the same.
                const bool figure = type.find("dec") != std::string::npos || type.find("num") != std::string::npos ||
                                    type.find("real") != std::string::npos || type.find("float") != std::string::npos ||
                                    type.find("doub") != std::string::npos || type.find("money") != std::string::npos;
                if (figure) {
                    // The "is" also matches two nulls, for which the difference would be null and
                    // not true. 8.55 and 8.5500001 lie a ten-millionth apart and match.
                    same += (same.empty() ? "" : " and ") + std::string("(p.") + name + " is r." + name + " or abs(p." +
                            name + " - r." + name + ") <= 1e-6)";
                } else {
                    same += (same.empty() ? "" : " and ") + std::string("p.") + name + " is r." + name;
                    exactColumns += (exactColumns.empty() ? "" : ", ") + name;
                }
            }
            const std::string inRun = "select " + columns + " from " + inSchema(rows, "main");
            const std::string inPlain = "select " + columns + " from " + inSchema(rows, "plain");
            // The two temporary tables keep their names for every table compared, so the last pair
            // has to go first.
            exec("drop table if exists temp.onlyRun");
            exec("drop table if exists temp.onlyPlain");
            // "except" works on sets: a row repeated within one side is kept once, and the counts
            // reported further down are of distinct rows.
            exec("create temp table onlyRun as " + inRun + " except " + inPlain);
            exec("create temp table onlyPlain as " + inPlain + " except " + inRun);
            if (count("select count(*) from onlyRun") == 0 && count("select count(*) from onlyPlain") == 0) continue;
            // Each row paired with the other side's by its values other
            // than figures (looked up by an index of them).
            if (!exactColumns.empty()) {
                // Without the index each row would be held against all rows of the other side.
                // Figures are left out of it because a tolerance cannot be looked up as an equal
                // value.
                exec("create index temp.onlyRunValues on onlyRun(" + exactColumns + ")");
                exec("create index temp.onlyPlainValues on onlyPlain(" + exactColumns + ")");
            }
            // The names r and p are those the match test and the printed form use. The test reads
            // the same in both directions, so one text serves for either side.
            const auto unmatched = [&](const char* these, const char* others) {
                return std::string("from ") + these + " r where not exists(select 1 from " + others + " p where " +
                       same + ")";
            };
            const int64_t fromRun = count("select count(*) " + unmatched("onlyRun", "onlyPlain"));
            const int64_t fromPlain = count("select count(*) " + unmatched("onlyPlain", "onlyRun"));
            // All that differed were figures within the tolerance.
            if (fromRun == 0 && fromPlain == 0) continue;
            // With the first row of each side, column by column.
            const auto first = [&](const char* these, const char* others) {
                // A dash stands in when this side has no unmatched row, as the difference may lie
                // on the other side alone.
                Statement row(db, ("select " + shown + " " + unmatched(these, others) + " limit 1").c_str());
                return row.bind().row() ? row.text(0) : std::string("-");
            };
            lines.push_back(
                std::string(table) + ": " + std::to_string(fromRun) +
                " rows the run wrote that the plain program did not (the first: " + first("onlyRun", "onlyPlain") +
                "), " + std::to_string(fromPlain) + " the other way (" + first("onlyPlain", "onlyRun") + ")");
        }
    } catch (const std::runtime_error& e) {
        // A failure becomes a line of the result, after the differences already found, so an empty
        // result cannot come from a comparison that broke off here.
        lines.push_back(std::string("the comparison failed: ") + e.what());
    }
    sqlite3_close_v2(db);
    return lines;
}

}  // namespace plainbills
