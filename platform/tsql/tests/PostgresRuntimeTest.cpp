// The engine's SQL functions made on a PostgreSQL server answer what the
// engine's own bodies answer inside SQLite: one table of calls per family,
// each call run through both, damaged inputs included; the answers (value,
// or error code, number and message) must be equal. Text arguments run a
// second time under a case-blind ICU collation, as a column's would come,
// and date arguments a third time as timestamps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "Catalog.h"
#include "RuntimeFunctions.h"
#include "sqldb/Database.h"
#include "sqldb/PgConnection.h"
#include "testsupport/PgCluster.h"
#include "testsupport/TextPattern.h"

namespace {

using sqldb::Value;

// An argument: a value, or a date (its canonical text, on the server also as a timestamp).
// The calls are constant tables: an argument holds its value as plain data
// and makes the database value when the call runs.
struct RuntimeArg {
    // Absent and Null are different things: Null is passed to the function, Absent marks the end
    // of the arguments. The kind also tells which one of the fields below holds the value.
    enum class Kind { Absent, Null, Text, Integer, Real };
    // Absent by default, so the places a row of a table leaves open end its argument list without
    // being written out.
    Kind kind = Kind::Absent;
    // Not owned. It points at a string literal of the tables, which lives as long as the program.
    const char* text = nullptr;
    std::int64_t integer = 0;
    double real = 0;
    // Set by dateArg only. The kind stays Text, so a date also takes part in the plain and the
    // collated passes.
    bool date = false;
    constexpr RuntimeArg() = default;
    // Without this constructor nullptr would convert to const char* and become a Text with no
    // characters to point at, which value() could not turn into a string.
    constexpr RuntimeArg(std::nullptr_t) : kind(Kind::Null) {}
    constexpr RuntimeArg(const char* t) : kind(Kind::Text), text(t) {}
    // The constructors are implicit so that a row can list bare literals. A literal 0 matches int
    // exactly and so becomes the number 0, not a null pointer.
    constexpr RuntimeArg(int n) : kind(Kind::Integer), integer(n) {}
    // For literals beyond the range of int, such as the largest 64-bit number used as a length.
    constexpr RuntimeArg(long long n) : kind(Kind::Integer), integer(n) {}
    constexpr RuntimeArg(double x) : kind(Kind::Real), real(x) {}
    // Makes a new database value on each call. Null and Absent both give an empty Value, so
    // callers go by argCount() to leave the absent ones out.
    Value value() const {
        switch (kind) {
            case Kind::Text: return Value(std::string(text));
            case Kind::Integer: return Value(integer);
            case Kind::Real: return Value(real);
            default: return Value();
        }
    }
};

// The text must be in the full form "2024-05-01 13:07:45.997". In the timestamp pass PostgreSQL
// itself reads it, before the function under test is called, so a doubtful text belongs in the
// table as a plain string.
constexpr RuntimeArg dateArg(const char* canonical) {
    RuntimeArg a(canonical);
    a.date = true;
    return a;
}

// One row of a table: a function and its arguments, without an expected answer. The embedded
// engine supplies that when the test runs, so covering another input takes only another row.
struct RuntimeCall {
    const char* function;
    RuntimeArg args[4];  // the first `Absent` ends them
    // tsql_cast answers text on the server: the type the generated SQL casts it to.
    const char* serverType = nullptr;

    // The size is tested before the element, because a row may fill all four places, as the
    // tsql_cast rows do, and then no Absent stops the count.
    std::size_t argCount() const {
        std::size_t n = 0;
        while (n < std::size(args) && args[n].kind != RuntimeArg::Kind::Absent) ++n;
        return n;
    }
};

// Either `value` or `code` is set, never both. A function that answers Null still has `value` set,
// holding a Null, so Null and an error cannot be mistaken for each other.
struct RuntimeAnswer {
    std::optional<Value> value;
    std::optional<sqldb::ErrorCode> code;
    int native = 0;
    std::string message;
    // Compares all four members, so two errors are equal only if the code, the native number and
    // the whole message agree.
    bool operator==(const RuntimeAnswer&) const = default;
};

// Names the type before the value, so that an integer 7 and a real 7 can be told apart in a
// failure. Of a blob only the length is shown.
std::string describeRuntimeAnswer(const RuntimeAnswer& a) {
    if (a.code)
        return std::string("error ") + sqldb::errorCodeName(*a.code) + " " + std::to_string(a.native) + " \"" +
               a.message + "\"";
    if (!a.value || a.value->isNull()) return "NULL";
    const Value& v = *a.value;
    if (v.isInteger()) return "integer " + std::to_string(v.integer());
    if (v.isReal()) return "real " + sqldb::formatReal(v.real());
    if (v.isText()) return "text '" + v.text() + "'";
    return "blob of " + std::to_string(v.bytes().size());
}

// GoogleTest finds this function by argument-dependent lookup and uses it to print both sides of a
// failed EXPECT_EQ. It has to stay in the namespace of RuntimeAnswer to be found.
void PrintTo(const RuntimeAnswer& a, std::ostream* out) { *out << describeRuntimeAnswer(a); }

// Gives a form such as tsql_left('abc', 10), with text in quotes and Null as a bare word. Neither
// the date mark nor serverType shows in it.
std::string describeRuntimeCall(const RuntimeCall& c) {
    std::string s = std::string(c.function) + "(";
    for (std::size_t i = 0; i < c.argCount(); ++i) {
        const Value v = c.args[i].value();
        s += i ? ", " : "";
        s += v.isNull()   ? "NULL"
             : v.isText() ? "'" + v.text() + "'"
             : v.isReal() ? sqldb::formatReal(v.real())
                          : v.toText();
    }
    return s + ")";
}

}  // namespace

