#pragma once
// The POS sale-bill run written plainly on SQLite, the road the run is
// measured against: it reads the same POS rows and writes the same bills,
// entries, stock, invoices and hook relations as the run does, with prepared
// statements on one connection of the same settings (write-ahead log,
// 16 MB of page cache, 8 bills to a commit), in plain C++ instead of the
// engine's batch. What it writes is checked against what the run wrote, row
// by row (differingRows), by the benchmark, not by the test suite.
//
//   auto written = plainSaleBillRun("shop.db", {"2024-02-01", "2024-05-21", "2024-02-01"}, {101, 100, 301, 16394, 0});
#include <filesystem>
#include <string>
#include <vector>

#include "BillRecords.h"
#include "PosSelection.h"

namespace plainbills {

struct Written {
    long bills = 0;
    long failed = 0;  // a warehouse short of stock: nothing of the bill is written
};

// Converts the POS rows of the range (its start and end days; every row of
// them is in the period) of the account set in `file`; a bill whose stock
// falls short is not written (as the run refuses it).
Written plainSaleBillRun(const std::filesystem::path& file, const QelBusinessExchange::PosRange& range,
                         const QelBusinessExchange::SaleBillChoices& choices);

// What a converted account set holds in the tables the run writes, one line
// per table: its rows and the sums of its quantities and amounts.
std::vector<std::string> billTables(const std::filesystem::path& file);

// The tables in which the account set the run converted (`run`) and the one
// the plain program converted (`plain`) hold other rows, one line each with
// how many and the first of each side; empty where they hold the same rows
// (every column but a key the database numbers itself, figures to a
// millionth).
std::vector<std::string> differingRows(const std::filesystem::path& run, const std::filesystem::path& plain);

}  // namespace plainbills
