#pragma once
// What the declared type of a column of the account set does not say: the
// field's name as the clerk knows it (the caption of the box that feeds the
// column, the heading of its grid column); for the float columns that hold
// money, points or prices the decimals and the bound they keep to; for a
// code column the table whose codes it takes. A column noted here is fed by
// a box of one line, and takes no tab or line break, unless its note says
// it is of several lines; a column without a note holds the program's own
// texts (statements kept in a queue, a log's lines), which keep theirs.
// The declared types (length, code page, number or date) are the
// database's; these notes are read beside them wherever a value is
// refused by its column, so that the refusal names the field in the
// clerk's words.
//
//   const auto* note = columnrules::columnNote("T_Pos_VipRecord", "FVipTax");
//   note->caption   // "会费"
//   note->decimals  // 2
//   columnrules::columnNote("T_Pos_VipRecord", "forderid")->reference  // t_Emp's FItemID, not disabled
//
// The references are the one table of what every write checks of a record
// it names (the writes of every road: a statement's value, a recordset's
// field, an import's rows), so that a write added later is checked too; so
// are the columns whose value no two rows may share.
//
// Nothing here throws.
#include <span>
#include <string>
#include <string_view>

namespace columnrules {

// A condition a referenced record meets to be one that may be chosen: its
// column holds the value (a literal as SQL writes it: 0, '0'), a column
// without a value counting as holding it (FDeleted null is not disabled).
struct RecordCondition {
    const char* column = nullptr;
    const char* value = nullptr;
};

struct ColumnNote {
    const char* table;
    const char* column;
    const char* caption;  // in Simplified Chinese, the key of its translation
    int decimals = -1;    // money and points 2, prices 4 (-1: what the declared type keeps)
    double most = 0;      // the largest magnitude (0: what the declared type holds)
    bool secret = false;  // a password: a refusal never quotes what was given
    bool lines = false;   // fed by a box of several lines: keeps tabs and line breaks
    // A code column: the table of its codes and their column (null: none).
    const char* codeTable = nullptr;
    const char* codeColumn = nullptr;
    // A reference: the value names the record of codeTable (or of alsoTable,
    // for a column naming records of two kinds) whose codeColumn holds it,
    // which exists and meets `usable`; null, 0, a blank text and `none` name
    // no record and pass.
    bool reference = false;
    const char* alsoTable = nullptr;
    RecordCondition usable[2] = {};
    const char* none = nullptr;
    // A value no other row of the table holds (a card's face number): a blank
    // text passes. The database holds it too, by a unique index of the rows
    // whose value is not blank (uniqueIndexName); `rowName` is the column
    // by which a clerk tells those rows apart (a card by its number).
    bool unique = false;
    const char* rowName = nullptr;
};

// The name of the unique index that holds a unique column's values apart.
std::string uniqueIndexName(const ColumnNote& note);

// The note of a column (names compared without regard to case), or null.
const ColumnNote* columnNote(std::string_view table, std::string_view column);
// Every note, in the table's order (the references of a table's columns
// are those whose `reference` is set).
std::span<const ColumnNote> columnNotes();

}  // namespace columnrules