// Holds one connection to each side, shared by the tests of the suite, and the way a call is put
// to both. Whatever a test creates on these connections is still there for the next, so a test
// that needs an undisturbed database makes its own.
class PostgresRuntime : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. If it throws, the connections are not ready
    // for any of the tests.
    static void SetUpTestSuite() {
        auto& server = testsupport::PgCluster::shared();
        server_ = std::make_unique<sqldb::PgConnection>(server.parameters(server.createEngineDatabase("runtime")));
        // ICU strength level2 ignores case but still tells accents apart. `deterministic = false`
        // is what lets PostgreSQL treat texts that differ only in case as equal; under a
        // deterministic collation they would stay different, and this pass would show no more than
        // the plain one. Functions that must compare bytes or patterns have to cope with an
        // argument that carries such a collation.
        server_->exec(
            "CREATE COLLATION IF NOT EXISTS runtime_ci (provider = icu, locale = 'und-u-ks-level2', "
            "deterministic = false)");
        // An in-memory SQLite database is enough, since most calls read no tables; the runtime
        // functions have to be installed on this connection before the first call.
        embedded_ = std::make_unique<sqldb::Database>(":memory:");
        tsql::installRuntimeFunctions(*embedded_);
    }
    // Closes both sides when the last test of the suite is done, instead of leaving them to the
    // destruction of statics at program exit.
    static void TearDownTestSuite() {
        server_.reset();
        embedded_.reset();
    }

    // The list has exactly as many values as the built statement has markers, because both go by
    // argCount().
    static std::vector<Value> valuesOf(const RuntimeCall& call) {
        std::vector<Value> values;
        for (std::size_t i = 0; i < call.argCount(); ++i) values.push_back(call.args[i].value());
        return values;
    }

    // A template because the two connection classes are used through the same query() call. The
    // statement must return one row, as the cell at 0, 0 is read unchecked.
    template <typename Connection>
    static RuntimeAnswer answer(Connection& db, const std::string& sql, const std::vector<Value>& values) {
        try {
            return {db.query(sql, values).at(0, 0).value(), std::nullopt, 0, {}};
        } catch (const sqldb::DbError& e) {
            // An error is an answer like any other, to be compared with the other side's. Only
            // DbError is turned into one; another exception leaves the test and fails it.
            return {std::nullopt, e.code(), e.nativeError(), e.message()};
        }
    }

    // Builds for example SELECT tsql_left(?1, ?2). Dates go in as their text, and serverType is
    // not used, since on this side the value already has the type to compare with.
    static RuntimeAnswer embeddedAnswer(const RuntimeCall& call) {
        std::string sql = std::string("SELECT ") + call.function + "(";
        for (std::size_t i = 0; i < call.argCount(); ++i) sql += (i ? ", ?" : "?") + std::to_string(i + 1);
        return answer(*embedded_, sql + ")", valuesOf(call));
    }

    // How the server gets the text arguments: as they are, under a case-blind collation, or (for dates)
    // as timestamps.
    enum class Passing { Plain, Collated, Timestamps };

    // Builds the same call with PostgreSQL's $1, $2 markers and adds to each argument what the
    // pass asks for. The values sent are the same in all passes; only the type or collation around
    // the marker changes.
    static RuntimeAnswer serverAnswer(const RuntimeCall& call, Passing passing) {
        std::string sql = std::string("SELECT ") + call.function + "(";
        for (std::size_t i = 0; i < call.argCount(); ++i) {
            const auto& a = call.args[i];
            sql += (i ? ", $" : "$") + std::to_string(i + 1);
            // Applies to marked dates only; in the same call a text such as the name "month" stays
            // plain.
            if (a.date && passing == Passing::Timestamps) sql += "::timestamp";
            else if (a.kind == RuntimeArg::Kind::Text && passing == Passing::Collated)
                sql += "::text COLLATE runtime_ci";
        }
        sql += ")";
        // substr(7) drops the leading "SELECT ", seven characters with the blank. SELECT
        // tsql_cast($1, $2, $3, $4) with the type timestamp becomes SELECT (tsql_cast($1, $2, $3,
        // $4))::timestamp.
        if (call.serverType) sql = "SELECT (" + sql.substr(7) + ")::" + call.serverType;
        return answer(*server_, sql, valuesOf(call));
    }

    // Puts each call to the embedded side once and compares that answer with two or three from the
    // server. A mismatch does not stop the loop, so one run lists all the calls that differ.
    static void expectSameAnswers(std::span<const RuntimeCall> calls) {
        for (const auto& call : calls) {
            const RuntimeAnswer embedded = embeddedAnswer(call);
            // Looks at all four places, which does no harm, as an absent argument is not marked as
            // a date.
            const bool hasDate =
                std::any_of(std::begin(call.args), std::end(call.args), [](const auto& a) { return a.date; });
            for (Passing passing : {Passing::Plain, Passing::Collated, Passing::Timestamps}) {
                // Without a date the statement would be the same as in the plain pass, so the call
                // would only be repeated.
                if (passing == Passing::Timestamps && !hasDate) continue;
                const RuntimeAnswer server = serverAnswer(call, passing);
                EXPECT_EQ(embedded, server) << describeRuntimeCall(call)
                                            << (passing == Passing::Collated     ? " (collated)"
                                                : passing == Passing::Timestamps ? " (timestamps)"
                                                                                 : "");
            }
        }
    }

    // Inline, so the class needs no definition of them elsewhere. Both are empty before
    // SetUpTestSuite and after TearDownTestSuite.
    static inline std::unique_ptr<sqldb::PgConnection> server_;
    static inline std::unique_ptr<sqldb::Database> embedded_;
};

