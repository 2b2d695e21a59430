/*
 * Turns login properties plus SQL text into recordsets, single values, id numbers and stored user
 * profiles, and adds a few helpers for lookups, files, grids and text. Reads pass through
 * queryRows; text writes pass through executeBatchOrRaise, and both fill in the current login when
 * the caller gives no properties. Failures take three roads: some procedures show a message box,
 * the profile, file and grid helpers quietly answer a fallback, and those that draw times, ids and
 * bill numbers let the error rise. A caller inside a unit of work needs the raising kind, or a
 * failed step goes unnoticed and the rest is committed.
 */
#include "modPublic.h"

#include <vector>

#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "automation/Object.h"
#include "host/AccountSet.h"
#include "host/FailureCauses.h"
#include "host/WriteTransaction.h"
#include "lumo/Dictionary.h"
#include "sqltext/SqlText.h"
#include "ui/Dialogs.h"
#include "ui/SpreadGrid.h"
#include "ui/Types.h"
#include "vb/Format.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelBusinessExchange {

// The extern declarations in the header give these two external linkage; a const at namespace
// scope would otherwise be private to this source.
const char* const kMessageTitle = "沃朗提示";
const char* const CrLf = "\r\n";

namespace {

bool isBlank(const std::string& s) { return vb::Trim(s).empty(); }

// Empty properties mean the current login, so the procedures can default props to an empty string
// and resolve it at the moment of the call.
std::string propsOr(const std::string& props) { return props.empty() ? GetPropsString() : props; }

void showError(const std::string& text) { ui::MsgBox(text, ui::vbExclamation, kMessageTitle); }

}  // namespace

std::string GetPropsString() { return host::AccountSet::currentLoginProperties(); }

// The match ignores case and the value is cut at the next semicolon. For key "Database" in
// "Server=a;Database=shop" the text from the match is "Database=shop"; the key has 8 characters,
// so Mid starts at 10, past the "=", and gives "SHOP".
std::string GetPropsValue(const std::string& key) {
    std::string props = GetPropsString();
    if (props.empty() || props.back() != ';') props += ";";
    int32_t at = vb::InStr(props, key + "=", vb::CompareMethod::Text);
    // InStr counts from 1, so 0 means the key was not found.
    if (at == 0) return {};
    std::string rest = vb::Mid(props, at);
    rest = rest.substr(0, rest.find(';'));
    return vb::UCase(vb::Mid(rest, vb::Len(key) + 2));
}

// The result is never null: an answer that is not a recordset raises error 13, type mismatch, so
// callers go straight to eof().
std::shared_ptr<ado::Recordset> queryRows(const std::string& sql, const std::string& props) {
    automation::ObjectPtr info = automation::CreateObject("QelMClass.ClassInfo");
    automation::Variant rs = info->call("GetData", propsOr(props), sql);
    auto recordset = std::dynamic_pointer_cast<ado::Recordset>(rs.toObject());
    if (!recordset) automation::raise(13, "QelBusinessExchange", "GetData answered no recordset");
    return recordset;
}

void executeBatchOrRaise(const std::string& sql, const std::string& props) {
    automation::ObjectPtr update = automation::CreateObject("QelMClass.ClassUpdate");
    update->call("SaveItem", propsOr(props), sql);
}

// Goes to the host's connection directly instead of through the update service, and the values
// travel beside the text rather than inside it, so they need no SqlLiteral.
void executeBatchOrRaise(const std::string& sql, const std::vector<sqldb::Value>& params, const std::string& props) {
    auto db = host::AccountSet::open(propsOr(props));
    host::runSql(*db, sql, params);
}

std::shared_ptr<ado::Recordset> GetRecordset(const std::string& sql, const std::string& props) {
    if (isBlank(sql)) return nullptr;
    try {
        return queryRows(sql, props);
    } catch (...) {
        auto error = automation::TrapError();
        // The statement is appended to the cause so that the message shows which query failed.
        showError(host::toldFailure(error) + CrLf + sql);
        return nullptr;
    }
}

bool ExecuteBatch(const std::string& sql, const std::string& props) {
    if (isBlank(sql)) return false;
    try {
        executeBatchOrRaise(sql, props);
        return true;
    } catch (...) {
        auto error = automation::TrapError();
        showError(host::toldFailure(error) + CrLf + sql);
        return false;
    }
}

// Table, field and filter are joined into the statement as they stand, so text values in the
// filter must already be SQL literals. No row and a Null field both give defaultValue; a failure
// gives a default-constructed Variant instead, after the message.
automation::Variant GetFieldValue(const std::string& table, const std::string& field, const std::string& filter,
                                  const automation::Variant& defaultValue, const std::string& props) {
    std::string sql = "Select top 1 " + field + " From " + table;
    if (!filter.empty()) sql += " Where " + filter;
    try {
        auto rs = queryRows(sql, props);
        if (rs->eof()) return defaultValue;
        automation::Variant v = rs->value(size_t{0});
        return v.isNull() ? defaultValue : v;
    } catch (...) {
        auto error = automation::TrapError();
        showError(host::toldFailure(error) + "\r执行语句:\r" + sql);
        return automation::Variant();
    }
}

