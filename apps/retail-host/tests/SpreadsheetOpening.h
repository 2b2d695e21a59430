#pragma once
// A file the program exported, read as a spreadsheet program opening it
// takes each cell: a text, a number or a formula (which the spreadsheet
// would run). The tests of every export read their files back so, to see
// that what leaves the program harms no reader.
//
//     auto rows = hosttest::openedAsSpreadsheet(file);   // by its name: .csv, .xlsx, else tab-separated
//     rows[1][3].kind == hosttest::Taken::Text;          // rows and cells from 0
//     rows[1][3].value;                                     // "=SUM(1+2)": what the person reads
//
// CSV and tab-separated text: a field in quotes is read with its quotes
// doubled inside (a tab-separated one too, as a spreadsheet's import takes
// a quote first in a field); then a field that starts with an apostrophe is
// a text (the apostrophe the mark, not the value); a number (a minus sign,
// digits in groups or not, a point) is a number; a field that starts with
// "=", "+", "-" or "@", after any tabs, carriage returns and blanks, is a
// formula; anything else a text. A UTF-8 mark at the start is dropped.
// .xlsx: a string cell (shared or inline) is a text, a cell with a number a
// number, and a formula shows as what it stored, never as the text meant.
#include <filesystem>
#include <string>
#include <vector>

namespace hosttest {

struct Taken {
    enum Kind { Text, Number, Formula };
    Kind kind = Text;
    std::string value;
    friend bool operator==(const Taken&, const Taken&) = default;
};

using TakenRows = std::vector<std::vector<Taken>>;

TakenRows openedAsSpreadsheet(const std::filesystem::path& file);
// Text with fields between `separator`s, lines ending LF or CR LF.
TakenRows openedAsDelimited(const std::string& text, char separator);
// A table laid out in columns (a printout as text), its fields apart by two
// blanks or more, as a spreadsheet's import of fixed columns reads it.
TakenRows openedAsColumns(const std::string& text);
// A field's text as a spreadsheet takes it.
Taken takenAs(const std::string& field);

}  // namespace hosttest