// Covers counting, cutting, searching and replacing, with Null, zero, negative and oversized
// numbers in the places where a length or position belongs.
TEST_F(PostgresRuntime, TextFunctionsAnswerAsTheEngine) {
    // "aé中😀" has four characters, but ten bytes in UTF-8 and five units in UTF-16, so a wrong way
    // of counting shows up at once. The largest 64-bit number is given as both start and length
    // because their sum would overflow if it were formed. 3000 times "中", 5000 times "abc" and
    // 9000 blanks all go beyond 8000 bytes, the longest varchar(n) in T-SQL.
    static constexpr RuntimeCall calls[] = {
        {"tsql_len", {"abc  ", 0}},
        {"tsql_len", {"  中文 ", 1}},
        {"tsql_len", {"", 0}},
        {"tsql_len", {nullptr, 0}},
        {"tsql_datalength", {"aé中😀", 0}},
        {"tsql_datalength", {"aé中😀", 1}},
        {"tsql_datalength", {"ab  ", 0}},
        {"tsql_datalength", {12345, 0}},
        {"tsql_datalength", {1.5, 0}},
        {"tsql_datalength", {nullptr, 1}},
        {"tsql_left", {"abcdef", 3}},
        {"tsql_left", {"中文字", 2}},
        {"tsql_left", {"abc", 10}},
        {"tsql_left", {"abc", 0}},
        {"tsql_left", {"abc", 2.9}},
        {"tsql_left", {"abc", -1}},
        {"tsql_left", {"abc", 9223372036854775807LL}},
        {"tsql_left", {nullptr, 2}},
        {"tsql_left", {"abc", nullptr}},
        {"tsql_right", {"abcdef", 2}},
        {"tsql_right", {"中文字", 1}},
        {"tsql_right", {"abc", 5}},
        {"tsql_right", {"abc", -2}},
        {"tsql_substring", {"abcdef", 2, 3}},
        {"tsql_substring", {"abcdef", 0, 3}},
        {"tsql_substring", {"abcdef", -5, 3}},
        {"tsql_substring", {"abcdef", 5, 100}},
        {"tsql_substring", {"abcdef", 10, 2}},
        {"tsql_substring", {"中文字符", 2, 2}},
        {"tsql_substring", {"abc", 1, -1}},
        {"tsql_substring", {"abc", 9223372036854775807LL, 9223372036854775807LL}},
        {"tsql_charindex", {"CD", "abcdef"}},
        {"tsql_charindex", {"b", "abcabc", 3}},
        {"tsql_charindex", {"b", "abcabc", -4}},
        {"tsql_charindex", {"b", "abc", 10}},
        {"tsql_charindex", {"", "abc"}},
        {"tsql_charindex", {"文", "中文中文", 3}},
        {"tsql_charindex", {"É", "café"}},
        {"tsql_charindex", {"x", nullptr}},
        {"tsql_charindex", {"b", "abc", nullptr}},
        {"tsql_replace", {"aXbxc", "x", "--"}},
        {"tsql_replace", {"aaa", "aa", "b"}},
        {"tsql_replace", {"Straße STRASSE", "ss", "s"}},
        {"tsql_replace", {"abc", "", "z"}},
        {"tsql_replace", {"abc", "b", nullptr}},
        {"tsql_reverse", {"ab中c"}},
        {"tsql_reverse", {nullptr}},
        {"tsql_trim", {"  a b \t "}},
        {"tsql_trim", {"   "}},
        {"tsql_replicate", {"ab", 3}},
        {"tsql_replicate", {"abc", 5000}},
        {"tsql_replicate", {"中", 3000}},
        {"tsql_replicate", {"", 5}},
        {"tsql_replicate", {"ab", -1}},
        {"tsql_space", {3}},
        {"tsql_space", {9000}},
        {"tsql_space", {-1}},
        {"tsql_stuff", {"abcdef", 2, 3, "XYZ"}},
        {"tsql_stuff", {"abcdef", 6, 10, "Z"}},
        {"tsql_stuff", {"abcdef", 7, 1, "Z"}},
        {"tsql_stuff", {"abcdef", 0, 1, "Z"}},
        {"tsql_stuff", {"abcdef", 2, -1, "Z"}},
        {"tsql_stuff", {"中文字", 2, 1, nullptr}},
        {"tsql_stuff", {"abc", 2, 9223372036854775807LL, "Z"}},
    };
    expectSameAnswers(calls);
}

