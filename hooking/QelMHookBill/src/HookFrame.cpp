/*
 * Gives the hooking classes their login, message texts and the helpers that turn loosely typed
 * values into SQL. Values pass through the sql... functions, which either return normalised text
 * or raise with a caption for the value. The temp-table fillers use them on every row, then create
 * the table and send the inserts through BatchInserter. The remaining functions read single
 * results back or run statements whose failure doesn't matter.
 */
#include "QelMHookBill/HookFrame.h"

#include <cmath>
#include <cstdio>

#include "LanguageTexts.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/Convert.h"
#include "automation/ErrorTrap.h"
#include "host/DataSourceGlobal.h"
#include "lumo/Dictionary.h"
#include "sqltext/SqlText.h"

namespace QelMHookBill {
namespace {

// Raises when no data source is set, so the callers can use the result without a null check.
std::shared_ptr<host::IDataSource> takeDataSource() {
    auto source = host::DataSourceGlobal::instance()->dataSource();
    if (!source) automation::raise(automation::err::ObjectNotSet, "DataSourceGlobal.GetDataSource");
    return source;
}

bool isDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// "12", "-3", "+4.5", "0.25": a sign, digits, at most one point with digits after it.
bool isDecimalText(std::string_view text, bool allowFraction) {
    // Only one sign is removed, and a second point fails the digit test of the fraction. So "--3",
    // ".5", "5.", "1.2.3" and "1e5" are all refused.
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    auto point = text.find('.');
    if (point == std::string_view::npos) return isDigits(text);
    if (!allowFraction) return false;
    return isDigits(text.substr(0, point)) && isDigits(text.substr(point + 1));
}

// The values a hook is given, by the name it is given under and the field
// the hooking screen and the invoices' windows show for it.
constexpr std::pair<std::string_view, const char*> kValueCaptions[] = {
    {"FHookQty", "钩稽数量"},          {"FEntryID", "分录"},      {"FInterID", "单据"},
    {"CurYear", "会计年度"},           {"CurPeriod", "会计期间"}, {"OrgID", "往来单位"},
    {"SaleStyle", "销售方式"},         {"GroupNo", "钩稽组"},     {"FGroupNo", "钩稽组"},
    {"AmountDecimal", "金额小数位数"}, {"FROB", "红蓝字"}};

// A name without a caption is shown as it is, so the message still says which value failed.
std::string captionOf(std::string_view what) {
    for (const auto& [name, caption] : kValueCaptions)
        if (name == what) return caption;
    return std::string(what);
}

[[noreturn]] void refuseValue(const automation::Variant& value, std::string_view what) {
    std::string shown = value.isObject() ? std::string("(object)") : value.toString();
    automation::raise(-1, "", "传入的值不是数字，不能使用：【" + captionOf(what) + "】“" + shown + "”");
}

// An object is read through its Value property; anything else is converted directly.
automation::Date dateValue(const automation::Variant& value) {
    if (value.isObject() && value.obj()) return value.obj()->get("Value").toDate();
    return value.toDate();
}

std::string dateText(automation::Date date) {
    auto parts = automation::splitDate(date);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", parts.year, parts.month, parts.day);
    return buffer;
}

}  // namespace

// login_ is read through dataSource_, so dataSource_ must stay declared before login_ in the
// class: members are initialised in declaration order.
HookFrame::HookFrame() : dataSource_(takeDataSource()), login_(dataSource_->parseObject()) {}

// The DSN is set before parseObject is called, so that the login is read after the switch; the
// login held before is replaced.
void HookFrame::attachDataSource(const std::string& sDsn) {
    dataSource_ = takeDataSource();
    dataSource_->setDsn(sDsn);
    login_ = dataSource_->parseObject();
}

host::IParseObject& HookFrame::login() const {
    if (!login_) automation::raise(automation::err::ObjectNotSet, "HookFrame.Login", "No login properties");
    return *login_;
}

// Falls back to "chs" without a login, so text and refuse can still produce a message then.
std::string HookFrame::language() const { return login_ ? login_->languageID() : std::string("chs"); }

std::string HookFrame::text(const std::string& key) const { return LoadResString(key, language()); }

void HookFrame::refuse(const std::string& key) const { automation::raise(-1, "", text(key)); }

void raiseMemberError(std::string_view source, const std::string& description) {
    automation::raise(-1, source, description);
}

// Text may have 11 characters, a sign and ten digits, which stoll can hold; the round trip also
// normalises it, "+007" becoming "7". Numbers must be whole, so 3.5 is refused, and NaN fails the
// same comparison because it never equals itself.
std::string sqlInteger(const automation::Variant& value, std::string_view what) {
    if (value.isString()) {
        std::string_view text = value.str();
        if (isDecimalText(text, false) && text.size() <= 11) return std::to_string(std::stoll(std::string(text)));
        refuseValue(value, what);
    }
    if (!value.isNumber() && !value.isBoolean()) refuseValue(value, what);
    double d = value.toDouble();
    if (d != std::floor(d) || std::fabs(d) > 2147483647.0) refuseValue(value, what);
    return std::to_string(static_cast<int64_t>(d));
}

// Unlike sqlInteger this takes fractions but no booleans. The limit of 30 characters keeps stod
// within the range of a double.
std::string sqlNumber(const automation::Variant& value, std::string_view what) {
    if (value.isString()) {
        std::string_view text = value.str();
        if (isDecimalText(text, true) && text.size() <= 30) return sqltext::SqlNumber(std::stod(std::string(text)));
        refuseValue(value, what);
    }
    if (!value.isNumber()) refuseValue(value, what);
    double d = value.toDouble();
    if (!std::isfinite(d)) refuseValue(value, what);
    return sqltext::SqlNumber(d);
}

std::string sqlDate(const automation::Variant& value) { return dateText(dateValue(value)); }

// floor drops the time of day before the day is added: serial 100.65 gives 101, not 101.65.
std::string sqlDayAfter(const automation::Variant& value) {
    return dateText(automation::Date{std::floor(dateValue(value).serial) + 1});
}

// Only a missing key raises; a key that holds an empty value is returned as it is.
automation::Variant requiredItem(const lumo::Dictionary& dictionary, std::string_view key) {
    const automation::Variant* found = dictionary.find(key);
    if (!found) automation::raise(-1, "", "缺少参数：" + std::string(key));
    return *found;
}

std::shared_ptr<lumo::Dictionary> dictionaryOf(const automation::Variant& value, std::string_view what) {
    auto dictionary = value.isObject() ? std::dynamic_pointer_cast<lumo::Dictionary>(value.obj()) : nullptr;
    if (!dictionary) automation::raise(-1, "", "缺少参数：" + std::string(what));
    return dictionary;
}

// The pending error state is saved first and put back last, so a cleanup run during error handling
// doesn't overwrite the error being reported.
void executeIgnoringErrors(ado::Connection& connection, const std::string& text) {
    if (text.empty()) return;
    const auto pending = automation::Err().save();
    try {
        connection.execute(text);
    } catch (...) {
        // Dropping what may not exist: nothing of the failure is kept.
        automation::DropError(automation::Dropped::Cleanup);
    }
    automation::Err().restore(pending);
}

// Sends a batch at every 20th statement, so callers must flush once more at the end: 45 rows go
// out as 20, 20 and 5.
void BatchInserter::add(const std::string& statement) {
    text_ += statement;
    text_ += kCrLf;
    if (++pending_ == 20) flush();
}

// Does nothing when empty, so 40 rows count as 2 batches, not 3. The text and counter are reset
// only after execute returns.
void BatchInserter::flush() {
    if (pending_ == 0) return;
    connection_.execute(text_);
    text_.clear();
    pending_ = 0;
    ++batches_;
}

// A bad value raises before the table is created, so it leaves no half-filled table behind.
// Without rows the table is still created and the result is 0 batches.
int fillEntryTempTable(ado::Connection& connection, const lumo::Dictionary& rows, const std::string& table,
                       const std::string& qtyType) {
    // Check every value before anything is made.
    std::vector<std::string> values;
    values.reserve(rows.count());
    for (int32_t i = 1; i <= rows.count(); ++i) {
        auto row = dictionaryOf(rows.valueAt(i), "FInterID/FEntryID/FHookQty");
        values.push_back(sqlInteger(requiredItem(*row, "FInterID"), "FInterID") + "," +
                         sqlInteger(requiredItem(*row, "FEntryID"), "FEntryID") + "," +
                         sqlNumber(requiredItem(*row, "FHookQty"), "FHookQty"));
    }
    connection.execute("create table " + table + "(FInterID int not null,FEntryID int not null,FHookQty " + qtyType +
                       ")");
    BatchInserter batch(connection);
    for (const auto& v : values) batch.add(" insert into " + table + " (FInterID,FEntryID,FHookQty) values(" + v + ")");
    batch.flush();
    return batch.batchesSent();
}

// Follows the same order as fillEntryTempTable: convert all ids, create, insert.
int fillIdTempTable(ado::Connection& connection, const lumo::Dictionary& ids, const std::string& table) {
    std::vector<std::string> values;
    values.reserve(ids.count());
    for (int32_t i = 1; i <= ids.count(); ++i) values.push_back(sqlInteger(ids.valueAt(i), "FInterID"));
    connection.execute("create table " + table + "(FInterID int not null)");
    BatchInserter batch(connection);
    for (const auto& v : values) batch.add(" insert into " + table + " values(" + v + ")");
    batch.flush();
    return batch.batchesSent();
}

// Compares joined rows with listed rows, which relies on FInterID being unique in billTable. Ids
// 4, 7 and 9 with 9 absent give 2 against 3, so false; an empty list gives true.
bool allBillsExist(ado::Connection& connection, const std::string& tempTable, const std::string& billTable) {
    auto found = firstInteger(connection, "select count(*) from " + tempTable + " t1 inner join " + billTable +
                                              " t2 on t1.FInterID=t2.FInterID");
    auto listed = firstInteger(connection, "select count(*) from " + tempTable);
    return found == listed;
}

// No recordset, a closed one, no row and null all give 0, so a caller can't tell them from a real
// 0.
int64_t firstInteger(ado::Connection& connection, const std::string& sql) {
    auto rs = connection.execute(sql);
    if (!rs || rs->state() == 0 || rs->eof()) return 0;
    auto v = rs->value(size_t{0});
    return v.isEmptyOrNull() ? 0 : static_cast<int64_t>(std::llround(v.toDouble()));
}

std::string clipText(ado::Recordset& recordset) {
    if (recordset.state() == 0 || recordset.eof()) return {};
    return recordset.getString();
}

}  // namespace QelMHookBill
