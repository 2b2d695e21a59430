#pragma once
// How long a text a column of the account set holds, in the column's own
// measure: GBK bytes for char and varchar (a Chinese character counts 2),
// characters for nchar and nvarchar. Read from the column's declared type
// once per database, so that a box feeding the column limits typing to what
// the column holds, and never to a number written down beside it.
//
//   host::limitToColumn(txtName, "t_Pos_Cashier", "FName");   // a text box, an input box
//   if (auto limit = host::textColumnLimit("T_Pos_AddMoneyList", "other1")) ... limit->length ...
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct TextColumnLimit {
    int length = 0;
    bool inBytes = true;  // GBK bytes; false: characters
};

// The limit of a text column of the process's account set (the data-source
// global's connection); nothing for a column of unlimited text, a column
// that is no text, or when no account set is open or the column is not
// there (the box then keeps the limit it was designed with). Never raises.
std::optional<TextColumnLimit> textColumnLimit(std::string_view table, std::string_view column);

// Whether a box limited to `boxLength` (in bytes or characters) can never
// take more than the column holds; a box without a limit (0) can.
bool keepsWithin(int boxLength, bool boxInBytes, const TextColumnLimit& column);

// A box bound to the column it writes (limitToColumn, bindToColumn), by the
// names of its form and of itself ("txtName", "txtField(3)"): the forms
// themselves know nothing of columns, so a test finds every such box here
// and tries what its column cannot hold (a text one character longer, a
// character GBK lacks, no date, a figure beyond the bound).
struct ColumnBox {
    // What the box takes as typed.
    enum class Kind { Text, Number, Date };
    std::string form;
    std::string box;
    std::string table;
    std::string column;
    Kind kind = Kind::Text;
    std::string field;  // as a refusal names it (Control::fieldName)
    auto operator<=>(const ColumnBox&) const = default;
};

// The boxes bound so far in this process, each once, in the order bound.
std::vector<ColumnBox> boxesBoundToColumns();
void rememberBoxBoundToColumn(ColumnBox box);

// Records a box that writes a number or a date into the column (a box of
// text is bound by limitToColumn, which limits it too).
template <class Box>
void bindToColumn(Box& box, std::string_view table, std::string_view column, ColumnBox::Kind kind) {
    rememberBoxBoundToColumn({box.form() ? box.form()->name() : std::string(), box.displayName(), std::string(table),
                              std::string(column), kind, box.fieldName()});
}

// Gives a box with MaxLength and MaxLengthInBytes the column's limit, unless
// its own is stricter (a code of 4 characters in a column of 10 bytes), and
// makes a box feeding a char or varchar column refuse a character GBK lacks;
// false when the column's limit is not known.
template <class Box>
bool limitToColumn(Box& box, std::string_view table, std::string_view column) {
    rememberBoxBoundToColumn({box.form() ? box.form()->name() : std::string(), box.displayName(), std::string(table),
                              std::string(column), ColumnBox::Kind::Text, box.fieldName()});
    auto limit = textColumnLimit(table, column);
    if (!limit) return false;
    box.setHoldsGbkOnly(limit->inBytes);
    if (keepsWithin(box.maxLength(), box.maxLengthInBytes(), *limit)) return true;
    box.setMaxLength(limit->length);
    box.setMaxLengthInBytes(limit->inBytes);
    return true;
}

}  // namespace host
