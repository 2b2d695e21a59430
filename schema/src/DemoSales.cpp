/*
 * Generates the shop's tickets day by day, from the oldest day to the last, writing sale rows and
 * payments as it goes. The loop in write() draws a ticket's terminal, clerk and card, writes its
 * lines while adding up the total, lets DemoMembers book that total, and then splits it into
 * payments. Payments are also summed in memory, and the sums become the cashiers' day rows once
 * the day is done. The random draws come from a generator shared with other steps, so adding,
 * removing or reordering a draw changes the rows that follow.
 */
#include "DemoSales.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>
#include "DemoNumbers.h"

#include "RowWriter.h"
#include "sqldb/DateTime.h"

namespace schema {
namespace {

using sqldb::Value;

double round3(double v) { return std::round(v * 1000.0) / 1000.0; }

// A list of these describes how a ticket is paid. The last entry takes what the earlier ones left,
// so its share is not read; the shares before it must stay below 1 in sum.
struct Payment {
    const char* way;
    double share;  // part of the ticket's total
};

// The cashier's takings of one day at one terminal in one payment type.
struct DaySum {
    // Signed: returns lower it, though they still count in bills.
    double amount = 0;
    int bills = 0;
    std::string first;
    std::string last;
};

// Items on promotion (every tenth, as the catalogue prices them) are sold
// at the promotion price; other discounts are the cashier's, on the line or
// on the whole ticket.
const char* discountType(int itemId, int line) {
    // Item ids 10004, 10014 and so on have remainder 3 here; for the rest, odd lines get the first
    // text and even lines the second.
    if ((itemId - 10001) % 10 == 3) return "促销特价";
    return line % 2 == 1 ? "单品折扣" : "整单折扣";
}

std::string dayText(const sqldb::DateTime& day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", day.year, day.month, day.day);
    return text;
}

}  // namespace

DemoSales::DemoSales(sqldb::DbConnection& db, const DemoShopOptions& options, const DemoCatalog& catalog,
                     DemoRandom& random, DemoMembers* members)
    : db_(db), options_(options), catalog_(catalog), random_(random), members_(members) {}

// Needs at least one branch, item and clerk, and a cashier for each terminal at the same position,
// since the picks index these lists directly.
void DemoSales::write() {
    RowWriter sales(
        db_, "T_Pos_SaleList",
        {"FComNo",        "FFlowNo",  "FOperDate",  "FBranchId", "FBranchNo",       "FPosNo",        "FItemID",
         "FAuxPropID",    "FUnitID",  "FBarCode",   "FSaleQty",  "FSalePrice",      "FSaleMoney",    "FSecSaleQty",
         "FSecSalePrice", "FPrice",   "FAmount",    "FDiscRate", "FDiscountAmount", "FDiscountType", "FInPrice",
         "FCashierNo",    "FSaleMan", "FCounterNo", "FSellWay",  "FCardId"});
    RowWriter payments(db_, "T_Pos_PayList",
                       {"FFlowNo", "FOperDate", "FBranchId", "FBranchNo", "FPosNo", "FCashierNo", "FPayWay",
                        "FPayAmount", "FRmbAmount", "FCardId"});
    RowWriter daySums(db_, "T_Pos_CasherDaysum",
                      {"FOperDate", "FBranchID", "FBranchNo", "FPosNo", "FCashierNo", "FPayWay", "FAmount",
                       "FRmbAmount", "FBills", "FBDate", "FEDate"});

    const auto& branches = catalog_.branches();
    const auto& items = catalog_.items();
    const auto& clerks = catalog_.salesclerks();
    const int days = std::max(1, options_.days);
    const std::int64_t target = options_.saleRows;
    sqldb::DateTime last = options_.lastDay.value_or(sqldb::now());
    const std::int64_t lastDay = sqldb::dayNumber(last.year, last.month, last.day);
    const std::vector<Payment> cash = {{"RMB", 1.0}};
    const std::vector<Payment> bankCard = {{"CRD", 1.0}};
    const std::vector<Payment> split = {{"RMB", 0.8}, {"SHP", 0.2}};
    std::vector<Value> row(26);
    const std::vector<Payment> storedValue = {{"SAV", 1.0}};

    // Whole-number division leaves the remainder to later days: 10 rows over 3 days become 3, 3
    // and 4, so the target is met exactly. With fewer rows than days the early days get 0 and no
    // tickets.
    for (int d = 0; d < days && saleRows_ < target; ++d) {
        sqldb::DateTime day = sqldb::fromDayNumber(lastDay - (days - 1) + d);
        const std::string date = dayText(day);
        const std::string dayStart = sqldb::formatDateTime(day);
        // Rows still wanted, spread evenly over the days left.
        const std::int64_t rowsToday = (target - saleRows_) / (days - d);
        std::map<std::tuple<std::size_t, std::string, std::string, std::string>, DaySum> totals;
        std::map<std::string, int> ticketNumbers;
        std::int64_t rowsWritten = 0;
        int second = 8 * 3600;
        while (rowsWritten < rowsToday) {
            const std::size_t b = static_cast<std::size_t>(random_.between(0, static_cast<int>(branches.size()) - 1));
            const auto& branch = branches[b];
            const int terminal = random_.between(0, static_cast<int>(branch.terminals.size()) - 1);
            const std::string& posId = branch.terminals[static_cast<std::size_t>(terminal)];
            const std::string& cashier = branch.cashiers[static_cast<std::size_t>(terminal)];
            char flow[40];
            // Numbers run per terminal and restart daily; the date in the text keeps the days
            // apart.
            std::snprintf(flow, sizeof flow, "%s%s%05d", posId.c_str(), date.c_str(), ++ticketNumbers[posId]);
            // Tickets spread from 08:00 to 22:00.
            second = std::min(22 * 3600 - 1, 8 * 3600 + static_cast<int>(14.0 * 3600 * rowsWritten / rowsToday));
            // A ticket that starts when half the day's rows are written gets 15:00 (8 + 14 x 0.5
            // hours). Times never go back within a day, so the first and last payments seen are
            // also the earliest and latest.
            sqldb::DateTime when = day;
            when.hour = second / 3600;
            when.minute = second / 60 % 60;
            when.second = second % 60;
            const std::string time = sqldb::formatDateTime(when);
            const bool isReturn = random_.chance(0.015);
            // Cut to the rows still wanted, so a day never exceeds its share.
            const int lines = static_cast<int>(std::min<std::int64_t>(random_.between(1, 6), rowsToday - rowsWritten));
            const std::string& clerk = random_.chance(0.3) ? clerks[0] : random_.pick(clerks);
            // Returns carry no card, so they never reach recordTicket.
            const int card = members_ && !isReturn ? members_->pickCard() : -1;
            const Value cardId = card >= 0 ? Value(members_->cardId(card)) : Value();
            double total = 0;
            for (int line = 1; line <= lines; ++line) {
                const auto& item = random_.pick(items);
                const double qty = item.weighed ? round3(random_.uniform(0.2, 2.5)) : random_.between(1, 3);
                const bool discounted = random_.chance(0.1);
                const double salePrice = discounted ? round2(item.price * 0.9) : item.price;
                // The discount follows from the rounded price: for 2 pieces at 9.99 the sale price
                // is 8.99, the amount 19.98, the money 17.98 and the discount 2.00.
                const double amount = round2(item.price * qty);
                const double money = round2(salePrice * qty);
                // Values stand in the column order given to the sales writer. Returns keep
                // positive quantities and money here and are marked by FSellWay B; their sign is
                // turned in the payments.
                row = {line,
                       std::string(flow),
                       time,
                       branch.stockId,
                       branch.number,
                       posId,
                       item.itemId,
                       0,
                       item.unitId,
                       item.barcode,
                       qty,
                       salePrice,
                       money,
                       qty,
                       salePrice,
                       item.price,
                       amount,
                       discounted ? 90.0 : 100.0,
                       round2(amount - money),
                       discounted ? Value(discountType(item.itemId, line)) : Value(),
                       item.costPrice,
                       cashier,
                       clerk,
                       Value(),
                       isReturn ? "B" : "A",
                       cardId};
                sales.insert(row);
                total += money;
            }
            rowsWritten += lines;
            ++tickets_;
            const double sign = isReturn ? -1.0 : 1.0;
            // Booked before the payment type is chosen, because a ticket paid from stored value
            // skips the draws below.
            const bool paidByCard =
                card >= 0 && members_->recordTicket(card, branch.stockId, branch.number, flow, time, round2(total));
            // Sales not paid from stored value come out at about 70% cash, 24% bank card (0.3 x
            // 0.8) and 6% split.
            const auto& paid = paidByCard                        ? storedValue
                               : isReturn || random_.chance(0.7) ? cash
                               : random_.chance(0.8)             ? bankCard
                                                                 : split;
            double left = round2(total);
            for (std::size_t p = 0; p < paid.size(); ++p) {
                // The last payment takes the remainder, so the parts add up to the total: 10.03
                // splits into 8.02 and 2.01.
                double amount = p + 1 == paid.size() ? left : round2(total * paid[p].share);
                left = round2(left - amount);
                payments.insert({std::string(flow), time, branch.stockId, branch.number, posId, cashier, paid[p].way,
                                 sign * amount, sign * amount, paidByCard ? cardId : Value()});
                // A split ticket counts as one bill under each of its two types.
                auto& sum = totals[{b, posId, cashier, paid[p].way}];
                sum.amount += sign * amount;
                ++sum.bills;
                if (sum.first.empty()) sum.first = time;
                sum.last = time;
            }
        }
        saleRows_ += rowsWritten;
        // The sums are rounded again on writing, because adding doubles leaves tiny errors.
        for (const auto& [key, sum] : totals) {
            const auto& branch = branches[std::get<0>(key)];
            daySums.insert({dayStart, branch.stockId, branch.number, std::get<1>(key), std::get<2>(key),
                            std::get<3>(key), round2(sum.amount), round2(sum.amount), sum.bills, sum.first, sum.last});
        }
    }
    paymentRows_ = payments.rowsWritten();
    daySumRows_ = daySums.rowsWritten();
}

}  // namespace schema