// The format applies to the default as well as to the value, and a formatted result is text
// whatever the type of the input.
automation::Variant ValueOrDefault(const automation::Variant& value, const automation::Variant& defaultValue,
                                   const std::string& format) {
    const automation::Variant& v = value.isNull() ? defaultValue : value;
    if (format.empty()) return v;
    return automation::Variant(vb::Format(v, format));
}

// Trimming comes before the empty test, so with trim and nullIfEmpty both set, "  " becomes the
// bare word Null, without quotes even when quote is true.
std::string SqlLiteral(const std::string& text, bool quote, bool nullIfEmpty, bool trim) {
    std::string s = trim ? vb::Trim(text) : text;
    if (s.empty() && nullIfEmpty) return "Null";
    std::string literal = sqltext::SqlString(s);
    // The unquoted form drops one character at each end and keeps the escaping inside, for callers
    // that set the text within a literal of their own. It relies on SqlString adding exactly one
    // character on each side.
    return quote ? literal : literal.substr(1, literal.size() - 2);
}

std::string GetServerTime(const std::string& format, const std::string& props) {
    // Bills are dated by it: a clock that cannot be read raises, never dates a bill "".
    auto rs = queryRows("Select GetDate() as NowTime", props);
    const std::string now = rs->eof() ? std::string() : vb::Format(rs->value("NowTime"), format);
    // A missing row and an empty formatted text end in the same error.
    if (now.empty())
        automation::raise(automation::err::InvalidCall, "QelBusinessExchange.GetServerTime", "The server gave no time");
    return now;
}

// Reads the counter kept for the transaction type's table, found in ICTransactionType or else in
// ICClassType. Without a stored number the answer is 1000; a stored 1000 gives 1001. Only advance
// writes the number back; without it the call is a preview, and the next call can return the same
// id.
int32_t GetNextBillID(int32_t transType, bool advance, const std::string& props) {
    std::string t = std::to_string(transType);
    std::string sql;
    // NoCount suppresses the row counts of the Insert and Update, which could otherwise arrive as
    // results ahead of the final Select.
    for (const std::string& line : std::vector<std::string>{
             "Declare @BillID    bigInt",
             "Declare @UpDate    tinyint",
             "Declare @TableName nvarchar(100)",
             "",
             "Set NoCount On",
             std::string("Set @UpDate=") + (advance ? "1" : "0"),
             "Select @TableName=FHeadTable From ICTransactionType Where FID=" + t,
             "If IsNull(@TableName,'')='' Select @TableName=FTableName From ICClassType Where FID=" + t,
             "",
             "Select @BillID=FMaxNum From ICMaxNum Where FTableName=@TableName",
             "If IsNull(@BillID,0)=0",
             "   Begin",
             "       Set @BillID=1000",
             "       If @UpDate=1 Insert Into ICMaxNum(FTableName,FMaxNum) Values(@TableName,@BillID)",
             "   End",
             "Else",
             "   Begin",
             "       Set @BillID=@BillID+1",
             "       If @UpDate=1 Update ICMaxNum Set FMaxNum=@BillID Where FTableName=@TableName",
             "   End",
             "",
             "Set NoCount Off"})
        sql += line + CrLf;
    sql += "Select @BillID As BillId";
    auto rs = queryRows(sql, props);
    if (rs->eof()) return 0;
    return rs->value(size_t{0}).toLong();
}

std::string GetNewBillNo(int32_t transType, bool advance, const std::string& props) {
    automation::ObjectPtr service = automation::CreateObject("QelBillDataAccess.SaveData");
    return service->call("GetBillNo", propsOr(props), transType, advance, automation::Variant()).toString();
}

namespace {

// Updates the row when it exists and inserts it otherwise, using the same condition for the test
// and the update. Trimming is off so that texts are stored exactly, and empty ones stay '' instead
// of Null: a key compared with Null would match no row, and LoadUserProfile would answer its
// default for a Null value.
std::string saveProfileSql(int32_t userId, const UserProfileValue& stored) {
    // The texts are the forms' fixed keys and ids; the value still goes
    // through the quoting helper so that no stored text can change the SQL.
    const std::string section = SqlLiteral(stored.section, true, false, false);
    const std::string key = SqlLiteral(stored.key, true, false, false);
    const std::string value = SqlLiteral(stored.value, true, false, false);
    std::string where = "FuserId=" + std::to_string(userId) + " And FSection=" + section + " and FKey=" + key;
    return "If Exists(Select 1 From ICClassUserProfile Where " + where + ")" + CrLf +
           "   Update ICClassUserProfile Set FValue=" + value + " Where " + where + CrLf + "Else" + CrLf +
           "   Insert into ICClassUserProfile(FUserID,FSection,FKey,FValue) Values(" + std::to_string(userId) + "," +
           section + "," + key + "," + value + ")";
}

}  // namespace