// Covers rounding, signs, the test for a number in a text and the writing of numbers at a width,
// on integers as well as reals.
TEST_F(PostgresRuntime, NumberFunctionsAnswerAsTheEngine) {
    // 2.675 has no exact double: the nearest is a little below, so rounding the binary value to
    // two places would give 2.67 and rounding the written digits 2.68. Both sides must decide
    // alike, also for the negative value. 1250 at -2 places is a true tie between 1200 and 1300.
    // Scaling 1e300 by ten places would pass the largest double, and 10 to the power of 400 cannot
    // be held at all, which is what the extreme place counts try.
    static constexpr RuntimeCall calls[] = {
        {"tsql_round", {2.675, 2}},
        {"tsql_round", {-2.675, 2}},
        {"tsql_round", {2.5, 0}},
        {"tsql_round", {-0.5, 0}},
        {"tsql_round", {0.149996, 1}},
        {"tsql_round", {1.0000000000000002, 15}},
        {"tsql_round", {123456789.123456789, 4}},
        {"tsql_round", {1e300, 2}},
        {"tsql_round", {0.1, 25}},
        {"tsql_round", {1234.5678, -2}},
        {"tsql_round", {1234.5678, -400}},
        {"tsql_round", {1e-300, -10}},
        {"tsql_round", {2.675, 2, 1}},
        {"tsql_round", {-2.675, 2, 1}},
        {"tsql_round", {1e300, 10, 1}},
        {"tsql_round", {1234.5678, -2, 1}},
        {"tsql_round", {2.675, 2, 0}},
        {"tsql_round", {1250, -2}},
        {"tsql_round", {-1250, -2}},
        {"tsql_round", {1299, -2, 1}},
        {"tsql_round", {1299, 2}},
        {"tsql_round", {5, -400, 1}},
        {"tsql_round", {nullptr, 2}},
        {"tsql_round", {2.5, nullptr}},
        {"tsql_floor", {2.5}},
        {"tsql_floor", {-2.5}},
        {"tsql_floor", {7}},
        {"tsql_ceiling", {2.1}},
        {"tsql_ceiling", {-2.9}},
        {"tsql_ceiling", {nullptr}},
        {"tsql_sign", {-3}},
        {"tsql_sign", {0}},
        {"tsql_sign", {2.5}},
        {"tsql_sign", {-0.0}},
        {"tsql_isnumeric", {"12"}},
        {"tsql_isnumeric", {" -1.5e3 "}},
        {"tsql_isnumeric", {"1e"}},
        {"tsql_isnumeric", {"."}},
        {"tsql_isnumeric", {"5."}},
        {"tsql_isnumeric", {"abc"}},
        {"tsql_isnumeric", {""}},
        {"tsql_isnumeric", {12}},
        {"tsql_isnumeric", {1.5}},
        {"tsql_isnumeric", {nullptr}},
        {"tsql_str", {123.456}},
        {"tsql_str", {123.456, 10, 2}},
        {"tsql_str", {2.675, 8, 2}},
        {"tsql_str", {-0.001, 8, 2}},
        {"tsql_str", {123456.0, 3}},
        {"tsql_str", {1.5, 10, 30}},
        {"tsql_str", {1234.5, 12, -1}},
        {"tsql_str", {1.5, -1}},
        {"tsql_str", {1.5, nullptr, 1}},
        {"tsql_str", {nullptr, 5}},
    };
    expectSameAnswers(calls);
}

