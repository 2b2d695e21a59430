#pragma once
// What the retail reports' queries share: the filter as a query reads it,
// the conditions built with their bound values, the errors they raise, the
// POS sale lines most of them read and the rows with subtotals. Each
// report's query stands in its report's file (RptNNNNN.cpp), beside the
// columns it feeds, and is handed to the host's report-data service
// ("QelMRetailRpt.GLData", host/RetailReportData.h) when the report class
// is registered; the service runs it with the filter's values bound.
//
// Columns that no record of the account set feeds (promotion documents,
// commission rules, customers and salesmen of a POS sale, assemblers) come
// back empty, and a filter on them matches no row.
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "automation/CaseInsensitive.h"
#include "automation/Error.h"
#include "host/RetailReportData.h"
#include "lumo/Dictionary.h"
#include "sqldb/DateTime.h"
#include "sqldb/Text.h"

namespace ado {
class Connection;
}

namespace QelRetailRpt::retailquery {

using host::RetailReportLogin;
using host::RetailReportQuery;

inline constexpr int32_t kFailed = -7000;
inline constexpr const char* kSource = "QelMRetailRpt.GLData.GetRptData";

inline constexpr int32_t kBranchClass = 46;
inline constexpr int32_t kCashierClass = 49;

// The filter as the query reads it: texts trimmed, numbers and dates
// checked, keys without regard to case (the dictionary's own rule).
class FilterReader {
public:
    explicit FilterReader(const lumo::Dictionary& filter) : filter_(filter) {}
    const lumo::Dictionary& dictionary() const { return filter_; }

    std::string text(const char* key) const {
        const automation::Variant* v = filter_.find(key);
        if (!v || v->isEmptyOrNull() || v->isObject()) return {};
        return std::string(sqldb::trimBlanks(v->toString()));
    }
    long long number(const char* key, long long fallback) const {
        const std::string value = text(key);
        if (value.empty()) return fallback;
        try {
            return automation::Variant(value).toLongLong();
        } catch (const automation::AutomationError&) {
            automation::raise(kFailed, kSource, "过滤条件 " + std::string(key) + " 不是数字：" + value);
        }
    }
    // A date as the engine's text; nothing when absent.
    std::optional<std::string> date(const char* key) const {
        const automation::Variant* v = filter_.find(key);
        if (!v || v->isEmptyOrNull()) return std::nullopt;
        std::string value;
        if (v->isDate()) {
            value = sqldb::formatDateTime(sqldb::fromVbDate(v->toDate().serial));
        } else {
            value = text(key);
            if (value.empty()) return std::nullopt;
        }
        auto parsed = sqldb::parseDateTime(value);
        if (!parsed) automation::raise(kFailed, kSource, "过滤条件 " + std::string(key) + " 不是日期：" + value);
        return sqldb::formatDateTime(*parsed);
    }
    // Whether a date text carries a time of day ("2024-03-31" does not).
    bool hasTime(const char* key) const {
        const automation::Variant* v = filter_.find(key);
        return v && (v->isDate() || text(key).size() > 10);
    }

private:
    const lumo::Dictionary& filter_;
};

// Conditions and their bound values, built together.
class Conditions {
public:
    void equal(const std::string& expr, const std::string& value) {
        if (!value.empty()) add(expr + " = ?", value);
    }
    void range(const std::string& expr, const std::string& from, const std::string& to) {
        if (!from.empty()) add(expr + " >= ?", from);
        if (!to.empty()) add(expr + " <= ?", to);
    }
    // The typed text as a part of the value, matched literally ("%", "_"
    // and "[" are themselves).
    void contains(const std::string& expr, const std::string& part) {
        if (!part.empty()) add("charindex(?, " + expr + ") > 0", part);
    }
    void oneOf(const std::string& expr, std::initializer_list<const char*> values) {
        std::string marks;
        for (const char* v : values) {
            marks += marks.empty() ? "?" : ", ?";
            values_.emplace_back(std::string(v));
        }
        text_ += " and " + expr + " in (" + marks + ")";
    }
    // A filter on what no record feeds matches no row.
    void noSource(const std::string& value) {
        if (!value.empty()) text_ += " and 1 = 0";
    }
    // The period of a report: from BDate; to EDate, the whole last day when
    // EDate carries no time of day.
    void period(const FilterReader& f, const std::string& expr) {
        if (auto from = f.date("BDate")) add(expr + " >= ?", *from);
        if (auto to = f.date("EDate")) {
            if (f.hasTime("EDate")) {
                add(expr + " <= ?", *to);
            } else {
                auto day = *sqldb::parseDateTime(*to);
                add(expr + " < ?",
                    sqldb::formatDateTime(sqldb::fromDayNumber(sqldb::dayNumber(day.year, day.month, day.day) + 1)));
            }
        }
    }
    // The user's id as a whole element of the row's comma list of users.
    void rights(const RetailReportLogin& login, int32_t itemClass, const std::string& alias) {
        if (std::find(login.rightsClasses.begin(), login.rightsClasses.end(), itemClass) == login.rightsClasses.end())
            return;
        add("charindex(?, ',' + isnull(" + alias + ".FRightUserID, '') + ',') > 0",
            "," + std::to_string(login.userId) + ",");
    }