bool SaveUserProfiles(int32_t userId, const std::vector<UserProfileValue>& values) {
    if (values.empty()) return true;
    try {
        host::WriteTransaction write(host::AccountSet::open(propsOr({})));
        // The raising form is needed here: ExecuteBatch would show the failure and return false,
        // and the loop would run on to the commit. An exception leaves the block before commit.
        for (const auto& stored : values) executeBatchOrRaise(saveProfileSql(userId, stored));
        write.commit();
        return true;
    } catch (const automation::AutomationError&) {
        return false;
    }
}

// A missing row, a Null value and a failed query all give defaultValue without a message, so the
// caller cannot tell them apart.
std::string LoadUserProfile(int32_t userId, const std::string& section, const std::string& key,
                            const std::string& defaultValue) {
    std::string sql = "Select FValue From ICClassUserProfile Where FuserId=" + std::to_string(userId) +
                      " And FSection=" + SqlLiteral(section, true, false, false) +
                      " and FKey=" + SqlLiteral(key, true, false, false);
    try {
        auto rs = queryRows(sql);
        if (rs->eof()) return defaultValue;
        automation::Variant v = rs->value(size_t{0});
        return v.isNull() ? defaultValue : v.toString();
    } catch (const automation::AutomationError&) {
        return defaultValue;
    }
}

// The item class picks the lookup method, and with it which arguments count: multiSelect matters
// for class 4 alone, and class 7 reads filter as a number. Any exception ends in one message and
// nullptr.
automation::ObjectPtr ShowBaseDataLookup(int32_t itemClass, const std::string& search, const std::string& filter,
                                         int32_t dataType, bool multiSelect) {
    try {
        automation::ObjectPtr view = automation::CreateObject("QelCorvGLView.GLView");
        automation::Variant result;
        auto itemOptions = [&](bool withMulti) {
            auto options = lumo::Dictionary::create();
            options->setItem("BeShortNumber", automation::Variant(int32_t{0}));
            options->setItem("GetDataType", automation::Variant(dataType));
            options->setItem("Search", automation::Variant(search));
            if (withMulti) options->setItem("MultiSlt", automation::Variant(int32_t{multiSelect ? 1 : 0}));
            return automation::Variant(automation::ObjectPtr(options));
        };
        switch (itemClass) {
            case 1:
            case 2:
            case 3:
            case 5:
            case 8:
            case 10:
            case 2014:
            case 2037:
            case 2038: result = view->call("ItemLookup", itemClass, search, filter, itemOptions(false)); break;
            case 4: result = view->call("ItemLookup", itemClass, search, filter, itemOptions(true)); break;
            case 7: result = view->call("UnitLookup", static_cast<int32_t>(vb::Val(filter)), search); break;
            case 12: result = view->call("CurrencyLookup", search, true); break;
            case 13: result = view->call("AccountLookup", search); break;
            case 130: result = view->call("SettTypeLookup", search); break;
            default:
                // 130 is left out of the range because it has its own case above. Classes without
                // a case or a range, such as 6 or 1000, answer nullptr with no dialog.
                if ((itemClass >= 20 && itemClass <= 129) || (itemClass >= 131 && itemClass <= 999)) {
                    result = view->call("SubMesLookup", itemClass, search);
                    break;
                }
                return nullptr;
        }
        automation::ObjectPtr object = result.isObject() ? result.toObject() : nullptr;
        if (!object) return nullptr;
        // The lookup object itself is returned, not its ReturnObject, which is read here just to
        // tell a choice from an empty answer.
        automation::Variant returned = object->get("ReturnObject");
        if (!returned.isObject() || !returned.toObject()) return nullptr;
        return object;
    } catch (...) {
        automation::TrapError();
        ui::MsgBox("基础资料很有可能没有授权", ui::vbInformation);
        return nullptr;
    }
}

// FileExists is false for a folder, and a failure to create or call the object also counts as a
// missing file.
bool CheckFileExists(const std::string& path) {
    try {
        automation::ObjectPtr fso = automation::CreateObject("Scripting.FileSystemObject");
        return fso->call("FileExists", path).toBool();
    } catch (const automation::AutomationError&) {
        return false;
    }
}

std::string GetSpreadText(ui::SpreadGrid& grid, int32_t row, int32_t col) {
    try {
        // The grid takes the column first, the reverse of this function's parameters.
        return vb::Trim(grid.getText(col, row));
    } catch (const automation::AutomationError&) {
        return {};
    }
}

// Compares the major version as a number, since as text "9" would sort after "12". "11.0" gives
// 65536 rows by 256 columns, "12.0" gives 1048576 by 16384; a version without leading digits
// counts as 0 and gets the smaller limits.
void GetExcelLimits(const std::string& version, int32_t& maxRows, int32_t& maxCols) {
    std::string major = version.substr(0, version.find('.'));
    if (vb::Val(major) < 12) {
        maxRows = 65536;
        maxCols = 256;
    } else {
        maxRows = 1048576;
        maxCols = 16384;
    }
}

int32_t longOf(const automation::Variant& value) { return value.isEmptyOrNull() ? 0 : value.toLong(); }

}  // namespace QelBusinessExchange
