#pragma once
// What both classes of the hooking service share: the data source and the
// login they take from the data-source global, the error handling of their
// members, the refusal texts in the login's language, and the helpers that
// write the caller's values into SQL and fill the temporary tables.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "automation/Error.h"
#include "automation/Object.h"
#include "host/IDataSource.h"

namespace ado {
class Connection;
class Recordset;
}  // namespace ado
namespace lumo {
class Dictionary;
}

namespace QelMHookBill {

inline constexpr const char* kCrLf = "\r\n";

class HookFrame : public automation::Object {
protected:
    HookFrame();

    // AttachDataSource: the data source again from the data-source global,
    // handed sDsn, and its login properties.
    void attachDataSource(const std::string& sDsn);
    host::IDataSource& dataSource() const { return *dataSource_; }
    host::IParseObject& login() const;
    // The login's language ("chs" when there is no login yet).
    std::string language() const;
    // A refusal: error -1 without source, the text in the login's language.
    [[noreturn]] void refuse(const std::string& key) const;
    std::string text(const std::string& key) const;

private:
    std::shared_ptr<host::IDataSource> dataSource_;
    std::shared_ptr<host::IParseObject> login_;
};

// Raises number -1 with the member's source and the description.
[[noreturn]] void raiseMemberError(std::string_view source, const std::string& description);

// Values from the caller's dictionaries enter SQL as numbers only: an
// integer (ids) or a decimal number (quantities). Anything else is refused
// with error -1 naming the value.
std::string sqlInteger(const automation::Variant& value, std::string_view what);
std::string sqlNumber(const automation::Variant& value, std::string_view what);
// A date value (or a parameter object holding one) as 'yyyy-mm-dd'.
std::string sqlDate(const automation::Variant& value);
// The day after a period's last day: a bill of the period is dated before it.
std::string sqlDayAfter(const automation::Variant& value);
// Reads a dictionary item, refusing a missing key with error -1.
automation::Variant requiredItem(const lumo::Dictionary& dictionary, std::string_view key);
std::shared_ptr<lumo::Dictionary> dictionaryOf(const automation::Variant& value, std::string_view what);

// Runs the text, ignoring any error; the error state is cleared afterwards.
void executeIgnoringErrors(ado::Connection& connection, const std::string& text);
// Inserts in batches of 20 statements, one round trip each.
class BatchInserter {
public:
    explicit BatchInserter(ado::Connection& connection) : connection_(connection) {}
    void add(const std::string& statement);
    void flush();
    int batchesSent() const { return batches_; }

private:
    ado::Connection& connection_;
    std::string text_;
    int pending_ = 0;
    int batches_ = 0;
};
// Creates the entry table (FInterID, FEntryID, FHookQty of the given decimal
// type) and fills it from row dictionaries with "FInterID", "FEntryID" and
// "FHookQty"; answers the number of insert batches sent.
int fillEntryTempTable(ado::Connection& connection, const lumo::Dictionary& rows, const std::string& table,
                       const std::string& qtyType);
// Creates a one-column id table (FInterID) and fills it from the item values.
int fillIdTempTable(ado::Connection& connection, const lumo::Dictionary& ids, const std::string& table);
// Whether every row of the temporary table names a bill of the bill table.
bool allBillsExist(ado::Connection& connection, const std::string& tempTable, const std::string& billTable);
// The first field of the first row as an integer (0 without rows or for Null).
int64_t firstInteger(ado::Connection& connection, const std::string& sql);
// The rows of a recordset as clip-string text (fields by tabs, rows ended by CR).
std::string clipText(ado::Recordset& recordset);

}  // namespace QelMHookBill