    const std::string& text() const { return text_; }
    const std::vector<sqldb::Value>& values() const { return values_; }

    void add(const std::string& condition, const std::string& value) {
        text_ += " and " + condition;
        values_.emplace_back(value);
    }
    std::string text_;
    std::vector<sqldb::Value> values_;
};

// The day after a date of the engine's text, at 00:00:00.
inline std::string nextDay(const std::string& date) {
    auto day = *sqldb::parseDateTime(date);
    return sqldb::formatDateTime(sqldb::fromDayNumber(sqldb::dayNumber(day.year, day.month, day.day) + 1));
}

// A filter key that a report cannot apply is refused, never ignored: a
// key with a value that is none of `known` (nor what every run carries)
// raises an error naming it.
inline void refuseUnknownKeys(const lumo::Dictionary& filter, int32_t rptId, std::initializer_list<const char*> known) {
    static constexpr const char* kAlways[] = {"RptID", "OK", "DataRightWhere", "ItemClassList"};
    for (int32_t i = 1; i <= filter.count(); ++i) {
        const automation::Variant& v = filter.valueAt(i);
        if (v.isEmptyOrNull() || v.isObject() || v.toString().empty()) continue;
        const std::string key = filter.key(i);
        auto same = [&](const char* k) { return automation::iequals(key, k); };
        if (std::any_of(std::begin(kAlways), std::end(kAlways), same) || std::any_of(known.begin(), known.end(), same))
            continue;
        automation::raise(kFailed, kSource, "报表 " + std::to_string(rptId) + " 不能按过滤条件 " + key + " 取数");
    }
}

// A report's query from the filter as the query reads it.
using QueryBuilder = RetailReportQuery (*)(const FilterReader& f, const RetailReportLogin& login, ado::Connection& db);
// Hands the report-data service the query of a report id.
void registerQuery(int32_t rptId, QueryBuilder build);

// ---- The POS sale lines (T_Pos_SaleList s) and what several reports read of them ---------

// A quantity or amount of a line, returns counted negative (they are stored
// positive), "as" the field.
std::string signedValue(const char* field, const char* as);
// The lines with their item (i), unit (u), auxiliary property (a), cashier
// (h), branch (b), salesclerk (m), member card (c) and supplier (sp),
// ending in " where 1 = 1".
extern const char* const kSaleLines;
// The item's number, name, model, auxiliary property, barcode and unit.
extern const char* const kItemFields;
// A discounted line's item, quantity, prices and amounts.
std::string discountedLines();
// The sums of discounted lines' quantities, prices and amounts.
extern const char* const kLineSums;

// The discount types each report counts.
extern const char* const kPromotionDiscountTypes[2];
extern const char* const kCashierDiscountTypes[2];

// The lines of a report into #r, then its rows: `detail` (unless only the
// sums are asked for), `subtotals` (FSumSort 101) and a total (102).
RetailReportQuery withSums(const std::string& lines, const Conditions& where, const std::string& detail,
                           const std::string& subtotals, const std::string& total, bool sumsOnly,
                           const std::string& order);

}  // namespace QelRetailRpt::retailquery