// Here the third pass matters: calls with a marked date run with it as text and as a timestamp,
// and both must give the embedded answer. Datepart names come in several spellings, with unknown
// ones among them.
TEST_F(PostgresRuntime, DateFunctionsAnswerAsTheEngine) {
    // The last tick of its second, so adding even a few milliseconds has to carry into the next
    // one.
    constexpr auto may1 = dateArg("2024-05-01 13:07:45.997");
    // A day that the following year does not have, which adding one year must deal with.
    constexpr auto leap = dateArg("2024-02-29 00:00:00.000");
    // The pairs sit on borders. 2023-12-31 23:59:59.997 and 2024-01-01 are 3 ms apart but lie in
    // two years, so counting crossed borders gives 1 and counting elapsed years 0. 2024-05-04 is a
    // Saturday and the next day a Sunday, which does the same for weeks. Taking 300 years from
    // 2024 gives 1724, before 1753, where T-SQL's datetime begins, and adding to the last tick of
    // 9999 leaves its range at the other end. Texts like "1/5/2024" are not marked as dates,
    // because PostgreSQL would read or refuse them by its own rules.
    static constexpr RuntimeCall calls[] = {
        {"tsql_dateadd", {"month", 1, dateArg("2024-01-31 10:00:00.000")}},
        {"tsql_dateadd", {"yy", 1, leap}},
        {"tsql_dateadd", {"quarter", -3, may1}},
        {"tsql_dateadd", {"day", 2.9, may1}},
        {"tsql_dateadd", {"wk", -1, may1}},
        {"tsql_dateadd", {"hh", 30, may1}},
        {"tsql_dateadd", {"mi", -90, may1}},
        {"tsql_dateadd", {"ss", 15, may1}},
        {"tsql_dateadd", {"ms", 2, may1}},
        {"tsql_dateadd", {"ms", 5, dateArg("9999-12-31 23:59:59.997")}},
        {"tsql_dateadd", {"year", -300, may1}},
        {"tsql_dateadd", {"day", 1e15, may1}},
        {"tsql_dateadd", {"fortnight", 1, may1}},
        {"tsql_dateadd", {"day", nullptr, may1}},
        {"tsql_dateadd", {"day", 1, nullptr}},
        {"tsql_dateadd", {"day", 1, "1/5/2024"}},
        {"tsql_dateadd", {"day", 1, "not a date"}},
        {"tsql_datediff", {"day", leap, may1}},
        {"tsql_datediff", {"month", may1, leap}},
        {"tsql_datediff", {"year", dateArg("2023-12-31 23:59:59.997"), dateArg("2024-01-01 00:00:00.000")}},
        {"tsql_datediff", {"qq", leap, may1}},
        {"tsql_datediff", {"week", dateArg("2024-05-04 00:00:00.000"), dateArg("2024-05-05 00:00:00.000")}},
        {"tsql_datediff", {"hour", dateArg("1899-12-31 23:30:00.000"), leap}},
        {"tsql_datediff", {"minute", leap, may1}},
        {"tsql_datediff", {"second", may1, leap}},
        {"tsql_datediff", {"millisecond", leap, may1}},
        {"tsql_datediff", {"dy", leap, nullptr}},
        {"tsql_datediff", {"nonsense", leap, may1}},
        {"tsql_datepart", {"year", may1}},
        {"tsql_datepart", {"q", may1}},
        {"tsql_datepart", {"dayofyear", may1}},
        {"tsql_datepart", {"week", dateArg("2023-01-01 00:00:00.000")}},
        {"tsql_datepart", {"week", dateArg("2022-12-31 00:00:00.000")}},
        {"tsql_datepart", {"dw", may1}},
        {"tsql_datepart", {"hour", may1}},
        {"tsql_datepart", {"n", may1}},
        {"tsql_datepart", {"second", may1}},
        {"tsql_datepart", {"MS", may1}},
        {"tsql_datepart", {"day", nullptr}},
        {"tsql_datepart", {"day", "2024-13-01 00:00:00.000"}},
        {"tsql_datepart", {"day", "May  1 2024  1:07PM"}},
        {"tsql_datename", {"month", may1}},
        {"tsql_datename", {"weekday", leap}},
        {"tsql_datename", {"year", may1}},
        {"tsql_datename", {"bogus", may1}},
        {"tsql_isdate", {"2024-02-29"}},
        {"tsql_isdate", {"2023-02-29"}},
        {"tsql_isdate", {"20240501 13:07"}},
        {"tsql_isdate", {"1 May 2024"}},
        {"tsql_isdate", {"May 1, 2024 1:07:00.5 pm"}},
        {"tsql_isdate", {"13:07"}},
        {"tsql_isdate", {"25:00"}},
        {"tsql_isdate", {"2024-05-01T13:07:00Z"}},
        {"tsql_isdate", {"  "}},
        {"tsql_isdate", {"abc"}},
        {"tsql_isdate", {12}},
        {"tsql_isdate", {nullptr}},
        {"tsql_isdate", {may1}},
    };
    expectSameAnswers(calls);
}

