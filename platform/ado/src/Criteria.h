#pragma once
// A Filter or Find criterion in ADO's grammar, compiled against a
// recordset's fields:
//
//   criteria   := clause { (AND | OR) clause }      AND binds tighter than OR
//   clause     := "(" criteria ")" | field op value | field IS [NOT] NULL
//                 (parentheses nest at most kMaxNesting deep)
//   field      := name | [name with blanks]         any letter case
//   op         := = | <> | != | < | > | <= | >= | LIKE
//   value      := 'text' ('' for a quote) | number | #date# | NULL | TRUE | FALSE
//
// Each value is converted to its field's type when the criterion is
// compiled: a text field compares texts without regard to case and trailing
// blanks, a number field compares numbers ('12' is 12), a date field
// compares points in time ('2024-05-01' or #5/1/2024#), a bit field compares
// truth (1 and -1 are True). LIKE takes * or % for any run of characters;
// one character in brackets stands for itself ("[*]", "[%]", "[[]").
// A row whose field is Null matches only "= NULL" / "IS NULL".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "RowStore.h"
#include "ValueOrder.h"

namespace ado {

class Criteria {
public:
    // Raises error 3001 with a description naming the fault when the text is
    // not a criterion, or 3265 when it names an unknown field. A Find
    // criterion (`single`) is one comparison.
    static Criteria compile(std::string_view text, const RowStore& store, bool single = false);

    static constexpr int kMaxNesting = 256;

    bool matches(const RowStore& store, size_t row) const;

    struct Operand {
        enum class Kind : uint8_t { Null, Number, Text, Date, Boolean } kind = Kind::Null;
        double number = 0;
        std::string text;  // texts; canonical date text for dates; lower-case pattern for LIKE
    };
    enum class Op : uint8_t { Eq, Ne, Lt, Gt, Le, Ge, Like, IsNull, IsNotNull };
    struct Node {
        enum class Kind : uint8_t { And, Or, Compare } kind = Kind::Compare;
        std::vector<int> terms;  // And, Or: every term of the chain, evaluated in turn
        size_t field = 0;
        FieldKind fieldKind = FieldKind::Text;
        Op op = Op::Eq;
        Operand value;
    };

private:
    bool eval(const RowStore& store, size_t row, int node) const;
    bool compare(const Node& n, sqldb::ValueRef v) const;

    std::vector<Node> nodes_;
    int root_ = -1;
    friend class CriteriaParser;
};

bool likeMatch(std::string_view value, std::string_view lowerPattern);

}  // namespace ado
