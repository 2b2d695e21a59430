#pragma once
// A member card's whole row (T_Pos_VipRecord), as a branch sharing cards and
// its head office both hold it: over the columns both databases have (one
// made by another version may hold a column more or less), each value read
// as both databases give it alike, so that two copies of one card compare
// equal on a file and on a server (a float column that reads 100 on one and
// 100.0 on the other, a char column padded with blanks on one, a date with
// or without its time or its thousandths).
//
//   const auto columns = CardRows::commonColumns(*shop, *headOffice);
//   CardRows shop(*shopConnection, columns), held(*headOffice, columns);   // every card
//   if (!CardRows::same(shop.row("C001"), held.row("C001"))) ...
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sqldb/ResultSet.h"
#include "sqldb/ValueRef.h"

namespace ado {
class Connection;
}

namespace QelMCardManage {

class CardRows {
public:
    // One card's row of a read: its values, column for column.
    struct Row {
        const sqldb::ResultSet* rows = nullptr;
        std::size_t at = 0;
        sqldb::ValueRef value(std::size_t column) const { return rows->at(at, column); }
        std::size_t columns() const { return rows->columnCount(); }
    };

    // The columns of `table` both connections hold, lower case, in the first
    // connection's order. Raises the databases' errors.
    static std::vector<std::string> commonColumns(ado::Connection& one, ado::Connection& other,
                                                  const std::string& table = "T_Pos_VipRecord");
    // The columns joined for a select list ("a, b, c").
    static std::string listOf(const std::vector<std::string>& columns);

    // The cards' rows over `columns` (FCardId among them) on the connection:
    // every card when `cards` is empty. Raises the database's error.
    CardRows(ado::Connection& connection, const std::vector<std::string>& columns,
             const std::vector<std::string>& cards = {});
    // Every card's row, a page of `size` cards at a time in the order of
    // their numbers, each page handed to `page` and let go after it: a read
    // of every card that holds no more than a page. Raises the database's error.
    static void forEachPage(ado::Connection& connection, const std::vector<std::string>& columns, std::size_t size,
                            const std::function<void(const CardRows& page)>& page);
    CardRows(const CardRows&) = delete;
    CardRows& operator=(const CardRows&) = delete;

    // The card's row, or nothing when the read has no such card.
    std::optional<Row> row(const std::string& card) const;
    // Every card of the read, by number (trailing blanks dropped).
    const std::map<std::string, Row>& cards() const { return index_; }
    // Whether two rows of the same columns hold the same card: value for
    // value as read, and only where they differ as read, as comparable.
    static bool same(const Row& one, const Row& other);
    // Whether the two rows hold the same value in the column (by name).
    static bool sameIn(const Row& one, const Row& other, const std::string& column);
    // The row as "column=value" lines, nothing of it left out.
    static std::string recordText(const Row& row);

    // A value as both databases' reads compare it: numbers by value, texts
    // without trailing blanks, a date as "yyyy-mm-dd hh:mm:ss" (and its
    // fraction of a second, where it has one).
    static std::string comparable(const sqldb::ValueRef& value);

    // What the shop's copies do before head office's rows of cards land with
    // their face numbers (`faces` of them, the statement's values): they give
    // them up, as head office holds each on one card only (a number moved or
    // swapped there), and each copy gets its own at its turn.
    static std::string facesGivenUpSql(std::size_t faces);

private:
    CardRows() = default;
    void take(sqldb::BatchResult read);

    std::deque<sqldb::ResultSet> reads_;  // a deque: the rows keep their place as reads are added
    std::map<std::string, Row> index_;
};

}  // namespace QelMCardManage