// The arguments of tsql_cast are the value, its source type, the target type and a style. Where
// the target is not text the row also names the server type for the answer. That type follows the
// value to compare: 12 cast to decimal(10,2) is read back as bigint, 2.675 as double precision.
TEST_F(PostgresRuntime, ConversionsAnswerAsTheEngine) {
    // Its hour is past noon and its milliseconds are not zero, so 12-hour and 24-hour styles, and
    // styles with and without milliseconds, write it differently.
    constexpr auto may1 = dateArg("2024-05-01 13:07:45.997");
    // Neighbouring rows often lie on two sides of a border: 29.998 and 29.999 seconds for
    // smalldatetime, noon and one tick before it for a date turned into an int. Five bytes for
    // "中文字符" end inside a character whether one takes two bytes or three. The smallest 64-bit
    // number is written as -9223372036854775807LL - 1, because its digits without the sign do not
    // fit long long; divided by -1 it has no 64-bit result.
    static constexpr RuntimeCall calls[] = {
        // dates into text, in every style, and a style no date has
        {"tsql_cast", {may1, "datetime", "varchar(30)", -1}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 0}},
        {"tsql_cast", {dateArg("2024-05-01 00:00:00.000"), "datetime", "varchar(30)", 100}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 1}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 101}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 2}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 102}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 3}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 103}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 4}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 104}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 5}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 105}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 6}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 106}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 7}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 107}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 8}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 109}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 10}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 110}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 11}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 111}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 12}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 112}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 113}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 114}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 120}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 121}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 23}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 126}},
        {"tsql_cast", {dateArg("0999-01-02 00:00:00.000"), "datetime", "varchar(30)", 127}},
        {"tsql_cast", {may1, "datetime", "varchar(10)", 121}},
        {"tsql_cast", {may1, "datetime", "nvarchar(5)", 0}},
        {"tsql_cast", {may1, "datetime", "varchar(30)", 99}},
        {"tsql_cast", {"2024-05-01", "datetime", "varchar(30)", 120}},
        {"tsql_cast", {45000, "datetime", "varchar(30)", 120}},
        // text into dates: forms, day-first styles, rounding to datetime and smalldatetime, refusals
        {"tsql_cast", {"2024-05-01 13:07:45.999", "varchar(30)", "datetime", -1}, "timestamp"},
        {"tsql_cast", {"9999-12-31 23:59:59.999", "varchar(30)", "datetime", -1}, "timestamp"},
        {"tsql_cast", {"2024-05-01 13:07:29.998", "varchar(30)", "smalldatetime", -1}, "timestamp"},
        {"tsql_cast", {"2024-05-01 13:07:29.999", "varchar(30)", "smalldatetime", -1}, "timestamp"},
        {"tsql_cast", {"1/5/2024", "varchar(10)", "datetime", 103}, "timestamp"},
        {"tsql_cast", {"1/5/2024", "varchar(10)", "datetime", 101}, "timestamp"},
        {"tsql_cast", {"01.05.24 10:30", "varchar(20)", "datetime", 4}, "timestamp"},
        {"tsql_cast", {"25/12/2024", "varchar(10)", "datetime", -1}, "timestamp"},
        {"tsql_cast", {"May  1 2024  1:07PM", "varchar(30)", "datetime", -1}, "timestamp"},
        {"tsql_cast", {"1-May-24", "varchar(30)", "datetime", -1}, "timestamp"},
        {"tsql_cast", {"20240501 13:07:00.1234", "varchar(30)", "datetime", -1}, "timestamp"},
        {"tsql_cast", {"12:30 am", "varchar(30)", "datetime", -1}, "timestamp"},
        {"tsql_cast", {"", "varchar(30)", "datetime", -1}, "timestamp"},
        {"tsql_cast", {"2024-13-45 99:99:99.999", "varchar(30)", "datetime", -1}, "timestamp"},
        {"tsql_cast", {"2024-13-45 99:99:99.990", "datetime", "datetime", -1}, "timestamp"},
        {"tsql_cast", {"2024-05-01 13:07:45.993", "datetime", "datetime", -1}, "timestamp"},
        {"tsql_cast", {"not a date", "varchar(30)", "datetime", -1}, "timestamp"},
        {"tsql_cast", {45000, "int", "datetime", -1}, "timestamp"},
        {"tsql_cast", {45000.75, "float", "datetime", -1}, "timestamp"},
        {"tsql_cast", {may1, "datetime", "smalldatetime", -1}, "timestamp"},
        // numbers into text
        {"tsql_cast", {2.5, "float", "varchar(30)", -1}},
        {"tsql_cast", {123456789.0, "float", "varchar(30)", -1}},
        {"tsql_cast", {0.000012345678, "float", "varchar(30)", -1}},
        {"tsql_cast", {-0.0001, "float", "varchar(30)", -1}},
        {"tsql_cast", {999999.5, "float", "varchar(30)", -1}},
        {"tsql_cast", {1e300, "float", "varchar(30)", -1}},
        {"tsql_cast", {123.4567, "float", "varchar(30)", 1}},
        {"tsql_cast", {123.4567, "float", "varchar(30)", 2}},
        {"tsql_cast", {5.125, "decimal(10,2)", "varchar(20)", -1}},
        {"tsql_cast", {2.675, "decimal(10,2)", "varchar(20)", -1}},
        {"tsql_cast", {-0.001, "decimal(10,2)", "varchar(20)", -1}},
        {"tsql_cast", {7, "decimal(10,3)", "varchar(20)", -1}},
        {"tsql_cast", {12.5, "money", "varchar(20)", -1}},
        {"tsql_cast", {12, "money", "varchar(20)", -1}},
        {"tsql_cast", {123456789012345678LL, "bigint", "varchar(20)", -1}},
        {"tsql_cast", {1234567, "int", "varchar(3)", -1}},
        {"tsql_cast", {12.9, "int", "varchar(10)", -1}},
        {"tsql_cast", {0.1, "", "varchar(30)", -1}},
        {"tsql_cast", {1e20, "", "varchar(30)", -1}},
        {"tsql_cast", {1.5e-8, "", "varchar(30)", -1}},
        {"tsql_cast", {"中文字符", "nvarchar(10)", "varchar(5)", -1}},
        {"tsql_cast", {"中文字符", "nvarchar(10)", "nvarchar(3)", -1}},
        // into whole numbers
        {"tsql_cast", {" 42 ", "varchar(10)", "int", -1}, "bigint"},
        {"tsql_cast", {"", "varchar(10)", "int", -1}, "bigint"},
        {"tsql_cast", {"4.5", "varchar(10)", "int", -1}, "bigint"},
        {"tsql_cast", {"abc", "varchar(10)", "int", -1}, "bigint"},
        {"tsql_cast", {"3000000000", "varchar(10)", "int", -1}, "bigint"},
        {"tsql_cast", {"3000000000", "varchar(10)", "bigint", -1}, "bigint"},
        {"tsql_cast", {"300", "varchar(10)", "tinyint", -1}, "bigint"},
        {"tsql_cast", {-1, "int", "tinyint", -1}, "bigint"},
        {"tsql_cast", {40000, "int", "smallint", -1}, "bigint"},
        {"tsql_cast", {"TRUE", "varchar(10)", "bit", -1}, "bigint"},
        {"tsql_cast", {"yes", "varchar(10)", "bit", -1}, "bigint"},
        {"tsql_cast", {-7, "int", "bit", -1}, "bigint"},
        {"tsql_cast", {-2.7, "float", "int", -1}, "bigint"},
        {"tsql_cast", {45000.5, "datetime", "int", -1}, "bigint"},
        {"tsql_cast", {dateArg("2024-05-01 12:00:00.000"), "datetime", "int", -1}, "bigint"},
        {"tsql_cast", {dateArg("2024-05-01 11:59:59.997"), "datetime", "int", -1}, "bigint"},
        // into decimals and floats
        {"tsql_cast", {"2.675", "varchar(10)", "decimal(10,2)", -1}, "double precision"},
        {"tsql_cast", {2.675, "float", "decimal(10,2)", -1}, "double precision"},
        {"tsql_cast", {"12.34567", "varchar(10)", "money", -1}, "double precision"},
        {"tsql_cast", {"", "varchar(10)", "decimal(10,2)", -1}, "double precision"},
        {"tsql_cast", {"1,5", "varchar(10)", "decimal(10,2)", -1}, "double precision"},
        {"tsql_cast", {12, "int", "decimal(10,2)", -1}, "bigint"},
        {"tsql_cast", {may1, "datetime", "decimal(10,2)", -1}, "double precision"},
        {"tsql_cast", {"", "varchar(10)", "float", -1}, "double precision"},
        {"tsql_cast", {" 1e3 ", "varchar(10)", "float", -1}, "double precision"},
        {"tsql_cast", {"x", "varchar(10)", "float", -1}, "double precision"},
        {"tsql_cast", {0.1, "float", "real", -1}, "double precision"},
        {"tsql_cast", {1e39, "float", "real", -1}, "double precision"},
        {"tsql_cast", {may1, "datetime", "float", -1}, "double precision"},
        // bytes, and types no cast knows
        {"tsql_cast", {"abc", "varchar(10)", "varbinary(10)", -1}, "bytea"},
        {"tsql_cast", {5, "int", "varbinary(10)", -1}, "bytea"},
        {"tsql_cast", {"abc", "varchar(10)", "sometype", -1}},
        // implicit conversions of the operators
        {"tsql_date", {"2024-05-01 13:07:45.999"}},
        {"tsql_date", {"1/5/2024", 103}},
        {"tsql_date", {45000}},
        {"tsql_date", {45000.25}},
        {"tsql_date", {-1.5}},
        {"tsql_date", {"junk"}},
        {"tsql_num", {1.5}},
        {"tsql_num", {7}},
        {"tsql_num", {" 2.5 "}},
        {"tsql_num", {"abc"}},
        {"tsql_add", {"ab", "cd"}},
        {"tsql_add", {2, 3}},
        {"tsql_add", {2.5, 3.25}},
        {"tsql_add", {nullptr, 3}},
        {"tsql_div", {7, 2, 1}},
        {"tsql_div", {-7, 2, 2}},
        {"tsql_div", {7.0, 2.0, 0}},
        {"tsql_div", {7, 0, 1}},
        {"tsql_div", {-9223372036854775807LL - 1, -1, 1}},
        {"tsql_div", {nullptr, 2, 1}},
        {"tsql_mod", {-7, 3}},
        {"tsql_mod", {5.5, 2.0}},
        {"tsql_mod", {0.3, 0.1}},
        {"tsql_mod", {7, 0}},
        {"tsql_mod", {-9223372036854775807LL - 1, -1}},
        {"tsql_at_scale", {2.675000000000001, 2}},
        {"tsql_at_scale", {0.1 + 0.2, 2}},
        {"tsql_at_scale", {-1.005, 2}},
        {"tsql_at_scale", {1e20, 2}},
        {"tsql_at_scale", {7, 2}},
        {"tsql_like", {"Hello", "h%O"}},
        {"tsql_like", {"abc", "[a-c]_c"}},
        {"tsql_like", {"abc", "[^a]%"}},
        {"tsql_like", {"a[b", "a[b"}},
        {"tsql_like", {"中文x", "_文%"}},
        {"tsql_like", {"50%", "50!%", "!"}},
        {"tsql_like", {"505", "50!%", "!"}},
        {"tsql_like", {"abc", "%%c"}},
        {"tsql_like", {"", "%"}},
        {"tsql_like", {"abc", nullptr}},
        {"tsql_fit", {"abc", 5, 0}},
        {"tsql_fit", {"abc   ", 3, 0}},
        {"tsql_fit", {"abcd", 3, 0}},
        {"tsql_fit", {"中文 ", 4, 0}},
        {"tsql_fit", {"中文字", 2, 1}},
        {"tsql_fit", {"中文字", 4, 0}},
        {"tsql_fit", {nullptr, 3, 0}},
        {"tsql_error", {512}},
        {"tsql_error", {50001}},
    };
    expectSameAnswers(calls);
}

