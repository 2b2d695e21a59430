#pragma once
// The bill exchange's module procedures: its only road to the database and
// to the host's services. Queries go through the host's class-data service
// ("QelMClass.ClassInfo"), writes through its update service
// ("QelMClass.ClassUpdate"); inside a bill's unit of work (host::WriteTransaction) both
// run on the unit's connection, so ids and numbers drawn there belong to the
// bill's transaction.
//
// The procedures named as the system names them show their own failures in
// a message box and answer nothing; the camelCase ones raise instead, for
// callers that report the failure themselves.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "automation/Variant.h"
#include "sqldb/Value.h"

namespace ado {
class Recordset;
}
namespace ui {
class SpreadGrid;
}

namespace QelBusinessExchange {

extern const char* const kMessageTitle;  // "沃朗提示"
extern const char* const CrLf;

std::string GetPropsString();
// The value of one key of the login properties, upper-cased; empty when missing.
std::string GetPropsValue(const std::string& key);
// The last result set of the text; nullptr for a blank text or after a shown failure.
std::shared_ptr<ado::Recordset> GetRecordset(const std::string& sql, const std::string& props = {});
// Runs the text as one batch; false for a blank text or after a shown failure.
bool ExecuteBatch(const std::string& sql, const std::string& props = {});
automation::Variant GetFieldValue(const std::string& table, const std::string& field, const std::string& filter,
                                  const automation::Variant& defaultValue, const std::string& props = {});
automation::Variant ValueOrDefault(const automation::Variant& value, const automation::Variant& defaultValue,
                                   const std::string& format = {});
std::string SqlLiteral(const std::string& text, bool quote = true, bool nullIfEmpty = false, bool trim = true);
// The database server's clock in the format; raises when it cannot be read.
std::string GetServerTime(const std::string& format, const std::string& props = {});
int32_t GetNextBillID(int32_t transType, bool advance, const std::string& props = {});
std::string GetNewBillNo(int32_t transType, bool advance, const std::string& props = {});
struct UserProfileValue {
    std::string section;
    std::string key;
    std::string value;
};
// The values in one write, all or none: a shop another process holds keeps
// the caller waiting once, not once for each value. False when they were
// not stored.
bool SaveUserProfiles(int32_t userId, const std::vector<UserProfileValue>& values);
std::string LoadUserProfile(int32_t userId, const std::string& section, const std::string& key,
                            const std::string& defaultValue);
// The lookup result when the dialog answered one with a ReturnObject, else nullptr.
automation::ObjectPtr ShowBaseDataLookup(int32_t itemClass, const std::string& search, const std::string& filter,
                                         int32_t dataType, bool multiSelect);
bool CheckFileExists(const std::string& path);
std::string GetSpreadText(ui::SpreadGrid& grid, int32_t row, int32_t col);
void GetExcelLimits(const std::string& version, int32_t& maxRows, int32_t& maxCols);
bool ExportSpreadToExcel(ui::SpreadGrid& grid, bool colHeaders, bool rowHeaders, bool hiddenRows, bool hiddenCols,
                         const std::string& title, bool alignment, bool fitColumns, int32_t maxColWidth);

// Raising forms of the two roads.
std::shared_ptr<ado::Recordset> queryRows(const std::string& sql, const std::string& props = {});
void executeBatchOrRaise(const std::string& sql, const std::string& props = {});
// The same with "?" parameters, on the account set's connection (the unit's
// inside a unit of work): a text that is the same for every call is read
// once.
void executeBatchOrRaise(const std::string& sql, const std::vector<sqldb::Value>& params,
                         const std::string& props = {});
// A whole number read from a field; 0 for Null or Empty.
int32_t longOf(const automation::Variant& value);

}  // namespace QelBusinessExchange