// The embedded and the server database are filled separately, yet the same table must get the same
// number in both, so the number cannot depend on the order of creation or on a counter of the
// database.
TEST_F(PostgresRuntime, ObjectIdNumbersTablesAsTheEngine) {
    // Mixed case here and lower case on the server: SQLite keeps a name as written, PostgreSQL
    // folds an unquoted one to lower case. The lookups must not depend on either.
    embedded_->exec(
        "CREATE TABLE T_Runtime_Item (id INTEGER); CREATE VIEW V_Runtime_Item AS SELECT id FROM T_Runtime_Item");
    server_->exec(
        "CREATE TABLE t_runtime_item (id integer); CREATE VIEW v_runtime_item AS SELECT id FROM t_runtime_item");
    // Covers bracketed and dbo-qualified names, a type that fits and one that does not, blanks
    // around the type, and names that lead to no table at all.
    static constexpr RuntimeCall calls[] = {
        {"tsql_object_id", {"T_Runtime_Item"}},
        {"tsql_object_id", {"[dbo].[t_runtime_item]"}},
        {"tsql_object_id", {"t_runtime_item", "U"}},
        {"tsql_object_id", {"t_runtime_item", "V"}},
        {"tsql_object_id", {"v_runtime_item", " v "}},
        {"tsql_object_id", {"no_such_table"}},
        {"tsql_object_id", {"NoSuchCatalog..t_runtime_item"}},
        {"tsql_object_id", {"  "}},
        {"tsql_object_id", {nullptr}},
    };
    expectSameAnswers(calls);
    // Agreement alone would also hold if both sides were wrong in the same way, so the server's
    // number is checked against the one the catalog computes from schema and name.
    EXPECT_EQ(server_->query("SELECT tsql_object_id('t_runtime_item')").at(0, 0).value(),
              Value(tsql::Catalog::objectId("main", "t_runtime_item")));
}

// The counter other connections read to learn of changed definitions
// moves once for each committed transaction that changed any, however many.
TEST_F(PostgresRuntime, EachTransactionThatChangesDefinitionsMovesTheCounterOnce) {
    // Uses a database of its own, since tables made by other tests of the suite would move the
    // counter too.
    auto& cluster = testsupport::PgCluster::shared();
    sqldb::PgConnection db(cluster.parameters(cluster.createEngineDatabase("counter")));
    // Read afresh on each call and outside any open transaction, so it shows what has been
    // committed.
    auto version = [&] { return db.query("SELECT version FROM public.tsqlrt_schema_version").at(0, 0).toInteger(); };
    // The checks go by the distance from this value, as the engine's own set-up may already have
    // moved the counter.
    const auto start = version();
    // Two tables and a column comment are three changes in one transaction, and the counter must
    // move by one.
    db.exec("BEGIN; CREATE TABLE t_a (x int); CREATE TABLE t_b (x int); COMMENT ON COLUMN t_a.x IS 'x'; COMMIT");
    EXPECT_EQ(version(), start + 1);
    // A savepoint rolled back takes its change's count with it: the next change counts.
    db.exec("BEGIN; SAVEPOINT s; CREATE TABLE t_c (x int); ROLLBACK TO SAVEPOINT s; CREATE TABLE t_d (x int); COMMIT");
    // Exactly one more: t_c is undone with the savepoint, while t_d counts. A mark saying "already
    // counted" that outlived the savepoint would leave the counter at start + 1.
    EXPECT_EQ(version(), start + 2);
    db.exec("BEGIN; CREATE TABLE t_e (x int); ROLLBACK");
    // Still 2, as the rolled-back transaction has to take its step of the counter back with it.
    EXPECT_EQ(version(), start + 2);
    // This and the next statement are sent separately with no transaction open, so each commits on
    // its own: 2 + 1 + 1 gives the 4 expected below.
    db.exec("DROP TABLE t_a");
    db.exec("ALTER TABLE t_b ADD COLUMN y int");
    EXPECT_EQ(version(), start + 4);
}

// These answers change from call to call, so they cannot be compared with the embedded side; their
// form is checked instead.
TEST_F(PostgresRuntime, GetdateIsOnATickAndNewidIsAFreshGuid) {
    // Both identifiers come from one statement, which would show a function that PostgreSQL
    // evaluated once and reused.
    auto now = server_->query("SELECT tsql_getdate(), tsql_newid(), tsql_newid()");
    std::string when = now.at(0, 0).value().text();
    // "2024-05-01 13:07:45.997" has 23 characters. This is an ASSERT because back() on the next
    // line needs a text that is not empty.
    ASSERT_EQ(when.size(), 23u) << when;
    // A T-SQL datetime moves in steps of 1/300 second. Steps at 0, 3.33 and 6.67 ms are written as
    // 0, 3 and 7, and the next one is at 10, so the last digit is one of these three.
    EXPECT_NE(std::string("037").find(when.back()), std::string::npos) << when;
    // The form of a random GUID in upper case: the third group starts with the version, 4, and the
    // fourth with the variant, one of 8, 9, A or B.
    const testsupport::TextPattern guid("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    EXPECT_TRUE(guid.matches(now.at(0, 1).value().text())) << now.at(0, 1).value().text();
    EXPECT_NE(now.at(0, 1).value(), now.at(0, 2).value());
}
